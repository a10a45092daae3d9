#pragma once

#include "KVLibGlobal.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTPlugInManager.h"

#include <QPointer>

class QWidget;

// Hands a form already made to the plug-in system as an embeddable panel item (a tab or a
// docked panel that the host places in its own window). Made with NewInterfaced.
class KVLIB_EXPORT TZOLTEmbeddedFormWrapper : public TZOLTInterfacedObject,
                                              public IZOLTPlugInItemPanelIntf,
                                              public IZOLTPlugInItemIntf {
public:
    explicit TZOLTEmbeddedFormWrapper(QWidget *Form);
    ~TZOLTEmbeddedFormWrapper() override;

    // The wrapper's own interfaces first, then those of the wrapped form, so the host reaches
    // what the form implements through the item.
    HRESULT QueryInterface(const TGUID &IID, void **Obj) override;

    // Makes the form a child of AParent, which frees it from then on, and shows it.
    void Prepare(QWidget *AParent) override;
    QWidget *GetWinControl() override;
    // Frees the form and forgets it.
    void FreePanel() override;

private:
    // Cleared by itself when whoever owns the form frees it.
    QPointer<QWidget> FForm;
};

// Form as the host's only control, filling it, and shown: the panel items' Prepare.
KVLIB_EXPORT void ZOLTFillHostWithForm(QWidget *Form, QWidget *Host);
