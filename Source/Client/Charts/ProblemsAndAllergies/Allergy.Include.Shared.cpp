/*
 * Fills the severity list when the constants are built, pairing each stored code with a caption
 * and a contract value.
 */
#include "Allergy.Include.Shared.h"

#include "KVSvrCharts_Intf.h"

#include <QCoreApplication>

TAllergyConstsSeverity::TAllergyConstsSeverity(TZOLTConsts *Owner)
    : TZOLTConstItemTypedList(Owner) {
    const auto Text = [](const char *Source) {
        return QCoreApplication::translate("Allergy.Include.Shared", Source);
    };
    // Captions are translated here, once, so a translator must be installed before this runs.
    Add(QStringLiteral("L"), Text("Mild"), TAllergySeverity::asMild);
    Add(QStringLiteral("M"), Text("Moderate"), TAllergySeverity::asModerate);
    Add(QStringLiteral("S"), Text("Severe"), TAllergySeverity::asSevere);
}

TAllergyConstsSeverity::~TAllergyConstsSeverity() = default;

TAllergyConsts::TAllergyConsts()
    : Severity(new TAllergyConstsSeverity(this)) {}

TAllergyConsts::~TAllergyConsts() = default;
