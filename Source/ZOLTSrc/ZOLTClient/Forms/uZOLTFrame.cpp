/*
 * Connects an embedded frame to two things outside it: the message receiver list in ZOLTGlobals()
 * and the form that contains it. AfterConstruction joins the list and LeaveMessageBus takes the
 * frame off again, with FOnBus recording whether there is anything to undo. Events of wired
 * controls arrive in the Parent... handlers, which pass them to the UI helper or to the containing
 * form.
 */
#include "uZOLTFrame.h"

#include "uZOLTGlobals.h"
#include "uZOLTUIHelper.h"

#include "RTL/SysUtils.h"

namespace {

const TClassRegistrar FrameClasses({&TZOLTFrame::StaticClassInfo()});

// Null both without globals and when they don't support the interface, so callers test the result.
TZOLTUIHelper *UIHelper() {
    if (!ZOLTGlobals())
        return nullptr;
    TInterfacePtr<IZOLTGlobalsUIHelper> Intf;
    return Supports(ZOLTGlobals(), Intf) ? Intf->UIHelper() : nullptr;
}

} // namespace

KV_DEFINE_CLASS(TZOLTFrame, TFrame)

TZOLTFrame::TZOLTFrame(TComponent *AOwner)
    : TFrame(AOwner) {}

TZOLTFrame::~TZOLTFrame() {
    // Called directly because a virtual call made here would not reach a descendant's
    // BeforeDestruction.
    LeaveMessageBus();
}

// Separate from the constructor because a listed frame can receive messages, and during
// construction HandMessageEx would still resolve to the base version.
void TZOLTFrame::AfterConstruction() {
    if (FConstructed)
        return;
    FConstructed = true;
    if (!ZOLTGlobals())
        throw EAssertionFailed(
            QStringLiteral("ZOLTGlobals has not been initialized yet - if this frame is on the "
                           "main form, consider creating in code instead of designer."));
    if (ZOLTGlobals()->MessageReceiverList) {
        ZOLTGlobals()->MessageReceiverList->Add(
            TInterfacePtr<IZOLTMessageReceiver>(static_cast<IZOLTMessageReceiver *>(this)));
        // Set only after Add has returned; without a receiver list it stays false and leaving does
        // nothing.
        FOnBus = true;
    }
}

void TZOLTFrame::BeforeDestruction() {
    LeaveMessageBus();
}

void TZOLTFrame::LeaveMessageBus() {
    if (!FOnBus)
        return;
    // Cleared first, so BeforeDestruction followed by the destructor removes the frame only once.
    FOnBus = false;
    if (ZOLTGlobals() && ZOLTGlobals()->MessageReceiverList)
        ZOLTGlobals()->MessageReceiverList->Remove(
            TInterfacePtr<IZOLTMessageReceiver>(static_cast<IZOLTMessageReceiver *>(this)));
}

void TZOLTFrame::ParentKeyPress(TObject *Sender, QChar &Key) {
    if (Key != QChar(13))
        return;
    const TZOLTUIHelper *Helper = UIHelper();
    if (!Helper || !Helper->UseEnter())
        return;
    Key = QChar(0);
    // Looked up only for Enter with UseEnter on, so other keys never raise in a frame outside a
    // TfrmZOLTForm.
    TfrmZOLTForm *Form = GetParentZOLTFormOrRaise();
    const auto *Control = dynamic_cast<TControl *>(Sender);
    // A sender that is null or no TControl falls back to the form's active control.
    Form->SelectNext(Control ? Control->Widget() : Form->ActiveControl(), true, true);
}

void TZOLTFrame::HandMessage(TObject *, int, TZOLTMessageParam, TZOLTMessageParam) {}

void TZOLTFrame::HandMessageEx(TObject *, TZOLTMessage *) {}

void TZOLTFrame::ParentEnter(TObject *Sender) {
    if (TZOLTUIHelper *Helper = UIHelper())
        Helper->EnterControl(Sender, OldHighlightBackground, OldHighlightFont);
}

void TZOLTFrame::ParentExit(TObject *Sender) {
    if (TZOLTUIHelper *Helper = UIHelper())
        Helper->ExitControl(Sender, OldHighlightBackground, OldHighlightFont);
}

void TZOLTFrame::ParentInvalidCurrency(TObject *Sender) {
    // Tested before the form lookup: a null or foreign sender is ignored instead of raising. The
    // three handlers below do the same.
    if (dynamic_cast<TControl *>(Sender))
        GetParentZOLTFormOrRaise()->ParentInvalidCurrency(Sender);
}

void TZOLTFrame::ParentInvalidDate(TObject *Sender) {
    if (dynamic_cast<TControl *>(Sender))
        GetParentZOLTFormOrRaise()->ParentInvalidDate(Sender);
}

void TZOLTFrame::ParentInvalidPhoneNum(TObject *Sender) {
    if (dynamic_cast<TControl *>(Sender))
        GetParentZOLTFormOrRaise()->ParentInvalidPhoneNum(Sender);
}

void TZOLTFrame::ParentInvalidTime(TObject *Sender) {
    if (dynamic_cast<TControl *>(Sender))
        GetParentZOLTFormOrRaise()->ParentInvalidTime(Sender);
}

void TZOLTFrame::WireParentHandlers(TControl *Control) {
    if (!Control)
        return;
    // Replaces the OnEnter and OnExit handlers set before. The lambdas capture this, so the
    // control must not fire them once the frame is gone.
    Control->OnEnter = [this](TObject *Sender) { ParentEnter(Sender); };
    Control->OnExit = [this](TObject *Sender) { ParentExit(Sender); };
    SetKeyPressHandler(Control->Widget(),
                       [this](TObject *Sender, QChar &Key) { ParentKeyPress(Sender, Key); });
}

TForm *TZOLTFrame::GetParentForm() const {
    return TopFormOf(this);
}

TfrmZOLTForm *TZOLTFrame::GetParentZOLTForm() const {
    // qobject_cast passes null through, so one null test covers both no form and a form of another
    // class.
    return qobject_cast<TfrmZOLTForm *>(GetParentForm());
}

TfrmZOLTForm *TZOLTFrame::GetParentZOLTFormOrRaise() const {
    TfrmZOLTForm *Form = GetParentZOLTForm();
    if (!Form)
        throw EAssertionFailed(QStringLiteral("Parent form is nil or not TfrmZOLTForm"));
    return Form;
}
