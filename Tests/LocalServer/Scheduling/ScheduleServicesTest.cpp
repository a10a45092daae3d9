// The scheduling library on KVLocalServer: every operation not built answers as not supported
// and the proxy goes on, the reminder-call service says this system has none, the book's three
// reads over the demo weeks, the right they need, and the login's plug-in check.
#include "LibraryServicesChecks.h"
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"
#include "PatientDemoServer.h"
#include "QStringPrinting.h"
#include "ScheduleOperationRows.h"
#include "ScheduleServices.h"

#include "KVSvrCore_Intf.h"
#include "KVSvrSchedule_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"

#include <QSet>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using LocalServerLogin::Raised;
using LocalServerLogin::TSession;

// What this server builds; every other operation answers from the default implementation.
const QSet<QString> BuiltHere{
    QStringLiteral("SchedulerSvc.GetAppointmentsByDateRange"),
    QStringLiteral("SchedulerSvc.GetAppointmentsByResource"),
    QStringLiteral("SchedulerSvc.GetAppointmentsBySingleDate"),
    QStringLiteral("SchedulerSvc.GetInfoForNewPatient"),
    QStringLiteral("SchedulerSvc.MoveToWorkspace"),
    QStringLiteral("SchedulerSvc.ApptResize"),
    QStringLiteral("SchedulerSvc.ApptMove"),
    QStringLiteral("SchedulerSvc.MoveFromWorkspace"),
    QStringLiteral("SchedulerSvc.ChangeApptStatus"),
    QStringLiteral("TelevoxHouseCallsSvc.SendCallFile"),
    QStringLiteral("TelevoxHouseCallsSvc.CheckStatusOfFile"),
    QStringLiteral("TelevoxHouseCallsSvc.GetCallResults"),
    QStringLiteral("AppointmentTypeSvc.DeleteAppointmentType"),
    QStringLiteral("AppointmentSvc.DeleteAppointment"),
    QStringLiteral("AppointmentSvc.AppointmentEditorPatientInfo"),
    QStringLiteral("AppointmentSvc.AppointmentManager"),
    QStringLiteral("RecallSvc.DeleteRecall"),
    QStringLiteral("ExamRoomSvc.Delete"),
    QStringLiteral("AppointmentFinderSvc.FindFreeSlots"),
    QStringLiteral("AppointmentResourceSvc.Delete"),
    QStringLiteral("AppointmentSlotSvc.DeleteAppointmentSlot"),
    QStringLiteral("AppointmentSvc.DeleteAppointmentEvent"),
    QStringLiteral("AppointmentSvc.AppointmentInfo"),
    QStringLiteral("ReportsScheduleSvc.AppointmentsPerHour"),
    QStringLiteral("ReportsScheduleSvc.AppointmentReminder"),
    QStringLiteral("ReportsScheduleSvc.NumberOfAppointments"),
};

// One server with the demo practice serves the whole suite, while each test logs in anew. A test
// that changes the server's data therefore has to put it back, or later tests read the change.
class ScheduleServices : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Server = new LocalServerFixture;
        ASSERT_TRUE(ApplyPatientDemoPractice(*Server));
    }
    // Runs after the last test, when that test's session is already gone, so no session outlives
    // the server.
    static void TearDownTestSuite() {
        delete Server;
        Server = nullptr;
    }
    // A fresh login per test keeps a session that one test has disturbed away from the next.
    void SetUp() override {
        Session = std::make_unique<TSession>(*Server);
        ASSERT_TRUE(Session->LoggedIn);
    }
    // Looks up the proxy class registered for the interface's ID and builds it on the session's
    // message and channel, so calls through it carry that session's login.
    template <class I> TInterfacePtr<I> Proxy(TSession &session) {
        return TInterfacePtr<I>::Query(FindProxyClass(I::IID)(session.Message, session.Channel));
    }
    TInterfacePtr<ISchedulerSvc> Scheduler() { return Proxy<ISchedulerSvc>(*Session); }

    // Static because the suite's set-up and tear-down have no test object; the tests reach the
    // server through this pointer.
    static LocalServerFixture *Server;
    std::unique_ptr<TSession> Session;
};

LocalServerFixture *ScheduleServices::Server = nullptr;

// Midnight of a day in 2024, the year of the demo book.
TDateTime Day(int month, int day) {
    return EncodeDate(2024, month, day);
}

// The groups as "mm/dd rN: timed items | entire-day items", each item "A<ID>" (appointment) or
// "E<ID>" (event) in the order sent.
QStringList Groups(const TAppointmentGroupROArray *groups) {
    QStringList result;
    // A missing array gets its own text, so it cannot pass for the empty list some reads are
    // expected to give.
    if (!groups)
        return {QStringLiteral("no array")};
    // Appointments and events are numbered separately (A1 and E1 both exist), hence the letter
    // before the ID. An empty list gives an empty string, which is why a free day reads "03/09 r1:
    // | ".
    const auto items = [](TScheduledItemROArray *list) {
        QStringList ids;
        for (int i = 0; i < list->Count(); ++i)
            ids << (list->GetItems(i)->Event() ? u'E' : u'A') +
                       QString::number(list->GetItems(i)->ID());
        return ids.join(u' ');
    };
    for (int i = 0; i < groups->Count(); ++i) {
        TAppointmentGroupRO *g = groups->GetItems(i);
        result << QStringLiteral("%1 r%2: %3 | %4")
                      .arg(FormatDateTime(QStringLiteral("mm/dd"), g->TargetDate()))
                      .arg(g->ResourceID())
                      .arg(items(g->GetItemList()), items(g->GetEntireDayItemList()));
    }
    return result;
}

// The keys keep the order they are given in, which the by-resource read has to follow. The array
// belongs to the caller; used as a temporary in a call, it lives until that call has returned.
std::unique_ptr<TZOLTIntegerArray> Keys(std::initializer_list<qint32> keys) {
    auto array = std::make_unique<TZOLTIntegerArray>();
    for (qint32 key : keys)
        array->Add(key);
    return array;
}

} // namespace

// Goes through the full table of operations, so one that is neither built nor answering as not
// supported is caught by name.
TEST_F(ScheduleServices, EveryOperationNotBuiltIsNotSupportedAndTheProxyGoesOn) {
    int notBuilt = 0;
    for (const TScheduleOperationRow &row : ScheduleOperationRows()) {
        const QString name = row.Service + u'.' + row.Operation;
        // Built operations are skipped since their answers are checked by tests of their own.
        // Names are compared as "Service.Operation", exactly as spelled in BuiltHere.
        if (BuiltHere.contains(name))
            continue;
        ExpectNotSupportedAndTheProxyGoesOn(*Session, row);
        ++notBuilt;
    }
    // The count guards the list itself: a misspelled entry in BuiltHere skips nothing and raises
    // it. Whoever builds another operation adds its name there and lowers this number.
    EXPECT_EQ(notBuilt, 3);
    // The same session reads the book afterwards.
    EXPECT_EQ(Groups(Scheduler()->GetAppointmentsBySingleDate(Day(3, 9), 1, false).get()),
              QStringList{"03/09 r1:  | "});
}

// These three count as built because they answer with a message of their own, an EROException the
// user can read, in place of the general not-supported answer.
TEST_F(ScheduleServices, TheReminderCallServiceSaysThisSystemHasNone) {
    const auto calls = Proxy<ITelevoxHouseCallsSvc>(*Session);
    const QString refused = QStringLiteral("EROException: Reminder calls through the call-file "
                                           "service are not supported on this system");
    EXPECT_EQ(Raised([&] { calls->SendCallFile(); }), refused);
    EXPECT_EQ(Raised([&] { calls->CheckStatusOfFile(); }), refused);
    EXPECT_EQ(Raised([&] { calls->GetCallResults(); }), refused);
}

TEST_F(ScheduleServices, CallsNeedALogin) {
    // The proxy is made from a bare message and channel that never logged in, so the server finds
    // no session for the call. Proxy cannot be used here, as it takes a logged-in session.
    const auto scheduler = CoSchedulerSvc::Create(Server->CreateMessage(), Server->CreateChannel());
    EXPECT_TRUE(Raised([&] {
                    scheduler->GetAppointmentsBySingleDate(Day(3, 4), 1, true);
                }).startsWith(u"EROSessionNotFound"));
}

// Monday 03/04: Dr. Whitfield (1) has Marco (1), Linda canceled by herself (2), a deleted
// booking (3), Nadia not yet a patient (4), patient 999 gone from the files (5), Elena canceled
// by the office (6) and Sofia parked in the workspace (7); Dr. Okoye (2) has Thomas (8). The
// lunch (E1) is every resource's on weekdays, the inventory (E4) every resource's on each 4th;
// the conference (E2) and "Dr. Okoye away" (E3) take the whole day. Second week: Dr. Okoye's
// rounds (E6) every other Tuesday from 03/05, the staff training (E7) on fifth Fridays.
TEST_F(ScheduleServices, TheBooksReadsOverTheDemoWeeks) {
    // Each read returns one group per day and resource asked for, even when nothing is booked. The
    // strings check both which items are in a group and the order they are sent in.
    const TInterfacePtr<ISchedulerSvc> s = Scheduler();
    struct Case {
        const char *What;
        // The read is stored as a function and not as its result, so it runs inside the loop,
        // where a failure is reported with the case's description.
        std::function<std::unique_ptr<TAppointmentGroupROArray>()> Read;
        QStringList Expected;
    };
    // The date ranges include both ends: 3 to 13 March gives 11 groups. The rounds (E6) show on
    // Tuesday 5 March and not on the 12th. March's Fridays are 1, 8, 15, 22 and 29, so the 22nd is
    // the fourth and only the 29th has the training (E7).
    const Case cases[] = {
        {"a day without the canceled: never deleted or parked",
         [&] { return s->GetAppointmentsBySingleDate(Day(3, 4), 1, false); },
         {"03/04 r1: A1 A4 A5 E1 E4 | E2"}},
        {"the same day with the canceled",
         [&] { return s->GetAppointmentsBySingleDate(Day(3, 4), 1, true); },
         {"03/04 r1: A1 A2 A4 A5 A6 E1 E4 | E2"}},
        {"a time of day in the date is the date",
         [&] {
             // 0.75 of a day is 18:00. The time has to be dropped before the day is looked up, as
             // all the bookings expected here start before that hour.
             return s->GetAppointmentsBySingleDate(TDateTime(Day(3, 4).Value() + 0.75), 1, false);
         },
         {"03/04 r1: A1 A4 A5 E1 E4 | E2"}},
        {"by resource in the order asked, the lunch in every column",
         [&] {
             // Asking for 2, 1, 3 must give the columns in just that order. Resource 3 has no
             // bookings and still gets its column with the events that apply to every resource.
             return s->GetAppointmentsByResource(Day(3, 4), Keys({2, 1, 3}).get(), false);
         },
         {"03/04 r2: A8 E1 E4 | E3", "03/04 r1: A1 A4 A5 E1 E4 | E2", "03/04 r3: E1 E4 | "}},
        {"no resources, no groups",
         [&] { return s->GetAppointmentsByResource(Day(3, 4), Keys({}).get(), true); },
         {}},
        {"a missing list is an empty one",
         [&] { return s->GetAppointmentsByResource(Day(3, 4), nullptr, true); },
         {}},
        {"the rounds on alternate Tuesdays, a weekend day empty",
         [&] { return s->GetAppointmentsByDateRange(Day(3, 3), Day(3, 13), 2, false); },
         {"03/03 r2:  | ", "03/04 r2: A8 E1 E4 | E3", "03/05 r2: E6 E1 | ", "03/06 r2: E1 | ",
          "03/07 r2: E1 | ", "03/08 r2: E1 | ", "03/09 r2:  | ", "03/10 r2:  | ", "03/11 r2: E1 | ",
          "03/12 r2: A14 A15 E1 | ", "03/13 r2: E1 | "}},
        {"the second week: the office's and the patient's cancellations only when asked",
         [&] { return s->GetAppointmentsByResource(Day(3, 11), Keys({1}).get(), true); },
         {"03/11 r1: A10 A11 A12 E1 | "}},
        {"a parked appointment never",
         [&] { return s->GetAppointmentsBySingleDate(Day(3, 14), 1, true); },
         {"03/14 r1: E1 | "}},
        {"the training on the month's fifth Friday only",
         [&] { return s->GetAppointmentsByDateRange(Day(3, 22), Day(3, 29), 3, false); },
         {"03/22 r3: E1 | ", "03/23 r3:  | ", "03/24 r3:  | ", "03/25 r3: E1 | ", "03/26 r3: E1 | ",
          "03/27 r3: E1 | ", "03/28 r3: E1 | ", "03/29 r3: E1 E7 | "}},
        {"an end before the start gives nothing",
         [&] { return s->GetAppointmentsByDateRange(Day(3, 5), Day(3, 4), 1, false); },
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        // The array lives until the whole comparison is done, and Groups copies what it needs into
        // strings, so nothing points into it afterwards.
        EXPECT_EQ(Groups(c.Read().get()), c.Expected);
    }
}

// Uses the demo day of 4 March for its different kinds of item: a patient on file, one not yet
// registered, one whose record is gone, and an event.
TEST_F(ScheduleServices, AnItemCarriesItsPatientTypeColoursAndTimesOfDayOnly) {
    const std::unique_ptr<TAppointmentGroupROArray> groups =
        Scheduler()->GetAppointmentsBySingleDate(Day(3, 4), 1, false);
    ASSERT_EQ(groups->Count(), 1);
    // The list belongs to the group and the group to the array, so groups has to stay alive as
    // long as items is used.
    TScheduledItemROArray *items = groups->GetItems(0)->GetItemList();
    // The items are A1, A4, A5, E1 and E4 in that order. The count is asserted because the checks
    // below pick items by position.
    ASSERT_EQ(items->Count(), 5);
    // Joins the fields of one item into one string, so a single comparison covers them all. The 1
    // after the times says that the start is below one day, a bare time of day without the date.
    const auto text = [](TScheduledItemRO *i) {
        return QStringList{
            i->Description(),
            i->PatientName(),
            QString::number(i->PatientID()),
            i->PatientSex(),
            i->ChartNumber(),
            QString::number(i->MainPhoneID()),
            i->GetBirthDate()->IsNull()
                ? QStringLiteral("no birth date")
                : FormatDateTime(QStringLiteral("mm/dd/yyyy"), i->GetBirthDate()->Value()),
            FormatDateTime(QStringLiteral("hh:nn"), i->StartTime()) + QStringLiteral("-") +
                FormatDateTime(QStringLiteral("hh:nn"), i->EndTime()),
            QString::number(i->StartTime().Value() < 1),
            i->ReasonForAppointment(),
            i->AppointmentStatus(),
            QString::number(i->AppointmentTypeID()),
            QString::number(i->BackgroundColor()),
            QString::number(i->TextColor()),
            QString::number(i->HasComments()),
            QString::number(i->ReferDoctorID())}
            .join(u'|');
    };
    // For a patient on file, the description is the name followed by the patient's ID. The colours
    // 15790320 and 0 belong to appointment type 1.
    EXPECT_EQ(text(items->GetItems(0)), "Alvarez, Marco Antonio - 1|Alvarez, Marco "
                                        "Antonio|1|M|ALV001|1|03/14/1978|09:00-09:30|1|Blood "
                                        "pressure check|S|1|15790320|0|1|0");
    // Nadia has no record yet: her patient ID and main phone are 0 and the chart number is empty,
    // while her name, sex and birth date are still filled in.
    EXPECT_EQ(text(items->GetItems(1)), "Petrova, Nadia K|Petrova, Nadia "
                                        "K|0|F||0|04/12/1990|10:30-11:00|1|New patient "
                                        "visit|S|2|8388608|16777215|0|1");
    // When the record is gone, the booking keeps the ID 999 but has no name, and the description
    // falls back to "Patient". Without a type the type ID is -1 and the colours are 16777215
    // behind 0.
    EXPECT_EQ(text(items->GetItems(2)),
              "Patient||999|||0|no birth date|11:00-11:15|1|Records moved|S|-1|16777215|0|0|0");
    // The fourth item is the first event. It has no appointment type, so its ID is -1 too, but it
    // brings a background colour of its own.
    TScheduledItemRO *lunch = items->GetItems(3);
    EXPECT_EQ(QStringList({lunch->Description(), QString::number(lunch->BackgroundColor()),
                           FormatDateTime(QStringLiteral("hh:nn"), lunch->StartTime()),
                           QString::number(lunch->AppointmentTypeID())})
                  .join(u'|'),
              "Lunch|12632256|12:00|-1");
}

TEST_F(ScheduleServices, ANewPatientsBookingGivesWhatHerRecordStartsWith) {
    const TInterfacePtr<ISchedulerSvc> s = Scheduler();
    // The argument is the booking's ID, not a patient's: booking 4 is the one Nadia holds without
    // being on file.
    const std::unique_ptr<TGetInfoForNewPatient> nadia = s->GetInfoForNewPatient(4);
    ASSERT_TRUE(nadia);
    TPatientSubStructMinDemo *demo = nadia->MinDemo();
    EXPECT_EQ(
        QStringList({nadia->Name()->First(), nadia->Name()->Middle(), nadia->Name()->Last(),
                     FormatDateTime(QStringLiteral("mm/dd/yyyy hh:nn"), demo->BirthDate()->Value()),
                     QString::number(int(demo->Sex())), demo->SocialSecurity(),
                     nadia->Phone()->PhoneNumber()})
            .join(u'|'),
        QStringLiteral("Nadia|K|Petrova|04/12/1990 00:00|%1|412550163|2175550163")
            .arg(int(TSex::sexFemale)));
    // Both refusals come as a null result and not as an exception, so a caller cannot tell a
    // patient already on file from a booking that does not exist.
    EXPECT_FALSE(s->GetInfoForNewPatient(1)) << "Marco is on file";
    EXPECT_FALSE(s->GetInfoForNewPatient(9999)) << "no such booking";
}

// First the front desk reads the book with its right in place, then the right is taken away and
// all four reads are tried. Without the first half, a login that could never read would pass as
// well.
TEST_F(ScheduleServices, TheBookNeedsTheViewRightOfAppointmentsOnTheServer) {
    const QString password =
        LocalServerLogin::GeneratedPassword(*Server, QStringLiteral("frontdesk"));
    {
        TSession desk(*Server, QStringLiteral("frontdesk"), password);
        ASSERT_TRUE(desk.LoggedIn);
        // One group comes back, for the one day and one resource asked; the number of bookings in
        // it plays no part.
        EXPECT_EQ(
            Proxy<ISchedulerSvc>(desk)->GetAppointmentsBySingleDate(Day(3, 4), 2, false)->Count(),
            1);
    }
    LocalServerLogin::TDatabaseFile db(Server->DatabaseFile());
    // Written straight into the server's database: value 0 leaves the group no bit of the
    // Appointments right, not even viewing.
    db.Exec(QStringLiteral("UPDATE GroupPermissions SET PermissionValue = 0 WHERE GroupID = 2 AND "
                           "PermissionKey = 'Appointments'"));
    // A new login after the change, so the result does not depend on whether rights are read at
    // login or at each call.
    TSession desk(*Server, QStringLiteral("frontdesk"), password);
    ASSERT_TRUE(desk.LoggedIn);
    // The answers are only collected here and checked further down, after the right has been given
    // back to the group.
    const QStringList refused{
        Raised(
            [&] { Proxy<ISchedulerSvc>(desk)->GetAppointmentsBySingleDate(Day(3, 4), 1, true); }),
        Raised([&] {
            Proxy<ISchedulerSvc>(desk)->GetAppointmentsByDateRange(Day(3, 4), Day(3, 8), 1, true);
        }),
        Raised([&] {
            Proxy<ISchedulerSvc>(desk)->GetAppointmentsByResource(Day(3, 4), Keys({1}).get(), true);
        }),
        Raised([&] { Proxy<ISchedulerSvc>(desk)->GetInfoForNewPatient(4); }),
    };
    // The server is shared by the suite, so the group gets its right again before anything is
    // checked.
    db.Exec(QStringLiteral("UPDATE GroupPermissions SET PermissionValue = 15 WHERE GroupID = 2 AND "
                           "PermissionKey = 'Appointments'"));
    for (const QString &answer : refused)
        EXPECT_TRUE(answer.startsWith(u"EZOLTPermissionDenied")) << answer.toStdString();
}

// The session of the set-up is enough here: the shared server offers the scheduling library, so
// the check of its plug-in ID has to succeed.
TEST_F(ScheduleServices, ALoginWithTheSchedulingModulePassesThePlugInCheck) {
    ExpectThePlugInCheckPasses(*Session, QLatin1String(ScheduleLibraryPlugInID),
                               QStringLiteral("KVSched.kvp"));
}

// A plain TEST outside the fixture, because the suite's shared server already has the library and
// could not show the failure.
TEST(SchedulePlugInCheck, AServerWithoutTheLibraryFailsNamingTheModule) {
    ExpectTheCheckNamesTheModuleUntilItsLibraryIsOffered(QLatin1String(ScheduleLibraryPlugInID),
                                                         QStringLiteral("KVSched.kvp"),
                                                         QStringLiteral("KVSvrSchedule"));
}
