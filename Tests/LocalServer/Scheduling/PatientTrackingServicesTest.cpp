// The patient tracking panel's reads on KVLocalServer, with clients that skip the windows: one
// day's rows by status bits and followed resources, the followed resources kept to their own
// user, and a task handed over only with the task right.
#include "PatientDemoServer.h"
#include "QStringPrinting.h"
#include "ServiceTableClient.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RTL/DateTime.h"

#include <gtest/gtest.h>

namespace {

using LocalServerLogin::Raised;

// A plain number, so the rows can be written as SQL literals and the next day is Day() + 1.
double Day() {
    return EncodeDate(2031, 6, 2).Value();
}

// SetUp writes seven bookings that differ in day, status, resource, parking or patient, so a test
// can tell from the ids in an answer which filter let a row through or held it back.
class PatientTrackingServices : public TFrontDeskServicesTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(ApplyPatientDemoPractice(Server));
        // The marker %9 stands twice and both places get the start, so the end is 0.01 of a day,
        // 14.4 minutes, later. QString reads %10 as marker ten, not as %1 and a zero.
        const QString insert = QStringLiteral(
            "INSERT INTO Appt (AppointmentID, ResourceID, PatientID, NewPatientFirstName, "
            "NewPatientLastName, AppointmentStatus, InWorkspace, AppointmentDate, StartTime, "
            "EndTime, ArrivedTime) VALUES (%1, %2, %3, %4, %5, '%6', '%7', %8, %9, %9 + 0.01, "
            "%10)");
        // Patient 0 stands for a booking without a patient record, which carries its own name
        // instead. The names bring their quotes along because NULL must stand without them.
        const auto row = [&](int id, int resource, int patient, const char *status, bool parked,
                             double day, int hour, int minute) {
            const double at = day + (hour * 60 + minute) / 1440.0;
            // A call of arg fills the lowest marker left, so the order of this chain has to follow
            // the numbers in the statement. The last value puts the arrival 0.02 of a day, 28.8
            // minutes, before the start.
            return insert.arg(id)
                .arg(resource)
                .arg(patient)
                .arg(patient ? QStringLiteral("NULL") : QStringLiteral("'Zed'"))
                .arg(patient ? QStringLiteral("NULL") : QStringLiteral("'Young'"))
                .arg(QLatin1String(status))
                .arg(parked ? QStringLiteral("T") : QStringLiteral("F"))
                .arg(day, 0, 'f', 1)
                .arg(at, 0, 'f', 10)
                .arg(at - 0.02, 0, 'f', 10)
                .toStdString();
        };
        // 9105 is parked, 9106 lies on the next day, 9107 has status V, 9104 has no patient
        // record, and 9103 alone is with resource 2.
        const std::vector<std::string> rows = {
            row(9101, 1, 1, "S", false, Day(), 10, 0), row(9102, 1, 5, "A", false, Day(), 9, 30),
            row(9103, 2, 7, "I", false, Day(), 11, 0), row(9104, 1, 0, "S", false, Day(), 11, 30),
            row(9105, 1, 9, "A", true, Day(), 9, 0),   row(9106, 1, 9, "S", false, Day() + 1, 9, 0),
            row(9107, 1, 10, "V", false, Day(), 8, 0)};
        for (const std::string &r : rows)
            Db.Exec(QString::fromStdString(r));
        // Room 7 goes to 9103, and the followed resources are emptied so that a test starts with
        // none but its own.
        Start({"INSERT INTO ExamRoom (EXAMROOMID, EXAMROOMNAME, APPOINTMENTID) VALUES "
               "(71, 'Room 7', 9103)",
               "DELETE FROM APPTPTRK"});
        Grant("Appointments", 15);
    }
    // "id status name room basis" per row, in the server's order.
    static QStringList Rows(LocalServerLogin::TSession &session, int statuses, bool all) {
        // Goes through the same table a client would open; a refusal leaves this method as an
        // exception, which callers catch with Raised.
        TServiceTable tracking(session, QStringLiteral("SchedulerSvc"),
                               QStringLiteral("PatientTracking"));
        // The statuses are a sum of bits, so one read can ask for several at once.
        tracking.Table.Params().Add(QStringLiteral("STATUSES"))->SetValue(Variant(statuses));
        tracking.Table.Params().Add(QStringLiteral("ALLRES"))->SetValue(Variant(all ? 1 : 0));
        tracking.Table.Params()
            .Add(QStringLiteral("APPOINTMENTDATE"))
            ->SetValue(Variant(TDateTime(Day())));
        tracking.Table.Open();
        QStringList rows;
        for (tracking.Table.First(); !tracking.Table.Eof(); tracking.Table.Next()) {
            const auto text = [&](const char *name) {
                return tracking.Table.FieldByName(QLatin1String(name))->AsString();
            };
            // All five texts go into one arg call, so a percent sign in a name could not be taken
            // for a marker. A booking without a room leaves two spaces in a row.
            rows << QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(text("APPOINTMENTID"), text("APPOINTMENTSTATUS"), text("LASTNAME"),
                             text("EXAMROOMNAME"),
                             tracking.Table.FieldByName(QStringLiteral("BASISTIME"))->IsNull()
                                 ? QStringLiteral("-")
                                 : QStringLiteral("basis"));
        }
        return rows;
    }
};

} // namespace

TEST_F(PatientTrackingServices, OneReadGivesTheDaysChosenStatusesOfTheFollowedResources) {
    // Bits 1 and 2 bring S and A. The rows come by start time, 9:30, 10:00 and 11:30, not by id.
    // Every inserted row has an arrival time, yet only the arrived one comes with a basis time.
    EXPECT_EQ(Rows(*FrontDesk, 1 | 2, true),
              QStringList({"9102 A Brennan  basis", "9101 S Alvarez  -", "9104 S Young  -"}))
        << "parked, tomorrow's and other statuses never come";
    // Bit 8 brings the status I, here the booking in Room 7.
    EXPECT_EQ(Rows(*FrontDesk, 8, true), QStringList({"9103 I Chen Room 7 -"}));
    // No bit set means no status, not all of them.
    EXPECT_EQ(Rows(*FrontDesk, 0, true), QStringList());
    // Not all resources: only what the session's own rows follow, whatever another user follows.
    Db.Exec("INSERT INTO APPTPTRK (USERID, RESOURCEID) VALUES (1, 2)");
    // 127 sets the seven lowest bits, so the statuses asked for are not what empties this list;
    // the followed row belongs to user 1.
    EXPECT_EQ(Rows(*FrontDesk, 127, false), QStringList());
    Db.Exec("INSERT INTO APPTPTRK (USERID, RESOURCEID) VALUES (10, 2)");
    // With a row for user 10, the session's user, resource 2 is followed, and 9103 is its one
    // booking that day.
    EXPECT_EQ(Rows(*FrontDesk, 127, false), QStringList({"9103 I Chen Room 7 -"}));
    Grant("Appointments", 0);
    // Without the appointments right the read itself is refused, not answered with an empty list.
    EXPECT_TRUE(Raised([&] { Rows(*FrontDesk, 3, true); }).startsWith("EZOLTPermissionDenied"));
}

TEST_F(PatientTrackingServices, FollowedResourcesAreTheSessionUsersOwn) {
    // The two users follow different resources, so the resource that comes back tells whose row it
    // is.
    Db.Exec("INSERT INTO APPTPTRK (USERID, RESOURCEID) VALUES (1, 1), (10, 2)");
    TServiceTable followed(*FrontDesk, QStringLiteral("SchedulerSvc"),
                           QStringLiteral("ApptPtrkByUserID"));
    // Whatever user a client asks for, the session's rows come.
    followed.Open(QStringLiteral("USERID"), QStringLiteral("1"));
    // An ASSERT, since the next line reads a field of that row.
    ASSERT_EQ(followed.Table.RecordCount(), 1);
    EXPECT_EQ(followed.Table.FieldByName(QStringLiteral("RESOURCEID"))->AsInteger(), 2);
    // Writing is held to the session's user too, and here the client is told instead of having the
    // user replaced.
    EXPECT_TRUE(followed.Insert({{"USERID", Variant(1)}, {"RESOURCEID", Variant(3)}})
                    .contains("The followed resources belong to another user."));
    // Opened again, so the insert starts from the stored rows and not from the refused one.
    followed.Open(QStringLiteral("USERID"), QStringLiteral("10"));
    EXPECT_EQ(followed.Insert({{"USERID", Variant(10)}, {"RESOURCEID", Variant(3)}}),
              "no exception");
    // Read again to have both rows, resources 2 and 3, before the first is deleted.
    followed.Open(QStringLiteral("USERID"), QStringLiteral("10"));
    followed.Table.First();
    EXPECT_EQ(followed.DeleteFirst(), "no exception");
    // The order is that of text: "10:3" comes before "1:1" because the character 0 sorts before
    // the colon. User 1's row is untouched.
    EXPECT_EQ(Db.Rows("SELECT USERID || ':' || RESOURCEID FROM APPTPTRK ORDER BY 1"),
              QStringList({"10:3", "1:1"}));
}

TEST_F(PatientTrackingServices, ATaskChangesHandsOnlyWhenOpenAndWithTheTaskRight) {
    // Both tasks belong to user 1 and differ only in id and status, O for open and C for
    // completed.
    Db.Exec("INSERT INTO Tasks (TASKID, TASKTYPE, USERID, PATIENTID, TASKSTATUS) VALUES "
            "('SFU-1', 'SFU', 1, 5, 'O'), ('SFU-2', 'SFU', 1, 5, 'C')");
    // Tries to give the task to user 10 in FrontDesk's session and returns the outcome as text.
    const auto hand = [&](const char *task) {
        return Raised([&] {
            CoTasksSvc::Create(FrontDesk->Message, FrontDesk->Channel)
                ->ChangeTaskUserID(QLatin1String(task), 10);
        });
    };
    Grant("Task", 1);
    // The task is open, so the refusal can only come from the right.
    EXPECT_TRUE(hand("SFU-1").startsWith("EZOLTPermissionDenied")) << hand("SFU-1").toStdString();
    Grant("Task", 15);
    // The right is there now, and the status alone stands in the way.
    EXPECT_TRUE(hand("SFU-2").contains("is completed")) << hand("SFU-2").toStdString();
    EXPECT_TRUE(hand("NOSUCH").contains("does not exist"));
    EXPECT_EQ(hand("SFU-1"), "no exception");
    // Only SFU-1 has moved to user 10; the completed task keeps its user.
    EXPECT_EQ(Db.Rows("SELECT TASKID || ':' || USERID FROM Tasks WHERE TASKID LIKE 'SFU-%' "
                      "ORDER BY 1"),
              QStringList({"SFU-1:10", "SFU-2:1"}));
}
