/*
 * Puts settings panels into a configuration window by way of a wrapper that makes the real panel
 * on first use. The wrapper's Prepare gets the panel from OnNeedObject, lets it embed itself and
 * load its settings, and shows it; later calls just show it again. CheckValidity, Save and
 * SetFormHandler are forwarded and need a prepared panel, while GetWinControl and FreePanel also
 * work without one.
 */
#include "uZOLTConfigureInclude.h"

#include "RTL/SysUtils.h"

#include <QLayout>
#include <QVBoxLayout>

TZOLTConfigurePlugInItem::TZOLTConfigurePlugInItem() = default;
TZOLTConfigurePlugInItem::~TZOLTConfigurePlugInItem() = default;

// PreloginVisible is copied when Source is a configuration item too; from a plain item the
// inherited part is taken and the flag here keeps its value.
void TZOLTConfigurePlugInItem::Assign(const TZOLTPlugInItem &Source) {
    TZOLTPlugInItem::Assign(Source);
    if (const auto *Item = dynamic_cast<const TZOLTConfigurePlugInItem *>(&Source))
        PreloginVisible = Item->PreloginVisible;
}

std::unique_ptr<TZOLTPlugInItem> TZOLTConfigurePlugInItem::Create() const {
    return std::make_unique<TZOLTConfigurePlugInItem>();
}

// -- the wrapper --

TZOLTConfigurePlugInWrapper::TZOLTConfigurePlugInWrapper() = default;

// Frees the panel if FreePanel was not called before; after that call Obj is null, so the panel is
// not freed twice.
TZOLTConfigurePlugInWrapper::~TZOLTConfigurePlugInWrapper() {
    if (Obj)
        Obj->FreePanel();
    Obj = nullptr;
}

void TZOLTConfigurePlugInWrapper::CheckObj() const {
    if (!Obj)
        throw Exception(QStringLiteral("TZOLTConfigurePlugInWrapper: the panel is not prepared"));
}

// CheckObj right after OnNeedObject turns a null result into an exception before it is used.
// Because Obj is kept, the panel's DoInit does not run again when the user returns to it, and
// unsaved input stays.
void TZOLTConfigurePlugInWrapper::Prepare(QWidget *AParent) {
    if (!Obj) {
        Obj = OnNeedObject(AParent);
        CheckObj();
        Obj->Prepare(AParent);
    }
    Obj->Show();
}

bool TZOLTConfigurePlugInWrapper::CheckValidity() {
    CheckObj();
    return Obj->CheckValidity();
}

void TZOLTConfigurePlugInWrapper::Save() {
    CheckObj();
    Obj->Save();
}

QWidget *TZOLTConfigurePlugInWrapper::GetWinControl() {
    return Obj ? Obj->GetWinControl() : nullptr;
}

void TZOLTConfigurePlugInWrapper::SetFormHandler(TZOLTFormHandler *AFormHandler) {
    CheckObj();
    Obj->SetFormHandler(AFormHandler);
}

void TZOLTConfigurePlugInWrapper::FreePanel() {
    if (Obj)
        Obj->FreePanel();
    Obj = nullptr;
}

// -- the panel form --

void ZOLTEmbedPanelForm(TfrmZOLTForm *Form, QWidget *AParent) {
    // Qt::Widget drops the form's window flags so that it sits inside AParent. Changing the parent
    // also hides a widget, which is why Show has to follow.
    Form->setParent(AParent, Qt::Widget);
    if (AParent) {
        // A host that already has a layout keeps it, so several panels can share one host.
        if (!AParent->layout()) {
            auto *Layout = new QVBoxLayout(AParent);
            Layout->setContentsMargins(0, 0, 0, 0);
        }
        AParent->layout()->addWidget(Form);
    }
}

KV_DEFINE_CLASS(TfrmZOLTConfigurePanel, TfrmZOLTForm)

TfrmZOLTConfigurePanel::TfrmZOLTConfigurePanel(TComponent *AOwner)
    : TfrmZOLTForm(AOwner) {}

TfrmZOLTConfigurePanel::~TfrmZOLTConfigurePanel() = default;

void TfrmZOLTConfigurePanel::DoInit() {}
void TfrmZOLTConfigurePanel::DoSave() {}

bool TfrmZOLTConfigurePanel::CheckValidity() {
    return true;
}

void TfrmZOLTConfigurePanel::Save() {
    DoSave();
}

// Embeds first, so DoInit already runs with the form in its host.
void TfrmZOLTConfigurePanel::Prepare(QWidget *AParent) {
    ZOLTEmbedPanelForm(this, AParent);
    DoInit();
}

QWidget *TfrmZOLTConfigurePanel::GetWinControl() {
    return this;
}

void TfrmZOLTConfigurePanel::SetFormHandler(TZOLTFormHandler *AFormHandler) {
    ConfigFormHandler = AFormHandler;
}

void TfrmZOLTConfigurePanel::FreePanel() {
    Release();
}

void TfrmZOLTConfigurePanel::Show() {
    show();
}

// -- the panel wrapper --

TZOLTConfigurePanelPlugInWrapper::TZOLTConfigurePanelPlugInWrapper(TFactory AClass)
    : FClass(std::move(AClass)) {}

TZOLTConfigurePanelPlugInWrapper::~TZOLTConfigurePanelPlugInWrapper() = default;

TInterfacePtr<IZOLTConfigurePlugInWrapperIntf>
TZOLTConfigurePanelPlugInWrapper::OnNeedObject(QWidget *AParent) {
    // Supports fills Intf when the form implements the wrapper interface; a null form or one
    // without the interface ends in the exception.
    TfrmZOLTForm *Form = FClass(AParent);
    TInterfacePtr<IZOLTConfigurePlugInWrapperIntf> Intf;
    if (!Form || !Supports(Form, Intf))
        throw Exception(
            QStringLiteral("TZOLTConfigurePanelPlugInWrapper: the form is no settings panel"));
    return Intf;
}
