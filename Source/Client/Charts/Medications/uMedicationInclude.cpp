/*
 * Offers small medication helpers: text for a quantity with its units, one shared set of delivery
 * types, and a message carrying a record ID and a patient ID.
 */
#include "uMedicationInclude.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTForm.h"

#include <QCoreApplication>

namespace {
QString MiText(const char *Source) {
    return QCoreApplication::translate("uMedicationInclude", Source);
}
} // namespace

QString QuantityWithUnits(const QString &Quantity, const QString &Units) {
    if (Quantity.isEmpty())
        return Units;
    if (Units.isEmpty())
        return Quantity;
    // "30" and "tablets" give "30 tablets"; the earlier returns avoid a stray space when one part
    // is empty.
    return Quantity + QLatin1Char(' ') + Units;
}

TMedicationDeliveryTypes::TMedicationDeliveryTypes()
    : TZOLTConstListStr(4)
    , Print(AddItem(QStringLiteral("P"), MiText("Print")))
    , Fax(AddItem(QStringLiteral("F"), MiText("Fax")))
    , Call(AddItem(QStringLiteral("C"), MiText("Call")))
    , EPrescribe(AddItem(QStringLiteral("E"), MiText("ePrescribe"))) {}

TMedicationDeliveryTypes::~TMedicationDeliveryTypes() = default;

TMedicationConsts::TMedicationConsts()
    : FDeliveryTypes(std::make_unique<TMedicationDeliveryTypes>()) {}

TMedicationConsts::~TMedicationConsts() = default;

TMedicationConsts *MedicationConsts() {
    // Created on the first call and owned here, so callers must not delete the pointer.
    static TMedicationConsts Instance;
    return &Instance;
}

void MedicationMessages::Send(int Msg, const QString &ID, int PatientID) {
    // The notifier is a local, so a receiver must copy the ID before Send returns.
    TGUIDNotifier Notifier;
    Notifier.ID = ID;
    AppMessage(nullptr, QString(), Msg, reinterpret_cast<TZOLTMessageParam>(&Notifier),
               TZOLTMessageParam(PatientID));
}
