// The framework's login with a server of the test's own: the login window and its retries, the
// order of a login, logging in over a session, verifying the current user and the
// change-password window.

#include "ZOLTLoginTestSupport.h"

#include "UiTestSupport.h"

#include "uEULAViewer.h"
#include "uZOLTBalloonHint.h"
#include "uZOLTLogin.h"
#include "uZOLTLoginChangePassword.h"
#include "uZOLTLoginEntry.h"
#include "uZOLTUIHelper.h"

#include "KelButton.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// Beyond every code page: the typed text must arrive as it was typed.
const QString RightPassword = QStringLiteral("Grüße ✓ 密码");

// A list in memory that notes when it is told to read and reads nothing. A list named "Users"
// leaves the step "read Users".
class TNotingList : public TZOLTMemoryDataList {
public:
    TNotingList(const QString &Name, QStringList &Steps)
        : TZOLTMemoryDataList(Name)
        , FSteps(Steps) {}
    void ReadConfigFromStorage() override { FSteps << QStringLiteral("read ") + ConfigName(); }

private:
    // Refers to the login's own Steps, so the reads and the expiry check stand in one common
    // order.
    QStringList &FSteps;
};

// A login whose server is the test: user "ann" with RightPassword, in group 3.
class TScriptedLogin : public TZOLTLogin {
public:
    QStringList Steps;
    QStringList Messages;
    // The reply to each box that asks a question. It is looked up when the box comes, so a test
    // may change it between two calls.
    TZOLTMessageBoxResult Answer = TZOLTMessageBoxResult::frYes;
    // False stands for a user who chose no connection or database: OnNeedLoginInformation then
    // returns null.
    bool GiveInfo = true;
    // Each password try as "user/password", noted before it is judged, so refused ones are here
    // too.
    QStringList Received;
    QString Current = QStringLiteral("old-one");
    bool ChangeWorks = true;
    QStringList Changes;

    // The lists of Initialize, without the plug-ins' items.
    void Prepare() { InitConfig(); }
    bool DoVerifyPassword(const QString &Password) override { return Password == Current; }
    // Notes the attempt before answering, so Changes counts refused changes as well. Current stays
    // as it is even when the change works.
    bool DoChangePassword(const QString &NewPassword) override {
        Changes << NewPassword;
        return ChangeWorks;
    }

protected:
    void InitConfig() override { AddConfig(QStringLiteral("Users")); }
    std::unique_ptr<TZOLTDataList> OnNeedConfigObject(const QString &ConfigName) override {
        return std::make_unique<TNotingList>(ConfigName, Steps);
    }
    std::unique_ptr<TZOLTLoginInformation> OnNeedLoginInformation(bool) override {
        return GiveInfo ? std::make_unique<TZOLTLoginInformation>() : nullptr;
    }
    TfrmZOLTLoginChangePassword *OnNeedChangePasswordForm() override {
        return TfrmZOLTForm::CreateAppModal<TfrmZOLTLoginChangePassword>(&Application());
    }
    // The name and password arrive as UTF-8 bytes. A refusal returns before any field is touched;
    // a success fills in the user and the group and sets the logged-in state before it returns
    // true.
    bool DoRuntimeLogin(TZOLTLoginInformation &Info) override {
        Received << QString::fromUtf8(Info.UserName) + u'/' + QString::fromUtf8(Info.UserPassword);
        if (Info.UserName != "ann" || QString::fromUtf8(Info.UserPassword) != RightPassword)
            return false;
        UserID = 7;
        GroupID = 3;
        UserName = QStringLiteral("ann");
        SetLoggedIn(true);
        return true;
    }
    // Decides by the password alone, unlike DoRuntimeLogin. Whether the right user name was sent
    // shows only in Received.
    bool OnCheckPassword(const QByteArray &AUserName, const QByteArray &APassword, int &) override {
        Received << QString::fromUtf8(AUserName) + u'/' + QString::fromUtf8(APassword);
        return QString::fromUtf8(APassword) == RightPassword;
    }
    // Replaces the real check with a note, so no password ever expires here and its place before
    // the lists are read can be tested.
    void CheckForExpiredPassword() override { Steps << QStringLiteral("expired?"); }
    TZOLTMessageBoxResult LoginMessageBox(const QString &Caption, const QString &,
                                          const QString &Message, const QString &, const QString &,
                                          TZOLTMessageBoxKind, TZOLTMessageBoxButtons Buttons,
                                          int) override {
        Messages << Caption + QStringLiteral(": ") + Message;
        // A box with only an OK button gets OK whatever Answer says, so a test that sets No
        // changes the replies to questions only.
        return Buttons == TZOLTMessageBoxButtons::fbOk ? TZOLTMessageBoxResult::frOk : Answer;
    }
};

// Captures its texts by value because it runs once the window is open; the list behind Seen must
// live until then.
TModalDriver::TAction Type(const QString &UserName, const QString &Password,
                           QStringList *Seen = nullptr) {
    return [=](QWidget *Window) {
        auto *Form = qobject_cast<TfrmZOLTLoginEntry *>(Window);
        if (Seen)
            *Seen << Form->edtUserName->text() + u'|' + Form->edtPassword->text() +
                         (Form->edtUserName->isEnabled() ? QString() : QStringLiteral("|fixed"));
        // setText would change a disabled box too, as disabling only keeps the user out. Without
        // this test a name fixed by the login would be overwritten.
        if (Form->edtUserName->isEnabled())
            Form->edtUserName->setText(UserName);
        Form->edtPassword->setText(Password);
        Form->bbnOk->Click();
    };
}

class ZOLTLogin : public ::testing::Test {
protected:
    // Brings the login to a logged-in state and then empties the notes, so a test sees only what
    // happens afterwards. The ASSERT leaves just this helper, not the test that called it.
    void LogIn() {
        Driver.Then("TfrmZOLTLoginEntry", Type(QStringLiteral("ann"), RightPassword));
        ASSERT_TRUE(Login.Login());
        Login.Steps.clear();
        Login.Messages.clear();
        Login.Received.clear();
    }

    TScriptedLogin Login;
    TModalDriver Driver;
};

const QString WrongPassword = QStringLiteral(
    "Wrong Password: The password you entered is not valid for this account, or this is not a "
    "valid account.");

} // namespace

TEST_F(ZOLTLogin, AWrongPasswordMayBeTriedAgainAndTheUsersListsAreReadAfterTheExpiryCheck) {
    Login.Prepare();
    QStringList Seen;
    // All three windows belong to the one call of Login below: a refused password opens the window
    // again without a new login.
    Driver.Then("TfrmZOLTLoginEntry", Type(QStringLiteral("ann"), QStringLiteral("guess"), &Seen));
    Driver.Then("TfrmZOLTLoginEntry", Type(QStringLiteral("ann"), QStringLiteral("again"), &Seen));
    Driver.Then("TfrmZOLTLoginEntry", Type(QStringLiteral("ann"), RightPassword, &Seen));
    ASSERT_TRUE(Login.Login()) << Driver.Unexpected.join(u' ').toStdString();
    EXPECT_TRUE(Login.LoggedIn());
    // Only the password box is emptied after a refusal.
    EXPECT_EQ(Seen, (QStringList{"|", "ann|", "ann|"}));
    EXPECT_EQ(Login.Messages, (QStringList{WrongPassword, WrongPassword}));
    EXPECT_EQ(Login.Received, (QStringList{"ann/guess", "ann/again", "ann/" + RightPassword}));
    // Refused tries leave no step. The expiry is checked first, so no user list is read before a
    // password change would be settled.
    EXPECT_EQ(Login.Steps, (QStringList{"expired?", "read Users"}));
    // The permissions follow the group: 3 is the GroupID that DoRuntimeLogin sets.
    EXPECT_EQ(Login.Permissions()->ConfigLookupID, 3);
}

TEST_F(ZOLTLogin, ALoginOverASessionAsksFirstAndWithoutAConnectionShowsNoWindow) {
    Login.Prepare();
    LogIn();
    const QString Question = QStringLiteral("Log Out: Are you sure you want to log out?");

    // With No the running session stays whole: Login returns false and the user ID is still 7.
    Login.Answer = TZOLTMessageBoxResult::frNo;
    EXPECT_FALSE(Login.Login());
    EXPECT_EQ(Login.Messages, QStringList{Question});
    EXPECT_TRUE(Login.LoggedIn());
    EXPECT_EQ(Login.UserID, 7);

    // Yes logs out; no connection or database chosen ends the login before its window.
    Login.Answer = TZOLTMessageBoxResult::frYes;
    Login.GiveInfo = false;
    // No window is queued here, so one that opened anyway would be found in Driver.Unexpected at
    // the end.
    EXPECT_FALSE(Login.Login());
    EXPECT_FALSE(Login.LoggedIn());
    EXPECT_EQ(Login.UserID, -1);
    EXPECT_EQ(Login.UserName, QString());
    // The group stays, but its permissions are no longer looked at.
    EXPECT_EQ(Login.GroupID, 3);
    EXPECT_EQ(Login.Permissions()->ConfigLookupID, 0);
    EXPECT_EQ(
        Login.Permissions()->LookUp(QStringLiteral("Configure - Groups and Users"))->AsInteger(),
        0);
    EXPECT_TRUE(Driver.Unexpected.isEmpty()) << Driver.Unexpected.join(u' ').toStdString();
    // Without a session there is nothing to end, and LogOut reports that with false.
    EXPECT_FALSE(Login.LogOut(false));
}

TEST_F(ZOLTLogin, VerifyingAsksOnlyThePasswordOfTheLoggedInUser) {
    EXPECT_THROW(
        {
            try {
                Login.VerifyCurrent();
            } catch (const Exception &E) {
                // The inner catch checks the text and throws the exception on, so that
                // EXPECT_THROW can check its type as well.
                EXPECT_EQ(E.Message(),
                          QStringLiteral("TZOLTLogin: Cannot verify if not logged in."));
                throw;
            }
        },
        Exception);
    Login.Prepare();
    LogIn();
    QStringList Seen;
    // The action offers "bob", but the name box is disabled and keeps "ann". Received shows below
    // that the session's name was sent both times.
    Driver.Then("TfrmZOLTLoginEntry", Type(QStringLiteral("bob"), QStringLiteral("x"), &Seen));
    Driver.Then("TfrmZOLTLoginEntry", Type(QStringLiteral("bob"), RightPassword, &Seen));
    EXPECT_TRUE(Login.VerifyCurrent());
    EXPECT_EQ(Seen, (QStringList{"ann||fixed", "ann||fixed"}));
    EXPECT_EQ(Login.Received, (QStringList{"ann/x", "ann/" + RightPassword}));
    EXPECT_EQ(Login.Messages, QStringList{WrongPassword});
    // Verifying is no new login: the user stays the same after a refused and an accepted password.
    EXPECT_EQ(Login.UserID, 7);
}

TEST_F(ZOLTLogin, TheChangeWindowShowsEachProblemAtItsBoxAndStaysOpenUntilTheChangeIsMade) {
    Login.Prepare();
    // No declines the offer to log on, so ChangePassword ends with false and needs no window.
    Login.Answer = TZOLTMessageBoxResult::frNo;
    EXPECT_FALSE(Login.ChangePassword());
    EXPECT_EQ(Login.Messages,
              QStringList{"Problem: You can't complete this action without being logged on. "
                          "Would you like to logon now?"});
    LogIn();

    // What is typed into the three boxes, then the name of the box that must get the focus and the
    // text its balloon must show.
    struct TCase {
        const char *Current, *New, *Verify;
        const char *Box;
        const char *Problem;
    };
    // Each row breaks one rule. In the second a single blank as the repeated password counts as
    // nothing entered, and in the fourth the two new passwords differ although the current one is
    // right.
    const QList<TCase> Cases{
        {"old-one", "", "", "edtNew", "You must enter the password you want to change to!"},
        {"old-one", "new-one", " ", "edtVerify",
         "You must enter the password to change to again to verify!"},
        {"wrong", "new-one", "new-one", "edtCurrent",
         "The password you entered is not valid for this account, or this is not a valid "
         "account."},
        {"old-one", "new-one", "new-two", "edtNew",
         "Passwords do not match.  Please reenter the new password."},
    };
    QStringList Problems;
    // One action does all the cases, because the window must stay open after each click on OK.
    // Only the last click below closes it and lets ChangePassword return.
    Driver.Then("TfrmZOLTLoginChangePassword", [&](QWidget *Window) {
        auto *Form = qobject_cast<TfrmZOLTLoginChangePassword *>(Window);
        EXPECT_EQ(Form->edtNew->maxLength(), 30);
        EXPECT_EQ(Form->edtCurrent->echoMode(), QLineEdit::Password);
        for (const TCase &C : Cases) {
            Form->edtCurrent->setText(QLatin1String(C.Current));
            Form->edtNew->setText(QLatin1String(C.New));
            Form->edtVerify->setText(QLatin1String(C.Verify));
            Form->bbnOk->Click();
            EXPECT_TRUE(Form->isVisible()) << C.Box;
            // Without a focused widget the name is empty, so the comparison fails instead of
            // reading through a null pointer.
            EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                  : QString(),
                      QLatin1String(C.Box));
            // Exactly one balloon is expected, so the one from the case before must be gone.
            // Caption and text are joined, as in "Problem|Passwords do not match.  Please reenter
            // the new password."
            Problems << (Form->bhmZOLT->Count() == 1
                             ? Form->bhmZOLT->Balloons(0)->PrimaryCaption() + u'|' +
                                   Form->bhmZOLT->Balloons(0)->PrimaryMessage()
                             : QStringLiteral("no balloon"));
        }
        // A change the server refused keeps the window and the old password.
        Login.ChangeWorks = false;
        Form->edtCurrent->setText(QStringLiteral("old-one"));
        Form->edtNew->setText(QStringLiteral("new-one"));
        Form->edtVerify->setText(QStringLiteral("new-one"));
        // These entries pass the window's own checks, so the click gets as far as
        // DoChangePassword, which refuses.
        Form->bbnOk->Click();
        EXPECT_TRUE(Form->isVisible());
        Login.ChangeWorks = true;
        // The boxes are not filled again: what was typed must have survived the refusal.
        Form->bbnOk->Click();
    });
    EXPECT_TRUE(Login.ChangePassword());
    QStringList Expected;
    for (const TCase &C : Cases)
        Expected << QStringLiteral("Problem|") + QLatin1String(C.Problem);
    EXPECT_EQ(Problems, Expected);
    // One entry for the refused change and one for the successful one. The four cases above left
    // none, so the window stopped them before anything was sent.
    EXPECT_EQ(Login.Changes, (QStringList{"new-one", "new-one"}));
}

TEST(ZOLTLoginWindows, TheLicenceViewerShowsTheProgramsLicenceText) {
    EXPECT_TRUE(TfrmEULAViewer::LicenceText().contains(QStringLiteral("terms and conditions")));
}

TEST(ZOLTLoginWindows, TheProductGlobalsStartOnTheWorkstationAndTidyUpAfter) {
    QString TempFolder;
    {
        // The callback puts files into the program folder, which the checks below expect the
        // globals to have found at their start. It returns nothing, as an ASSERT inside a lambda
        // requires.
        TLoginTestSession Session(0, [](TKelvaTestWorkstation &Workstation) {
            for (const char *Name : {"KVCHARTS.KVP", "DENTAL.KV"}) {
                QFile File(Workstation.ProgramFolder() + u'/' + QLatin1String(Name));
                ASSERT_TRUE(File.open(QIODevice::WriteOnly));
            }
        });
        TKelvaAppGlobals &Globals = Session.Globals();
        EXPECT_TRUE(Globals.KelvaSvc());
        EXPECT_TRUE(Globals.Dental);
        // An empty module list is filled from the program folder and kept by the service.
        {
            TKelvaSvcDoubleState &Service = Session.Workstation().Service();
            const QMutexLocker Lock(&Service.Lock);
            // Of the two files only KVCHARTS.KVP becomes a module; DENTAL.KV is not in the list.
            EXPECT_EQ(Service.Modules, QStringList{"KVCHARTS.KVP"});
        }
        // The path is copied out because the globals end with this block, and the folder must be
        // looked for after that.
        TempFolder = Globals.TempFolder.Path();
        EXPECT_TRUE(QDir(TempFolder).dirName().startsWith(QStringLiteral("KELVA_")));
        EXPECT_TRUE(QFileInfo(TempFolder).isDir());
        EXPECT_TRUE(Supports<IZOLTGlobalsUIHelper>(&Globals));
        QStringList Lists;
        for (int I = 0; I < Session.Login().ConfigList().Count(); ++I)
            Lists << Session.Login().ConfigList().Items(I)->ConfigName();
        // The names come out in capitals, although other tests ask for the same lists as "Users"
        // and "Application".
        EXPECT_EQ(Lists, (QStringList{"APPLICATION", "GROUPS", "USERS"}));
        // No login has taken place in this test, so 20 is the value the item has before anything
        // is read from a server.
        EXPECT_EQ(Session.Login().LookUpItem(QStringLiteral("AutoLogoffInterval"))->AsInteger(),
                  20);
    }
    // The folder was there inside the block, so its absence now shows that ending the session
    // removed it.
    EXPECT_FALSE(QFileInfo::exists(TempFolder));
}
