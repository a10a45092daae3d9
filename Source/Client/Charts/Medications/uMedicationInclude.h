#pragma once

#include "uZOLTConstHelper.h"

#include <QString>

#include <memory>

// How every medication list shows a quantity: the quantity, one blank and the units when both
// are given; either alone when the other is empty.
QString QuantityWithUnits(const QString &Quantity, const QString &Units);

// How a processed prescription went out (CHMEDTRACK.DELIVERYTYPE).
class TMedicationDeliveryTypes : public TZOLTConstListStr {
public:
    TMedicationDeliveryTypes();
    ~TMedicationDeliveryTypes() override;

    TZOLTConstItemStr *const Print;
    TZOLTConstItemStr *const Fax;
    TZOLTConstItemStr *const Call;
    TZOLTConstItemStr *const EPrescribe;
};

class TMedicationConsts : public TObject {
public:
    TMedicationConsts();
    ~TMedicationConsts() override;

    TMedicationDeliveryTypes *DeliveryTypes() const { return FDeliveryTypes.get(); }

private:
    std::unique_ptr<TMedicationDeliveryTypes> FDeliveryTypes;
};

// The one instance, made on first use.
TMedicationConsts *MedicationConsts();

// The application messages of the medication windows: Param1 a TGUIDNotifier with the ID,
// Param2 the patient (0 where none is named).
namespace MedicationMessages {
// A drug of the library, its forms or instructions saved: the drug's ID.
inline constexpr int DrugChanged = 118;
// A medication saved, removed or regrouped: the encounter's ID (a removal: the medication's;
// a regrouping: empty), with the patient.
inline constexpr int MedicationChanged = 124;
// The patient education of an encounter changed: the encounter's ID.
inline constexpr int EncounterEducationChanged = 126;
// To every open window.
void Send(int Msg, const QString &ID, int PatientID = 0);
} // namespace MedicationMessages
