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

#include "UI/Planner.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/DateTime.h"

#include "QStringPrinting.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using uAppointmentDataSchedule::TdatAppointmentData;

// Fixes the year at 2024, so a case gives only month and day: Day(3, 4) is Monday, 4 March 2024.
TDateTime Day(int Month, int DayOfMonth) {
    return EncodeDate(2024, Month, DayOfMonth);
}

// The client code under test goes through the admin session, while Rows and Exec work on the
// server's database file directly, so a check does not depend on what the client believes it
// stored. The demo practice is applied once for the whole suite, so a test that changes a row has
// to put it back for the tests that follow.
class ScheduleDataEndToEnd
    : public TLocalServerSuite<TZOLTGlobalsTest<TServerKeyGlobals<TSearchTestGlobals>, 1000, 760>,
                               LocalServerLogin::TSession> {
protected:
    static void SetUpTestSuite() {
        TLocalServerSuite::SetUpTestSuite();
        // Comes after the base set-up because it dereferences Server. A fatal assertion only
        // leaves this function, so it stands last.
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
        // With both arguments null, the service list keeps no pointer to this test's session as
        // current once the base has torn down.
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    }
    static QStringList Rows(const QString &Sql) {
        // The file object lives only for this call; the rows are returned as strings, so nothing
        // the caller holds depends on it.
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
        // The date and resource are filled in before the call. The group owns its items through
        // unique_ptr, so they end with this function and only the text leaves it.
        TAppointmentGroup Group;
        Group.ColumnDate = Date;
        Group.Resource.ResourceID = ResourceID;
        Data.RetrieveAppointments(Group, ResourceID, IncludeCancelled, Date);
        // Appointment 3 with status D becomes "A3D" and event 4 becomes "E4". The sort is by text:
        // appointments come before events, but "A14S" would come before "A2C", so expected strings
        // must be written in that order.
        const auto Ids = [&](const std::vector<std::unique_ptr<TScheduledItem>> &Items) {
            QStringList Result;
            for (const auto &Item : Items) {
                // An item must point back to the very group that holds it. Being an EXPECT, it
                // lets the remaining items be checked and listed too.
                EXPECT_EQ(Item->Owner, &Group);
                Result << (Item->Event ? QStringLiteral("E%1").arg(Item->ID)
                                       : QStringLiteral("A%1%2").arg(Item->ID).arg(
                                             Item->AppointmentStatus));
            }
            Result.sort();
            return Result.join(u' ');
        };
        // The separator is written even when a side is empty, so a day with no items at all gives
        // " | " and one without entire-day events ends in "| ".
        return Ids(Group.List) + QStringLiteral(" | ") + Ids(Group.EntireDayEvents);
    }

    // Reads from the query's current row to the end and leaves it there, so a second call needs a
    // new lookup first. An inactive query gives an empty list. The values are sorted as text,
    // which puts "10" before "2".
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
    // Status and workspace are varied separately: S and N count as active outside the workspace
    // and not inside it, so neither argument can decide alone. O, C and D are inactive even
    // outside it.
    const struct {
        const char *Status;
        bool InWorkspace, Active;
    } Cases[] = {
        {"S", false, true},  {"N", false, true},  {"A", false, true},  {"S", true, false},
        {"O", false, false}, {"C", false, false}, {"D", false, false}, {"N", true, false},
    };
    // The message names the status and the workspace flag, because the compared values are only
    // true or false and would not tell which row failed.
    for (const auto &C : Cases)
        EXPECT_EQ(TdatAppointmentData::IsAppointmentActive(QLatin1String(C.Status), C.InWorkspace),
                  C.Active)
            << C.Status << (C.InWorkspace ? " in the workspace" : "");
}

// The demo weeks of March 2024: Dr. Whitfield (1), Dr. Okoye (2) and Exam Room 1 (3); the
// server's book shows the same columns.
TEST_F(ScheduleDataEndToEnd, ADaysColumnPlacesEventsByTheBooksRule) {
    TdatAppointmentData Data;
    // March 2024 begins on a Friday, so its Fridays are 1, 8, 15, 22 and 29, and the 29th is the
    // fifth. The Tuesdays 5, 12 and 19 tell a two-week interval from a weekly one: E6 must appear,
    // be absent, and appear again. A3D stays in the column without the cancelled flag, although
    // status D is not active; the flag adds only A2C and A6O.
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
    // One data module serves every case, so each retrieval must replace the rows of the one
    // before; the group is new each time.
    for (const auto &C : Cases)
        EXPECT_EQ(Column(Data, C.ResourceID, C.Date, C.IncludeCancelled), C.Expected) << C.What;
}

TEST_F(ScheduleDataEndToEnd, TheDayLookupsAndTheKeyedOnes) {
    TdatAppointmentData Data;
    // Every resource's appointments of the day but the one parked in the workspace.
    ASSERT_TRUE(Data.LookupAppointments(0, Day(3, 4)));
    // Appointments 2 and 6, with statuses C and O, are in this list: the lookup does not filter by
    // status. Leaving them out of a column is up to RetrieveAppointments.
    EXPECT_EQ(Values(Data.qrySchAppt, "AppointmentID"),
              QStringList({"1", "2", "3", "4", "5", "6", "8"}));
    ASSERT_TRUE(Data.LookupAppointments(2, Day(3, 4)));
    EXPECT_EQ(Values(Data.qrySchAppt, "AppointmentID"), QStringList({"8"}));
    // A day without rows returns false and also closes the query, so the rows of the previous
    // lookup cannot be read by mistake.
    EXPECT_FALSE(Data.LookupAppointments(1, Day(3, 9)));
    EXPECT_FALSE(Data.qrySchAppt->Active());
    // Dr. Okoye's and every resource's events whose dates take in the day.
    ASSERT_TRUE(Data.LookupEvents(2, Day(3, 4)));
    // Event 6, which this resource's column shows on 5 March, is not yet among the events for the
    // 4th.
    EXPECT_EQ(Values(Data.qrySchApptEvnt, "AppointmentEventID"), QStringList({"1", "3", "4", "5"}));
    // The keyed lookup fills the same query as the day lookup and replaces its rows, so the list
    // above has to be read first.
    ASSERT_TRUE(Data.LookupEvent(6));
    EXPECT_EQ(Data.qrySchApptEvnt->FieldByName(QStringLiteral("EventType"))->AsString(), "C");

    ASSERT_TRUE(Data.LookupAppointment(4));
    EXPECT_EQ(Data.qryAppt->FieldByName(QStringLiteral("NewPatientLastName"))->AsString(),
              "Petrova");
    // A missing key behaves like an empty day: the result is false and the row of appointment 4 is
    // no longer open.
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
    // Checked before the successful call below, because from then on an editor does exist.
    EXPECT_FALSE(Last<TfrmPatientEditor>());

    ASSERT_TRUE(TAppointmentDataClient::AddPatientFromAppointment(4, Main));
    TfrmPatientEditor *Editor = Last<TfrmPatientEditor>();
    ASSERT_TRUE(Editor);
    TDataSet *Row = Editor->cdsMain;
    // Reads the editor's own data set before anything is saved, so these values can only have come
    // from the booking.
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
    // The state check above calls Edit only from browse; a row already being inserted or edited
    // stays in its state.
    Row->FieldByName(QStringLiteral("DoctorID"))->SetValue(Variant(1));
    Row->FieldByName(QStringLiteral("FeeScheduleID"))->SetValue(Variant(1));
    // Taken before Save, so the database checks below do not need the editor any more. The
    // comparison also shows that the saved record keeps the ID it had while unsaved.
    const QString ID = QString::number(Editor->PatientID());
    {
        // Her number is on the record; which is the main one the desk leaves for later.
        TMessageBoxAnswerer Yes({mrYes});
        // The answerer lives only in this block, so it replies to questions raised by Save and no
        // others. What it was shown goes into the failure message.
        ASSERT_TRUE(Editor->Save(false, false, true)) << Yes.Shown.join(u'/').toStdString();
    }
    EXPECT_EQ(Rows(QStringLiteral("SELECT PatientID FROM Appt WHERE AppointmentID = 4")),
              QStringList{ID});
    EXPECT_EQ(Rows(QStringLiteral("SELECT LastName FROM Patients WHERE PatientID = ") + ID),
              QStringList{"Petrova"});
    // Her booking has its patient now: nothing more to start from it.
    EXPECT_FALSE(TAppointmentDataClient::AddPatientFromAppointment(4, Main));
    // Removes the link again, since the other tests share this practice and expect booking 4 as
    // the demo set it up.
    Exec(QStringLiteral("UPDATE Appt SET PatientID = 0 WHERE AppointmentID = 4"));
}

// The demo Monday in the day planner, a position per resource, as the book will show it; the
// picture is kept beside the program (planner/) for a person to look at.
TEST_F(ScheduleDataEndToEnd, TheDemoMondayFillsThePlannerAPositionPerResource) {
    TdatAppointmentData Data;
    TPlanner Planner;
    Planner.resize(800, 600);
    Planner.show(); // the viewport takes its size
    // Position 0 belongs to resource 1. There are four captions for three positions: the first is
    // empty, and the resource names begin with the second.
    Planner.SetPositions(3);
    Planner.SetHeaderCaptions({QString(), QStringLiteral("Dr. Whitfield"),
                               QStringLiteral("Dr. Okoye"), QStringLiteral("Exam Room 1")});
    Planner.SetUnit(15);
    Planner.SetActiveTimes(TDateTime(8.0 / 24), TDateTime(17.0 / 24));
    // A 15-minute unit makes four cells an hour, so cell 32 is 08:00, the start of the active
    // times. Times are fractions of a day, hence 8.0 / 24.
    Planner.SetTopCell(8 * 4);
    TPlannerItem *Nadia = nullptr;
    for (int P = 0; P < 3; ++P) {
        // The group and its scheduled items end with each pass of the loop. Only the planner's
        // item may be kept beyond it, as Nadia is.
        TAppointmentGroup Group;
        Group.ColumnDate = Day(3, 4);
        Group.Resource.ResourceID = P + 1;
        Data.RetrieveAppointments(Group, P + 1, false, Day(3, 4));
        const auto Add = [&](const TScheduledItem &Scheduled, bool EntireDay) {
            TPlannerItem *Item = Planner.AddItem();
            Item->SetPosition(P);
            // Appointments and events are numbered separately, and this Monday has both an
            // appointment 1 and an event 1. The negative sign keeps their keys apart: 1 and -1.
            Item->SetKey(Scheduled.Event ? -Scheduled.ID : Scheduled.ID);
            Item->SetEntireDay(EntireDay);
            if (!EntireDay)
                Item->SetTimes(Scheduled.StartTime, Scheduled.EndTime);
            Item->SetCaptionText(Scheduled.Description);
            if (Scheduled.Event) {
                Item->SetColor(TColor(Scheduled.BackgroundColor));
                Item->SetCaptionColor(TColor(Scheduled.TextColor));
            } else if (Data.LookupAppointmentType(Scheduled.AppointmentTypeID)) {
                // Reads the row that the lookup in the condition has just opened. For a type that
                // is not found, the track colour is left as it was.
                Item->SetTrackColor(TColor(
                    Data.qryApptType->FieldByName(QStringLiteral("BackgroundColor"))->AsInteger()));
            }
            return Item;
        };
        for (const auto &Scheduled : Group.List) {
            // The test for an appointment matters here, because event 4 falls in the same column
            // as appointment 4.
            TPlannerItem *Item = Add(*Scheduled, false);
            if (!Scheduled->Event && Scheduled->ID == 4)
                Nadia = Item;
        }
        for (const auto &Scheduled : Group.EntireDayEvents)
            Add(*Scheduled, true);
    }
    ASSERT_TRUE(Nadia);
    // One entire-day event at most in a position: the conference, Dr. Okoye away.
    EXPECT_EQ(Planner.HeaderHeight(), 44);
    // Takes the item to its rectangle and the rectangle's centre back to an item, so drawing and
    // hit testing must agree on the geometry.
    const TPlannerHit Hit = Planner.HitTest(Planner.ItemRect(Nadia).center());
    EXPECT_EQ(Hit.Item, Nadia);
    EXPECT_EQ(Hit.Position, 0);
    // Her booking begins at 10:30. With four cells an hour from midnight that is cell 42, and 42
    // times 15 minutes is 630 minutes, or 10.5 hours.
    EXPECT_EQ(Planner.CellStartTime(Nadia->BeginCell()).Value(), 10.5 / 24);

    const QString Dir = QCoreApplication::applicationDirPath() + QStringLiteral("/planner");
    // Saving an image does not create its folder. mkpath does, and it accepts one that already
    // exists.
    QDir().mkpath(Dir);
    EXPECT_TRUE(Planner.ToImage().save(Dir + QStringLiteral("/demo-monday.png")));
}
