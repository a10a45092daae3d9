#pragma once

#include "UI/Controls.h"
#include "UI/KVRtlUiGlobal.h"

#include "RTL/Components.h"

#include <QChar>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class QEventLoop;
class QMdiArea;
class QMdiSubWindow;
class TFormSubWindow;

KV_DECLARE_EXCEPTION(EInvalidOperation, Exception, KVRTLUI_EXPORT)

// fsMDIForm holds the MDI client area in which fsMDIChild forms live.
enum class TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum class TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
// Bit n for TBorderIcon n.
using TBorderIcons = std::uint32_t;
constexpr TBorderIcons BorderIconSet(std::initializer_list<TBorderIcon> icons) {
    TBorderIcons result = 0;
    for (TBorderIcon i : icons)
        result |= TBorderIcons(1) << unsigned(i);
    return result;
}
constexpr bool HasBorderIcon(TBorderIcons icons, TBorderIcon icon) {
    return (icons >> unsigned(icon)) & 1u;
}
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
// What closing a form does with it.
enum class TCloseAction { caNone, caHide, caFree, caMinimize };
// Where a form first shows.
enum class TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};

KVRTLUI_EXPORT const TEnumInfo &FormStyleEnumInfo();
KVRTLUI_EXPORT const TEnumInfo &FormBorderStyleEnumInfo();
KVRTLUI_EXPORT const TEnumInfo &BorderIconEnumInfo();
KVRTLUI_EXPORT const TEnumInfo &WindowStateEnumInfo();
KVRTLUI_EXPORT const TEnumInfo &PositionEnumInfo();

using TCloseEvent = std::function<void(TObject *Sender, TCloseAction &Action)>;
using TCloseQueryEvent = std::function<void(TObject *Sender, bool &CanClose)>;
// A typed character; setting Key to 0 swallows it.
using TKeyPressEvent = std::function<void(TObject *Sender, QChar &Key)>;

// The system commands of a window's menu and title buttons, as their numbers.
inline constexpr unsigned SC_MINIMIZE = 0xF020;
inline constexpr unsigned SC_MAXIMIZE = 0xF030;
inline constexpr unsigned SC_CLOSE = 0xF060;
inline constexpr unsigned SC_RESTORE = 0xF120;

// A window of the application: a top-level window, a modal dialog, an MDI child in the main
// form's MDI area, or a form placed inside another control. The descendant's constructor builds
// its controls (the form data); whoever creates it then calls AfterConstruction, which runs the
// OnCreate handlers once (CreateForm does both). Closing goes through CloseQuery and OnClose,
// whose action hides, frees (later, as Release) or minimises the form, or keeps it.
//
// Left, Top, Width and Height are those of the window's frame: for an MDI child the sub-window
// in the MDI client area. They hide TControl's of the same names.
class KVRTLUI_EXPORT TForm : public QWidget, public TControl {
    Q_OBJECT
    KV_CLASS(TForm, TControl)

public:
    explicit TForm(TComponent *AOwner = nullptr);
    ~TForm() override;

    // new T(owner, args...), then AfterConstruction; freed again when that raises.
    template <class T, class... A> static T *CreateForm(TComponent *AOwner, A &&...args) {
        std::unique_ptr<T> form(new T(AOwner, std::forward<A>(args)...));
        form->AfterConstruction();
        return form.release();
    }

    // Runs DoCreate the first time; later calls do nothing.
    virtual void AfterConstruction();
    // Called once before the form is freed through Release or Free (a plain delete skips it:
    // destructors clean up what must be).
    virtual void BeforeDestruction();
    bool Constructed() const { return FConstructed; }

    QString Caption() const override;
    void SetCaption(const QString &Value) override;

    TFormStyle FormStyle() const { return FFormStyle; }
    // fsMDIChild places the form in the MDI area of the application's main form and shows it;
    // without an MDI main form raises EInvalidOperation "Cannot create form. No MDI forms are
    // currently active".
    void SetFormStyle(TFormStyle Value);
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle Value);
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons Value);
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition Value) { FPosition = Value; }
    TWindowState WindowState() const;
    // wsMaximized asks DoSysCommand(SC_MAXIMIZE) first, which may place the form itself.
    void SetWindowState(TWindowState Value);
    const QString &HelpFile() const { return FHelpFile; }
    void SetHelpFile(const QString &Value) { FHelpFile = Value; }

    int Left() const;
    void SetLeft(int Value);
    int Top() const;
    void SetTop(int Value);
    int Width() const;
    void SetWidth(int Value);
    int Height() const;
    void SetHeight(int Value);
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    // The frame's rectangle: screen coordinates for a window, MDI client coordinates for an MDI
    // child, parent coordinates for a form placed in a control.
    QRect BoundsRect() const;
    int ClientWidth() const { return width(); }
    void SetClientWidth(int Value);
    int ClientHeight() const { return height(); }
    void SetClientHeight(int Value);

    // Visible as the user sees it (an MDI child: its sub-window).
    bool Visible() const;
    void SetVisible(bool Value);
    void Show();
    void Hide();
    // CloseQuery, then OnClose with caHide (an MDI child: caMinimize when it has a minimise
    // button, else caNone) and whatever the handler chose. A modal form gets mrCancel instead,
    // which ends ShowModal. Exceptions of the handlers reach the caller.
    void Close();
    // Shows the form modally and dispatches events until ModalResult is set and the close is
    // allowed; answers the result. A visible form raises EInvalidOperation "Cannot make a
    // visible window modal".
    TModalResult ShowModal();
    bool Modal() const { return FModalLoop != nullptr; }
    TModalResult ModalResult() const { return FModalResult; }
    // Ends ShowModal when not mrNone. Buttons reach it through SetFormModalResult.
    void SetModalResult(TModalResult Value);
    // Frees the form once the events pending now are handled.
    void Release();
    // Released and about to go: as good as closed.
    bool Releasing() const { return FReleased; }
    // BeforeDestruction, then frees the form at once.
    void Free();
    // Raises the window (an MDI child: activates its sub-window).
    void BringToFront();

    // The control of the form that has, or last had, the focus.
    QWidget *ActiveControl() const;
    void SetActiveControl(QWidget *Control);
    // Moves the focus from CurControl to the next (or previous) control in tab order; with
    // CheckTabStop only to tab stops.
    void SelectNext(QWidget *CurControl, bool GoForward, bool CheckTabStop);

    // The form of this form's window beneath it while shown: a transient parent, which keeps
    // the form above it without making the form its child.
    QWidget *PopupParent() const { return FPopupParent; }
    void SetPopupParent(QWidget *Value);

    // An MDI form's client area; nullptr for other forms.
    QMdiArea *ClientHandle() const { return FMDIArea; }
    // An MDI child's sub-window; nullptr otherwise.
    QMdiSubWindow *SubWindow() const;
    // The MDI children, index 0 the topmost.
    int MDIChildCount() const;
    TForm *MDIChildren(int Index) const;
    TForm *ActiveMDIChild() const;

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

protected:
    // The form's stored name, as the form reader gives it: while another form of its owner
    // holds the name (a report still releasing, a second copy open), this one takes Name_1,
    // Name_2, ... instead of failing.
    void SetFormName(const QString &Base);

    virtual void DoCreate();
    virtual void DoDestroy();
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction &Action);
    virtual bool CloseQuery();
    virtual void Activate();
    virtual void Deactivate();
    // A system command of the window; answers true when it handled it. The base handles none.
    virtual bool DoSysCommand(unsigned Command);

    bool event(QEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;
    void showEvent(QShowEvent *Event) override;
    void hideEvent(QHideEvent *Event) override;

private:
    friend class TFormSubWindow;
    friend class TScreen;
    void ApplyWindowFlags();
    void ApplyPosition();
    void PlaceOverItsWindow();
    void AttachToMDIArea();
    void DetachFromMDIArea();
    void CloseModal();
    void SubWindowStateChanged(Qt::WindowStates OldState, Qt::WindowStates NewState);
    QWidget *Frame() const;

    TFormStyle FFormStyle = TFormStyle::fsNormal;
    TFormBorderStyle FBorderStyle = TFormBorderStyle::bsSizeable;
    TBorderIcons FBorderIcons = BorderIconSet(
        {TBorderIcon::biSystemMenu, TBorderIcon::biMinimize, TBorderIcon::biMaximize});
    TPosition FPosition = TPosition::poDesigned;
    QString FHelpFile;
    TModalResult FModalResult = mrNone;
    QEventLoop *FModalLoop = nullptr;
    QPointer<QWidget> FPopupParent;
    QMdiArea *FMDIArea = nullptr;
    QPointer<TFormSubWindow> FSubWindow;
    QPointer<TForm> FActiveMDIChild;
    QPointer<QWidget> FLastFocus;
    bool FConstructed = false;
    bool FDestructionBegun = false;
    bool FPositioned = false;
    // Its left or top was set: it stays where it was put.
    bool FPlaced = false;
    bool FReleased = false;
    bool FRevertingMaximize = false;
};

// A reusable panel of controls that forms embed. Tab never stops on the frame itself, only on
// its controls.
class KVRTLUI_EXPORT TFrame : public QWidget, public TControl {
    Q_OBJECT
    KV_CLASS(TFrame, TControl)

public:
    explicit TFrame(TComponent *AOwner = nullptr);
    ~TFrame() override;
};

// The form a control sits in, an MDI child or a form placed in another control included; the
// control itself when it is a form; nullptr when none.
KVRTLUI_EXPORT TForm *FormOf(const QWidget *Control);
// The outermost form of a control: the first form up the chain that is a window or an MDI
// child (a form placed in a control is passed by); nullptr when none.
KVRTLUI_EXPORT TForm *TopFormOf(const QWidget *Control);
// The unqualified C++ class name of the form, which the window look-ups compare.
KVRTLUI_EXPORT QString FormClassName(const TForm *Form);

// The forms of the application, most recently activated first, and the screen's areas.
class KVRTLUI_EXPORT TScreen {
public:
    int FormCount() const;
    TForm *Forms(int Index) const;
    // A snapshot of the forms, in the same order, for walks that may close some.
    QList<QPointer<TForm>> FormList() const;
    // The form of the active window; nullptr when none is one.
    TForm *ActiveForm() const;

    // The primary screen's rectangle and its work area (without the task bar).
    QRect ScreenRect() const;
    QRect WorkAreaRect() const;
    // The work area of the screen that shows most of Rect; the primary's when none shows any.
    QRect VisibleWorkArea(const QRect &Rect) const;
    int Width() const { return ScreenRect().width(); }
    int Height() const { return ScreenRect().height(); }

private:
    friend class TForm;
    void AddForm(TForm *Form);
    void RemoveForm(TForm *Form);
    void FormActivated(TForm *Form);
    QList<TForm *> FForms;
};

KVRTLUI_EXPORT TScreen &Screen();

// Rect cut to the area's size, then moved inside it: raised to the area's top and left, moved
// back from its bottom and right.
KVRTLUI_EXPORT QRect FitRectInArea(const QRect &Rect, const QRect &Area);
// The top-left point at which Child is centred in Parent (halves rounded toward zero).
KVRTLUI_EXPORT QPoint CenterRectInRect(const QRect &Parent, const QRect &Child);
// Centres a form on a parent form and keeps it on the screen; on the screen without parent.
KVRTLUI_EXPORT void CenterFormToForm(QWidget *ParentForm, TForm *ChildForm);
KVRTLUI_EXPORT void CenterFormToScreen(TForm *ChildForm);
// The client rectangle of the main form's MDI area (0, 0, width, height); empty without one.
KVRTLUI_EXPORT QRect MainFormMDIRect();
// The MDI area of a main form: its client when it is an MDI form, else the first MDI area in
// it; nullptr when none.
KVRTLUI_EXPORT QMdiArea *MDIAreaOf(const QWidget *MainForm);

// Gives any widget an OnKeyPress: the handler sees each typed character before the widget and
// swallows it by setting it to 0. An empty handler takes the hook away.
KVRTLUI_EXPORT void SetKeyPressHandler(QWidget *Control, TKeyPressEvent Handler);

// The application component, as the class library has it: owner of the application's forms,
// which shut-down destroys before the globals, and keeper of the main form, whose closing ends
// the message loop. One per process.
class KVRTLUI_EXPORT TApplication : public TComponent {
    KV_CLASS(TApplication, TComponent)

public:
    TApplication();
    ~TApplication() override;

    QWidget *MainForm() const { return FMainForm; }
    void SetMainForm(QWidget *Value);
    // While off, no tool tip shows.
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);
    const QString &HelpFile() const { return FHelpFile; }
    void SetHelpFile(const QString &Value) { FHelpFile = Value; }
    // Set by Terminate: modal loops end with mrCancel and Run returns.
    bool Terminated() const { return FTerminated; }
    void Terminate();

    // Shows the main form and dispatches events until it closes; returns at once without a
    // main form. The program entry makes the application a TGuardedApplication (UI/Guard.h),
    // so that exceptions raised while events are dispatched go to the application's exception
    // handler (an abort silently) and do not leave the loop.
    void Run();
    // Dispatches what is pending once: posted calls, due timers, deferred deletes.
    void ProcessMessages();
    // Waits for the next event and dispatches it, then what is pending.
    void HandleMessage();
    // Hides (Show false) every visible top-level window; nothing without a widget application.
    void ShowOwnedPopups(bool Show);
    // Marks the component as destroying and frees every component it owns.
    void DestroyOwnedComponents();

private:
    class TMainFormWatch;

    QPointer<QWidget> FMainForm;
    std::unique_ptr<TMainFormWatch> FWatch;
    QMetaObject::Connection FMainFormGone;
    QString FHelpFile;
    bool FShowHint = true;
    bool FTerminated = false;
    bool FRunning = false;
};

// The process's application component, made on first use.
KVRTLUI_EXPORT TApplication &Application();
