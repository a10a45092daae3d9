/*
 * Builds the code lists for a rule's parameter kind and lead time units on first request and keeps
 * them behind one static pointer. FreeHealthMainConsts empties it: pointers handed out before are
 * then invalid, and the next request builds a new set.
 */
#include "uHealthMaintenanceInclude.h"

#include "uFollowUpInclude.h"

#include <QCoreApplication>

namespace {

std::unique_ptr<THealthMainConsts> &HiInstance() {
    static std::unique_ptr<THealthMainConsts> Instance;
    return Instance;
}

} // namespace

THealthMainRuleParamType::THealthMainRuleParamType()
    : AtAge(AddItem(QStringLiteral("A"),
                    QCoreApplication::translate("uHealthMaintenanceInclude", "At Age")))
    , Interval(AddItem(QStringLiteral("I"),
                       QCoreApplication::translate("uHealthMaintenanceInclude", "Every"))) {}

THealthMainRuleParamType::~THealthMainRuleParamType() = default;

THealthMainConsts::THealthMainConsts()
    : RuleParamType(std::make_unique<THealthMainRuleParamType>())
    , Units(std::make_unique<TFollowUpUnits>()) {}

// Defined here, where TFollowUpUnits is a complete type, as the unique_ptr member needs for its
// deletion.
THealthMainConsts::~THealthMainConsts() = default;

THealthMainConsts *uHealthMaintenanceInclude::HealthMainConsts() {
    std::unique_ptr<THealthMainConsts> &Instance = HiInstance();
    if (!Instance)
        Instance = std::make_unique<THealthMainConsts>();
    return Instance.get();
}

void uHealthMaintenanceInclude::FreeHealthMainConsts() {
    HiInstance().reset();
}
