#pragma once

#include "KVLibGlobal.h"

#include "uZOLTConstHelper.h"

#include "RTL/DateTime.h"

#include <QString>

#include <memory>

// Follow-ups: when a visit's patient is to come back.

class KVLIB_EXPORT TFollowUpUnits : public TZOLTConstListStr {
public:
    TFollowUpUnits();
    ~TFollowUpUnits() override;
    TZOLTConstItemStr *const Days;
    TZOLTConstItemStr *const Months;
    TZOLTConstItemStr *const Weeks;
    TZOLTConstItemStr *const Years;
};

class KVLIB_EXPORT TFollowUpType : public TZOLTConstListStr {
public:
    TFollowUpType();
    ~TFollowUpType() override;
    TZOLTConstItemStr *const AsNeeded;
    TZOLTConstItemStr *const AsDirected;
    TZOLTConstItemStr *const NoImprovement;
    TZOLTConstItemStr *const AfterTests;
    TZOLTConstItemStr *const SingleUnit;
    TZOLTConstItemStr *const RangeUnit;
    TZOLTConstItemStr *const ExactDate;
};

class KVLIB_EXPORT TFollowUpConsts {
public:
    TFollowUpConsts();
    ~TFollowUpConsts();
    const std::unique_ptr<TFollowUpUnits> Units;
    const std::unique_ptr<TFollowUpType> Types;
};
KVLIB_EXPORT const TFollowUpConsts &FollowUpConsts();

// "2 week(s)", "2 to 3 month(s)", or the type's caption. Type codes are compared upper-cased.
KVLIB_EXPORT QString GetFollowUpType(const QString &TypeCode, const QString &UnitCode, int Number1,
                                     int Number2);
// Today plus the first number of the unit (calendar months and years) for the single and
// range types; 0 (no date) for anything else. Today is that of the clock unless given.
KVLIB_EXPORT TDateTime GetFollowUpTargetDate(const QString &TypeCode, const QString &UnitCode,
                                             int Number1, int Number2);
KVLIB_EXPORT TDateTime GetFollowUpTargetDate(const QString &TypeCode, const QString &UnitCode,
                                             int Number1, int Number2, TDateTime Today);
