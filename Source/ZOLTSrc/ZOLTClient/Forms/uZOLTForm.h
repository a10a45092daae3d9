#pragma once

#include "KVLibGlobal.h"
#include "uZOLTBalloonHint.h"

#include "uZOLTMessageInclude.h"

#include "UI/Forms.h"
#include "UI/Graphics.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

class TZOLTDataList;
class TZOLTEmptyBox;
class TZOLTFormHandler;

// How a window is shown; fixed by the constructor used.
enum class TZOLTFormShowStyle { fssNormal, fssSimModal, fssAppModal, fssMDI, fssEmbedded };
// The kind of a problem shown in a balloon.
enum class TZOLTFormUserNotificationType { untWarning, untInformation, untConfirmation, untError };

KVLIB_EXPORT const TEnumInfo &ZOLTFormShowStyleEnumInfo();
// untWarning is a warning balloon, untError an error balloon, the others information.
KVLIB_EXPORT TZOLTBalloonHintType ZOLTBalloonHintTypeOf(TZOLTFormUserNotificationType Value);

// The parameters of numbered messages: wide enough to carry an object.
using TZOLTMessageParam = std::intptr_t;

// The ancestor of every window of the suite. A descendant's constructor takes the owner (plus
// whatever it needs) and builds its controls; it is made through one of the Create factories,
// which then run, in this order: FormCreate (the OnCreate handlers, before the show style is
// known), the show style's own settings, and AfterConstruction (the window joins the message
// bus). Every base form frees itself when it closes; a window blocked by a simulated-modal
// window refuses to close.
//
//     auto *Editor = TfrmZOLTForm::CreateMDI<TfrmFooEditor>(&Application(), FooID);
class KVLIB_EXPORT TfrmZOLTForm : public TForm,
                                  public IZOLTBalloonCallback,
                                  public IZOLTMessageReceiver {
    Q_OBJECT
    KV_CLASS(TfrmZOLTForm, TForm)
    KV_INTERFACES(TForm, IZOLTBalloonCallback, IZOLTMessageReceiver)

public:
    // Client area 630 x 400, Arial 8 point, hints on; shown as fssNormal until a factory says
    // otherwise.
    explicit TfrmZOLTForm(TComponent *AOwner);
    ~TfrmZOLTForm() override;

    // fssNormal: as designed, no form handler.
    template <class T, class... A> static T *Create(TComponent *AOwner, A &&...args) {
        return Make<T>(TZOLTFormShowStyle::fssNormal, AOwner, nullptr, nullptr, false,
                       std::forward<A>(args)...);
    }
    // Single border, system menu and help; registers with the handler when shown, which
    // disables the handler's other windows.
    template <class T, class... A>
    static T *CreateSimModal(TComponent *AOwner, TZOLTFormHandler *AFormHandler, A &&...args) {
        return Make<T>(TZOLTFormShowStyle::fssSimModal, AOwner, AFormHandler, nullptr, false,
                       std::forward<A>(args)...);
    }
    // Dialog border; ClassFormShow shows it modally.
    template <class T, class... A> static T *CreateAppModal(TComponent *AOwner, A &&...args) {
        return Make<T>(TZOLTFormShowStyle::fssAppModal, AOwner, nullptr, nullptr, false,
                       std::forward<A>(args)...);
    }
    // An MDI child, centred in the main form's MDI area and listed in the Window menu.
    template <class T, class... A> static T *CreateMDI(TComponent *AOwner, A &&...args) {
        return Make<T>(TZOLTFormShowStyle::fssMDI, AOwner, nullptr, nullptr, false,
                       std::forward<A>(args)...);
    }
    // An MDI child that fills the MDI area (GetFormSizeAndPos may choose otherwise).
    template <class T, class... A> static T *CreateMDISizeable(TComponent *AOwner, A &&...args) {
        return Make<T>(TZOLTFormShowStyle::fssMDI, AOwner, nullptr, nullptr, true,
                       std::forward<A>(args)...);
    }
    // An MDI child of a form handler, centred on the handler's main form; not listed.
    template <class T, class... A>
    static T *CreateMDIModal(TComponent *AOwner, TZOLTFormHandler *AFormHandler, A &&...args) {
        return Make<T>(TZOLTFormShowStyle::fssMDI, AOwner, AFormHandler, nullptr, false,
                       std::forward<A>(args)...);
    }
    // Without owner, placed in AEmbedInto, which frees it (its owner when it is a component).
    template <class T, class... A> static T *CreateEmbedded(QWidget *AEmbedInto, A &&...args) {
        return Make<T>(TZOLTFormShowStyle::fssEmbedded, nullptr, nullptr, AEmbedInto, false,
                       std::forward<A>(args)...);
    }

    // Shows the window as its style asks: non-modally (normal, simulated-modal, embedded),
    // modally (application-modal: true only when it closed with mrOk), or not at all (MDI,
    // visible already). A window of a form handler registers with it first.
    virtual bool ClassFormShow();
    // Ends the modal loop with the result when shown modally; otherwise closes the window.
    void ZOLTFormClose(TModalResult AModalResult);
    // Centres the window on a parent window (an MDI parent: the main form); nothing for MDI
    // and embedded windows.
    void Center(QWidget *ParentForm);
    // True when the application or this window names a help file.
    bool IsHelpAvailable() const;

    // The framework's own enabled state: while false the focus is parked on the focus catcher,
    // clicks and keys bring the handler's newest window to front, and closing is refused.
    bool FormEnabled() const { return FFormEnabled; }
    void SetFormEnabled(bool Value);
    TZOLTFormHandler *GetFormHandler() const { return FormHandler; }
    // The control an embedded window lives in.
    QWidget *EmbeddedParent() const { return FEmbeddedParent; }
    bool Sizeable() const { return FSizeable; }

    // Texts by number: 2 the permission key, 3 the record name capitalised, 4 in lower case,
    // 1001 the confirm-cancel question, 1002 an editor's record query, 1004 the save-now
    // question, 3001 a report run's log entry. An override calls the inherited one first, so an
    // unanswered kind is empty.
    virtual void FormNeedString(int Kind, QString &Text);
    // A sizeable MDI child may choose its bounds inside the MDI client rectangle R.
    virtual void GetFormSizeAndPos(const QRect &R, int &AWidth, int &AHeight, int &ALeft,
                                   int &ATop);
    // A numbered message (AppMessage); the base hands it on to its frames, in component order.
    virtual void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                             TZOLTMessageParam Param2);
    // A message of the message bus; nothing in the base.
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;
    // The link of one of the window's balloons was clicked; nothing in the base.
    void LinkClicked(int LinkIndex) override;

    // Balloons of the window's balloon manager. The point and rectangle forms show no link.
    TZOLTBalloonHintWindow *
    CreateNewBalloon(const QString &PriCap, const QString &PriMsg,
                     TZOLTFormUserNotificationType NotificationType,
                     TZOLTBalloonHintPos BalloonHintPos = TZOLTBalloonHintPos::hpAuto,
                     const QString &SecCap = {}, const QString &SecMsg = {},
                     const QString &HelpCap = {}, const QString &HelpJump = {}, int HelpContext = 0,
                     int LinkIndex = 0, const QString &LinkCaption = {});
    void BalloonAtControl(QWidget *Control, const QString &PriCap, const QString &PriMsg,
                          TZOLTFormUserNotificationType NotificationType,
                          TZOLTBalloonHintPos BalloonHintPos = TZOLTBalloonHintPos::hpAuto,
                          const QString &SecCap = {}, const QString &SecMsg = {},
                          const QString &HelpCap = {}, const QString &HelpJump = {},
                          int HelpContext = 0, int LinkIndex = 0, const QString &LinkCaption = {});
    void BalloonAtPoint(const QPoint &Point, const QString &PriCap, const QString &PriMsg,
                        TZOLTFormUserNotificationType NotificationType,
                        TZOLTBalloonHintPos BalloonHintPos = TZOLTBalloonHintPos::hpAuto,
                        const QString &SecCap = {}, const QString &SecMsg = {},
                        const QString &HelpCap = {}, const QString &HelpJump = {},
                        int HelpContext = 0);
    void BalloonAtRect(const QRect &ARect, const QString &PriCap, const QString &PriMsg,
                       TZOLTFormUserNotificationType NotificationType,
                       TZOLTBalloonHintPos BalloonHintPos = TZOLTBalloonHintPos::hpAuto,
                       const QString &SecCap = {}, const QString &SecMsg = {},
                       const QString &HelpCap = {}, const QString &HelpJump = {},
                       int HelpContext = 0);
    // The standard complaint about a field: focuses the control, shows the balloon at it and,
    // with the user's sounds on, plays the exclamation (errors) or asterisk sound.
    void IssueAtControl(QWidget *Control, const QString &PriCap, const QString &PriMsg,
                        TZOLTFormUserNotificationType NotificationType,
                        TZOLTBalloonHintPos BalloonHintPos = TZOLTBalloonHintPos::hpAuto,
                        const QString &SecCap = {}, const QString &SecMsg = {},
                        const QString &HelpCap = {}, const QString &HelpJump = {},
                        int HelpContext = 0);
    // Removes every balloon of the window.
    void ClearBalloons();

    // The shared handlers that descendants wire to their controls (WireParentHandlers does it
    // for the usual three).
    // Enter with the user's UseEnter on: an embedded window hands it to the outer base form, a
    // window moves to the next tab stop; the key is swallowed.
    virtual void ParentKeyPress(TObject *Sender, QChar &Key);
    void ParentEnter(TObject *Sender);
    void ParentExit(TObject *Sender);
    // Removes the window's balloons, then ParentExit.
    void ParentValidityExit(TObject *Sender);
    // The OnInvalid handlers of the date, time, phone and currency edits: one error balloon at
    // the sender with "Problem" and "Solution"; no focus move, no sound.
    void ParentInvalidTime(TObject *Sender);
    void ParentInvalidPhoneNum(TObject *Sender);
    void ParentInvalidDate(TObject *Sender);
    void ParentInvalidCurrency(TObject *Sender);
    // OnEnter, OnExit and the Enter key of a control go to ParentEnter, ParentExit and
    // ParentKeyPress.
    void WireParentHandlers(TControl *Control);

    // The form's own handlers; an override calls the inherited one.
    virtual void FormCreate(TObject *Sender);
    virtual void FormShow(TObject *Sender);
    virtual void FormClose(TObject *Sender, TCloseAction &Action);
    virtual void FormDestroy(TObject *Sender);
    virtual void FormActivate(TObject *Sender);
    virtual void FormDeactivate(TObject *Sender);
    void ZOLTEmptyBoxClick(TObject *Sender);
    void ZOLTEmptyBoxKeyPress(TObject *Sender, QChar &Key);
    void ZOLTEmptyBoxExit(TObject *Sender);

    // The focus catcher and the balloon manager.
    TZOLTEmptyBox *ZOLTEmptyBox = nullptr;
    TZOLTBalloonHintManager *bhmZOLT = nullptr;
    // The colours of the control that carries the focus highlight.
    TColor OldHighlightBackground = clWindow;
    TColor OldHighlightFont = clWindowText;
    TZOLTFormShowStyle FormShowStyle = TZOLTFormShowStyle::fssNormal;
    // Not owned; may be nil.
    TZOLTFormHandler *FormHandler = nullptr;
    TNotifyEvent OnFormEnabledChange;

    void AfterConstruction() override;
    void BeforeDestruction() override;

protected:
    void DoCreate() override;
    void DoDestroy() override;
    void DoShow() override;
    void DoClose(TCloseAction &Action) override;
    void Activate() override;
    void Deactivate() override;
    // The maximise command on an MDI child fills the MDI area without maximising.
    bool DoSysCommand(unsigned Command) override;

private:
    template <class T, class... A>
    static T *Make(TZOLTFormShowStyle AStyle, TComponent *AOwner, TZOLTFormHandler *AFormHandler,
                   QWidget *AEmbedInto, bool ASizeable, A &&...args) {
        static_assert(std::is_base_of_v<TfrmZOLTForm, T>, "a base form descendant");
        std::unique_ptr<T> Form(new T(AOwner, std::forward<A>(args)...));
        Form->InitShowStyle(AStyle, AFormHandler, AEmbedInto, ASizeable);
        return Form.release();
    }
    void InitShowStyle(TZOLTFormShowStyle AStyle, TZOLTFormHandler *AFormHandler,
                       QWidget *AEmbedInto, bool ASizeable);
    void PlaceMDIChild();
    void ShowInvalidBalloon(TObject *Sender, const QString &PriMsg, const QString &SecMsg);
    void LeaveMessageBus();

    QPointer<QWidget> FEmbeddedParent;
    bool FFormEnabled = true;
    bool FSizeable = false;
    QPointer<QWidget> FLastControl;
    bool FOnBus = false;
};

// The stack of simulated-modal windows of one owner window (the main window, a patient's
// Central window, a large editor). While one is open the handler's other windows are disabled
// in the framework's way; the rest of the application stays usable. Its creator sets MainForm
// and frees the handler with the owner window.
class KVLIB_EXPORT TZOLTFormHandler : public TObject {
public:
    TZOLTFormHandler();
    TZOLTFormHandler(const TZOLTFormHandler &) = delete;
    TZOLTFormHandler &operator=(const TZOLTFormHandler &) = delete;
    ~TZOLTFormHandler() override;

    TfrmZOLTForm *MainForm() const { return FMainForm; }
    void SetMainForm(TfrmZOLTForm *Value) { FMainForm = Value; }
    // The main form becomes the transient parent of the handler's windows.
    bool AssignParentWindow() const { return FAssignParentWindow; }
    void SetAssignParentWindow(bool Value) { FAssignParentWindow = Value; }
    // A label only.
    const QString &Name() const { return FName; }
    void SetName(const QString &Value) { FName = Value; }

    // Disables the open windows (newest first) and the main form; appends AForm and answers its
    // index.
    virtual int RegisterModalWindow(TfrmZOLTForm *AForm);
    // Removes AForm (found from the newest down when Index is negative) and enables the newest
    // remaining window, or the main form.
    virtual void DeregisterModalWindow(TfrmZOLTForm *AForm, int Index);
    // Empties the list without touching the windows.
    void Clear();
    // Closes the windows newest first; false as soon as one refuses.
    bool CloseAllWindows();
    // The newest window, or the main form when none is open.
    void BringTopFormToFront();

    int Count() const { return int(Forms.size()); }
    // Oldest first; nullptr for a window freed meanwhile.
    TfrmZOLTForm *Items(int Index) const { return Forms.at(Index); }
    int IndexOf(const TfrmZOLTForm *AForm) const;

private:
    static void EnableWindow(TfrmZOLTForm *AForm, bool Value);

    QPointer<TfrmZOLTForm> FMainForm;
    bool FAssignParentWindow = false;
    QString FName;
    QList<QPointer<TfrmZOLTForm>> Forms;
};

// Delivers a numbered message to the open base forms of that class name (exactly, letter case
// included), or to all when the name is empty. A window closed by an earlier receiver is left
// out.
// The frame "pnlClient" that fills the form, for the form's own controls.
KVLIB_EXPORT TFrame *ZOLTNewClientPanel(TForm *Form);

KVLIB_EXPORT void AppMessage(TObject *Sender, const QString &AClassName, int Msg,
                             TZOLTMessageParam Param1, TZOLTMessageParam Param2);

// Called for each matching window; set Cancel to stop, ResultOfGet to answer.
using TGetExistingWindowCallback =
    std::function<void(TForm *AForm, bool &Cancel, bool &ResultOfGet)>;
// The MDI children of the main form of that class name, bottom-most first. Answers ResultOfGet
// as the last call left it; false when none matched.
KVLIB_EXPORT bool GetExistingWindow(const QString &AClassName,
                                    const TGetExistingWindowCallback &Callback);
// Brings the first MDI child of that class name to front; false when there is none.
KVLIB_EXPORT bool ShowExistingWindow(const QString &AClassName);
KVLIB_EXPORT bool ShowExistingWindow(const QString &AClassName, TForm *&AForm);
// Restores a minimised window, brings a normal one to front, leaves a maximised one alone.
KVLIB_EXPORT void BringToFrontExistingWindow(TForm *AForm);

// A window's bounds as two integers: position = left << 16 | top (each 0 when negative), size =
// width << 16 | height; -1 stands for nothing stored.
KVLIB_EXPORT void WriteFormPos(const TForm *AForm, int &PackedSize, int &PackedPosition);
// Applies stored bounds inside the MDI area (an MDI window) or the work area of a visible
// screen: the size cut to the area, then the position moved inside; a negative position centres
// the window on the screen.
KVLIB_EXPORT void ReadFormPos(TfrmZOLTForm *AForm, int PackedSize, int PackedPosition);
// The window's bounds in the logged-in user's settings list named after the window's class
// (items "FormSize" and "FormPos"). Reading without stored bounds leaves the window as it is
// and answers false. Both need a login; without one they do nothing.
KVLIB_EXPORT void WriteFormPosToUserConfig(TfrmZOLTForm *AForm);
KVLIB_EXPORT bool ReadFormPosFromUserConfig(TfrmZOLTForm *AForm);

// The logged-in user's own settings of a window: Name=Value lines per user and window class,
// kept by the server's settings service. The list is made by the login under the window's
// class name (or ListName), keyed to the user; Declare adds its items with their defaults, then
// the stored values are read over them. Nil while nobody is logged in: the window keeps its
// defaults. The window writes the list back as it closes (WriteConfigToStorage), which sends it
// only when an item changed.
using TZOLTUserSettingsDeclare = std::function<void(TZOLTDataList &List)>;
KVLIB_EXPORT std::unique_ptr<TZOLTDataList>
ZOLTUserFormSettings(const TForm *AForm, const TZOLTUserSettingsDeclare &Declare);
KVLIB_EXPORT std::unique_ptr<TZOLTDataList>
ZOLTUserFormSettings(const QString &ListName, const TZOLTUserSettingsDeclare &Declare);
