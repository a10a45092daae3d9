#pragma once

#include "uZOLTConstHelper.h"

#include <memory>

class TFollowUpUnits;

// How a rule's parameter counts: at an age or every so often (nothing of this module reads it).
class THealthMainRuleParamType : public TZOLTConstListStr {
public:
    THealthMainRuleParamType();
    ~THealthMainRuleParamType() override;
    TZOLTConstItemStr *const AtAge;
    TZOLTConstItemStr *const Interval;
};

class THealthMainConsts {
public:
    THealthMainConsts();
    ~THealthMainConsts();
    const std::unique_ptr<THealthMainRuleParamType> RuleParamType;
    // The lead time's units: the follow-up units.
    const std::unique_ptr<TFollowUpUnits> Units;
};

namespace uHealthMaintenanceInclude {
// The one instance, made on first use; the unit's finalisation (the module's unload) frees it.
THealthMainConsts *HealthMainConsts();
void FreeHealthMainConsts();
} // namespace uHealthMaintenanceInclude
