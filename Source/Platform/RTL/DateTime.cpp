/*
 * Converts between calendar fields, Qt date types, Unix seconds and a day count with the time of
 * day as its fraction. Decoding goes through ToTimeStamp, which rounds to whole milliseconds
 * before it splits day from time, so both halves agree near midnight. Encoding checks its fields
 * and joins the halves in ComposeDateTime, which handles the sign for days before day 0. The
 * functions keep no state between calls.
 */
#include "RTL/DateTime.h"

#include "RTL/SysUtils.h"

#include <QDateTime>

#include <cmath>
#include <cstdlib>

namespace {

// Julian day of 1899-12-30, day 0.
constexpr qint64 JulianDayOfZero = 2415019;

// For -1.25 the total is -108000000 ms, which splits into Day -1 and MSec 21600000, or 06:00. MSec
// is not negative, whatever the sign of Day.
struct TimeStamp {
    qint64 Day;  // day number, truncated toward zero as the value's integer part
    qint64 MSec; // milliseconds into that day
};

TimeStamp ToTimeStamp(TDateTime value) {
    // Rounding NaN, an infinity or a count past 64 bits is undefined; refuse them.
    const double ms = value.Value() * double(MSecsPerDay);
    // The bound lies just under the largest 64-bit integer, about 9.22e18.
    if (!std::isfinite(ms) || std::fabs(ms) >= 9.2e18)
        throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
    const qint64 total = std::llround(ms);
    return {total / MSecsPerDay, std::llabs(total) % MSecsPerDay};
}

} // namespace

bool IsLeapYear(int year) {
    return (year % 4 == 0) && (year % 100 != 0 || year % 400 == 0);
}

int DaysInAMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    // The table holds 28 for February; 1900 keeps that, while 2000 gives 29.
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime &result) {
    // The month test must stay ahead of DaysInAMonth, which throws for a month outside 1..12.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInAMonth(year, month))
        return false;
    result = double(QDate(year, month, day).toJulianDay() - JulianDayOfZero);
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime result;
    if (!TryEncodeDate(year, month, day, result))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return result;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime &result) {
    if (hour < 0 || hour >= HoursPerDay || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 ||
        msec > 999)
        return false;
    // 06:30 is 23400000 ms, about 0.2708 of a day.
    const qint64 ms = ((qint64(hour) * 60 + min) * 60 + sec) * 1000 + msec;
    result = double(ms) / double(MSecsPerDay);
    return true;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
    TDateTime result;
    if (!TryEncodeTime(hour, min, sec, msec, result))
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    return result;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec) {
    return ComposeDateTime(EncodeDate(year, month, day), EncodeTime(hour, min, sec, msec));
}

TDateTime ComposeDateTime(TDateTime date, TDateTime time) {
    // The date's fraction and the time's whole days and sign are dropped. Day -1 with 0.25 must
    // give -1.25, since adding would give -0.75, which decodes as day 0.
    const double d = std::trunc(date.Value());
    const double t = std::fabs(time.Value() - std::trunc(time.Value()));
    return d < 0 ? d - t : d + t;
}

void DecodeDate(TDateTime value, int &year, int &month, int &day) {
    const QDate date = QDate::fromJulianDay(ToTimeStamp(value).Day + JulianDayOfZero);
    year = date.year();
    month = date.month();
    day = date.day();
}

void DecodeTime(TDateTime value, int &hour, int &min, int &sec, int &msec) {
    qint64 ms = ToTimeStamp(value).MSec;
    msec = int(ms % 1000);
    ms /= 1000;
    sec = int(ms % 60);
    ms /= 60;
    min = int(ms % 60);
    hour = int(ms / 60);
}

void DecodeDateTime(TDateTime value, int &year, int &month, int &day, int &hour, int &min, int &sec,
                    int &msec) {
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, min, sec, msec);
}

int DayOfWeek(TDateTime value) {
    // Day 0 was a Saturday.
    const qint64 day = ToTimeStamp(value).Day;
    // The remainder lies in -6..6, so 7 is added to make it non-negative; the 6 places day 0 at 7.
    // Day 1 gives 1, Sunday, and day -1 gives 6, Friday.
    return int(((day % 7) + 7 + 6) % 7) + 1;
}

TDateTime DateOf(TDateTime value) {
    // A value within half a millisecond of midnight counts as the next day here, and TimeOf then
    // gives 0.
    return double(ToTimeStamp(value).Day);
}

TDateTime TimeOf(TDateTime value) {
    return double(ToTimeStamp(value).MSec) / double(MSecsPerDay);
}

TDateTime Now() {
    return QDateTimeToDateTime(QDateTime::currentDateTime());
}

TDateTime Date() {
    return DateOf(Now());
}

TDateTime Time() {
    return TimeOf(Now());
}

QDateTime DateTimeToQDateTime(TDateTime value) {
    return QDateTime(DateTimeToQDate(value), DateTimeToQTime(value));
}

TDateTime QDateTimeToDateTime(const QDateTime &value) {
    // An invalid date-time becomes day 0 at midnight, the same value as a real 1899-12-30.
    if (!value.isValid())
        return 0.0;
    return ComposeDateTime(QDateToDateTime(value.date()), QTimeToDateTime(value.time()));
}

QDate DateTimeToQDate(TDateTime value) {
    return QDate::fromJulianDay(ToTimeStamp(value).Day + JulianDayOfZero);
}

TDateTime QDateToDateTime(const QDate &value) {
    return value.isValid() ? double(value.toJulianDay() - JulianDayOfZero) : 0.0;
}

QTime DateTimeToQTime(TDateTime value) {
    return QTime::fromMSecsSinceStartOfDay(int(ToTimeStamp(value).MSec));
}

TDateTime QTimeToDateTime(const QTime &value) {
    return value.isValid() ? double(value.msecsSinceStartOfDay()) / double(MSecsPerDay) : 0.0;
}

std::int64_t DateTimeToUnix(TDateTime value) {
    const TimeStamp ts = ToTimeStamp(value);
    const qint64 days = ts.Day - UnixDateDelta;
    // A negative value's fraction counts forward from its day, like a positive one's.
    return days * SecsPerDay + ts.MSec / 1000;
}

TDateTime UnixToDateTime(std::int64_t seconds) {
    // Rounds the day down, not toward zero, so rest stays in 0..86399: -1 gives day -1 and rest
    // 86399, or 23:59:59 on 1969-12-31.
    const qint64 days =
        seconds >= 0 ? seconds / SecsPerDay : -((-seconds + SecsPerDay - 1) / SecsPerDay);
    const qint64 rest = seconds - days * SecsPerDay;
    return ComposeDateTime(double(days + UnixDateDelta), double(rest) / SecsPerDay);
}
