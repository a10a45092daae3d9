/*
 * Builds the two status items of a vaccination and counts the initialisations, so that nested
 * users share one instance.
 */
#include "Vaccination.Include.Shared.h"

#include <QCoreApplication>

TVaccinationStatusConsts::TVaccinationStatusConsts(TZOLTConsts *Owner)
    : TZOLTConstItemTypedList(Owner)
    , Ordered(Add(QStringLiteral("O"),
                  QCoreApplication::translate("Vaccination.Include.Shared", "Ordered"),
                  TVaccinationStatus::vsOrdered))
    , Administrered(Add(QStringLiteral("A"),
                        QCoreApplication::translate("Vaccination.Include.Shared", "Administered"),
                        TVaccinationStatus::vsAdministered)) {}

TVaccinationStatusConsts::~TVaccinationStatusConsts() = default;

TVaccinationConsts::TVaccinationConsts()
    : VaccinationStatus(new TVaccinationStatusConsts(this)) {}

TVaccinationConsts::~TVaccinationConsts() = default;

namespace {
// A function-local static exists from its first use, whichever unit's initialisation comes first.
int &VaccinationConstsInits() {
    static int Count = 0;
    return Count;
}
} // namespace

void InitVaccinationConsts() {
    if (VaccinationConstsInits()++ == 0)
        VaccinationConsts::InitInstance();
}

void FinalizeVaccinationConsts() {
    // A surplus call at 0 does nothing. After two initialisations the first finalisation goes from
    // 2 to 1 and keeps the instance, the second reaches 0 and frees it.
    if (VaccinationConstsInits() > 0 && --VaccinationConstsInits() == 0)
        VaccinationConsts::FreeInstance();
}
