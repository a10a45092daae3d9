// The Tasks window and Task Setup, the Central Family tab, the Admin Tools window and the data
// validation panel, driven as a person does against a real server logged in as the
// administrator or the front desk.

#include "uAdminToolsMain.h"
#include "uCentral.h"
#include "uCentralTabFamily.h"
#include "uDataValidationAdmin.h"
#include "uMain.h"
#include "uMainItems.h"
#include "uPlugIn.h"
#include "uTaskSetup.h"
#include "uTasks.h"

#include "MainLoginTestSupport.h"

#include "uKelvaSelectors.h"
#include "uLoginEntryCustom.h"
#include "uTaskInclude.h"
#include "uTasksSvcClient.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTDataList.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPlugInItemLink.h"
#include "uZOLTPlugInItemLinkEditor.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTPermissions.h"

#include "KelButton.h"
#include "KelDatePicker.h"

#include "UI/DBGrid.h"
#include "UI/ImgList.h"
#include "UI/Inspector.h"
#include "UI/TreeList.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/DateTime.h"

#include "ExceptionText.h"
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"
#include "UiTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFrame>
#include <QHelpEvent>
#include <QImage>
#include <QPixmap>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// -- the tests' own items -----------------------------------------------------------------

constexpr char AdminToolsGroup[] = "EBFE4A7BCC1345E5A4EFBDD64CBD4510";
// Serves as both the key and the title of the permission registered below; one test gives the
// front desk's group the value 0 for it.
constexpr char LockedToolKey[] = "Tool Windows Test - Locked Tool";

// What the task-action items of the tests were asked to carry out.
QStringList &ExecutedTasks() {
    // One list for the whole test program, made on first use. It outlives each test, so SetUp
    // empties it.
    static QStringList Tasks;
    return Tasks;
}

// Carries nothing out: it only notes the call as task ID, patient ID and detail ID, so executing
// task LAST of patient 41 with detail D1 leaves "LAST/41/D1".
class TTestTaskAction : public TZOLTInterfacedObject,
                        public IZOLTPlugInItemIntf,
                        public ITaskPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, ITaskPlugInItemIntf)

public:
    void ExecuteTask(TTaskNotifier *Notifier) override {
        ExecutedTasks() << Notifier->TaskID + u'/' + QString::number(Notifier->PatientID) + u'/' +
                               Notifier->DetailID;
    }
};

// A tool with a panel: a label naming it.
class TTestToolPanel : public TZOLTInterfacedObject,
                       public IZOLTPlugInItemIntf,
                       public IZOLTPlugInItemPanelIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemPanelIntf)

public:
    explicit TTestToolPanel(QString AName)
        : FName(std::move(AName)) {}
    // The label's object name is the name given to the constructor, so a test can tell which
    // tool's panel is up by looking for a child of that name.
    void Prepare(QWidget *Parent) override {
        FLabel = new QLabel(FName, Parent);
        FLabel->setObjectName(FName);
    }
    QWidget *GetWinControl() override { return FLabel; }
    // Deleting through the QPointer also clears it, so a second call, or one made after the parent
    // has deleted the label, deletes a null pointer and does nothing.
    void FreePanel() override { delete FLabel.data(); }

private:
    QString FName;
    QPointer<QLabel> FLabel;
};

// These items belong to the whole test program and not to one test. Tests that list task types or
// Central tabs therefore count on them: Task Setup, for example, offers TS1, TS2 and TOOLONG.
const TZOLTPlugInRegistrar ToolWindowsTestItems([] {
    const auto Add = [](const char *Type, const char *ID, const char *Group, const char *Title,
                        const char *Permission, TZOLTPlugInFactoryProc Factory) {
        auto Item = std::make_unique<TZOLTPlugInItem>();
        Item->ItemTypeID = QLatin1String(Type);
        Item->Index = QLatin1String(ID);
        Item->GroupIndex = QLatin1String(Group);
        Item->Title = QString::fromUtf8(Title);
        Item->Permission = QLatin1String(Permission);
        AddMainPlugInItem(*MainPlugIn(), std::move(Item), std::move(Factory));
    };
    // Each call makes a new object, and the three task types share this one factory; what sets
    // them apart is the ID they are registered with.
    const auto Task = [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TTestTaskAction>());
    };
    Add(ZOLTPlugInItemTypes::TaskActions, "TS1", "", "Sign the test note", "", Task);
    Add(ZOLTPlugInItemTypes::TaskActions, "TS2", "", "Review the result", "", Task);
    // Longer than a task type may be: the server refuses to store it.
    Add(ZOLTPlugInItemTypes::TaskActions, "TOOLONG", "", "Too long a type", "", Task);
    // Returns a factory for one name. The QLatin1String in its capture only points at the
    // characters, which is enough because the names passed here are string literals and live as
    // long as the program.
    const auto Panel = [](const char *Name) {
        return [Name = QLatin1String(Name)] {
            return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TTestToolPanel>(Name));
        };
    };
    // The umlaut is deliberate: by code point "Ä" comes after "B", yet the Admin Tools test
    // expects this title before "Bestand", so a plain character comparison would fail there.
    Add(ZOLTPlugInItemTypes::AdminTools, "7E57000000000000000000000000000A", AdminToolsGroup,
        "Älteste Liste", "", Panel("lblToolA"));
    Add(ZOLTPlugInItemTypes::AdminTools, "7E57000000000000000000000000000B", AdminToolsGroup,
        "Bestand", "", Panel("lblToolB"));
    Add(ZOLTPlugInItemTypes::AdminTools, "7E57000000000000000000000000000C", AdminToolsGroup,
        "Locked Tool", LockedToolKey, Panel("lblLocked"));
    MainPlugIn()->AddPermission(QLatin1String(LockedToolKey), QLatin1String(LockedToolKey), 17);
    // A Central tab of the billing group, beside the program's Family tab.
    Add(ZOLTPlugInItemTypes::CentralTabs, "7E57000000000000000000000000000D",
        "7DC9943576B7FA60CF4A5F8BE119E9C2", "Konto", "", Panel("lblKonto"));
});

// Checks the condition first, so one that already holds costs no wait. Between checks qWait runs
// the event loop, without which the windows and timers being waited for would stand still. The
// condition is checked once more before time is called up.
template <class F> bool WaitFor(F Condition, int Milliseconds = 10000) {
    QElapsedTimer Waited;
    Waited.start();
    while (!Condition()) {
        if (Waited.elapsed() > Milliseconds)
            return false;
        QTest::qWait(10);
    }
    return true;
}

// Today's day number with a time of day, as the server stores TASKDATE.
QString DayNumber(int DaysFromToday, double Fraction = 0.5) {
    // Fixed notation with eight decimals resolves to less than a millisecond and never turns into
    // an exponent. The whole part is the day and the fraction the time: 0.5 is noon, and
    // DayNumber(1, 0.0) is the first moment of tomorrow.
    return QString::number(Date().Value() + DaysFromToday + Fraction, 'f', 8);
}

class ToolWindows : public ::testing::Test {
protected:
    void SetUp() override {
        // The default locale holds for the whole process; fixing it keeps results from depending
        // on the machine that runs the tests.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ExecutedTasks().clear();
    }
    void LogIn(const QString &UserName, const QString &Password) {
        Session = std::make_unique<TLoginTestSession>(Server.Port());
        // The answer is queued before Login() is called, because the login window is modal and
        // Login() returns only once it has been dealt with. Windows the driver did not expect are
        // printed if the login fails.
        AnswerProgramLogin(Driver, UserName, Password);
        ASSERT_TRUE(Session->Login().Login()) << Driver.Unexpected.join(u' ').toStdString();
    }
    void LogInAsAdmin() {
        LogIn(QStringLiteral("admin"), LocalServerLogin::AdministratorPassword(Server));
    }
    void LogInAsFrontDesk() {
        LogIn(QStringLiteral("frontdesk"),
              LocalServerLogin::GeneratedPassword(Server, QStringLiteral("frontdesk")));
    }
    // The next framework box: its message kept, answered Yes (or OK) or No.
    void AnswerBox(bool Yes = true) {
        // Must be called before the action that opens the box. The handler runs later, after this
        // method has returned, so the answer is captured by value. Each call answers one box, and
        // its message is added to Boxes in the order shown.
        Driver.Then("TfrmMessageBox", [this, Yes](QWidget *Window) {
            auto *Box = qobject_cast<TfrmMessageBox *>(Window);
            Boxes << Box->lblMessage1->text();
            if (Box->bbnYes->isVisible())
                (Yes ? Box->bbnYes : Box->bbnNo)->Click();
            else
                Box->bbnOk->Click();
        });
    }
    void TearDown() override {
        // A test may have stopped before logging in, or its login may have failed, so both the
        // session and its state are checked before logging out.
        if (Session && Session->Login().LoggedIn())
            Session->Login().LogOut(false);
        Session.reset();
    }
    int AdminID() {
        // Read straight from the database file, so it works before anyone has logged in. With no
        // such user the result would be 0, which in Tasks stands for everyone.
        return Db.Rows("SELECT UserID FROM Users WHERE UserName = 'admin'").value(0).toInt();
    }

    // The order of these members matters: Db is built from the server's file name, and members go
    // in reverse order, so the session ends before the driver, the database access and the server.
    LocalServerFixture Server;
    LocalServerLogin::TDatabaseFile Db{Server.DatabaseFile()};
    // Gathers the messages of exceptions that reach the program's handler. Most tests end by
    // checking that it is empty; the Sample Exception tests expect exactly one.
    TCaughtExceptions Caught;
    TModalDriver Driver;
    QStringList Boxes;
    std::unique_ptr<TLoginTestSession> Session;
};

// The window's rows: task ID, type name, patient name and creator, in the grid's order.
QStringList TaskRows(TfrmTasks &Tasks) {
    QStringList Rows;
    TMemDataSet &Data = *Tasks.memTasks;
    // Walks the window's own data and leaves the cursor at the end, so a test has to Locate a row
    // again before it triggers an action on it.
    for (Data.First(); !Data.Eof(); Data.Next())
        Rows << QStringList{Data.FieldByName("TASKID")->AsString(),
                            Data.FieldByName("TASKTYPENAME")->AsString(),
                            Data.FieldByName("PATIENTNAME")->AsString(),
                            Data.FieldByName("FROMUSERNAME")->AsString()}
                    .join(u'|');
    // Sorted as text, which starts with the task ID, so the expected lists are written in that
    // order whatever order the window loaded the rows in.
    Rows.sort();
    return Rows;
}

bool Locate(TfrmTasks &Tasks, const QString &TaskID) {
    // Moves the window's cursor to the task, which is the row its actions then work on. It returns
    // false when the tab does not hold the task, so tests also use it to ask whether a row is
    // there.
    return Tasks.memTasks->Locate(QStringLiteral("TASKID"), Variant(TaskID));
}

void Trigger(QAction *Action) {
    // Triggering a disabled QAction does nothing and says nothing, so that case is made a failure
    // here. ASSERT_TRUE returns from this function only, which is why it has to be void.
    ASSERT_TRUE(Action->isEnabled() && Action->isVisible()) << Action->text().toStdString();
    Action->trigger();
}

} // namespace

// -- tasks ----------------------------------------------------------------------------------

TEST_F(ToolWindows, TheUsersChosenTypesHisOwnAndEveryonesTasksUpToTheEndDaysLastMoment) {
    // Each row inserted below differs in one respect that decides whether the Pending tab shows
    // it, so a wrong row in the result names the rule that broke.
    const int Admin = AdminID();
    Db.Exec(QStringLiteral(
        "INSERT INTO Patients (PatientID, FirstName, LastName, GoByName) VALUES (41, 'Zoë', "
        "'Ødegård', 'Zo')"));
    // TOOOLD, 40 days back, lies before the begin date, which is a month ago at first. NEXTDAY is
    // midnight after the end date. OTHERUSER belongs to user 10 and DONE is completed. Each arg()
    // fills the lowest marker left, so the calls must keep the order %1 to %5.
    Db.Exec(QStringLiteral(
                "INSERT INTO Tasks (TASKID, TASKTYPE, USERID, FROMUSERID, TASKDATE, PATIENTID, "
                "DETAILID, TASKSTATUS) VALUES "
                "('LAST', 'TS1', %1, -1, %2, 41, 'D1', 'O'), "
                "('EVERYONE', 'TS1', 0, %1, %3, 0, 'D2', 'O'), "
                "('NOTCHOSEN', 'TS2', %1, -1, %3, 41, 'D3', 'O'), "
                "('OTHERUSER', 'TS1', 10, -1, %3, 41, 'D4', 'O'), "
                "('UNKNOWN', 'ZZZ', %1, -1, %3, 99, 'D5', 'O'), "
                "('TOOOLD', 'TS1', %1, -1, %4, 41, 'D6', 'O'), "
                "('NEXTDAY', 'TS1', %1, -1, %5, 41, 'D7', 'O'), "
                "('DONE', 'TS1', %1, -1, %3, 41, 'D8', 'C')")
                .arg(Admin)
                // 23:59:59.9 of today, the end date.
                .arg(DayNumber(0, (86400.0 - 0.1) / 86400.0))
                .arg(DayNumber(-3))
                .arg(DayNumber(-40))
                .arg(DayNumber(1, 0.0)));
    // ZZZ is chosen though no plug-in item registers it, and TS2 is chosen by user 10 only, so the
    // administrator must not see NOTCHOSEN.
    Db.Exec(QStringLiteral("INSERT INTO TasksUserTypes (USERID, TASKTYPE) VALUES (%1, 'TS1'), "
                           "(%1, 'ZZZ'), (10, 'TS2')")
                .arg(Admin));
    LogInAsAdmin();

    auto *Tasks = TfrmZOLTForm::Create<TfrmTasks>(nullptr);
    Tasks->Open();
    // Patient 0 and the missing patient 99 both read "Unknown", sender -1 reads "System", and the
    // unregistered type ZZZ keeps its row but has an empty type name.
    EXPECT_EQ(TaskRows(*Tasks),
              QStringList({"EVERYONE|Sign the test note|Unknown|System Administrator",
                           "LAST|Sign the test note|Ødegård, Zoë (Zo)|System",
                           "UNKNOWN||Unknown|System"}));
    EXPECT_FALSE(Tasks->lblNoTasks->isVisible());

    // Only a registered type is carried out, with the row's task.
    ASSERT_TRUE(Locate(*Tasks, "UNKNOWN"));
    // The action is enabled on this row, as Trigger demands, but there is no item to run for ZZZ,
    // so nothing may be recorded.
    Trigger(Tasks->actExecute);
    EXPECT_TRUE(ExecutedTasks().isEmpty());
    ASSERT_TRUE(Locate(*Tasks, "LAST"));
    EXPECT_TRUE(Tasks->actEditPatient->isEnabled());
    EXPECT_TRUE(Tasks->actMarkComplete->isVisible());
    EXPECT_FALSE(Tasks->actMarkOpen->isVisible());
    // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
    // grid. The current index is the row that Locate has just chosen.
    QTest::mouseDClick(Tasks->grdTasks->viewport(), Qt::LeftButton, {},
                       Tasks->grdTasks->visualRect(Tasks->grdTasks->currentIndex()).center());
    EXPECT_EQ(ExecutedTasks(), QStringList({"LAST/41/D1"}));
    ASSERT_TRUE(Locate(*Tasks, "EVERYONE"));
    // EVERYONE has patient 0, so there is no patient to edit.
    EXPECT_FALSE(Tasks->actEditPatient->isEnabled());

    // The second tab holds the completed tasks. The same window now offers to reopen a task
    // instead of completing it.
    QTest::mouseClick(Tasks->tabTasks, Qt::LeftButton, {}, Tasks->tabTasks->tabRect(1).center());
    EXPECT_EQ(TaskRows(*Tasks), QStringList({"DONE|Sign the test note|Ødegård, Zoë (Zo)|System"}));
    EXPECT_TRUE(Tasks->actMarkOpen->isVisible());
    EXPECT_FALSE(Tasks->actMarkComplete->isVisible());

    // No types chosen: nothing at all.
    Db.Exec(QStringLiteral("DELETE FROM TasksUserTypes"));
    // The rows were deleted behind the window's back, so it has to be told to read again.
    Trigger(Tasks->actRefresh);
    EXPECT_TRUE(TaskRows(*Tasks).isEmpty());
    EXPECT_FALSE(Tasks->actExecute->isEnabled());
    // isVisibleTo asks whether the label would show along with its window, so the answer does not
    // depend on the window itself being on screen.
    EXPECT_TRUE(Tasks->lblNoTasks->isVisibleTo(Tasks));
    Tasks->Close();
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

TEST_F(ToolWindows, ATaskCompletedInOneWindowLeavesTheOthersPendingTabAndOpensAgain) {
    const int Admin = AdminID();
    // A1 is addressed to everyone (user 0) and A2 to the administrator. Only A1 changes state; A2
    // shows that the other window's list is not simply emptied.
    Db.Exec(QStringLiteral("INSERT INTO Tasks (TASKID, TASKTYPE, USERID, FROMUSERID, TASKDATE, "
                           "TASKSTATUS) VALUES ('A1', 'TS1', 0, -1, %1, 'O'), ('A2', 'TS1', %2, "
                           "-1, %1, 'O')")
                .arg(DayNumber(-1))
                .arg(Admin));
    Db.Exec(QStringLiteral("INSERT INTO TasksUserTypes (USERID, TASKTYPE) VALUES (%1, 'TS1')")
                .arg(Admin));
    LogInAsAdmin();
    auto *One = TfrmZOLTForm::Create<TfrmTasks>(nullptr);
    auto *Other = TfrmZOLTForm::Create<TfrmTasks>(nullptr);
    One->Open();
    Other->Open();
    ASSERT_EQ(TaskRows(*Other).size(), 2);

    // Asked first: No changes nothing.
    ASSERT_TRUE(Locate(*One, "A1"));
    // The answer is queued first because the question comes up while the action runs.
    AnswerBox(false);
    Trigger(One->actMarkComplete);
    // Done() means the queued answer has been used. Without this wait the database could be read
    // before the box was answered.
    ASSERT_TRUE(WaitFor([&] { return Driver.Done(); }));
    EXPECT_EQ(Db.Rows("SELECT TASKSTATUS FROM Tasks WHERE TASKID = 'A1'"), QStringList({"O"}));

    AnswerBox();
    Trigger(One->actMarkComplete);
    ASSERT_TRUE(WaitFor([&] { return Driver.Done(); }));
    // Boxes keeps the messages of both rounds, the refused one and the accepted one.
    EXPECT_EQ(Boxes, QStringList({"Are you sure you wish to mark this task as completed?",
                                  "Are you sure you wish to mark this task as completed?"}));
    EXPECT_EQ(Db.Rows("SELECT TASKSTATUS FROM Tasks WHERE TASKID = 'A1'"), QStringList({"C"}));
    // Neither window is refreshed by the test: completing the task in one must take it off the
    // pending rows of both by itself.
    EXPECT_FALSE(Locate(*One, "A1"));
    EXPECT_FALSE(Locate(*Other, "A1"));
    EXPECT_TRUE(Locate(*Other, "A2"));

    // On the Completed tab a double-click opens it again.
    Other->tabTasks->setCurrentIndex(1);
    ASSERT_TRUE(Locate(*Other, "A1"));
    AnswerBox();
    // Calls the grid's double-click handler directly, so the row acted on is the one Locate chose
    // and no mouse position is involved.
    Other->grdTasks->OnDblClick(Other->grdTasks);
    ASSERT_TRUE(WaitFor([&] { return Driver.Done(); }));
    EXPECT_EQ(Db.Rows("SELECT TASKSTATUS FROM Tasks WHERE TASKID = 'A1'"), QStringList({"O"}));
    EXPECT_FALSE(Locate(*Other, "A1"));
    // The first window is still on its Pending tab, and the reopened task must come back there too
    // without a refresh.
    EXPECT_TRUE(Locate(*One, "A1"));
    One->Close();
    Other->Close();
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

TEST_F(ToolWindows, TheGridLayoutAndTheDatesStayWithTheUser) {
    LogInAsAdmin();
    auto *Tasks = TfrmZOLTForm::Create<TfrmTasks>(nullptr);
    EXPECT_EQ(DateTimeToQDate(Tasks->dtpEnd->SelectedDate()), QDate::currentDate());
    // addMonths keeps to the length of the month: on 31 March the begin date is the last day of
    // February.
    EXPECT_EQ(DateTimeToQDate(Tasks->dtpBegin->SelectedDate()), QDate::currentDate().addMonths(-1));
    // The window's own columns, each once.
    EXPECT_EQ(Tasks->grdTasks->ColumnCount(), 9);
    Tasks->grdTasks->ColumnByFieldName(QStringLiteral("FROMUSERNAME"))->SetWidth(123);
    Tasks->grdTasks->ColumnByFieldName(QStringLiteral("TASKTIME"))->SetVisible(false);
    // The layout has to be stored by the time the window is gone, as the row count is read from
    // the database straight afterwards.
    delete Tasks;
    EXPECT_EQ(Db.Rows("SELECT count(*) FROM ConfigStore WHERE ConfigName = 'TFRMTASKS'"),
              QStringList({"1"}));
    Tasks = TfrmZOLTForm::Create<TfrmTasks>(nullptr);
    // Still nine: restoring a stored layout must adjust the existing columns and not add them a
    // second time.
    EXPECT_EQ(Tasks->grdTasks->ColumnCount(), 9);
    EXPECT_EQ(Tasks->grdTasks->ColumnByFieldName(QStringLiteral("FROMUSERNAME"))->Width(), 123);
    EXPECT_FALSE(Tasks->grdTasks->ColumnByFieldName(QStringLiteral("TASKTIME"))->Visible());
    // A column that was left alone, to show that hiding one did not hide others.
    EXPECT_TRUE(Tasks->grdTasks->ColumnByFieldName(QStringLiteral("PATIENTNAME"))->Visible());
    Trigger(Tasks->actGrouping);
    EXPECT_TRUE(Tasks->grdTasks->ShowGroupPanel());
    delete Tasks;
}

TEST_F(ToolWindows, TheFrontDeskCompletesHisAndEveryonesTasksOnlyAndSeesHisOwnTaskTypes) {
    const int Admin = AdminID();
    // One open task each for the administrator, for everyone and for user 10, the front desk. They
    // carry no dates because this test calls the service directly and does not go through the
    // window's date range.
    Db.Exec(QStringLiteral("INSERT INTO Tasks (TASKID, TASKTYPE, USERID, TASKSTATUS) VALUES "
                           "('ADMINS', 'TS1', %1, 'O'), ('ALL', 'TS1', 0, 'O'), "
                           "('MINE', 'TS1', 10, 'O')")
                .arg(Admin));
    Db.Exec(QStringLiteral("INSERT INTO TasksUserTypes (USERID, TASKTYPE) VALUES (%1, 'TS1'), "
                           "(10, 'TS2')")
                .arg(Admin));
    LogInAsFrontDesk();
    TTasksSvcClient Client;
    // ErrorOf gives the text of the exception thrown, or "no error" when there is none. The
    // refusal has to come from the service, as no window is there to disable anything.
    EXPECT_TRUE(ErrorOf([&] {
                    Client.TasksSvc()->CompleteTask(QStringLiteral("ADMINS"));
                }).contains("belongs to another user"));
    EXPECT_TRUE(ErrorOf([&] {
                    Client.TasksSvc()->OpenTask(QStringLiteral("ADMINS"));
                }).contains("belongs to another user"));
    Client.TasksSvc()->CompleteTask(QStringLiteral("ALL"));
    Client.TasksSvc()->CompleteTask(QStringLiteral("MINE"));
    EXPECT_TRUE(ErrorOf([&] {
                    Client.TasksSvc()->CompleteTask(QStringLiteral("NONE"));
                }).contains("does not exist"));
    // ID and status are joined, so "ADMINSO" is task ADMINS still open, while ALL and MINE have
    // become "C".
    EXPECT_EQ(Db.Rows("SELECT TASKID || TASKSTATUS FROM Tasks ORDER BY TASKID"),
              QStringList({"ADMINSO", "ALLC", "MINEC"}));

    // Whatever the statement asks, the types are the session user's.
    const auto Rows = [](const QString &Sql) {
        TZOLTAbstractQuery Query;
        Query.SQL()->SetText(Sql);
        Query.Open();
        QStringList Result;
        for (; !Query.Eof(); Query.Next())
            Result << Query.FieldByName("USERID")->AsString() + u'/' +
                          Query.FieldByName("TASKTYPE")->AsString();
        return Result;
    };
    // TASKSUSR is the name under which a session reaches its own rows of TasksUserTypes. The
    // administrator's TS1 is in the table but must not come back.
    EXPECT_EQ(Rows("SELECT USERID, TASKTYPE FROM TASKSUSR"), QStringList({"10/TS2"}));
    // Asking for the administrator's rows by ID is no error; the condition meets the restriction
    // to user 10 and nothing is left.
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT USERID, TASKTYPE FROM TASKSUSR WHERE USERID = %1").arg(Admin)),
        QStringList());
    const auto Exec = [](const QString &Sql) {
        return ErrorOf([&] {
            TZOLTAbstractQuery Query;
            Query.SQL()->SetText(Sql);
            Query.ExecSQL();
        });
    };
    EXPECT_TRUE(
        Exec(QStringLiteral("INSERT INTO TASKSUSR (USERID, TASKTYPE) VALUES (%1, 'XX')").arg(Admin))
            .contains("another user"));
    // The table's real name is refused, with the schema in front of it as well; otherwise the
    // restriction could be passed by simply naming the table.
    EXPECT_NE(Exec(QStringLiteral("SELECT * FROM TasksUserTypes")), "no error");
    EXPECT_NE(Exec(QStringLiteral("DELETE FROM main.TasksUserTypes")), "no error");
    // A delete with no condition is allowed but reaches the session user's rows only: 10/TS2 goes
    // and the administrator's TS1 stays, as the next check reads from the file.
    EXPECT_EQ(Exec(QStringLiteral("DELETE FROM TASKSUSR")), "no error");
    EXPECT_EQ(Db.Rows("SELECT USERID || TASKTYPE FROM TasksUserTypes"),
              QStringList({QString::number(Admin) + "TS1"}));
}

TEST_F(ToolWindows, TaskSetupKeepsTheChoiceAcrossARestartAndAFailedSaveKeepsTheOldOne) {
    const int Admin = AdminID();
    // ZZZ has no registered item, so the panel shows it in neither list, and after the first Save
    // it is no longer among the stored rows.
    Db.Exec(QStringLiteral("INSERT INTO TasksUserTypes (USERID, TASKTYPE) VALUES (%1, 'TS1'), "
                           "(%1, 'ZZZ'), (10, 'TS2')")
                .arg(Admin));
    LogInAsAdmin();
    const auto Types = [](QTreeWidget *List) {
        QStringList Result;
        for (int I = 0; I < List->topLevelItemCount(); ++I)
            Result << List->topLevelItem(I)->text(0);
        Result.sort();
        return Result;
    };
    // Finds the item by its type ID in column 0 and clicks it where it is drawn. This needs a
    // panel that is shown and sized, which NewPanel sees to.
    const auto Click = [](QTreeWidget *List, const QString &Type) {
        const QList<QTreeWidgetItem *> Found = List->findItems(Type, Qt::MatchExactly, 0);
        ASSERT_EQ(Found.size(), 1) << Type.toStdString();
        QTest::mouseClick(List->viewport(), Qt::LeftButton, {},
                          List->visualItemRect(Found.first()).center());
    };
    std::unique_ptr<QWidget> Host;
    // Assigning Host destroys the previous host widget, so the earlier panel must be freed before
    // this is called again.
    const auto NewPanel = [&Host] {
        Host = std::make_unique<QWidget>();
        Host->resize(600, 400);
        auto *Made = TfrmZOLTForm::Create<TfrmTaskSetup>(nullptr);
        Made->Prepare(Host.get());
        Made->resize(Host->size());
        Host->show();
        return Made;
    };
    auto *Panel = NewPanel();
    EXPECT_EQ(Types(Panel->lstSelected), QStringList({"TS1"}));
    EXPECT_EQ(Types(Panel->lstAvailable), QStringList({"TOOLONG", "TS2"}));
    Click(Panel->lstAvailable, "TS2");
    QTest::mouseClick(Panel->btnSelect, Qt::LeftButton);
    EXPECT_EQ(Types(Panel->lstSelected), QStringList({"TS1", "TS2"}));
    EXPECT_TRUE(Panel->CheckValidity());
    Panel->Save();
    // Saving replaces the administrator's rows only; user 10's TS2 is untouched.
    EXPECT_EQ(
        Db.Rows("SELECT USERID || TASKTYPE FROM TasksUserTypes ORDER BY 1"),
        QStringList({"10TS2", QString::number(Admin) + "TS1", QString::number(Admin) + "TS2"}));
    Panel->FreePanel();
    // A deletion left to deleteLater waits for the event loop, which the test does not return to.
    // Sending those events here completes it before the next panel is made.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    Panel = NewPanel();
    EXPECT_EQ(Types(Panel->lstSelected), QStringList({"TS1", "TS2"}));
    Click(Panel->lstSelected, "TS1");
    QTest::mouseClick(Panel->btnUnselect, Qt::LeftButton);
    Click(Panel->lstAvailable, "TOOLONG");
    QTest::mouseClick(Panel->btnSelect, Qt::LeftButton);
    EXPECT_EQ(Types(Panel->lstSelected), QStringList({"TOOLONG", "TS2"}));
    // Two changes are pending, TS1 removed and TOOLONG added, and the server refuses TOOLONG. The
    // rows checked next still include TS1, so its removal must be undone together with the failed
    // insert.
    EXPECT_NE(ErrorOf([&] { Panel->Save(); }), "no error");
    EXPECT_EQ(
        Db.Rows("SELECT USERID || TASKTYPE FROM TasksUserTypes ORDER BY 1"),
        QStringList({"10TS2", QString::number(Admin) + "TS1", QString::number(Admin) + "TS2"}));
    // A transaction left open by the failure would hold up or swallow whatever is saved next.
    EXPECT_FALSE(DefaultTrans()->InTransaction());
    Panel->FreePanel();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// -- the Family tab --------------------------------------------------------------------------

namespace {

// Stands in for the Central window. It notes each patient the tab asks to switch to, and the rest
// does nothing.
class TTestCentral : public TZOLTInterfacedObject, public ICentral {
    KV_INTERFACES(TZOLTInterfacedObject, ICentral)

public:
    void UpdateStatus(const QString &, int) override {}
    void SetPatientID(std::int32_t ID) override { Switched << ID; }
    TZOLTFormHandler *GetFormHandler() override { return nullptr; }
    QList<int> Switched;
};

// Gives patient ID, last name, age and balance. The balance is taken as displayed, with its two
// decimals, and not as stored.
QStringList FamilyRows(TfrmCentralTabFamily &Tab) {
    QStringList Rows;
    TDataSet &Data = *Tab.tblFamily;
    // The tree follows the table's cursor: walk it and come back.
    const TBookmark Here = Data.GetBookmark();
    for (Data.First(); !Data.Eof(); Data.Next())
        Rows << QStringList{Data.FieldByName("PATIENTID")->AsString(),
                            Data.FieldByName("LASTNAME")->AsString(),
                            Data.FieldByName("AGE")->AsString(),
                            Data.FieldByName("BALANCE")->DisplayText()}
                    .join(u'|');
    // Without going back, reading the rows would itself move the tree's focus, which the test
    // checks afterwards.
    Data.GotoBookmark(Here);
    return Rows;
}

// Only the two IDs are set; a RespPatientID of 0 means the patient has no responsible party.
PatientPassRec Passed(int PatientID, int RespPatientID) {
    PatientPassRec Patient;
    Patient.PatientID = PatientID;
    Patient.RespPatientID = RespPatientID;
    return Patient;
}

} // namespace

TEST_F(ToolWindows, TheFamilyTabShowsTheResponsiblePartysPeopleAndSwitchesToTheChosenOne) {
    const QDate Today = QDate::currentDate();
    // Born on this day (a birthday reached today), and a day later (not yet).
    const auto Born = [&](int Years, int Days) {
        return QString::number(QDateToDateTime(Today.addYears(-Years).addDays(Days)).Value(), 'f',
                               1);
    };
    Db.Exec(QStringLiteral(
                "INSERT INTO Patients (PatientID, FirstName, LastName, ResponsiblePatientID, "
                "BirthDate) VALUES (51, 'Ana', 'Núñez', 51, %1), (52, 'Ben', 'Núñez', 51, %2), "
                "(53, 'Cy', 'Alone', 0, NULL)")
                .arg(Born(40, 0))
                .arg(Born(10, 1)));
    // The stored amount is in ten-thousandths: 125000 shows as 12.50. The 5000 in BalanceIns is
    // not added, or the tab would show 13.00.
    Db.Exec(QStringLiteral("INSERT INTO Balance (PatientID, BalanceType, Balance, BalanceIns) "
                           "VALUES (52, 'P', 125000, 5000)"));
    LogInAsAdmin();
    // Made first and gone last: the tab's interfaces point into the form it holds.
    QWidget Host;
    auto Central = TInterfacePtr<ICentral>(NewInterfaced<TTestCentral>());
    // A plain pointer for reading Switched; Central owns the object and has to outlive its use.
    auto *Test = static_cast<TTestCentral *>(Central.get());
    const TZOLTPlugInFactoryProc Make = CentralFamilyTabFactory();
    // Made by the same kind of factory the program uses, then asked for its two interfaces: one to
    // give it patients and one to place it in a parent.
    TInterfacePtr<IZOLTPlugInItemIntf> Instance = Make();
    TInterfacePtr<ICentralPlugInIntf> Tab;
    TInterfacePtr<IZOLTPlugInItemPanelIntf> Panel;
    ASSERT_TRUE(Supports(Instance, Tab));
    ASSERT_TRUE(Supports(Instance, Panel));
    Host.resize(700, 400);
    Panel->Prepare(&Host);
    Host.show();
    auto *Form = qobject_cast<TfrmCentralTabFamily *>(Panel->GetWinControl());
    ASSERT_NE(Form, nullptr);
    // The tab reports a switch to the Central given here, so this comes before the first patient.
    Tab->Init(Central.get());

    // A patient without a responsible party is looked up by himself.
    Tab->SetPatient(Passed(53, 0));
    // Patient 53 has no birth date, so the age is empty, and no Balance row, so the balance shows
    // as 0.00.
    EXPECT_EQ(FamilyRows(*Form), QStringList({"53|Alone||0.00"}));
    EXPECT_TRUE(Form->actSwitch->isEnabled());

    Tab->SetPatient(Passed(52, 51));
    EXPECT_EQ(FamilyRows(*Form), QStringList({"51|Núñez|40|0.00", "52|Núñez|9|12.50"}));
    ASSERT_NE(Form->tlsMain->TopNode(), nullptr);
    // Ben was passed in, yet the focus starts on the responsible party. It goes to Ben only after
    // he has been chosen in the tree.
    EXPECT_EQ(Form->tlsMain->FocusedNode()->KeyValue().AsInteger(), 51);
    TTreeListNode *Ben = Form->tlsMain->FindNodeByKeyValue(Variant(52));
    ASSERT_NE(Ben, nullptr);
    // Every row with the responsible-patient glyph.
    EXPECT_EQ(Form->tlsMain->TopNode()->ImageIndex(), 1);
    EXPECT_EQ(Ben->ImageIndex(), 1);
    Ben->SetFocused(true);
    Form->actSwitch->trigger();
    EXPECT_EQ(Test->Switched, QList<int>({52}));
    // The Central window comes back with Ben: he stays focused.
    Tab->SetPatient(Passed(52, 51));
    EXPECT_EQ(Form->tlsMain->FocusedNode()->KeyValue().AsInteger(), 52);

    // Nobody: nothing to switch to.
    Tab->SetPatient(Passed(77, 0));
    // No patient 77 exists. The rows of the family shown before must be gone too, or the switch
    // could still go to one of them.
    EXPECT_TRUE(FamilyRows(*Form).isEmpty());
    EXPECT_FALSE(Form->actSwitch->isEnabled());
    EXPECT_FALSE(Tab->IsBusy());
    // The tab's interface is the form's: let go of it before the form goes.
    Tab = nullptr;
    Panel->FreePanel();
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

// -- Admin Tools and data validation --------------------------------------------------------

namespace {

QTreeWidgetItem *ToolNode(TfrmZOLTAdminToolsMain &Window, const QString &Title) {
    // Searches all levels, as tools sit below their group. A null result is an ordinary answer
    // here: the test for the locked tool relies on it.
    const QList<QTreeWidgetItem *> Found =
        Window.navMain->findItems(Title, Qt::MatchExactly | Qt::MatchRecursive, 0);
    return Found.isEmpty() ? nullptr : Found.first();
}

void ClickTool(TfrmZOLTAdminToolsMain &Window, const QString &Title) {
    QTreeWidgetItem *Node = ToolNode(Window, Title);
    ASSERT_NE(Node, nullptr) << Title.toStdString();
    // An item outside the visible part has a rectangle outside the viewport, and a click there
    // would miss it, so it is scrolled into view first.
    Window.navMain->scrollToItem(Node);
    QTest::mouseClick(Window.navMain->viewport(), Qt::LeftButton, {},
                      Window.navMain->visualItemRect(Node).center());
}

} // namespace

TEST_F(ToolWindows, AdminToolsListsByTitleRunsToolsInThePanelAndLogsThem) {
    // Rights belong to groups, so the row is written for whatever group the front desk is in. This
    // one grants the program's sample tool; the next sets the locked tool's right to 0. Both are
    // in place before the login.
    Db.Exec(QStringLiteral("INSERT OR REPLACE INTO GroupPermissions (GroupID, PermissionKey, "
                           "PermissionValue) SELECT GroupID, 'Admin Tools - Sample Exception', 17 "
                           "FROM Users WHERE UserName = 'frontdesk'"));
    Db.Exec(QStringLiteral("INSERT OR REPLACE INTO GroupPermissions (GroupID, PermissionKey, "
                           "PermissionValue) SELECT GroupID, '%1', 0 FROM Users WHERE UserName = "
                           "'frontdesk'")
                .arg(QLatin1String(LockedToolKey)));
    LogInAsFrontDesk();
    auto *Window = TfrmZOLTForm::Create<TfrmAdminToolsMain>(nullptr);
    Window->Open(nullptr);
    Window->resize(760, 520);
    Window->show();
    // Without the right the tool is not there, and nobody is told.
    EXPECT_EQ(ToolNode(*Window, "Locked Tool"), nullptr);
    QTreeWidgetItem *A = ToolNode(*Window, "Älteste Liste");
    QTreeWidgetItem *B = ToolNode(*Window, "Bestand");
    ASSERT_TRUE(A && B);
    // indexOfChild compares positions within one parent only, so the order check below needs both
    // tools in the same group.
    ASSERT_EQ(A->parent(), B->parent());
    EXPECT_LT(A->parent()->indexOfChild(A), A->parent()->indexOfChild(B));

    ClickTool(*Window, "Älteste Liste");
    EXPECT_NE(Window->pnlClient->findChild<QLabel *>("lblToolA"), nullptr);
    ClickTool(*Window, "Bestand");
    // Running the second tool has to free the first one's panel; otherwise both labels would be in
    // the client area.
    EXPECT_EQ(Window->pnlClient->findChild<QLabel *>("lblToolA"), nullptr);
    EXPECT_NE(Window->pnlClient->findChild<QLabel *>("lblToolB"), nullptr);
    // The program's own tool, its right given to the group, reaches the exception handler.
    ClickTool(*Window, "Sample Exception");
    EXPECT_EQ(Caught.Messages, QStringList({"Sample Exception"}));

    Window->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Ordered by rowid, so the entries come in the order they were written: the opening first,
    // then one for each tool run. The failed tool has its entry as well, and the locked one has
    // none.
    EXPECT_EQ(
        Db.Rows("SELECT Details FROM AuditLog WHERE Action = 7 ORDER BY rowid"),
        QStringList({"Opened admin tools window", "Executed admin tool: Älteste Liste",
                     "Executed admin tool: Bestand", "Executed admin tool: Sample Exception"}));
    EXPECT_TRUE(Boxes.isEmpty());
}

TEST_F(ToolWindows, AnAdminToolThatFailsIsReportedAndStillLogged) {
    LogInAsAdmin();
    auto *Window = TfrmZOLTForm::Create<TfrmAdminToolsMain>(nullptr);
    Window->Open(nullptr);
    Window->resize(760, 520);
    Window->show();
    // The administrator needs no row in GroupPermissions for this, unlike the front desk in the
    // test above.
    ClickTool(*Window, "Sample Exception");
    EXPECT_EQ(Caught.Messages, QStringList({"Sample Exception"}));
    Window->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The exception must not skip the log entry, so both rows are expected although the tool
    // failed.
    EXPECT_EQ(Db.Rows("SELECT Details FROM AuditLog WHERE Action = 7 ORDER BY rowid"),
              QStringList({"Opened admin tools window", "Executed admin tool: Sample Exception"}));
}

TEST_F(ToolWindows, TheDataValidationRowsRoundTripAndTheirRightWritesThoseFourItemsOnly) {
    // The front desk gets the data-validation right and no wider one, so what is stored later
    // rests on that right alone.
    Db.Exec(QStringLiteral("INSERT OR REPLACE INTO GroupPermissions (GroupID, PermissionKey, "
                           "PermissionValue) SELECT GroupID, 'Configure - Data Validation', 17 "
                           "FROM Users WHERE UserName = 'frontdesk'"));
    LogInAsFrontDesk();
    TZOLTLogin &Login = Session->Login();
    TZOLTDataList *Application = Login.LookUpConfig(QStringLiteral("Application"));
    ASSERT_NE(Application, nullptr);
    Application->AddConfigItem(QStringLiteral("ToolWindowsOther"), QStringLiteral("kept"));
    QWidget Host;
    auto *Panel = new TfrmDataValidationAdmin(nullptr);
    Panel->Prepare(&Host);
    EXPECT_FALSE(Panel->rowNoState->Checked());
    EXPECT_FALSE(Panel->rowZipLetters->Checked());
    // Both rows start unchecked, so one toggle turns each on. The test then looks for true in
    // storage, which no default could imitate.
    Panel->rowNoState->Toggle();
    Panel->rowZipLetters->Toggle();
    // A change the panel does not make is not the data-validation right's to store.
    Login.LookUpItem(QStringLiteral("ToolWindowsOther"))->SetAsString(QStringLiteral("forged"));
    // Save hands the rows' values to the login's configuration items; WriteConfigToStorage then
    // sends the list, with the forged item among them.
    Panel->Save();
    Login.WriteConfigToStorage();
    Panel->FreePanel();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Reading again replaces the values held in memory, so the checks below see what was really
    // stored: the two switches are on, while "forged" is gone and "kept" is back.
    Application->ReadConfigFromStorage();
    EXPECT_TRUE(Login.LookUpItem(QStringLiteral("DONOTREQUIRESTATE"))->AsBoolean());
    EXPECT_TRUE(Login.LookUpItem(QStringLiteral("ALLOWNONNUMERICZIPCODE"))->AsBoolean());
    EXPECT_EQ(Login.LookUpItem(QStringLiteral("ToolWindowsOther"))->AsString(), "kept");
    // A second panel closes the circle: the stored items have to show up as checked rows.
    Panel = new TfrmDataValidationAdmin(nullptr);
    Panel->Prepare(&Host);
    EXPECT_TRUE(Panel->rowNoState->Checked());
    EXPECT_TRUE(Panel->rowZipLetters->Checked());
    Panel->FreePanel();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Without the right the application list stays the administrators'.
    Db.Exec(QStringLiteral("DELETE FROM GroupPermissions WHERE PermissionKey = 'Configure - Data "
                           "Validation'"));
    Login.LookUpItem(QStringLiteral("DONOTREQUIRESTATE"))->SetAsBoolean(false);
    // The right was removed while the session was open, and the next write is already refused, so
    // it is not remembered from the login. The message names the right that is needed instead.
    EXPECT_TRUE(ErrorOf([&] {
                    Application->WriteConfigToStorage();
                }).contains("Configure - Groups and Users"));
    // Drops the refused change, which would otherwise stay in memory and go along with any later
    // write.
    Application->ReadConfigFromStorage();
}

// -- the main window's hints ---------------------------------------------------------------

namespace {

// The share of the label's pixels in that colour.
double HintShare(const QImage &Shot, QColor Colour) {
    int Hits = 0;
    for (int Y = 0; Y < Shot.height(); ++Y)
        for (int X = 0; X < Shot.width(); ++X)
            Hits += Shot.pixelColor(X, Y).rgb() == Colour.rgb();
    // An empty image has no pixels, and the lower bound of 1 makes its share 0 instead of a
    // division by zero.
    return double(Hits) / std::max(1, Shot.width() * Shot.height());
}

QImage ShownHint(QWidget &Widget, const QString &Hint) {
    QToolTip::hideText();
    Widget.setToolTip(Hint);
    // The event is sent directly, so no mouse has to rest on the widget and no delay has to pass.
    QHelpEvent Help(QEvent::ToolTip, QPoint(5, 5), Widget.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&Widget, &Help);
    // Qt shows a tooltip in a top-level label of its own with this object name. If no such label
    // is visible, the null image at the end tells the test so.
    for (QWidget *Top : QApplication::topLevelWidgets())
        if (Top->objectName() == QLatin1String("qtooltip_label") && Top->isVisible())
            return Top->grab().toImage();
    return {};
}

} // namespace

TEST(MainHints, AHintShowsTheApplicationGlyphItNames) {
    TCustomImageList Glyphs;
    Glyphs.SetSize(24, 24);
    // Solid glyphs, so a single colour tells which was drawn: index 0 is red and index 1 is blue.
    for (const QColor Colour : {QColor(Qt::red), QColor(Qt::blue)}) {
        QImage Glyph(24, 24, QImage::Format_ARGB32);
        Glyph.fill(Colour);
        Glyphs.Add(Glyph);
    }
    SetMainApplicationSmallGlyphs(&Glyphs);
    TfrmMain::SetHTMLHints();
    QWidget Widget;
    Widget.resize(100, 40);
    Widget.show();

    const QImage Named = ShownHint(Widget, QStringLiteral("<img src=\"idx:1\"> Tâches"));
    ASSERT_FALSE(Named.isNull());
    // A full 24 by 24 glyph covers 576 pixels, which is more than 5 percent of any label smaller
    // than 11520 pixels. No red at all shows that the index was followed and not just the first
    // glyph drawn.
    EXPECT_GT(HintShare(Named, Qt::blue), 0.05);
    EXPECT_EQ(HintShare(Named, Qt::red), 0.0);
    // A glyph the list lacks shows nothing and breaks nothing.
    const QImage Unknown = ShownHint(Widget, QStringLiteral("<img src=\"idx:7\"> Tâches"));
    // Index 7 is beyond the two glyphs, yet the hint itself must still appear.
    ASSERT_FALSE(Unknown.isNull());
    EXPECT_EQ(HintShare(Unknown, Qt::blue), 0.0);
    QToolTip::hideText();
    // The application was given the address of a local list, so it is taken back before that list
    // goes out of scope.
    SetMainApplicationSmallGlyphs(nullptr);
}

// -- per-user window settings: Central's default tab and print list, the Admin Tools navigator

namespace {

TfrmCentral *OpenCentralWindow(int PatientID) {
    OpenCentral(PatientID, nullptr);
    TfrmCentral *Found = nullptr;
    // A window that was closed but not yet destroyed can still be in the list, so those being
    // released are passed over. If several remain, the last one found is used; null means none
    // opened.
    for (const QPointer<TForm> &Form : Screen().FormList())
        if (auto *C = dynamic_cast<TfrmCentral *>(Form.data()); C && !C->Releasing())
            Found = C;
    return Found;
}

void CloseAndFree(TfrmZOLTForm *Window) {
    Window->Close();
    // The window is really gone on return, so the stored settings can be read and the next window
    // starts from them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString CurrentTabTitle(TfrmCentral &Central) {
    // With no current tab the title is empty, which turns the comparison into a plain failure and
    // not a crash.
    return Central.CurrentPlugInItem() ? Central.CurrentPlugInItem()->Title : QString();
}

// The program's main window, which MDI windows such as Central need.
class TMDIMainForm {
public:
    TMDIMainForm()
        : FMain(TForm::CreateForm<TForm>(nullptr)) {
        // The style is set and the form made known to the application before it is shown, so it is
        // the main form from the start.
        FMain->SetFormStyle(TFormStyle::fsMDIForm);
        Application().SetMainForm(FMain);
        FMain->resize(1000, 700);
        FMain->Show();
    }
    ~TMDIMainForm() {
        // Taken back before the delete, so the application does not keep a pointer to a form that
        // no longer exists.
        Application().SetMainForm(nullptr);
        delete FMain;
        Application().ProcessMessages();
    }
    // A copy would delete the same form a second time.
    TMDIMainForm(const TMDIMainForm &) = delete;
    TMDIMainForm &operator=(const TMDIMainForm &) = delete;

private:
    TForm *FMain;
};

} // namespace

TEST_F(ToolWindows, CentralKeepsEachUsersDefaultTabAndPrintListAcrossANewLogin) {
    Db.Exec(QStringLiteral("INSERT INTO Patients (PatientID, FirstName, LastName, "
                           "ResponsiblePatientID) VALUES (61, 'Ilse', 'Ølund', 61)"));
    // Central's own right, for both users.
    if (!ZOLTPermissionsMasterList()->LookUp(QStringLiteral("Transactions")))
        ZOLTPermissionsMasterList()->AddPermissionModify(QStringLiteral("Transactions"),
                                                         QStringLiteral("Transactions"));
    Db.Exec(QStringLiteral("INSERT OR REPLACE INTO GroupPermissions (GroupID, PermissionKey, "
                           "PermissionValue) SELECT GroupID, 'Transactions', 15 FROM Users WHERE "
                           "UserName IN ('admin', 'frontdesk')"));
    LogInAsAdmin();
    // Declared after the login and so destroyed when the test body ends, before TearDown logs out.
    // The Central windows are closed by then.
    const TMDIMainForm Main;
    // Logged out and in again on this workstation, as its user does.
    const auto LogInAgain = [&](const QString &UserName, const QString &Password) {
        ASSERT_TRUE(Session->Login().LogOut(false));
        AnswerProgramLogin(Driver, UserName, Password);
        ASSERT_TRUE(Session->Login().Login()) << Driver.Unexpected.join(u' ').toStdString();
    };
    TfrmCentral *Central = OpenCentralWindow(61);
    ASSERT_NE(Central, nullptr);
    ASSERT_GE(Central->pgcMain->count(), 2);
    // The starting point: with nothing stored, Konto comes first. Making Family the default later
    // is therefore a visible change.
    EXPECT_EQ(CurrentTabTitle(*Central), QStringLiteral("Konto"));
    const QString Defaults = Central->FPrintLink->GetIndexList();

    // The Family tab made the default from the tabs' pop-up menu.
    QTabBar *Groups = Central->pgcMain->tabBar();
    // Looked up by its text, since its position depends on which tabs are registered.
    const int Family = [&] {
        for (int I = 0; I < Groups->count(); ++I)
            if (Groups->tabText(I) == QLatin1String("Family"))
                return I;
        return -1;
    }();
    ASSERT_GE(Family, 0);
    QTest::mouseClick(Groups, Qt::LeftButton, {}, Groups->tabRect(Family).center());
    EXPECT_EQ(CurrentTabTitle(*Central), QStringLiteral("Family"));
    // If the menu had no such entry, nothing would be triggered here, and the check after the next
    // login would fail on Konto.
    for (QAction *Action : Central->pgcMain->actions())
        if (Action->text() == QLatin1String("Make this tab the default"))
            Action->trigger();
    // The print list's "Configure List": its first entry taken out.
    QAction *Configure = nullptr;
    for (QAction *Action : Central->mnuPrint->actions())
        if (Action->text() == QLatin1String("Configure List"))
            Configure = Action;
    ASSERT_NE(Configure, nullptr);
    // The editor is not modal: trigger() returns and the editor is then found among the open
    // forms.
    Configure->trigger();
    TfrmZOLTPlugInItemLinkEditor *Editor = nullptr;
    for (const QPointer<TForm> &Form : Screen().FormList())
        if (auto *E = dynamic_cast<TfrmZOLTPlugInItemLinkEditor *>(Form.data()))
            Editor = E;
    ASSERT_NE(Editor, nullptr);
    Editor->itmSep->trigger();
    Editor->bbnOk->click();
    const QString Chosen = Central->FPrintLink->GetIndexList();
    // Makes sure the list really changed; otherwise finding it again later would prove nothing.
    EXPECT_NE(Chosen, Defaults);
    CloseAndFree(Central);
    // LookupID is the user's ID, so this is the administrator's own row, one for the window and
    // not one for each setting.
    EXPECT_EQ(Db.Rows(QStringLiteral("SELECT count(*) FROM ConfigStore WHERE ConfigName = "
                                     "'TfrmCentral' AND LookupID = %1")
                          .arg(AdminID())),
              QStringList({"1"}));

    // A new login of the same user: the window opens on his tab with his list.
    LogInAgain(QStringLiteral("admin"), LocalServerLogin::AdministratorPassword(Server));
    Central = OpenCentralWindow(61);
    ASSERT_NE(Central, nullptr);
    EXPECT_EQ(CurrentTabTitle(*Central), QStringLiteral("Family"));
    EXPECT_EQ(Central->FPrintLink->GetIndexList(), Chosen);
    CloseAndFree(Central);

    // Another user has his own: the defaults.
    LogInAgain(QStringLiteral("frontdesk"),
               LocalServerLogin::GeneratedPassword(Server, QStringLiteral("frontdesk")));
    // The front desk has stored nothing, so a choice of the administrator left over in memory from
    // the earlier login would show up here.
    Central = OpenCentralWindow(61);
    ASSERT_NE(Central, nullptr);
    EXPECT_EQ(CurrentTabTitle(*Central), QStringLiteral("Konto"));
    EXPECT_EQ(Central->FPrintLink->GetIndexList(), Defaults);
    CloseAndFree(Central);
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

TEST_F(ToolWindows, TheAdminToolsNavigatorKeepsItsWidthAndAWindowNeverShownStoresNone) {
    LogInAsAdmin();
    const auto Open = [] {
        auto *Window = TfrmZOLTForm::Create<TfrmAdminToolsMain>(nullptr);
        Window->Open(nullptr);
        Window->show();
        // Lets the layout take effect, so the splitter's sizes are those of a window actually
        // shown.
        QApplication::processEvents();
        return Window;
    };
    const QString Stored = QStringLiteral("SELECT count(*) FROM ConfigStore WHERE ConfigName = "
                                          "'TfrmAdminToolsMain' AND LookupID = %1")
                               .arg(AdminID());
    // Opened and closed again and again: the navigator stays as wide as it was designed.
    for (int Round = 0; Round < 3; ++Round) {
        TfrmAdminToolsMain *Window = Open();
        EXPECT_EQ(Window->splMain->sizes().value(0), 173) << "opening " << Round;
        CloseAndFree(Window);
    }
    // Dragged wider by its handle: the next window has that width.
    TfrmAdminToolsMain *Window = Open();
    // handle(1) lies between the navigator and the panel area; Qt keeps handle(0) hidden.
    QSplitterHandle *Handle = Window->splMain->handle(1);
    const QPoint Grip = Handle->rect().center();
    QTest::mousePress(Handle, Qt::LeftButton, {}, Grip);
    // Built by hand so that it carries the held left button, without which a splitter handle
    // ignores the move.
    QMouseEvent Move(QEvent::MouseMove, QPointF(Grip + QPoint(60, 0)),
                     Handle->mapToGlobal(QPointF(Grip + QPoint(60, 0))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Handle, &Move);
    QTest::mouseRelease(Handle, Qt::LeftButton, {}, Grip + QPoint(60, 0));
    const int Dragged = Window->splMain->sizes().value(0);
    // The designed 173 plus the 60 dragged.
    EXPECT_EQ(Dragged, 233);
    CloseAndFree(Window);
    Window = Open();
    EXPECT_EQ(Window->splMain->sizes().value(0), Dragged);
    CloseAndFree(Window);
    // Several windows have stored their width by now, and they share one row.
    EXPECT_EQ(Db.Rows(Stored), QStringList({"1"}));

    // Made and freed without being shown: what is stored stays.
    const QStringList Before = Db.Rows(
        QStringLiteral("SELECT ConfigValue FROM ConfigStore WHERE ConfigName = "
                       "'TfrmAdminToolsMain'"));
    // A splitter that was never laid out has no meaningful sizes, and storing them would lose the
    // user's 233.
    delete TfrmZOLTForm::Create<TfrmAdminToolsMain>(nullptr);
    EXPECT_EQ(Db.Rows(QStringLiteral("SELECT ConfigValue FROM ConfigStore WHERE ConfigName = "
                                     "'TfrmAdminToolsMain'")),
              Before);
    Window = Open();
    EXPECT_EQ(Window->splMain->sizes().value(0), Dragged);
    CloseAndFree(Window);
}
