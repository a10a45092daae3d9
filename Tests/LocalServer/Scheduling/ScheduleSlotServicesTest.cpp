// Scheduler events, resources, slot definitions and their placements on KVLocalServer with
// clients that skip the windows: what a row must be before it is written, whose right each write
// needs, which deletes the server refuses, and the free service of the demo practice's book.
#include "PatientDemoServer.h"
#include "QStringPrinting.h"
#include "ServiceTableClient.h"

#include "KVSvrSchedule_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"

#include <gtest/gtest.h>

namespace {

using LocalServerLogin::Raised;
using LocalServerLogin::TSession;

// Keys of the two slots the demo practice defines. The new-patients slot is placed on resource 1,
// the procedures slot on resources 1 and 2, and the delete test further down depends on exactly
// these placements.
const QString NewPatientsSlot = QStringLiteral("6F1C2D0A8B9E4C7DA1B2C3D4E5F60718");
const QString ProceduresSlot = QStringLiteral("7A2B3C4D5E6F40718293A4B5C6D7E8F9");

class ScheduleSlotServices : public TFrontDeskServicesTest {
protected:
    void SetUp() override {
        // The practice goes in before the start. A failure here leaves SetUp at once and
        // GoogleTest skips the test body, so no test runs against a book without the practice's
        // rows.
        ASSERT_TRUE(ApplyPatientDemoPractice(Server));
        Start({});
    }

    // A new event of the values over a plain single-date one, sent as the front desk.
    QString InsertEvent(std::vector<std::pair<const char *, Variant>> values) {
        TServiceTable events(*FrontDesk, QStringLiteral("AppointmentSvc"),
                             QStringLiteral("AppointmentEventEditor"));
        events.Open(QStringLiteral("APPOINTMENTEVENTID"), QStringLiteral("0"));
        // The key is taken from the counter before anything is sent, so a refused insert uses up
        // its number too: after one refusal the next event is 102, not 101. The defaults make a
        // valid single-date event, so a caller names just the fields its case is about.
        std::vector<std::pair<const char *, Variant>> row{
            {"APPOINTMENTEVENTID", Variant(++FEventID)},
            {"APPOINTMENTEVENTNAME", Variant(QStringLiteral("Staff meeting"))},
            {"STARTDATE", Variant(EncodeDate(2024, 3, 4))},
            {"ENDDATE", Variant(EncodeDate(2024, 3, 4))},
            {"STARTTIME", Variant(EncodeTime(12, 0, 0, 0))},
            {"ENDTIME", Variant(EncodeTime(12, 15, 0, 0))},
            {"EVENTTYPE", Variant(QStringLiteral("A"))},
            {"RESOURCEID", Variant(1)},
            {"ENTIREDAYEVENT", Variant(QStringLiteral("F"))},
            {"BACKGROUNDCOLOR", Variant(16777215)},
            {"TEXTCOLOR", Variant(0)},
            {"HASCOMMENTS", Variant(QStringLiteral("F"))}};
        for (const char *day :
             {"EVENTONSUNDAY", "EVENTONMONDAY", "EVENTONTUESDAY", "EVENTONWEDNESDAY",
              "EVENTONTHURSDAY", "EVENTONFRIDAY", "EVENTONSATURDAY"})
            row.emplace_back(day, Variant(QStringLiteral("F")));
        // A value replaces the default of the same name or, like MONTHNUMBER, which has no
        // default, is added to the row. An empty Variant overwrites as well, which is how a case
        // sends no start date.
        for (auto &[name, value] : values) {
            // Names are compared by their text, because equal literals need not share an address.
            // The init-capture is there because C++17 does not let a lambda capture a structured
            // binding by name.
            const auto it = std::find_if(row.begin(), row.end(), [name = name](const auto &r) {
                return qstrcmp(r.first, name) == 0;
            });
            if (it != row.end())
                it->second = value;
            else
                row.emplace_back(name, value);
        }
        return events.Insert(row);
    }

    // The free service as "mm/dd hh:nn-hh:nn r<resource> <count>".
    QStringList Free(TDateTime first, TDateTime last, int resource, int maxAppointments = 1,
                     int minutes = 15, TSession *as = nullptr) {
        TSession &session = as ? *as : *Admin;
        TAppointmentFinderCriteria criteria;
        // First and last day are both searched: passing one date twice gives that day's gaps. The
        // daily window is fixed at 8 to 5, so later hours do not appear even for a resource that
        // works until 6.
        criteria.SetStartDate(first);
        criteria.SetEndDate(last);
        criteria.SetStartTime(EncodeTime(8, 0, 0, 0));
        criteria.SetEndTime(EncodeTime(17, 0, 0, 0));
        criteria.SetMinDurationInMinutes(minutes);
        TZOLTDays &days = *criteria.Days();
        // Calls the five setters through member pointers. Saturday and Sunday are not set, which
        // the weekend search with its empty result relies on.
        for (auto set : {&TZOLTDays::SetMonday, &TZOLTDays::SetTuesday, &TZOLTDays::SetWednesday,
                         &TZOLTDays::SetThursday, &TZOLTDays::SetFriday})
            (days.*set)(true);
        criteria.SetResourceID(resource);
        criteria.SetMaxNumOfAppts(maxAppointments);
        QStringList rows;
        const auto items = CoAppointmentFinderSvc::Create(session.Message, session.Channel)
                               ->FindFreeSlots(&criteria);
        for (int i = 0; items && i < items->Count(); ++i) {
            const TAppointmentFinderItem &item = *items->GetItems(i);
            // In these formats mm is the month and nn the minutes. The first arg call fills %1 to
            // %3 in one pass and the next two each take the lowest marker left, so their order
            // matters: "03/04 09:00-09:30 r1 1" is resource 1 with a count of one.
            rows << QStringLiteral("%1 %2-%3 r%4 %5")
                        .arg(FormatDateTime(QStringLiteral("mm/dd"), item.SlotDate()),
                             FormatDateTime(QStringLiteral("hh:nn"), item.StartTime()),
                             FormatDateTime(QStringLiteral("hh:nn"), item.EndTime()))
                        .arg(item.ResourceID())
                        .arg(item.CurrentApptCount());
        }
        return rows;
    }

    // Last key handed out; the first event gets 101. Queries on keys above 100 therefore see the
    // rows InsertEvent wrote and nothing of the demo practice.
    int FEventID = 100;
};

} // namespace

TEST_F(ScheduleSlotServices, AnEventIsCheckedBeforeItIsWritten) {
    Grant("Scheduler Events", 15);
    // Each entry changes the default event just enough to break one rule. Day 30 of February is
    // refused here, while day 29 is accepted below. An answer starts with the field at fault, so
    // the right message on the wrong field fails too.
    const struct {
        std::vector<std::pair<const char *, Variant>> Values;
        const char *Answer;
    } Cases[] = {
        {{{"EVENTTYPE", Variant(QStringLiteral("F"))}},
         "EVENTTYPE=Choose how the event recurs: Single Date, Daily, Weekly, Monthly or Yearly."},
        {{{"EVENTTYPE", Variant(QStringLiteral("C"))}},
         "EVENTTYPE=A weekly event needs at least one day of the week it occurs on."},
        {{{"EVENTTYPE", Variant(QStringLiteral("E"))},
          {"MONTHNUMBER", Variant(2)},
          {"DAYNUMBER", Variant(30)}},
         "DAYNUMBER=February has no day 30."},
        {{{"EVENTTYPE", Variant(QStringLiteral("E"))},
          {"MONTHNUMBER", Variant(13)},
          {"DAYNUMBER", Variant(1)}},
         "MONTHNUMBER=The month is a number from 1 to 12."},
        {{{"EVENTTYPE", Variant(QStringLiteral("D"))}, {"DAYNUMBER", Variant(0)}},
         "DAYNUMBER=The day of the month is a number from 1 to 31."},
        {{{"EVENTTYPE", Variant(QStringLiteral("B"))},
          {"ENDDATE", Variant(EncodeDate(2024, 3, 3))}},
         "ENDDATE=The end date cannot be before the start date."},
        {{{"STARTDATE", Variant()}, {"ENDDATE", Variant()}},
         "STARTDATE=A single-date event needs its date."},
        {{{"APPOINTMENTEVENTNAME", Variant(QStringLiteral("  "))}},
         "APPOINTMENTEVENTNAME=Event Description is required"},
    };
    for (const auto &Case : Cases) {
        const QString answer = InsertEvent(Case.Values);
        EXPECT_TRUE(answer.contains(QLatin1String(Case.Answer))) << answer.toStdString();
    }
    EXPECT_EQ(Db.Rows("SELECT COUNT(*) FROM ApptEvnt WHERE AppointmentEventID > 100"),
              QStringList({"0"}));

    // What the editor makes of a weekly event on Mondays and Wednesdays, and the leap day.
    EXPECT_EQ(InsertEvent({{"EVENTTYPE", Variant(QStringLiteral("C"))},
                           {"STARTDATE", Variant()},
                           {"ENDDATE", Variant()},
                           {"EVENTONMONDAY", Variant(QStringLiteral("T"))},
                           {"EVENTONWEDNESDAY", Variant(QStringLiteral("T"))}}),
              "no exception");
    EXPECT_EQ(InsertEvent({{"EVENTTYPE", Variant(QStringLiteral("E"))},
                           {"MONTHNUMBER", Variant(2)},
                           {"DAYNUMBER", Variant(29)}}),
              "no exception");
    // The flags are joined from Sunday to Saturday, so FTFTFFF reads as Monday and Wednesday.
    // ORDER BY 1 sorts on the joined text, which puts the weekly C row before the yearly E row.
    EXPECT_EQ(Db.Rows("SELECT EventType || ' ' || EventOnSunday || EventOnMonday || "
                      "EventOnTuesday || EventOnWednesday || EventOnThursday || EventOnFriday || "
                      "EventOnSaturday FROM ApptEvnt WHERE AppointmentEventID > 100 ORDER BY 1"),
              QStringList({"C FTFTFFF", "E FFFFFFF"}));
}

TEST_F(ScheduleSlotServices, EventsAnswerToTheirOwnRight) {
    // Viewing events only, and no right at all to the appointments.
    Grant("Appointments", -1);
    // The value 1 is enough to open the editor's table but neither to insert nor to delete; 15,
    // granted further down, allows both.
    Grant("Scheduler Events", 1);
    TServiceTable events(*FrontDesk, QStringLiteral("AppointmentSvc"),
                         QStringLiteral("AppointmentEventEditor"));
    events.Open(QStringLiteral("APPOINTMENTEVENTID"), QStringLiteral("1"));
    EXPECT_EQ(events.Table.FieldByName(QStringLiteral("APPOINTMENTEVENTNAME"))->AsString(),
              "Lunch");
    EXPECT_TRUE(InsertEvent({}).contains("EZOLTPermissionDenied"));
    // This service object is made before the second grant and used again after it: the new right
    // has to hold without another login.
    const auto service = CoAppointmentSvc::Create(FrontDesk->Message, FrontDesk->Channel);
    EXPECT_TRUE(
        Raised([&] { service->DeleteAppointmentEvent(4); }).contains("EZOLTPermissionDenied"));
    // The appointments' table stays closed to this user.
    TServiceTable appointments(*FrontDesk, QStringLiteral("AppointmentSvc"),
                               QStringLiteral("AppointmentEditor"));
    EXPECT_TRUE(Raised([&] {
                    appointments.Open(QStringLiteral("APPOINTMENTID"), QStringLiteral("1"));
                }).contains("EZOLTPermissionDenied"));

    Grant("Scheduler Events", 15);
    EXPECT_EQ(InsertEvent({}), "no exception");
    EXPECT_EQ(Raised([&] { service->DeleteAppointmentEvent(4); }), "no exception");
    // Deleting the event a second time is no error: a key that is no longer there counts as done.
    EXPECT_EQ(Raised([&] { service->DeleteAppointmentEvent(4); }), "no exception");
    EXPECT_EQ(Db.Rows("SELECT AppointmentEventID FROM ApptEvnt WHERE AppointmentEventID = 4 OR "
                      "AppointmentEventID > 100"),
              QStringList({"102"}));
}

TEST_F(ScheduleSlotServices, AResourceTheBookNamesIsRefusedAndAnUnusedOneGoesWithItsSlots) {
    const auto resources = CoAppointmentResourceSvc::Create(Admin->Message, Admin->Channel);
    const QString appointments = Db.Rows("SELECT COUNT(*) FROM Appt WHERE ResourceID = 2").value(0);
    const QString events = Db.Rows("SELECT COUNT(*) FROM ApptEvnt WHERE ResourceID = 2").value(0);
    EXPECT_EQ(Raised([&] { resources->Delete(2); }),
              QStringLiteral("EROException: Dr. Okoye is used by %1 appointments and %2 events; "
                             "mark it inactive instead.")
                  .arg(appointments, events));
    // Two resources for the two outcomes: 41 gets an event and must be refused, 40 gets a slot
    // placement and nothing else and must go.
    Db.Exec("INSERT INTO ApptRsrc (ResourceID, ResourceName, ResourceType) VALUES (40, 'Laser', "
            "'E'), (41, 'Scanner', 'E')");
    Db.Exec("INSERT INTO ApptEvnt (AppointmentEventID, AppointmentEventName, EventType, "
            "ResourceID) VALUES (90, 'Service', 'A', 41)");
    Db.Exec("INSERT INTO ApptS2R (SlotToResourceID, AppointmentSlotID, ResourceID, OnDay) "
            "VALUES ('9A000000000000000000000000000001', '6F1C2D0A8B9E4C7DA1B2C3D4E5F60718', 40, "
            "'M')");
    EXPECT_EQ(Raised([&] { resources->Delete(41); }),
              "EROException: Scanner is used by 1 event; mark it inactive instead.");
    // Viewing only: the laser stays.
    Grant("APPOINTMENTRESOURCE", 7);
    EXPECT_TRUE(
        Raised([&] {
            CoAppointmentResourceSvc::Create(FrontDesk->Message, FrontDesk->Channel)->Delete(40);
        }).contains("EZOLTPermissionDenied"));
    EXPECT_EQ(Raised([&] { resources->Delete(40); }), "no exception");
    // UNION ALL keeps both counts; a plain UNION would merge the two equal zeros into one row, and
    // the comparison with two entries would fail.
    EXPECT_EQ(Db.Rows("SELECT COUNT(*) FROM ApptRsrc WHERE ResourceID = 40 UNION ALL SELECT "
                      "COUNT(*) FROM ApptS2R WHERE ResourceID = 40"),
              QStringList({"0", "0"}));
}

// The second argument names the resource whose placement is not counted, so an editor can drop a
// slot that lies on its own resource alone. The procedures slot lies on 1 and 2, so ignoring 1
// still leaves one other.
TEST_F(ScheduleSlotServices, ASlotAnotherResourcePlacesIsNotDeleted) {
    const auto service = CoAppointmentSlotSvc::Create(Admin->Message, Admin->Channel);
    // The procedures block lies on both doctors; ignoring one leaves the other.
    EXPECT_EQ(Raised([&] { service->DeleteAppointmentSlot(ProceduresSlot, 1); }),
              "EAppointmentSlotInUse: The slot is placed on 1 other resource.");
    // Resource 0 matches no placement, so the slot's single placement on resource 1 counts as
    // another's and the delete is refused, though the same call with 1 goes through below.
    EXPECT_EQ(Raised([&] { service->DeleteAppointmentSlot(NewPatientsSlot, 0); }),
              "EAppointmentSlotInUse: The slot is placed on 1 other resource.");
    EXPECT_EQ(Db.Rows("SELECT COUNT(*) FROM ApptSlot"), QStringList({"2"}));
    Grant("APPOINTMENTSLOT", 7);
    EXPECT_TRUE(Raised([&] {
                    CoAppointmentSlotSvc::Create(FrontDesk->Message, FrontDesk->Channel)
                        ->DeleteAppointmentSlot(NewPatientsSlot, 1);
                }).contains("EZOLTPermissionDenied"));
    // Only Dr. Whitfield's, and he is the one whose editor asks.
    EXPECT_EQ(Raised([&] { service->DeleteAppointmentSlot(NewPatientsSlot, 1); }), "no exception");
    EXPECT_EQ(Db.Rows(QStringLiteral("SELECT COUNT(*) FROM ApptSlot WHERE AppointmentSlotID = "
                                     "'%1' UNION ALL SELECT COUNT(*) FROM ApptS2R WHERE "
                                     "AppointmentSlotID = '%1'")
                          .arg(NewPatientsSlot)),
              QStringList({"0", "0"}));
}

TEST_F(ScheduleSlotServices, APlacementIsKeptAsTheResourceSendsIt) {
    Grant("APPOINTMENTRESOURCE", 15);
    TServiceTable placements(*FrontDesk, QStringLiteral("AppointmentResourceSvc"),
                             QStringLiteral("AppointmentSlotByResource"));
    placements.Open(QStringLiteral("RESOURCEID"), QStringLiteral("2"));
    EXPECT_EQ(placements.Table.RecordCount(), 2);
    // Builds one placement of the new-patients slot on resource 2, with the fields a case varies
    // as parameters. The start is fixed at 9:00, so an endHour of 9 gives a slot of no length and
    // 10 one of an hour.
    const auto insert = [&](int n, const char *onDay, const char *type, int week, int month,
                            int qualifier, int endHour) {
        // The number is padded to two digits, so 1 ends the key in 01. The keys made here begin
        // with 9B, which the last query uses to find them. A null onDay becomes an empty Variant,
        // the placement without a weekday.
        return placements.Insert(
            {{"SLOTTORESOURCEID", Variant(QStringLiteral("9B0000000000000000000000000000%1")
                                              .arg(n, 2, 10, QLatin1Char('0')))},
             {"RESOURCEID", Variant(2)},
             {"APPOINTMENTSLOTID", Variant(NewPatientsSlot)},
             {"ONDAY", onDay ? Variant(QLatin1String(onDay)) : Variant()},
             {"STARTTIME", Variant(EncodeTime(9, 0, 0, 0))},
             {"ENDTIME", Variant(EncodeTime(endHour, 0, 0, 0))},
             {"EVENTTYPE", Variant(QLatin1String(type))},
             {"WEEKNUMBER", Variant(week)},
             {"MONTHNUMBER", Variant(month)},
             {"DAYQUALIFIER", Variant(qualifier)},
             {"STARTDATE", Variant(EncodeDate(2024, 3, 4))},
             {"ENDDATE", Variant(0)}});
    };
    // A single field is off in each entry, with the others at values the accepted rows also use,
    // so the answer can be traced to that field.
    const struct {
        const char *OnDay, *Type;
        int Week, Month, Qualifier, EndHour;
        const char *Answer;
    } Refused[] = {
        {"X", "C", 1, 1, 1, 10, "ONDAY=Could not find DaysOfWeek for DayStr: X"},
        {"W", "C", 0, 1, 1, 10, "WEEKNUMBER=A slot recurs every 1 or more weeks."},
        {"W", "F", 1, 0, 5, 10, "MONTHNUMBER=A slot recurs every 1 or more months."},
        {"W", "F", 1, 2, 9, 10, "DAYQUALIFIER=Choose which of the month's weekdays"},
        {"W", "A", 1, 1, 1, 10, "EVENTTYPE=A slot recurs every n weeks"},
        {"W", "C", 1, 1, 1, 9, "ENDTIME=A slot ends after it starts."},
    };
    int n = 0;
    for (const auto &Case : Refused) {
        // The lambda writes through one shared table, so it is opened anew before each insert to
        // start from the server's rows and not from what a refused insert left in it.
        placements.Open(QStringLiteral("RESOURCEID"), QStringLiteral("2"));
        const QString answer =
            insert(++n, Case.OnDay, Case.Type, Case.Week, Case.Month, Case.Qualifier, Case.EndHour);
        EXPECT_TRUE(answer.contains(QLatin1String(Case.Answer))) << answer.toStdString();
    }
    // Every last Wednesday of every second month; and one that lies on no weekday yet stays.
    placements.Open(QStringLiteral("RESOURCEID"), QStringLiteral("2"));
    EXPECT_EQ(insert(20, "W", "F", 1, 2, 5, 10), "no exception");
    placements.Open(QStringLiteral("RESOURCEID"), QStringLiteral("2"));
    EXPECT_EQ(insert(21, nullptr, "C", 1, 1, 1, 10), "no exception");
    // COALESCE is needed because joining NULL with || makes the whole text NULL. The refused rows
    // would also match 9B%, so two results mean that none of the six was written.
    EXPECT_EQ(
        Db.Rows("SELECT COALESCE(OnDay, '-') || EventType || MonthNumber || DayQualifier FROM "
                "ApptS2R WHERE SlotToResourceID LIKE '9B%' ORDER BY SlotToResourceID"),
        QStringList({"WF25", "-C11"}));
}

TEST_F(ScheduleSlotServices, FreeSlotsAreTheGapsOfTheDemoMonday) {
    // For resource 1 the window from 8:00 to 17:00 loses 9:00-9:30, 10:30-11:15, 12:00-13:00 and
    // 16:00-17:00, which leaves the four gaps of the first list. With a limit of three the first
    // two stretches come back with a count of 1, as they are bookings, while the other two stay
    // out because events block the time whatever the limit. The list over several resources is
    // ordered by start and then by resource, as the two rows at 13:00 show.
    const TDateTime Monday = EncodeDate(2024, 3, 4);
    // Dr. Whitfield works 8 to 5; lunch (every resource) and the inventory on the 4th block time,
    // canceled, deleted and parked bookings do not.
    EXPECT_EQ(Free(Monday, Monday, 1),
              QStringList({"03/04 08:00-09:00 r1 0", "03/04 09:30-10:30 r1 0",
                           "03/04 11:15-12:00 r1 0", "03/04 13:00-16:00 r1 0"}));
    // Below a limit of three the booked stretches count, two bookings in a row as one stretch.
    EXPECT_EQ(Free(Monday, Monday, 1, 3),
              QStringList({"03/04 08:00-09:00 r1 0", "03/04 09:00-09:30 r1 1",
                           "03/04 09:30-10:30 r1 0", "03/04 10:30-11:15 r1 1",
                           "03/04 11:15-12:00 r1 0", "03/04 13:00-16:00 r1 0"}));
    // Every active resource: Dr. Okoye's own hours (9 to 6, cut to 5), her day away blocks
    // nothing; the exam room has no hours.
    EXPECT_EQ(Free(Monday, Monday, -1),
              QStringList({"03/04 08:00-09:00 r1 0", "03/04 09:30-10:30 r1 0",
                           "03/04 09:45-12:00 r2 0", "03/04 11:15-12:00 r1 0",
                           "03/04 13:00-16:00 r1 0", "03/04 13:00-16:00 r2 0"}));
    // The office's hours for a resource that follows them; a gap shorter than asked is left out.
    Db.Exec("UPDATE ApptRsrc SET MONSTART = 2, MONEND = 2 WHERE ResourceID = 3");
    // Resource 3 has no hours until the update. With 200 minutes asked for, 8:00-12:00 is 240 long
    // and stays, while 13:00-16:00 is 180 and drops out.
    EXPECT_EQ(Free(Monday, Monday, 3, 1, 200), QStringList({"03/04 08:00-12:00 r3 0"}));
    // Only the weekdays asked for: the weekend has none.
    EXPECT_EQ(Free(EncodeDate(2024, 3, 9), EncodeDate(2024, 3, 10), -1), QStringList());
    // Viewing the book is the right the search needs.
    Grant("Appointments", -1);
    EXPECT_TRUE(Raised([&] {
                    Free(Monday, Monday, 1, 1, 15, FrontDesk.get());
                }).contains("EZOLTPermissionDenied"));
    // March 4, 2024 and March 5, 2025 are 366 days apart, which makes 367 with both ends counted,
    // one more than the limit.
    const QString tooLong = Raised([&] { Free(Monday, EncodeDate(2025, 3, 5), 1); });
    EXPECT_TRUE(tooLong.contains("Free slots are searched over at most 366 days at a time."))
        << tooLong.toStdString();
}
