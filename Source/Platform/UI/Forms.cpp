/*
 * Gives Qt widgets the life of a form: create and destroy handlers, placing, modal running, MDI
 * children, and the one screen and one application object that forms share. A form enters the
 * screen's list in its constructor and leaves it in its destructor, while OnCreate and OnDestroy
 * run from separate steps, once each. The position, size and state of an MDI child belong to the
 * sub-window around it, which Frame() stands for. A modal result passes through SetModalResult,
 * which ends the loop that ShowModal runs. Handlers reached from Qt events run inside Guarded, so
 * that an exception does not pass through Qt's dispatch.
 */
#include "UI/Forms.h"

#include "UI/Guard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QVariant>
#include <QWindow>

#include <algorithm>

KV_DEFINE_EXCEPTION(EInvalidOperation)

namespace {

// A dynamic property that mirrors FModalResult. Setting it on the form's widget reaches
// SetModalResult through TForm::event, so the setter need not know TForm.
const char *const ModalResultProperty = "ModalResult";
// The object name by which SetKeyPressHandler finds a filter it installed earlier.
const char *const KeyPressFilterName = "_kv_keypress";

// False without an application object, and also with one that has no widgets: the cast fails for a
// plain QCoreApplication or QGuiApplication.
bool HaveWidgets() {
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

// The MDI client of an MDI form: fills what the form's aligned controls leave.
class TMDIClient : public QMdiArea, public TControl {
public:
    explicit TMDIClient(QWidget *Form)
        : QMdiArea(nullptr)
        , TControl(nullptr, this) {
        SetParent(Form);
        SetAlign(TAlign::alClient);
    }
};

// Hands the typed characters of one widget to its OnKeyPress.
class TKeyPressFilter : public QObject {
public:
    TKeyPressFilter(QWidget *Control, TKeyPressEvent Handler)
        : QObject(Control)
        , FHandler(std::move(Handler)) {
        // As a child of the control the filter is freed with it, and the name lets a later
        // SetKeyPressHandler call find it.
        setObjectName(QLatin1String(KeyPressFilterName));
        Control->installEventFilter(this);
    }
    void SetHandler(TKeyPressEvent Handler) { FHandler = std::move(Handler); }

    bool eventFilter(QObject *Watched, QEvent *Event) override {
        if (Watched != parent() || Event->type() != QEvent::KeyPress || !FHandler)
            return false;
        const auto *Key = static_cast<QKeyEvent *>(Event);
        // Keys such as Shift or the arrows carry no text and go straight to the control.
        if (Key->text().isEmpty())
            return false;
        QChar Char = Key->text().at(0);
        TObject *Sender = ControlOf(static_cast<QWidget *>(Watched));
        // A handler that raised keeps the key from the control as well.
        if (!Guarded([&] { FHandler(Sender, Char); }))
            return true;
        // The handler swallows the key by setting the character to null; otherwise the event goes
        // on to the control.
        return Char.isNull();
    }

private:
    TKeyPressEvent FHandler;
};

// Raises a window. The offscreen platform has no stacking and warns at every raise.
void RaiseWindow(QWidget *Window) {
    // Read once, at the first call, so the Qt application must exist by then. Child widgets are
    // raised on any platform, as their stacking is Qt's own.
    static const bool Stacks = QGuiApplication::platformName() != QLatin1String("offscreen");
    if (Stacks || !Window->isWindow())
        Window->raise();
}

QRect FormRect(const QWidget *Form) {
    if (const auto *F = qobject_cast<const TForm *>(Form))
        return F->BoundsRect();
    return Form->frameGeometry();
}

} // namespace

// The sub-window an MDI child lives in. It lets go of the form before its own children go, so
// that the form's destructor never deletes a sub-window that is being deleted, and hands the
// maximise button to the form.
class TFormSubWindow : public QMdiSubWindow {
public:
    explicit TFormSubWindow(TForm *Form)
        : FForm(Form) {
        // What closing means is decided in TForm::Close, so the sub-window must not delete itself,
        // and the form inside it, on close.
        setAttribute(Qt::WA_DeleteOnClose, false);
        setWidget(Form);
    }
    ~TFormSubWindow() override {
        if (FForm)
            FForm->FSubWindow = nullptr;
    }
    // Called when the form leaves first, so that the destructor above does not write to a form
    // that has let go.
    void Forget() { FForm = nullptr; }

protected:
    void changeEvent(QEvent *Event) override {
        QMdiSubWindow::changeEvent(Event);
        // SubWindowStateChanged changes the state itself; without the FRevertingMaximize test each
        // of its changes could schedule another call.
        if (Event->type() != QEvent::WindowStateChange || !FForm || FForm->FRevertingMaximize)
            return;
        // Copied now because the event is gone when the timer fires. It tells later whether to go
        // back to minimised or to normal.
        const Qt::WindowStates Old = static_cast<QWindowStateChangeEvent *>(Event)->oldState();
        // The sub-window is in the middle of maximising: the form answers once it is done.
        if ((windowState() & Qt::WindowMaximized) && !(Old & Qt::WindowMaximized))
            QTimer::singleShot(0, this, [this, Old] {
                // The form may leave between the event and the timer, so FForm is tested again
                // here. If the sub-window itself goes, the call is dropped, as it is the timer's
                // context.
                Guarded([&] {
                    if (FForm)
                        FForm->SubWindowStateChanged(Old, windowState());
                });
            });
    }

private:
    TForm *FForm;
};

// The names must stay in the order of the enum's ordinals, since the property table below gives
// defaults as int(TFormStyle::...).
const TEnumInfo &FormStyleEnumInfo() {
    static const TEnumInfo Info(QStringLiteral("TFormStyle"),
                                {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"});
    return Info;
}

const TEnumInfo &FormBorderStyleEnumInfo() {
    static const TEnumInfo Info(
        QStringLiteral("TFormBorderStyle"),
        {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"});
    return Info;
}

const TEnumInfo &BorderIconEnumInfo() {
    static const TEnumInfo Info(QStringLiteral("TBorderIcon"),
                                {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"});
    return Info;
}

const TEnumInfo &WindowStateEnumInfo() {
    static const TEnumInfo Info(QStringLiteral("TWindowState"),
                                {"wsNormal", "wsMinimized", "wsMaximized"});
    return Info;
}

const TEnumInfo &PositionEnumInfo() {
    static const TEnumInfo Info(QStringLiteral("TPosition"),
                                {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
                                 "poScreenCenter", "poDesktopCenter", "poMainFormCenter",
                                 "poOwnerFormCenter"});
    return Info;
}

// TForm

KV_BEGIN_CLASS(TForm, TControl)
    .Property("Caption", &TForm::Caption, &TForm::SetCaption)
    .Property("Left", &TForm::Left, &TForm::SetLeft)
    .Property("Top", &TForm::Top, &TForm::SetTop)
    .Property("Width", &TForm::Width, &TForm::SetWidth)
    .Property("Height", &TForm::Height, &TForm::SetHeight)
    .Property("ClientWidth", &TForm::ClientWidth, &TForm::SetClientWidth)
    .Property("ClientHeight", &TForm::ClientHeight, &TForm::SetClientHeight)
    .Enum("FormStyle", FormStyleEnumInfo(), &TForm::FormStyle, &TForm::SetFormStyle)
    .Default(int(TFormStyle::fsNormal))
    .Enum("BorderStyle", FormBorderStyleEnumInfo(), &TForm::BorderStyle, &TForm::SetBorderStyle)
    .Default(int(TFormBorderStyle::bsSizeable))
    .Set(
        "BorderIcons", QStringLiteral("TBorderIcons"), BorderIconEnumInfo(),
        [](const TForm &F) { return std::uint64_t(F.BorderIcons()); },
        [](TForm &F, std::uint64_t V) { F.SetBorderIcons(TBorderIcons(V)); })
    .Enum("Position", PositionEnumInfo(), &TForm::Position, &TForm::SetPosition)
    .Default(int(TPosition::poDesigned))
    .Enum("WindowState", WindowStateEnumInfo(), &TForm::WindowState, &TForm::SetWindowState)
    .Default(int(TWindowState::wsNormal))
    .Property("HelpFile", &TForm::HelpFile, &TForm::SetHelpFile);
KV_END_CLASS

TForm::TForm(TComponent *AOwner)
    : QWidget(nullptr, Qt::Window)
    , TControl(AOwner, this) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    ApplyWindowFlags();
    Screen().AddForm(this);
}

// The form leaves the screen's list first, so nobody is handed a half-destroyed form. quit only
// marks the loop: exec returns after the destruction is over, and ShowModal then finds its pointer
// null. The sub-window goes while the form's own members still exist.
TForm::~TForm() {
    Screen().RemoveForm(this);
    if (FModalLoop)
        FModalLoop->quit();
    DetachFromMDIArea();
}

// Appends the first free number when the owner already has the name: with "Form" and "Form_1"
// taken, the result is "Form_2". A form without an owner takes Base as it is.
void TForm::SetFormName(const QString &Base) {
    QString Name = Base;
    for (int N = 1; Owner() && Owner()->FindComponent(Name); ++N)
        Name = QStringLiteral("%1_%2").arg(Base).arg(N);
    SetName(Name);
}

// Runs OnCreate once. Show and ShowModal call it for a form whose creator has not. The flag is set
// before the handler runs, so a handler that calls Show does not come back in here.
void TForm::AfterConstruction() {
    if (FConstructed)
        return;
    FConstructed = true;
    DoCreate();
}

// Runs OnDestroy once, whether the form goes through Free or through a deferred delete. The
// destructor does not call it, so a plain delete skips the handler.
void TForm::BeforeDestruction() {
    if (FDestructionBegun)
        return;
    FDestructionBegun = true;
    DoDestroy();
}

QString TForm::Caption() const {
    return windowTitle();
}

void TForm::SetCaption(const QString &Value) {
    TControl::SetCaption(Value);
    setWindowTitle(Value);
}

void TForm::SetFormStyle(TFormStyle Value) {
    if (Value == FFormStyle)
        return;
    // Tested before anything is changed, so a refused style leaves the form as it was.
    if (Value == TFormStyle::fsMDIChild && !MDIAreaOf(Application().MainForm()))
        throw EInvalidOperation(
            QStringLiteral("Cannot create form. No MDI forms are currently active"));
    const TFormStyle Old = FFormStyle;
    FFormStyle = Value;
    // The old sub-window has to go first: while FSubWindow is set, AttachToMDIArea does nothing
    // and ApplyWindowFlags would treat the form as an MDI child.
    if (Old == TFormStyle::fsMDIChild)
        DetachFromMDIArea();
    // The client is made once and kept when the style changes again later, so its signal is
    // connected only once.
    if (Value == TFormStyle::fsMDIForm && !FMDIArea) {
        auto *Client = new TMDIClient(this);
        FMDIArea = Client;
        connect(Client, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *Sub) {
            Guarded([&] {
                // Sub is null when no sub-window is active any more; the previous child is then
                // deactivated and none takes its place.
                TForm *Now = Sub ? qobject_cast<TForm *>(Sub->widget()) : nullptr;
                QPointer<TForm> Before = FActiveMDIChild;
                if (Now == Before)
                    return;
                // Stored before the handlers run, so an activation that they cause compares
                // against the new child. Before is a QPointer because a form freed earlier must
                // not be called.
                FActiveMDIChild = Now;
                if (Before)
                    Before->Deactivate();
                if (Now) {
                    Screen().FormActivated(Now);
                    Now->Activate();
                }
            });
        });
    }
    // Attaching applies the flags itself once the sub-window exists.
    if (Value == TFormStyle::fsMDIChild)
        AttachToMDIArea();
    else
        ApplyWindowFlags();
}

void TForm::SetBorderStyle(TFormBorderStyle Value) {
    if (Value == FBorderStyle)
        return;
    FBorderStyle = Value;
    ApplyWindowFlags();
}

void TForm::SetBorderIcons(TBorderIcons Value) {
    if (Value == FBorderIcons)
        return;
    FBorderIcons = Value;
    ApplyWindowFlags();
}

// Builds the flags from border style, icons and form style. A bsDialog form with system menu and
// maximise icons gets a title bar and close button but no maximise button, because MinMax holds
// only for bsSingle and bsSizeable.
void TForm::ApplyWindowFlags() {
    const bool Sizeable = FBorderStyle == TFormBorderStyle::bsSizeable ||
                          FBorderStyle == TFormBorderStyle::bsSizeToolWin;
    const bool MinMax =
        FBorderStyle == TFormBorderStyle::bsSingle || FBorderStyle == TFormBorderStyle::bsSizeable;
    // Turns off Qt's default title bar hints, so that only the ones added below appear.
    Qt::WindowFlags Hints = Qt::CustomizeWindowHint;
    if (FBorderStyle == TFormBorderStyle::bsNone)
        Hints = Qt::FramelessWindowHint;
    else
        Hints |= Qt::WindowTitleHint;
    // Without the system menu icon no button is shown at all, whatever the other icons say.
    if (FBorderStyle != TFormBorderStyle::bsNone &&
        HasBorderIcon(FBorderIcons, TBorderIcon::biSystemMenu)) {
        Hints |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (MinMax && HasBorderIcon(FBorderIcons, TBorderIcon::biMinimize))
            Hints |= Qt::WindowMinimizeButtonHint;
        if (MinMax && HasBorderIcon(FBorderIcons, TBorderIcon::biMaximize))
            Hints |= Qt::WindowMaximizeButtonHint;
        if (HasBorderIcon(FBorderIcons, TBorderIcon::biHelp))
            Hints |= Qt::WindowContextHelpButtonHint;
    }
    // The sub-window carries the border of an MDI child. Window type, staying on top and the fixed
    // size hint below concern top-level windows only.
    if (FSubWindow) {
        FSubWindow->setWindowFlags(Qt::SubWindow | Hints);
        return;
    }
    // A form placed in a control is a child widget, whatever its style says.
    if (!isWindow())
        return;
    Qt::WindowFlags Type = Qt::Window;
    if (FBorderStyle == TFormBorderStyle::bsDialog)
        Type = Qt::Dialog;
    else if (FBorderStyle == TFormBorderStyle::bsToolWindow ||
             FBorderStyle == TFormBorderStyle::bsSizeToolWin)
        Type = Qt::Tool;
    if (FFormStyle == TFormStyle::fsStayOnTop)
        Hints |= Qt::WindowStaysOnTopHint;
    if (!Sizeable && FBorderStyle != TFormBorderStyle::bsNone)
        Hints |= Qt::MSWindowsFixedSizeDialogHint;
    const Qt::WindowFlags Flags = Type | Hints;
    // Setting flags hides a visible window, so an unchanged set is left alone.
    if (Flags == windowFlags())
        return;
    // setWindowFlags hides the window and may replace its QWindow, which holds the transient
    // parent; both are put back below. QWidget::show is used because Show would also place and
    // activate the form.
    const bool WasShown = isVisible();
    setWindowFlags(Flags);
    if (FPopupParent && windowHandle() && FPopupParent->windowHandle())
        windowHandle()->setTransientParent(FPopupParent->windowHandle());
    if (WasShown)
        QWidget::show();
}

void TForm::AttachToMDIArea() {
    QMdiArea *Area = MDIAreaOf(Application().MainForm());
    if (!Area || FSubWindow)
        return;
    // The size the form was given is its client area; the frame goes around it.
    const QSize Client = size();
    // FSubWindow must be set before ApplyWindowFlags runs, or the hints would go to the form
    // instead of the frame.
    auto *Sub = new TFormSubWindow(this);
    FSubWindow = Sub;
    Area->addSubWindow(Sub);
    ApplyWindowFlags();
    // An MDI child is visible once it exists.
    QWidget::show();
    // With margins of 4 at the left, right and bottom and 30 at the top, a client of 400 by 300
    // makes a sub-window of 408 by 334.
    Sub->show();
    // The sub-window knows its title bar and borders only once it is shown.
    Sub->resize(Client.grownBy(Sub->contentsMargins()));
}

// The order matters. Clearing the field keeps the form from reaching a dying sub-window, Forget
// keeps the sub-window's destructor from writing to the form, and setWidget(nullptr) takes the
// form out so that it is not deleted with its frame.
void TForm::DetachFromMDIArea() {
    TFormSubWindow *Sub = FSubWindow;
    if (!Sub)
        return;
    FSubWindow = nullptr;
    Sub->Forget();
    Sub->setWidget(nullptr);
    delete Sub;
}

QMdiSubWindow *TForm::SubWindow() const {
    return FSubWindow;
}

// Minimised is tested first because a window minimised from the maximised state has both bits set.
TWindowState TForm::WindowState() const {
    const Qt::WindowStates State = Frame()->windowState();
    if (State & Qt::WindowMinimized)
        return TWindowState::wsMinimized;
    if (State & Qt::WindowMaximized)
        return TWindowState::wsMaximized;
    return TWindowState::wsNormal;
}

// showNormal also shows a hidden window, so it is called only when there is a state to leave. The
// other two cases show the window in any event, unless DoSysCommand takes the maximising over.
void TForm::SetWindowState(TWindowState Value) {
    QWidget *F = Frame();
    switch (Value) {
    case TWindowState::wsNormal:
        if (F->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
            F->showNormal();
        break;
    case TWindowState::wsMinimized:
        F->showMinimized();
        break;
    case TWindowState::wsMaximized:
        if (!DoSysCommand(SC_MAXIMIZE))
            F->showMaximized();
        break;
    }
}

// Gives DoSysCommand its say on a maximise that has already happened: the sub-window goes back to
// its earlier state, the command is offered, and only if it is declined is the sub-window
// maximised again. The flag stays up throughout, showMaximized included, and the scope guard
// lowers it even if the command throws.
void TForm::SubWindowStateChanged(Qt::WindowStates OldState, Qt::WindowStates NewState) {
    if (!FSubWindow || !(NewState & Qt::WindowMaximized))
        return;
    FRevertingMaximize = true;
    const auto Restore = qScopeGuard([this] { FRevertingMaximize = false; });
    FSubWindow->setWindowState((OldState & Qt::WindowMinimized) ? Qt::WindowMinimized
                                                                : Qt::WindowNoState);
    if (!DoSysCommand(SC_MAXIMIZE))
        FSubWindow->showMaximized();
}

// The widget whose position, size and state count as the form's. The cast lets const getters share
// it with the setters.
QWidget *TForm::Frame() const {
    if (FSubWindow)
        return FSubWindow;
    return const_cast<TForm *>(this);
}

int TForm::Left() const {
    return Frame()->x();
}
void TForm::SetLeft(int Value) {
    SetBounds(Value, Top(), Width(), Height());
}
int TForm::Top() const {
    return Frame()->y();
}
void TForm::SetTop(int Value) {
    SetBounds(Left(), Value, Width(), Height());
}
int TForm::Width() const {
    return Frame()->width();
}
void TForm::SetWidth(int Value) {
    SetBounds(Left(), Top(), Value, Height());
}
int TForm::Height() const {
    return Frame()->height();
}
void TForm::SetHeight(int Value) {
    SetBounds(Left(), Top(), Width(), Value);
}

// FPositioned records that bounds were written, FPlaced that left or top really moved.
// SetWidth(400) passes the form's own Left and Top and so sets only the first; Show may then still
// put a poDesigned form over its window.
void TForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    FPositioned = true;
    if (ALeft != Left() || ATop != Top())
        FPlaced = true;
    AWidth = std::max(0, AWidth);
    AHeight = std::max(0, AHeight);
    if (FSubWindow) {
        FSubWindow->setGeometry(ALeft, ATop, AWidth, AHeight);
    } else if (isWindow()) {
        // move places the window with its frame, matching what Left and Top read; setGeometry
        // would place the client area there.
        move(ALeft, ATop);
        resize(AWidth, AHeight);
    } else {
        TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    }
}

QRect TForm::BoundsRect() const {
    return QRect(Left(), Top(), Width(), Height());
}

// The difference between sub-window and form is the frame. With a sub-window of 408 around a form
// of 400, a value of 500 gives 408 - 400 + 500 = 508.
void TForm::SetClientWidth(int Value) {
    if (FSubWindow)
        FSubWindow->resize(FSubWindow->width() - width() + Value, FSubWindow->height());
    resize(Value, height());
}

void TForm::SetClientHeight(int Value) {
    if (FSubWindow)
        FSubWindow->resize(FSubWindow->width(), FSubWindow->height() - height() + Value);
    resize(width(), Value);
}

// Asks for the hidden flags and not for isVisible, so a form placed in a control that is itself
// hidden still counts as visible. An MDI child needs both its widgets shown.
bool TForm::Visible() const {
    return !Frame()->isHidden() && !isHidden();
}

void TForm::SetVisible(bool Value) {
    if (Value)
        Show();
    else
        Hide();
}

void TForm::Show() {
    if (!FConstructed)
        AfterConstruction();
    if (FSubWindow) {
        QWidget::show();
        FSubWindow->show();
        BringToFront();
        return;
    }
    // Placing comes before showing, so the window does not jump. ApplyPosition sets FPositioned,
    // so Position is applied at most once by Show.
    if (isWindow() && !FPositioned)
        ApplyPosition();
    if (isWindow() && !FPlaced && FPosition == TPosition::poDesigned)
        PlaceOverItsWindow();
    QWidget::show();
    if (isWindow()) {
        RaiseWindow(this);
        activateWindow();
    }
}

void TForm::Hide() {
    if (FSubWindow)
        FSubWindow->hide();
    else
        QWidget::hide();
}

void TForm::PlaceOverItsWindow() {
    // A window nobody placed opens over the one it belongs to, never in the screen's corner:
    // its owner's window, else the active one, else the main form.
    QWidget *Over = nullptr;
    // window() is taken because the owner may itself sit inside a control of a larger window; an
    // owner that is not visible gives no place to open over.
    if (auto *OwnerForm = dynamic_cast<TForm *>(Owner()); OwnerForm && OwnerForm != this)
        if (QWidget *W = OwnerForm->window(); W && W != this && W->isVisible())
            Over = W;
    if (!Over)
        if (QWidget *Active = QApplication::activeWindow(); Active && Active != this)
            Over = Active;
    if (!Over)
        if (QWidget *Main = Application().MainForm(); Main && Main != this && Main->isVisible())
            Over = Main;
    // If this moves the form, SetBounds sets FPlaced, and later calls of Show leave it where it
    // is. With no window found it keeps its position.
    if (Over)
        CenterFormToForm(Over, this);
}

void TForm::ApplyPosition() {
    FPositioned = true;
    switch (FPosition) {
    case TPosition::poScreenCenter:
    case TPosition::poDesktopCenter:
        CenterFormToScreen(this);
        break;
    case TPosition::poMainFormCenter:
    case TPosition::poOwnerFormCenter: {
        QWidget *Parent = Application().MainForm();
        // An owner that is not a form leaves the main form as the one to centre on.
        if (FPosition == TPosition::poOwnerFormCenter)
            if (auto *OwnerForm = dynamic_cast<TForm *>(Owner()))
                Parent = OwnerForm;
        // Without a parent, or when the form would be centred on itself, it is centred on the
        // screen.
        CenterFormToForm(Parent == this ? nullptr : Parent, this);
        break;
    }
    default:
        break;
    }
}

// A modal form only gets its result here; CloseModal asks the handlers when the loop has returned.
// Otherwise CloseQuery may refuse, and DoClose may replace the default action, which is to hide,
// or for an MDI child to minimise or stay.
void TForm::Close() {
    if (Modal()) {
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery())
        return;
    TCloseAction Action = TCloseAction::caHide;
    if (FFormStyle == TFormStyle::fsMDIChild)
        Action = HasBorderIcon(FBorderIcons, TBorderIcon::biMinimize) ? TCloseAction::caMinimize
                                                                      : TCloseAction::caNone;
    DoClose(Action);
    switch (Action) {
    case TCloseAction::caHide:
        Hide();
        break;
    case TCloseAction::caMinimize:
        SetWindowState(TWindowState::wsMinimized);
        break;
    // Released and not deleted, because Close is often running inside an event of this very form.
    case TCloseAction::caFree:
        Release();
        break;
    case TCloseAction::caNone:
        break;
    }
}

// Shows the form and runs an event loop until a result is set and CloseModal accepts it. If mrOk
// is set but CloseQuery says no, CloseModal puts back mrNone and the loop is entered again.
TModalResult TForm::ShowModal() {
    if (Visible() || Modal() || FFormStyle == TFormStyle::fsMDIChild)
        throw EInvalidOperation(QStringLiteral("Cannot make a visible window modal"));
    if (!FConstructed)
        AfterConstruction();
    // Any handler may free the form while the loop runs. After each step that runs handlers Self
    // is tested before a member is touched.
    QPointer<TForm> Self(this);
    QEventLoop Loop;
    SetModalResult(mrNone);
    FModalLoop = &Loop;
    setWindowModality(Qt::ApplicationModal);
    // Cleans up after a normal end and after an exception. FModalLoop points to a local of this
    // function and must not outlive it. A released form is already hidden.
    const auto Done = [&] {
        if (!Self)
            return;
        FModalLoop = nullptr;
        if (!FReleased)
            Hide();
        setWindowModality(Qt::NonModal);
    };
    try {
        Show();
        for (;;) {
            if (Application().Terminated())
                SetModalResult(mrCancel);
            // The application quitting ends every loop, and a new one would return at once.
            if (FModalResult == mrNone && Loop.exec() != 0 && Self)
                SetModalResult(mrCancel);
            // Freed while shown: its owner went, or the application shut down.
            if (!Self)
                return mrCancel;
            if (Application().Terminated())
                SetModalResult(mrCancel);
            // The loop ended without a result, so the dialog goes on waiting.
            if (FModalResult == mrNone)
                continue;
            CloseModal();
            if (!Self)
                return mrCancel;
            if (FModalResult != mrNone)
                break;
        }
    } catch (...) {
        Done();
        throw;
    }
    // Copied before Done, whose Hide runs handlers that could set another result.
    const TModalResult Result = FModalResult;
    Done();
    return Result;
}

// Asks the handlers whether a modal form may close. Clearing the result is how a refusal reaches
// ShowModal; caHide needs nothing here, since ShowModal hides the form itself.
void TForm::CloseModal() {
    TCloseAction Action = TCloseAction::caNone;
    // A handler's exception keeps the dialog open, as a refused close does.
    const bool Ok = Guarded([&] {
        if (CloseQuery()) {
            Action = TCloseAction::caHide;
            DoClose(Action);
        }
    });
    if (!Ok)
        Action = TCloseAction::caNone;
    if (Action == TCloseAction::caNone)
        SetModalResult(mrNone);
    else if (Action == TCloseAction::caFree)
        Release();
}

// Keeps the field and the dynamic property equal. setProperty comes back through event(), which
// finds the field already set and stops there. mrNone does not end the loop, as it means that
// there is no result yet.
void TForm::SetModalResult(TModalResult Value) {
    FModalResult = Value;
    if (property(ModalResultProperty).toInt() != Value)
        setProperty(ModalResultProperty, Value);
    if (FModalLoop && Value != mrNone)
        FModalLoop->quit();
}

// Frees the form later, from the event loop, so its own handlers may call this and still finish.
// OnDestroy runs when the deferred delete arrives; repeated calls do nothing.
void TForm::Release() {
    if (FReleased)
        return;
    FReleased = true;
    Hide();
    deleteLater();
}

// The handler runs before delete because in TForm's destructor the parts of a derived form are
// already gone.
void TForm::Free() {
    BeforeDestruction();
    delete this;
}

void TForm::BringToFront() {
    if (FSubWindow) {
        if (QMdiArea *Area = FSubWindow->mdiArea())
            Area->setActiveSubWindow(FSubWindow);
        FSubWindow->raise();
        return;
    }
    RaiseWindow(this);
    if (isWindow())
        activateWindow();
}

// Falls back to the control remembered by hideEvent or SetActiveControl when nothing in the form
// has the focus.
QWidget *TForm::ActiveControl() const {
    if (QWidget *F = focusWidget(); F && F != this)
        return F;
    return FLastFocus;
}

void TForm::SetActiveControl(QWidget *Control) {
    FLastFocus = Control;
    if (Control && Control != this)
        Control->setFocus(Qt::OtherFocusReason);
}

// Walks the window's focus chain from CurControl, or from the form if that is null. The chain is a
// ring, so coming back to the start means that nothing suits, and the focus stays where it is.
void TForm::SelectNext(QWidget *CurControl, bool GoForward, bool CheckTabStop) {
    QWidget *Start = CurControl ? CurControl : this;
    QWidget *W = Start;
    for (;;) {
        W = GoForward ? W->nextInFocusChain() : W->previousInFocusChain();
        if (!W || W == Start)
            return;
        // Controls of this window only: not those of the MDI children in an MDI form.
        if (W == this || !isAncestorOf(W) || TopFormOf(W) != TopFormOf(this))
            continue;
        if (!W->isVisibleTo(this) || !W->isEnabled())
            continue;
        // With CheckTabStop a control that takes the focus by click only is passed over; without
        // it such a control is accepted.
        const Qt::FocusPolicy Policy = W->focusPolicy();
        if (Policy == Qt::NoFocus || (CheckTabStop && !(Policy & Qt::TabFocus)))
            continue;
        W->setFocus(GoForward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return;
    }
}

// The value is stored even for a form that is not a window now, since ApplyWindowFlags uses it
// again. winId makes Qt create the native windows, without which windowHandle would be null. A
// null value removes the transient parent.
void TForm::SetPopupParent(QWidget *Value) {
    FPopupParent = Value;
    if (!isWindow())
        return;
    // A transient parent keeps the window above its parent without making it the parent's
    // child, so disabling the parent leaves it alone.
    winId();
    QWindow *Parent = nullptr;
    if (Value) {
        Value->window()->winId();
        Parent = Value->window()->windowHandle();
    }
    if (QWindow *Own = windowHandle())
        Own->setTransientParent(Parent);
}

int TForm::MDIChildCount() const {
    int Result = 0;
    if (FMDIArea)
        for (QMdiSubWindow *Sub : FMDIArea->subWindowList())
            if (qobject_cast<TForm *>(Sub->widget()))
                ++Result;
    return Result;
}

// With A, B and C stacked from bottom to top, index 0 is C, 2 is A and 3 gives null. Index counts
// down only at sub-windows that hold a TForm, in step with MDIChildCount.
TForm *TForm::MDIChildren(int Index) const {
    if (!FMDIArea)
        return nullptr;
    const QList<QMdiSubWindow *> Subs = FMDIArea->subWindowList(QMdiArea::StackingOrder);
    // Stacking order runs bottom to top; index 0 is the topmost.
    for (auto It = Subs.crbegin(); It != Subs.crend(); ++It)
        if (auto *F = qobject_cast<TForm *>((*It)->widget()); F && Index-- == 0)
            return F;
    return nullptr;
}

TForm *TForm::ActiveMDIChild() const {
    if (!FMDIArea)
        return nullptr;
    QMdiSubWindow *Sub = FMDIArea->activeSubWindow();
    return Sub ? qobject_cast<TForm *>(Sub->widget()) : nullptr;
}

void TForm::DoCreate() {
    if (OnCreate)
        OnCreate(this);
}

void TForm::DoDestroy() {
    if (OnDestroy)
        OnDestroy(this);
}

void TForm::DoShow() {
    if (OnShow)
        OnShow(this);
}

void TForm::DoHide() {
    if (OnHide)
        OnHide(this);
}

void TForm::DoClose(TCloseAction &Action) {
    if (OnClose)
        OnClose(this, Action);
}

bool TForm::CloseQuery() {
    bool CanClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, CanClose);
    return CanClose;
}

void TForm::Activate() {
    if (OnActivate)
        OnActivate(this);
}

void TForm::Deactivate() {
    if (OnDeactivate)
        OnDeactivate(this);
}

// A hook that gets the maximise command before it is carried out. Returning true means that it was
// dealt with; false lets the caller maximise in the usual way.
bool TForm::DoSysCommand(unsigned) {
    return false;
}

bool TForm::event(QEvent *Event) {
    switch (Event->type()) {
    case QEvent::DeferredDelete:
        // The last moment at which a released form is still whole. The event then goes on to
        // QWidget::event, which does the deleting.
        Guarded([&] { BeforeDestruction(); });
        break;
    case QEvent::DynamicPropertyChange:
        if (static_cast<QDynamicPropertyChangeEvent *>(Event)->propertyName() ==
            ModalResultProperty) {
            const int Value = property(ModalResultProperty).toInt();
            // SetModalResult writes this property itself; the comparison ends that round trip.
            if (Value != FModalResult)
                Guarded([&] { SetModalResult(Value); });
        }
        break;
    case QEvent::WindowActivate:
        // An MDI child is not a window; its activation comes from the client's subWindowActivated
        // signal.
        if (isWindow()) {
            Screen().FormActivated(this);
            Guarded([&] { Activate(); });
        }
        break;
    case QEvent::WindowDeactivate:
        if (isWindow())
            Guarded([&] { Deactivate(); });
        break;
    default:
        break;
    }
    return QWidget::event(Event);
}

void TForm::closeEvent(QCloseEvent *Event) {
    // Closing is the form's own business: hide, free, minimise or keep.
    Event->ignore();
    Guarded([&] { Close(); });
}

void TForm::showEvent(QShowEvent *Event) {
    QWidget::showEvent(Event);
    // A spontaneous event comes from the window system, for instance on restoring a minimised
    // window, and is no Show of the program's.
    if (!Event->spontaneous())
        Guarded([&] { DoShow(); });
}

void TForm::hideEvent(QHideEvent *Event) {
    // Remembered so that ActiveControl can still name the control while the form is hidden.
    if (QWidget *F = focusWidget(); F && F != this)
        FLastFocus = F;
    QWidget::hideEvent(Event);
    if (!Event->spontaneous())
        Guarded([&] { DoHide(); });
}

// TFrame

KV_DEFINE_CLASS(TFrame, TControl)

TFrame::TFrame(TComponent *AOwner)
    : QWidget(nullptr)
    , TControl(AOwner, this) {
    // The frame takes no focus itself, so SelectNext passes over it to the controls inside.
    setFocusPolicy(Qt::NoFocus);
}

TFrame::~TFrame() = default;

// The nearest form, counting Control itself if it is one.
TForm *FormOf(const QWidget *Control) {
    for (const QWidget *W = Control; W; W = W->parentWidget())
        if (auto *F = qobject_cast<TForm *>(const_cast<QWidget *>(W)))
            return F;
    return nullptr;
}

// Passes over forms placed in a control. For a button on a form that sits inside a page of another
// form, FormOf gives the inner form and this the outer one; an MDI child counts as a top form.
TForm *TopFormOf(const QWidget *Control) {
    for (const QWidget *W = Control; W; W = W->parentWidget())
        if (auto *F = qobject_cast<TForm *>(const_cast<QWidget *>(W));
            F && (F->isWindow() || F->SubWindow()))
            return F;
    return nullptr;
}

// typeid on the object gives the class of the derived form, not TForm.
QString FormClassName(const TForm *Form) {
    return Form ? KVClassDetail::ClassNameOf(typeid(*Form)) : QString();
}

// TScreen

int TScreen::FormCount() const {
    return int(FForms.size());
}

TForm *TScreen::Forms(int Index) const {
    return FForms.at(Index);
}

// Returns guarded pointers, so a caller can walk the list while handlers free forms; entries of
// freed forms turn null.
QList<QPointer<TForm>> TScreen::FormList() const {
    QList<QPointer<TForm>> Result;
    Result.reserve(FForms.size());
    for (TForm *F : FForms)
        Result.append(F);
    return Result;
}

TForm *TScreen::ActiveForm() const {
    if (!HaveWidgets())
        return nullptr;
    return qobject_cast<TForm *>(QApplication::activeWindow());
}

QRect TScreen::ScreenRect() const {
    const QScreen *S = QGuiApplication::primaryScreen();
    return S ? QRect(QPoint(0, 0), S->geometry().size()) : QRect();
}

QRect TScreen::WorkAreaRect() const {
    const QScreen *S = QGuiApplication::primaryScreen();
    return S ? S->availableGeometry() : QRect();
}

// Picks the screen that shows the largest part of Rect. A window of 800 by 600 with 300 columns on
// one screen and 500 on the next compares 180000 with 300000 and gets the second. Off every
// screen, the primary one's work area is used.
QRect TScreen::VisibleWorkArea(const QRect &Rect) const {
    QRect Best;
    qint64 BestArea = 0;
    for (const QScreen *S : QGuiApplication::screens()) {
        const QRect Common = S->geometry().intersected(Rect);
        const qint64 Area = qint64(Common.width()) * Common.height();
        if (!Common.isEmpty() && Area > BestArea) {
            BestArea = Area;
            Best = S->availableGeometry();
        }
    }
    return Best.isNull() ? WorkAreaRect() : Best;
}

void TScreen::AddForm(TForm *Form) {
    FForms.append(Form);
}

void TScreen::RemoveForm(TForm *Form) {
    FForms.removeAll(Form);
}

// Keeps the list in order of activation, latest first. An index of 0 needs no move, and -1 is a
// form that is not listed.
void TScreen::FormActivated(TForm *Form) {
    const qsizetype I = FForms.indexOf(Form);
    if (I > 0)
        FForms.move(I, 0);
}

TScreen &Screen() {
    static TScreen S;
    return S;
}

// Shrinks first and moves afterwards, so pulling the rectangle back from a far edge cannot push it
// over the near one. In an area of 1000 by 800 at the origin, a 300 by 200 rectangle at (900, -50)
// ends at (700, 0).
QRect FitRectInArea(const QRect &Rect, const QRect &Area) {
    QRect R = Rect;
    R.setWidth(std::min(R.width(), Area.width()));
    R.setHeight(std::min(R.height(), Area.height()));
    int Top = std::max(R.top(), Area.top());
    int Left = std::max(R.left(), Area.left());
    // The area's far edges are exclusive, as a window's right is left + width.
    const int Bottom = Area.top() + Area.height();
    const int Right = Area.left() + Area.width();
    if (Top + R.height() > Bottom)
        Top = Bottom - R.height();
    if (Left + R.width() > Right)
        Left = Right - R.width();
    R.moveTo(Left, Top);
    return R;
}

// A child larger than its parent sticks out on both sides: widths of 1000 and 1200 give an offset
// of -100.
QPoint CenterRectInRect(const QRect &Parent, const QRect &Child) {
    return QPoint((Parent.width() - Child.width()) / 2 + Parent.left(),
                  (Parent.height() - Child.height()) / 2 + Parent.top());
}

void CenterFormToForm(QWidget *ParentForm, TForm *ChildForm) {
    if (!ChildForm)
        throw EAssertionFailed(QStringLiteral("CenterToForm: No child form passed."));
    if (!ParentForm) {
        CenterFormToScreen(ChildForm);
        return;
    }
    const QRect P = FormRect(ParentForm);
    int Top = P.top() + (P.height() - ChildForm->Height()) / 2;
    int Left = P.left() + (P.width() - ChildForm->Width()) / 2;
    const TScreen &S = Screen();
    // Pulls the form back onto the screen. On a width of 1920, a parent at 1500 that is 400 wide
    // and a child of 600 give Left 1400; as 2000 passes the edge, it becomes 1320.
    if (Left < 0)
        Left = 0;
    else if (Left + ChildForm->Width() > S.Width())
        Left = S.Width() - ChildForm->Width();
    if (Top < 0)
        Top = 0;
    else if (Top + ChildForm->Height() > S.Height())
        Top = S.Height() - ChildForm->Height();
    ChildForm->SetBounds(Left, Top, ChildForm->Width(), ChildForm->Height());
}

void CenterFormToScreen(TForm *ChildForm) {
    if (!ChildForm)
        throw EAssertionFailed(QStringLiteral("CenterToForm: No child form passed."));
    const QPoint At = CenterRectInRect(Screen().ScreenRect(), ChildForm->BoundsRect());
    ChildForm->SetBounds(At.x(), At.y(), ChildForm->Width(), ChildForm->Height());
}

// A TForm's own client is preferred; any other main window is searched for an area at any depth.
// Null means that there is no place for MDI children.
QMdiArea *MDIAreaOf(const QWidget *MainForm) {
    if (!MainForm)
        return nullptr;
    if (const auto *F = qobject_cast<const TForm *>(MainForm); F && F->ClientHandle())
        return F->ClientHandle();
    return MainForm->findChild<QMdiArea *>();
}

QRect MainFormMDIRect() {
    const QMdiArea *Area = MDIAreaOf(Application().MainForm());
    return Area ? QRect(QPoint(0, 0), Area->viewport()->size()) : QRect();
}

// An existing filter gets the new handler, because a second one would call handlers twice for one
// key. An empty handler removes the filter. The name must stay unique to TKeyPressFilter, as the
// static_cast rests on it.
void SetKeyPressHandler(QWidget *Control, TKeyPressEvent Handler) {
    if (!Control)
        return;
    auto *Filter = static_cast<TKeyPressFilter *>(Control->findChild<QObject *>(
        QLatin1String(KeyPressFilterName), Qt::FindDirectChildrenOnly));
    if (!Handler) {
        delete Filter;
        return;
    }
    if (Filter)
        Filter->SetHandler(std::move(Handler));
    else
        new TKeyPressFilter(Control, std::move(Handler));
}

// TApplication

// Ends the message loop once the main form has closed (a close it refused leaves it shown),
// and keeps tool tips away while the application's hints are off.
class TApplication::TMainFormWatch : public QObject {
public:
    explicit TMainFormWatch(TApplication &App)
        : FApp(App) {}

    bool eventFilter(QObject *Watched, QEvent *Event) override {
        // Sees tool tip events of all widgets only while SetShowHint has installed it on the
        // application.
        if (Event->type() == QEvent::ToolTip && !FApp.ShowHint())
            return true;
        if (Watched == FApp.MainForm() && Event->type() == QEvent::Close && FApp.FRunning)
            QTimer::singleShot(0, this, [this] {
                // The filter sees the close before the form does, so the outcome is read one pass
                // later. A form that its handler only minimised is still visible, and the loop
                // goes on.
                QWidget *Form = FApp.MainForm();
                if (FApp.FRunning && (!Form || !Form->isVisible()))
                    QCoreApplication::exit(0);
            });
        return false;
    }

private:
    TApplication &FApp;
};

KV_DEFINE_CLASS(TApplication, TComponent)

namespace {
// Forms the application object still owns go while the widget application is alive: freed
// at static destruction, after it, they would crash.
void FreeApplicationComponents() {
    Application().DestroyComponents();
}
} // namespace

TApplication::TApplication()
    : FWatch(std::make_unique<TMainFormWatch>(*this)) {
    // Qt calls the routine from the application object's destructor.
    qAddPostRoutine(FreeApplicationComponents);
}

TApplication::~TApplication() = default;

// The old form's filter and connection go first; otherwise freeing a former main form would end
// the loop.
void TApplication::SetMainForm(QWidget *Value) {
    if (FMainForm)
        FMainForm->removeEventFilter(FWatch.get());
    QObject::disconnect(FMainFormGone);
    FMainForm = Value;
    if (FMainForm) {
        FMainForm->installEventFilter(FWatch.get());
        // A main form freed without closing ends the loop too. Outside Run nothing may quit:
        // a quit outside any loop would end every loop started later at once.
        FMainFormGone = QObject::connect(FMainForm, &QObject::destroyed, FWatch.get(), [this] {
            if (FRunning)
                QCoreApplication::exit(0);
        });
    }
}

void TApplication::SetShowHint(bool Value) {
    if (FShowHint == Value)
        return;
    FShowHint = Value;
    if (!HaveWidgets())
        return;
    // Tool tips are asked of each widget; the filter on the application sees them all.
    if (FShowHint) {
        qApp->removeEventFilter(FWatch.get());
    } else {
        // A tool tip already on screen would not be touched by the filter.
        QToolTip::hideText();
        qApp->installEventFilter(FWatch.get());
    }
}

void TApplication::Terminate() {
    // ShowModal reads this when its loop returns without a result, and then treats the dialog as
    // cancelled.
    FTerminated = true;
    // Leaves every running loop, modal ones included.
    if (FRunning)
        QCoreApplication::exit(0);
    else
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (Form && Form->Modal())
                Form->SetModalResult(mrCancel);
}

// Returns at once without a main form. The guard clears FRunning even if an exception leaves the
// loop, so that later frees and closes do not ask for an exit.
void TApplication::Run() {
    if (!FMainForm)
        return;
    if (!FMainForm->isVisible())
        FMainForm->show();
    FRunning = true;
    const auto Done = qScopeGuard([this] { FRunning = false; });
    QCoreApplication::exec();
}

// processEvents alone leaves deferred deletes waiting, so they are sent by name. A released form
// may therefore be gone when this returns, and callers must not go on using it.
void TApplication::ProcessMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Forms freed with Release go now, as released forms do in one message pass.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Unlike ProcessMessages, sleeps until there is an event to handle.
void TApplication::HandleMessage() {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TApplication::ShowOwnedPopups(bool Show) {
    if (!HaveWidgets() || Show)
        return;
    for (QWidget *Window : QApplication::topLevelWidgets())
        if (Window->isVisible())
            Window->hide();
}

// The forms are gathered first because freeing one changes the component indexes, and held by
// QPointer because one form's handler may free another. What is left, forms or not, goes with
// DestroyComponents.
void TApplication::DestroyOwnedComponents() {
    SetState(TComponentStateItem::csDestroying, true);
    // Forms are freed as forms, so that their destruction handlers run.
    QList<QPointer<TForm>> Forms;
    for (int I = 0; I < ComponentCount(); ++I)
        if (auto *F = dynamic_cast<TForm *>(Components(I)))
            Forms.append(F);
    for (const QPointer<TForm> &F : Forms)
        if (F)
            F->Free();
    DestroyComponents();
    // The component lives on for the rest of the process, unlike the class library's.
    SetState(TComponentStateItem::csDestroying, false);
}

TApplication &Application() {
    static TApplication App;
    return App;
}
