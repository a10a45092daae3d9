// User administration end to end: the user management panel and its editors against
// KVLocalServer. Changes wait in the panel until its Save; a group's permission record is read
// by the server; passwords go through the server's password operation.

#include "KeyTyping.h"
#include "ZOLTConfigureTestSupport.h"
#include "ZOLTSearchTestSupport.h"

#include "LocalServerFixture.h"
#include "LocalServerSession.h"
#include "ServerKeyGlobals.h"

#include "uAdministration.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTConfigUserManagement.h"
#include "uZOLTConfigure.h"
#include "uZOLTGroupEditor.h"
#include "uZOLTPermissions.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTRoleEditor.h"
#include "uZOLTServiceList.h"
#include "uZOLTUserEditor.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "uKelvaEncryption.h"

#include "KelButton.h"
#include "UiTestSupport.h"

#include "UI/DBCtrls.h"

#include "DB/DBClient.h"
#include "RO/Proxy.h"
#include "RTL/Strings.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <utility>

#include <gtest/gtest.h>

namespace {

// This one text is the key and the name under which the permission is registered, the key in the
// login's values and the key the group editor is given, so the uses must stay identical.
const QString ConfigureGroupsAndUsers = QStringLiteral("Configure - Groups and Users");
// The prefix stops at the quote that opens the table name, so one constant fits refusals for
// different tables. It begins with the exception class because Raised puts the class before the
// message.
const QString NotAuthorized =
    QStringLiteral("EZOLTPermissionDenied: You do not have permission to change the table \"");

// The administrator's connection, shared by the tests of the suite. It is created after the server
// and deleted before it, and it keeps its own rights even while a test makes another user's
// session current.
LocalServerLogin::TSession *Session = nullptr;

// Keys from the server's counters; the encryption the server shares.
class TAdminGlobals : public TServerKeyGlobals<TSearchTestGlobals> {
public:
    using TServerKeyGlobals::TServerKeyGlobals;

protected:
    void OnNeedEncryption(TInterfacePtr<IZOLTEncryption> &Encryption) override {
        Encryption = NewInterfaced<TKelvaEncryption>();
    }
};

// Runs one statement directly on the server under the given session, past the panel and its
// editors. What comes back is therefore the server's own judgement of that user's rights, and a
// refusal reaches the caller as an exception.
void Execute(LocalServerLogin::TSession &As, const QString &SQL) {
    TLegacySQLArray Batch;
    auto *Statement = new TLegacySQL;
    Statement->SetSQL(SQL);
    Batch.Add(Statement);
    CoLegacyDataSvc::Create(As.Message, As.Channel)->LegacyExecSQL(&Batch);
}

// What a call raised, "Class: message".
QString Raised(const std::function<void()> &Call) {
    try {
        Call();
    } catch (const Exception &E) {
        // The separator is added even when the message is empty, so a silent abort reads "EAbort:
        // " with the trailing blank. Exceptions not derived from Exception are not caught here and
        // pass through to the test.
        return E.ClassName() + QStringLiteral(": ") + E.Message();
    }
    return QStringLiteral("no exception");
}

// The server and the administrator's session live for the whole suite, while the panel is new for
// each test. Whatever one test saves is still on the server for the next, so the tests give their
// groups and users different names; a new test needs names of its own as well.
class ZOLTUserAdministration : public TZOLTGlobalsTest<TAdminGlobals, 1000, 760> {
protected:
    static void SetUpTestSuite() {
        Server = new LocalServerFixture;
        Session = new LocalServerLogin::TSession(*Server);
        ASSERT_TRUE(Session->LoggedIn);
        // The master list may already hold these permissions, so each is added only when LookUp
        // does not find it. "Test Charts" serves as a second right whose default value the tests
        // can check while they set the first one themselves.
        if (!ZOLTPermissionsMasterList()->LookUp(ConfigureGroupsAndUsers))
            ZOLTPermissionsMasterList()->AddPermissionExecute(ConfigureGroupsAndUsers,
                                                              ConfigureGroupsAndUsers);
        if (!ZOLTPermissionsMasterList()->LookUp(QStringLiteral("Test Charts")))
            ZOLTPermissionsMasterList()->AddPermissionModify(QStringLiteral("Test Charts"),
                                                             QStringLiteral("Charts"));
    }
    static void TearDownTestSuite() {
        // The session goes first because it is a connection to the server object deleted next.
        delete Session;
        delete Server;
    }
    void SetUp() override {
        // The base class has to run first: the lines below use the globals, the owner and the main
        // window.
        TZOLTGlobalsTest::SetUp();
        FGlobals->UseSession(Session->Message, Session->Channel);
        // Gives the client's own login the same value that the first test gives its "Nurses"
        // group, whose member may then change roles on the server.
        Login().Values[ConfigureGroupsAndUsers] = 17;
        Handler.SetMainForm(nullptr);
        Panel = TfrmZOLTForm::Create<TfrmZOLTConfigUserManagement>(FOwner.get());
        Panel->SetFormHandler(&Handler);
        Host = new QWidget(Main);
        Panel->Prepare(Host);
    }
    void TearDown() override {
        FreeReleased();
        TZOLTGlobalsTest::TearDown();
        // A test can make a session of its own current, as the refused save does with Sam's, and
        // such a session is a local of the test body. Clearing the entry keeps it from reaching
        // the next test.
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    }

    template <class T> T *Opened() {
        T *Editor = Last<T>();
        // ASSERT_TRUE would not compile in a function that returns a value, so a missing window is
        // only recorded as a failure here and the null pointer is still returned.
        EXPECT_TRUE(Editor);
        return Editor;
    }
    // The caption of a data right's row in the group editor.
    static QString DataRightCaption(TfrmZOLTGroupEditor &Editor, const QString &Key) {
        // Rows are matched by the key kept in the first column's user data, not by the text shown.
        // A key without a row gives an empty string, which then fails the caller's comparison with
        // the expected caption.
        for (int I = 0; I < Editor.tlsData->topLevelItemCount(); ++I)
            if (QTreeWidgetItem *Line = Editor.tlsData->topLevelItem(I);
                Line->data(0, Qt::UserRole).toString() == Key)
                return Line->text(0);
        return QString();
    }
    // A new group through the panel, with the given rights; its ID.
    int AddGroup(const QString &Name, int Configure) {
        // The menu action opens the editor on the panel's own data, so saving the editor only adds
        // a pending row to cdsGroups. The row already has its ID at that point, which lets a user
        // be put into the group before anything is stored. The caller has to call Panel->Save()
        // for the server to learn of it.
        Panel->itmGroupAdd->trigger();
        auto *Editor = Opened<TfrmZOLTGroupEditor>();
        TDataSet *Groups = Editor->dsrMain->DataSet();
        Groups->FieldByName(QStringLiteral("GroupName"))->SetAsString(Name);
        EXPECT_EQ(Editor->PermissionValue(QStringLiteral("Test Charts")), 15)
            << "a new group starts at the registered defaults";
        // The users' and groups' data are rights of their own.
        for (const auto &[Key, Caption] : {std::pair{"USER", "User"}, {"GROUPS", "Groups"}}) {
            EXPECT_EQ(Editor->PermissionValue(QLatin1String(Key)), 15) << Key;
            EXPECT_EQ(DataRightCaption(*Editor, QLatin1String(Key)), QLatin1String(Caption));
        }
        Editor->SetPermissionValue(ConfigureGroupsAndUsers, Configure);
        EXPECT_TRUE(Editor->Save(true, false, true));
        FreeReleased();
        EXPECT_TRUE(Panel->cdsGroups->Locate(QStringLiteral("GroupName"), Variant(Name)));
        return Panel->cdsGroups->FieldByName(QStringLiteral("GroupID"))->AsInteger();
    }
    // A new user of the group through the panel; its ID.
    int AddUser(const QString &Name, int GroupID, const QString &Password) {
        Panel->itmUserAdd->trigger();
        auto *Editor = Opened<TfrmZOLTUserEditor>();
        TDataSet *Users = Editor->dsrMain->DataSet();
        Users->FieldByName(QStringLiteral("UserName"))->SetAsString(Name);
        Users->FieldByName(QStringLiteral("GroupID"))->SetAsInteger(GroupID);
        // The password goes into the edit box and not into a field of the data set. The panel
        // keeps it among its pending passwords until its Save hands it to the server.
        Editor->edtPassword->setText(Password);
        EXPECT_TRUE(Editor->Save(true, false, true));
        FreeReleased();
        // With the filter on, Locate would find only users that pass it, and the new user may
        // belong to a group other than the one shown. The filter is not switched back on here;
        // tests that go on to edit a user locate the group and call GroupChanged first.
        Panel->cdsUsers->SetFiltered(false);
        EXPECT_TRUE(Panel->cdsUsers->Locate(QStringLiteral("UserName"), Variant(Name)));
        return Panel->cdsUsers->FieldByName(QStringLiteral("UserID"))->AsInteger();
    }
    // A new role through the panel.
    void AddRole(const QString &Name) {
        Panel->itmRoleAdd->trigger();
        auto *Editor = Opened<TfrmZOLTRoleEditor>();
        Editor->dsrMain->DataSet()->FieldByName(QStringLiteral("ROLENAME"))->SetAsString(Name);
        EXPECT_TRUE(Editor->Save(true, false, true));
        FreeReleased();
    }
    // The first column of the query's rows on the server.
    static QStringList Stored(const QString &SQL) {
        // Asks the server and not the panel's data sets, so changes still pending in the panel do
        // not appear in the result. That makes it the check for whether something was really
        // written.
        TStringList List;
        ZOLTAdminFillNames(SQL, List, false);
        return List.ToStringList();
    }
    bool LogsIn(const QString &Name, const QString &Password) {
        // The session is a temporary that ends with this statement, so a successful attempt leaves
        // no connection behind.
        return LocalServerLogin::TSession(*Server, Name, Password).LoggedIn;
    }

    static inline LocalServerFixture *Server = nullptr;
    TZOLTFormHandler Handler;
    TfrmZOLTConfigUserManagement *Panel = nullptr;
    QWidget *Host = nullptr;
};

} // namespace

TEST_F(ZOLTUserAdministration, AGroupAndItsUserReachTheServerOnlyWithThePanelsSave) {
    const int GroupID = AddGroup(QStringLiteral("Nurses"), 17);
    const int UserID = AddUser(QStringLiteral("nina"), GroupID, QStringLiteral("nurse pass 1"));
    ASSERT_GT(UserID, 1);
    EXPECT_FALSE(LogsIn(QStringLiteral("nina"), QStringLiteral("nurse pass 1")))
        << "nothing is stored before the panel saves";

    Panel->Save();
    EXPECT_TRUE(Panel->PendingPasswords().isEmpty());
    // This login has to follow the panel's Save, since before it the server knows neither the user
    // nor her password.
    LocalServerLogin::TSession Nina(*Server, QStringLiteral("nina"),
                                    QStringLiteral("nurse pass 1"));
    ASSERT_TRUE(Nina.LoggedIn);
    // The group's record is the server's too: the right lets her administer users.
    EXPECT_EQ(Raised([&] {
                  Execute(Nina, QStringLiteral("INSERT INTO Roles (ROLENAME) VALUES ('Triage')"));
              }),
              QStringLiteral("no exception"));

    // Front desk has no such right; the server refuses the same writes.
    LocalServerLogin::TSession Desk(
        *Server, QStringLiteral("frontdesk"),
        LocalServerLogin::GeneratedPassword(*Server, QStringLiteral("frontdesk")));
    ASSERT_TRUE(Desk.LoggedIn);
    // Each statement aims at a different table: Roles, Users and DBCONFIG. The second is a user
    // trying to move herself into group 1, the administrators, which would otherwise be a way to
    // gain the missing right.
    for (const char *SQL :
         {"INSERT INTO Roles (ROLENAME) VALUES ('Mine')",
          "UPDATE Users SET GroupID = 1 WHERE UserName = 'frontdesk'", "DELETE FROM DBCONFIG"})
        EXPECT_TRUE(
            Raised([&] { Execute(Desk, QString::fromLatin1(SQL)); }).startsWith(NotAuthorized))
            << SQL;
}

TEST_F(ZOLTUserAdministration, APasswordIsUnchangedWhenEmptyRefusedWhenShortAndChangedOtherwise) {
    const int GroupID = AddGroup(QStringLiteral("Billing"), 16);
    const int UserID = AddUser(QStringLiteral("bill"), GroupID, QStringLiteral("first pass 1"));
    Panel->Save();
    ASSERT_TRUE(LogsIn(QStringLiteral("bill"), QStringLiteral("first pass 1")));

    // An ASSERT that fails in here leaves only the lambda, and the test goes on after the call.
    // The group is located and GroupChanged called first so that the panel shows that group's
    // users before Bill is looked up among them.
    auto EditBill = [&](const QString &Password) {
        ASSERT_TRUE(Panel->cdsGroups->Locate(QStringLiteral("GroupID"), Variant(GroupID)));
        Panel->GroupChanged();
        ASSERT_TRUE(Panel->cdsUsers->Locate(QStringLiteral("UserID"), Variant(UserID)));
        Panel->itmUserEdit->trigger();
        auto *Editor = Opened<TfrmZOLTUserEditor>();
        EXPECT_TRUE(Editor->edtPassword->text().isEmpty()) << "the stored password never shows";
        // The first name is changed along with the password, so the editor has a change to save
        // even when the password is empty. The first call thereby stores "Bill", the value the
        // refused attempts below are compared with.
        Editor->dsrMain->DataSet()->Edit();
        Editor->dsrMain->DataSet()
            ->FieldByName(QStringLiteral("FirstName"))
            ->SetAsString(QStringLiteral("Bill"));
        Editor->edtPassword->setText(Password);
        EXPECT_TRUE(Editor->Save(true, false, true));
        FreeReleased();
    };
    EditBill(QString());
    Panel->Save();
    EXPECT_TRUE(LogsIn(QStringLiteral("bill"), QStringLiteral("first pass 1")));

    // Shorter than the server's minimum: refused at the box before anything is written, in the
    // panel's editor and in one on its own alike.
    const QString FirstNameOfBill =
        QStringLiteral("SELECT FirstName FROM Users WHERE UserID = %1").arg(UserID);
    for (const bool OnItsOwn : {false, true}) {
        SCOPED_TRACE(OnItsOwn ? "on its own" : "in the panel");
        TfrmZOLTUserEditor *Editor = nullptr;
        if (OnItsOwn) {
            Editor = TfrmZOLTForm::CreateMDI<TfrmZOLTUserEditor>(&Application());
            Editor->Edit(UserID, Main);
        } else {
            ASSERT_TRUE(Panel->cdsGroups->Locate(QStringLiteral("GroupID"), Variant(GroupID)));
            Panel->GroupChanged();
            ASSERT_TRUE(Panel->cdsUsers->Locate(QStringLiteral("UserID"), Variant(UserID)));
            Panel->itmUserEdit->trigger();
            Editor = Opened<TfrmZOLTUserEditor>();
        }
        ASSERT_TRUE(Editor);
        // Gives the refused save something it could wrongly write: if the name were stored
        // although the password is refused, the query below would no longer return "Bill".
        TypeKeys(Editor->edtFirstName, QStringLiteral("iam"));
        // Five characters, and seven bytes in UTF-8 because two of them take two bytes each, so
        // the text is under the minimum of eight by either count.
        TypeKeys(Editor->edtPassword, QStringLiteral("küß5x"));
        EXPECT_FALSE(Editor->Save(true, false, true));
        ASSERT_EQ(Editor->bhmZOLT->Count(), 1);
        EXPECT_EQ(Editor->bhmZOLT->Balloons(0)->PrimaryMessage(),
                  QStringLiteral("The password must have at least 8 characters.  Please enter a "
                                 "longer one."));
        EXPECT_FALSE(Editor->Releasing()) << "the editor stays open";
        {
            // Cancel is clicked while typed changes are still in the editor, and Yes is ready as
            // the answer to its question. The block limits the prepared answer to this click.
            TMessageBoxAnswerer Answers({mrYes});
            Editor->bbnCancel->Click();
        }
        FreeReleased();
        EXPECT_EQ(Stored(FirstNameOfBill), QStringList({"Bill"}));
    }
    // Saving the panel now shows that the cancelled attempts left nothing behind in it: no
    // password is pending, the name is still "Bill" and the old password still works.
    Panel->Save();
    EXPECT_TRUE(Panel->PendingPasswords().isEmpty());
    EXPECT_EQ(Stored(FirstNameOfBill), QStringList({"Bill"}));
    EXPECT_TRUE(LogsIn(QStringLiteral("bill"), QStringLiteral("first pass 1")));

    EditBill(QStringLiteral("second pass 2"));
    Panel->Save();
    EXPECT_FALSE(LogsIn(QStringLiteral("bill"), QStringLiteral("first pass 1")));
    EXPECT_TRUE(LogsIn(QStringLiteral("bill"), QStringLiteral("second pass 2")));
}

TEST_F(ZOLTUserAdministration, DeleteGroupRemovesOnlyAnEmptyGroupThatIsNotTheAdministrators) {
    const int Empty = AddGroup(QStringLiteral("Temporary"), 16);
    const int Used = AddGroup(QStringLiteral("Used"), 16);
    AddUser(QStringLiteral("user of used"), Used, QStringLiteral("used pass 1"));
    Panel->Save();

    // The answers are used in order by the calls that show a box. DeleteGroup(0) raises before
    // showing one, so the first OK belongs to group 1, the second to the group that still has a
    // user, and the Yes to the confirmation for the empty group. Hence three boxes for four calls.
    TMessageBoxAnswerer Answers({mrOk, mrOk, mrYes});
    EXPECT_EQ(Raised([] { DeleteGroup(0, false, nullptr); }),
              QStringLiteral("Exception: DeleteGroup: Group delete requires ID!"));
    EXPECT_FALSE(DeleteGroup(1, false, Panel));
    // Group 1 is turned down with a false result, but a group in use ends in a silent abort after
    // its message, so this call has to be wrapped in Raised.
    EXPECT_EQ(Raised([&] { DeleteGroup(Used, false, Panel); }), QStringLiteral("EAbort: "));
    EXPECT_TRUE(DeleteGroup(Empty, true, Panel));
    ASSERT_EQ(Answers.Shown.size(), 3);
    EXPECT_TRUE(Answers.Shown[0].contains(QStringLiteral("\"Administrators\"")));
    EXPECT_TRUE(Answers.Shown[2].startsWith(QStringLiteral("Confirm Delete")));

    // The deletion also waits in the panel, so the permission values can be expected to be gone
    // from the server only after this Save.
    Panel->Save();
    TStringList Left;
    CoLegacySvc::Create(Session->Message, Session->Channel);
    EXPECT_TRUE(CoLegacySvc::Create(Session->Message, Session->Channel)
                    ->ReadConfig(QStringLiteral("PERMISSION"), Empty)
                    .isEmpty())
        << "the group's values went with it";
    EXPECT_FALSE(Panel->cdsGroups->Locate(QStringLiteral("GroupID"), Variant(Empty)));
}

TEST_F(ZOLTUserAdministration, TheGroupEditorRefusesGroupOneAndTakenNamesButNotACaseChange) {
    const int GroupID = AddGroup(QStringLiteral("Front Office"), 16);
    {
        TMessageBoxAnswerer Answers({mrOk});
        auto *Editor = TfrmZOLTForm::CreateMDIModal<TfrmZOLTGroupEditor>(Panel, &Handler);
        EXPECT_FALSE(Editor->Edit(1, Panel));
        ASSERT_EQ(Answers.Shown.size(), 1);
        EXPECT_TRUE(Answers.Shown[0].contains(QStringLiteral("cannot be modified or deleted")));
        FreeReleased();
    }
    // Tries a name without keeping it: the name is set in the editor's data, CheckValidity judges
    // it, and Cancel(true) drops the edit. Each call therefore starts from "Front Office" again,
    // and the two results do not depend on each other.
    auto Rename = [&](const QString &Name) {
        EXPECT_TRUE(Panel->cdsGroups->Locate(QStringLiteral("GroupID"), Variant(GroupID)));
        Panel->itmGroupEdit->trigger();
        auto *Editor = Opened<TfrmZOLTGroupEditor>();
        Editor->dsrMain->DataSet()->Edit();
        Editor->dsrMain->DataSet()->FieldByName(QStringLiteral("GroupName"))->SetAsString(Name);
        const bool Valid = Editor->CheckValidity();
        Editor->Cancel(true);
        FreeReleased();
        return Valid;
    };
    // Relies on the server's data already holding a group whose name differs from this one only in
    // case.
    EXPECT_FALSE(Rename(QStringLiteral("STAFF"))) << "another group's name in another case";
    // The name matches "Front Office" when case is ignored, so it passes only because the check
    // leaves out the row being edited.
    EXPECT_TRUE(Rename(QStringLiteral("FRONT OFFICE"))) << "its own name in another case";
}

// Outside the panel the editor keeps the group's permission record itself: "Save and Add"
// opens it again in the same window, and two windows hold one each.
TEST_F(ZOLTUserAdministration,
       AStandAloneGroupEditorOpensItsPermissionRecordAgainAndBesideAnother) {
    // Collects exceptions raised while a click is handled, which would not reach the test body by
    // themselves. It has to exist before the button is clicked.
    TCaughtExceptions Caught;
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmZOLTGroupEditor>(&Application());
    // A QPointer becomes null when its object is destroyed, so the check after "Save and Add"
    // shows that the window survived before Editor is used again.
    QPointer<TfrmZOLTGroupEditor> Open = Editor;
    Editor->Add(Main);
    auto Fill = [&](const QString &Name, int Configure) {
        Editor->dsrMain->DataSet()->FieldByName(QStringLiteral("GroupName"))->SetAsString(Name);
        Editor->SetPermissionValue(ConfigureGroupsAndUsers, Configure);
    };
    // This group gets 16 and the next one 17. The different values make it visible at the end if
    // the two windows shared or swapped their permission records.
    Fill(QStringLiteral("Night Shift"), 16);
    Editor->bbnSaveAndAdd->Click();
    ASSERT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(Open);
    EXPECT_EQ(Editor->dsrMain->DataSet()->State(), TDataSetState::dsInsert);
    EXPECT_EQ(Editor->PermissionValue(QStringLiteral("Test Charts")), 15) << "the defaults again";
    Fill(QStringLiteral("Weekend"), 17);
    ASSERT_TRUE(Editor->Save(true, false, true));
    FreeReleased();

    // Both are stored: the panel's groups read again.
    Panel->cdsGroups->Close();
    Panel->cdsGroups->Open();
    // A name that is not found gives 0, which the check for an ID above 1 then reports.
    auto GroupID = [this](const char *Name) {
        return Panel->cdsGroups->Locate(QStringLiteral("GroupName"), Variant(QLatin1String(Name)))
                   ? Panel->cdsGroups->FieldByName(QStringLiteral("GroupID"))->AsInteger()
                   : 0;
    };
    const int Night = GroupID("Night Shift");
    const int Weekend = GroupID("Weekend");
    ASSERT_GT(Night, 1);
    ASSERT_GT(Weekend, Night);
    auto *First = TfrmZOLTForm::CreateMDI<TfrmZOLTGroupEditor>(&Application());
    auto *Second = TfrmZOLTForm::CreateMDI<TfrmZOLTGroupEditor>(&Application());
    // Both windows are opened before either value is read, so the first record has to stay intact
    // while the second is loaded.
    First->Edit(Night, Main);
    Second->Edit(Weekend, Main);
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(First->PermissionValue(ConfigureGroupsAndUsers), 16);
    EXPECT_EQ(Second->PermissionValue(ConfigureGroupsAndUsers), 17);
}

TEST_F(ZOLTUserAdministration, ARefusedSaveLeavesTheWindowOpenWithEveryChangePending) {
    const int GroupID = AddGroup(QStringLiteral("Supervisors"), 17);
    AddUser(QStringLiteral("sam"), GroupID, QStringLiteral("super pass 1"));
    const int Olive = AddUser(QStringLiteral("olive"), GroupID, QStringLiteral("olive pass 1"));
    // Sam has to be stored on the server before he can log in on the next line.
    Panel->Save();
    LocalServerLogin::TSession Sam(*Server, QStringLiteral("sam"), QStringLiteral("super pass 1"));
    ASSERT_TRUE(Sam.LoggedIn);
    // From here on the client's calls go out under Sam's session and with his rights. The
    // administrator's connection is still used where it is passed explicitly, as in MoveSam.
    ZOLTServiceList()->SetCurrent(Sam.Message, Sam.Channel);

    // Sam opens user management in the configuration window: a new role, olive made inactive.
    ConfigureTest::OfferProgram(*FGlobals);
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmZOLTConfigure>(&Application());
    Form->Open(QLatin1String(ConfigureTest::UserManagementType), Main);
    // Panel now points to the panel inside the configuration window instead of the one made in
    // SetUp, so helpers such as AddRole work on the window whose OK button is tested.
    Panel = Form->pnlPanelHost->findChild<TfrmZOLTConfigUserManagement *>();
    ASSERT_TRUE(Panel);
    AddRole(QStringLiteral("Night Shift"));
    ASSERT_TRUE(Panel->cdsGroups->Locate(QStringLiteral("GroupID"), Variant(GroupID)));
    Panel->GroupChanged();
    ASSERT_TRUE(Panel->cdsUsers->Locate(QStringLiteral("UserID"), Variant(Olive)));
    // Deleting a user through the panel marks the row inactive and does not remove it, which is
    // why the checks below read UserInactive for "T".
    Panel->itmUserDelete->trigger();

    // Meanwhile the administrator moves Sam to a group without the right.
    const auto MoveSam = [&](const QString &Group) {
        Execute(*Session,
                QStringLiteral("UPDATE Users SET GroupID = %1 WHERE UserName = 'sam'").arg(Group));
    };
    MoveSam(QStringLiteral("(SELECT GroupID FROM Users WHERE UserName = 'frontdesk')"));
    const QString InactiveOlive =
        QStringLiteral("SELECT UserInactive FROM Users WHERE UserID = %1").arg(Olive);
    {
        TCaughtExceptions Caught;
        // Sam logged in while he still had the right and has not logged in again. That this save
        // is refused shows the server goes by his present group and not by the one he had at
        // login.
        Form->bbnOk->click();
        ASSERT_EQ(Caught.Messages.size(), 1);
        EXPECT_TRUE(Caught.Messages[0].startsWith(
            QStringLiteral("The changes to groups, users and roles could not be saved")))
            << Caught.Messages[0].toStdString();
        EXPECT_TRUE(Caught.Messages[0].contains(
            QStringLiteral("\n\nYou do not have permission to change the table \"")))
            << "the server's reason";
    }
    FreeReleased();
    EXPECT_EQ(Last<TfrmZOLTConfigure>(), Form) << "the window stays open";
    // Both data sets must still count changes, because the second OK sends these same edits again
    // without their being entered anew. The queries below confirm that neither the role nor the
    // inactive mark was stored in part.
    EXPECT_GT(Panel->cdsRoles->ChangeCount(), 0);
    EXPECT_GT(Panel->cdsUsers->ChangeCount(), 0);
    EXPECT_FALSE(Stored(QStringLiteral("SELECT ROLENAME FROM Roles"))
                     .contains(QStringLiteral("Night Shift")));
    EXPECT_NE(Stored(InactiveOlive), QStringList({"T"}));

    // The right given back, OK again stores everything.
    MoveSam(QString::number(GroupID));
    {
        TCaughtExceptions Caught;
        Form->bbnOk->click();
        EXPECT_TRUE(Caught.Messages.isEmpty())
            << Caught.Messages.join(QLatin1Char('|')).toStdString();
    }
    FreeReleased();
    // After a successful save the window closes and FreeReleased frees it, so no configuration
    // window is found any more; after the refusal above the same lookup still returned Form.
    EXPECT_EQ(Last<TfrmZOLTConfigure>(), nullptr);
    EXPECT_TRUE(Stored(QStringLiteral("SELECT ROLENAME FROM Roles"))
                    .contains(QStringLiteral("Night Shift")));
    EXPECT_EQ(Stored(InactiveOlive), QStringList({"T"}));
}
