#pragma once

#include "KVCoreGlobal.h"

#include "RTL/DateTime.h"
#include "RTL/Objects.h"

#include <QString>

#include <memory>

// The ISO 8601 forms the clinical documents exchange: dates "yyyy[-mm[-dd]]", times
// "hh[:nn[:ss[.s]]]" with "Z" or an offset "+hh[:mm]"/"-hhmm", date-times joined by "T"
// (or written together without it), and the period and work-day helpers of the report
// criteria.

enum class TZOLTISO8601DateType { dtYearMonthDay, dtYearMonth, dtYear, dtEmpty };
enum class TZOLTISO8601TimeType { ttHourMinSecMS, ttHourMinSec, ttHourMin, ttHour, ttEmpty };
enum class TZOLTISO8601DateTimeType { dttDateTime, dttDate, dttTime, dttEmpty };

// A time's UTC offset: one of these, or whole hours from UTC.
struct TZOLTISO8601DateTimeUTCOffsetConsts {
    int SystemDefault; // no offset was given
    int UTC;           // marked "Z"
    int Invalid;
};

inline constexpr TZOLTISO8601DateTimeUTCOffsetConsts ZOLTISO8601DateTimeUTCOffsetConsts{1000, 0,
                                                                                        1001};

class KVCORE_EXPORT TZOLTISO8601Date : public TObject {
public:
    ~TZOLTISO8601Date() override;

    // "yyyy", "yyyymm" or "yyyymmdd", dashes anywhere; raises "Unknown date format: <text>"
    // for another length.
    void SetAsISO8601(const QString &ISO8601);
    void SetAsDateTime(TDateTime aDateTime);
    TDateTime GetAsDateTime() const;
    // Encodes Year, Month and Day first, so they must make a date whatever the type.
    QString GetAsISO8601(bool SuppressDelimiters) const;

    TZOLTISO8601DateType DateType = TZOLTISO8601DateType::dtYearMonthDay;
    quint16 Year = 0;
    quint16 Month = 0;
    quint16 Day = 0;
};

class KVCORE_EXPORT TZOLTISO8601Time : public TObject {
public:
    TZOLTISO8601Time();
    ~TZOLTISO8601Time() override;

    // "hh", "hhnn", "hhnnss" or "hhnnss.s" (colons anywhere), then "Z" or a signed "hh" or
    // "hhmm" offset of which the minutes are dropped; only the tenths of a second are kept.
    void SetAsISO8601(const QString &ISO8601);
    void SetAsDateTime(TDateTime aDateTime, int aUTCOffset, bool IncludeMS);
    TDateTime GetAsDateTime() const;
    QString GetAsISO8601(bool SuppressDelimiters, bool IncludeUTCOffset) const;

    int UTCOffset() const { return FUTCOffset; }
    void SetUTCOffset(int Value) { FUTCOffset = Value; }

    TZOLTISO8601TimeType TimeType = TZOLTISO8601TimeType::ttHourMinSecMS;
    quint16 Hour = 0;
    quint16 Minute = 0;
    quint16 Second = 0;
    quint16 MilliSec = 0;

private:
    int FUTCOffset;
};

class KVCORE_EXPORT TZOLTISO8601DateTime : public TObject {
public:
    TZOLTISO8601DateTime();
    ~TZOLTISO8601DateTime() override;
    TZOLTISO8601DateTime(const TZOLTISO8601DateTime &) = delete;
    TZOLTISO8601DateTime &operator=(const TZOLTISO8601DateTime &) = delete;

    void SetAsISO8601(const QString &ISO8601);
    // The date is kept when forced or the day part is not 0, the time when forced or the time
    // of day is not 0.
    void SetAsDateTime(TDateTime aDateTime, int aUTCOffset, bool ForceIncludeDate,
                       bool ForceIncludeTime, bool IncludeMS);
    // The offset is never applied.
    TDateTime GetAsDateTime() const;
    QString GetAsISO8601(bool SuppressDelimiters, bool IncludeUTCOffset) const;

    TZOLTISO8601Date &Date() { return *FDate; }
    const TZOLTISO8601Date &Date() const { return *FDate; }
    TZOLTISO8601Time &Time() { return *FTime; }
    const TZOLTISO8601Time &Time() const { return *FTime; }

    TZOLTISO8601DateTimeType DateTimeType = TZOLTISO8601DateTimeType::dttDateTime;

private:
    std::unique_ptr<TZOLTISO8601Date> FDate;
    std::unique_ptr<TZOLTISO8601Time> FTime;
};

// UTC, time zones, day numbers, work days and period boundaries. Weeks run Sunday to Saturday.
class KVCORE_EXPORT ZOLTDateTimeLib {
public:
    ZOLTDateTimeLib() = delete;

    static TDateTime CurrentUTCTimeEx();
    static TDateTime CurrentUTCDateTime();
    // Whole hours east of UTC now, daylight saving included, truncated toward zero.
    static int LocalTimeZoneUTCOffsetAutoDetectOSVer();
    static int LocalTimeZoneUTCOffsetXP2003();
    static int LocalTimeZoneUTCOffsetVistaPlus();
    // The daylight-time name while daylight saving is in effect, else the standard name.
    static QString LocalTimeZoneName();
    static TDateTime LocalDateTimeToUTC(TDateTime LocalDateTime);
    static TDateTime LocalDateTimeToUTC(TDateTime LocalDateTime, int UTCOffset);
    static TDateTime UTCDateTimeToLocal(TDateTime UTCDateTime);
    static TDateTime UTCDateTimeToLocal(TDateTime UTCDateTime, int UTCOffset);

    // The date's day of its year on a 366-day calendar, from 0: 1 March is always 60.
    static int DateInteger(TDateTime ADateTime);
    static int HoursToMS(double Value);
    static int MinutesToMS(double Value);
    static int SecondsToMS(double Value);
    // Monday-to-Friday days from start to end, both counted.
    static int WorkDaysBetween(TDateTime StartDate, TDateTime EndDate);

    static TDateTime WeekStartDate(TDateTime ADateTime);
    static TDateTime WeekEndDate(TDateTime ADateTime);
    static TDateTime MonthStartDate(TDateTime ADateTime);
    static TDateTime MonthEndDate(TDateTime ADateTime);
    static int QuarterOfMonth(int AMonth);
    // Raise "AQuarter must be one of: 1, 2, 3, 4" for another quarter.
    static int QuarterStartMonth(int AQuarter);
    static int QuarterEndMonth(int AQuarter);
    static TDateTime QuarterStartDate(TDateTime ADateTime);
    static TDateTime QuarterEndDate(TDateTime ADateTime);
    static TDateTime YearStartDate(TDateTime ADateTime);
    static TDateTime YearEndDate(TDateTime ADateTime);
};
