#pragma once

#include "KVLibGlobal.h"
#include "uZOLTDBForm.h"
#include "uZOLTWizard.h"

class QGroupBox;

// The base of a wizard's pages: a borderless data form that fills the main form's page area,
// holding one titled box for the page's controls. A descendant answers CheckValidity.
class KVLIB_EXPORT TfrmZOLTWizardPanel : public TfrmZOLTDBForm, public IZOLTWizardPanel {
    Q_OBJECT
    KV_CLASS(TfrmZOLTWizardPanel, TfrmZOLTDBForm)
    KV_INTERFACES(TfrmZOLTDBForm, IZOLTWizardPanel)

public:
    explicit TfrmZOLTWizardPanel(TComponent *AOwner);
    ~TfrmZOLTWizardPanel() override;

    // True in the base.
    bool CheckValidity() override;
    void SetWizard(TZOLTWizard *AWizard) override { Wizard = AWizard; }
    // The form's own operations, as the page interface asks them.
    void Hide() override;
    void Show() override;
    void SetParent(QWidget *AParent) override;
    void Free() override;
    void SetFocus() override;

    // Fetches the page's lookup lists, once it is built.
    void AfterConstruction() override;

    QGroupBox *boxMain = nullptr;
    // The controller; not owned.
    TZOLTWizard *Wizard = nullptr;
};
