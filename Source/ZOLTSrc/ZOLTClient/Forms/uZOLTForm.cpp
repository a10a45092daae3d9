/*
 * Provides the client's base window: its show styles, its blocking by other windows, balloon
 * messages and message forwarding to frames. InitShowStyle prepares a constructed window, and
 * ClassFormShow registers it with its TZOLTFormHandler and shows it. The handler keeps its windows
 * in a list, newest last; registering one disables those beneath it, and FormClose enables the
 * next one again. One application-wide event filter holds back input to disabled windows and uses
 * DisabledByMap to raise the window that blocks them. The free functions find windows by class
 * name and keep sizes and positions per user.
 */
#include "uZOLTForm.h"

#include "uZOLTEmptyBox.h"
#include "uZOLTFrame.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTMDIWindowList.h"
#include "uZOLTMessageBox.h"
#include "uZOLTUIHelper.h"

#include "uZOLTDataList.h"

#include "UI/Guard.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QMouseEvent>
#include <QSet>

#include <algorithm>

namespace {

const TClassRegistrar FormClasses({&TfrmZOLTForm::StaticClassInfo()});

const QString LineBreak = QStringLiteral("\n\r");

QString rs_Problem() {
    return QStringLiteral("Problem");
}
QString rs_Solution() {
    return QStringLiteral("Solution");
}
QString rs_InvalidTime() {
    return QStringLiteral("This is not a valid time.");
}
QString rs_InvalidTimeSolution() {
    return QStringLiteral("Enter a valid time.  Some examples of valid times are:") + LineBreak +
           LineBreak + QStringLiteral("8, 08, 800, 8a, or 8:00 AM all equal 08:00 AM") + LineBreak +
           QStringLiteral("832p, 2032, or 8:32 PM all equal 08:32 PM") + LineBreak + LineBreak +
           QStringLiteral("If you want to cancel data entry, you will first have to enter a valid "
                          "time, then cancel.");
}
QString rs_InvalidPhoneNum() {
    return QStringLiteral("This is not a valid phone number.");
}
QString rs_InvalidPhoneNumSolution() {
    return QStringLiteral(
               "Enter a valid phone number.  Some examples of valid phone numbers are:") +
           LineBreak + LineBreak +
           QStringLiteral("5550187 (the default area code will be appended)") + LineBreak +
           QStringLiteral("4045550187") + LineBreak + LineBreak +
           QStringLiteral("If you want to cancel data entry, you will first have to enter a valid "
                          "phone number, then cancel.");
}
QString rs_InvalidDate() {
    return QStringLiteral("This is not a valid date.");
}
QString rs_InvalidDateSolution() {
    return QStringLiteral("Enter a valid date or select one from the drop down calendar.") +
           LineBreak + LineBreak +
           QStringLiteral("If you want to cancel data entry, you will first have to enter a valid "
                          "date, then cancel.");
}
QString rs_InvalidCurrency() {
    return QStringLiteral("This is not a valid currency format.");
}
QString rs_InvalidCurrencySolution() {
    return QStringLiteral("Enter a valid currency amount.  Some examples of valid formats are:") +
           LineBreak + LineBreak + QStringLiteral("1.23, 12.23, 0.00") + LineBreak + LineBreak +
           QStringLiteral("If you want to cancel data entry, you will first have to enter a valid "
                          "amount, then cancel.");
}

const QString FormSizeItem = QStringLiteral("FormSize");
const QString FormPosItem = QStringLiteral("FormPos");

// The user's preferences, or nil before the globals exist (a window of a test, a tool).
TZOLTUIHelper *UIHelper() {
    if (!ZOLTGlobals())
        return nullptr;
    // Globals that do not offer the interface give nil too, so callers have to test the result.
    TInterfacePtr<IZOLTGlobalsUIHelper> Intf;
    return Supports(ZOLTGlobals(), Intf) ? Intf->UIHelper() : nullptr;
}

TControl *SenderControl(TObject *Sender) {
    return dynamic_cast<TControl *>(Sender);
}

// What a disabled window does with the user's input: a click or key anywhere in it sends the
// user to the window that blocks it, and nothing reaches its controls. The focus catcher alone
// would only keep the focus away; a click would still press a button.
class TZOLTFormInputBlockerFilter : public QObject {
public:
    // The filter sits on the application just while some form is blocked. FForms is a set of plain
    // pointers: adding a form twice does no harm, but a form must be removed before it is
    // destroyed.
    void Add(TfrmZOLTForm *Form) {
        FForms.insert(Form);
        if (!FInstalled && qApp) {
            qApp->installEventFilter(this);
            FInstalled = true;
        }
    }
    // Does nothing for a form that was not added; the form's destructor relies on this and calls
    // it unconditionally.
    void Remove(TfrmZOLTForm *Form) {
        FForms.remove(Form);
        if (FForms.isEmpty() && FInstalled && qApp) {
            qApp->removeEventFilter(this);
            FInstalled = false;
        }
    }

    bool eventFilter(QObject *Watched, QEvent *Event) override {
        switch (Event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        // Shortcuts are held back even when the catcher has the focus, so that an accelerator key
        // cannot press a button of the blocked window.
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
            break;
        default:
            return false;
        }
        // Qt also offers input events to objects that are not widgets, such as the native window
        // object. Those pass, and the event is caught when it reaches the widget.
        auto *W = qobject_cast<QWidget *>(Watched);
        TfrmZOLTForm *Form = W ? BlockedFormOf(W) : nullptr;
        if (!Form)
            return false;
        // The catcher takes its keys and clicks itself.
        if (W == static_cast<QWidget *>(Form->ZOLTEmptyBox) && Event->type() != QEvent::Shortcut &&
            Event->type() != QEvent::ShortcutOverride)
            return false;
        if (Event->type() == QEvent::MouseButtonPress) {
            // Qt gives a clicked control the focus before any filter sees the click: the focus
            // is parked again once the click is through.
            QPointer<TfrmZOLTForm> Blocked = Form;
            QMetaObject::invokeMethod(
                Form,
                [Blocked] {
                    if (Blocked && !Blocked->FormEnabled())
                        Blocked->ZOLTEmptyBox->setFocus(Qt::OtherFocusReason);
                },
                Qt::QueuedConnection);
        }
        // Presses alone raise the blocking window. Releases, double clicks and the wheel are just
        // swallowed, so one click acts once.
        if (Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::KeyPress)
            Guarded([&] { Form->ZOLTEmptyBoxClick(Form->ZOLTEmptyBox); });
        return true;
    }

private:
    // Walks up the parents, so a control deep inside a frame is held back together with the
    // blocked form around it.
    TfrmZOLTForm *BlockedFormOf(QWidget *W) const {
        for (QWidget *P = W; P; P = P->parentWidget())
            if (auto *F = qobject_cast<TfrmZOLTForm *>(P); F && FForms.contains(F))
                return F;
        return nullptr;
    }

    QSet<TfrmZOLTForm *> FForms;
    bool FInstalled = false;
};

TZOLTFormInputBlockerFilter &InputBlocker() {
    static TZOLTFormInputBlockerFilter Blocker;
    return Blocker;
}

// Which handler disabled a window, so a click into it finds the window that blocks it even when
// the window's own FormHandler is another one (a large editor's sub-dialogs).
QHash<const TfrmZOLTForm *, TZOLTFormHandler *> &DisabledByMap() {
    // The keys are plain pointers. Entries go when the window is enabled, when it is destroyed and
    // when the handler is destroyed; a new way of disabling windows has to keep to this.
    static QHash<const TfrmZOLTForm *, TZOLTFormHandler *> Map;
    return Map;
}

} // namespace

const TEnumInfo &ZOLTFormShowStyleEnumInfo() {
    static const TEnumInfo Info(
        QStringLiteral("TZOLTFormShowStyle"),
        {"fssNormal", "fssSimModal", "fssAppModal", "fssMDI", "fssEmbedded"});
    return Info;
}

TZOLTBalloonHintType ZOLTBalloonHintTypeOf(TZOLTFormUserNotificationType Value) {
    switch (Value) {
    case TZOLTFormUserNotificationType::untWarning:
        return TZOLTBalloonHintType::bhtWarning;
    case TZOLTFormUserNotificationType::untError:
        return TZOLTBalloonHintType::bhtError;
    default:
        return TZOLTBalloonHintType::bhtInfo;
    }
}

// TfrmZOLTForm

KV_DEFINE_CLASS(TfrmZOLTForm, TForm)

TfrmZOLTForm::TfrmZOLTForm(TComponent *AOwner)
    : TForm(AOwner) {
    resize(630, 400);
    setFont(QFont(QStringLiteral("Arial"), 8));
    SetPosition(TPosition::poDesigned);
    SetShowHint(true);

    // The catcher stays hidden until SetFormEnabled(false) shows it, and without a tab stop the
    // Tab key does not lead to it. This form is passed as its owner because its constructor
    // complains about an owner that is not a form.
    ZOLTEmptyBox = new TZOLTEmptyBox(this);
    ZOLTEmptyBox->SetName(QStringLiteral("ZOLTEmptyBox"));
    ZOLTEmptyBox->SetVisible(false);
    ZOLTEmptyBox->SetParent(this);
    ZOLTEmptyBox->SetBounds(0, 0, 4, 4);
    ZOLTEmptyBox->SetTabStop(false);
    ZOLTEmptyBox->OnClick = [this](TObject *Sender) { ZOLTEmptyBoxClick(Sender); };
    ZOLTEmptyBox->OnKeyPress = [this](TObject *Sender, QChar &Key) {
        ZOLTEmptyBoxKeyPress(Sender, Key);
    };

    bhmZOLT = new TZOLTBalloonHintManager(this);
    bhmZOLT->SetName(QStringLiteral("bhmZOLT"));
    bhmZOLT->SetTimeOut(0);
}

TfrmZOLTForm::~TfrmZOLTForm() {
    // The balloons call back into this window: they go while it is still whole.
    delete bhmZOLT;
    // ClearBalloons tests this pointer, so a call during the rest of the teardown does nothing.
    bhmZOLT = nullptr;
    InputBlocker().Remove(this);
    DisabledByMap().remove(this);
    LeaveMessageBus();
}

// Call this once the window is constructed and before ClassFormShow. The style fixes the border,
// icons and parent. The normal and embedded styles drop the handler, so such windows neither block
// others nor get registered.
void TfrmZOLTForm::InitShowStyle(TZOLTFormShowStyle AStyle, TZOLTFormHandler *AFormHandler,
                                 QWidget *AEmbedInto, bool ASizeable) {
    // The OnCreate handlers run first, before the style is known, as the old creation order
    // has it.
    if (!Constructed())
        TForm::AfterConstruction();
    FormShowStyle = AStyle;
    FormHandler = AFormHandler;
    FFormEnabled = true;
    // Set before the switch, because PlaceMDIChild reads it.
    FSizeable = ASizeable;
    switch (AStyle) {
    case TZOLTFormShowStyle::fssNormal:
        FormHandler = nullptr;
        break;
    // Modality is simulated here: the handler disables the windows beneath, no modal loop runs,
    // and ClassFormShow returns at once. The popup parent keeps the window above the handler's
    // main form.
    case TZOLTFormShowStyle::fssSimModal:
        SetBorderStyle(TFormBorderStyle::bsSingle);
        SetBorderIcons(BorderIconSet({TBorderIcon::biSystemMenu, TBorderIcon::biHelp}));
        SetFormStyle(TFormStyle::fsNormal);
        Hide();
        if (FormHandler && FormHandler->MainForm() != this && FormHandler->AssignParentWindow())
            SetPopupParent(FormHandler->MainForm());
        break;
    case TZOLTFormShowStyle::fssAppModal:
        SetBorderStyle(TFormBorderStyle::bsDialog);
        SetBorderIcons(BorderIconSet({TBorderIcon::biSystemMenu, TBorderIcon::biHelp}));
        SetFormStyle(TFormStyle::fsNormal);
        Hide();
        break;
    // A fixed-size child with a handler gets no minimise button, while one without a handler does.
    // A sizeable child gets both minimise and maximise, whether it has a handler or not.
    case TZOLTFormShowStyle::fssMDI: {
        if (ASizeable) {
            SetBorderStyle(TFormBorderStyle::bsSizeable);
            SetBorderIcons(BorderIconSet(
                {TBorderIcon::biSystemMenu, TBorderIcon::biMinimize, TBorderIcon::biMaximize}));
        } else if (FormHandler) {
            SetBorderStyle(TFormBorderStyle::bsSingle);
            SetBorderIcons(BorderIconSet({TBorderIcon::biSystemMenu}));
        } else {
            SetBorderStyle(TFormBorderStyle::bsSingle);
            SetBorderIcons(BorderIconSet({TBorderIcon::biSystemMenu, TBorderIcon::biMinimize}));
        }
        SetFormStyle(TFormStyle::fsMDIChild);
        PlaceMDIChild();
        // The modal MDI children of a form handler stay out of the Window menu.
        if (!FormHandler && ZOLTGlobals() && ZOLTGlobals()->MDIWindowList)
            ZOLTGlobals()->MDIWindowList->Add(this);
        break;
    }
    case TZOLTFormShowStyle::fssEmbedded:
        FormHandler = nullptr;
        SetBorderStyle(TFormBorderStyle::bsNone);
        // InsertComponent makes the surrounding control the owner of this window. The parent is
        // remembered so that BeforeDestruction can take the window out of it again.
        FEmbeddedParent = AEmbedInto;
        if (AEmbedInto) {
            SetParent(AEmbedInto);
            if (TControl *Parent = ControlOf(AEmbedInto))
                Parent->InsertComponent(this);
        }
        Hide();
        break;
    }
    // Reaches this class's override, which joins the message bus if the window is not on it yet.
    AfterConstruction();
}

// A fixed-size window is centred over the handler's main form, or else in the MDI area. A 630 by
// 400 window in a 1000 by 700 area at the origin gets L = (1000 - 630) / 2 = 185 and T = (700 -
// 400) / 2 = 150. A sizeable window starts with the whole area instead, and GetFormSizeAndPos may
// then change that.
void TfrmZOLTForm::PlaceMDIChild() {
    const QRect R = MainFormMDIRect();
    // -1 means that no size has been chosen. Just H is tested below, so an override of
    // GetFormSizeAndPos that leaves H negative gets the current width and height, whatever it put
    // in W.
    int W = -1;
    int H = -1;
    int L = Left();
    int T = Top();
    TfrmZOLTForm *HandlerMain = FormHandler ? FormHandler->MainForm() : nullptr;
    if (HandlerMain && HandlerMain != this) {
        T = HandlerMain->Top() + (HandlerMain->Height() - Height()) / 2;
        L = HandlerMain->Left() + (HandlerMain->Width() - Width()) / 2;
    } else if (Application().MainForm()) {
        T = (R.height() - Height()) / 2;
        L = (R.width() - Width()) / 2;
    }
    if (FSizeable) {
        L = R.left();
        T = R.top();
        W = R.width();
        H = R.height();
        GetFormSizeAndPos(R, W, H, L, T);
    }
    if (H < 0) {
        W = Width();
        H = Height();
    }
    // Within the work area: a window larger than it is cut to it, but never below the room its
    // controls need (the area scrolls to the rest), and never placed off its edges.
    if (!R.isEmpty()) {
        const QSize Room = RoomForControls(this, {std::min(W, R.width()), std::min(H, R.height())});
        W = Room.width();
        H = Room.height();
        // With an area from 0 to 1000 and a width of 630, L is held between 0 and 370. The inner
        // max keeps the upper limit from dropping below the lower one when the window stays wider
        // than the area, as std::clamp requires; the window then sits at the left edge.
        L = std::clamp(L, R.left(), std::max(R.left(), R.left() + R.width() - W));
        T = std::clamp(T, R.top(), std::max(R.top(), R.top() + R.height() - H));
    }
    SetBounds(L, T, W, H);
}

// Registration comes before showing, so the windows beneath are already disabled when this one
// appears. The handler's main form is not registered, as it is the bottom that the others are
// stacked on. Only the application-modal style waits for the user and reports mrOk; for the others
// true says nothing about what the user did.
bool TfrmZOLTForm::ClassFormShow() {
    if (FormHandler && FormHandler->MainForm() != this)
        FormHandler->RegisterModalWindow(this);
    switch (FormShowStyle) {
    case TZOLTFormShowStyle::fssAppModal:
        return ShowModal() == mrOk;
    case TZOLTFormShowStyle::fssMDI:
        return true;
    default:
        Show();
        return true;
    }
}

// Setting the modal result ends ShowModal. For a window that is not modal the result is dropped,
// and the window goes through the usual close, which FormClose may refuse.
void TfrmZOLTForm::ZOLTFormClose(TModalResult AModalResult) {
    if (Modal())
        SetModalResult(AModalResult);
    else
        Close();
}

// MDI children and embedded windows keep the place InitShowStyle gave them. A parent that is
// itself an MDI child is replaced by the main form as the thing to centre on.
void TfrmZOLTForm::Center(QWidget *ParentForm) {
    if (FormStyle() == TFormStyle::fsMDIChild || FormShowStyle == TZOLTFormShowStyle::fssEmbedded)
        return;
    if (auto *P = qobject_cast<TForm *>(ParentForm); P && P->FormStyle() == TFormStyle::fsMDIChild)
        ParentForm = Application().MainForm();
    CenterFormToForm(ParentForm, this);
}

bool TfrmZOLTForm::IsHelpAvailable() const {
    return !Application().HelpFile().isEmpty() || !HelpFile().isEmpty();
}

void TfrmZOLTForm::SetFormEnabled(bool Value) {
    // More than a shortcut: a second disable would find the catcher active and set FLastControl to
    // nil, losing the control that should get the focus back.
    if (Value == FFormEnabled)
        return;
    FFormEnabled = Value;
    if (!Value) {
        ZOLTEmptyBox->OnExit = [this](TObject *Sender) { ZOLTEmptyBoxExit(Sender); };
        QWidget *Active = ActiveControl();
        FLastControl = Active == ZOLTEmptyBox ? nullptr : Active;
        ZOLTEmptyBox->raise();
        ZOLTEmptyBox->SetVisible(true);
        SetActiveControl(ZOLTEmptyBox);
        // From here on the filter swallows input to this window. The catcher already has the
        // focus, so keys typed now go to it and raise the blocking window.
        InputBlocker().Add(this);
        if (OnFormEnabledChange)
            OnFormEnabledChange(this);
    } else {
        // Dropped before the catcher is hidden, because hiding the focused widget moves the focus
        // and would fire the exit handler.
        ZOLTEmptyBox->OnExit = nullptr;
        ZOLTEmptyBox->SetVisible(false);
        InputBlocker().Remove(this);
        DisabledByMap().remove(this);
        if (OnFormEnabledChange)
            OnFormEnabledChange(this);
        // The focus goes back last, once the filter has let go of the window and
        // OnFormEnabledChange has run.
        if (FLastControl)
            SetActiveControl(FLastControl);
    }
}

void TfrmZOLTForm::FormNeedString(int, QString &Text) {
    Text.clear();
}

// An override changes W, H, L and T in place. They come in holding the whole MDI area, so doing
// nothing leaves a sizeable window filling it.
void TfrmZOLTForm::GetFormSizeAndPos(const QRect &, int &, int &, int &, int &) {}

// Reaches the frames among this window's own components. An override that does not call this one
// cuts its frames off from the messages.
void TfrmZOLTForm::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                               TZOLTMessageParam Param2) {
    // A frame may free components while it handles the message: the count is read each time.
    for (int I = 0; I < ComponentCount(); ++I)
        if (auto *Frame = dynamic_cast<TZOLTFrame *>(Components(I)))
            Frame->HandMessage(Sender, Msg, Param1, Param2);
}

void TfrmZOLTForm::HandMessageEx(TObject *, TZOLTMessage *) {}

void TfrmZOLTForm::LinkClicked(int) {}

// Fills a balloon in but does not show it; BalloonAtControl, BalloonAtPoint and BalloonAtRect each
// add their anchor. It needs bhmZOLT, so it must not be called once the destructor has begun.
TZOLTBalloonHintWindow *TfrmZOLTForm::CreateNewBalloon(
    const QString &PriCap, const QString &PriMsg, TZOLTFormUserNotificationType NotificationType,
    TZOLTBalloonHintPos BalloonHintPos, const QString &SecCap, const QString &SecMsg,
    const QString &HelpCap, const QString &HelpJump, int HelpContext, int LinkIndex,
    const QString &LinkCaption) {
    TZOLTBalloonHintWindow *Balloon = bhmZOLT->NewBalloonHintWindow();
    Balloon->SetPrimaryCaption(PriCap);
    Balloon->SetPrimaryMessage(PriMsg);
    Balloon->SetSecondaryCaption(SecCap);
    Balloon->SetSecondaryMessage(SecMsg);
    Balloon->SetHelpCaption(HelpCap);
    Balloon->SetHelpJump(HelpJump);
    Balloon->SetHelpContext(HelpContext);
    Balloon->SetBalloonPosition(BalloonHintPos);
    Balloon->SetClickToClose(true);
    Balloon->SetBalloonType(ZOLTBalloonHintTypeOf(NotificationType));
    Balloon->SetLinkIndex(LinkIndex);
    Balloon->SetLinkCaption(LinkCaption);
    // The balloon reports back through this pointer, so it must not outlive the window.
    Balloon->SetCallback(static_cast<IZOLTBalloonCallback *>(this));
    Balloon->SetMaxWidth(300);
    return Balloon;
}

void TfrmZOLTForm::BalloonAtControl(QWidget *Control, const QString &PriCap, const QString &PriMsg,
                                    TZOLTFormUserNotificationType NotificationType,
                                    TZOLTBalloonHintPos BalloonHintPos, const QString &SecCap,
                                    const QString &SecMsg, const QString &HelpCap,
                                    const QString &HelpJump, int HelpContext, int LinkIndex,
                                    const QString &LinkCaption) {
    CreateNewBalloon(PriCap, PriMsg, NotificationType, BalloonHintPos, SecCap, SecMsg, HelpCap,
                     HelpJump, HelpContext, LinkIndex, LinkCaption)
        ->ShowAtControl(Control);
}

void TfrmZOLTForm::BalloonAtPoint(const QPoint &Point, const QString &PriCap, const QString &PriMsg,
                                  TZOLTFormUserNotificationType NotificationType,
                                  TZOLTBalloonHintPos BalloonHintPos, const QString &SecCap,
                                  const QString &SecMsg, const QString &HelpCap,
                                  const QString &HelpJump, int HelpContext) {
    CreateNewBalloon(PriCap, PriMsg, NotificationType, BalloonHintPos, SecCap, SecMsg, HelpCap,
                     HelpJump, HelpContext)
        ->ShowAtPoint(Point.x(), Point.y());
}

void TfrmZOLTForm::BalloonAtRect(const QRect &ARect, const QString &PriCap, const QString &PriMsg,
                                 TZOLTFormUserNotificationType NotificationType,
                                 TZOLTBalloonHintPos BalloonHintPos, const QString &SecCap,
                                 const QString &SecMsg, const QString &HelpCap,
                                 const QString &HelpJump, int HelpContext) {
    CreateNewBalloon(PriCap, PriMsg, NotificationType, BalloonHintPos, SecCap, SecMsg, HelpCap,
                     HelpJump, HelpContext)
        ->ShowAtRect(ARect);
}

void TfrmZOLTForm::IssueAtControl(QWidget *Control, const QString &PriCap, const QString &PriMsg,
                                  TZOLTFormUserNotificationType NotificationType,
                                  TZOLTBalloonHintPos BalloonHintPos, const QString &SecCap,
                                  const QString &SecMsg, const QString &HelpCap,
                                  const QString &HelpJump, int HelpContext) {
    // The focus moves before the balloon is made: leaving the previous control may run
    // ParentValidityExit, which clears the balloons and would take the new one with it.
    if (Control)
        Control->setFocus(Qt::OtherFocusReason);
    BalloonAtControl(Control, PriCap, PriMsg, NotificationType, BalloonHintPos, SecCap, SecMsg,
                     HelpCap, HelpJump, HelpContext, 0, QString());
    // The sound depends on the user's preferences, so without globals the balloon appears
    // silently.
    const TZOLTUIHelper *Helper = UIHelper();
    if (Helper && Helper->SoundOn())
        ZOLTPlaySoundAlias(NotificationType == TZOLTFormUserNotificationType::untError
                               ? QStringLiteral("Exclamation")
                               : QStringLiteral("Asterisk"));
}

void TfrmZOLTForm::ClearBalloons() {
    if (bhmZOLT)
        bhmZOLT->Clear();
}

// Turns Enter (character 13) into a move to the next control for users who have that preference
// on. Setting Key to 0 marks the key as used, so that the control does not act on it as well.
void TfrmZOLTForm::ParentKeyPress(TObject *Sender, QChar &Key) {
    if (Key != QChar(13))
        return;
    const TZOLTUIHelper *Helper = UIHelper();
    if (!Helper || !Helper->UseEnter())
        return;
    // Neither a top-level window nor an MDI child means embedded. The surrounding window then
    // makes the move, so the focus can leave the embedded part; the test against this window
    // prevents endless recursion.
    if (!isWindow() && !SubWindow()) {
        // An embedded window leaves it to the window around it.
        if (auto *Outer = qobject_cast<TfrmZOLTForm *>(TopFormOf(this)); Outer && Outer != this) {
            Outer->ParentKeyPress(Sender, Key);
            Key = QChar(0);
            return;
        }
    }
    // A sender that is not a control leaves the active control as the starting point.
    const TControl *Control = SenderControl(Sender);
    SelectNext(Control ? Control->Widget() : ActiveControl(), true, true);
    Key = QChar(0);
}

// The two highlight fields are handed to ExitControl again in ParentExit. The window has a single
// pair of them, so each enter has to be followed by its exit before the next enter.
void TfrmZOLTForm::ParentEnter(TObject *Sender) {
    if (TZOLTUIHelper *Helper = UIHelper())
        Helper->EnterControl(Sender, OldHighlightBackground, OldHighlightFont);
}

void TfrmZOLTForm::ParentExit(TObject *Sender) {
    if (TZOLTUIHelper *Helper = UIHelper())
        Helper->ExitControl(Sender, OldHighlightBackground, OldHighlightFont);
}

// Meant for controls that can show an invalid-entry balloon: the complaint goes when the user
// leaves the control, and the ordinary exit handling follows.
void TfrmZOLTForm::ParentValidityExit(TObject *Sender) {
    ClearBalloons();
    ParentExit(Sender);
}

// The common end of the ParentInvalid handlers. Older balloons go first, so that one complaint
// shows at a time. Unlike IssueAtControl it neither moves the focus nor plays a sound, and a
// sender that is not a control is ignored.
void TfrmZOLTForm::ShowInvalidBalloon(TObject *Sender, const QString &PriMsg,
                                      const QString &SecMsg) {
    TControl *Control = SenderControl(Sender);
    if (!Control)
        return;
    ClearBalloons();
    BalloonAtControl(Control->Widget(), rs_Problem(), PriMsg,
                     TZOLTFormUserNotificationType::untError, TZOLTBalloonHintPos::hpAuto,
                     rs_Solution(), SecMsg);
}

void TfrmZOLTForm::ParentInvalidTime(TObject *Sender) {
    ShowInvalidBalloon(Sender, rs_InvalidTime(), rs_InvalidTimeSolution());
}

void TfrmZOLTForm::ParentInvalidPhoneNum(TObject *Sender) {
    ShowInvalidBalloon(Sender, rs_InvalidPhoneNum(), rs_InvalidPhoneNumSolution());
}

void TfrmZOLTForm::ParentInvalidDate(TObject *Sender) {
    ShowInvalidBalloon(Sender, rs_InvalidDate(), rs_InvalidDateSolution());
}

void TfrmZOLTForm::ParentInvalidCurrency(TObject *Sender) {
    ShowInvalidBalloon(Sender, rs_InvalidCurrency(), rs_InvalidCurrencySolution());
}

// Replaces the enter and exit handlers the control had, so a control that needs ParentValidityExit
// must be given it after this call. The handlers capture this window, so the control must not
// outlive it.
void TfrmZOLTForm::WireParentHandlers(TControl *Control) {
    if (!Control)
        return;
    Control->OnEnter = [this](TObject *Sender) { ParentEnter(Sender); };
    Control->OnExit = [this](TObject *Sender) { ParentExit(Sender); };
    SetKeyPressHandler(Control->Widget(),
                       [this](TObject *Sender, QChar &Key) { ParentKeyPress(Sender, Key); });
}

void TfrmZOLTForm::FormCreate(TObject *) {
    // The catcher loses the size the constructor gave it, so it covers no control when it is
    // shown.
    ZOLTEmptyBox->SetBounds(0, 0, 0, 0);
    FFormEnabled = true;
    FLastControl = nullptr;
}

void TfrmZOLTForm::FormShow(TObject *) {}

void TfrmZOLTForm::FormClose(TObject *, TCloseAction &Action) {
    // A blocked window keeps its place with its handler: it is refused before anything changes.
    if (!FFormEnabled) {
        // Abort raises EAbort, which skips the rest of the close, including the OnClose event in
        // DoClose. CloseAllWindows expects that exception and takes it as a refusal.
        Action = TCloseAction::caNone;
        Abort();
    }
    // Enables the window beneath while this one still exists, so that the focus has an enabled
    // window to go to. The -1 makes the handler look the window up itself.
    if (FormHandler && FormHandler->MainForm() != this)
        FormHandler->DeregisterModalWindow(this, -1);
    if (FormShowStyle == TZOLTFormShowStyle::fssMDI && ZOLTGlobals() &&
        ZOLTGlobals()->MDIWindowList)
        ZOLTGlobals()->MDIWindowList->Delete(this);
    // Closing frees the window, so a caller that uses it after Close needs a guarded pointer.
    Action = TCloseAction::caFree;
}

void TfrmZOLTForm::FormDestroy(TObject *) {
    // Nothing to take down before the controls go: Qt frees child windows with their parent.
}

// Activation, for instance from the task bar, is not among the events the input filter catches. A
// blocked window therefore sends the user on from here.
void TfrmZOLTForm::FormActivate(TObject *) {
    if (!FFormEnabled && ZOLTEmptyBox->Visible()) {
        ZOLTEmptyBox->SetFocus();
        ZOLTEmptyBoxClick(ZOLTEmptyBox);
    }
}

void TfrmZOLTForm::FormDeactivate(TObject *) {
    ClearBalloons();
}

void TfrmZOLTForm::ZOLTEmptyBoxClick(TObject *) {
    // The handler that disabled the window comes first and the window's own handler is the
    // fallback. With neither, the click has no effect.
    TZOLTFormHandler *Handler = DisabledByMap().value(this);
    if (!Handler)
        Handler = FormHandler;
    if (Handler)
        Handler->BringTopFormToFront();
}

void TfrmZOLTForm::ZOLTEmptyBoxKeyPress(TObject *Sender, QChar &) {
    ZOLTEmptyBoxClick(Sender);
}

void TfrmZOLTForm::ZOLTEmptyBoxExit(TObject *) {
    // The focus cannot be set back while it is moving: once it has moved.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The state is tested again because the window may have been enabled by the time this
            // runs. Qt drops the queued call if the window is destroyed first.
            Guarded([&] {
                if (!FFormEnabled && ZOLTEmptyBox)
                    ZOLTEmptyBox->SetFocus();
            });
        },
        Qt::QueuedConnection);
}

void TfrmZOLTForm::AfterConstruction() {
    TForm::AfterConstruction();
    // Construction and InitShowStyle can both lead here; FOnBus keeps the window from being listed
    // twice. A window made before the receiver list exists stays off the bus until a later call.
    if (FOnBus || !ZOLTGlobals() || !ZOLTGlobals()->MessageReceiverList)
        return;
    ZOLTGlobals()->MessageReceiverList->Add(
        TInterfacePtr<IZOLTMessageReceiver>(static_cast<IZOLTMessageReceiver *>(this)));
    FOnBus = true;
}

// Leaves the bus while the object is still whole, so that no message reaches a half-destroyed
// window. The owner is compared first because an embedded window may have changed owner since
// InitShowStyle.
void TfrmZOLTForm::BeforeDestruction() {
    TForm::BeforeDestruction();
    if (FEmbeddedParent)
        if (TControl *Parent = ControlOf(FEmbeddedParent); Parent && Owner() == Parent)
            Parent->RemoveComponent(this);
    LeaveMessageBus();
}

void TfrmZOLTForm::LeaveMessageBus() {
    FOnBus = false;
    // Every entry: the globals also list the main form, which joined before they existed.
    if (ZOLTGlobals() && ZOLTGlobals()->MessageReceiverList) {
        const TInterfacePtr<IZOLTMessageReceiver> Self(static_cast<IZOLTMessageReceiver *>(this));
        // Remove gives a negative index once no entry is left, which ends the loop. A second call,
        // as from the destructor, finds nothing and ends at once.
        while (ZOLTGlobals()->MessageReceiverList->Remove(Self) >= 0) {
        }
    }
}

// The virtual FormCreate runs before the OnCreate event that TForm fires. The five overrides below
// keep the same order: the window's own handling first, the inherited step after it.
void TfrmZOLTForm::DoCreate() {
    FormCreate(this);
    TForm::DoCreate();
}

void TfrmZOLTForm::DoDestroy() {
    FormDestroy(this);
    TForm::DoDestroy();
}

void TfrmZOLTForm::DoShow() {
    FormShow(this);
    TForm::DoShow();
}

// The inherited step gets the Action that FormClose chose, so an OnClose handler has the last word
// on it.
void TfrmZOLTForm::DoClose(TCloseAction &Action) {
    FormClose(this, Action);
    TForm::DoClose(Action);
}

void TfrmZOLTForm::Activate() {
    FormActivate(this);
    TForm::Activate();
}

void TfrmZOLTForm::Deactivate() {
    FormDeactivate(this);
    TForm::Deactivate();
}

bool TfrmZOLTForm::DoSysCommand(unsigned Command) {
    // Windows uses the low four bits of a system command itself, so they are masked off: a double
    // click on the title sends 0xF032, and 0xF032 & 0xFFF0 = 0xF030, which is SC_MAXIMIZE.
    if ((Command & 0xFFF0) != SC_MAXIMIZE || FormStyle() != TFormStyle::fsMDIChild)
        return TForm::DoSysCommand(Command);
    // An MDI child is not really maximised: it stays in the normal state and is given the bounds
    // of the MDI area. A minimised one is restored first, so that the bounds apply to the normal
    // window.
    if (WindowState() == TWindowState::wsMinimized)
        SetWindowState(TWindowState::wsNormal);
    const QRect R = MainFormMDIRect();
    SetBounds(R.left(), R.top(), R.width(), R.height());
    return true;
}

// TZOLTFormHandler

TZOLTFormHandler::TZOLTFormHandler() = default;

TZOLTFormHandler::~TZOLTFormHandler() {
    // Windows it disabled must not send the user to a handler that is gone.
    for (auto It = DisabledByMap().begin(); It != DisabledByMap().end();)
        It = It.value() == this ? DisabledByMap().erase(It) : std::next(It);
    Forms.clear();
}

// The application's main form is disabled through Qt itself, without the focus catcher. Other
// windows stay enabled for Qt, and the input filter holds back what the user does in them.
void TZOLTFormHandler::EnableWindow(TfrmZOLTForm *AForm, bool Value) {
    if (!AForm)
        return;
    if (AForm == Application().MainForm())
        AForm->setEnabled(Value);
    else
        AForm->SetFormEnabled(Value);
}

// With A and B registered and B enabled, registering C disables B and gives the list A, B, C;
// closing C enables B again while A stays disabled. Destroyed windows show up as null pointers and
// are dropped first. The new window is appended after the loop, so the loop does not disable it.
int TZOLTFormHandler::RegisterModalWindow(TfrmZOLTForm *AForm) {
    Forms.removeAll(QPointer<TfrmZOLTForm>());
    for (qsizetype I = Forms.size() - 1; I >= 0; --I)
        if (TfrmZOLTForm *F = Forms.at(I); F && F->FormEnabled()) {
            EnableWindow(F, false);
            // Inserted after the disable and removed by SetFormEnabled(true), so an entry lives as
            // long as the window is blocked.
            DisabledByMap().insert(F, this);
        }
    Forms.append(AForm);
    const int Index = int(Forms.size() - 1);
    if (FMainForm && FMainForm->FormEnabled()) {
        EnableWindow(FMainForm, false);
        // The application's main form gets no entry, because enabling it bypasses SetFormEnabled,
        // which would remove the entry.
        if (FMainForm != Application().MainForm())
            DisabledByMap().insert(FMainForm.data(), this);
    }
    return Index;
}

// An index from RegisterModalWindow shifts when an earlier window leaves the list; -1 searches for
// the window from the newest down instead. With an index of 0 or more, AForm is not looked at. A
// window that is not found removes nothing.
void TZOLTFormHandler::DeregisterModalWindow(TfrmZOLTForm *AForm, int Index) {
    if (Index < 0)
        for (qsizetype I = Forms.size() - 1; I >= 0; --I)
            if (Forms.at(I) == AForm) {
                Index = int(I);
                break;
            }
    if (Index >= 0 && Index < Forms.size())
        Forms.removeAt(Index);
    Forms.removeAll(QPointer<TfrmZOLTForm>());
    // Just the newest remaining window is enabled. If B closes out of A, B, C, the last is still
    // C, which is enabled already, so nothing changes for it.
    if (!Forms.isEmpty())
        EnableWindow(Forms.last(), true);
    else
        EnableWindow(FMainForm, true);
}

// Forgets the windows without closing them or enabling the ones they blocked.
void TZOLTFormHandler::Clear() {
    Forms.clear();
}

bool TZOLTFormHandler::CloseAllWindows() {
    Forms.removeAll(QPointer<TfrmZOLTForm>());
    // Goes from the newest down, because a window further down is disabled and FormClose would
    // refuse it. Each close enables the next one.
    while (!Forms.isEmpty()) {
        QPointer<TfrmZOLTForm> Newest = Forms.last();
        try {
            Newest->Close();
        } catch (const EAbort &) {
            // A refusal: the check below stops the walk.
        }
        // Lets the pending work of the close run before the list is checked. A window still listed
        // after that has refused, and those beneath it stay open.
        Application().ProcessMessages();
        Forms.removeAll(QPointer<TfrmZOLTForm>());
        if (Newest && Forms.contains(Newest))
            return false;
    }
    return true;
}

void TZOLTFormHandler::BringTopFormToFront() {
    Forms.removeAll(QPointer<TfrmZOLTForm>());
    TfrmZOLTForm *Top = Forms.isEmpty() ? FMainForm.data() : Forms.last().data();
    if (Top)
        Top->BringToFront();
}

int TZOLTFormHandler::IndexOf(const TfrmZOLTForm *AForm) const {
    for (qsizetype I = 0; I < Forms.size(); ++I)
        if (Forms.at(I) == AForm)
            return int(I);
    return -1;
}

// Free functions

void AppMessage(TObject *Sender, const QString &AClassName, int Msg, TZOLTMessageParam Param1,
                TZOLTMessageParam Param2) {
    // Receivers are gathered before the first delivery, since handling a message may open or close
    // windows. A window opened meanwhile does not get this message. An empty class name addresses
    // every window of this base class.
    QList<QPointer<TfrmZOLTForm>> Receivers;
    for (const QPointer<TForm> &F : Screen().FormList())
        if (auto *Form = qobject_cast<TfrmZOLTForm *>(F.data());
            Form && (AClassName.isEmpty() || FormClassName(Form) == AClassName))
            Receivers.append(Form);
    // A receiver may close windows: each is checked again when its turn comes.
    for (const QPointer<TfrmZOLTForm> &Form : Receivers)
        if (Form && !Form->Releasing())
            Form->HandMessage(Sender, Msg, Param1, Param2);
}

namespace {

// The MDI children of the main form, bottom-most first, as the class library's highest index
// down.
QList<TForm *> MDIChildrenBottomUp() {
    QList<TForm *> Result;
    QMdiArea *Area = MDIAreaOf(Application().MainForm());
    if (!Area)
        return Result;
    for (QMdiSubWindow *Sub : Area->subWindowList(QMdiArea::StackingOrder))
        if (auto *F = qobject_cast<TForm *>(Sub->widget()); F && !F->Releasing())
            Result.append(F);
    return Result;
}

} // namespace

// The callback sees the matching windows one by one and ends the walk by setting Cancel. All calls
// share one result variable, so the last value written counts; without a callback the result is
// false even if a window matches. The list holds plain pointers taken beforehand, so the callback
// must not destroy a window still to come.
bool GetExistingWindow(const QString &AClassName, const TGetExistingWindowCallback &Callback) {
    bool Cancel = false;
    bool ResultOfGet = false;
    for (TForm *F : MDIChildrenBottomUp()) {
        if (FormClassName(F) != AClassName)
            continue;
        if (Callback)
            Callback(F, Cancel, ResultOfGet);
        if (Cancel)
            break;
    }
    return ResultOfGet;
}

bool ShowExistingWindow(const QString &AClassName) {
    TForm *Form = nullptr;
    return ShowExistingWindow(AClassName, Form);
}

bool ShowExistingWindow(const QString &AClassName, TForm *&AForm) {
    AForm = nullptr;
    // Of several windows of the class the bottom-most is taken, so repeated calls can step through
    // them as each one is raised.
    for (TForm *F : MDIChildrenBottomUp())
        if (FormClassName(F) == AClassName) {
            AForm = F;
            BringToFrontExistingWindow(F);
            return true;
        }
    return false;
}

void BringToFrontExistingWindow(TForm *AForm) {
    if (!AForm)
        return;
    switch (AForm->WindowState()) {
    case TWindowState::wsMinimized:
        AForm->SetWindowState(TWindowState::wsNormal);
        break;
    case TWindowState::wsNormal: {
        // A window that is already the active child is left alone, which avoids a needless raise.
        const auto *Main = qobject_cast<TForm *>(Application().MainForm());
        if (!Main || Main->ActiveMDIChild() != AForm)
            AForm->BringToFront();
        break;
    }
    case TWindowState::wsMaximized:
        break;
    }
}

// Packs two 16-bit halves into one integer, left or width in the high one. Left 100 and top 50
// give 100 * 65536 + 50 = 6553650. Negative coordinates become 0, as a negative left would make
// the packed value negative, which ReadFormPos takes as nothing stored.
void WriteFormPos(const TForm *AForm, int &PackedSize, int &PackedPosition) {
    const auto Pack = [](int High, int Low) {
        return int((std::uint32_t(High) & 0xFFFFu) << 16 | (std::uint32_t(Low) & 0xFFFFu));
    };
    PackedPosition = Pack(std::max(0, AForm->Left()), std::max(0, AForm->Top()));
    PackedSize = Pack(AForm->Width(), AForm->Height());
}

void ReadFormPos(TfrmZOLTForm *AForm, int PackedSize, int PackedPosition) {
    const bool MDI = AForm->FormShowStyle == TZOLTFormShowStyle::fssMDI;
    int W = AForm->Width();
    int H = AForm->Height();
    // Undoes the packing: 6553650 >> 16 is 100 and the low half is 50. For a negative
    // PackedPosition both values are meaningless, and the code below does not use them.
    const int L = (std::uint32_t(PackedPosition) >> 16) & 0xFFFF;
    const int T = std::uint32_t(PackedPosition) & 0xFFFF;
    QRect Area;
    if (MDI)
        Area = MainFormMDIRect();
    // A stored position goes back onto a screen that is there now: a window left on a screen
    // that has gone would otherwise open where nobody sees it.
    if (Area.isEmpty())
        Area = PackedPosition >= 0
                   ? Screen().VisibleWorkArea(QRect(L, T, std::max(W, 1), std::max(H, 1)))
                   : Screen().WorkAreaRect();
    // The stored size is cut to the area: 630 by 400 in an area of 600 by 500 becomes 600 by 400.
    // It is applied before the position, because centring needs the final size.
    if (PackedSize >= 0) {
        H = std::min(int(std::uint32_t(PackedSize) & 0xFFFF), Area.height());
        W = std::min(int((std::uint32_t(PackedSize) >> 16) & 0xFFFF), Area.width());
        AForm->SetBounds(AForm->Left(), AForm->Top(), W, H);
    }
    if (PackedPosition < 0) {
        CenterFormToScreen(AForm);
        return;
    }
    const QRect Placed = FitRectInArea(QRect(L, T, W, H), Area);
    AForm->SetBounds(Placed.left(), Placed.top(), W, H);
}

namespace {

// Reading and writing both go through here, so they declare the same items. The default of -1
// stands for nothing stored.
std::unique_ptr<TZOLTDataList> UserFormConfig(TfrmZOLTForm *AForm) {
    return ZOLTUserFormSettings(AForm, [](TZOLTDataList &List) {
        List.AddConfigItem(FormSizeItem, std::int32_t(-1));
        List.AddConfigItem(FormPosItem, std::int32_t(-1));
    });
}

} // namespace

std::unique_ptr<TZOLTDataList> ZOLTUserFormSettings(const QString &ListName,
                                                    const TZOLTUserSettingsDeclare &Declare) {
    // Nobody logged in gives nil, and callers then go without stored settings. Otherwise the
    // caller owns the list.
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (!Globals || !Globals->Login || !Globals->Login->LoggedIn())
        return nullptr;
    std::unique_ptr<TZOLTDataList> List = Globals->Login->NewConfig(ListName);
    // The items and their defaults are declared and the user is set before reading, so the storage
    // has items to fill and a user to read them for.
    if (Declare)
        Declare(*List);
    List->ConfigLookupID = Globals->Login->UserID;
    List->ReadConfigFromStorage();
    return List;
}

std::unique_ptr<TZOLTDataList> ZOLTUserFormSettings(const TForm *AForm,
                                                    const TZOLTUserSettingsDeclare &Declare) {
    // The class name is the key, so all windows of one class share one set of settings per user.
    return AForm ? ZOLTUserFormSettings(FormClassName(AForm), Declare) : nullptr;
}

void WriteFormPosToUserConfig(TfrmZOLTForm *AForm) {
    std::unique_ptr<TZOLTDataList> List = UserFormConfig(AForm);
    if (!List)
        return;
    int Size = -1;
    int Position = -1;
    WriteFormPos(AForm, Size, Position);
    List->LookUp(FormSizeItem)->SetAsInteger(Size);
    List->LookUp(FormPosItem)->SetAsInteger(Position);
    List->WriteConfigToStorage();
}

bool ReadFormPosFromUserConfig(TfrmZOLTForm *AForm) {
    std::unique_ptr<TZOLTDataList> List = UserFormConfig(AForm);
    if (!List)
        return false;
    const int Size = List->LookUp(FormSizeItem)->AsInteger();
    const int Position = List->LookUp(FormPosItem)->AsInteger();
    // One stored value is enough, since ReadFormPos copes with the other being negative. With
    // neither, false tells the caller that the window has not been placed.
    if (Size < 0 && Position < 0)
        return false;
    ReadFormPos(AForm, Size, Position);
    return true;
}

TFrame *ZOLTNewClientPanel(TForm *Form) {
    // The form owns the panel and frees it, so the caller must not delete it. Aligned to the
    // client area, it takes the room that other aligned controls leave.
    auto *Client = new TFrame(Form);
    Client->SetName(QStringLiteral("pnlClient"));
    Client->SetParent(Form);
    Client->SetAlign(TAlign::alClient);
    return Client;
}
