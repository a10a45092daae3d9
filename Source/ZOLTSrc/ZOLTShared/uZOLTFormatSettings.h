#pragma once

#include "KVCoreGlobal.h"

#include "RTL/Currency.h"
#include "RTL/DateTime.h"
#include "RTL/Objects.h"

#include <QString>

// The application's display formats and edit masks, in US practice: the one place grids,
// labels, reports and edit controls take them from, so every window shows values alike.
// Dates, times and numbers use the class library's format language; the masks its edit-mask
// language.
class KVCORE_EXPORT TZOLTFormatSettings : public TObject {
public:
    TZOLTFormatSettings();
    ~TZOLTFormatSettings() override;

    void SetDefaults();

    QString DateTimeFormat() const;
    QString DateTimeFormatWithSecs() const;

    // The date part alone, in DateFormat.
    QString FormatDate(TDateTime SomeDate) const;
    // The time of day alone, in TimeFormat.
    QString FormatTime(TDateTime SomeTime) const;
    QString FormatDateTime(TDateTime SomeDateTime, bool IncludeSeconds = false) const;
    // The flag first would convert both arguments silently (a date-time is a double): refused.
    QString FormatDateTime(bool IncludeSeconds, TDateTime SomeDateTime) const = delete;
    QString FormatCurrency(Currency SomeCurr) const;
    // 12.5 is 12.5 %.
    QString FormatPercent(Currency SomePercent) const;
    // The stored digits laid into the mask; empty stays empty.
    QString FormatZipcode(const QString &Zipcode) const;
    // The stored digits laid into the mask, then " x" and the extension when there is one;
    // without a number the extension alone is not shown.
    QString FormatPhoneNumber(const QString &PhoneNumber, const QString &Extension) const;

    QString DateFormat;
    QString DateFormatMonthYearOnly;
    QString DateFormatYearOnly;
    QString TimeFormat;
    QString TimeFormatWithSecs;
    QString CurrencyFormat;
    QString CurrencyEditFormat;
    QString PercentFormat;
    QString ZipcodeEditMask;
    QString PhoneNumberEditMask;
    QString SSNEditMask;
};
