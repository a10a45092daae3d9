#pragma once

#include "uChartsConsts.h"

// The EMR contract's severity of an allergy (KVSvrCharts_Intf.h).
enum class TAllergySeverity;

// The stored severity codes of an allergy with the contract's values: "L" Mild, "M" Moderate,
// "S" Severe.
class TAllergyConstsSeverity : public TZOLTConstItemTypedList<TAllergySeverity> {
public:
    explicit TAllergyConstsSeverity(TZOLTConsts *Owner);
    ~TAllergyConstsSeverity() override;
};

class TAllergyConsts : public TZOLTConsts {
public:
    TAllergyConsts();
    ~TAllergyConsts() override;

private:
    TChartsConstsLife FLife{"TAllergyConsts"};

public:
    TAllergyConstsSeverity *const Severity;
};

// The one instance: built when the module loads, freed when it unloads.
class AllergyConsts : public TZOLTConstsFactory<TAllergyConsts> {};
