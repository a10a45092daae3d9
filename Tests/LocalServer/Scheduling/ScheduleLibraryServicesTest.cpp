// The book's set-up records on KVLocalServer with clients that skip the windows: every write
// needs its right, deletes refuse records the book still uses, and the select lists of types
// (with their colours and durations) and of resources.
#include "PatientDemoServer.h"
#include "QStringPrinting.h"
#include "ServiceTableClient.h"

#include "KVSvrSchedule_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include <gtest/gtest.h>

namespace {

using LocalServerLogin::Raised;
using LocalServerLogin::TSession;

class ScheduleLibraryServices : public TFrontDeskServicesTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(ApplyPatientDemoPractice(Server));
        Start({});
    }
    // The list of the data ID as "ID Name [custom data, lines joined by |]".
    QStringList Listed(const char *dataID) {
        TZOLTSelectDataRequestList requests;
        requests.Add()->SetDataID(QLatin1String(dataID));
        auto results =
            CoZOLTSelectDataSvc::Create(Admin->Message, Admin->Channel)->GetData(&requests);
        QStringList rows;
        if (!results || results->Count() != 1)
            return rows;
        const TZOLTIDNamePairList &list = *results->GetItems(0)->DataList();
        for (int i = 0; i < list.Count(); ++i) {
            QString custom = list.GetItems(i)->CustomData();
            custom.replace(QStringLiteral("\r\n"), QStringLiteral("|"));
            rows << QStringLiteral("%1 %2 [%3]")
                        .arg(list.GetItems(i)->ID(), list.GetItems(i)->Name(), custom);
        }
        return rows;
    }
};

} // namespace

TEST_F(ScheduleLibraryServices, ATypeOrRoomTheBookUsesIsRefusedAndAnUnusedOneGoes) {
    const auto types = CoAppointmentTypeSvc::Create(Admin->Message, Admin->Channel);
    const QString appointments =
        Db.Rows("SELECT COUNT(*) FROM Appt WHERE AppointmentTypeID = 1").value(0);
    EXPECT_EQ(Raised([&] { types->DeleteAppointmentType(1); }),
              QStringLiteral("EROException: Follow-up is used by %1 appointments; mark it "
                             "inactive instead.")
                  .arg(appointments));
    // Slots count too, named apart from the bookings.
    Db.Exec("INSERT INTO ApptType (AppointmentTypeID, AppointmentTypeName) VALUES (70, 'Block')");
    Db.Exec("UPDATE ApptSlot SET APPOINTMENTTYPEID = 70 WHERE AppointmentSlotID = "
            "(SELECT MIN(AppointmentSlotID) FROM ApptSlot)");
    EXPECT_EQ(Raised([&] { types->DeleteAppointmentType(70); }),
              "EROException: Block is used by 1 slot; mark it inactive instead.");
    EXPECT_EQ(Raised([&] { types->DeleteAppointmentType(4); }), "no exception");
    // A key that is gone already deletes nothing and says nothing.
    EXPECT_EQ(Raised([&] { types->DeleteAppointmentType(4); }), "no exception");
    EXPECT_EQ(Db.Rows("SELECT AppointmentTypeID FROM ApptType WHERE AppointmentTypeID IN (1, 4, "
                      "70) ORDER BY 1"),
              QStringList({"1", "70"}));

    const auto rooms = CoExamRoomSvc::Create(Admin->Message, Admin->Channel);
    EXPECT_EQ(Raised([&] { rooms->Delete(1); }),
              "EROException: Room A holds an appointment; it can be deleted once it is free.");
    EXPECT_EQ(Raised([&] { rooms->Delete(2); }), "no exception");
    EXPECT_EQ(Db.Rows("SELECT EXAMROOMNAME FROM ExamRoom ORDER BY 1"),
              QStringList({"Room A", "Room C"}));
}

TEST_F(ScheduleLibraryServices, EveryWriteNeedsItsRightOnTheServer) {
    // Viewing only: neither delete is made.
    Grant("Appointment Types", 1);
    Grant("Exam Rooms", 7);
    EXPECT_TRUE(Raised([&] {
                    CoAppointmentTypeSvc::Create(FrontDesk->Message, FrontDesk->Channel)
                        ->DeleteAppointmentType(4);
                }).contains("EZOLTPermissionDenied"));
    EXPECT_TRUE(Raised([&] {
                    CoExamRoomSvc::Create(FrontDesk->Message, FrontDesk->Channel)->Delete(2);
                }).contains("EZOLTPermissionDenied"));
    EXPECT_EQ(Db.Rows("SELECT COUNT(*) FROM ApptType WHERE AppointmentTypeID = 4"),
              QStringList({"1"}));
    EXPECT_EQ(Db.Rows("SELECT COUNT(*) FROM ExamRoom WHERE EXAMROOMID = 2"), QStringList({"1"}));

    // A new type through the editor's table: refused without the add bit, taken with it.
    TServiceTable types(*FrontDesk, QStringLiteral("AppointmentTypeSvc"),
                        QStringLiteral("AppointmentTypeEditor"));
    const auto insert = [&](int minutes, bool coloured) {
        types.Open(QStringLiteral("APPOINTMENTTYPEID"), QStringLiteral("80"));
        std::vector<std::pair<const char *, Variant>> row{
            {"APPOINTMENTTYPEID", Variant(80)},
            {"APPOINTMENTTYPENAME", Variant(QStringLiteral("Consult"))},
            {"DEFAULTDURATION", Variant(minutes)}};
        if (coloured)
            row.insert(row.end(), {{"TEXTCOLOR", Variant(0)},
                                   {"BACKGROUNDCOLOR", Variant(16777215)},
                                   {"APPOINTMENTTYPEINACTIVE", Variant(QStringLiteral("F"))}});
        return types.Insert(row);
    };
    EXPECT_TRUE(insert(45, true).contains("EZOLTPermissionDenied"));
    Grant("Appointment Types", 3);
    // What the table cannot hold is named, not left to the database.
    const struct {
        int Minutes;
        bool Coloured;
        const char *Answer;
    } Refused[] = {
        {45, false, "Text Color is required"},
        {0, true, "The default duration is a number of minutes from 1 to 1440."},
        {1441, true, "The default duration is a number of minutes from 1 to 1440."},
    };
    for (const auto &Case : Refused) {
        const QString answer = insert(Case.Minutes, Case.Coloured);
        EXPECT_TRUE(answer.contains(QLatin1String(Case.Answer))) << answer.toStdString();
    }
    EXPECT_EQ(insert(45, true), "no exception");
    EXPECT_EQ(Db.Rows("SELECT AppointmentTypeName || ' ' || DEFAULTDURATION FROM ApptType WHERE "
                      "AppointmentTypeID = 80"),
              QStringList({"Consult 45"}));
}

TEST_F(ScheduleLibraryServices, TheSelectListsCarryTheTypesColoursAndTheResourcesOrder) {
    Db.Exec("UPDATE ApptType SET DEFAULTDURATION = NULL WHERE AppointmentTypeID = 3");
    Db.Exec("UPDATE ApptRsrc SET OrderID = 0 WHERE ResourceID = 3");
    // Active types by name; the inactive Walk-in Clinic is left out.
    EXPECT_EQ(Listed("Appointment Types"),
              QStringList({"1 Follow-up [TXTC=0|BCKC=15790320|DEFD=15]",
                           "2 New Patient [TXTC=16777215|BCKC=8388608|DEFD=30]",
                           "3 Procedure [TXTC=0|BCKC=13434879]",
                           "4 Telehealth [TXTC=0|BCKC=16777088|DEFD=20]"}));
    // Active resources in their order, not by name; the ultrasound is out of use.
    EXPECT_EQ(Listed("APPOINTMENTRESOURCE"),
              QStringList({"3 Exam Room 1 []", "1 Dr. Whitfield []", "2 Dr. Okoye []"}));
}
