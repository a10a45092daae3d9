// The product's login against KVLocalServer, through its real windows: the demo practice's front
// desk logs in, a wrong password is refused, the expired password is changed first, and after
// logout the server refuses the session. No password reaches a log or the stored settings.

#include "ZOLTLoginTestSupport.h"
#include "ExceptionText.h"

#include "LocalServerFixture.h"
#include "LocalServerSession.h"
#include "TestLogFile.h"
#include "UiTestSupport.h"

#include "uKelvaSelectors.h"
#include "uLegacySvcClient.h"
#include "uZOLTPlugInClientHelper.h"
#include "uLoginEntryCustom.h"
#include "uZOLTDataList.h"
#include "uZOLTLogin.h"

#include "KVSvrCore_Intf.h"
#include "KelButton.h"
#include "ZOLTServerAdminLib_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "uZOLTAppMessages.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTMessageInclude.h"

#include "RO/Exceptions.h"
#include "RO/Message.h"

#include <QComboBox>
#include <QScopeGuard>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// Finds the password the server wrote for this user in a text file in its own folder. The lines
// "User name: frontdesk" and "Password: abc" give "abc". The result is empty when the file cannot
// be opened or has no entry for the name.
QString GeneratedPassword(LocalServerFixture &Server, const QString &UserName) {
    QFile File(Server.Folder() + QStringLiteral("/KVLocalServer-admin-password.txt"));
    if (!File.open(QIODevice::ReadOnly))
        return QString();
    // The name is escaped so that a dot or plus in it stands for itself. With the multiline option
    // ^ and $ match at each line's ends, so the entry may stand anywhere in the file; \S+ takes
    // the password up to the first white space.
    const QRegularExpression Entry(QStringLiteral("^User name: %1\\nPassword: (\\S+)$")
                                       .arg(QRegularExpression::escape(UserName)),
                                   QRegularExpression::MultilineOption);
    return Entry.match(QString::fromUtf8(File.readAll())).captured(1);
}

// What the user does in each window.
void ChooseTheDatabase(QWidget *Window) {
    // Takes the choice the window comes up with; nothing is selected here.
    qobject_cast<TfrmDatabaseSelector *>(Window)->bbnOk->Click();
}

// The action runs later, when the window is up, so names and passwords are captured by value. Only
// the pointer to Seen is copied: that list must still exist when Login opens its windows.
TModalDriver::TAction TypeLogin(const QString &UserName, const QString &Password,
                                QStringList *Seen = nullptr) {
    return [=](QWidget *Window) {
        auto *Form = qobject_cast<TfrmLoginEntryCustom *>(Window);
        // Noted before anything is typed, as user name, password and location with bars between. A
        // fresh window gives "||Main Location", and one that kept the name gives "frontdesk||Main
        // Location".
        if (Seen)
            *Seen << Form->edtUserName->text() + u'|' + Form->edtPassword->text() + u'|' +
                         Form->cboLocation->currentText();
        Form->edtUserName->setText(UserName);
        Form->edtPassword->setText(Password);
        Form->bbnOk->Click();
    };
}

// The two windows of a login, answered in turn.
void QueueLogin(TModalDriver &Driver, const QString &UserName, const QString &Password,
                QStringList *Seen = nullptr) {
    // The selector comes once per login. After a refused password only the entry window opens
    // again, so a further try is queued as a single TypeLogin and not with this function.
    Driver.Then("TfrmDatabaseSelector", &ChooseTheDatabase);
    Driver.Then("TfrmLoginEntryCustom", TypeLogin(UserName, Password, Seen));
}

TModalDriver::TAction CancelLogin() {
    return
        [](QWidget *Window) { qobject_cast<TfrmLoginEntryCustom *>(Window)->bbnCancel->Click(); };
}

// Types the new password into both boxes, so the window's comparison of the two cannot be what
// stops the change.
TModalDriver::TAction TypeNewPassword(const QString &Current, const QString &New) {
    return [=](QWidget *Window) {
        auto *Form = qobject_cast<TfrmLoginChangePasswordCustom *>(Window);
        Form->edtCurrent->setText(Current);
        Form->edtNew->setText(New);
        Form->edtVerify->setText(New);
        Form->bbnOk->Click();
    };
}

TModalDriver::TAction CancelChange() {
    return [](QWidget *Window) {
        qobject_cast<TfrmLoginChangePasswordCustom *>(Window)->bbnCancel->Click();
    };
}

// Every text the server's database holds, table by table.
QString DatabaseText(const QString &FileName) {
    // Qt keeps its connections in one list for the whole process, by name. A fresh name for each
    // call keeps this connection from replacing another one.
    const QString Name = QUuid::createUuid().toString();
    QString Text;
    {
        // The connection and its queries live in this inner block because removeDatabase below
        // expects no object to use the connection any more.
        QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Name);
        Db.setDatabaseName(FileName);
        if (Db.open()) {
            QSqlQuery Tables(Db);
            Tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
            QStringList Names;
            while (Tables.next())
                Names << Tables.value(0).toString();
            for (const QString &Table : Names) {
                QSqlQuery Rows(Db);
                // The double quotes make the name an identifier in SQL, so a table named like a
                // keyword can be read too.
                Rows.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(Table));
                while (Rows.next())
                    for (int I = 0; I < Rows.record().count(); ++I)
                        Text += Rows.value(I).toString() + u'\n';
            }
        }
    }
    QSqlDatabase::removeDatabase(Name);
    return Text;
}

// Gives the first column of the first row as text. A file that does not open, a failing statement
// and an empty result all give an empty string, so a caller should compare with a text that is not
// empty.
QString DatabaseValue(const QString &FileName, const char *Sql) {
    const QString Name = QUuid::createUuid().toString();
    QString Value;
    {
        QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Name);
        Db.setDatabaseName(FileName);
        QSqlQuery Query(Db);
        if (Db.open() && Query.exec(QLatin1String(Sql)) && Query.next())
            Value = Query.value(0).toString();
    }
    QSqlDatabase::removeDatabase(Name);
    return Value;
}

// Counts the messages of one type on the message bus.
class TMessageCounter : public TZOLTInterfacedObjectNoRef, public IZOLTMessageReceiver {
    KV_INTERFACES(TZOLTInterfacedObjectNoRef, IZOLTMessageReceiver)
public:
    explicit TMessageCounter(QLatin1StringView ATypeID)
        : FTypeID(ATypeID) {}
    // The message bus calls this for messages of other types as well, so the type is compared here
    // and the sender is ignored.
    void HandMessageEx(TObject *, TZOLTMessage *Msg) override {
        if (Msg->IsType(QString(FTypeID)))
            ++Count;
    }
    int Count = 0;

private:
    // A view and no copy: the text of the ID must live longer than the counter. The tests pass the
    // framework's own message IDs.
    QLatin1StringView FTypeID;
};

const QString WrongPasswordMessage = QStringLiteral(
    "Wrong Password: The password you entered is not valid for this account, or this is not a "
    "valid account.");
// The text carries its caption in front, as the login's Messages hold it. Where only the bare
// message arrives, the caption has to be cut off before comparing.
const QString ExpiredMessage = QStringLiteral(
    "Information: Your password has expired.  For security reasons, you must change your "
    "password.");

} // namespace

// One course through the whole life of a password: refused try, forced change, work in the
// session, logout and a login with the new password. The search for the passwords comes last, so
// that it covers the texts left by all these steps.
TEST(ZOLTLoginEndToEnd, TheFrontDeskChangesItsExpiredPasswordAtLoginAndLogsInWithTheNewOne) {
    // First passwords that must be changed are what brings up the change window in this login; the
    // tests that start the server without this argument never queue that window after a login.
    LocalServerFixture Server(LocalServerFixture::DefaultProgram(), {},
                              LocalServerFixture::TFirstPasswords::MustChange);
    // Declared before the session and so destroyed after it: the log is there for as long as the
    // session can write to it.
    const TTestLogFile ClientLog;
    const TCaughtExceptions Caught;
    TLoginTestSession Session(Server.Port());
    TKelvaAppGlobals &Globals = Session.Globals();
    TTestKelvaLogin &Login = Session.Login();
    const QString Generated = GeneratedPassword(Server, QStringLiteral("frontdesk"));
    // Stops here because every text contains the empty string: with an empty password the searches
    // at the end would fail without showing the real cause.
    ASSERT_FALSE(Generated.isEmpty());
    // Typed as UTF-8 and kept so: letters beyond any code page survive the way to the server.
    const QString Chosen = QStringLiteral("Grüße-Empfang ✓ 7");
    // An unusual text, since the end of the test looks for it in logs, settings and database,
    // where a common word could turn up by chance.
    const QString Wrong = QStringLiteral("not-the-one-81");

    // Joins the receiver list before the login starts, so that the login's own message is counted.
    TMessageCounter LoginChanged(ZOLTMessages.LoginChanged);
    Globals.MessageReceiverList->Add(TInterfacePtr<IZOLTMessageReceiver>(&LoginChanged));
    // The list holds a pointer to a local object. The guard takes it out even when an ASSERT
    // leaves the test early, and it runs before the counter is destroyed because it was declared
    // after it.
    const auto StopCounting = qScopeGuard([&] {
        Globals.MessageReceiverList->Remove(TInterfacePtr<IZOLTMessageReceiver>(&LoginChanged));
    });

    QStringList Seen;
    TModalDriver Driver;
    // This queues the selector and the first entry window. With the two actions below, four
    // windows wait for the one call of Login.
    QueueLogin(Driver, QStringLiteral("frontdesk"), Wrong, &Seen);
    // As often as the user likes; only the password box was emptied.
    Driver.Then("TfrmLoginEntryCustom", TypeLogin(QStringLiteral("frontdesk"), Generated, &Seen));
    Driver.Then("TfrmLoginChangePasswordCustom", TypeNewPassword(Generated, Chosen));
    // The call returns only after all its windows have closed; the driver answers them from within
    // it. On failure the output shows the caught exceptions and the windows nobody had queued.
    ASSERT_TRUE(Login.Login()) << Caught.Messages.join(u'\n').toStdString()
                               << Driver.Unexpected.join(u' ').toStdString();
    EXPECT_TRUE(Driver.Done());
    EXPECT_EQ(Seen, (QStringList{"||Main Location", "frontdesk||Main Location"}));
    // The order matters: the refusal belongs to the first try, and the expiry is reported only
    // after the generated password was accepted.
    EXPECT_EQ(Login.Messages, (QStringList{WrongPasswordMessage, ExpiredMessage}));
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
    // One message for the whole login: neither the refused try nor the password change sends
    // another.
    EXPECT_EQ(LoginChanged.Count, 1);

    EXPECT_TRUE(Login.LoggedIn());
    EXPECT_FALSE(Login.NeedsPasswordChange);
    EXPECT_EQ(Login.UserName, QStringLiteral("frontdesk"));
    EXPECT_EQ(Login.GroupID, 2);
    EXPECT_EQ(Login.FriendlyName, QStringLiteral("Front Desk"));
    EXPECT_EQ(Globals.DatabaseName, QStringLiteral("KVLocalServer"));
    EXPECT_EQ(Globals.LocationID, 1);
    EXPECT_EQ(Globals.LocationName, QStringLiteral("Main Location"));
    // The user's own lists were read once the password was changed.
    EXPECT_EQ(Login.LookUpConfig(QStringLiteral("Users"))->ConfigLookupID, 10);
    // Permissions are looked up by group and the user's lists by user: 2 is the GroupID checked
    // above, while the Users list above has 10, the front desk's user ID.
    EXPECT_EQ(Login.Permissions()->ConfigLookupID, 2);
    // The front desk does not administer groups and users, and the server holds to that.
    EXPECT_FALSE(Login.Permissions()->GetPermission(QStringLiteral("Configure - Groups and Users"),
                                                    TZOLTPermissionFlag::perView, true));
    // The call goes straight to the service and past the client's own permission check, so the
    // refusal has to come from the server. MessageOf puts the exception's class in front of its
    // text, and only the class is compared here.
    EXPECT_TRUE(MessageOf([&] {
                    Globals.LegacySvcClient->LegacySvc()->WriteConfig(QStringLiteral("GROUPS"), 2,
                                                                      QString());
                }).startsWith(QStringLiteral("EZOLTPermissionDenied: ")));

    // The action log names the session's user on the server.
    Login.Log()->AddLogEntry(5, QString(), 0, LookupActionName(5));
    // The SQL operator || joins both columns, so one value checks the user and the text together.
    // The client sent action 5 and its text but no user name.
    EXPECT_EQ(DatabaseValue(Server.DatabaseFile(),
                            "SELECT UserName || '|' || Details FROM AuditLog WHERE Action = 5"),
              QStringLiteral("frontdesk|User Logged In"));

    // Kept from before the logout because it carries the session's client ID; after the logout the
    // test needs it to ask the server in the name of the ended session.
    const TInterfacePtr<IROMessage> Message = Globals.Message();
    // False logs out without asking the user; with true the confirmation question comes first.
    ASSERT_TRUE(Login.LogOut(false));
    // The logout sends the same message as the login did, so the count goes from 1 to 2.
    EXPECT_EQ(LoginChanged.Count, 2);
    EXPECT_EQ(Login.UserID, -1);
    // A logout resets the user ID but leaves the group. Whether permissions count must therefore
    // be read from the lookup ID, which is 0 now, and not from GroupID.
    EXPECT_EQ(Login.GroupID, 2);
    EXPECT_EQ(Login.Permissions()->ConfigLookupID, 0);
    EXPECT_EQ(Globals.Connection(), nullptr);
    // The session's client is no longer served.
    const auto Post = CoLoginPostSvc::Create(Message, Server.CreateChannel());
    // The call uses a channel of its own, so the answer is the server's refusal of the ID and not
    // the effect of the client's closed connection.
    EXPECT_EQ(MessageOf([&] { Post->GetUserInfo(); }),
              QStringLiteral("EROSessionNotFound: The session is not known to the server"));

    // The new password is the one now, and nothing more is asked.
    Login.Messages.clear();
    // The driver is used again, its earlier actions being used up. No change window is queued, so
    // if one came up it would be listed in Unexpected.
    QueueLogin(Driver, QStringLiteral("frontdesk"), Chosen);
    ASSERT_TRUE(Login.Login()) << Caught.Messages.join(u'\n').toStdString();
    EXPECT_TRUE(Login.Messages.isEmpty()) << Login.Messages.join(u'\n').toStdString();
    EXPECT_TRUE(Driver.Unexpected.isEmpty()) << Driver.Unexpected.join(u' ').toStdString();
    ASSERT_TRUE(Login.LogOut(false));

    // Taken after the last logout, so that it covers the refused try and both logins.
    const QString ServerLog = Server.ErrorOutput();
    // Shows that the log really records logins. Without this, and the check for an empty client
    // log below, the search for passwords could pass on texts that hold nothing.
    EXPECT_TRUE(ServerLog.contains(QStringLiteral("login failed for user \"frontdesk\"")));
    const QByteArray ClientLogText = ClientLog.ReadAll();
    EXPECT_FALSE(ClientLogText.isEmpty());
    QString StoredSettings;
    {
        TKelvaSvcDoubleState &Service = Session.Workstation().Service();
        const QMutexLocker Lock(&Service.Lock);
        for (auto List = Service.DataLists.cbegin(); List != Service.DataLists.cend(); ++List)
            for (auto Item = List->cbegin(); Item != List->cend(); ++Item)
                StoredSettings += List.key() + u'/' + Item.key() + u'=' + Item.value() + u'\n';
    }
    const QString Database = DatabaseText(Server.DatabaseFile());
    // DatabaseText gives an empty text when the file cannot be opened; finding the user name
    // proves that there was something to search.
    EXPECT_TRUE(Database.contains(QStringLiteral("frontdesk")));
    for (const QString &Password : {Generated, Chosen, Wrong}) {
        EXPECT_FALSE(ServerLog.contains(Password)) << Password.toStdString();
        // The client log is read as bytes, so the password is compared in UTF-8. That matters for
        // the chosen one with its umlauts and check mark.
        EXPECT_FALSE(ClientLogText.contains(Password.toUtf8())) << Password.toStdString();
        EXPECT_FALSE(StoredSettings.contains(Password)) << Password.toStdString();
        EXPECT_FALSE(Database.contains(Password)) << Password.toStdString();
    }
}

// A desk handed on: the administrator logs out and the front desk logs in. Each login is a
// session of its own, and the one logged out stays refused, though the same program asks.
TEST(ZOLTLoginEndToEnd, EachLoginIsANewSessionAndTheOneLoggedOutStaysRefused) {
    // Started without forced changes, so each login here needs just the selector and the entry
    // window.
    LocalServerFixture Server;
    const TCaughtExceptions Caught;
    TLoginTestSession Session(Server.Port());
    TKelvaAppGlobals &Globals = Session.Globals();
    TTestKelvaLogin &Login = Session.Login();
    TModalDriver Driver;
    QueueLogin(Driver, QStringLiteral("admin"), LocalServerLogin::AdministratorPassword(Server));
    ASSERT_TRUE(Login.Login()) << Caught.Messages.join(u'\n').toStdString();
    // Has to be read before the logout, while the message still belongs to the first session.
    const TGUID First = Globals.Message()->ClientID();
    ASSERT_TRUE(Login.LogOut(false));

    QueueLogin(Driver, QStringLiteral("frontdesk"),
               GeneratedPassword(Server, QStringLiteral("frontdesk")));
    ASSERT_TRUE(Login.Login()) << Caught.Messages.join(u'\n').toStdString();
    EXPECT_TRUE(Driver.Done()) << Driver.Unexpected.join(u' ').toStdString();
    const TGUID Second = Globals.Message()->ClientID();
    EXPECT_NE(First, Second);
    // 10 is the front desk's user ID, so the server ties the new session to the new user and not
    // to the administrator.
    EXPECT_EQ(Globals.LoginPostSvc->GetUserInfo()->UserID(), 10);

    // The first session's ID, sent again as an old client would.
    const TInterfacePtr<TROBinMessage> Old(NewInterfaced<TROBinMessage>());
    // Only the ID is taken over, on a message object of its own. The refusal therefore depends on
    // the ID alone and not on any state the client kept.
    Old->SetClientID(First);
    const auto Post =
        CoLoginPostSvc::Create(TInterfacePtr<IROMessage>(Old.get()), Server.CreateChannel());
    EXPECT_EQ(MessageOf([&] { Post->GetUserInfo(); }),
              QStringLiteral("EROSessionNotFound: The session is not known to the server"));
    // The refused call with the old ID must not disturb the running session, so the same question
    // is asked again.
    EXPECT_EQ(Globals.LoginPostSvc->GetUserInfo()->UserID(), 10);
    EXPECT_TRUE(Login.LogOut(false));
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

// The password itself is right, so the server opens a session before the change is asked for.
// Cancelling has to undo that on both sides: no user in the client and no session on the server.
TEST(ZOLTLoginEndToEnd, ALoginWhoseExpiredPasswordIsNotChangedDoesNotHappen) {
    LocalServerFixture Server(LocalServerFixture::DefaultProgram(), {},
                              LocalServerFixture::TFirstPasswords::MustChange);
    const TCaughtExceptions Caught;
    TLoginTestSession Session(Server.Port());
    TTestKelvaLogin &Login = Session.Login();
    const QString Generated = GeneratedPassword(Server, QStringLiteral("frontdesk"));
    TInterfacePtr<IROMessage> Message;

    TModalDriver Driver;
    // The message is picked up while the attempt is running, with the selector still open. The
    // local pointer keeps it for the question to the server after the attempt has failed.
    Driver.Then("TfrmDatabaseSelector", [&](QWidget *Window) {
        Message = Session.Globals().Message();
        ChooseTheDatabase(Window);
    });
    Driver.Then("TfrmLoginEntryCustom", TypeLogin(QStringLiteral("frontdesk"), Generated));
    Driver.Then("TfrmLoginChangePasswordCustom", CancelChange());
    // Giving up the change leads back to the entry window. Login returns false only when that one
    // is cancelled as well.
    Driver.Then("TfrmLoginEntryCustom", CancelLogin());
    EXPECT_FALSE(Login.Login());
    EXPECT_TRUE(Driver.Done()) << Driver.Unexpected.join(u' ').toStdString();
    // The text arrives here through the caught exceptions and without its caption: mid(13) cuts
    // "Information: ", which is 11 letters, a colon and a blank.
    EXPECT_EQ(Caught.Messages, QStringList{ExpiredMessage.mid(13)});
    EXPECT_FALSE(Login.LoggedIn());
    EXPECT_EQ(Login.UserID, -1);
    EXPECT_EQ(Login.Permissions()->ConfigLookupID, 0);
    // The server's session of the attempt was ended.
    ASSERT_TRUE(Message);
    // The message still carries the ID of the attempt, so the refusal below shows that the server
    // kept no half-finished login.
    const auto Post = CoLoginPostSvc::Create(Message, Server.CreateChannel());
    EXPECT_EQ(MessageOf([&] { Post->GetUserInfo(); }),
              QStringLiteral("EROSessionNotFound: The session is not known to the server"));
}

TEST(ZOLTLoginEndToEnd, ALostServerSessionIsTakenUpAgainOnceTheUserTypesThePassword) {
    LocalServerFixture Server;
    TLoginTestSession Session(Server.Port());
    TKelvaAppGlobals &Globals = Session.Globals();
    TTestKelvaLogin &Login = Session.Login();
    const QString Password = GeneratedPassword(Server, QStringLiteral("frontdesk"));
    TModalDriver Driver;
    QueueLogin(Driver, QStringLiteral("frontdesk"), Password);
    ASSERT_TRUE(Login.Login());
    // Taken out of the list by hand further down, before it goes out of scope. An ASSERT added in
    // between would need a scope guard, as in the first test.
    TMessageCounter Reregister(ZOLTMessagesMW.ReregisterEventReceivers);
    Globals.MessageReceiverList->Add(TInterfacePtr<IZOLTMessageReceiver>(&Reregister));

    // The server forgets the session (a restart would): the next call is refused.
    CoLoginPostSvc::Create(Globals.Message(), Server.CreateChannel())->Logout();
    // The logout above went to the server through a separate channel with the session's ID. The
    // client was not told, so it finds out only with this call.
    const QString Lost = MessageOf([&] { Globals.LoginPostSvc->GetUserInfo(); });
    EXPECT_TRUE(Lost.startsWith(QStringLiteral("EROSessionNotFound: "))) << Lost.toStdString();

    // The channel asks for the login; the user types the password once more.
    QStringList Seen;
    // No selector is queued, because the database is already settled. The action notes "|fixed"
    // for each disabled box: the user may type the password but change neither name nor location.
    Driver.Then("TfrmLoginEntryCustom", [&](QWidget *Window) {
        auto *Form = qobject_cast<TfrmLoginEntryCustom *>(Window);
        Seen << Form->edtUserName->text() + (Form->edtUserName->isEnabled() ? "" : "|fixed") +
                    (Form->cboLocation->isEnabled() ? "" : "|fixed");
        Form->edtPassword->setText(Password);
        Form->bbnOk->Click();
    });
    // Starts as false, so a true afterwards can only have been set by the handler. The test calls
    // the handler itself, with the text of the refusal it has just received.
    bool Retry = false;
    Globals.SuperTCPChannelLoginNeeded(nullptr, EROSessionNotFound(Lost), Retry);
    EXPECT_TRUE(Retry);
    EXPECT_EQ(Seen, QStringList{"frontdesk|fixed|fixed"});
    EXPECT_EQ(Globals.LoginPostSvc->GetUserInfo()->UserID(), 10);
    // Receivers registered under the lost session are unknown to the server, so the client asks
    // for them again, and only once.
    EXPECT_EQ(Reregister.Count, 1);
    Globals.MessageReceiverList->Remove(TInterfacePtr<IZOLTMessageReceiver>(&Reregister));

    // The navigator's "Change Password" item changes it on the server.
    const QString Chosen = QStringLiteral("Neu-Wort 12");
    // Queued before the item is executed, because the change window is open while ExecuteItem
    // runs.
    Driver.Then("TfrmLoginChangePasswordCustom", TypeNewPassword(Password, Chosen));
    ZOLTLibPlugIn()->ExecuteItem(QString::fromLatin1(ZOLTPlugInItemTypes::MainNavigator),
                                 QStringLiteral("B1A88B0D86EB4107907A769394423709"), QString());
    EXPECT_TRUE(Driver.Done()) << Driver.Unexpected.join(u' ').toStdString();
    EXPECT_TRUE(Login.DoVerifyPassword(Chosen));
    EXPECT_FALSE(Login.DoVerifyPassword(Password));
    EXPECT_TRUE(Login.LogOut(false));
}

// The server has ended the session (an administrator did): the user's own logout still ends
// logged out. The changed setting cannot be stored and is dropped, and the log says so without
// its value.
TEST(ZOLTLoginEndToEnd, AnOrdinaryLogoutOfASessionTheServerEndedEndsLoggedOut) {
    LocalServerFixture Server;
    // A second session beside the one under test, with its own message and channel; only an
    // administrator's session is used to list and end sessions here.
    LocalServerLogin::TSession Admin(Server);
    ASSERT_TRUE(Admin.LoggedIn);
    const TTestLogFile ClientLog;
    TLoginTestSession Session(Server.Port());
    TKelvaAppGlobals &Globals = Session.Globals();
    TTestKelvaLogin &Login = Session.Login();
    const QString Password = GeneratedPassword(Server, QStringLiteral("frontdesk"));
    TModalDriver Driver;
    QueueLogin(Driver, QStringLiteral("frontdesk"), Password);
    ASSERT_TRUE(Login.Login());
    TZOLTDataListItem *Interval = Login.LookUpItem(QStringLiteral("AutoLogoffInterval"));
    // The value as the server gave it, kept for comparing after the next login.
    const int Stored = Interval->AsInteger();
    // Marks the item as changed, so the logout has something to write. The number is also easy to
    // look for in the log.
    Interval->SetAsInteger(4711);

    // The server names sessions to an administrator by a reference of their own, never by ID.
    const TInterfacePtr<IZOLTSessionAdminSvc> Sessions =
        CoZOLTSessionAdminSvc::Create(Admin.Message, Admin.Channel);
    const std::unique_ptr<TZOLTSessionAdminSessions> Listed = Sessions->GetSessions();
    QString FrontDesk;
    // The description starts with the user name, which keeps the administrator's own session from
    // being chosen. If none matches, the ASSERT below stops the test before KillSession gets an
    // empty reference.
    for (int I = 0; I < Listed->Count(); ++I)
        if (Listed->GetItems(I)->Description().startsWith(QStringLiteral("frontdesk")))
            FrontDesk = Listed->GetItems(I)->SessionID();
    ASSERT_FALSE(FrontDesk.isEmpty());
    Sessions->KillSession(FrontDesk);
    Login.Messages.clear();
    // MessageOf returns "no exception" when nothing was thrown, which is compared below. True
    // makes the logout ask first, hence the one question in Messages.
    const QString Raised = MessageOf([&] { EXPECT_TRUE(Login.LogOut(true)); });
    EXPECT_EQ(Raised, QStringLiteral("no exception"));
    EXPECT_EQ(Login.Messages, QStringList{"Log Out: Are you sure you want to log out?"});
    EXPECT_FALSE(Login.LoggedIn());
    EXPECT_EQ(Login.UserID, -1);
    EXPECT_EQ(Globals.Connection(), nullptr);
    // The change is given up for good: an item still marked as changed could be written by a later
    // session.
    EXPECT_FALSE(Interval->Modified);
    const QString Log = QString::fromUtf8(ClientLog.ReadAll());
    EXPECT_TRUE(Log.contains(QStringLiteral("the server no longer knows the session")))
        << Log.toStdString();
    EXPECT_FALSE(Log.contains(QStringLiteral("4711"))) << Log.toStdString();

    // A new session works, and holds the setting as it was stored.
    QueueLogin(Driver, QStringLiteral("frontdesk"), Password);
    ASSERT_TRUE(Login.Login());
    EXPECT_EQ(Login.LookUpItem(QStringLiteral("AutoLogoffInterval"))->AsInteger(), Stored);
    EXPECT_TRUE(Driver.Done());
    EXPECT_TRUE(Driver.Unexpected.isEmpty()) << Driver.Unexpected.join(u' ').toStdString();
    EXPECT_TRUE(Login.LogOut(false));
}

// A list that cannot be stored for another reason: the others are stored all the same, the
// logout finishes (the server's session ended), and then the caller hears why.
TEST(ZOLTLoginEndToEnd, ALogoutWhoseSettingsWriteFailsOtherwiseFinishesAndThenRaises) {
    // The failing list must stop neither the other lists nor the end of the session, so the test
    // looks at the exception, the client, the server and the value stored from the other item.
    LocalServerFixture Server;
    TLoginTestSession Session(Server.Port());
    TKelvaAppGlobals &Globals = Session.Globals();
    TTestKelvaLogin &Login = Session.Login();
    const QString Password = GeneratedPassword(Server, QStringLiteral("frontdesk"));
    TModalDriver Driver;
    QueueLogin(Driver, QStringLiteral("frontdesk"), Password);
    ASSERT_TRUE(Login.Login());
    // The first list written refuses an item whose name would split its line.
    Login.LookUpConfig(QStringLiteral("Application"))
        ->AddConfigItem(QStringLiteral("Bad=Name"), std::int32_t(1));
    // The item was added with 1 and is set to 2, so it counts as changed and the logout tries to
    // write it. The "=" in its name is what the list refuses.
    Login.LookUpItem(QStringLiteral("Bad=Name"))->SetAsInteger(2);
    Login.LookUpItem(QStringLiteral("AutoLogoffInterval"))->SetAsInteger(33);

    const TInterfacePtr<IROMessage> Message = Globals.Message();
    // The exception comes out of LogOut only after the work is done, which the checks below
    // confirm; its text names the item.
    EXPECT_TRUE(MessageOf([&] { Login.LogOut(false); }).contains(QStringLiteral("Bad=Name")));
    EXPECT_FALSE(Login.LoggedIn());
    EXPECT_EQ(Globals.Connection(), nullptr);
    const auto Post = CoLoginPostSvc::Create(Message, Server.CreateChannel());
    EXPECT_TRUE(
        MessageOf([&] { Post->GetUserInfo(); }).startsWith(QStringLiteral("EROSessionNotFound: ")));

    QueueLogin(Driver, QStringLiteral("frontdesk"), Password);
    ASSERT_TRUE(Login.Login());
    // 33 was read back from the server in a new session, so it was stored although the other list
    // failed.
    EXPECT_EQ(Login.LookUpItem(QStringLiteral("AutoLogoffInterval"))->AsInteger(), 33);
    EXPECT_TRUE(Driver.Unexpected.isEmpty()) << Driver.Unexpected.join(u' ').toStdString();
    // The bad item stays bad: the next logout says so again, and ends logged out too.
    EXPECT_FALSE(MessageOf([&] { Login.LogOut(false); }).isEmpty());
    EXPECT_FALSE(Login.LoggedIn());
}
