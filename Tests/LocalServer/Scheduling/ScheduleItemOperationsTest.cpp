// The book's moves, resizes, parking and status changes on KVLocalServer, with clients that
// skip the window: the rows they leave, the booking guard between two desks, and the edit right.
#include "PatientDemoServer.h"
#include "QStringPrinting.h"
#include "ServiceTableClient.h"

#include "KVSvrSchedule_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RTL/DateTime.h"

#include <gtest/gtest.h>

namespace {

using LocalServerLogin::Raised;
using LocalServerLogin::TSession;

// The whole day number that the rows are stored with and that Placed counts days from.
TDateTime ParkDay() {
    return EncodeDate(2031, 6, 2);
}

// A full date and time. Minutes may pass 59, so 9:00 plus 40 is given as minute 40 and 14:00 plus
// 75 would be 15:15; day moves the date on.
double ParkAt(int hour, int minute, int day = 0) {
    return ParkDay().Value() + day + (hour * 60 + minute) / 1440.0;
}

// A time with no date part: 14:15 is 855 / 1440 = 0.59375.
TDateTime TimeAt(int hour, int minute) {
    return TDateTime((hour * 60 + minute) / 1440.0);
}

// Two bookings of patient 1 with resource 1 carry the tests: 9001 in the book from 9:00 to 9:40,
// and 9002 parked with 14:00 to 14:30. Placed shows where an operation left them.
class ScheduleItemOperations : public TFrontDeskServicesTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(ApplyPatientDemoPractice(Server));
        const QString insert =
            QStringLiteral("INSERT INTO Appt (AppointmentID, ResourceID, PatientID, "
                           "AppointmentStatus, InWorkspace, AppointmentDate, StartTime, EndTime) "
                           "VALUES (%1, 1, 1, 'S', '%2', %3, %4, %5)");
        const auto row = [&](int id, bool parked, int hour, int minute, int length) {
            return insert.arg(id)
                .arg(parked ? QStringLiteral("T") : QStringLiteral("F"))
                .arg(ParkDay().Value(), 0, 'f', 1)
                .arg(ParkAt(hour, minute), 0, 'f', 10)
                .arg(ParkAt(hour, minute + length), 0, 'f', 10)
                .toStdString();
        };
        // The strings need names of their own, since Start gets pointers into them that must stay
        // valid during the call.
        const std::string a = row(9001, false, 9, 0, 40), b = row(9002, true, 14, 0, 30);
        // The two added rooms start with 0, which means free.
        Start({a.c_str(), b.c_str(),
               "INSERT INTO ExamRoom (EXAMROOMID, EXAMROOMNAME, APPOINTMENTID) VALUES "
               "(71, 'Room 1', 0), (72, 'Room 2', 0)"});
        Grant("Appointments", 15);
    }
    // The proxy is built from the given session, so the login of that session decides what the
    // call may do.
    static TInterfacePtr<ISchedulerSvc> Svc(TSession &session) {
        return CoSchedulerSvc::Create(session.Message, session.Channel);
    }
    // Date, times in minutes of the day, resource, parked.
    QString Placed(int id) {
        // The minutes are rounded before the cast, as the cast cuts off decimals and a time that
        // comes back as 854.9999 would become 854. "1 855-895 r2 F" reads as one day after
        // ParkDay, 14:15 to 14:55, resource 2, not parked. An unknown id gives an empty string.
        return Db
            .Rows(QStringLiteral(
                      "SELECT CAST(AppointmentDate - %1 AS INTEGER) || ' ' || "
                      "CAST(ROUND((StartTime - AppointmentDate) * 1440) AS INTEGER) || '-' || "
                      "CAST(ROUND((EndTime - AppointmentDate) * 1440) AS INTEGER) || ' r' || "
                      "ResourceID || ' ' || InWorkspace FROM Appt WHERE AppointmentID = %2")
                      .arg(ParkDay().Value(), 0, 'f', 1)
                      .arg(id))
            .value(0);
    }
};

} // namespace

TEST_F(ScheduleItemOperations, MovesAndResizesKeepTimesOfDayOnTheNewDateAndResource) {
    // Times come as the planner's cells give them: time parts, any date part ignored.
    EXPECT_EQ(Raised([&] {
                  // The 3.0 is a stray date part on the start, and the 8:00 a stray time on the
                  // date. The result, 855 to 895 on day 1, shows that neither counts.
                  Svc(*Admin)->ApptMove(9001, TDateTime(3.0 + TimeAt(14, 15).Value()),
                                        TimeAt(14, 55), TDateTime(ParkAt(8, 0, 1)), 2);
              }),
              "no exception");
    EXPECT_EQ(Placed(9001), "1 855-895 r2 F");
    EXPECT_EQ(Raised([&] { Svc(*Admin)->ApptResize(9001, TimeAt(14, 0), TimeAt(15, 30)); }),
              "no exception");
    // A resize passes no date and no resource, so day 1 and resource 2 must still be those of the
    // move.
    EXPECT_EQ(Placed(9001), "1 840-930 r2 F");
    // The day's last cell ends at midnight.
    EXPECT_EQ(Raised([&] { Svc(*Admin)->ApptResize(9001, TimeAt(23, 30), TDateTime(1.0)); }),
              "no exception");
    // The end 1.0 has a time part of zero. It is stored as minute 1440, midnight after the start,
    // and not as minute 0, which would lie before it.
    EXPECT_EQ(Placed(9001), "1 1410-1440 r2 F");
    // A parked 30-minute booking dropped on 10:00 keeps its length and leaves the workspace.
    EXPECT_EQ(Raised([&] {
                  Svc(*Admin)->MoveFromWorkspace(9002, TimeAt(10, 0), TDateTime(ParkAt(0, 0)), 1);
              }),
              "no exception");
    // The call gives no end, so it comes from the stored length: 600 + 30 = 630.
    EXPECT_EQ(Placed(9002), "0 600-630 r1 F");
    auto ids = std::make_unique<TZOLTIntegerArray>();
    ids->Add(9002);
    // The list is passed as a plain pointer, and the unique_ptr goes on owning it.
    EXPECT_EQ(Raised([&] { Svc(*Admin)->MoveToWorkspace(ids.get()); }), "no exception");
    // Parking changes the flag alone; day, times and resource stay on the row.
    EXPECT_EQ(Placed(9002), "0 600-630 r1 T");

    // Bad input is told and changes nothing.
    EXPECT_EQ(Raised([&] { Svc(*Admin)->ApptResize(9002, TimeAt(11, 0), TimeAt(10, 0)); }),
              "EROException: The appointment must end after it starts.  Please choose a later "
              "end time.");
    EXPECT_EQ(
        Raised([&] { Svc(*Admin)->ApptMove(4711, TimeAt(9, 0), TimeAt(9, 30), ParkDay(), 1); }),
        "EROException: The appointment 4711 does not exist; it may have been deleted");
    // The refused resize left 9002 as it was.
    EXPECT_EQ(Placed(9002), "0 600-630 r1 T");
}

// The desk reads, the admin changes the book, and the desk then acts on what it last read; the
// order of these calls makes the clash.
TEST_F(ScheduleItemOperations, AMoveOntoWhatAnotherDeskHasJustBookedIsRefusedWithTheGuardsText) {
    Svc(*FrontDesk)->GetAppointmentsBySingleDate(ParkDay(), 1, false);
    // The admin books 11:00 after the desk's read; the desk drags 9001 onto it.
    EXPECT_EQ(
        Raised([&] { Svc(*Admin)->ApptMove(9001, TimeAt(11, 0), TimeAt(11, 40), ParkDay(), 1); }),
        "no exception");
    // This second read makes the 11:00 move known to the desk, so the one thing it has not seen
    // afterwards is 9002 at 12:00.
    Svc(*FrontDesk)->GetAppointmentsBySingleDate(ParkDay(), 1, false);
    EXPECT_EQ(Raised([&] { Svc(*Admin)->MoveFromWorkspace(9002, TimeAt(12, 0), ParkDay(), 1); }),
              "no exception");
    // 12:00 to 12:40 covers the 12:00 to 12:30 that 9002 has just been given on the same resource.
    const QString refused = Raised(
        [&] { Svc(*FrontDesk)->ApptMove(9001, TimeAt(12, 0), TimeAt(12, 40), ParkDay(), 1); });
    EXPECT_TRUE(refused.contains(QStringLiteral("booked at another workstation")))
        << refused.toStdString();
    // 660 to 700 is 11:00 to 11:40, where the admin put it, so the refused move changed nothing.
    EXPECT_EQ(Placed(9001), "0 660-700 r1 F");
}

TEST_F(ScheduleItemOperations, AStatusStampsItsStageTimeAndTheInRoomStatusHoldsOneRoom) {
    // The three digits tell whether the arrived, in-room and being-seen times are set. "A 100" is
    // an arrived booking with the first one alone.
    const auto times = [&] {
        return Db
            .Rows("SELECT AppointmentStatus || ' ' || (ArrivedTime IS NOT NULL) || "
                  "(InRoomTime IS NOT NULL) || (BeingSeenTime IS NOT NULL) FROM Appt WHERE "
                  "AppointmentID = 9001")
            .value(0);
    };
    // Ids above 70 are the two rooms added in SetUp, which keeps the demo's rooms out.
    const auto rooms = [&] {
        return Db.Rows("SELECT EXAMROOMID || '=' || APPOINTMENTID FROM ExamRoom WHERE "
                       "EXAMROOMID > 70 ORDER BY 1");
    };
    // 0 is passed where the status needs no room.
    EXPECT_EQ(Raised([&] { Svc(*FrontDesk)->ChangeApptStatus(9001, QStringLiteral("A"), 0); }),
              "no exception");
    EXPECT_EQ(times(), "A 100");
    EXPECT_EQ(Raised([&] { Svc(*FrontDesk)->ChangeApptStatus(9001, QStringLiteral("I"), 71); }),
              "no exception");
    // The arrival stamp stays when the in-room stamp is added, so the digits fill up from the
    // left.
    EXPECT_EQ(times(), "I 110");
    EXPECT_EQ(rooms(), QStringList({"71=9001", "72=0"}));
    // Another room moves it; leaving "In Room" frees it.
    Svc(*FrontDesk)->ChangeApptStatus(9001, QStringLiteral("I"), 72);
    // The move empties the old room as it fills the new one, so the booking never holds two.
    EXPECT_EQ(rooms(), QStringList({"71=0", "72=9001"}));
    Svc(*FrontDesk)->ChangeApptStatus(9001, QStringLiteral("B"), 0);
    EXPECT_EQ(times(), "B 111");
    // The status B came with room 0, and the server released room 72 by itself.
    EXPECT_EQ(rooms(), QStringList({"71=0", "72=0"}));

    EXPECT_EQ(Raised([&] { Svc(*FrontDesk)->ChangeApptStatus(9001, QStringLiteral("Z"), 0); }),
              "EROException: \"Z\" is not an appointment status");
    EXPECT_EQ(Raised([&] { Svc(*FrontDesk)->ChangeApptStatus(9001, QStringLiteral("I"), 79); }),
              "EROException: The exam room 79 does not exist; it may have been deleted");
    // The status is still B, so a bad room stops the whole change and not just the room's part.
    EXPECT_EQ(times(), "B 111");
}

// The refusals are checked for five operations, and the rows are read afterwards to see that none
// of them got through before it was refused.
TEST_F(ScheduleItemOperations, AViewOnlyLoginMayNeitherChangeAStatusNorParkNorMove) {
    Grant("Appointments", 1);
    auto ids = std::make_unique<TZOLTIntegerArray>();
    ids->Add(9001);
    // The calls use bookings that exist and times in order, so the refusal comes from the right
    // and not from bad input. They refer to ids, which outlives the loop.
    for (const auto &call : std::vector<std::function<void()>>{
             [&] { Svc(*FrontDesk)->ChangeApptStatus(9001, QStringLiteral("A"), 0); },
             [&] { Svc(*FrontDesk)->MoveToWorkspace(ids.get()); },
             [&] { Svc(*FrontDesk)->ApptMove(9001, TimeAt(10, 0), TimeAt(10, 40), ParkDay(), 1); },
             [&] { Svc(*FrontDesk)->ApptResize(9001, TimeAt(9, 0), TimeAt(9, 15)); },
             [&] { Svc(*FrontDesk)->MoveFromWorkspace(9002, TimeAt(10, 0), ParkDay(), 1); }})
        EXPECT_TRUE(Raised(call).startsWith(QStringLiteral("EZOLTPermissionDenied")))
            << Raised(call).toStdString();
    // 540 to 580 is the 9:00 to 9:40 of SetUp.
    EXPECT_EQ(Placed(9001), "0 540-580 r1 F");
    // 9002 is still parked with its 14:00 to 14:30.
    EXPECT_EQ(Placed(9002), "0 840-870 r1 T");
    EXPECT_EQ(Db.Rows("SELECT AppointmentStatus FROM Appt WHERE AppointmentID = 9001"),
              QStringList({"S"}));
}
