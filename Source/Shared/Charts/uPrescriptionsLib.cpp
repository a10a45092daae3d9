/*
 * Supplies the fixed route table of prescriptions, the texts for substitutions and refills, and
 * the choice of a default route. The functions keep no state beyond the table, which is built on
 * the first call of PrescriptionConsts.
 */
#include "uPrescriptionsLib.h"

#include "KVSvrCharts_Intf.h"

#include <QCoreApplication>

namespace {

QString PlText(const char *Source) {
    return QCoreApplication::translate("PrescriptionsLib", Source);
}

} // namespace

// Always yields an entry: a value that matches none falls back to Ignore, so callers need no null
// check, unlike with ByID.
const TPrescriptionRouteMethodConst &
TPrescriptionRouteMethodConsts::ByValue(TPrescriptionRouteMethod Value) const {
    for (const TPrescriptionRouteMethodConst *Item : Items())
        if (Item->Value == Value)
            return *Item;
    return Ignore;
}

// The comparison is exact, so "f" does not find Fax, stored as "F".
const TPrescriptionRouteMethodConst *TPrescriptionRouteMethodConsts::ByID(const QString &ID) const {
    for (const TPrescriptionRouteMethodConst *Item : Items())
        if (Item->ID == ID)
            return Item;
    return nullptr;
}

const TPrescriptionConsts &PrescriptionConsts() {
    using R = TPrescriptionRouteMethod;
    // The rows fill CallIn, Print, Fax, EPrescribe and Ignore by position; swapping two would put
    // the wrong entry behind a member name.
    static const TPrescriptionConsts Consts{{
        {R::rmCallIn, QStringLiteral("C"), PlText("Call In")},
        {R::rmPrint, QStringLiteral("P"), PlText("Print")},
        {R::rmFax, QStringLiteral("F"), PlText("Fax")},
        {R::rmEPrescribe, QStringLiteral("E"), PlText("ePrescribe")},
        {R::rmIgnore, QStringLiteral("I"), PlText("Ignore")},
    }};
    return Consts;
}

QString PrescriptionsLib::AllowSubsToString(bool AllowSubstitues) {
    return AllowSubstitues ? PlText("Substitutions allowed") : PlText("Dispense as written");
}

QString PrescriptionsLib::RefillsToString(int Refills) {
    return Refills >= 0 ? QString::number(Refills) : QStringLiteral("PRN");
}

DefaultRouteMethod PrescriptionsLib::CalculateDefaultRouteMethod(bool IsEPrescribable,
                                                                 bool PharmacyAcceptsFax,
                                                                 bool PharmacyAcceptsNewRx) {
    // Both conditions must hold: a pharmacy that takes new prescriptions and faxes still gets Fax
    // when the prescription cannot be e-prescribed.
    if (PharmacyAcceptsNewRx && IsEPrescribable)
        return {TPrescriptionRouteMethod::rmEPrescribe};
    if (PharmacyAcceptsFax)
        return {TPrescriptionRouteMethod::rmFax};
    return {TPrescriptionRouteMethod::rmPrint};
}
