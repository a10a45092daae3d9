// The appointment model: the recurrence test, the constant tables, the column model and the
// scheduler's clipboard carrier.

#include "uAppointmentInclude.h"
#include "uCrossModuleIncludeScheduleShared.h"

#include "RTL/DateTime.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include "QStringPrinting.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TDateTime D(int Year, int Month, int Day) {
    return EncodeDate(Year, Month, Day);
}

// One row of the rule table. An empty End leaves a recurring rule open, and so does an empty Start
// for type B.
struct TRecurCase {
    const char *What;
    TDateTime Start, End;
    const char *Type;
    // The type decides how these are read. DayNum is the interval in days for B, the day of the
    // month for D and E, and the weekday for F, counted from Sunday as 0. Months is an interval
    // for D and F but the month itself for E.
    int DayNum, Qualifier, Weeks, Months, Years;
    TDateTime Date;
    bool Expected;
    // Sunday comes first, so the default is Monday to Friday. The field stands last so that a row
    // may leave it out.
    TOnDayArray OnDays = {false, true, true, true, true, true, false};
};

} // namespace

TEST(RecursOnDay, EachEventTypeOnTheCalendar) {
    const TDateTime Z;
    const TOnDayArray WithSunday = {true, true, true, true, true, true, false};
    // B every 3 days from 1 March gives 4 March, 3 days on, but not 5 March, 4 days on. C from
    // Sunday 2 June counts from Monday 3 June: 17 June is two weeks on and matches, 10 June is one
    // week on and does not. F takes qualifier 5 for the last such weekday of the month, 6 for
    // every one and 7 for the fifth: 29 March 2024 is both last and fifth, 26 April is last but
    // only fourth. An interval of 0 matches nothing in types B to F.
    const TRecurCase Cases[] = {
        // Absolute date.
        {"A without a range is only the day 0", Z, Z, "A", 0, 0, 0, 0, 0, D(2024, 3, 4), false},
        {"A on its day", D(2024, 3, 4), D(2024, 3, 4), "A", 0, 0, 0, 0, 0, D(2024, 3, 4), true},
        {"A the day after", D(2024, 3, 4), Z, "A", 0, 0, 0, 0, 0, D(2024, 3, 5), false},
        // Every x days.
        {"B every 3rd day", D(2024, 3, 1), Z, "B", 3, 0, 0, 0, 0, D(2024, 3, 4), true},
        {"B between", D(2024, 3, 1), Z, "B", 3, 0, 0, 0, 0, D(2024, 3, 5), false},
        {"B before the start", D(2024, 3, 1), Z, "B", 1, 0, 0, 0, 0, D(2024, 2, 29), false},
        {"B with only an end, inside", Z, D(2024, 3, 1), "B", 1, 0, 0, 0, 0, D(2024, 2, 1), true},
        {"B with only an end, after it", Z, D(2024, 3, 1), "B", 1, 0, 0, 0, 0, D(2024, 3, 2),
         false},
        {"B every 0 days", D(2024, 3, 1), Z, "B", 0, 0, 0, 0, 0, D(2024, 3, 4), false},
        // Every x weeks from Sunday 2 June 2024, every second week: a Sunday belongs to the
        // week of the Monday after it.
        {"C Monday of the first week", D(2024, 6, 2), Z, "C", 0, 0, 2, 0, 0, D(2024, 6, 3), true},
        {"C Monday of the off week", D(2024, 6, 2), Z, "C", 0, 0, 2, 0, 0, D(2024, 6, 10), false},
        {"C Saturday of the off week", D(2024, 6, 2), Z, "C", 0, 0, 2, 0, 0, D(2024, 6, 15), false},
        {"C Monday two weeks on", D(2024, 6, 2), Z, "C", 0, 0, 2, 0, 0, D(2024, 6, 17), true},
        {"C an off day in an on week", D(2024, 6, 2), Z, "C", 0, 0, 2, 0, 0, D(2024, 6, 16), false},
        {"C Sunday 16 June starts an on week", D(2024, 6, 2), Z, "C", 0, 0, 2, 0, 0, D(2024, 6, 16),
         true, WithSunday},
        {"C Sunday 9 June starts an off week", D(2024, 6, 2), Z, "C", 0, 0, 2, 0, 0, D(2024, 6, 9),
         false, WithSunday},
        {"C every 0 weeks", D(2024, 6, 2), Z, "C", 0, 0, 0, 0, 0, D(2024, 6, 3), false},
        // Day x of every second month from February of a non-leap year: February, April,
        // June, never March or May.
        {"D the start month", D(2023, 2, 10), Z, "D", 15, 0, 0, 2, 0, D(2023, 2, 15), true},
        {"D one month on", D(2023, 2, 10), Z, "D", 15, 0, 0, 2, 0, D(2023, 3, 15), false},
        {"D two months on", D(2023, 2, 10), Z, "D", 15, 0, 0, 2, 0, D(2023, 4, 15), true},
        {"D three months on", D(2023, 2, 10), Z, "D", 15, 0, 0, 2, 0, D(2023, 5, 15), false},
        {"D another day", D(2023, 2, 10), Z, "D", 15, 0, 0, 2, 0, D(2023, 4, 16), false},
        {"D a year on", D(2023, 2, 10), Z, "D", 15, 0, 0, 2, 0, D(2024, 2, 15), true},
        {"D every 0 months", D(2023, 2, 10), Z, "D", 15, 0, 0, 0, 0, D(2023, 2, 15), false},
        // Month x day x of every second year from 10 March 2021.
        {"E one year on", D(2021, 3, 10), Z, "E", 10, 0, 0, 3, 2, D(2022, 3, 10), false},
        {"E two years on", D(2021, 3, 10), Z, "E", 10, 0, 0, 3, 2, D(2023, 3, 10), true},
        {"E three years on", D(2021, 3, 10), Z, "E", 10, 0, 0, 3, 2, D(2024, 3, 10), false},
        {"E four years on", D(2021, 3, 10), Z, "E", 10, 0, 0, 3, 2, D(2025, 3, 10), true},
        {"E another month", D(2021, 3, 10), Z, "E", 10, 0, 0, 3, 2, D(2023, 4, 10), false},
        {"E 29 February in a leap year", D(2020, 2, 29), Z, "E", 29, 0, 0, 2, 1, D(2024, 2, 29),
         true},
        {"E 29 February's stand-in", D(2020, 2, 29), Z, "E", 29, 0, 0, 2, 1, D(2023, 3, 1), false},
        {"E the 28th in a common year", D(2020, 2, 29), Z, "E", 29, 0, 0, 2, 1, D(2021, 2, 28),
         false},
        {"E every 0 years", D(2021, 3, 10), Z, "E", 10, 0, 0, 3, 0, D(2023, 3, 10), false},
        // The x-th Friday (day 5) of every month; March 2024 has five Fridays, April four.
        {"F last Friday", D(2024, 1, 1), Z, "F", 5, 5, 0, 1, 0, D(2024, 3, 29), true},
        {"F second-to-last Friday", D(2024, 1, 1), Z, "F", 5, 5, 0, 1, 0, D(2024, 3, 22), false},
        {"F fifth Friday", D(2024, 1, 1), Z, "F", 5, 7, 0, 1, 0, D(2024, 3, 29), true},
        {"F last Friday that is the fourth", D(2024, 1, 1), Z, "F", 5, 5, 0, 1, 0, D(2024, 4, 26),
         true},
        {"F fifth Friday in a month of four", D(2024, 1, 1), Z, "F", 5, 7, 0, 1, 0, D(2024, 4, 26),
         false},
        {"F second Friday", D(2024, 1, 1), Z, "F", 5, 2, 0, 1, 0, D(2024, 3, 8), true},
        {"F every Friday", D(2024, 1, 1), Z, "F", 5, 6, 0, 1, 0, D(2024, 3, 15), true},
        {"F a Thursday", D(2024, 1, 1), Z, "F", 5, 6, 0, 1, 0, D(2024, 3, 28), false},
        {"F an unknown qualifier", D(2024, 1, 1), Z, "F", 5, 0, 0, 1, 0, D(2024, 3, 8), false},
        {"F every second month, off", D(2024, 1, 1), Z, "F", 5, 5, 0, 2, 0, D(2024, 2, 23), false},
        {"F every second month, on", D(2024, 1, 1), Z, "F", 5, 5, 0, 2, 0, D(2024, 3, 29), true},
        {"F every 0 months", D(2024, 1, 1), Z, "F", 5, 6, 0, 0, 0, D(2024, 3, 15), false},
        // No type.
        {"an empty type", Z, Z, "", 1, 1, 1, 1, 1, D(2024, 3, 4), false},
        {"an unknown type", Z, Z, "Z", 1, 1, 1, 1, 1, D(2024, 3, 4), false},
    };
    for (const TRecurCase &C : Cases)
        EXPECT_EQ(RecursOnDay(C.Start, C.End, QString::fromLatin1(C.Type), C.OnDays, C.DayNum,
                              C.Qualifier, C.Weeks, C.Months, C.Years, C.Date),
                  C.Expected)
            << C.What;
}

// An event as its row stores it: the intervals the event editor leaves unset count as every
// week, month or year; the ones a row sets are kept.
TEST(EventRecursOnDay, AnEventsColumnsGiveTheRule) {
    const TDateTime Z;
    // Builds an event and leaves what it does not set, the year interval among it, at the type's
    // defaults. MonthNumber is the interval for D and F but the month itself for E, as with Months
    // above.
    const auto Event = [](const char *Type, TDateTime Start, int Day, int Month, int Week,
                          int Qualifier) {
        TEventRecurrence E;
        E.EventType = QLatin1String(Type);
        E.StartDate = Start;
        E.DayNumber = Day;
        E.MonthNumber = Month;
        E.WeekNumber = Week;
        E.DayQualifier = Qualifier;
        E.OnDays = {false, false, true, false, false, false, false}; // Tuesdays
        return E;
    };
    // A missing or zero interval, which matches nothing in the plain rule above, means every one
    // here. From Tuesday 5 March 2024 with WeekNumber 2, 12 March is one week on and fails, while
    // 19 March is two weeks on and matches.
    const struct {
        const char *What;
        TEventRecurrence E;
        TDateTime Date;
        bool Expected;
    } Cases[] = {
        {"daily with no interval", Event("B", Z, 0, 0, 0, 0), D(2024, 3, 13), true},
        {"weekly with no week number, any Tuesday", Event("C", Z, 0, 0, 0, 0), D(2024, 3, 12),
         true},
        {"weekly, not on a Wednesday", Event("C", Z, 0, 0, 0, 0), D(2024, 3, 13), false},
        {"every other week, its week", Event("C", D(2024, 3, 5), 0, 0, 2, 0), D(2024, 3, 19), true},
        {"every other week, the week between", Event("C", D(2024, 3, 5), 0, 0, 2, 0),
         D(2024, 3, 12), false},
        {"monthly on the 17th with no interval", Event("D", Z, 17, 0, 0, 0), D(2024, 5, 17), true},
        {"yearly on 25 December, no year interval", Event("E", D(2020, 1, 1), 25, 12, 0, 0),
         D(2024, 12, 25), true},
        {"yearly, another day", Event("E", D(2020, 1, 1), 25, 12, 0, 0), D(2024, 12, 24), false},
        {"the fifth Friday", Event("F", D(2024, 1, 1), 5, 1, 0, 7), D(2024, 3, 29), true},
        {"a fourth Friday", Event("F", D(2024, 1, 1), 5, 1, 0, 7), D(2024, 3, 22), false},
        {"a single date keeps its day", Event("A", D(2024, 3, 4), 0, 0, 0, 0), D(2024, 3, 5),
         false},
    };
    for (const auto &C : Cases)
        EXPECT_EQ(EventRecursOnDay(C.E, C.Date), C.Expected) << C.What;
}

TEST(AppointmentConsts, StoredCodesInListOrderAndTheWeekdayHelpers) {
    const TAppointmentConsts &Consts = AppointmentConsts();
    EXPECT_EQ(&Consts, &AppointmentConsts());
    TStringList Codes, Captions;
    FillDayOfMonth(Codes, Captions);
    // The codes are not in numeric order: index 5 holds code 7, the fifth, and index 6 holds code
    // 5, the last. An index must therefore be turned into its code through Codes, which runs
    // parallel to Captions. Type F above takes the same codes as its qualifier.
    EXPECT_EQ(Codes.CommaText(), "6,1,2,3,4,7,5");
    EXPECT_EQ(Captions.Strings(5), "Every Fifth");
    EXPECT_EQ(Captions.Strings(6), "Every Last");
    EXPECT_EQ(Consts.AppointmentStatuses.Count(), 12);
    EXPECT_EQ(Consts.AppointmentStatuses.VisitComplete->ID, "V");
    EXPECT_EQ(Consts.EventTypeIDs.EveryXXDayOfXMonth, "F");

    EXPECT_EQ(DayNumToStr(4), "H");
    EXPECT_EQ(DayNumToName(0), "Sunday");
    // 7 is past the last weekday and gives an empty text, whereas an unknown letter raises an
    // exception in the other direction.
    EXPECT_EQ(DayNumToStr(7), "");
    EXPECT_EQ(DayStrToNum("S"), 6);
    try {
        DayStrToNum("X");
        ADD_FAILURE() << "an unknown weekday code was accepted";
    } catch (const Exception &E) {
        EXPECT_EQ(E.Message(), "Could not find DaysOfWeek for DayStr: X");
    }
    EXPECT_EQ(GetAppointmentResourceTypeName("D"), "Provider");
    EXPECT_EQ(GetBeenRemindedName("R"), "Reminder Mailed");
    EXPECT_EQ(GetBeenRemindedName("?"), "Unknown");
}

TEST(AppointmentModel, FindGroupIsExactAndAssignKeepsTheItemsOwnKeys) {
    TAppointmentGroupList Groups;
    // The list owns its groups and FindGroup hands out a plain pointer, so a result is valid only
    // while its group stays in the list.
    for (int Resource : {1, 2}) {
        auto Group = std::make_unique<TAppointmentGroup>();
        Group->ColumnDate = D(2024, 3, 4);
        Group->Resource.ResourceID = Resource;
        Groups.Items.push_back(std::move(Group));
    }
    EXPECT_EQ(Groups.FindGroup(D(2024, 3, 4), 2), Groups.Items[1].get());
    // Half a day added makes it noon on the same date. The lookup compares the time as well, so
    // callers must pass the bare date.
    EXPECT_EQ(Groups.FindGroup(TDateTime(D(2024, 3, 4).Value() + 0.5), 2), nullptr);
    EXPECT_EQ(Groups.FindGroup(D(2024, 3, 4), 3), nullptr);

    TScheduledItem Source, Target;
    Source.ID = 9;
    Source.ChartNumber = "SRC";
    Source.Description = "Alvarez, Marco";
    Source.Insurance()->Add("Primary");
    Source.Balance = Currency::FromString("12.34");
    Source.AppointmentTypeID = 3;
    Target.ID = 4;
    Target.ChartNumber = "KEEP";
    // ID and ChartNumber identify the target and are left alone; the other fields set on the
    // source are taken over.
    Target.Assign(&Source);
    EXPECT_EQ(Target.ID, 4);
    EXPECT_EQ(Target.ChartNumber, "KEEP");
    EXPECT_EQ(Target.Description, "Alvarez, Marco");
    EXPECT_EQ(Target.Insurance()->Text(), Source.Insurance()->Text());
    EXPECT_EQ(Target.Balance, Source.Balance);
    EXPECT_EQ(Target.AppointmentTypeID, 3);
    Target.Assign(nullptr);
    EXPECT_EQ(Target.Description, "Alvarez, Marco");
}

TEST(SchedulerItemsIO, TheEmptyCarrierAndAnItemsDefaults) {
    TSchedulerItemsIO Empty;
    // The pieces add up to 22 + 1 + 7 + 1 + 8 + 3 = 42 bytes. A name follows a byte with its
    // length, such as \x11 for the 17 letters of TSchedulerItemsIO. The literals are split after
    // \x05 and \x06 because a hex escape takes in the hex digits that follow it, and the A of
    // Appts and the E of Events are such digits.
    const QByteArray Expected = QByteArray("TPF0\x11TSchedulerItemsIO", 22) + QByteArray(1, '\0') +
                                QByteArray("\x05"
                                           "Appts\x0E",
                                           7) +
                                QByteArray(1, '\0') +
                                QByteArray("\x06"
                                           "Events\x0E",
                                           8) +
                                QByteArray(3, '\0');
    EXPECT_EQ(Expected.size(), 42);
    EXPECT_EQ(Empty.SaveToBytes(), Expected);

    TSchedulerItemsIO One;
    One.Appts()->Add()->ID = 5;
    const QByteArray Bytes = One.SaveToBytes();
    EXPECT_TRUE(Bytes.contains(QByteArray("\x02"
                                          "ID\x02\x05",
                                          5)))
        << Bytes.toHex().toStdString();
    // Texts and dates left at their defaults are not written, so a reader has to start from an
    // item that already holds the defaults.
    EXPECT_FALSE(Bytes.contains("ReasonForAppointment"));
    EXPECT_FALSE(Bytes.contains("StartTime"));
    // Integers and Booleans are always there.
    EXPECT_TRUE(Bytes.contains(QByteArray("\x06WalkIn\x08", 8)));
    // \x10 is the length of the name, 16 letters, and the closing zero is the value, written
    // although it was never set.
    EXPECT_TRUE(Bytes.contains(QByteArray("\x10"
                                          "CutAppointmentID\x02",
                                          18) +
                               QByteArray(1, '\0')));
}

TEST(SchedulerItemsIO, TextsTakeTheirTagAndComeBackByteEqual) {
    // Tag is the byte expected in front of the text. Twenty ASCII characters get 6; 300 are more
    // than a one-byte length can count and get 12. The accented text takes 22 bytes in UTF-8
    // against 36 in UTF-16 and gets 20, while the last takes 9 against 6 and gets 18.
    struct TCase {
        QString Text;
        char Tag;
    } const Cases[] = {
        {QStringLiteral("Blood pressure check"), 6},
        {QString(300, u'x'), 12},
        {QStringLiteral("Zoë Ångström, café"), 20},
        {QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"), 18},
    };
    for (const TCase &C : Cases) {
        TSchedulerItemsIO Out;
        TApptCollItem *Appt = Out.Appts()->Add();
        // 70000 does not fit in 16 bits, and -200 below does not fit in a signed byte, so both
        // need more room than small numbers do.
        Appt->ID = 70000;
        Appt->ReasonForAppointment = C.Text;
        Appt->StartTime = EncodeDateTime(2024, 3, 4, 9, 30, 0, 0);
        Appt->WalkIn = true;
        TEventCollItem *Event = Out.Events()->Add();
        Event->AppointmentEventName = C.Text;
        Event->StartDate = Variant(D(2024, 3, 4));
        // Null must come back as null, while the StartTime that is never set must come back empty.
        Event->EndDate = Variant(Null);
        Event->DayNumber = Variant(4);
        Event->CutEventID = -200;
        const QByteArray Bytes = Out.SaveToBytes();
        // The name has 20 letters, \x14, so with its length byte it spans 21 bytes and the tag
        // stands right behind it.
        const QByteArray Name("\x14ReasonForAppointment", 21);
        const int At = Bytes.indexOf(Name);
        ASSERT_GE(At, 0);
        EXPECT_EQ(Bytes.at(At + Name.size()), C.Tag) << C.Text.toStdString();

        TSchedulerItemsIO In;
        In.LoadFromBytes(Bytes);
        ASSERT_EQ(In.Appts()->Count(), 1);
        ASSERT_EQ(In.Events()->Count(), 1);
        EXPECT_EQ(In.Appts()->Item(0)->ReasonForAppointment, C.Text);
        EXPECT_EQ(In.Appts()->Item(0)->ID, 70000);
        EXPECT_TRUE(VarIsNull(In.Events()->Item(0)->EndDate));
        EXPECT_TRUE(In.Events()->Item(0)->StartTime.IsEmpty());
        EXPECT_EQ(In.Events()->Item(0)->CutEventID, -200);
        // Saving what was read must repeat the bytes, which also covers fields without a check of
        // their own, such as WalkIn and DayNumber.
        EXPECT_EQ(In.SaveToBytes(), Bytes) << C.Text.toStdString();
    }
}

// Any prefix of a carrier, and random bytes behind its signature, give a clear error or a
// carrier; the one read into keeps its items when reading fails.
TEST(SchedulerItemsIO, TruncatedAndRandomStreamsAreRefusedCleanly) {
    TSchedulerItemsIO Out;
    TApptCollItem *Appt = Out.Appts()->Add();
    Appt->ID = 1;
    Appt->NewPatientLastName = QStringLiteral("Petrova");
    Out.Events()->Add()->StartDate = Variant(D(2024, 3, 4));
    const QByteArray Bytes = Out.SaveToBytes();

    TSchedulerItemsIO In;
    In.Appts()->Add()->ID = 77;
    // Starts with no bytes at all and stops one short of the whole stream. In holds an item that
    // Bytes does not, so a half-finished load would show.
    for (int Length = 0; Length < Bytes.size(); ++Length) {
        bool Refused = false;
        try {
            In.LoadFromBytes(Bytes.left(Length));
        } catch (const Exception &E) {
            Refused = true;
            EXPECT_FALSE(E.Message().isEmpty());
        }
        EXPECT_TRUE(Refused) << "length " << Length;
        ASSERT_EQ(In.Appts()->Count(), 1);
        EXPECT_EQ(In.Appts()->Item(0)->ID, 77);
    }

    // Another class's stream is no carrier.
    QByteArray Foreign = Bytes;
    // The replacement also has 17 letters, so the length byte still fits and the class name alone
    // is wrong.
    Foreign.replace("TSchedulerItemsIO", "TSchedulerItemsXX");
    EXPECT_THROW(In.LoadFromBytes(Foreign), EReadError);
    EXPECT_EQ(In.Appts()->Item(0)->ID, 77);

    // A fixed seed makes every run try the same 2000 streams.
    std::mt19937 Random(44);
    for (int Round = 0; Round < 2000; ++Round) {
        // Keeps between none and all but one of the real bytes and adds up to 63 random ones, so
        // the damage begins at varying depths.
        QByteArray Noise = Bytes.left(int(Random() % Bytes.size()));
        const int Extra = int(Random() % 64);
        for (int I = 0; I < Extra; ++I)
            Noise.append(char(Random() & 0xFF));
        // Loading and raising an Exception both pass; a crash or an exception of another kind does
        // not. Any is new in each round, so nothing carries over.
        try {
            TSchedulerItemsIO Any;
            Any.LoadFromBytes(Noise);
        } catch (const Exception &) {
        }
    }
}
