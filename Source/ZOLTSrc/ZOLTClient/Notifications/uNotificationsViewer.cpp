/*
 * Specialises the notifications viewer with a help context and with the window factory that "See
 * All" uses.
 */
#include "uNotificationsViewer.h"

KV_DEFINE_CLASS(TfrmNotificationsViewer, TfrmZOLTNotificationsViewer)

namespace {

// A plain function is needed because the factory type is a function pointer returning the base
// viewer; the derived pointer converts on return.
TfrmZOLTNotificationsViewer *CreateProductViewer(TComponent *AOwner, TZOLTNotificationType AType) {
    return TfrmZOLTForm::CreateMDISizeable<TfrmNotificationsViewer>(AOwner, AType);
}

} // namespace

TfrmNotificationsViewer::TfrmNotificationsViewer(TComponent *AOwner, TZOLTNotificationType AType)
    : TfrmZOLTNotificationsViewer(AOwner, AType) {
    SetHelpContext(1564);
}

TfrmNotificationsViewer::~TfrmNotificationsViewer() = default;

TfrmZOLTNotificationsViewer::TZOLTNotificationsViewerClass
TfrmNotificationsViewer::NeedDescendentClass() const {
    return &CreateProductViewer;
}
