#pragma once

#include "KVCoreGlobal.h"

#include "RTL/DateTime.h"

#include <QString>

#include <array>

// The recurrence rule of the schedule's slots and events, one rule for the scheduling module,
// the shared reports and the server's book.

// Index 0 is Sunday.
using TOnDayArray = std::array<bool, 7>;

// Whether a recurring slot or event falls on ADate. Months and years are counted on the
// calendar (whole months between first-of-months, whole years elapsed), so a long series never
// drifts; an interval below 1 for the type that divides by it answers false.
KVCORE_EXPORT bool RecursOnDay(TDateTime StartDate, TDateTime EndDate, const QString &EventType,
                               const TOnDayArray &OnDays, int DayNum, int DayQualifier,
                               int WeekInterval, int MonthNum, int YearInterval, TDateTime ADate);

// A scheduler event's recurrence as its row stores it (ApptEvnt), a Null number as 0.
struct TEventRecurrence {
    TDateTime StartDate;
    TDateTime EndDate;
    QString EventType;
    TOnDayArray OnDays{};
    int DayNumber = 0;
    int MonthNumber = 0;
    int WeekNumber = 0;
    int DayQualifier = 0;
};

// Whether the event falls on ADate: RecursOnDay with the columns an event's type uses. The
// event editor leaves the intervals unset (a weekly event has no WEEKNUMBER, a monthly one no
// interval, a yearly one none at all), so an interval below 1 counts as every week, month or
// year; DAYNUMBER is the day of a 'D' or 'E' event, the weekday (0 Sunday) of an 'F' one, and
// the day interval of a 'B' one; MONTHNUMBER the month of an 'E' event and the month interval
// of a 'D' or 'F' one.
KVCORE_EXPORT bool EventRecursOnDay(const TEventRecurrence &Event, TDateTime ADate);
