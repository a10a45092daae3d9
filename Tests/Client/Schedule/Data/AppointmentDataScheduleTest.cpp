// The scheduling module's own data module against the demo practice of a running KVLocalServer:
// which appointments count as active, a day's column with the events placed by the book's own
// rule (intervals and week-of-month events included), the day lookups, and a new patient's
// record started from her booking and linked to it when saved.
#include "ZOLTEditorTestSupport.h"
#include "ZOLTSearchTestSupport.h"

#include "LocalServerLogin.h"
#include "LocalServerSuite.h"
#include "PatientDemoServer.h"
#include "ServerKeyGlobals.h"

#include "uAppointmentDataClient.h"
#include "uAppointmentDataSchedule.h"

#include "uAppointmentInclude.h"
#include "uPatientEditor.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTServiceList.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/DateTime.h"

#include "QStringPrinting.h"

#include <gtest/gtest.h>

namespace {

using uAppointmentDataSchedule::TdatAppointmentData;

TDateTime Day(int Month, int DayOfMonth) {
    return EncodeDate(2024, Month, DayOfMonth);
}

class ScheduleDataEndToEnd
    : public TLocalServerSuite<TZOLTGlobalsTest<TServerKeyGlobals<TSearchTestGlobals>, 1000, 760>,
                               LocalServerLogin::TSession> {
protected:
    static void SetUpTestSuite() {
        TLocalServerSuite::SetUpTestSuite();
        ASSERT_TRUE(ApplyPatientDemoPractice(*Server));
    }
    void SetUp() override {
        TLocalServerSuite::SetUp();
        FGlobals->UseSession(Admin->Message, Admin->Channel);
        Login().Values[QStringLiteral("Patients")] = 0xF;
        Login()
            .AddConfig(QStringLiteral("Application"))
            ->AddConfigItem(QStringLiteral("UseChartNumber"), false);
    }
    void TearDown() override {
        TLocalServerSuite::TearDown();
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    }
    static QStringList Rows(const QString &Sql) {
        LocalServerLogin::TDatabaseFile File(Server->DatabaseFile());
        return File.Rows(Sql);
    }
    static void Exec(const QString &Sql) {
        LocalServerLogin::TDatabaseFile File(Server->DatabaseFile());
        File.Exec(Sql);
    }

    // The column of a resource's day as "A<ID><status>" and "E<ID>", sorted (the lookups give no
    // order), then "|" and the entire-day events.
    static QString Column(TdatAppointmentData &Data, int ResourceID, TDateTime Date,
                          bool IncludeCancelled) {
        TAppointmentGroup Group;
        Group.ColumnDate = Date;
        Group.Resource.ResourceID = ResourceID;
        Data.RetrieveAppointments(Group, ResourceID, IncludeCancelled, Date);
        const auto Ids = [&](const std::vector<std::unique_ptr<TScheduledItem>> &Items) {
            QStringList Result;
            for (const auto &Item : Items) {
                EXPECT_EQ(Item->Owner, &Group);
                Result << (Item->Event ? QStringLiteral("E%1").arg(Item->ID)
                                       : QStringLiteral("A%1%2").arg(Item->ID).arg(
                                             Item->AppointmentStatus));
            }
            Result.sort();
            return Result.join(u' ');
        };
        return Ids(Group.List) + QStringLiteral(" | ") + Ids(Group.EntireDayEvents);
    }

    static QStringList Values(TZOLTAbstractQuery *Query, const char *Field) {
        QStringList Result;
        for (; Query->Active() && !Query->Eof(); Query->Next())
            Result << Query->FieldByName(QLatin1String(Field))->AsString();
        Result.sort();
        return Result;
    }
};

} // namespace

TEST_F(ScheduleDataEndToEnd, OnlyABookingNeitherCanceledDeletedNorParkedIsActive) {
    const struct {
        const char *Status;
        bool InWorkspace, Active;
    } Cases[] = {
        {"S", false, true},  {"N", false, true},  {"A", false, true},  {"S", true, false},
        {"O", false, false}, {"C", false, false}, {"D", false, false}, {"N", true, false},
    };
    for (const auto &C : Cases)
        EXPECT_EQ(TdatAppointmentData::IsAppointmentActive(QLatin1String(C.Status), C.InWorkspace),
                  C.Active)
            << C.Status << (C.InWorkspace ? " in the workspace" : "");
}

// The demo weeks of March 2024: Dr. Whitfield (1), Dr. Okoye (2) and Exam Room 1 (3); the
// server's book shows the same columns.
TEST_F(ScheduleDataEndToEnd, ADaysColumnPlacesEventsByTheBooksRule) {
    TdatAppointmentData Data;
    const struct {
        const char *What;
        int ResourceID;
        TDateTime Date;
        bool IncludeCancelled;
        const char *Expected;
    } Cases[] = {
        {"the canceled left out, the deleted kept", 1, Day(3, 4), false,
         "A1S A3D A4S A5S E1 E4 | E2"},
        {"the canceled on request", 1, Day(3, 4), true, "A1S A2C A3D A4S A5S A6O E1 E4 | E2"},
        {"the rounds on their first Tuesday", 2, Day(3, 5), false, "E1 E6 | "},
        {"not in the week between", 2, Day(3, 12), false, "A14S A15S E1 | "},
        {"and again two weeks on", 2, Day(3, 19), false, "E1 E6 | "},
        {"the training on the fifth Friday", 3, Day(3, 29), false, "E1 E7 | "},
        {"not on the fourth", 3, Day(3, 22), false, "E1 | "},
        {"a weekend day", 1, Day(3, 9), false, " | "},
    };
    for (const auto &C : Cases)
        EXPECT_EQ(Column(Data, C.ResourceID, C.Date, C.IncludeCancelled), C.Expected) << C.What;
}

TEST_F(ScheduleDataEndToEnd, TheDayLookupsAndTheKeyedOnes) {
    TdatAppointmentData Data;
    // Every resource's appointments of the day but the one parked in the workspace.
    ASSERT_TRUE(Data.LookupAppointments(0, Day(3, 4)));
    EXPECT_EQ(Values(Data.qrySchAppt, "AppointmentID"),
              QStringList({"1", "2", "3", "4", "5", "6", "8"}));
    ASSERT_TRUE(Data.LookupAppointments(2, Day(3, 4)));
    EXPECT_EQ(Values(Data.qrySchAppt, "AppointmentID"), QStringList({"8"}));
    EXPECT_FALSE(Data.LookupAppointments(1, Day(3, 9)));
    EXPECT_FALSE(Data.qrySchAppt->Active());
    // Dr. Okoye's and every resource's events whose dates take in the day.
    ASSERT_TRUE(Data.LookupEvents(2, Day(3, 4)));
    EXPECT_EQ(Values(Data.qrySchApptEvnt, "AppointmentEventID"), QStringList({"1", "3", "4", "5"}));
    ASSERT_TRUE(Data.LookupEvent(6));
    EXPECT_EQ(Data.qrySchApptEvnt->FieldByName(QStringLiteral("EventType"))->AsString(), "C");

    ASSERT_TRUE(Data.LookupAppointment(4));
    EXPECT_EQ(Data.qryAppt->FieldByName(QStringLiteral("NewPatientLastName"))->AsString(),
              "Petrova");
    EXPECT_FALSE(Data.LookupAppointment(9999));
    EXPECT_FALSE(Data.qryAppt->Active());
    EXPECT_TRUE(Data.LookupAppointmentResource(2));
    EXPECT_EQ(Data.qryApptRsrc->FieldByName(QStringLiteral("ResourceDetailID"))->AsInteger(), 2);
    EXPECT_FALSE(Data.LookupAppointmentType(99));
    EXPECT_TRUE(Data.LookupExamRoomByAppointment(1));
    EXPECT_EQ(Data.qryExamRoomByAppt->FieldByName(QStringLiteral("EXAMROOMNAME"))->AsString(),
              "Room A");
    EXPECT_TRUE(Data.LookupSlotsByResource(1));
    EXPECT_EQ(
        Data.qrySlotsByResource->FieldByName(QStringLiteral("AppointmentSlotName"))->AsString(),
        "New patients");
}

TEST_F(ScheduleDataEndToEnd, ANewPatientsRecordStartsFromHerBookingAndSavingLinksIt) {
    EXPECT_FALSE(TAppointmentDataClient::AddPatientFromAppointment(1, Main))
        << "Marco is on file already";
    EXPECT_FALSE(Last<TfrmPatientEditor>());

    ASSERT_TRUE(TAppointmentDataClient::AddPatientFromAppointment(4, Main));
    TfrmPatientEditor *Editor = Last<TfrmPatientEditor>();
    ASSERT_TRUE(Editor);
    TDataSet *Row = Editor->cdsMain;
    const auto Text = [&](const char *Field) {
        return Row->FieldByName(QLatin1String(Field))->AsString();
    };
    EXPECT_EQ(QStringList({Text("FirstName"), Text("MiddleName"), Text("LastName"), Text("Sex"),
                           Text("SocialSecurity")}),
              QStringList({"Nadia", "K", "Petrova", "F", "412550163"}));
    EXPECT_EQ(DateTimeToQDate(Row->FieldByName(QStringLiteral("BirthDate"))->AsDateTime()),
              QDate(1990, 4, 12));
    EXPECT_EQ(Editor->cdsPhones->FieldByName(QStringLiteral("PhoneNumber"))->AsString(),
              "2175550163");

    // What the booking does not tell, the front desk fills in.
    if (Row->State() == TDataSetState::dsBrowse)
        Row->Edit();
    Row->FieldByName(QStringLiteral("DoctorID"))->SetValue(Variant(1));
    Row->FieldByName(QStringLiteral("FeeScheduleID"))->SetValue(Variant(1));
    const QString ID = QString::number(Editor->PatientID());
    {
        // Her number is on the record; which is the main one the desk leaves for later.
        TMessageBoxAnswerer Yes({mrYes});
        ASSERT_TRUE(Editor->Save(false, false, true)) << Yes.Shown.join(u'/').toStdString();
    }
    EXPECT_EQ(Rows(QStringLiteral("SELECT PatientID FROM Appt WHERE AppointmentID = 4")),
              QStringList{ID});
    EXPECT_EQ(Rows(QStringLiteral("SELECT LastName FROM Patients WHERE PatientID = ") + ID),
              QStringList{"Petrova"});
    // Her booking has its patient now: nothing more to start from it.
    EXPECT_FALSE(TAppointmentDataClient::AddPatientFromAppointment(4, Main));
    Exec(QStringLiteral("UPDATE Appt SET PatientID = 0 WHERE AppointmentID = 4"));
}
