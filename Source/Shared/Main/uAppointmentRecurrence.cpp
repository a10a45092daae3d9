/*
 * Decides whether a recurring slot or event falls on a given date. RecursOnDay first checks the
 * date range, then branches on a one-letter type and tests the interval and the day with the small
 * calendar helpers. EventRecursOnDay is the entry for stored events: it replaces unset intervals
 * with 1 and passes the rest on. Nothing is kept between calls.
 */
#include "uAppointmentRecurrence.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <tuple>

namespace {

constexpr std::int64_t ApptMSecsPerDay = 86400000;

// Whole days between two date-times, from their distance in milliseconds.
std::int64_t ApptDaysBetween(TDateTime A, TDateTime B) {
    // Rounding to whole milliseconds removes floating-point noise before the integer division
    // drops any part day: 1.5 days is 129600000 ms and gives 1.
    return std::llabs(std::llround((A.Value() - B.Value()) * double(ApptMSecsPerDay))) /
           ApptMSecsPerDay;
}

// 1 (Sunday) to 7 (Saturday).
int ApptWeekDay(TDateTime D) {
    return DayOfWeek(D);
}

struct TApptYMD {
    int Year = 0, Month = 0, Day = 0;
};

TApptYMD ApptDecoded(TDateTime D) {
    TApptYMD R;
    DecodeDate(D, R.Year, R.Month, R.Day);
    return R;
}

// Calendar months between the months of two dates.
int MonthsBetweenMonths(const TApptYMD &A, const TApptYMD &B) {
    // The day of the month plays no part: 31 January to 1 February counts as 1.
    return std::abs((B.Year - A.Year) * 12 + (B.Month - A.Month));
}

// Whole years elapsed between two dates on the calendar: an anniversary not yet reached in
// the later year does not count.
int YearsElapsed(const TApptYMD &A, const TApptYMD &B) {
    const bool Ordered = std::tie(A.Year, A.Month, A.Day) <= std::tie(B.Year, B.Month, B.Day);
    const TApptYMD &Early = Ordered ? A : B;
    const TApptYMD &Late = Ordered ? B : A;
    int Years = Late.Year - Early.Year;
    // From 15 March 2020 to 14 March 2024 the years differ by 4, but the last anniversary is not
    // reached, so the result is 3.
    if (std::tie(Late.Month, Late.Day) < std::tie(Early.Month, Early.Day))
        --Years;
    return Years;
}

// A bound of 0 means open on that side, limited to 1850 or 3000. Both ends are inclusive and
// compared with their time of day, so 09:00 on the end date lies past an end at midnight.
bool ApptInRange(TDateTime Start, TDateTime End, TDateTime D) {
    const double S = Start.Value(), E = End.Value(), V = D.Value();
    if (S == 0 && E == 0)
        return true;
    if (S == 0 && E > 0)
        return V >= EncodeDate(1850, 1, 1).Value() && V <= E;
    if (S > 0 && E == 0)
        return V >= S && V <= EncodeDate(3000, 1, 1).Value();
    return V >= S && V <= E;
}

// The interval is tested first, which keeps the remainder from dividing by zero. A count of 0
// passes, so the starting period itself matches.
bool ApptDivides(std::int64_t Count, int Interval) {
    return Interval >= 1 && Count % Interval == 0;
}

} // namespace

bool RecursOnDay(TDateTime StartDate, TDateTime EndDate, const QString &EventType,
                 const TOnDayArray &OnDays, int DayNum, int DayQualifier, int WeekInterval,
                 int MonthNum, int YearInterval, TDateTime ADate) {
    if (!ApptInRange(StartDate, EndDate, ADate))
        return false;
    const QChar Type = EventType.isEmpty() ? QChar(u' ') : EventType.at(0);
    if (EventType.size() > 1)
        return false;
    switch (Type.unicode()) {
    case u'A':
        // Compares the time of day as well as the date.
        return ADate.Value() == StartDate.Value();
    case u'B':
        return ApptDivides(ApptDaysBetween(ADate, StartDate), DayNum);
    case u'C': {
        // Sunday belongs to the week of the Monday after it.
        const TDateTime StartMonday(std::floor(StartDate.Value()) + 2 - ApptWeekDay(StartDate));
        // A Wednesday has weekday 4, so 2 - 4 goes back two days to Monday; a Sunday has 1 and
        // goes forward one.
        const TDateTime DateMonday(std::floor(ADate.Value()) + 2 - ApptWeekDay(ADate));
        if (!ApptDivides(ApptDaysBetween(DateMonday, StartMonday) / 7, WeekInterval))
            return false;
        return OnDays[ApptWeekDay(ADate) - 1];
    }
    case u'D': {
        const TApptYMD S = ApptDecoded(StartDate), D = ApptDecoded(ADate);
        if (!ApptDivides(MonthsBetweenMonths(S, D), MonthNum))
            return false;
        // A day 31 rule has no match in shorter months; it does not move to their last day.
        return D.Day == DayNum;
    }
    case u'F': {
        const TApptYMD S = ApptDecoded(StartDate), D = ApptDecoded(ADate);
        // A count of 0 is the start's own month.
        if (!ApptDivides(MonthsBetweenMonths(S, D), MonthNum))
            return false;
        if (ApptWeekDay(ADate) - 1 != DayNum)
            return false;
        // Days 1 to 7 give 1, and day 15 gives 14 / 7 + 1 = 3.
        const int Nth = (D.Day - 1) / 7 + 1;
        switch (DayQualifier) {
        case 1:
        case 2:
        case 3:
        case 4:
            return Nth == DayQualifier;
        // 7 asks for a fifth occurrence, which some months lack, while 5 below asks for the last
        // one, be it fourth or fifth.
        case 7:
            return Nth == 5;
        case 5:
            // It is the last such weekday if a week later is another month: 25 April plus 7 is 2
            // May.
            return ApptDecoded(TDateTime(ADate.Value() + 7)).Month != D.Month;
        case 6:
            return true;
        default:
            return false;
        }
    }
    case u'E': {
        const TApptYMD S = ApptDecoded(StartDate), D = ApptDecoded(ADate);
        return ApptDivides(YearsElapsed(S, D), YearInterval) && D.Day == DayNum &&
               D.Month == MonthNum;
    }
    default:
        return false;
    }
}

bool EventRecursOnDay(const TEventRecurrence &Event, TDateTime ADate) {
    const auto AtLeastOne = [](int Interval) { return Interval < 1 ? 1 : Interval; };
    const QChar Type = Event.EventType.isEmpty() ? QChar(u' ') : Event.EventType.at(0);
    int DayNum = Event.DayNumber;
    int MonthNum = Event.MonthNumber;
    // DayNum is raised to 1 only for 'B', where it is an interval. For 'F' a 0 means Sunday, and
    // raising it would move the event to Monday.
    if (Type == u'B')
        DayNum = AtLeastOne(DayNum);
    else if (Type == u'D' || Type == u'F')
        MonthNum = AtLeastOne(MonthNum);
    // The week interval can be raised for any type because only 'C' reads it. The year interval is
    // fixed at 1.
    return RecursOnDay(Event.StartDate, Event.EndDate, Event.EventType, Event.OnDays, DayNum,
                       Event.DayQualifier, AtLeastOne(Event.WeekNumber), MonthNum, 1, ADate);
}
