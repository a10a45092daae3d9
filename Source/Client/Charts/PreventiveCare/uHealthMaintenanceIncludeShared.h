#pragma once

#include "uZOLTConstHelper.h"

#include <memory>

// The codes of health-maintenance (clinical decision support) rules that the rule editor, the
// patient's rules and the server share: how often a rule is due, what was done about it and
// what a rule is linked to.

class THealthMainConstsFrequencyUnits : public TZOLTConstListStr {
public:
    THealthMainConstsFrequencyUnits();
    ~THealthMainConstsFrequencyUnits() override;
    TZOLTConstItemStr *const Days;
    TZOLTConstItemStr *const Months;
    TZOLTConstItemStr *const Weeks;
    TZOLTConstItemStr *const Years;
};

class THealthMainConstsActionTaken : public TZOLTConstListStr {
public:
    THealthMainConstsActionTaken();
    ~THealthMainConstsActionTaken() override;
    TZOLTConstItemStr *const Advised;
    TZOLTConstItemStr *const Ordered;
    TZOLTConstItemStr *const Completed;
    TZOLTConstItemStr *const Refused;
    TZOLTConstItemStr *const NonCompliant;
};

class THealthMainConstsLinks : public TZOLTConstListStr {
public:
    THealthMainConstsLinks();
    ~THealthMainConstsLinks() override;
    TZOLTConstItemStr *const Diagnosis;
    TZOLTConstItemStr *const Medication;
    TZOLTConstItemStr *const MedicationAllergy;
    TZOLTConstItemStr *const Vaccination;
    TZOLTConstItemStr *const LabResult;
    TZOLTConstItemStr *const Vitals;
};

// Made in the order of its members and freed in the reverse order.
class THealthMainSharedConsts {
public:
    THealthMainSharedConsts();
    ~THealthMainSharedConsts();
    const std::unique_ptr<THealthMainConstsFrequencyUnits> FrequencyUnits;
    const std::unique_ptr<THealthMainConstsActionTaken> ActionTaken;
    const std::unique_ptr<THealthMainConstsLinks> LinkType;
};

namespace uHealthMaintenanceIncludeShared {
// The one instance, made on first use and freed when the module unloads.
THealthMainSharedConsts *HealthMainSharedConsts();
void FreeHealthMainSharedConsts();
} // namespace uHealthMaintenanceIncludeShared
