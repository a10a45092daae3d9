#include "uZOLTFormPlugInWrappers.h"

#include "UI/Controls.h"

#include <QVBoxLayout>
#include <QWidget>

TZOLTEmbeddedFormWrapper::TZOLTEmbeddedFormWrapper(QWidget *Form)
    : FForm(Form) {}

TZOLTEmbeddedFormWrapper::~TZOLTEmbeddedFormWrapper() {
    // Still held (the host never took it, or took it and still has it): freed with the item.
    delete FForm.data();
}

HRESULT TZOLTEmbeddedFormWrapper::QueryInterface(const TGUID &IID, void **Obj) {
    if (QueryInterfaceOf<IZOLTPlugInItemPanelIntf, IZOLTPlugInItemIntf>(this, IID, Obj))
        return S_OK;
    if (Succeeded(TZOLTInterfacedObject::QueryInterface(IID, Obj)))
        return S_OK;
    if (TControl *form = FForm ? ControlOf(FForm) : nullptr)
        return form->QueryInterface(IID, Obj);
    *Obj = nullptr;
    return E_NOINTERFACE;
}

void TZOLTEmbeddedFormWrapper::Prepare(QWidget *AParent) {
    if (!FForm)
        return;
    if (TControl *form = ControlOf(FForm))
        form->SetParent(AParent);
    else
        FForm->setParent(AParent);
    // The form fills the host, as the host's only control.
    if (AParent) {
        if (!AParent->layout())
            new QVBoxLayout(AParent);
        AParent->layout()->setContentsMargins(0, 0, 0, 0);
        AParent->layout()->addWidget(FForm);
    }
    FForm->show();
}

QWidget *TZOLTEmbeddedFormWrapper::GetWinControl() {
    return FForm.data();
}

void TZOLTEmbeddedFormWrapper::FreePanel() {
    delete FForm.data();
    FForm = nullptr;
}
