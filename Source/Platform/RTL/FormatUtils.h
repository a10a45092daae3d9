#pragma once

#include "RTL/KVRtlGlobal.h"

#include "RTL/Currency.h"
#include "RTL/DateTime.h"

#include <QString>

#include <array>
#include <cstdint>

// The separators, names and formats the format languages read. A default-constructed record
// holds the US-English formats the system was built for; nothing is taken from the machine's
// locale, so the same value always gives the same text.
struct TFormatSettings {
    QChar DateSeparator = QLatin1Char('/');
    QChar TimeSeparator = QLatin1Char(':');
    QString ShortDateFormat = QStringLiteral("M/d/yyyy");
    QString LongDateFormat = QStringLiteral("dddd, MMMM d, yyyy");
    QString ShortTimeFormat = QStringLiteral("h:mm AMPM");
    QString LongTimeFormat = QStringLiteral("h:mm:ss AMPM");
    QString TimeAMString = QStringLiteral("AM");
    QString TimePMString = QStringLiteral("PM");
    QChar DecimalSeparator = QLatin1Char('.');
    QChar ThousandSeparator = QLatin1Char(',');
    QString CurrencyString = QStringLiteral("$");
    // Where the currency string goes: 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $".
    quint8 CurrencyFormat = 0;
    // The sixteen negative layouts, 0 "($1)" to 15 "(1 $)".
    quint8 NegCurrFormat = 0;
    quint8 CurrencyDecimals = 2;
    // Index 0 is January.
    std::array<QString, 12> ShortMonthNames = {
        QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr"),
        QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
        QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
    std::array<QString, 12> LongMonthNames = {
        QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
        QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
        QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
        QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
    // Index 0 is Sunday, as DayOfWeek counts from 1.
    std::array<QString, 7> ShortDayNames = {
        QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
        QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat")};
    std::array<QString, 7> LongDayNames = {QStringLiteral("Sunday"),   QStringLiteral("Monday"),
                                           QStringLiteral("Tuesday"),  QStringLiteral("Wednesday"),
                                           QStringLiteral("Thursday"), QStringLiteral("Friday"),
                                           QStringLiteral("Saturday")};
    // A two-digit year is read into the hundred years that begin this many years before the
    // current one; 0 keeps it in the current century.
    quint16 TwoDigitYearCenturyWindow = 50;
};

// The process-wide settings every formatting call uses unless it is handed others. Change them
// only at start-up: calls on other threads read them without a lock.
KVRTL_EXPORT TFormatSettings &FormatSettings();

// -- dates and times

// The class library's date-time format language: d dd ddd dddd ddddd dddddd, m mm mmm mmmm
// (minutes right after an h), n nn, yy yyyy, h hh, s ss, z zzz, t tt, c, am/pm a/p ampm,
// "/" and ":" as the settings' separators, text in '...' or "..." as is. An empty format is "c".
KVRTL_EXPORT QString FormatDateTime(const QString &format, TDateTime value,
                                    const TFormatSettings &settings = FormatSettings());
KVRTL_EXPORT QString DateToStr(TDateTime value, const TFormatSettings &settings = FormatSettings());
KVRTL_EXPORT QString TimeToStr(TDateTime value, const TFormatSettings &settings = FormatSettings());
KVRTL_EXPORT QString DateTimeToStr(TDateTime value,
                                   const TFormatSettings &settings = FormatSettings());

// Text read in the order of ShortDateFormat (month, day, year for the default) with the
// settings' separators; a missing year is this year, a one- or two-digit year is placed by
// TwoDigitYearCenturyWindow. A time is h[:n[:s[.fraction]]] with an optional AM or PM before or
// after. Bad text raises EConvertError "'<text>' is not a valid date" (time, date and time).
KVRTL_EXPORT TDateTime StrToDate(const QString &text,
                                 const TFormatSettings &settings = FormatSettings());
KVRTL_EXPORT bool TryStrToDate(const QString &text, TDateTime &result,
                               const TFormatSettings &settings = FormatSettings());
KVRTL_EXPORT TDateTime StrToTime(const QString &text,
                                 const TFormatSettings &settings = FormatSettings());
KVRTL_EXPORT bool TryStrToTime(const QString &text, TDateTime &result,
                               const TFormatSettings &settings = FormatSettings());
KVRTL_EXPORT TDateTime StrToDateTime(const QString &text,
                                     const TFormatSettings &settings = FormatSettings());
KVRTL_EXPORT bool TryStrToDateTime(const QString &text, TDateTime &result,
                                   const TFormatSettings &settings = FormatSettings());

// -- numbers and money

enum class TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// Doubles are formatted from their shortest exact decimal text, so 1.005 rounds as the number
// written, to 1.01; every rounding here is half away from zero.

// Fifteen significant digits, without trailing zeros; scientific ("1E20", "1.5E-5") only for
// very large or very small values.
KVRTL_EXPORT QString FloatToStr(double value, const TFormatSettings &settings = FormatSettings());
KVRTL_EXPORT QString FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                                 const TFormatSettings &settings = FormatSettings());
// The class library's number format language: 0 # . , E+ E- e+ e-, quoted text, and up to three
// sections "positive;negative;zero". A negative value without its own section gets a leading
// "-"; a value that rounds to zero takes the zero section, or else the positive one.
KVRTL_EXPORT QString FormatFloat(const QString &format, double value,
                                 const TFormatSettings &settings = FormatSettings());

// The same for money, exactly from its ten-thousandths.
KVRTL_EXPORT QString CurrToStr(Currency value, const TFormatSettings &settings = FormatSettings());
KVRTL_EXPORT QString CurrToStrF(Currency value, TFloatFormat format, int digits,
                                const TFormatSettings &settings = FormatSettings());
KVRTL_EXPORT QString FormatCurr(const QString &format, Currency value,
                                const TFormatSettings &settings = FormatSettings());

// Blanks around, a sign, digits with the decimal separator and an optional exponent. Bad text
// raises EConvertError "'<text>' is not a valid floating point value".
KVRTL_EXPORT double StrToFloat(const QString &text,
                               const TFormatSettings &settings = FormatSettings());
KVRTL_EXPORT bool TryStrToFloat(const QString &text, double &result,
                                const TFormatSettings &settings = FormatSettings());
KVRTL_EXPORT double StrToFloatDef(const QString &text, double defaultValue,
                                  const TFormatSettings &settings = FormatSettings());

// Exact: never through a double. Out of range counts as bad text.
KVRTL_EXPORT Currency StrToCurr(const QString &text,
                                const TFormatSettings &settings = FormatSettings());
KVRTL_EXPORT bool TryStrToCurr(const QString &text, Currency &result,
                               const TFormatSettings &settings = FormatSettings());
KVRTL_EXPORT Currency StrToCurrDef(const QString &text, Currency defaultValue,
                                   const TFormatSettings &settings = FormatSettings());

// Leading blanks, a sign, decimal digits or hexadecimal after "$" or "0x"; nothing after.
// Bad text or a value out of range raises EConvertError "'<text>' is not a valid integer value".
KVRTL_EXPORT int StrToInt(const QString &text);
KVRTL_EXPORT int StrToIntDef(const QString &text, int defaultValue);
KVRTL_EXPORT bool TryStrToInt(const QString &text, int &result);
KVRTL_EXPORT std::int64_t StrToInt64(const QString &text);
KVRTL_EXPORT std::int64_t StrToInt64Def(const QString &text, std::int64_t defaultValue);
KVRTL_EXPORT bool TryStrToInt64(const QString &text, std::int64_t &result);
