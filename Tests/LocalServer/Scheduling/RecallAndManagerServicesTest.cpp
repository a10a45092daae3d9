// The recalls' service, the appointment manager's search and the Central tab's tables on
// KVLocalServer, with clients that skip the windows: rights on the server, the search's
// criteria bound as values, open date bounds, and what a cancellation frees.
#include "PatientDemoServer.h"
#include "QStringPrinting.h"
#include "ServiceTableClient.h"

#include "KVSvrSchedule_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "DA/DADataStreamer.h"
#include "RTL/DateTime.h"

#include <gtest/gtest.h>

namespace {

using LocalServerLogin::Raised;
using LocalServerLogin::TSession;

// Found and Listed turn a service's answer into a list of ids in the server's order, so a test
// compares both which rows come and how they are sorted.
class RecallAndManagerServices : public TFrontDeskServicesTest {
protected:
    // Both rights start at 15; a test that is about a refusal lowers one of them itself and raises
    // it again if it goes on.
    void SetUp() override {
        ASSERT_TRUE(ApplyPatientDemoPractice(Server));
        Start({});
        Grant("Appointments", 15);
        Grant("Recalls", 15);
    }

    // A search as a test states it, with defaults that restrict nothing: -1 for a patient or
    // resource and empty names. The dates need their own flags, as a TDateTime always holds some
    // date and cannot say that none was given.
    struct TSearch {
        bool NewPatients = false;
        QString Last, First, Middle;
        int PatientID = -1, ResourceID = -1;
        TDateTime From, To;
        bool HasFrom = false, HasTo = false;
        bool ShowAll = false;
    };
    // The appointment IDs the manager lists, in its order.
    static QStringList Found(TSession &session, const TSearch &s) {
        // Copies all criteria into the server's type, also those left at their defaults, so a test
        // names just the ones it is about.
        TAppointmentManagerSearch search;
        search.SetShowAll(s.ShowAll);
        search.SetSearchType(s.NewPatients ? TAppointmentManagerSearchType::amst_NewPatients
                                           : TAppointmentManagerSearchType::amst_ExistingPatients);
        search.SetLastName(s.Last);
        search.SetFirstName(s.First);
        search.SetMiddleName(s.Middle);
        search.SetPatientID(s.PatientID);
        search.SetResourceID(s.ResourceID);
        // The null flag decides whether the bound counts; the value is sent either way.
        search.DateFrom()->SetIsNull(!s.HasFrom);
        search.DateFrom()->SetValue(s.From);
        search.DateTo()->SetIsNull(!s.HasTo);
        search.DateTo()->SetValue(s.To);
        const auto answer =
            CoAppointmentSvc::Create(session.Message, session.Channel)->AppointmentManager(&search);
        // The rows are read under this one dataset name for both search types, the new patients'
        // search included.
        const TDAStreamedDataset data =
            TDAStreamReader(answer->Bytes())
                .ReadDataset(QStringLiteral("AppointmentManagerExistingPatients"));
        QStringList ids;
        // The column is found by name, so its position in the stream does not matter.
        for (const TDARow &row : data.Rows)
            ids << row[size_t(data.FieldIndex(QStringLiteral("APPOINTMENTID")))].AsString();
        return ids;
    }
    // A table's key column for the patient between the bounds (a null bound is open).
    static QStringList Listed(TSession &session, const char *service, const char *table,
                              const char *key, int patient, const Variant &start,
                              const Variant &end) {
        // Serves several tables, as the key names the column to collect; it need not be an id, and
        // one test collects user names this way.
        TServiceTable t(session, QLatin1String(service), QLatin1String(table));
        // All three parameters are added first and then filled by name. One left as a null Variant
        // is still sent, and the server takes it as an open bound.
        for (const char *name : {"PATIENTID", "STARTDATE", "ENDDATE"})
            t.Table.Params().Add(QLatin1String(name));
        t.Table.Params().FindParam(QStringLiteral("PATIENTID"))->SetValue(Variant(patient));
        t.Table.Params().FindParam(QStringLiteral("STARTDATE"))->SetValue(start);
        t.Table.Params().FindParam(QStringLiteral("ENDDATE"))->SetValue(end);
        t.Table.Open();
        QStringList ids;
        for (t.Table.First(); !t.Table.Eof(); t.Table.Next())
            ids << t.Table.FieldByName(QLatin1String(key))->AsString();
        return ids;
    }
    // Hides the RTL's day functions from nothing here; it just wraps a date as the Variant that
    // Listed takes.
    static Variant Day(int y, int m, int d) { return Variant(EncodeDate(y, m, d)); }
};

} // namespace

TEST_F(RecallAndManagerServices, TheManagerMatchesNamesAsPrefixesAndTheUsersWildcardsLiterally) {
    // The doubled quote is SQL's way to write one quote, so the stored name is O'Brien.
    Db.Exec(QStringLiteral(
        "INSERT INTO Patients (PatientID, FirstName, LastName) VALUES (801, 'Sean', 'O''Brien'), "
        "(802, 'Maya', '50% Ltd'), (803, 'Tom', '500 Club'), (804, 'Ana', 'Oxbow'), "
        "(805, 'Jörg', 'Müller')"));
    // The fraction is the time of day, 50000.4 being 9:36. 8802 and 8803 have different resources
    // and days, which the later searches rely on, and 8804 has the deleted status.
    Db.Exec(QStringLiteral(
        "INSERT INTO Appt (AppointmentID, ResourceID, PatientID, AppointmentStatus, "
        "AppointmentDate, StartTime, EndTime) VALUES (8801, 1, 801, 'S', 50000, 50000.4, "
        "50000.42), (8802, 1, 802, 'S', 50000, 50000.5, 50000.52), (8803, 2, 803, 'S', 50001, "
        "50001.5, 50001.52), (8804, 1, 804, 'D', 50000, 50000.6, 50000.62), (8805, 1, 805, 'S', "
        "50002, 50002.4, 50002.42)"));
    // The last name is the only criterion set in these cases. Where two rows match, the expected
    // order is that of their start times, 50000.5 before 50001.5.
    const struct {
        const char *Last;
        QStringList Expected;
    } cases[] = {
        {"o'b", {"8801"}},        // case-insensitive prefix with the quote bound as a value
        {"50%", {"8802"}},        // % is a plain character
        {"50", {"8802", "8803"}}, // a prefix
        {"o_b", {}},              // _ is a plain character too; the deleted Oxbow is never listed
        {"brien", {}},            // a prefix, not a part
        {"mül", {"8805"}},        // letters beyond ASCII fold too
    };
    for (const auto &c : cases) {
        TSearch s;
        // The literals hold UTF-8 bytes, so they are decoded as such, or the umlaut would not
        // survive.
        s.Last = QString::fromUtf8(c.Last);
        EXPECT_EQ(Found(*FrontDesk, s), c.Expected) << c.Last;
    }
    TSearch byResource;
    // "50" alone finds 8802 and 8803; resource 2 leaves 8803, so the criteria narrow each other.
    byResource.Last = QStringLiteral("50");
    byResource.ResourceID = 2;
    EXPECT_EQ(Found(*FrontDesk, byResource), QStringList{"8803"});
    TSearch byPatient;
    // The names stay empty here, and an empty name matches everybody.
    byPatient.PatientID = 801;
    EXPECT_EQ(Found(*FrontDesk, byPatient), QStringList{"8801"});
}

TEST_F(RecallAndManagerServices, NewPatientsComeWithTheBookingsNamesAndDatesBoundOnlyTheGivenEnd) {
    // A new patient has only the name written on the booking, so the search looks there and finds
    // appointment 4 by a prefix.
    TSearch fresh;
    fresh.NewPatients = true;
    fresh.Last = QStringLiteral("petr");
    EXPECT_EQ(Found(*FrontDesk, fresh), QStringList{"4"});
    // Marco's two bookings of the demo week (4 and 5 March 2024), each end alone and both.
    TSearch marco;
    // With just the lower bound, booking 9 of 5 March comes and booking 1 of the day before does
    // not.
    marco.PatientID = 1;
    marco.From = EncodeDate(2024, 3, 5);
    marco.HasFrom = true;
    EXPECT_TRUE(Found(*FrontDesk, marco).contains(QStringLiteral("9")));
    EXPECT_FALSE(Found(*FrontDesk, marco).contains(QStringLiteral("1")));
    // From keeps its 5 March, which lies after the new upper bound. If the server used it in spite
    // of the null flag, the next search would find nothing.
    marco.HasFrom = false;
    // The bound is midnight at the start of 4 March, yet the booking later that day is found, so
    // the upper end covers its whole day.
    marco.To = EncodeDate(2024, 3, 4);
    marco.HasTo = true;
    EXPECT_EQ(Found(*FrontDesk, marco), QStringList{"1"});
    // An unknown patient's booking is no existing patient's.
    TSearch unknown;
    // A patient id without a record gives an empty list and no error.
    unknown.PatientID = 999;
    EXPECT_EQ(Found(*FrontDesk, unknown), QStringList());
    Grant("Appointments", 0);
    // The text leaves out the first letter, so it matches "Permission" and "permission" alike.
    EXPECT_TRUE(Raised([&] { Found(*FrontDesk, unknown); }).contains(QStringLiteral("ermission")));
}

TEST_F(RecallAndManagerServices, TheCentralTablesLeaveANullBoundOpenAndListOnlyThePatientsRows) {
    // Thomas's bookings: June 1979, two in the next weeks, March 2051.
    EXPECT_EQ(Listed(*FrontDesk, "AppointmentSvc", "CentralTabAppointments", "APPOINTMENTID", 5,
                     Variant(), Variant()),
              (QStringList{"301", "8", "10", "303", "302", "304"}));
    // The lower bound drops 301 and 8, the upper one drops 304 of 2051.
    EXPECT_EQ(Listed(*FrontDesk, "AppointmentSvc", "CentralTabAppointments", "APPOINTMENTID", 5,
                     Day(2024, 3, 11), Day(2050, 1, 1)),
              (QStringList{"10", "303", "302"}));
    EXPECT_EQ(Listed(*FrontDesk, "RecallSvc", "CentralTabAppointmentRecalls", "RECALLID", 5,
                     Variant(), Variant()),
              (QStringList{"1", "2"}));
    // Today's date without a time of day is the lower bound. Recall 1 lies before it, and recall 2
    // remains with the end left open.
    EXPECT_EQ(Listed(*FrontDesk, "RecallSvc", "CentralTabAppointmentRecalls", "RECALLID", 5,
                     Variant(TDateTime(std::floor(Date().Value()))), Variant()),
              QStringList{"2"});
    // Linda's cancelled visit carries who cancelled it.
    EXPECT_TRUE(Listed(*FrontDesk, "AppointmentSvc", "CentralTabAppointments", "USERNAME", 7,
                       Variant(), Variant())
                    .contains(QStringLiteral("frontdesk")));
}

TEST_F(RecallAndManagerServices, DeletingARecallNeedsTheDeleteRightAndAKeyOfZeroDeletesNothing) {
    // Takes the session as a parameter and returns the outcome as text, so refusal and success are
    // checked the same way.
    const auto Delete = [](TSession &session, int id) {
        return Raised(
            [&] { CoRecallSvc::Create(session.Message, session.Channel)->DeleteRecall(id); });
    };
    // 7 is 15 without its 8, and the delete is refused.
    Grant("Recalls", 7);
    EXPECT_TRUE(Delete(*FrontDesk, 1).contains(QStringLiteral("ermission")));
    // The count shows that the refused call removed none of the demo's three recalls.
    EXPECT_EQ(Db.Rows("SELECT COUNT(*) FROM Recalls"), QStringList{"3"});
    Grant("Recalls", 15);
    // With the full right a key of 0 is accepted silently, so the count after it is what shows
    // that nothing went.
    EXPECT_EQ(Delete(*FrontDesk, 0), "no exception");
    EXPECT_EQ(Db.Rows("SELECT COUNT(*) FROM Recalls"), QStringList{"3"});
    EXPECT_EQ(Delete(*FrontDesk, 1), "no exception");
    EXPECT_EQ(Db.Rows("SELECT RECALLID FROM Recalls ORDER BY 1"), (QStringList{"2", "3"}));
}

TEST_F(RecallAndManagerServices, TheRecallEditorsRowIsCheckedAndItsPatientsNameIsNeverWritten) {
    // One table serves all the steps, so it is opened again before an update that follows another;
    // a refused change would otherwise still be in it.
    TServiceTable editor(*FrontDesk, QStringLiteral("RecallSvc"), QStringLiteral("RecallEditor"));
    editor.Open(QStringLiteral("RECALLID"), QStringLiteral("3"));
    // Shows that the patient's name does come with the recall's row. Without that, the later check
    // that it is not written would prove nothing.
    ASSERT_EQ(editor.Table.FieldByName(QStringLiteral("PATIENTFIRSTNAME"))->AsString(), "Linda");
    EXPECT_TRUE(editor.Update("RECALLUNITTYPE", Variant(QStringLiteral("Y")))
                    .contains(QStringLiteral("RECALLUNITTYPE=Choose months, weeks or days.")));
    editor.Open(QStringLiteral("RECALLID"), QStringLiteral("3"));
    // The change is accepted without an error, so the client is not told; the next check looks in
    // Patients itself.
    EXPECT_EQ(editor.Update("PATIENTFIRSTNAME", Variant(QStringLiteral("Changed"))),
              "no exception");
    EXPECT_EQ(Db.Rows("SELECT FirstName FROM Patients WHERE PatientID = 7"), QStringList{"Linda"});
    // The unit is a valid M and the other columns are filled, which leaves the missing patient as
    // the reason for the refusal.
    const QString added = editor.Insert({{"RECALLID", Variant(40)},
                                         {"PATIENTID", Variant(0)},
                                         {"RECALLUNITTYPE", Variant(QStringLiteral("M"))},
                                         {"RECALLUNITS", Variant(1)},
                                         {"RECALLSTATUS", Variant(QStringLiteral("N"))},
                                         {"RECALLTARGETDATE", Variant(EncodeDate(2030, 1, 1))},
                                         {"HASCOMMENTS", Variant(QStringLiteral("F"))}});
    EXPECT_TRUE(added.contains(QStringLiteral("PATIENTID=Choose the patient")))
        << added.toStdString();
    // With 1 the row can still be opened, but the update is refused.
    Grant("Recalls", 1);
    editor.Open(QStringLiteral("RECALLID"), QStringLiteral("3"));
    EXPECT_TRUE(editor.Update("RECALLUNITS", Variant(2)).contains(QStringLiteral("ermission")));
}

TEST_F(RecallAndManagerServices,
       ACancellationThroughTheEditorsRowNeedsTheEditRightAndFreesTheRoom) {
    // Marco's 9:00 has Room A in the demo.
    ASSERT_EQ(Db.Rows("SELECT APPOINTMENTID FROM ExamRoom WHERE EXAMROOMID = 1"), QStringList{"1"});
    TServiceTable editor(*FrontDesk, QStringLiteral("AppointmentSvc"),
                         QStringLiteral("AppointmentEditor"));
    // With 3 the row opens but the edit is refused, and the status stays S.
    Grant("Appointments", 3);
    editor.Open(QStringLiteral("APPOINTMENTID"), QStringLiteral("1"));
    EXPECT_TRUE(editor.Update("APPOINTMENTSTATUS", Variant(QStringLiteral("C")))
                    .contains(QStringLiteral("ermission")));
    EXPECT_EQ(Db.Rows("SELECT AppointmentStatus FROM Appt WHERE AppointmentID = 1"),
              QStringList{"S"});
    Grant("Appointments", 15);
    // Opened again, so the refused change is gone and the row is as stored.
    editor.Open(QStringLiteral("APPOINTMENTID"), QStringLiteral("1"));
    EXPECT_EQ(editor.Update("APPOINTMENTSTATUS", Variant(QStringLiteral("C"))), "no exception");
    // The editor's row names no room, so it is the server that sets the room back to 0 when the
    // status becomes C.
    EXPECT_EQ(Db.Rows("SELECT APPOINTMENTID FROM ExamRoom WHERE EXAMROOMID = 1"), QStringList{"0"});
}
