/*
 * Asks for a user name and password in a modal window and learns from the keys typed whether Caps
 * Lock is on. Open borrows the caller's information for the length of the modal run; CheckValidity
 * fills it from the boxes, passes it to the login and has the password wiped on the way out. The
 * Caps Lock watch filters the key events of both boxes and calls back into the window, which then
 * redraws its balloon. The free functions between the two classes supply the warning texts and the
 * box set-up.
 */
#include "uZOLTLoginEntry.h"

#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"

#include "UI/Guard.h"

#include "RTL/SysUtils.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

// TZOLTCapsLockWatch

TZOLTCapsLockWatch::TZOLTCapsLockWatch(QObject *Parent)
    : QObject(Parent) {}

TZOLTCapsLockWatch::~TZOLTCapsLockWatch() = default;

void TZOLTCapsLockWatch::Watch(QWidget *Control) {
    Control->installEventFilter(this);
}

void TZOLTCapsLockWatch::Set(bool Value) {
    // An empty FState equals neither true nor false, so the first letter typed is reported even
    // when it shows Caps Lock to be off.
    if (FState == Value)
        return;
    FState = Value;
    if (OnChange)
        Guarded(OnChange);
}

bool TZOLTCapsLockWatch::eventFilter(QObject *Watched, QEvent *Event) {
    if (Event->type() == QEvent::KeyPress) {
        const auto *Key = static_cast<QKeyEvent *>(Event);
        if (Key->key() == Qt::Key_CapsLock) {
            // While the state is unknown a press tells nothing, as it may have switched the lock
            // either way; only a letter can settle it.
            if (FState)
                Set(!*FState);
        } else if (Key->text().size() == 1 && Key->text().at(0).isLetter() &&
                   Key->text().at(0).toUpper() != Key->text().at(0).toLower()) {
            const bool Upper = Key->text().at(0).isUpper();
            const bool Shift = Key->modifiers().testFlag(Qt::ShiftModifier);
            // "A" without Shift gives true != false, so the lock is on; "A" with Shift gives true
            // != true, so it is off. Letters without two cases were left out above, since they
            // would look like lower case.
            Set(Upper != Shift);
        }
    }
    // The base filter returns false, so the key still reaches the box and typing is not altered.
    return QObject::eventFilter(Watched, Event);
}

// Shared texts and set-up

QString ZOLTCapsLockCaption() {
    return QStringLiteral("CAPS LOCK On");
}

QString ZOLTCapsLockMessage() {
    return QStringLiteral("The CAPS LOCK key is currently on.  This may prevent you from "
                          "entering your password correctly.");
}

void ZOLTSetUpPasswordEdit(QLineEdit *Edit) {
    Edit->setEchoMode(QLineEdit::Password);
    // Qt takes the mask character as a Unicode code point; 42 is the asterisk.
    Edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    Edit->setMaxLength(TZOLTLoginSharedConsts::MaxPasswordLength);
}

// TfrmZOLTLoginEntry

KV_DEFINE_CLASS(TfrmZOLTLoginEntry, TfrmZOLTChoice)

TfrmZOLTLoginEntry::TfrmZOLTLoginEntry(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetCaption(QStringLiteral("Login"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetBorderIcons(BorderIconSet({TBorderIcon::biSystemMenu, TBorderIcon::biHelp}));
    SetPosition(TPosition::poScreenCenter);
    SetClientWidth(330);
    SetClientHeight(100);

    lblUserName = new QLabel(QStringLiteral("Login &Name"), this);
    lblUserName->setObjectName(QStringLiteral("lblUserName"));
    lblUserName->setGeometry(12, 14, 100, 16);
    edtUserName = new QLineEdit(this);
    edtUserName->setObjectName(QStringLiteral("edtUserName"));
    edtUserName->setGeometry(112, 12, 118, 21);
    lblUserName->setBuddy(edtUserName);

    lblPassword = new QLabel(QStringLiteral("&Password"), this);
    lblPassword->setObjectName(QStringLiteral("lblPassword"));
    lblPassword->setGeometry(12, 44, 100, 16);
    edtPassword = new QLineEdit(this);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setGeometry(112, 42, 118, 21);
    ZOLTSetUpPasswordEdit(edtPassword);
    lblPassword->setBuddy(edtPassword);
    setTabOrder(edtUserName, edtPassword);

    // Enter in either box confirms, as the default button would.
    for (QLineEdit *Edit : {edtUserName, edtPassword})
        connect(Edit, &QLineEdit::returnPressed, this,
                [this] { Guarded([this] { bbnOkClick(this); }); });

    CapsLockWatch = new TZOLTCapsLockWatch(this);
    CapsLockWatch->Watch(edtUserName);
    // The name box is watched too, so the state is often known before the first character of the
    // password.
    CapsLockWatch->Watch(edtPassword);
    CapsLockWatch->OnChange = [this] { UpdateCapsLockWarning(); };
}

TfrmZOLTLoginEntry::~TfrmZOLTLoginEntry() = default;

// Resolved at each call, so a login set or created later is picked up. Null when neither the
// window nor the globals have one.
TZOLTLogin *TfrmZOLTLoginEntry::Login() const {
    if (FLogin)
        return FLogin;
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals ? Globals->Login.get() : nullptr;
}

bool TfrmZOLTLoginEntry::Open(bool VerifyCurrent, TZOLTLoginInformation &Info) {
    TZOLTLogin *Session = Login();
    if (VerifyCurrent && (!Session || !Session->LoggedIn()))
        throw Exception(ClassName() +
                        QStringLiteral(": cannot verify current when not logged in."));
    if (!Session)
        throw Exception(ClassName() + QStringLiteral(": no login to check the password"));
    FVerifyCurrent = VerifyCurrent;
    FInfo = &Info;
    // Drops the borrowed pointer on every way out, an exception included; CheckValidity outside
    // Open then finds none and returns false.
    const auto Done = qScopeGuard([this] { FInfo = nullptr; });
    PrepareControls(VerifyCurrent, Info);
    return ClassFormShow();
}

void TfrmZOLTLoginEntry::PrepareControls(bool VerifyCurrent, TZOLTLoginInformation &Info) {
    edtPassword->clear();
    if (VerifyCurrent) {
        // Login() is not tested here because Open has already refused to go on without one.
        edtUserName->setText(Login()->UserName);
        edtUserName->setEnabled(false);
        SetActiveControl(edtPassword);
    } else {
        edtUserName->setText(QString::fromUtf8(Info.UserName));
        edtUserName->setEnabled(true);
        SetActiveControl(edtUserName->text().isEmpty() ? edtUserName : edtPassword);
    }
}

void TfrmZOLTLoginEntry::FormShow(TObject *Sender) {
    TfrmZOLTChoice::FormShow(Sender);
    // The watch keeps its state between showings and reports only changes, so a lock already known
    // to be on has to be looked at here.
    UpdateCapsLockWarning();
}

void TfrmZOLTLoginEntry::BeforeLogin(TZOLTLoginInformation &) {}

bool TfrmZOLTLoginEntry::CheckValidity() {
    if (!TfrmZOLTChoice::CheckValidity() || !FInfo)
        return false;
    TZOLTLogin *Session = Login();
    TZOLTLoginInformation &Info = *FInfo;
    // The typed password lives no longer than the check.
    const auto Forget = qScopeGuard([&Info] { Info.ClearPassword(); });
    // The guard wipes only the password; the typed name stays in Info for the caller after the
    // window closes.
    Info.UserName = edtUserName->text().toUtf8();
    Info.UserPassword = edtPassword->text().toUtf8();
    BeforeLogin(Info);
    bool Accepted = false;
    {
        // The inner block ends before the refusal is shown, so the wait cursor is gone by the time
        // the user has to react.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const auto Restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        if (FVerifyCurrent) {
            // A local copy goes into the check, so Session->UserID is not changed through this
            // argument.
            int CheckedUserID = Session->UserID;
            Accepted = Session->CheckPassword(Info.UserName, Info.UserPassword, CheckedUserID);
        } else {
            Accepted = Session->RuntimeLogin(Info);
        }
    }
    if (!Accepted) {
        Session->ShowWrongPassword();
        edtPassword->clear();
        SetActiveControl(edtPassword);
    }
    return Accepted;
}

void TfrmZOLTLoginEntry::UpdateCapsLockWarning() {
    ClearBalloons();
    if (!CapsLockWatch->State().value_or(false) || !isVisible())
        return;
    // A box of 118 by 21 at (500, 300) has its bottomRight at (617, 320), as QRect counts the last
    // pixel; the balloon then points at the 2 by 2 square from (616, 319), just inside that
    // corner.
    const QRect Box(edtPassword->mapToGlobal(QPoint(0, 0)), edtPassword->size());
    BalloonAtRect(QRect(Box.bottomRight() - QPoint(1, 1), QSize(2, 2)), ZOLTCapsLockCaption(),
                  ZOLTCapsLockMessage(), TZOLTFormUserNotificationType::untWarning);
}
