#include "Vaccine.Include.Shared.h"

TVaccinationRouteConsts::TVaccinationRouteConsts(TZOLTConsts *Owner)
    : TZOLTConstItemList(Owner) {
    Add(QStringLiteral("S"), QStringLiteral("Subcutaneous"));
    Add(QStringLiteral("I"), QStringLiteral("Intramuscular"));
    Add(QStringLiteral("N"), QStringLiteral("Inhalation"));
    Add(QStringLiteral("O"), QStringLiteral("Oral"));
}

TVaccinationRouteConsts::~TVaccinationRouteConsts() = default;

TInjectionSiteConsts::TInjectionSiteConsts(TZOLTConsts *Owner)
    : TZOLTConstItemList(Owner) {
    Add(QStringLiteral("N"), QStringLiteral("Not Applicable"));
    Add(QStringLiteral("M"), QStringLiteral("Right Arm"));
    Add(QStringLiteral("A"), QStringLiteral("Left Arm"));
    Add(QStringLiteral("H"), QStringLiteral("Right Thigh"));
    Add(QStringLiteral("T"), QStringLiteral("Left Thigh"));
}

TInjectionSiteConsts::~TInjectionSiteConsts() = default;

TVaccineConsts::TVaccineConsts()
    : VaccinationRoute(new TVaccinationRouteConsts(this))
    , InjectionSite(new TInjectionSiteConsts(this)) {}

TVaccineConsts::~TVaccineConsts() = default;
