/*
 * Registers the properties of the medication classes by name and turns a chart medication into the
 * form a document carries, and that into one line of text. LoadFromMedication writes into the
 * drug, direction and start-date objects that THIEMedication holds, and AsSingleLine reads those
 * same objects, leaving the wording of the direction to THIEMedicationDirection. Blank parts are
 * dropped before joining, so no separator is left standing alone.
 */
#include "uMedicationPersistentObjects.h"

#include <QStringList>

namespace uMedicationPersistentObjects {

// StartDate is registered with a getter only: it is a contained object, filled in place, while the
// plain values also have setters.
KV_BEGIN_CLASS(TMedication, TZOLTPersistent)
    .Property("MedicationID", &TMedication::MedicationID, &TMedication::SetMedicationID)
    .Property("DrugID", &TMedication::DrugID, &TMedication::SetDrugID)
    .Property("Ext_Drug_ID", &TMedication::Ext_Drug_ID, &TMedication::SetExt_Drug_ID)
    .Property("MedicationName", &TMedication::MedicationName, &TMedication::SetMedicationName)
    .Property("Strength", &TMedication::Strength, &TMedication::SetStrength)
    .Property("RxNorm", &TMedication::RxNorm, &TMedication::SetRxNorm)
    .Property("Frequency", &TMedication::Frequency, &TMedication::SetFrequency)
    .Property("Quantity", &TMedication::Quantity, &TMedication::SetQuantity)
    .Property("Refills", &TMedication::Refills, &TMedication::SetRefills)
    .Property("StartDate", &TMedication::StartDate);
KV_END_CLASS

using TDirection = THIEMedicationDirection;

KV_BEGIN_CLASS(THIEMedicationDirection, TZOLTPersistent)
    .Property("Dose", &TDirection::Dose, &TDirection::SetDose)
    .Property("Route", &TDirection::Route, &TDirection::SetRoute)
    .Property("Frequency", &TDirection::Frequency, &TDirection::SetFrequency)
    .Property("Duration", &TDirection::Duration, &TDirection::SetDuration)
    .Property("Description", &TDirection::Description, &TDirection::SetDescription);
KV_END_CLASS

QString THIEMedicationDirection::AsSingleLine() const {
    if (!FDescription.isEmpty())
        return FDescription;
    QStringList Parts;
    // Pairs each label with a pointer to its field, so the order here is the order shown. With
    // dose "10 mg", route "oral" and the rest empty, the result is "Dose: 10 mg; Route: oral".
    for (const auto &[Label, Value] :
         {std::pair{"Dose: ", &FDose}, std::pair{"Frequency: ", &FFrequency},
          std::pair{"Route: ", &FRoute}, std::pair{"Duration: ", &FDuration}})
        if (!Value->isEmpty())
            Parts << QLatin1String(Label) + *Value;
    return Parts.join(QStringLiteral("; "));
}

KV_BEGIN_CLASS(THIEMedication, TZOLTPersistent)
    .Property("MedicationID", &THIEMedication::MedicationID, &THIEMedication::SetMedicationID)
    .Property("Drug", &THIEMedication::Drug)
    .Property("Quantity", &THIEMedication::Quantity, &THIEMedication::SetQuantity)
    .Property("StartDate", &THIEMedication::StartDate)
    .Property("Direction", &THIEMedication::Direction)
    .Property("Status", &THIEMedication::Status, &THIEMedication::SetStatus);
KV_END_CLASS

void THIEMedication::LoadFromMedication(const TMedication &Medication) {
    FDrug->SetProductName(Medication.MedicationName());
    FDrug->SetStrength(Medication.Strength());
    // Adds to the code list and replaces nothing, so a second load into the same object would
    // leave two codes. Load into a fresh one.
    uCommonPersistentObjects::THIECodeType *Code = FDrug->Codes()->Add();
    Code->SetValue(Medication.RxNorm());
    Code->SetCodingSystem(QStringLiteral("RxNorm"));
    FDirection->SetFrequency(Medication.Frequency());
    const TZOLTPersistentDateTimeField *Start = Medication.StartDate();
    // An undefined or null start leaves FStartDate as it was; otherwise it becomes a single, exact
    // date.
    if (Start->IsDefined() && !Start->IsNull()) {
        FStartDate->SetDateTimeType(TZOLTDateTimeExtendedType::dttSingle);
        FStartDate->Single()->SetValType(TZOLTDateTimeExtendedValueType::dvtExact);
        FStartDate->Single()->SetExactDateTime(Start->Value());
    }
    FStatus = QStringLiteral("Active");
}

QString THIEMedication::AsSingleLine() const {
    const TDrug &D = *FDrug;
    QStringList Names;
    // An empty brand must yield an empty string here, since "()" would pass the blank test below.
    // Product "Ibuprofen" with strength "200 mg" and nothing else gives "Ibuprofen 200 mg".
    for (const QString &Part :
         {D.ProductName(),
          D.BrandName().isEmpty() ? QString()
                                  : QStringLiteral("(") + D.BrandName() + QStringLiteral(")"),
          D.Strength(), D.Form(), D.Concentration(), D.Size()})
        if (!Part.trimmed().isEmpty())
            Names << Part.trimmed();
    QString Line = QStringLiteral("[ ") + FStartDate->AsString() + QStringLiteral(" ] ") +
                   QStringLiteral("Description: ") + Names.join(QLatin1Char(' '));
    if (const QString Direction = FDirection->AsSingleLine(); !Direction.trimmed().isEmpty())
        Line += QStringLiteral("; ") + Direction;
    if (!FStatus.trimmed().isEmpty())
        Line += QStringLiteral("; ") + FStatus;
    return Line;
}

} // namespace uMedicationPersistentObjects
