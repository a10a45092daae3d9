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
    ZOLTFillHostWithForm(FForm, AParent);
}

void ZOLTFillHostWithForm(QWidget *Form, QWidget *Host) {
    if (Form->parentWidget() != Host)
        Form->setParent(Host);
    if (Host) {
        if (!Host->layout())
            new QVBoxLayout(Host);
        Host->layout()->setContentsMargins(0, 0, 0, 0);
        Host->layout()->addWidget(Form);
    }
    Form->show();
}

QWidget *TZOLTEmbeddedFormWrapper::GetWinControl() {
    return FForm.data();
}

void TZOLTEmbeddedFormWrapper::FreePanel() {
    delete FForm.data();
    FForm = nullptr;
}
