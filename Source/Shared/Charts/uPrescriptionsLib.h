#pragma once

#include <QString>

#include <array>

enum class TPrescriptionRouteMethod;

// How a prescription goes out: its stored ID and caption.
struct TPrescriptionRouteMethodConst {
    TPrescriptionRouteMethod Value;
    QString ID;
    QString Caption;
};

// The delivery methods in the order Call In, Print, Fax, ePrescribe, Ignore.
struct TPrescriptionRouteMethodConsts {
    TPrescriptionRouteMethodConst CallIn, Print, Fax, EPrescribe, Ignore;

    std::array<const TPrescriptionRouteMethodConst *, 5> Items() const {
        return {&CallIn, &Print, &Fax, &EPrescribe, &Ignore};
    }
    const TPrescriptionRouteMethodConst &ByValue(TPrescriptionRouteMethod Value) const;
    // Nil for an ID that is none of them.
    const TPrescriptionRouteMethodConst *ByID(const QString &ID) const;
};

struct TPrescriptionConsts {
    TPrescriptionRouteMethodConsts RouteMethod;
};
const TPrescriptionConsts &PrescriptionConsts();

struct DefaultRouteMethod {
    TPrescriptionRouteMethod RouteMethod;
};

// The texts and the default route of a prescription, shared by the windows and the server.
namespace PrescriptionsLib {
// "Substitutions allowed", or "Dispense as written".
QString AllowSubsToString(bool AllowSubstitues);
// The count, or "PRN" when negative (as needed).
QString RefillsToString(int Refills);
// ePrescribe when the pharmacy takes new prescriptions and the prescription can be
// e-prescribed; else Fax when it takes faxes; else Print.
DefaultRouteMethod CalculateDefaultRouteMethod(bool IsEPrescribable, bool PharmacyAcceptsFax,
                                               bool PharmacyAcceptsNewRx);
} // namespace PrescriptionsLib
