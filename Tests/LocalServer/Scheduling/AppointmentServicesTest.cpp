// The appointment editor's service on KVLocalServer with clients that skip the window: the
// row's checks, the other appointments, the delete, and the booking guard between two desks.
#include "PatientDemoServer.h"
#include "QStringPrinting.h"
#include "ServiceTableClient.h"

#include "KVSvrCore_Intf.h"
#include "KVSvrSchedule_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RTL/DateTime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>

namespace {

using LocalServerLogin::Raised;
using LocalServerLogin::TSession;

// An empty Monday of Dr. Whitfield's.
TDateTime Monday() {
    // The value is a whole day number, so a time of day can be added to it as a fraction.
    return EncodeDate(2031, 6, 2);
}

// Minutes are divided by the 1440 of a day: 10:30 is 630 / 1440 = 0.4375 after midnight. A minute
// count above 59 carries into the hours, so At(0, 600) is 10:00.
double At(int hour, int minute) {
    return Monday().Value() + (hour * 60 + minute) / 1440.0;
}

// The tests act through the services as Admin or FrontDesk and then look in the database through
// Db, so an answer and what it left behind are checked apart.
class AppointmentServices : public TFrontDeskServicesTest {
protected:
    // A failed ASSERT here also keeps the test body from running, so no test meets a practice
    // without its demo rows.
    void SetUp() override {
        ASSERT_TRUE(ApplyPatientDemoPractice(Server));
        Start({});
        Grant("Appointments", 15);
    }
    // The book of that Monday, as the scheduler reads it.
    static void LoadMonday(TSession &session) {
        // The answer is dropped on purpose. The call counts as this session having read the day,
        // and the guard later judges a booking by what the session has read.
        CoSchedulerSvc::Create(session.Message, session.Channel)
            ->GetAppointmentsBySingleDate(Monday(), 1, false);
    }
    // A new appointment of patient 1 with resource 1 at the time, through the editor's table.
    static QString Book(TSession &session, int id, int hour, int minute, int length = 30) {
        // The table is local to the call, so a refused insert leaves no pending row for the next
        // try with the same id.
        TServiceTable editor(session, QStringLiteral("AppointmentSvc"),
                             QStringLiteral("AppointmentEditor"));
        // No row has this id yet; the open gives the table its columns before the insert.
        editor.Open(QStringLiteral("APPOINTMENTID"), QString::number(id));
        // The result is "no exception" or the text of the refusal, so callers compare strings and
        // need no try block. The end is At(hour, minute + length): 11:15 with 30 minutes passes
        // minute 45.
        return editor.Insert({{"APPOINTMENTID", Variant(id)},
                              {"RESOURCEID", Variant(1)},
                              {"PATIENTID", Variant(1)},
                              {"APPOINTMENTSTATUS", Variant(QStringLiteral("S"))},
                              {"INWORKSPACE", Variant(QStringLiteral("F"))},
                              {"WALKIN", Variant(QStringLiteral("F"))},
                              {"HASCOMMENTS", Variant(QStringLiteral("F"))},
                              {"NEEDSOONER", Variant(QStringLiteral("F"))},
                              {"APPOINTMENTINACTIVE", Variant(QStringLiteral("F"))},
                              {"APPOINTMENTDATE", Variant(TDateTime(Monday()))},
                              {"STARTTIME", Variant(TDateTime(At(hour, minute)))},
                              {"ENDTIME", Variant(TDateTime(At(hour, minute + length)))}});
    }
    // Ids from 9000 up are the ones the tests give out, which keeps the demo's own bookings out of
    // the list. The order makes the comparison stable.
    QStringList Stored() {
        return Db.Rows("SELECT AppointmentID FROM Appt WHERE AppointmentID >= 9000 ORDER BY 1");
    }
    // Read from the database, so the expected texts follow the demo's name. Without such a patient
    // the result is an empty string.
    QString PatientOne() {
        return Db.Rows("SELECT FirstName || ' ' || LastName FROM Patients WHERE PatientID = 1")
            .value(0);
    }
};

} // namespace

// Both desks read the day while it is empty, so a booking one of them makes afterwards is news to
// the other.
TEST_F(AppointmentServices, TheSecondDeskIsToldOfTheFirstBookingAndMayBookAgainOnPurpose) {
    LoadMonday(*Admin);
    LoadMonday(*FrontDesk);
    EXPECT_EQ(Book(*Admin, 9001, 10, 0), "no exception");
    // Same resource and same half hour as 9001, which FrontDesk has not read.
    const QString refused = Book(*FrontDesk, 9002, 10, 0);
    // The part before the equals sign is the column the message belongs to.
    EXPECT_TRUE(refused.contains(QStringLiteral("STARTTIME=Dr. Whitfield already has 10:00 AM - "
                                                "10:30 AM with %1, booked at another "
                                                "workstation. Save again to book this time as "
                                                "well.")
                                     .arg(PatientOne())))
        << refused.toStdString();
    // The refused row must not have been written.
    EXPECT_EQ(Stored(), QStringList({"9001"}));
    // Told once, the desk books the same time on purpose; the book draws both.
    EXPECT_EQ(Book(*FrontDesk, 9002, 10, 0), "no exception");
    // Both rows now hold 10:00 to 10:30; the guard warns about an overlap but does not forbid it.
    EXPECT_EQ(Stored(), QStringList({"9001", "9002"}));

    // What a desk has loaded is no surprise: after reading the book again it books beside it.
    EXPECT_EQ(Book(*Admin, 9003, 11, 0), "no exception");
    // 9004 runs from 11:15 to 11:45 and overlaps 9003, which ends at 11:30. Without this read it
    // would be refused as 9002 was at first.
    LoadMonday(*FrontDesk);
    EXPECT_EQ(Book(*FrontDesk, 9004, 11, 15), "no exception");
    // Touching times never overlap, and an edit that places nothing is never refused.
    EXPECT_EQ(Book(*Admin, 9005, 12, 0), "no exception");
    // 9005 ends at the very value 9006 starts with, as both come from 750 / 1440. FrontDesk has
    // not read 9005, so it is the touching times that let this through.
    EXPECT_EQ(Book(*FrontDesk, 9006, 12, 30), "no exception");
    // The patient's other appointments, as the editor shows them, count as shown too.
    EXPECT_EQ(Book(*Admin, 9007, 13, 0), "no exception");
    {
        TServiceTable others(*FrontDesk, QStringLiteral("AppointmentSvc"),
                             QStringLiteral("AppointmentEditorOtherAppts"));
        // Open passes a single key, so the other parameters have to be in place before it runs.
        others.Table.Params().Add(QStringLiteral("STARTDATE"))->SetValue(Variant(Monday()));
        others.Table.Params().Add(QStringLiteral("APPOINTMENTID"))->SetValue(Variant(0));
        others.Open(QStringLiteral("PATIENTID"), QStringLiteral("1"));
    }
    // FrontDesk last loaded the day before 9007 was booked, so only the list read just above can
    // have shown it that booking.
    EXPECT_EQ(Book(*FrontDesk, 9008, 13, 0), "no exception");
    TServiceTable editor(*FrontDesk, QStringLiteral("AppointmentSvc"),
                         QStringLiteral("AppointmentEditor"));
    // 9002 still overlaps 9001, yet changing the reason moves neither time nor resource, so the
    // guard has nothing to ask.
    editor.Open(QStringLiteral("APPOINTMENTID"), QStringLiteral("9002"));
    EXPECT_EQ(editor.Update("REASONFORAPPOINTMENT", Variant(QStringLiteral("Recheck"))),
              "no exception");
}

// A statement sent as plain SQL does not pass through the editor's table, so this shows the guard
// also covers that second way into Appt.
TEST_F(AppointmentServices, TheGuardHoldsForTheClientsOwnSqlAndACanceledBookingIsNoClash) {
    LoadMonday(*FrontDesk);
    EXPECT_EQ(Book(*Admin, 9001, 9, 0), "no exception");
    // Sends one statement as a batch of one in FrontDesk's session and returns the exception's
    // text, or "no exception".
    const auto legacy = [&](const QString &sql) {
        TLegacySQLArray batch;
        auto *statement = new TLegacySQL;
        statement->SetSQL(sql);
        batch.Add(statement);
        return Raised([&] {
            CoLegacyDataSvc::Create(FrontDesk->Message, FrontDesk->Channel)->LegacyExecSQL(&batch);
        });
    };
    // 9:15 to 9:45 overlaps the 9:00 to 9:30 of 9001 by a quarter of an hour. Eight decimals of a
    // day keep the time to about a thousandth of a second.
    const QString insert =
        QStringLiteral(
            "INSERT INTO Appt (AppointmentID, ResourceID, PatientID, AppointmentStatus, "
            "InWorkspace, "
            "AppointmentDate, StartTime, EndTime) VALUES (9002, 1, 1, 'S', 'F', %1, %2, %3)")
            .arg(Monday().Value(), 0, 'f', 6)
            .arg(At(9, 15), 0, 'f', 8)
            .arg(At(9, 45), 0, 'f', 8);
    // The call in the failure message runs only when the check fails, so a passing test sends the
    // insert once.
    EXPECT_TRUE(legacy(insert).contains(QStringLiteral("booked at another workstation")))
        << legacy(insert).toStdString();
    EXPECT_EQ(Stored(), QStringList({"9001"}));

    // Canceled, the first booking frees its time.
    Db.Exec("UPDATE Appt SET AppointmentStatus = 'C' WHERE AppointmentID = 9001");
    EXPECT_EQ(Book(*FrontDesk, 9003, 9, 0), "no exception");
}

TEST_F(AppointmentServices, EightDesksBookingOneSlotAtOnceStoreExactlyOne) {
    // Each desk logs in and loads the book on its own thread, then all save at once.
    std::atomic<int> stored{0}, refused{0};
    // The count must match the number of threads, or the waiting desks would never be released.
    std::latch loaded(8);
    std::vector<std::thread> threads;
    // The loop variable is captured by value since it moves on while the threads run; the latch
    // and the counters are shared by reference.
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            TSession desk(Server);
            // A desk without a login skips the load but still reaches the latch, so it cannot
            // leave the other seven waiting.
            if (desk.LoggedIn)
                LoadMonday(desk);
            loaded.arrive_and_wait();
            // The ids run from 9100 to 9107, so no desk can fail on a duplicate key instead of the
            // guard.
            const QString answer = Book(desk, 9100 + i, 15, 0);
            // An answer of another kind is counted nowhere, and the totals below then miss it.
            if (answer == QLatin1String("no exception"))
                ++stored;
            else if (answer.contains(QLatin1String("booked at another workstation")))
                ++refused;
        });
    // The joins come before the counters are read and before the locals used by the threads go
    // away.
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(stored, 1);
    EXPECT_EQ(refused, 7);
    // The table is counted as well, since the answers alone would not show a row stored in spite
    // of a refusal.
    EXPECT_EQ(Db.Rows("SELECT COUNT(*) FROM Appt WHERE AppointmentID >= 9100"), QStringList({"1"}));
}

TEST_F(AppointmentServices, TheRowIsCheckedAsTheEditorChecksIt) {
    TServiceTable editor(*FrontDesk, QStringLiteral("AppointmentSvc"),
                         QStringLiteral("AppointmentEditor"));
    editor.Open(QStringLiteral("APPOINTMENTID"), QStringLiteral("9001"));
    // Start and End are minutes after midnight, 600 being 10:00 and 630 being 10:30. A case breaks
    // one rule and keeps the others: equal times give a length of zero, 630 to 600 a negative one.
    const struct {
        int Patient;
        int Resource;
        int Start;
        int End;
        const char *Answer;
    } Cases[] = {
        {0, 1, 600, 630, "PATIENTID=You have not selected a patient"},
        {1, 0, 600, 630, "RESOURCEID=You have not selected a resource"},
        {1, 1, 600, 600, "ENDTIME=Appointment duration must be greater than zero."},
        {1, 1, 630, 600, "STARTTIME=The appointment start time is later than the end time."},
    };
    for (const auto &Case : Cases) {
        const QString answer = editor.Insert({{"APPOINTMENTID", Variant(9001)},
                                              {"RESOURCEID", Variant(Case.Resource)},
                                              {"PATIENTID", Variant(Case.Patient)},
                                              {"APPOINTMENTSTATUS", Variant(QStringLiteral("S"))},
                                              {"APPOINTMENTDATE", Variant(TDateTime(Monday()))},
                                              {"STARTTIME", Variant(TDateTime(At(0, Case.Start)))},
                                              {"ENDTIME", Variant(TDateTime(At(0, Case.End)))}});
        EXPECT_TRUE(answer.contains(QLatin1String(Case.Answer))) << answer.toStdString();
        // Drops the open edit and then the pending change, so the next case can insert 9001 again
        // without the refused row going along.
        editor.Table.Cancel();
        editor.Table.CancelUpdates();
    }
    EXPECT_EQ(Stored(), QStringList());
}

TEST_F(AppointmentServices, DeletingMarksTheRowAndFreesItsRoomWithTheDeleteRight) {
    EXPECT_EQ(Book(*Admin, 9001, 9, 0), "no exception");
    // The room is filled directly in the database, so that the delete has something to free.
    Db.Exec("UPDATE ExamRoom SET APPOINTMENTID = 9001 WHERE EXAMROOMID = 2");
    // 7 is the 15 of SetUp without its 8, and with that the delete is refused.
    Grant("Appointments", 7);
    EXPECT_TRUE(Raised([&] {
                    CoAppointmentSvc::Create(FrontDesk->Message, FrontDesk->Channel)
                        ->DeleteAppointment(9001);
                }).contains("EZOLTPermissionDenied"));
    // The same call from Admin passes after that grant.
    EXPECT_EQ(Raised([&] {
                  CoAppointmentSvc::Create(Admin->Message, Admin->Channel)->DeleteAppointment(9001);
              }),
              "no exception");
    // The row stays in the table: status D and inactive T, joined to "DT".
    EXPECT_EQ(Db.Rows("SELECT AppointmentStatus || AppointmentInactive FROM Appt WHERE "
                      "AppointmentID = 9001"),
              QStringList({"DT"}));
    // A room without an appointment holds 0, not null.
    EXPECT_EQ(Db.Rows("SELECT APPOINTMENTID FROM ExamRoom WHERE EXAMROOMID = 2"),
              QStringList({"0"}));
}

TEST_F(AppointmentServices, ThePatientInfoNamesTheDefaultResourceOfTheProvider) {
    // Sets the provider directly, so the expected default resource does not hang on the demo's
    // choice.
    Db.Exec("UPDATE Patients SET DoctorID = 1 WHERE PatientID = 1");
    const auto info = CoAppointmentSvc::Create(FrontDesk->Message, FrontDesk->Channel)
                          ->AppointmentEditorPatientInfo(1);
    // Stops here on a null answer, as the next lines dereference it.
    ASSERT_TRUE(info);
    EXPECT_EQ(info->DefaultResourceID(), 1);
    EXPECT_EQ(info->PatientName()->First() + u' ' + info->PatientName()->Last(), PatientOne());
}
