#pragma once

#include "uChartsConsts.h"

// The vaccine code lists the note engine reads (the conversion package adds the other lists).
class TVaccinationRouteConsts : public TZOLTConstItemList {
public:
    explicit TVaccinationRouteConsts(TZOLTConsts *Owner);
    ~TVaccinationRouteConsts() override;
};

class TInjectionSiteConsts : public TZOLTConstItemList {
public:
    explicit TInjectionSiteConsts(TZOLTConsts *Owner);
    ~TInjectionSiteConsts() override;
};

class TVaccineConsts : public TZOLTConsts {
public:
    TVaccineConsts();
    ~TVaccineConsts() override;

private:
    TChartsConstsLife FLife{"TVaccineConsts"};

public:
    // "S" Subcutaneous, "I" Intramuscular, "N" Inhalation, "O" Oral.
    TVaccinationRouteConsts *const VaccinationRoute;
    // "N" Not Applicable, "M" Right Arm, "A" Left Arm, "H" Right Thigh, "T" Left Thigh.
    TInjectionSiteConsts *const InjectionSite;
};

// The one instance: built when the module loads, freed when it unloads.
class VaccineConsts : public TZOLTConstsFactory<TVaccineConsts> {};
