/*
 * Shows a window with three password boxes and carries out the change when the user confirms.
 * Pressing Enter in a box acts as OK; the validity check then tests the input, asks the session to
 * verify the current password and finally has it set the new one. Problems and the Caps Lock
 * warning share the form's balloons, and showing one clears the others.
 */
#include "uZOLTLoginChangePassword.h"

#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTLoginEntry.h"

#include "UI/Guard.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString ProblemCaption = QStringLiteral("Problem");

} // namespace

KV_DEFINE_CLASS(TfrmZOLTLoginChangePassword, TfrmZOLTChoice)

TfrmZOLTLoginChangePassword::TfrmZOLTLoginChangePassword(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetCaption(QStringLiteral("Change Password"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetBorderIcons(BorderIconSet({TBorderIcon::biSystemMenu, TBorderIcon::biHelp}));
    SetPosition(TPosition::poScreenCenter);
    SetClientWidth(390);
    SetClientHeight(170);

    const auto Edit = [](QWidget *Parent, const char *Name, int Top) {
        auto *Box = new QLineEdit(Parent);
        Box->setObjectName(QLatin1String(Name));
        Box->setGeometry(200, Top, 80, 21);
        ZOLTSetUpPasswordEdit(Box);
        return Box;
    };
    // The label takes its height from the box, so the box must be placed first: a box at 20 puts
    // its label at 22, one at 50 at 52. The buddy link makes the label's & shortcut move the focus
    // to the box.
    const auto Label = [](QWidget *Parent, const QString &Text, QLineEdit *Buddy) {
        auto *L = new QLabel(Text, Parent);
        L->setGeometry(10, Buddy->y() + 2, 185, 16);
        L->setBuddy(Buddy);
        return L;
    };

    grpCurrent = new QGroupBox(QStringLiteral("Current Password"), this);
    grpCurrent->setObjectName(QStringLiteral("grpCurrent"));
    grpCurrent->setGeometry(8, 8, 290, 52);
    edtCurrent = Edit(grpCurrent, "edtCurrent", 20);
    lblCurrent = Label(grpCurrent, QStringLiteral("Enter c&urrent password:"), edtCurrent);

    grpNew = new QGroupBox(QStringLiteral("New Password"), this);
    grpNew->setObjectName(QStringLiteral("grpNew"));
    grpNew->setGeometry(8, 68, 290, 84);
    edtNew = Edit(grpNew, "edtNew", 20);
    lblNew = Label(grpNew, QStringLiteral("Enter &new password:"), edtNew);
    edtVerify = Edit(grpNew, "edtVerify", 50);
    lblVerify = Label(grpNew, QStringLiteral("Enter new password again to &verify:"), edtVerify);
    setTabOrder(edtCurrent, edtNew);
    setTabOrder(edtNew, edtVerify);

    for (QLineEdit *Box : {edtCurrent, edtNew, edtVerify})
        connect(Box, &QLineEdit::returnPressed, this,
                [this] { Guarded([this] { bbnOkClick(this); }); });

    CapsLockWatch = new TZOLTCapsLockWatch(this);
    for (QLineEdit *Box : {edtCurrent, edtNew, edtVerify})
        CapsLockWatch->Watch(Box);
    // The watch reports changes only to this handler, which redraws the warning from the current
    // state.
    CapsLockWatch->OnChange = [this] { UpdateCapsLockWarning(); };
}

TfrmZOLTLoginChangePassword::~TfrmZOLTLoginChangePassword() = default;

TZOLTLogin *TfrmZOLTLoginChangePassword::Login() const {
    // A session given by SetLogin goes before the global one. The result may be null, so callers
    // test it.
    if (FLogin)
        return FLogin;
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals ? Globals->Login.get() : nullptr;
}

void TfrmZOLTLoginChangePassword::FormShow(TObject *Sender) {
    TfrmZOLTChoice::FormShow(Sender);
    // Emptied at each showing, so nothing typed earlier remains in a form that is shown again.
    for (QLineEdit *Box : {edtCurrent, edtNew, edtVerify})
        Box->clear();
    SetActiveControl(edtCurrent);
    // Caps Lock may already be on when the window opens, with no change to report it.
    UpdateCapsLockWarning();
}

bool TfrmZOLTLoginChangePassword::CheckValidity() {
    if (!TfrmZOLTChoice::CheckValidity())
        return false;
    // One problem at a time: the one found now.
    ClearBalloons();
    const auto Problem = [this](QLineEdit *Box, const QString &Text) {
        IssueAtControl(Box, ProblemCaption, Text, TZOLTFormUserNotificationType::untError);
        return false;
    };
    // Trimming serves only the test for emptiness: three spaces are refused, but " ab " is later
    // passed on with its spaces.
    if (edtNew->text().trimmed().isEmpty())
        return Problem(edtNew,
                       QStringLiteral("You must enter the password you want to change to!"));
    if (edtVerify->text().trimmed().isEmpty())
        return Problem(edtVerify,
                       QStringLiteral("You must enter the password to change to again to verify!"));
    TZOLTLogin *Session = Login();
    // The current password is checked before the new ones are compared, so if both are wrong this
    // problem is the one reported. A missing session gets the same answer.
    if (!Session || !Session->DoVerifyPassword(edtCurrent->text()))
        return Problem(edtCurrent,
                       QStringLiteral("The password you entered is not valid for this account, or "
                                      "this is not a valid account."));
    if (edtNew->text() != edtVerify->text())
        return Problem(edtNew,
                       QStringLiteral("Passwords do not match.  Please reenter the new password."));
    // A change the server refused has been reported; the window stays for another try.
    return Session->DoChangePassword(edtNew->text());
}

void TfrmZOLTLoginChangePassword::UpdateCapsLockWarning() {
    ClearBalloons();
    // An unknown Caps Lock state counts as off. A hidden window shows no balloon, as its boxes
    // have no useful place on the screen.
    if (!CapsLockWatch->State().value_or(false) || !isVisible())
        return;
    const QRect Box(edtCurrent->mapToGlobal(QPoint(0, 0)), edtCurrent->size());
    // The balloon points at a 2 by 2 square on the box's top right corner. For a box 80 wide at
    // screen position (300, 100), topRight() is (379, 100) and the square starts at (378, 99).
    BalloonAtRect(QRect(Box.topRight() - QPoint(1, 1), QSize(2, 2)), ZOLTCapsLockCaption(),
                  ZOLTCapsLockMessage(), TZOLTFormUserNotificationType::untWarning);
}
