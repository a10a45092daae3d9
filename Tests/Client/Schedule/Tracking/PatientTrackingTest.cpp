// The patient tracking panel, its set-up page, the follow-up task action and the alert panel of
// Central's "Appointments" group against the local server with the demo practice, on a test
// clock, driven with keys and clicks.
#include "ChartsSuite.h"

#include "ManualTimerPool.h"
#include "PatientAlert.Schedule.h"
#include "uActiveSchedulerSetup.h"
#include "uActiveScheduling.h"
#include "uAppointmentRemovalEditor.h"
#include "uScheduleNeighbourWindows.h"
#include "uPlugInIntfSchedule.h"
#include "uScheduleTaskBroker.h"
#include "uScheduler.h"
#include "uSchedulers.h"

#include "QStringPrinting.h"

#include "uAppointmentInclude.h"
#include "uPatientAlertInclude.h"
#include "uZOLTDataList.h"
#include "uZOLTForm.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTPlugInItemLink.h"
#include "uZOLTTimerPool.h"

#include "qnAlertPanel.h"

#include "KVSvrCore_Intf.h"
#include "KVSvrSchedule_Intf.h"

#include "RTL/DateTime.h"
#include "UI/Inspector.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScopeGuard>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Patient numbers start at 9000 and bookings at 9100, the two ranges SetUp deletes. A new test row
// outside them would survive into the following tests.
constexpr int Adams = 9001, Miller = 9002, Moore = 9003;

// A whole day number with no time part, so At can add a fraction to it and Day() + 1 is tomorrow.
double Day() {
    return EncodeDate(2031, 6, 2).Value();
}

// The time of day becomes a fraction of 1440 minutes: At(9, 5) adds 545 / 1440 to the day. Minutes
// beyond 59 simply carry into the next hour.
TDateTime At(int Hour, int Minute, double On = Day()) {
    return TDateTime(On + (Hour * 60 + Minute) / 1440.0);
}

// Pictures go below the working directory for a person to look at; no test compares them. An
// existing folder is kept, so a later run overwrites files of the same name.
QString Shots() {
    const QString Folder = QDir::currentPath() + QStringLiteral("/patient-tracking");
    QDir().mkpath(Folder);
    return Folder;
}

// Notes the numbered messages it hears.
class TMessageListener final : public TfrmZOLTForm {
public:
    using TfrmZOLTForm::TfrmZOLTForm;
    // The base class handles the message first, then its number is noted. The parameters are not
    // kept, so nothing here points at a sender's data after the call.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override {
        TfrmZOLTForm::HandMessage(Sender, Msg, Param1, Param2);
        Heard << Msg;
    }
    // Numbers in the order of arrival, repeats included; a test clears the list before the step it
    // wants to observe alone.
    QList<int> Heard;
};

// Stands for the cancellation editor: notes what it is opened with.
class TNotedWindow final : public TZOLTInterfacedObject,
                           public IZOLTPlugInItemIntf,
                           public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    // Keeps a reference to the test's own list, which therefore has to outlive the window.
    explicit TNotedWindow(QStringList &Opened)
        : FOpened(Opened) {}
    void Execute(const QString &CustomStrData) override { FOpened << CustomStrData; }

private:
    QStringList &FOpened;
};

// Fixture with one demo practice for the whole suite: the database is shared between tests, so
// SetUp brings the rows and settings they rely on back to a known state. A test that changes
// something SetUp does not reset, such as the exam rooms themselves, has to restore it.
class PatientTracking : public TChartsSuite {
protected:
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        ASSERT_TRUE(StartDemoPractice({}));
    }
    void SetUp() override {
        TChartsSuite::SetUp();
        UseAdminSession({"Appointments", "APPOINTMENTRESOURCE", "Patients", "Exam Rooms",
                         "Configure - DevuzudIdori", "Task"});
        // The collection of schedulers is global and outlives a test, so it is created only when
        // there is none yet.
        if (!Schedulers())
            CreateSchedulers();
        // Timers fire only when a test calls FireAll, so no refresh can slip in between two
        // checks. The raw pointer is taken before ownership moves to the globals.
        auto Manual = std::make_unique<TManualTimerPool>();
        Timers = Manual.get();
        FKeptPool = std::exchange(ZOLTGlobals()->TimerPool, std::move(Manual));
        // Clearing happens before the inserts and not in TearDown, so rows left by an aborted test
        // cannot clash with the fixed numbers below.
        Exec(QStringLiteral("DELETE FROM Appt WHERE AppointmentID >= 9100"));
        Exec(QStringLiteral("DELETE FROM Patients WHERE PatientID >= 9000"));
        Exec(QStringLiteral("DELETE FROM APPTPTRK"));
        // Rooms are freed as well, because Status reads the room that carries the appointment's
        // number and would report one from an earlier test.
        Exec(QStringLiteral("UPDATE ExamRoom SET APPOINTMENTID = 0"));
        Exec(QStringLiteral("INSERT INTO Patients (PatientID, FirstName, LastName, Sex) VALUES "
                            "(9001, 'Ann', 'Adams', 'F'), (9002, 'Ben', 'Miller', 'M'), "
                            "(9003, 'Cleo', 'Moore', 'F')"));
        // Miller arrived at 09:05 for 09:30, Adams is due at 10:00, Moore at 11:00 with the
        // other doctor, Zoë Young (not yet a patient) at 11:30; Adams's parked booking, Miller's
        // of tomorrow and a complete visit never show for these statuses.
        Book(9101, 1, Adams, "S", 10, 0);
        Book(9102, 1, Miller, "A", 9, 30, "ArrivedTime", At(9, 5));
        Book(9103, 2, Moore, "S", 11, 0);
        // Patient 0 makes Book write the name Zoë Young into the new-patient columns.
        Book(9104, 1, 0, "S", 11, 30);
        // The booking is parked by the last argument; the arrival time stays NULL, as Book fills
        // it only for "ArrivedTime".
        Book(9105, 1, Adams, "A", 9, 0, "InWorkspace", {}, true);
        Book(9106, 1, Miller, "S", 9, 0, nullptr, {}, false, Day() + 1);
        Book(9107, 1, Moore, "V", 8, 0);
        // Setting only finds or creates an item, and its default counts only on creation. The
        // value is therefore assigned explicitly, or a test would start with the choices of the
        // one before.
        Setting("ActiveSchedulerSettings", 0)->SetAsInteger(0);
        Setting("ActiveSchedulerShowAllRes", 1)->SetAsBoolean(true);
        Setting("ActiveSchedulerShowResColors", 0)->SetAsBoolean(true);
        Setting("ActiveSchedulerShowAppointmentTypeBox", 1)->SetAsBoolean(true);
        Setting("ActiveSchedulerRefreshInterval", 0)->SetAsInteger(0);
    }
    // The panel goes while the manual pool still exists, since its refresh timer is armed there.
    // Putting the kept pool back destroys the manual one, so Timers must not be used after that
    // line.
    void TearDown() override {
        Panel.reset();
        ZOLTGlobals()->TimerPool = std::move(FKeptPool);
        TChartsSuite::TearDown();
    }
    // Writes one appointment of fifteen minutes with type 1: 9102 at 9:30 runs from 570 / 1440 to
    // 585 / 1440 of its day. A patient number leaves the new-patient names NULL; 0 fills them.
    static void Book(int ID, int Resource, int Patient, const char *Status, int Hour, int Minute,
                     const char *Extra = nullptr, TDateTime ExtraValue = {}, bool Parked = false,
                     double On = Day()) {
        // The text is compared, not the pointer, and a null Extra ends the test before the
        // comparison.
        const bool Arrived = Extra && QLatin1String(Extra) == QLatin1String("ArrivedTime");
        // Each arg call fills the lowest remaining place marker, so the calls must stay in the
        // order of the numbers. The date is a whole day and needs one decimal; ten decimals keep
        // the times exact to about ten microseconds.
        Exec(QStringLiteral("INSERT INTO Appt (AppointmentID, ResourceID, PatientID, "
                            "NewPatientFirstName, NewPatientLastName, AppointmentStatus, "
                            "AppointmentTypeID, InWorkspace, AppointmentDate, StartTime, EndTime, "
                            "ArrivedTime) VALUES (%1, %2, %3, %4, %5, '%6', 1, '%7', %8, %9, "
                            "%10, %11)")
                 .arg(ID)
                 .arg(Resource)
                 .arg(Patient)
                 .arg(Patient ? QStringLiteral("NULL") : QStringLiteral("'Zoë'"))
                 .arg(Patient ? QStringLiteral("NULL") : QStringLiteral("'Young'"))
                 .arg(QLatin1String(Status))
                 .arg(Parked ? QStringLiteral("T") : QStringLiteral("F"))
                 .arg(On, 0, 'f', 1)
                 .arg(At(Hour, Minute, On).Value(), 0, 'f', 10)
                 .arg(At(Hour, Minute + 15, On).Value(), 0, 'f', 10)
                 .arg(Arrived ? QString::number(ExtraValue.Value(), 'f', 10)
                              : QStringLiteral("NULL")));
    }
    // Finds an entry of the user's configuration, or creates it with the default, so it can be
    // used whether or not the program has stored that key already. The returned item belongs to
    // the list.
    static TZOLTDataListItem *Setting(const char *Key, std::int32_t Default) {
        TZOLTLogin &Login = *ZOLTGlobals()->Login;
        TZOLTDataList *Users = Login.ConfigList().FindByConfigName(QStringLiteral("Users"));
        if (!Users)
            Users = Login.AddConfig(QStringLiteral("Users"));
        TZOLTDataListItem *Item = Users->LookUp(QLatin1String(Key));
        if (Item)
            return Item;
        // The default's type decides whether a boolean or an integer item is created, and the
        // key's name picks it: "ActiveSchedulerShowAllRes" becomes boolean,
        // "ActiveSchedulerRefreshInterval" integer. A new boolean key without "Show" in its name
        // would get the wrong kind.
        return QByteArray(Key).contains("Show")
                   ? Users->AddConfigItem(QLatin1String(Key), Default != 0)
                   : Users->AddConfigItem(QLatin1String(Key), Default);
    }
    // A panel at 10:20 of the day, docked in a host of the main window's width for it.
    TfrmActiveScheduling *Open(int Bits, TDateTime Clock = At(10, 20)) {
        // The bits are stored before the form exists, because it takes its statuses from the
        // configuration.
        Setting("ActiveSchedulerSettings", 0)->SetAsInteger(Bits);
        // The old panel is freed while its host is still there; the next line destroys that host.
        // Form pointers from an earlier Open are invalid from here on.
        Panel.reset();
        Host = std::make_unique<QWidget>();
        new QVBoxLayout(Host.get());
        Host->resize(230, 420);
        Wrapper = NewInterfaced<TMainLeftActiveSchedulingWrapper>();
        Wrapper->Prepare(Host.get());
        TfrmActiveScheduling *Form = Wrapper->Form();
        // The clock is set before the list is built, so waiting times and lateness are reckoned
        // from it. The time is captured by value, as the form goes on asking after Open has
        // returned.
        Form->SetClock([Clock] { return Clock; });
        Form->BuildList();
        // Qt reports a child as visible only when its parents are shown, so the tests' isVisible
        // checks depend on this call.
        Host->show();
        // From here the hold keeps the wrapper alive and frees its panel when Panel is reset.
        Panel = std::make_unique<THold>(Wrapper);
        return Form;
    }
    // Keeps the order of the form's items, so a comparison checks the sorting along with the
    // selection.
    static QStringList Names(TfrmActiveScheduling *Form) {
        QStringList Names;
        for (const auto &Appt : Form->Items())
            Names << Appt->PatientName;
        return Names;
    }
    QString Status(int ID) {
        return Rows(QStringLiteral("SELECT AppointmentStatus || ':' || COALESCE((SELECT "
                                   "EXAMROOMID FROM ExamRoom WHERE APPOINTMENTID = %1), 0) FROM "
                                   "Appt WHERE AppointmentID = %1")
                        .arg(ID))
            .value(0);
    }
    // Sends only the release of the right button, which is enough to bring up the pop-up. It goes
    // to the viewport because visualItemRect answers in viewport coordinates. Rows count from 0
    // and the row must exist; the caller hides the menu afterwards.
    void RightClickRow(TfrmActiveScheduling *Form, int Row) {
        const QRect Cell = Form->drwSelect->visualItemRect(Form->drwSelect->item(Row));
        QTest::mouseRelease(Form->drwSelect->viewport(), Qt::RightButton, {}, Cell.center());
    }
    // Ties FreePanel to the end of the reference: the destructor's body runs before Ref is
    // released, so the wrapper still exists during the call.
    struct THold {
        explicit THold(TMainLeftActiveSchedulingWrapper *W)
            : Ref(W) {}
        ~THold() { Ref->FreePanel(); }
        TInterfacePtr<IZOLTPlugInItemDockItemIntf> Ref;
    };

    // Not owned: the pool belongs to the globals between SetUp and TearDown.
    TManualTimerPool *Timers = nullptr;
    std::unique_ptr<TZOLTTimerPool> FKeptPool;
    // Declared before Panel and so destroyed after it, which lets the panel be freed inside a
    // living host.
    std::unique_ptr<QWidget> Host;
    // Not owned either; it is valid only as long as Panel holds its reference.
    TMainLeftActiveSchedulingWrapper *Wrapper = nullptr;
    std::unique_ptr<THold> Panel;
};

} // namespace

// Bits 1 and 2 together bring the rows of status S and A. The rows are checked by position, so
// their start times of 9:30, 10:00, 11:00 and 11:30 fix the indexes 0 to 3 used below.
TEST_F(PatientTracking, StatusBitsChooseTheRowsSortedByStartTime) {
    TfrmActiveScheduling *Form = Open(0);
    EXPECT_TRUE(Form->Items().empty());
    EXPECT_FALSE(Form->drwSelect->isVisible()) << "the default (0) shows no grid";
    EXPECT_EQ(Form->ListReads(), 0) << "nothing to ask the server";

    Form = Open(1 | 2);
    EXPECT_TRUE(Form->drwSelect->isVisible());
    EXPECT_EQ(Names(Form), QStringList({"Miller, Ben", "Adams, Ann", "Moore, Cleo", "Young, Zoë"}))
        << "parked, tomorrow's and complete bookings never show";
    const TAppt &Arrived = *Form->Items()[0];
    EXPECT_TRUE(Arrived.HasBasisTime);
    // Counted from the arrival at 9:05 and not from the booked 9:30: at 10:20 that makes 75
    // minutes.
    EXPECT_EQ(Form->WaitingText(Arrived), "(1h 15m)");
    const TAppt &Late = *Form->Items()[1];
    // Adams has not arrived, so her time runs from the booked start: 10:00 to 10:20 is 20 minutes.
    // Moore, due at 11:00, is not late and has no text.
    EXPECT_TRUE(Form->IsLate(Late));
    EXPECT_EQ(Form->WaitingText(Late), "(0h 20m)");
    EXPECT_FALSE(Form->IsLate(*Form->Items()[2]));
    EXPECT_EQ(Form->WaitingText(*Form->Items()[2]), "");
    const TAppt &New = *Form->Items()[3];
    EXPECT_EQ(New.PatientID, 0);
    EXPECT_EQ(New.AppointmentType, nullptr) << "a new patient's row has no type box";
    EXPECT_EQ(New.ResourceColor, 0);
    // Stops the test on a missing type before the next line reads its name.
    ASSERT_TRUE(Form->Items()[1]->AppointmentType);
    EXPECT_EQ(Form->Items()[1]->AppointmentType->Name, "Follow-up");
    Host->grab().save(Shots() + QStringLiteral("/tracking.png"));

    // Only the followed resources when not all: none chosen, then the other doctor.
    Setting("ActiveSchedulerShowAllRes", 1)->SetAsBoolean(false);
    // A new panel is opened because the changed setting is read while it is being set up.
    Form = Open(1 | 2);
    EXPECT_TRUE(Form->Items().empty());
    EXPECT_FALSE(Form->drwSelect->isVisible());
    // User 1 now follows resource 2, the one Moore is booked with.
    Exec(QStringLiteral("INSERT INTO APPTPTRK (USERID, RESOURCEID) VALUES (1, 2)"));
    Form = Open(1 | 2);
    EXPECT_EQ(Names(Form), QStringList({"Moore, Cleo"}));
}

// The search starts behind the current row: from Miller in row 0, M finds Moore in row 2, and the
// second M passes the end and returns to row 0.
TEST_F(PatientTracking, LettersMoveToTheNextNameAndWrapAround) {
    TfrmActiveScheduling *Form = Open(1 | 2);
    ASSERT_EQ(Names(Form).value(0), "Miller, Ben");
    Form->drwSelect->setFocus();
    Form->drwSelect->setCurrentRow(0);
    QTest::keyClick(Form->drwSelect, Qt::Key_M);
    EXPECT_EQ(Form->CurrentAppt()->PatientName, "Moore, Cleo");
    QTest::keyClick(Form->drwSelect, Qt::Key_M);
    EXPECT_EQ(Form->CurrentAppt()->PatientName, "Miller, Ben");
    QTest::keyClick(Form->drwSelect, Qt::Key_Q);
    EXPECT_EQ(Form->CurrentAppt()->PatientName, "Miller, Ben") << "no name: the row stays";
    // The Return key leaves the selection where it is.
    QTest::keyClick(Form->drwSelect, Qt::Key_Return);
    EXPECT_EQ(Form->CurrentRow(), 0);
}

TEST_F(PatientTracking, ThePopUpOffersByRowAndStaysOpenAcrossATimerTick) {
    // Has to precede Open, which arms the timer; the setting is in seconds and the pool receives
    // 30000 milliseconds.
    Setting("ActiveSchedulerRefreshInterval", 0)->SetAsInteger(30);
    TfrmActiveScheduling *Form = Open(1 | 2);
    ASSERT_GE(Form->TimerHandle(), 0);
    EXPECT_EQ(Timers->Intervals.back(), 30000);
    RightClickRow(Form, 3);
    ASSERT_TRUE(Form->popSelect->isVisible());
    // Busy is what holds back the rebuild: replacing the items now would take away the row the
    // menu refers to.
    EXPECT_TRUE(Form->Busy());
    EXPECT_EQ(Form->CurrentAppt()->PatientName, "Young, Zoë");
    EXPECT_TRUE(Form->itmAddPatient->isVisible());
    EXPECT_FALSE(Form->itmEditPatient->isVisible());
    EXPECT_TRUE(Form->smnInRoom->menuAction()->isVisible()) << "the demo has exam rooms";
    EXPECT_FALSE(Form->itmInRoom->isVisible());
    // The count is taken after the pop-up has opened, so both ticks are measured against the same
    // value. The first tick reads nothing but arms the timer again, otherwise refreshing would end
    // with the first menu left open; the second, with the menu hidden, reads once.
    const int Reads = Form->ListReads();
    Timers->FireAll();
    EXPECT_EQ(Form->ListReads(), Reads) << "no rebuild under the pop-up";
    EXPECT_TRUE(Form->popSelect->isVisible());
    EXPECT_EQ(Timers->Pending(), 1) << "the trigger is armed again";
    Form->popSelect->hide();
    EXPECT_FALSE(Form->Busy());
    Timers->FireAll();
    EXPECT_EQ(Form->ListReads(), Reads + 1);

    // Adams has a patient number, so the menu offers editing where Young's row offered adding.
    RightClickRow(Form, 1);
    EXPECT_FALSE(Form->itmAddPatient->isVisible());
    EXPECT_TRUE(Form->itmEditPatient->isVisible());
    // The Print submenu's reports get the row's data.
    QStringList Lines;
    // Only the part before the equals sign is compared, so names and order are checked without the
    // values.
    for (int I = 0; I < Form->PrintLink()->CustomStrData.Count(); ++I)
        Lines << Form->PrintLink()->CustomStrData.Strings(I).section(u'=', 0, 0);
    EXPECT_EQ(Lines, QStringList({"PATIENTID", "PATIENTNAME", "APPOINTMENTID",
                                  "APPOINTMENTDESCRIPTION", "STARTDATE", "STARTTIME"}));
    Form->popSelect->hide();
}

TEST_F(PatientTracking, StatusesChangeThroughTheServerWithTheChosenRoom) {
    // Bit 8 is included so that Adams's row is still listed once she has status I.
    TfrmActiveScheduling *Form = Open(1 | 2 | 8);
    // Adams (10:00) in room 2 through the room's entry.
    RightClickRow(Form, 1);
    ASSERT_EQ(Form->CurrentAppt()->AppointmentID, 9101);
    // The entries are found by object name, which ends in the room's number.
    auto *Room = Form->smnInRoom->findChild<QAction *>(QStringLiteral("itmExamRoom2"));
    ASSERT_TRUE(Room);
    Room->trigger();
    Form->popSelect->hide();
    EXPECT_EQ(Status(9101), "I:2");
    // Looked up by number in the new list, since neither the old items nor the row index need to
    // hold after a rebuild.
    const auto Row = std::find_if(Form->Items().begin(), Form->Items().end(),
                                  [](const auto &A) { return A->AppointmentID == 9101; });
    ASSERT_NE(Row, Form->Items().end()) << "message 10 rebuilt the list";
    EXPECT_EQ((*Row)->ExamRoomName, "Room B");

    // Without exam rooms the plain item sends none.
    Exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS KeptRooms AS SELECT * FROM ExamRoom"));
    // Each room is kept as a ready list of values, such as 2,'Room B',0. The quote function
    // escapes the name, and the closing 0 returns the room unoccupied, although Adams is in room 2
    // at this point.
    const QStringList Rooms = Rows(
        QStringLiteral("SELECT EXAMROOMID || ',' || quote(EXAMROOMNAME) || ',0' FROM ExamRoom"));
    Exec(QStringLiteral("DELETE FROM ExamRoom"));
    // The panel has to read again before it knows that there are no rooms left.
    Form->actRefresh->trigger();
    // Row 2 is still Moore, because Adams stays listed before her through bit 8.
    RightClickRow(Form, 2);
    ASSERT_EQ(Form->CurrentAppt()->AppointmentID, 9103);
    EXPECT_TRUE(Form->itmInRoom->isVisible());
    EXPECT_FALSE(Form->smnInRoom->menuAction()->isVisible());
    Form->itmInRoom->trigger();
    Form->popSelect->hide();
    EXPECT_EQ(Status(9103), "I:0");
    // Later tests share this database and expect its exam rooms, so they are put back here.
    for (const QString &Values : Rooms)
        Exec(QStringLiteral("INSERT INTO ExamRoom (EXAMROOMID, EXAMROOMNAME, APPOINTMENTID) "
                            "VALUES (%1)")
                 .arg(Values));
}

// The database session and the window's login differ on purpose: the server sees the viewer, while
// the window still checks the test login. That way the request gets past the window and the
// refusal is the server's.
TEST_F(PatientTracking, AViewOnlyLoginIsRefusedByTheServerAndTheRowStays) {
    Exec(QStringLiteral("INSERT OR IGNORE INTO UserGroups (GroupID, GroupName) VALUES (96, "
                        "'Viewers')"));
    // SetUp does not clear this group, so its permissions are emptied first and it ends up with
    // exactly one: the view bit of "Appointments".
    Exec(QStringLiteral("DELETE FROM GroupPermissions WHERE GroupID = 96"));
    Exec(QStringLiteral("INSERT INTO GroupPermissions (GroupID, PermissionKey, PermissionValue) "
                        "VALUES (96, 'Appointments', 1)"));
    {
        LocalServerLogin::TDatabaseFile File(Server->DatabaseFile());
        // The user is added only once, as the database may already hold number 96.
        if (File.Rows(QStringLiteral("SELECT 1 FROM Users WHERE UserID = 96")).isEmpty())
            LocalServerLogin::AddUserWithAdministratorPassword(File, 96, QStringLiteral("viewer"),
                                                               96);
        File.Exec(QStringLiteral("UPDATE UserPasswords SET MustChange = 0 WHERE UserID = 96"));
    }
    LocalServerLogin::TSession Viewer(*Server, QStringLiteral("viewer"),
                                      LocalServerLogin::AdministratorPassword(*Server));
    ASSERT_TRUE(Viewer.LoggedIn);
    FGlobals->UseSession(Viewer.Message, Viewer.Channel);
    // The window's own check is passed (its login holds the edit right): the server refuses.
    TfrmActiveScheduling *Form = Open(1 | 2);
    RightClickRow(Form, 1);
    ASSERT_EQ(Form->CurrentAppt()->AppointmentID, 9101);
    auto *Arrived = Form->findChild<QAction *>(QStringLiteral("itmArrived"));
    ASSERT_TRUE(Arrived);
    // Read after the menu is open, so the later comparison covers the refused change alone.
    const int Reads = Form->ListReads();
    EXPECT_EQ(AnsweredBoxes([&] { Arrived->trigger(); }),
              QStringList({"You do not have permission to do this task."}));
    Form->popSelect->hide();
    EXPECT_EQ(Status(9101), "S:0");
    EXPECT_EQ(Form->CurrentAppt()->AppointmentStatus, "S");
    EXPECT_EQ(Form->ListReads(), Reads) << "the list is not rebuilt";
    // The panel is closed while the viewer's session still exists; the session ends with this
    // function, so the administrator's is put back before that.
    Panel.reset();
    UseAdminSession({});
}

TEST_F(PatientTracking, ConfigureNeedsTheExecuteBitOfItsRight) {
    TfrmActiveScheduling *Form = Open(0);
    // Held is both the value of the right and the number of boxes expected: 0 gives no box, 1
    // gives one.
    for (const int Held : {0, 1}) {
        SCOPED_TRACE(Held);
        Login().Values[QStringLiteral("Configure - DevuzudIdori")] = Held;
        const QStringList Boxes = AnsweredBoxes([&] { Form->actConfigure->trigger(); });
        // Without the view bit the framework's own refusal (the test login shows none); with
        // the view bit alone the execute bit is missing.
        EXPECT_EQ(Boxes.size(), Held);
        if (Held)
            EXPECT_TRUE(Boxes.value(0).startsWith("You do not have permission to do this task."));
    }
    // Restores the full right for whatever uses this login next.
    Login().Values[QStringLiteral("Configure - DevuzudIdori")] = 0xF;
}

TEST_F(PatientTracking, CancellationsOpenTheRemovalEditorWithTheEditRight) {
    QStringList Opened;
    const QString Key = QLatin1String(ScheduleWindows::AppointmentRemovalEditor);
    // Replaces the registered window, so the item's data arrives in Opened and no real editor
    // appears.
    ScheduleNeighbourWindows().SetOpener(Key, [&Opened] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TNotedWindow>(Opened));
    });
    // Registers the real windows again however the test ends, also when an assertion returns
    // early. Being declared after Opened, the guard runs while the list still exists, which the
    // opener refers to.
    const auto Restore = qScopeGuard([] { AppointmentRemovalEditor::RegisterWindows(); });
    TfrmActiveScheduling *Form = Open(1 | 2);
    RightClickRow(Form, 1);
    Form->itmCancelByPatient->trigger();
    Form->popSelect->hide();
    EXPECT_EQ(Opened, QStringList({"APPOINTMENTID=9101\nSTATUS=C\nDESCRIPTION=Adams, Ann"}));
    // Leaves only the view bit. The second cancellation must not reach the opener, so the list
    // stays at one entry.
    Login().Values[QStringLiteral("Appointments")] = 1;
    RightClickRow(Form, 1);
    Form->itmCancelByOffice->trigger();
    Form->popSelect->hide();
    EXPECT_EQ(Opened.size(), 1) << "refused without the edit right";
    Login().Values[QStringLiteral("Appointments")] = 0xF;
}

// Either condition is enough for a rebuild, so each is tried without the other, and the read count
// should rise by one per hit.
TEST_F(PatientTracking, MessagesRebuildForTodayOrAListedAppointment) {
    TfrmActiveScheduling *Form = Open(1 | 2);
    const int Reads = Form->ListReads();
    // Lives on the stack and is passed by address, so it must stay valid until the message has
    // been handled; the counts below are checked right after each call.
    TAppointmentModified Other;
    Other.AppointmentID = 4711;
    Other.AppointmentDate = TDateTime(Day() + 3);
    AppMessage(nullptr, QString(), 10, 4711, reinterpret_cast<TZOLTMessageParam>(&Other));
    EXPECT_EQ(Form->ListReads(), Reads) << "another day's, not listed";
    // The date is still three days ahead, so only the listed number can cause this rebuild.
    Other.AppointmentID = 9101;
    AppMessage(nullptr, QString(), 10, 9101, reinterpret_cast<TZOLTMessageParam>(&Other));
    EXPECT_EQ(Form->ListReads(), Reads + 1) << "listed";
    Other.AppointmentID = 4711;
    // The reverse case: an unlisted number with today's date, sent as message 53 to show that it
    // is heard like message 10.
    Other.AppointmentDate = TDateTime(Day());
    AppMessage(nullptr, QString(), 53, 4711, reinterpret_cast<TZOLTMessageParam>(&Other));
    EXPECT_EQ(Form->ListReads(), Reads + 2) << "today's";
    // A saved configuration is read again.
    Setting("ActiveSchedulerSettings", 0)->SetAsInteger(8);
    // With bit 8 alone none of the booked rows fits, so an empty list proves that the new bits
    // were read.
    AppMessage(nullptr, QString(), 60005, 0, 0);
    EXPECT_TRUE(Form->Items().empty());
}

TEST_F(PatientTracking, TheSetUpPageStoresItsChoicesAndDropsGoneResources) {
    // Resource 1 exists and 77 does not: the first should come up ticked, the second should vanish
    // on saving.
    Exec(QStringLiteral("INSERT INTO APPTPTRK (USERID, RESOURCEID) VALUES (1, 1), (1, 77)"));
    Setting("ActiveSchedulerShowAllRes", 1)->SetAsBoolean(false);
    // Created without a parent, so the unique_ptr on the next line is its sole owner.
    auto *Page = TfrmZOLTForm::Create<TfrmActiveSchedulerSetup>(nullptr);
    std::unique_ptr<TfrmActiveSchedulerSetup> Owned(Page);
    Page->resize(560, 520);
    Page->DoInit();
    Page->show();
    EXPECT_TRUE(Page->tlsResources->isVisible());
    ASSERT_GE(Page->tlsResources->topLevelItemCount(), 2);
    // The name is in column 1 and the tick in column 0; a star marks a ticked resource, so one
    // comparison covers both.
    QStringList Shown;
    for (int I = 0; I < Page->tlsResources->topLevelItemCount(); ++I)
        Shown << Page->tlsResources->topLevelItem(I)->text(1) +
                     (Page->tlsResources->topLevelItem(I)->checkState(0) == Qt::Checked
                          ? QStringLiteral("*")
                          : QString());
    EXPECT_EQ(Shown, QStringList({"Dr. Okoye", "Dr. Whitfield*", "Exam Room 1"}));
    Page->grab().save(Shots() + QStringLiteral("/setup.png"));
    // Ticking Dr. Okoye with the mouse on the check column.
    QTreeWidgetItem *Okoye = Page->tlsResources->topLevelItem(0);
    const QRect Cell = Page->tlsResources->visualItemRect(Okoye);
    // The press alone toggles the tick. The x position of 8 lies in the check column, the y
    // position in the middle of the row.
    QTest::mousePress(Page->tlsResources->viewport(), Qt::LeftButton, {},
                      QPoint(8, Cell.center().y()));
    EXPECT_EQ(Okoye->checkState(0), Qt::Checked);
    // Ticks the first two of the seven statuses, which are stored as 1 + 2 = 3.
    for (int I = 0; I < 7; ++I)
        Page->rowStatuses[I]->SetChecked(I < 2);
    // Text that is no number is stored as 0.
    Page->rowRefreshInterval->SetText(QStringLiteral("abc"));
    Page->DoSave();
    EXPECT_EQ(Setting("ActiveSchedulerSettings", 0)->AsInteger(), 3);
    EXPECT_EQ(Setting("ActiveSchedulerRefreshInterval", 0)->AsInteger(), 0);
    EXPECT_FALSE(Setting("ActiveSchedulerShowAllRes", 1)->AsBoolean());
    EXPECT_EQ(Rows(QStringLiteral("SELECT RESOURCEID FROM APPTPTRK WHERE USERID = 1 ORDER BY 1")),
              QStringList({"1", "2"}))
        << "the resource that no longer exists is dropped";
    // "Show all resources" hides the tree and keeps the chosen ones.
    Page->chkShowAllResources->click();
    EXPECT_FALSE(Page->tlsResources->isVisible());
    Page->DoSave();
    // Saving with the tree hidden must not empty the table, or the choice would be lost when the
    // user turns the option off again.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM APPTPTRK WHERE USERID = 1")),
              QStringList({"2"}));
    // Blanks around the number are accepted.
    EXPECT_EQ(TfrmActiveSchedulerSetup::IntervalOf(QStringLiteral(" 45 ")), 45);
}

TEST_F(PatientTracking, AFollowUpTaskOfAnotherUserIsTakenOverAndOpensTheScheduler) {
    // SetUp does not touch the tasks, so those of an earlier run are removed here.
    Exec(QStringLiteral("DELETE FROM Tasks WHERE TASKID LIKE 'PT-%'"));
    Exec(QStringLiteral("INSERT INTO Tasks (TASKID, TASKTYPE, USERID, PATIENTID, DETAILID, "
                        "TASKSTATUS) VALUES ('PT-1', 'SFU', 3, 5, 'FU9', 'O')"));
    TMessageListener *Listener = TfrmZOLTForm::Create<TMessageListener>(&Application());
    QList<int> &Heard = Listener->Heard;
    TInterfacePtr<ITaskPlugInItemIntf> Hold(NewInterfaced<TScheduleFollowUpWrapper>());
    ITaskPlugInItemIntf &Action = *Hold;
    // Repeats the inserted row by hand, with user 3 as the owner; the action sees this copy, while
    // the checks read the table.
    TTaskNotifier Task;
    Task.TaskID = QStringLiteral("PT-1");
    Task.TaskType = QStringLiteral("SFU");
    Task.UserID = 3;
    Task.PatientID = 5;
    Task.DetailID = QStringLiteral("FU9");
    const int Before = Schedulers()->Count();
    Action.ExecuteTask(&Task);
    EXPECT_EQ(Rows(QStringLiteral("SELECT USERID FROM Tasks WHERE TASKID = 'PT-1'")),
              QStringList({"1"}));
    EXPECT_TRUE(Heard.contains(135));
    // An open scheduler may be used again, so the count need not grow; at least one has to be
    // there for the next line.
    ASSERT_GE(Schedulers()->Count(), std::max(Before, 1));
    // Its workspace lists the task, now the user's, to drag onto the book.
    auto *Book = qobject_cast<TfrmScheduler *>(Schedulers()->Items(Schedulers()->Count() - 1));
    ASSERT_TRUE(Book);
    QStringList Listed;
    // The lines of the workspace are labels set as item widgets, so their text is read from the
    // widget and not from the list item.
    for (int I = 0; I < Book->tlsWorkspace->count(); ++I)
        if (auto *Line =
                qobject_cast<QLabel *>(Book->tlsWorkspace->itemWidget(Book->tlsWorkspace->item(I))))
            Listed << Line->text();
    EXPECT_TRUE(Listed.join(u'|').contains(QStringLiteral("Brennan, Thomas")))
        << Listed.join(u'|').toStdString();
    // A task already the user's costs no server call and no broadcast.
    Heard.clear();
    // Changes the owner in the copy to the logged-in user 1, which is what the action compares;
    // the cleared list then shows that message 135 was not sent again.
    Task.UserID = 1;
    Exec(QStringLiteral("UPDATE Tasks SET TASKSTATUS = 'C' WHERE TASKID = 'PT-1'"));
    Action.ExecuteTask(&Task);
    EXPECT_FALSE(Heard.contains(135));
    // The take-over from a session without the "Task" right is refused by the server.
    EXPECT_TRUE(AsUserWithRightsOf("Appointments", 15, [](LocalServerLogin::TSession &S) {
                    CoTasksSvc::Create(S.Message, S.Channel)->ChangeTaskUserID("PT-1", 95);
                }).startsWith("EZOLTPermissionDenied"));
    // The schedulers are global and would otherwise stay open for the next test.
    Schedulers()->CloseAll();
    delete Listener;
}

TEST_F(PatientTracking, TheAppointmentsGroupsAlertsLoadOnEveryFocus) {
    // The show rows refer to the alerts, so they are deleted first.
    Exec(QStringLiteral("DELETE FROM PATALERTSHOW WHERE PATIENTALERTID IN ('S71', 'S72')"));
    Exec(QStringLiteral("DELETE FROM PATALERT WHERE PatientAlertID IN ('S71', 'S72')"));
    Exec(QStringLiteral("INSERT INTO PATALERT (PatientAlertID, PatientID, PatientAlertMessage, "
                        "PATIENTALERTTYPE, FONTBOLD) VALUES ('S71', 7, 'Needs an interpreter', "
                        "'W', 'T'), ('S72', 7, 'Bring the referral letter', 'E', 'F')"));
    // Both alerts name the same place but differ in type: S71 with N is expected in the panel, S72
    // with P as a pop-up.
    Exec(QStringLiteral("INSERT INTO PATALERTSHOW (PATIENTALERTSHOWID, PATIENTALERTID, "
                        "PATIENTALERTSHOWPLUGINID, PATIENTALERTSHOWTYPE) VALUES ('S71N', 'S71', "
                        "'F909A342FD0B498E824501A39457983F', 'N'), ('S72P', 'S72', "
                        "'F909A342FD0B498E824501A39457983F', 'P')"));
    TInterfacePtr<ICentralTabNotification> Hook(
        NewInterfaced<TCentralTabNotificationScheduleWrapper>());
    QWidget Other, Tab;
    // Each sheet gets a layout for a panel to go into, so the missing panel on the first one is
    // due to its group alone.
    for (QWidget *Sheet : {&Other, &Tab})
        new QVBoxLayout(Sheet);
    Hook->TabCreated(&Other, QStringLiteral("7D868A9A2D61407790678AD454D1AB45"), 7);
    EXPECT_FALSE(Other.findChild<QWidget *>(QStringLiteral("AlertPanel")));
    Hook->TabCreated(&Tab, QLatin1String(ScheduleGroups::Appointments), 7);
    auto *Alerts = Tab.findChild<TqnAlertPanel *>(QStringLiteral("AlertPanel"));
    ASSERT_TRUE(Alerts);
    // Two rounds show that focusing again neither adds to the panel's alerts nor leaves out the
    // pop-up.
    for (int Focus = 0; Focus < 2; ++Focus) {
        // Counts only visible windows, as a closed pop-up may stay among the top-level widgets
        // until it is deleted.
        const auto Popups = [] {
            int Count = 0;
            for (QWidget *W : QApplication::topLevelWidgets())
                if (qobject_cast<TfrmPatientAlertHandlerPopup *>(W) && W->isVisible())
                    ++Count;
            return Count;
        };
        Hook->TabFocused(&Tab, QLatin1String(ScheduleGroups::Appointments), 7);
        ASSERT_EQ(Alerts->AlertCount(), 1) << "cleared before each rendering";
        EXPECT_EQ(Alerts->Alerts(0)->Caption(), "Needs an interpreter");
        EXPECT_EQ(Popups(), 1) << "the pop-up at once, once per focus";
        for (QWidget *W : QApplication::topLevelWidgets())
            if (auto *Popup = qobject_cast<TfrmPatientAlertHandlerPopup *>(W))
                Popup->Close();
        // A deferred deletion normally waits for the event loop, which does not run here; sending
        // it now removes the closed pop-ups before the next round counts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Ties the program's constant to the text in the rows inserted above; if the two differed, the
    // alerts would not be found for this tab.
    EXPECT_EQ(PatientAlertScheduleConsts()->CentralTabAppointments,
              "F909A342FD0B498E824501A39457983F");
}
