/*
 * Holds the one-letter codes and captions for a rule's frequency, the action taken and the link
 * type, built as one set on first request. A letter has a meaning only within its own list: "D" is
 * days in one and Diagnosis in another, "A" is Advised or Medication Allergy.
 */
#include "uHealthMaintenanceIncludeShared.h"

#include <QCoreApplication>

namespace {

// Runs while a list is being built, so the captions keep the language of that moment until the set
// is freed and built again.
QString HsText(const char *Source) {
    return QCoreApplication::translate("uHealthMaintenanceIncludeShared", Source);
}

std::unique_ptr<THealthMainSharedConsts> &HsInstance() {
    static std::unique_ptr<THealthMainSharedConsts> Instance;
    return Instance;
}

} // namespace

// The members are initialised in the order the class declares them, after the base list exists, so
// AddItem can be called here.
THealthMainConstsFrequencyUnits::THealthMainConstsFrequencyUnits()
    : Days(AddItem(QStringLiteral("D"), HsText("day(s)")))
    , Months(AddItem(QStringLiteral("M"), HsText("month(s)")))
    , Weeks(AddItem(QStringLiteral("W"), HsText("week(s)")))
    , Years(AddItem(QStringLiteral("Y"), HsText("year(s)"))) {}

THealthMainConstsFrequencyUnits::~THealthMainConstsFrequencyUnits() = default;

THealthMainConstsActionTaken::THealthMainConstsActionTaken()
    : Advised(AddItem(QStringLiteral("A"), HsText("Advised")))
    , Ordered(AddItem(QStringLiteral("O"), HsText("Ordered")))
    , Completed(AddItem(QStringLiteral("C"), HsText("Completed")))
    , Refused(AddItem(QStringLiteral("R"), HsText("Refused")))
    , NonCompliant(AddItem(QStringLiteral("N"), HsText("Non-compliant"))) {}

THealthMainConstsActionTaken::~THealthMainConstsActionTaken() = default;

// A link row stores these letters in LINKTYPE, a field of one character, so a code must stay one
// character long and keep its meaning for rows already stored.
THealthMainConstsLinks::THealthMainConstsLinks()
    : Diagnosis(AddItem(QStringLiteral("D"), HsText("Diagnosis")))
    , Medication(AddItem(QStringLiteral("M"), HsText("Medication")))
    , MedicationAllergy(AddItem(QStringLiteral("A"), HsText("Medication Allergy")))
    , Vaccination(AddItem(QStringLiteral("V"), HsText("Vaccination")))
    , LabResult(AddItem(QStringLiteral("L"), HsText("Lab Result")))
    , Vitals(AddItem(QStringLiteral("T"), HsText("Vitals"))) {}

THealthMainConstsLinks::~THealthMainConstsLinks() = default;

THealthMainSharedConsts::THealthMainSharedConsts()
    : FrequencyUnits(std::make_unique<THealthMainConstsFrequencyUnits>())
    , ActionTaken(std::make_unique<THealthMainConstsActionTaken>())
    , LinkType(std::make_unique<THealthMainConstsLinks>()) {}

THealthMainSharedConsts::~THealthMainSharedConsts() = default;

THealthMainSharedConsts *uHealthMaintenanceIncludeShared::HealthMainSharedConsts() {
    std::unique_ptr<THealthMainSharedConsts> &Instance = HsInstance();
    if (!Instance)
        Instance = std::make_unique<THealthMainSharedConsts>();
    return Instance.get();
}

void uHealthMaintenanceIncludeShared::FreeHealthMainSharedConsts() {
    HsInstance().reset();
}
