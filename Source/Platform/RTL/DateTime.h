#pragma once

#include "RTL/KVRtlGlobal.h"

#include <QMetaType>

#include <compare>
#include <concepts>
#include <cstdint>

class QDate;
class QDateTime;
class QTime;

// Days since 1899-12-30, the fraction being the time of day. Before that day the day part is
// negative and the fraction still counts forward: -1.25 is 1899-12-29 06:00.
// A distinct type (not a bare double) so a Variant can tell a date from a number; it converts
// to and from double both ways, so day arithmetic reads as the stored files compute it.
class TDateTime {
public:
    constexpr TDateTime(double value = 0.0)
        : FValue(value) {}
    constexpr operator double() const { return FValue; }
    constexpr double Value() const { return FValue; }

    // Exact-type comparisons, so TDateTime == TDateTime never weighs the built-in double
    // comparison against another type's converting operator. Mixed with a double, the
    // template does not deduce and the built-in one applies.
    template <class T>
        requires std::same_as<T, TDateTime>
    friend constexpr bool operator==(T a, T b) {
        return a.FValue == b.FValue;
    }
    template <class T>
        requires std::same_as<T, TDateTime>
    friend constexpr auto operator<=>(T a, T b) {
        return a.FValue <=> b.FValue;
    }

private:
    double FValue;
};

inline constexpr int HoursPerDay = 24;
inline constexpr int MinsPerDay = 24 * 60;
inline constexpr int SecsPerDay = MinsPerDay * 60;
inline constexpr std::int64_t MSecsPerDay = std::int64_t(SecsPerDay) * 1000;
// Day number of 1970-01-01.
inline constexpr int UnixDateDelta = 25569;

KVRTL_EXPORT bool IsLeapYear(int year);
KVRTL_EXPORT int DaysInAMonth(int year, int month);

KVRTL_EXPORT bool TryEncodeDate(int year, int month, int day, TDateTime &result);
// Raises EConvertError for a day that does not exist or a year outside 1..9999.
KVRTL_EXPORT TDateTime EncodeDate(int year, int month, int day);
KVRTL_EXPORT bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime &result);
KVRTL_EXPORT TDateTime EncodeTime(int hour, int min, int sec, int msec);
KVRTL_EXPORT TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec,
                                      int msec);
// Date plus time, minding the negative days.
KVRTL_EXPORT TDateTime ComposeDateTime(TDateTime date, TDateTime time);

// Rounds to the millisecond first, so 23:59:59.9999 becomes the next midnight, never 1000 ms.
KVRTL_EXPORT void DecodeDate(TDateTime value, int &year, int &month, int &day);
KVRTL_EXPORT void DecodeTime(TDateTime value, int &hour, int &min, int &sec, int &msec);
KVRTL_EXPORT void DecodeDateTime(TDateTime value, int &year, int &month, int &day, int &hour,
                                 int &min, int &sec, int &msec);
// 1 is Sunday, 7 Saturday.
KVRTL_EXPORT int DayOfWeek(TDateTime value);

KVRTL_EXPORT TDateTime DateOf(TDateTime value);
KVRTL_EXPORT TDateTime TimeOf(TDateTime value);

KVRTL_EXPORT TDateTime Now();
KVRTL_EXPORT TDateTime Date();
KVRTL_EXPORT TDateTime Time();

// Conversions at the edges, in local (naive) time.
KVRTL_EXPORT QDateTime DateTimeToQDateTime(TDateTime value);
KVRTL_EXPORT TDateTime QDateTimeToDateTime(const QDateTime &value);
KVRTL_EXPORT QDate DateTimeToQDate(TDateTime value);
KVRTL_EXPORT TDateTime QDateToDateTime(const QDate &value);
KVRTL_EXPORT QTime DateTimeToQTime(TDateTime value);
KVRTL_EXPORT TDateTime QTimeToDateTime(const QTime &value);

KVRTL_EXPORT std::int64_t DateTimeToUnix(TDateTime value);
KVRTL_EXPORT TDateTime UnixToDateTime(std::int64_t seconds);

Q_DECLARE_METATYPE(TDateTime)
