#pragma once

#include "uChartsConsts.h"

// Where a vaccination stands: ordered in an encounter and not yet given, or given. A
// vaccination entered directly carries no status.
enum class TVaccinationStatus { vsOrdered, vsAdministered };

class TVaccinationStatusConsts : public TZOLTConstItemTypedList<TVaccinationStatus> {
public:
    explicit TVaccinationStatusConsts(TZOLTConsts *Owner);
    ~TVaccinationStatusConsts() override;

    // "O".
    TItem *const Ordered;
    // "A".
    TItem *const Administrered;
};

class TVaccinationConsts : public TZOLTConsts {
public:
    TVaccinationConsts();
    ~TVaccinationConsts() override;

private:
    TChartsConstsLife FLife{"TVaccinationConsts"};

public:
    TVaccinationStatusConsts *const VaccinationStatus;
};

// The one instance.
class VaccinationConsts : public TZOLTConstsFactory<TVaccinationConsts> {};
// The unit's initialisation and finalisation, run by the module's load and unload: the first of
// nested initialisations makes the instance, the last finalisation frees it.
void InitVaccinationConsts();
void FinalizeVaccinationConsts();
