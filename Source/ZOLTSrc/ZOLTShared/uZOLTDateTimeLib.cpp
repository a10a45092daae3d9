/*
 * Reads and writes ISO 8601 dates and times, and computes UTC shifts, work days and period
 * boundaries on TDateTime values. TZOLTISO8601DateTime splits a text at "T" and hands the halves
 * to a date and a time object it owns; its DateTimeType says which halves count and so what the
 * getters read. Each half stores its numbers beside a type for the precision given, so "2024-02"
 * is written back without a day. The UTC offset is only carried along, not applied.
 * ZOLTDateTimeLib keeps no state, and its shifts by hours or days go through a whole-millisecond
 * count.
 */
#include "uZOLTDateTimeLib.h"

#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"

#include <QDateTime>
#include <QLocale>
#include <QSysInfo>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace {

// Shared by the date and the time parser, so a bad time is reported with the same words. Callers
// pass the text as received, not their stripped copy.
QString UnknownDateFormat(const QString &text) {
    return QStringLiteral("Unknown date format: ") + text;
}

// Digits only: a sign, blank or hexadecimal prefix is a conversion error here.
int DigitsToInt(const QString &text) {
    // Empty text counts as an error too, which is how an offset sign with nothing after it is
    // refused.
    bool digits = !text.isEmpty();
    for (QChar c : text)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!digits)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return StrToInt(text);
}

// Pads to at least two digits and never cuts: 7 gives "07", 1000 stays "1000".
QString Two(int value) {
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

// The value as a count of milliseconds on one line, so shifting it crosses day 0 correctly:
// before day 0 the fraction still counts forward from the day.
qint64 ToLinearMSecs(TDateTime value) {
    const qint64 day = qint64(DateOf(value).Value());
    // Rounding to whole milliseconds keeps binary fractions from drifting. A time that rounds up
    // to a full day simply carries into the next day in the sum.
    return day * MSecsPerDay + qint64(std::llround(TimeOf(value).Value() * MSecsPerDay));
}

TDateTime FromLinearMSecs(qint64 msecs) {
    qint64 day = msecs / MSecsPerDay;
    qint64 rest = msecs % MSecsPerDay;
    // C++ division truncates toward zero, so a negative count needs its remainder moved into the
    // day before. For -64800000 the division gives day 0, rest -64800000; this makes it day -1,
    // rest 21600000, which is 06:00 on day -1.
    if (rest < 0) {
        --day;
        rest += MSecsPerDay;
    }
    return ComposeDateTime(double(day), double(rest) / double(MSecsPerDay));
}

TDateTime AddMSecs(TDateTime value, qint64 msecs) {
    return FromLinearMSecs(ToLinearMSecs(value) + msecs);
}

// Goes through milliseconds rather than adding to the raw value, so the time of day survives a
// move across day 0.
TDateTime AddDays(TDateTime value, qint64 days) {
    return AddMSecs(value, days * MSecsPerDay);
}

// Monday 1 to Sunday 7.
int ISODayOfWeek(TDateTime value) {
    // DayOfWeek counts from Sunday as 1: Sunday gives 6 % 7 + 1 = 7, Monday 7 % 7 + 1 = 1,
    // Saturday 12 % 7 + 1 = 6.
    return (DayOfWeek(value) + 5) % 7 + 1;
}

// The result can still be invalid when neither lookup finds a zone, so callers test isValid before
// using it.
QTimeZone SystemZone() {
    const QTimeZone zone(QTimeZone::systemTimeZoneId());
    return zone.isValid() ? zone : QTimeZone::systemTimeZone();
}

int ToMS(double value, double factor) {
    const double ms = std::trunc(value * factor);
    // The negated form also catches NaN, for which both comparisons are false. The test must come
    // before the cast, because converting an out-of-range double to int is undefined. For hours,
    // 596.5 gives 2147400000 and fits, while 597 gives 2149200000 and raises.
    if (!(ms >= std::numeric_limits<int>::min() && ms <= std::numeric_limits<int>::max()))
        throw ERangeError(QStringLiteral("Range check error"));
    return int(ms);
}

QString TrimControls(const QString &text) {
    int start = 0;
    int end = int(text.size());
    // Everything up to the blank goes, control characters included. For text made only of such
    // characters start meets end, and the result is empty.
    while (start < end && text[start] <= QLatin1Char(' '))
        ++start;
    while (end > start && text[end - 1] <= QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

} // namespace

// -- TZOLTISO8601Date

TZOLTISO8601Date::~TZOLTISO8601Date() = default;

void TZOLTISO8601Date::SetAsISO8601(const QString &ISO8601) {
    QString s = ISO8601;
    s.remove(QLatin1Char('-'));
    // Parts the text leaves out become the first month and day, since GetAsDateTime encodes all
    // three numbers: "2024" reads as 1 January 2024. Month and day are not range-checked here, so
    // an impossible date is stored and only meets EncodeDate when it is read.
    Year = 1900;
    Month = 1;
    Day = 1;
    // With the dashes gone the length alone picks the form: "2024-02" becomes "202402" and is a
    // year and month.
    switch (s.size()) {
    case 4:
        DateType = TZOLTISO8601DateType::dtYear;
        Year = quint16(DigitsToInt(s));
        break;
    case 6:
        DateType = TZOLTISO8601DateType::dtYearMonth;
        Year = quint16(DigitsToInt(s.left(4)));
        Month = quint16(DigitsToInt(s.mid(4, 2)));
        break;
    case 8:
        DateType = TZOLTISO8601DateType::dtYearMonthDay;
        Year = quint16(DigitsToInt(s.left(4)));
        Month = quint16(DigitsToInt(s.mid(4, 2)));
        Day = quint16(DigitsToInt(s.mid(6, 2)));
        break;
    default:
        throw Exception(UnknownDateFormat(ISO8601));
    }
}

void TZOLTISO8601Date::SetAsDateTime(TDateTime aDateTime) {
    int y, m, d;
    DecodeDate(aDateTime, y, m, d);
    // A TDateTime has no partial form, so any earlier year-only or year-month precision is
    // replaced by a full date.
    DateType = TZOLTISO8601DateType::dtYearMonthDay;
    Year = quint16(y);
    Month = quint16(m);
    Day = quint16(d);
}

TDateTime TZOLTISO8601Date::GetAsDateTime() const {
    return EncodeDate(Year, Month, Day);
}

QString TZOLTISO8601Date::GetAsISO8601(bool SuppressDelimiters) const {
    const TDateTime date = EncodeDate(Year, Month, Day);
    const QString dash = SuppressDelimiters ? QString() : QStringLiteral("-");
    // The four-letter pattern keeps leading zeros in the year, which a plain number conversion
    // would drop.
    const QString year = FormatDateTime(QStringLiteral("yyyy"), date);
    switch (DateType) {
    case TZOLTISO8601DateType::dtYearMonthDay:
        return year + dash + Two(Month) + dash + Two(Day);
    case TZOLTISO8601DateType::dtYearMonth:
        return year + dash + Two(Month);
    case TZOLTISO8601DateType::dtYear:
        return year;
    case TZOLTISO8601DateType::dtEmpty:
        return QString();
    }
    // Reached only when DateType holds a number outside its enumerators.
    throw Exception(QStringLiteral("Unhandled date type: ") + QString::number(int(DateType)));
}

// -- TZOLTISO8601Time

TZOLTISO8601Time::TZOLTISO8601Time()
    : FUTCOffset(ZOLTISO8601DateTimeUTCOffsetConsts.SystemDefault) {}

TZOLTISO8601Time::~TZOLTISO8601Time() = default;

void TZOLTISO8601Time::SetAsISO8601(const QString &ISO8601) {
    QString s = ISO8601;
    s.remove(QLatin1Char(':'));
    // The zone mark comes off before the length is looked at, because the length of what remains
    // selects the time form.
    if (s.endsWith(QLatin1Char('Z'))) {
        FUTCOffset = ZOLTISO8601DateTimeUTCOffsetConsts.UTC;
        s.chop(1);
    } else {
        qsizetype sign = s.indexOf(QLatin1Char('+'));
        if (sign < 0)
            sign = s.indexOf(QLatin1Char('-'));
        if (sign >= 0) {
            const QString digits = s.mid(sign + 1);
            // "hhmm" loses its minutes; a bare "hh" is the hours themselves.
            const int hours = digits.size() <= 2 ? DigitsToInt(digits) : DigitsToInt(digits) / 100;
            // "-0330" gives 330 / 100 = 3 and is stored as -3. "+00" gives 0, the same value as
            // "Z", and is therefore written back as "Z".
            FUTCOffset = s[sign] == QLatin1Char('-') ? -hours : hours;
            s.truncate(sign);
        } else {
            FUTCOffset = ZOLTISO8601DateTimeUTCOffsetConsts.SystemDefault;
        }
    }
    // Extra fraction digits are cut, not rounded: "123045.678" becomes "123045.6". This has to
    // follow the removal of the offset, or the offset would be cut off unread.
    s.truncate(s.contains(QLatin1Char('.')) ? 8 : 6);
    Hour = 0;
    Minute = 0;
    Second = 0;
    MilliSec = 0;
    switch (s.size()) {
    case 2:
        TimeType = TZOLTISO8601TimeType::ttHour;
        Hour = quint16(DigitsToInt(s));
        break;
    case 4:
        TimeType = TZOLTISO8601TimeType::ttHourMin;
        Hour = quint16(DigitsToInt(s.left(2)));
        Minute = quint16(DigitsToInt(s.mid(2, 2)));
        break;
    case 6:
        TimeType = TZOLTISO8601TimeType::ttHourMinSec;
        Hour = quint16(DigitsToInt(s.left(2)));
        Minute = quint16(DigitsToInt(s.mid(2, 2)));
        Second = quint16(DigitsToInt(s.mid(4, 2)));
        break;
    case 8:
        TimeType = TZOLTISO8601TimeType::ttHourMinSecMS;
        Hour = quint16(DigitsToInt(s.left(2)));
        Minute = quint16(DigitsToInt(s.mid(2, 2)));
        Second = quint16(DigitsToInt(s.mid(4, 2)));
        // Position 6 holds the point and position 7 the tenths, so "123045.6" gives 600
        // milliseconds.
        MilliSec = quint16(DigitsToInt(s.mid(7, 1)) * 100);
        break;
    default:
        throw Exception(UnknownDateFormat(ISO8601));
    }
}

// aUTCOffset is only recorded; the time is not shifted by it. The milliseconds are stored even
// without IncludeMS, so GetAsDateTime still returns them while the text leaves them out.
void TZOLTISO8601Time::SetAsDateTime(TDateTime aDateTime, int aUTCOffset, bool IncludeMS) {
    int h, n, s, ms;
    DecodeTime(aDateTime, h, n, s, ms);
    TimeType =
        IncludeMS ? TZOLTISO8601TimeType::ttHourMinSecMS : TZOLTISO8601TimeType::ttHourMinSec;
    Hour = quint16(h);
    Minute = quint16(n);
    Second = quint16(s);
    MilliSec = quint16(ms);
    FUTCOffset = aUTCOffset;
}

TDateTime TZOLTISO8601Time::GetAsDateTime() const {
    return EncodeTime(Hour, Minute, Second, MilliSec);
}

QString TZOLTISO8601Time::GetAsISO8601(bool SuppressDelimiters, bool IncludeUTCOffset) const {
    const QString colon = SuppressDelimiters ? QString() : QStringLiteral(":");
    QString s;
    switch (TimeType) {
    case TZOLTISO8601TimeType::ttHourMinSecMS:
        // Integer division drops the rest: 999 milliseconds are written as ".9" and never round up
        // into the next second.
        s = Two(Hour) + colon + Two(Minute) + colon + Two(Second) + QLatin1Char('.') +
            QString::number(MilliSec / 100);
        break;
    case TZOLTISO8601TimeType::ttHourMinSec:
        s = Two(Hour) + colon + Two(Minute) + colon + Two(Second);
        break;
    case TZOLTISO8601TimeType::ttHourMin:
        s = Two(Hour) + colon + Two(Minute);
        break;
    case TZOLTISO8601TimeType::ttHour:
        s = Two(Hour);
        break;
    case TZOLTISO8601TimeType::ttEmpty:
        // Returns before the offset is added, so an empty time never yields a lone offset.
        return QString();
    default:
        throw Exception(QStringLiteral("Unhandled time type: ") + QString::number(int(TimeType)));
    }
    // The markers 1000 and 1001 share the field with real hours and must be caught here; otherwise
    // 1000 would be written as "+1000:00".
    if (!IncludeUTCOffset || FUTCOffset == ZOLTISO8601DateTimeUTCOffsetConsts.SystemDefault ||
        FUTCOffset == ZOLTISO8601DateTimeUTCOffsetConsts.Invalid)
        return s;
    // Zero has to be handled before the sign is chosen below, where it would come out as "-00:00".
    if (FUTCOffset == ZOLTISO8601DateTimeUTCOffsetConsts.UTC)
        return s + QLatin1Char('Z');
    // Offsets are whole hours, so the minutes are always "00": -3 gives "-03:00", or "-0300"
    // without delimiters.
    return s + QLatin1Char(FUTCOffset > 0 ? '+' : '-') + Two(std::abs(FUTCOffset)) + colon +
           QStringLiteral("00");
}

// -- TZOLTISO8601DateTime

TZOLTISO8601DateTime::TZOLTISO8601DateTime()
    : FDate(std::make_unique<TZOLTISO8601Date>())
    , FTime(std::make_unique<TZOLTISO8601Time>()) {}

TZOLTISO8601DateTime::~TZOLTISO8601DateTime() = default;

void TZOLTISO8601DateTime::SetAsISO8601(const QString &ISO8601) {
    QString s = TrimControls(ISO8601);
    qsizetype t = s.indexOf(QLatin1Char('T'));
    if (t < 0 && s.size() > 8) {
        // A compact date and time written without "T". The text ends in a dashed date when its
        // last five characters hold a dash, unless it begins with eight digits, which is a
        // compact date whatever follows (a negative offset ends in a dash too).
        bool compactDate = true;
        for (int i = 0; i < 8; ++i)
            compactDate = compactDate && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9');
        // For example "20240131123045-0500" becomes "20240131T123045-0500", while "2024-01-31"
        // ends in "01-31" and stays a plain date.
        if (compactDate || !s.right(5).contains(QLatin1Char('-'))) {
            s.insert(8, QLatin1Char('T'));
            t = 8;
        }
    }
    // Without a "T" the whole text is the date, so a time on its own needs the leading letter:
    // "T1230" is half past twelve, "1230" is the year 1230.
    const QString datePart = t < 0 ? s : s.left(t);
    const QString timePart = t < 0 ? QString() : s.mid(t + 1);
    if (!datePart.isEmpty() && !timePart.isEmpty())
        DateTimeType = TZOLTISO8601DateTimeType::dttDateTime;
    else if (!datePart.isEmpty())
        DateTimeType = TZOLTISO8601DateTimeType::dttDate;
    else if (!timePart.isEmpty())
        DateTimeType = TZOLTISO8601DateTimeType::dttTime;
    else
        DateTimeType = TZOLTISO8601DateTimeType::dttEmpty;

    // A half missing from the text keeps its earlier numbers. DateTimeType is what stops the
    // getters from reading them.
    if (DateTimeType == TZOLTISO8601DateTimeType::dttDateTime ||
        DateTimeType == TZOLTISO8601DateTimeType::dttDate)
        FDate->SetAsISO8601(datePart);
    if (DateTimeType == TZOLTISO8601DateTimeType::dttDateTime ||
        DateTimeType == TZOLTISO8601DateTimeType::dttTime)
        FTime->SetAsISO8601(timePart);
    // The time parser sets the offset itself. When it is not run, the offset of an earlier text
    // must be cleared here, or UTCOffset would still report it.
    if (DateTimeType == TZOLTISO8601DateTimeType::dttDate ||
        DateTimeType == TZOLTISO8601DateTimeType::dttEmpty)
        FTime->SetUTCOffset(ZOLTISO8601DateTimeUTCOffsetConsts.SystemDefault);
}

void TZOLTISO8601DateTime::SetAsDateTime(TDateTime aDateTime, int aUTCOffset, bool ForceIncludeDate,
                                         bool ForceIncludeTime, bool IncludeMS) {
    // Unforced, midnight on a date is stored as a date alone, 0.5 as a time alone and 0.0 as
    // empty. A caller that means midnight as a time has to force it.
    const bool includeDate = ForceIncludeDate || DateOf(aDateTime) != 0.0;
    const bool includeTime = ForceIncludeTime || TimeOf(aDateTime) != 0.0;
    if (includeDate)
        FDate->SetAsDateTime(aDateTime);
    if (includeTime)
        FTime->SetAsDateTime(aDateTime, aUTCOffset, IncludeMS);
    if (includeDate && includeTime)
        DateTimeType = TZOLTISO8601DateTimeType::dttDateTime;
    else if (includeDate)
        DateTimeType = TZOLTISO8601DateTimeType::dttDate;
    else if (includeTime)
        DateTimeType = TZOLTISO8601DateTimeType::dttTime;
    else
        DateTimeType = TZOLTISO8601DateTimeType::dttEmpty;
}

TDateTime TZOLTISO8601DateTime::GetAsDateTime() const {
    switch (DateTimeType) {
    case TZOLTISO8601DateTimeType::dttDateTime:
        // The halves are composed, not added: before day 0 the fraction counts forward from the
        // day, so day -1 with 0.25 is not the sum -0.75.
        return ComposeDateTime(FDate->GetAsDateTime(), FTime->GetAsDateTime());
    case TZOLTISO8601DateTimeType::dttDate:
        return FDate->GetAsDateTime();
    case TZOLTISO8601DateTimeType::dttTime:
        return FTime->GetAsDateTime();
    case TZOLTISO8601DateTimeType::dttEmpty:
        break;
    }
    // An empty value reads the same as midnight on day 0; only DateTimeType tells them apart.
    return 0.0;
}

QString TZOLTISO8601DateTime::GetAsISO8601(bool SuppressDelimiters, bool IncludeUTCOffset) const {
    switch (DateTimeType) {
    case TZOLTISO8601DateTimeType::dttDateTime:
        // Without delimiters the "T" goes too, giving "20240131123045". SetAsISO8601 can split
        // that again because a full date fills exactly eight digits.
        return FDate->GetAsISO8601(SuppressDelimiters) +
               (SuppressDelimiters ? QString() : QStringLiteral("T")) +
               FTime->GetAsISO8601(SuppressDelimiters, IncludeUTCOffset);
    case TZOLTISO8601DateTimeType::dttDate:
        return FDate->GetAsISO8601(SuppressDelimiters);
    case TZOLTISO8601DateTimeType::dttTime:
        return FTime->GetAsISO8601(SuppressDelimiters, IncludeUTCOffset);
    case TZOLTISO8601DateTimeType::dttEmpty:
        break;
    }
    return QString();
}

// -- ZOLTDateTimeLib

TDateTime ZOLTDateTimeLib::CurrentUTCTimeEx() {
    return QDateTimeToDateTime(QDateTime::currentDateTimeUtc());
}

TDateTime ZOLTDateTimeLib::CurrentUTCDateTime() {
    // Works from the local clock and the whole-hour offset, unlike CurrentUTCTimeEx, which asks Qt
    // for UTC directly.
    return LocalDateTimeToUTC(Now());
}

// This and the XP2003 variant both end in LocalTimeZoneUTCOffsetVistaPlus, so a change there
// reaches each conversion that is called without an offset.
int ZOLTDateTimeLib::LocalTimeZoneUTCOffsetAutoDetectOSVer() {
    return LocalTimeZoneUTCOffsetVistaPlus();
}

int ZOLTDateTimeLib::LocalTimeZoneUTCOffsetXP2003() {
    return LocalTimeZoneUTCOffsetVistaPlus();
}

// Both Windows readings are the zone's current offset here, daylight saving included.
int ZOLTDateTimeLib::LocalTimeZoneUTCOffsetVistaPlus() {
    const QTimeZone zone = SystemZone();
    if (!zone.isValid())
        throw Exception(QStringLiteral("Unsupported operation system: ") +
                        QSysInfo::prettyProductName());
    // Qt gives seconds east of UTC, and the division truncates: 19800 gives 5 and -12600 gives -3.
    return zone.offsetFromUtc(QDateTime::currentDateTimeUtc()) / 3600;
}

QString ZOLTDateTimeLib::LocalTimeZoneName() {
    const QTimeZone zone = SystemZone();
    // An unknown zone yields an empty name here, whereas the offset functions raise.
    if (!zone.isValid())
        return QString();
    const bool daylight = zone.isDaylightTime(QDateTime::currentDateTimeUtc());
    // The fixed locale keeps the name from changing with the user's language.
    return zone.displayName(daylight ? QTimeZone::DaylightTime : QTimeZone::StandardTime,
                            QTimeZone::LongName, QLocale(QLocale::English, QLocale::UnitedStates));
}

TDateTime ZOLTDateTimeLib::LocalDateTimeToUTC(TDateTime LocalDateTime) {
    // The offset is the one in force now, not the one at LocalDateTime. The overload below takes
    // an explicit offset.
    return LocalDateTimeToUTC(LocalDateTime, LocalTimeZoneUTCOffsetAutoDetectOSVer());
}

TDateTime ZOLTDateTimeLib::LocalDateTimeToUTC(TDateTime LocalDateTime, int UTCOffset) {
    // Local time is ahead of UTC by the offset, so it is subtracted: 01:00 at +2 becomes 23:00 the
    // day before. Widening first prevents int overflow. UTCOffset must be real hours, as the
    // SystemDefault marker would shift by 1000 hours.
    return AddMSecs(LocalDateTime, -qint64(UTCOffset) * 3600000);
}

TDateTime ZOLTDateTimeLib::UTCDateTimeToLocal(TDateTime UTCDateTime) {
    return UTCDateTimeToLocal(UTCDateTime, LocalTimeZoneUTCOffsetAutoDetectOSVer());
}

TDateTime ZOLTDateTimeLib::UTCDateTimeToLocal(TDateTime UTCDateTime, int UTCOffset) {
    return AddMSecs(UTCDateTime, qint64(UTCOffset) * 3600000);
}

int ZOLTDateTimeLib::DateInteger(TDateTime ADateTime) {
    int y, m, d;
    DecodeDate(ADateTime, y, m, d);
    // 1 January encoded, not read back from text in the user's date format, which fails for
    // a year-first format and misreads a year below 100.
    int result = int(DateOf(ADateTime).Value() - EncodeDate(y, 1, 1).Value());
    // Skips number 59 in common years, so it belongs to 29 February alone. 28 February is 58 and 1
    // March is 60 in each year, and 31 December is always 365.
    if (!IsLeapYear(y) && m >= 3)
        ++result;
    return result;
}

int ZOLTDateTimeLib::HoursToMS(double Value) {
    return ToMS(Value, 3600000.0);
}

int ZOLTDateTimeLib::MinutesToMS(double Value) {
    return ToMS(Value, 60000.0);
}

int ZOLTDateTimeLib::SecondsToMS(double Value) {
    return ToMS(Value, 1000.0);
}

int ZOLTDateTimeLib::WorkDaysBetween(TDateTime StartDate, TDateTime EndDate) {
    qint64 start = qint64(DateOf(StartDate).Value());
    qint64 end = qint64(DateOf(EndDate).Value());
    // The order of the arguments does not matter. The same date twice counts 1 on a weekday and 0
    // at a weekend.
    if (start > end)
        std::swap(start, end);
    auto weekday = [](qint64 day) { return ISODayOfWeek(double(day)); };
    // Weekend ends move inward, the start to Monday and the end to Friday, so the formula below
    // can rely on both being weekdays.
    if (weekday(start) == 6)
        start += 2;
    else if (weekday(start) == 7)
        start += 1;
    if (weekday(end) == 6)
        end -= 1;
    else if (weekday(end) == 7)
        end -= 2;
    // Both ends in one weekend: the moved start passes the moved end.
    if (start > end)
        return 0;
    const qint64 days = end - start;
    // Counts the weekends crossed: full weeks, plus one when the end falls earlier in the week
    // than the start. Thursday to the next Tuesday is 5 days with 5 / 7 + 1 = 1 weekend, so 5 - 2
    // + 1 = 4 work days.
    const qint64 weeks = days / 7 + (weekday(end) < weekday(start) ? 1 : 0);
    return int(days - 2 * weeks + 1);
}

TDateTime ZOLTDateTimeLib::WeekStartDate(TDateTime ADateTime) {
    // A Wednesday is day 4 and goes back 3 days to Sunday. The time of day is kept, unlike in the
    // month, quarter and year functions, which return midnight.
    return AddDays(ADateTime, -(DayOfWeek(ADateTime) - 1));
}

TDateTime ZOLTDateTimeLib::WeekEndDate(TDateTime ADateTime) {
    return AddDays(ADateTime, 7 - DayOfWeek(ADateTime));
}

TDateTime ZOLTDateTimeLib::MonthStartDate(TDateTime ADateTime) {
    int y, m, d;
    DecodeDate(ADateTime, y, m, d);
    return EncodeDate(y, m, 1);
}

TDateTime ZOLTDateTimeLib::MonthEndDate(TDateTime ADateTime) {
    int y, m, d;
    DecodeDate(ADateTime, y, m, d);
    // This is midnight at the start of the last day, so a later time on that day compares greater
    // than the result. The quarter and year ends behave the same way.
    return EncodeDate(y, m, DaysInAMonth(y, m));
}

int ZOLTDateTimeLib::QuarterOfMonth(int AMonth) {
    // Integer division groups the months by three: 3 gives 2 / 3 + 1 = 1, 4 gives 2 and 12 gives
    // 4. AMonth is not checked; 13 gives 5, which the functions below refuse.
    return (AMonth - 1) / 3 + 1;
}

int ZOLTDateTimeLib::QuarterStartMonth(int AQuarter) {
    if (AQuarter < 1 || AQuarter > 4)
        throw Exception(QStringLiteral("AQuarter must be one of: 1, 2, 3, 4"));
    // Quarters 1 to 4 give months 1, 4, 7 and 10.
    return AQuarter * 3 - 2;
}

int ZOLTDateTimeLib::QuarterEndMonth(int AQuarter) {
    if (AQuarter < 1 || AQuarter > 4)
        throw Exception(QStringLiteral("AQuarter must be one of: 1, 2, 3, 4"));
    return AQuarter * 3;
}

TDateTime ZOLTDateTimeLib::QuarterStartDate(TDateTime ADateTime) {
    int y, m, d;
    DecodeDate(ADateTime, y, m, d);
    // A decoded month lies in 1 to 12, so the quarter check cannot raise here. 15 May is in
    // quarter 2 and gives 1 April.
    return EncodeDate(y, QuarterStartMonth(QuarterOfMonth(m)), 1);
}

TDateTime ZOLTDateTimeLib::QuarterEndDate(TDateTime ADateTime) {
    int y, m, d;
    DecodeDate(ADateTime, y, m, d);
    const int month = QuarterEndMonth(QuarterOfMonth(m));
    // The day count belongs to the quarter's last month, not to the month of ADateTime: 15 May
    // gives 30 June.
    return EncodeDate(y, month, DaysInAMonth(y, month));
}

TDateTime ZOLTDateTimeLib::YearStartDate(TDateTime ADateTime) {
    int y, m, d;
    DecodeDate(ADateTime, y, m, d);
    return EncodeDate(y, 1, 1);
}

TDateTime ZOLTDateTimeLib::YearEndDate(TDateTime ADateTime) {
    int y, m, d;
    DecodeDate(ADateTime, y, m, d);
    return EncodeDate(y, 12, 31);
}
