// The user lookups and the log against KVLocalServer: the user-type names, the user-row lookups
// (each read once while it stays the same), the user search in select mode with its criteria
// bound, and the log of changes that other sessions made, searched by day, user and key,
// behind "View Log" on the client and on the server.

#include "ZOLTSearchTestSupport.h"

#include "ExceptionText.h"
#include "LocalServerFixture.h"
#include "LocalServerSession.h"
#include "DemoLocations.h"
#include "WaitFor.h"

#include "uKelvaEditorDA.h"
#include "uLogManager.h"
#include "uUserData.h"
#include "uUserEditor.h"
#include "uUserManager.h"
#include "uZOLTSelectDataFrame.h"
#include "uZOLTServiceList.h"
#include "uuserinclude.h"

#include "KelDBIDComboBox.h"
#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "uZOLTDatabaseAbstractLayer.h"

#include "UI/DBGrid.h"
#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RO/Proxy.h"
#include "RTL/DateTime.h"
#include "RTL/Strings.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// A session of another workstation, writing through the legacy SQL and the data tables.
struct TOtherSession : LocalServerLogin::TSession {
    using LocalServerLogin::TSession::TSession;
    // Sends the statement as a batch of one over this session's own message and channel, so the
    // server logs the change under this session's user.
    void Execute(const QString &Sql) {
        TLegacySQLArray Batch;
        auto Statement = std::make_unique<TLegacySQL>();
        Statement->SetSQL(Sql);
        // release() gives the statement up, so from here on only the batch holds it.
        Batch.Add(Statement.release());
        CoLegacyDataSvc::Create(Message, Channel)->LegacyExecSQL(&Batch);
    }
    // Reads the log as a client of its own would: a table of the log service.
    int LogRows() {
        // The adapter points to the service and the table to the adapter. Declared in this order
        // they are destroyed in reverse, so none outlives what it points to.
        TRORemoteService Service(Message, Channel);
        Service.SetServiceName(QStringLiteral("LogSvc"));
        TDARemoteDataAdapter Adapter;
        Adapter.SetRemoteService(&Service);
        TDAMemDataTable Table;
        Table.SetLogicalName(QStringLiteral("LogManager"));
        Table.SetRemoteDataAdapter(&Adapter);
        // Opening sends the request; a refusal by the server leaves this method as an exception,
        // and the refusal test below reads its message.
        Table.Open();
        return Table.RecordCount();
    }
};

// One server and one database file serve the whole suite, so a row written by one test is there
// for the tests after it. The user editor test turns user 10 from a provider into a nurse and
// clears the doctor link; it stands last because earlier tests expect type P and doctor 7.
class UserLookupsAndLog : public ZOLTSearchTest {
protected:
    static void SetUpTestSuite() {
        // The server's days are the client's: both in one zone.
        qputenv("TZ", "UTC");
        // TZ is set before the fixture is made, so a process started there inherits the zone;
        // tzset makes this process's C library take it up as well.
        tzset();
        Server = new LocalServerFixture;
        Admin = new TOtherSession(*Server, QStringLiteral("admin"),
                                  LocalServerLogin::AdministratorPassword(*Server));
        FrontDesk = new TOtherSession(
            *Server, QStringLiteral("frontdesk"),
            LocalServerLogin::GeneratedPassword(*Server, QStringLiteral("frontdesk")));
        // The demo users as the tests need them: the front desk is a provider linked to doctor 7
        // with an e-mail address, and two more users, one of them inactive.
        OnFile(QStringLiteral("INSERT INTO EmailSet (EMAILSETID, EMAILADDRESS) VALUES (1, "
                              "'desk@example.test')"));
        // Refers to e-mail set 1, inserted just before; the lookup by e-mail address reaches user
        // 10 through this link.
        OnFile(QStringLiteral("UPDATE Users SET UserType = 'P', DetailID = 7, EmailSetID = 1 "
                              "WHERE UserID = 10"));
        // The doubled quotes are SQL escapes: 'o''neil' is stored as o'neil. The quote in the name
        // is wanted, as the lookup and search tests use it.
        OnFile(QStringLiteral("INSERT INTO Users (UserID, UserName, GroupID, FirstName, LastName, "
                              "UserType, UserInactive) VALUES (3, 'o''neil', 2, 'Pat', "
                              "'O''Neil', 'n', 'F'), (4, 'gone', 2, 'Old', 'Hand', 'X', 'T')"));
    }
    // The sessions go before the server they are connected to.
    static void TearDownTestSuite() {
        delete FrontDesk;
        delete Admin;
        delete Server;
    }
    void SetUp() override {
        ZOLTSearchTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so a failed login is reported
        // here and not as a string of odd results later.
        ASSERT_TRUE(Admin->LoggedIn);
        ASSERT_TRUE(FrontDesk->LoggedIn);
        // The lookups and windows under test work as the administrator; the front desk's session
        // stays apart and plays the other workstation.
        ZOLTServiceList()->SetCurrent(Admin->Message, Admin->Channel);
        // 17 lets the client open the log and 16 does not. It is set before each test because the
        // refusal test lowers it.
        Login().Values[ViewLogPermission()] = 17;
    }
    // The base is torn down while the service list still points to a live session. The list is
    // cleared afterwards, so it keeps no pointer to a session that is deleted at the end of the
    // suite.
    void TearDown() override {
        ZOLTSearchTest::TearDown();
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    }

    // Straight into the server's file, for rows no client operation makes.
    static void OnFile(const QString &Sql, const QVariantList &Values = {}) {
        // A fresh name for each call, because adding a Qt connection under a name in use would
        // replace the existing one.
        const QString Name = QUuid::createUuid().toString();
        {
            // The inner block destroys the query and the database handle before removeDatabase
            // runs; Qt wants no handle or query of a connection left when it is removed.
            QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Name);
            Db.setDatabaseName(Server->DatabaseFile());
            // The server works on the same file, so a lock it holds is waited for, up to 5000 ms,
            // before the statement fails.
            Db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
            // A failed ASSERT returns from this function only: the test is marked as failed, but
            // its caller carries on with the next line.
            ASSERT_TRUE(Db.open());
            QSqlQuery Query(Db);
            ASSERT_TRUE(Query.prepare(Sql)) << Query.lastError().text().toStdString();
            // Bound by position, so the values must come in the order of the question marks in the
            // statement.
            for (const QVariant &Value : Values)
                Query.addBindValue(Value);
            ASSERT_TRUE(Query.exec()) << Query.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase(Name);
    }

    // Counts the calls in all that the server has written to its error output so far. The number
    // grows over the whole suite, so only the difference between two readings means anything.
    static int LegacyCalls() {
        return int(Server->ErrorOutput().count(QStringLiteral("LegacyDataSvc.GetLegacyData ")));
    }

    // Gives the field's displayed text for each row, in row order. A closed data set gives an
    // empty list, just as one without rows does. The walk leaves the cursor at the end, so a
    // caller that wants a certain row must move there first.
    static QStringList Column(TDataSet *Data, const QString &Field) {
        QStringList Result;
        if (!Data->Active())
            return Result;
        for (Data->First(); !Data->Eof(); Data->Next())
            Result << Data->FieldByName(Field)->DisplayText();
        return Result;
    }

    // Manage checks the permission to view the log and throws when it isn't granted, so this is
    // for tests in which it is.
    TfrmLogManager *NewLog() {
        auto *Form = TfrmZOLTForm::CreateMDISizeable<TfrmLogManager>(&Application());
        Form->Manage(Main);
        return Form;
    }

    // Static because gtest builds a new fixture object for each test, while the server and its
    // sessions are to last for the suite.
    static inline LocalServerFixture *Server = nullptr;
    static inline TOtherSession *Admin = nullptr;
    static inline TOtherSession *FrontDesk = nullptr;
};

TEST_F(UserLookupsAndLog, UserTypeNamesAndTheTypeBox) {
    // The pairs P and p, and the small b, show that letter case doesn't count. The longer code
    // Other gets the name of O, and an unlisted or empty code gives Unknown rather than an empty
    // name.
    const struct {
        const char *Code;
        const char *Name;
    } Cases[] = {{"P", "Provider"},      {"p", "Provider"},        {"Q", "Nurse Practitioner"},
                 {"b", "Billing Staff"}, {"Other", "Other Staff"}, {"X", "Unknown"},
                 {"", "Unknown"}};
    for (const auto &C : Cases)
        EXPECT_EQ(GetUserTypeName(QLatin1String(C.Code)), QLatin1String(C.Name)) << C.Code;

    TKelDBIDComboBox Box;
    FillUserTypeComboBox(&Box);
    FillUserTypeComboBox(&Box);
    EXPECT_EQ(Box.Items()->CommaText(), QStringLiteral("P,N,Q,R,B,S,T,O")) << "replaced, not added";
    // Indexes count from 0 through the list above: 2 is Q and 7 is O.
    EXPECT_EQ(Box.ShowText(2), QStringLiteral("Nurse Practitioner"));
    EXPECT_EQ(Box.ShowText(7), QStringLiteral("Other Staff"));
}

TEST_F(UserLookupsAndLog, UserRowLookupsReadOnceAndCloseWhenNothingIsFound) {
    TdatUserData Data;
    // Taken first, as the output already holds the calls of earlier tests.
    const int Before = LegacyCalls();
    ASSERT_TRUE(Data.LookupUser(10));
    ASSERT_TRUE(Data.LookupUser(10));
    EXPECT_EQ(LegacyCalls() - Before, 1) << "the same user is not read again";
    EXPECT_EQ(Data.qryUser->FieldByName(QStringLiteral("UserName"))->AsString(), "frontdesk");
    EXPECT_EQ(Data.qryUser->FieldByName(QStringLiteral("DetailID"))->AsInteger(), 7);

    // A lookup that finds nothing closes the query, so the row of user 10 can't be mistaken for
    // that of 999. The next lookup, for user 1, has to open it again.
    EXPECT_FALSE(Data.LookupUser(999));
    EXPECT_FALSE(Data.qryUser->Active());
    EXPECT_TRUE(Data.LookupUser(1));
    EXPECT_EQ(Data.qryUser->FieldByName(QStringLiteral("UserName"))->AsString(), "admin");

    // The quote would end an SQL literal if the name were pasted into the statement as it is.
    ASSERT_TRUE(Data.LookupUserByUserName(QStringLiteral("o'neil")));
    EXPECT_EQ(Data.qryUserByUserName->FieldByName(QStringLiteral("UserID"))->AsInteger(), 3);
    ASSERT_TRUE(Data.LookupUserByEmail(QStringLiteral("desk@example.test")));
    EXPECT_EQ(Data.qryUserByEmail->FieldByName(QStringLiteral("UserID"))->AsInteger(), 10);
    EXPECT_FALSE(Data.LookupUserByEmail(QStringLiteral("nobody@example.test")));

    // Both directions give -1 when there is no match, so a caller has to test for -1 and not for
    // 0.
    EXPECT_EQ(LookupUserIDByDetailID(7), 10);
    EXPECT_EQ(LookupUserIDByDetailID(8), -1) << "a doctor linked to no user";
    EXPECT_EQ(LookupUserIDByDetailID(0), -1) << "users linked to no doctor hold 0";
    // The way back from user to doctor: user 10 was linked to doctor 7 when the suite was set up.
    EXPECT_EQ(LookupDetailIDByUserID(10), 7);
    EXPECT_EQ(LookupDetailIDByUserID(999), -1);
}

TEST_F(UserLookupsAndLog, TheUserSearchBindsItsCriteriaAndHandsTheChosenUserOver) {
    // Takes what the search hands over when a user is selected; its Received list is checked at
    // the end.
    TSelectReceiver &Receiver = NewReceiver();
    ASSERT_TRUE(SelectUser(Main, &Receiver));
    auto *Form = Last<TfrmUserManager>();
    ASSERT_TRUE(Form);
    EXPECT_FALSE(Form->cdsSearch->Active()) << "results are not shown at once";
    EXPECT_EQ(Form->rowActiveStatus->Text(), QStringLiteral("Active Only"));
    EXPECT_TRUE(SelectUser(Main, &Receiver)) << "the open search comes forward";
    EXPECT_EQ(Last<TfrmUserManager>(), Form);

    // An empty name sets no limit. The percent sign finds nobody, so it is looked for as a
    // character and not as a wildcard. ON matches inside the name whatever its case: frONtdesk and
    // gONe, but not o'neil, where the quote stands between the two letters.
    const struct {
        const char *UserName;
        const char *Status;
        QStringList Found;
    } Cases[] = {{"", "Active Only", {"admin", "frontdesk", "o'neil"}},
                 {"'", "Active Only", {"o'neil"}},
                 {"%", "Any", {}},
                 {"", "Inactive Only", {"gone"}},
                 {"ON", "Any", {"frontdesk", "gone"}}};
    for (const auto &C : Cases) {
        Form->rowUserName->SetText(QLatin1String(C.UserName));
        Form->rowActiveStatus->SetText(QLatin1String(C.Status));
        Form->itmSearch->trigger();
        QStringList Names = Column(Form->cdsSearch, QStringLiteral("UserName"));
        // Sorted because the test is about which users are found, not about their order.
        Names.sort();
        EXPECT_EQ(Names, C.Found) << C.UserName << " " << C.Status;
    }
    // Narrows the result to user 10, whose row is then the current one for the selection below.
    // The status is still Any from the last case.
    Form->rowUserName->SetText(QStringLiteral("front"));
    Form->itmSearch->trigger();
    ASSERT_EQ(Form->cdsSearch->RecordCount(), 1);
    // The row holds the type code P; the search shows its name beside it.
    EXPECT_EQ(Form->cdsSearch->FieldByName(QStringLiteral("UserTypeName"))->AsString(),
              QStringLiteral("Provider"));

    // In select mode the Add command only tells where users are added.
    TMessageBoxAnswerer Boxes({mrOk});
    Form->itmAdd->trigger();
    EXPECT_EQ(Boxes.Shown, QStringList{"Information|To add a user, go to the user configuration "
                                       "screen in Kelvaro options."});
    // Windows that have released themselves are destroyed here; without this step a search that
    // had closed could still be found by Last.
    FreeReleased();
    ASSERT_EQ(Last<TfrmUserManager>(), Form) << "the search stays open";

    // Hands the current row over: the receiver gets id 10 and then the end of the selection.
    Form->itmSelect->trigger();
    EXPECT_EQ(Receiver.Received, QStringList{"10 done"});
}

TEST_F(UserLookupsAndLog, TheLogListsWhatOtherSessionsChangedByUserAndKey) {
    // The front desk edits a location through the data tables (the server's own connection),
    // the administrator a user through legacy SQL (the SQL executor's).
    TDemoLocations Locations(FrontDesk->Message, FrontDesk->Channel);
    Locations.Table.Open();
    ASSERT_TRUE(Locations.Table.Locate(QStringLiteral("LOCATIONID"), Variant(2)));
    Locations.Table.Edit();
    Locations.Table.FieldByName(QStringLiteral("CITY"))->SetAsString(QStringLiteral("Shelbyville"));
    Locations.Table.Post();
    // Post only records the change in the local table; ApplyUpdates sends it to the server, where
    // it is logged.
    Locations.Table.ApplyUpdates();
    Admin->Execute(QStringLiteral("UPDATE Users SET FirstName = 'Fran' WHERE UserID = 3"));

    TfrmLogManager *Form = NewLog();
    // A new log window starts with today for both days, so the searches below take in the two
    // changes just made and leave out rows dated on other days.
    EXPECT_EQ(Form->rowStartDate->Date().Value(), Date().Value());
    EXPECT_EQ(Form->rowEndDate->Date().Value(), Date().Value());
    EXPECT_EQ(Form->rowUser->Text(), QStringLiteral("< Any >"));

    // Runs the search and returns three strings: the users, the change types and the keys, each
    // with its rows joined by commas. Without rows, all three are empty.
    const auto Search = [&](const QString &SubType) {
        Form->rowSubTypeID->SetText(SubType);
        Form->itmSearch->trigger();
        return QStringList{Column(Form->dtSearch, QStringLiteral("USERNAME")).join(','),
                           Column(Form->dtSearch, QStringLiteral("TYPEID")).join(','),
                           Column(Form->dtSearch, QStringLiteral("PRIMARYKEYVALUES")).join(',')};
    };
    // The log row may not be there as soon as the edit returns, so the search is repeated until
    // one appears. The user change was made last, hence it is the one waited for.
    ASSERT_TRUE(WaitFor([&] { return !Search(QStringLiteral("USER")).first().isEmpty(); }));
    // The exact match expects a single row. Another test that edited a location earlier on the
    // same day would add its user here too.
    EXPECT_EQ(Search(QStringLiteral("Locations")), (QStringList{"frontdesk", "Edit", "2"}));
    EXPECT_EQ(Search(QStringLiteral("USER")), (QStringList{"admin", "Edit", "3"}));

    Form->SetUser(10, QStringLiteral("frontdesk"));
    // An empty sub-type sets no limit, so this lists whatever the front desk changed today.
    EXPECT_EQ(Search(QString()).first(), QStringLiteral("frontdesk"));
    // Without a name the box shows Unknown, but the search still goes by id 1, as the next check
    // shows.
    Form->SetUser(1, QString());
    EXPECT_EQ(Form->rowUser->Text(), QStringLiteral("Unknown"));
    EXPECT_EQ(Search(QStringLiteral("Locations")).first(), QString()) << "not the admin's";

    // A record's own log, as an editor's View Log opens it: the same window, whatever the day.
    ASSERT_TRUE(KelvaChangeLogOpener());
    // The opener reuses the window, drops the user and the start day left from before, and
    // searches by itself: the rows are read below without triggering the search.
    KelvaChangeLogOpener()(QStringLiteral("Locations"), QStringLiteral("2"));
    EXPECT_EQ(Last<TfrmLogManager>(), Form);
    EXPECT_TRUE(Form->rowStartDate->IsNull());
    EXPECT_EQ(Form->SelectedUserID(), -1);
    EXPECT_EQ(Column(Form->dtSearch, QStringLiteral("USERNAME")), QStringList{"frontdesk"});
    EXPECT_TRUE(Form->memDetails->toPlainText().contains(QStringLiteral("Key: 2")));
}

TEST_F(UserLookupsAndLog, DaysAreWholeDaysAndLegacyRowsShowTheirUser) {
    // The whole part of a date value counts days and the fraction is the time: 23.75 / 24 is
    // 23:45, and 0.25 / 24 is 00:15 of the day it is added to.
    const double Day = EncodeDate(2021, 3, 14).Value();
    // A sub-type that only this test uses keeps the rows of other tests out of its results.
    const QString Kind = QStringLiteral("DayTest");
    // Late on the 14th by the front desk, early on the 15th from before the user migration.
    OnFile(QStringLiteral("INSERT INTO DataLog (LOGDATE, LOGTIME, USERID, LEGACYUSERID, TYPEID, "
                          "SUBTYPEID, PRIMARYKEYVALUES) VALUES (?, ?, 10, NULL, 'Edit', ?, 'late'),"
                          " (?, ?, 1, 3, 'Edit', ?, 'early')"),
           {Day, 23.75 / 24, Kind, Day + 1, 0.25 / 24, Kind});

    TfrmLogManager *Form = NewLog();
    Form->rowSubTypeID->SetText(Kind);
    // Both end days are included in full. Day to Day finds the row of 23:45 but not the one half
    // an hour later, at 00:15, which belongs to Day + 1; the day before holds neither.
    const struct {
        double Start, End;
        const char *Keys;
    } Cases[] = {{Day - 1, Day - 1, ""},
                 {Day, Day, "late"},
                 {Day + 1, Day + 1, "early"},
                 {Day, Day + 1, "early,late"}};
    for (const auto &C : Cases) {
        Form->rowStartDate->SetDate(TDateTime(C.Start));
        Form->rowEndDate->SetDate(TDateTime(C.End));
        Form->itmSearch->trigger();
        EXPECT_EQ(Column(Form->dtSearch, QStringLiteral("PRIMARYKEYVALUES")).join(','),
                  QLatin1String(C.Keys))
            << C.Start << ".." << C.End;
    }
    // Newest first: the early row of the 15th, its legacy user; then the front desk's.
    EXPECT_EQ(Column(Form->dtSearch, QStringLiteral("USERNAME")),
              (QStringList{"o'neil", "frontdesk"}));
    // Reading the column left the cursor at the end; the newest row is the first.
    Form->dtSearch->First();
    EXPECT_EQ(Form->dtSearch->FieldByName(QStringLiteral("LOGDATETIME"))->DisplayText(),
              QStringLiteral("03/15/2021 12:15 AM"));
    // The early row has user id 1 and legacy user id 3. Searching for 3 finds it, so the legacy id
    // goes before the other. The days are still those of the last case, 14 to 15 March.
    Form->SetUser(3, QStringLiteral("o'neil"));
    Form->rowPrimaryKey->SetText(QStringLiteral("early"));
    Form->itmSearch->trigger();
    EXPECT_EQ(Form->dtSearch->RecordCount(), 1) << "the legacy user is the row's user";
}

TEST_F(UserLookupsAndLog, TheUserCriterionComesFromTheUserSearch) {
    TfrmLogManager *Form = NewLog();
    // Button 0 opens the user search with this log window as its receiver, so the selection below
    // arrives in the user criterion. Button 1, further down, clears it.
    Form->UserButtonClick(0);
    auto *Users = Last<TfrmUserManager>();
    ASSERT_TRUE(Users);
    Users->rowUserName->SetText(QStringLiteral("front"));
    Users->itmSearch->trigger();
    // Hands over the id as well as the name: 10 goes to the search, frontdesk to the box.
    Users->itmSelect->trigger();
    EXPECT_EQ(Form->SelectedUserID(), 10);
    EXPECT_EQ(Form->rowUser->Text(), QStringLiteral("frontdesk"));
    Form->UserButtonClick(1);
    EXPECT_EQ(Form->SelectedUserID(), -1);
    EXPECT_EQ(Form->rowUser->Text(), QStringLiteral("< Any >"));
}

TEST_F(UserLookupsAndLog, WithoutViewLogTheLogIsRefusedByTheWindowAndTheServer) {
    Login().Values[ViewLogPermission()] = 16;
    // Not made by NewLog, because the exception from Manage has to be caught by MessageOf and the
    // form must be known before it is thrown.
    auto *Form = TfrmZOLTForm::CreateMDISizeable<TfrmLogManager>(&Application());
    // Becomes null when the form is deleted, so the check below never touches freed memory.
    QPointer<TfrmLogManager> Guard(Form);
    EXPECT_TRUE(MessageOf([&] { Form->Manage(Main); }).startsWith(QStringLiteral("EAbort")));
    // The window releases itself, which only destroys it here.
    FreeReleased();
    EXPECT_FALSE(Guard) << "the window closed";

    // A row of its own, so the check doesn't lean on what other tests logged.
    OnFile(QStringLiteral("INSERT INTO DataLog (LOGDATE, LOGTIME, USERID, TYPEID, SUBTYPEID, "
                          "PRIMARYKEYVALUES) VALUES (?, 0.5, 10, 'Edit', 'RefusalTest', 'own')"),
           {EncodeDate(2021, 3, 14).Value()});
    // The server denies what no value grants, whatever the clients' default.
    const auto Refused = [&] {
        return MessageOf([&] { FrontDesk->LogRows(); }).contains(QStringLiteral("view the log"));
    };
    // Checked before the loop writes any value for the group, as the first insert would end this
    // state.
    EXPECT_TRUE(Refused()) << "without a value";
    // The front desk stays logged in throughout, so each new value has to count at its next
    // request. The value is stored for group 2: 17 lets the session read the log, and 16 refuses
    // it again.
    for (const auto &[Value, Granted] : {std::pair{17, true}, std::pair{16, false}}) {
        OnFile(QStringLiteral("INSERT OR REPLACE INTO GroupPermissions (GroupID, PermissionKey, "
                              "PermissionValue) VALUES (2, 'View Log', %1)")
                   .arg(Value));
        EXPECT_EQ(Refused(), !Granted) << Value;
    }
    // Runs while the group's value is 16, which does not hold the administrator back. The row
    // inserted above makes sure there is something to count.
    EXPECT_GT(Admin->LogRows(), 0) << "administrators pass every check";
    // The file is shared by the suite, so the value is taken out again for the tests that follow.
    OnFile(QStringLiteral("DELETE FROM GroupPermissions WHERE PermissionKey = 'View Log'"));
}

// Stands in for the doctors' lookup: any integer-keyed kind does.
class TTestDoctorFrame final : public TZOLTSelectDataFrame {
public:
    using TZOLTSelectDataFrame::TZOLTSelectDataFrame;
    // Names a kind of data that the demo database holds, so the frame has something to list.
    QString DataID() const override { return QStringLiteral("Locations"); }
    bool IsInteger() const override { return true; }
};

TEST_F(UserLookupsAndLog, TheUserEditorLinksOnlyProvidersToADoctorAndKeepsEmergencyAccess) {
    // The editor takes its doctor frame from this factory while it is being created. It therefore
    // has to be set before, and can be cleared directly after, so no later editor gets the test
    // frame.
    UserEditorDoctorFrameFactory() = [](TComponent *Owner, TDataSource *Source,
                                        const QString &Field) -> TZOLTSelectDataFrame * {
        return TZOLTSelectDataFrame::CreateBound<TTestDoctorFrame>(Owner, Source, Field);
    };
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmUserEditor>(&Application());
    UserEditorDoctorFrameFactory() = nullptr;
    ASSERT_TRUE(Form->fraDoctor);
    ASSERT_TRUE(Form->Edit(10, Main));
    // The editor starts from the stored type P, so the doctor link is shown at first.
    EXPECT_EQ(Form->cbxUserType->ShowText(Form->cbxUserType->ItemIndex()),
              QStringLiteral("Provider"));
    EXPECT_FALSE(Form->lblLinkedTo->isHidden());
    EXPECT_EQ(Form->fraDoctor->AlwaysLoadID, QStringLiteral("7")) << "the linked doctor is listed";
    EXPECT_FALSE(Form->chkEmergencyAccess->isChecked());

    // The user picks "Nurse".
    Form->cbxUserType->SetItemIndex(1);
    // Setting the index from code doesn't emit activated in Qt, which keeps that signal for the
    // user's own choice. It is sent by hand so that the editor reacts. Index 1 is N in the type
    // box.
    emit Form->cbxUserType->activated(1);
    EXPECT_TRUE(Form->lblLinkedTo->isHidden());
    Form->chkEmergencyAccess->click();
    ASSERT_TRUE(Form->Save(false, false, true));
    // A new object has no row from an earlier lookup, so this reads what the editor stored.
    TdatUserData Data;
    ASSERT_TRUE(Data.LookupUser(10));
    EXPECT_EQ(Data.qryUser->FieldByName(QStringLiteral("UserType"))->AsString(), "N");
    EXPECT_EQ(Data.qryUser->FieldByName(QStringLiteral("DetailID"))->AsInteger(), 0)
        << "no doctor for a nurse";
    // The same lookup gave 10 before: the link is gone from the stored row too, not just from the
    // window.
    EXPECT_EQ(LookupUserIDByDetailID(7), -1);
    // The flag is read with a statement of its own, straight from the Users table.
    auto Emergency = std::unique_ptr<TZOLTAbstractQuery>(new TZOLTAbstractQuery);
    TStringList Sql;
    Sql.Add(QStringLiteral("SELECT EMERGENCYACCESSAVAILABLE FROM Users WHERE UserID = 10"));
    Emergency->SetSQL(Sql);
    Emergency->Open();
    EXPECT_EQ(Emergency->Fields().Fields(0)->AsString(), QStringLiteral("T"));
    delete Form;

    auto *New = TfrmZOLTForm::CreateMDI<TfrmUserEditor>(&Application());
    ASSERT_TRUE(New->Add(2, Main));
    TDataSet *Row = New->dsrMain->DataSet();
    // Both fields hold F before anything is typed or saved, so a new user starts active and
    // without emergency access.
    EXPECT_EQ(Row->FieldByName(QStringLiteral("UserInactive"))->AsString(), QStringLiteral("F"));
    EXPECT_EQ(Row->FieldByName(QStringLiteral("EMERGENCYACCESSAVAILABLE"))->AsString(),
              QStringLiteral("F"));
    EXPECT_TRUE(New->lblLinkedTo->isHidden()) << "no type yet";
}

} // namespace
