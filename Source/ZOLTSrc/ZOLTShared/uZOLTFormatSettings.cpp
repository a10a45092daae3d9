/*
 * Holds the display formats and masks as plain public fields and formats values with them.
 * SetDefaults fills every field and the constructor calls it. A caller may change a field
 * afterwards, and the next call uses the new text, since the combined date-time formats are put
 * together on each call rather than stored.
 */
#include "uZOLTFormatSettings.h"

#include "RTL/FormatUtils.h"
#include "RTL/MaskUtils.h"

TZOLTFormatSettings::TZOLTFormatSettings() {
    SetDefaults();
}

TZOLTFormatSettings::~TZOLTFormatSettings() = default;

void TZOLTFormatSettings::SetDefaults() {
    DateFormat = QStringLiteral("mm/dd/yyyy");
    DateFormatMonthYearOnly = QStringLiteral("mmm yyyy");
    DateFormatYearOnly = QStringLiteral("yyyy");
    TimeFormat = QStringLiteral("hh:mm AM/PM");
    TimeFormatWithSecs = QStringLiteral("hh:mm:ss AM/PM");
    // The part after the semicolon is for negative values: 1234.5 shows as $1,234.50 and -1234.5
    // as ($1,234.50).
    CurrencyFormat = QStringLiteral("$#,##0.00;($#,##0.00)");
    CurrencyEditFormat = QStringLiteral("0.00;(0.00)");
    PercentFormat = QStringLiteral("#,##0.00%;(#,##0.00%)");
    ZipcodeEditMask = QStringLiteral("00000\\-9999;0;_");
    PhoneNumberEditMask = QStringLiteral("!\\(999\\) 000-0000;0;_");
    SSNEditMask = QStringLiteral("000\\-00\\-0000;0;_");
}

QString TZOLTFormatSettings::DateTimeFormat() const {
    return DateFormat + QLatin1Char(' ') + TimeFormat;
}

QString TZOLTFormatSettings::DateTimeFormatWithSecs() const {
    return DateFormat + QLatin1Char(' ') + TimeFormatWithSecs;
}

QString TZOLTFormatSettings::FormatDate(TDateTime SomeDate) const {
    // The leading :: is needed, as the member FormatDateTime hides the global one. DateOf drops
    // the time of day first.
    return ::FormatDateTime(DateFormat, DateOf(SomeDate));
}

QString TZOLTFormatSettings::FormatTime(TDateTime SomeTime) const {
    return ::FormatDateTime(TimeFormat, TimeOf(SomeTime));
}

QString TZOLTFormatSettings::FormatDateTime(TDateTime SomeDateTime, bool IncludeSeconds) const {
    return ::FormatDateTime(IncludeSeconds ? DateTimeFormatWithSecs() : DateTimeFormat(),
                            SomeDateTime);
}

QString TZOLTFormatSettings::FormatCurrency(Currency SomeCurr) const {
    return FormatCurr(CurrencyFormat, SomeCurr);
}

QString TZOLTFormatSettings::FormatPercent(Currency SomePercent) const {
    return FormatCurr(PercentFormat, SomePercent);
}

// A five-digit code leaves the mask's optional part empty: its separator is not printed.
QString TZOLTFormatSettings::FormatZipcode(const QString &Zipcode) const {
    if (Zipcode.isEmpty())
        return QString();
    QString Result = FormatMaskText(ZipcodeEditMask, Zipcode);
    // 123456789 ends in a digit and stays 12345-6789; for 12345 the loop takes off whatever the
    // mask put after the last digit.
    while (!Result.isEmpty() && !Result.back().isLetterOrNumber())
        Result.chop(1);
    return Result;
}

QString TZOLTFormatSettings::FormatPhoneNumber(const QString &PhoneNumber,
                                               const QString &Extension) const {
    if (PhoneNumber.isEmpty())
        return QString();
    QString result = FormatMaskText(PhoneNumberEditMask, PhoneNumber);
    if (!Extension.isEmpty())
        result += QStringLiteral(" x") + Extension;
    return result;
}
