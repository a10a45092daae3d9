/*
 * Registers the chart allergy and its exchange form, converts the first into the second and
 * renders the exchange form as one line of text. LoadFromAllergy takes the type code from
 * AllergyTypeCode and rebuilds both code lists, so it can be called again on the same object
 * without piling up codes. AsSingleLine only reads the fields, whether they came from that
 * conversion or were set one by one.
 */
#include "uAllergyPersistentObjects.h"

#include "KVSvrCharts_Intf.h"

namespace uAllergyPersistentObjects {

const TEnumInfo &TypeInfo(TAllergyType) {
    static const TEnumInfo info(
        QStringLiteral("TAllergyType"),
        {"atUnknown", "atProduct", "atEnvironmentalAgent", "atProblem", "atProcedure", "atResult"});
    return info;
}

// The names follow the enumerator order, 0 to 2. AsSingleLine has a second table in the same
// order, so a new status has to be added to both.
const TEnumInfo &TypeInfo(TAllergyStatus) {
    static const TEnumInfo info(QStringLiteral("TAllergyStatus"),
                                {"asUnknown", "asCurrent", "asHistorical"});
    return info;
}

// The comparison is exact and case-sensitive: "D" gives the drug concept, while "d", "C", "O" and
// an empty string all reach the last return.
QString AllergyTypeCode(const QString &AllergyType) {
    if (AllergyType == QLatin1String("D"))
        return QLatin1String(DrugAllergyCode);
    if (AllergyType == QLatin1String("F"))
        return QLatin1String(FoodAllergyCode);
    return QLatin1String(SubstanceAllergyCode);
}

KV_BEGIN_CLASS(TAllergy, TZOLTPersistent)
    .Property("AllergyDate", &TAllergy::AllergyDate)
    .Property("AllergyID", &TAllergy::AllergyID, &TAllergy::SetAllergyID)
    .Property("Description", &TAllergy::Description, &TAllergy::SetDescription)
    .Property("DrugID", &TAllergy::DrugID, &TAllergy::SetDrugID)
    .Property("Ext_Alr_Category_ID", &TAllergy::Ext_Alr_Category_ID,
              &TAllergy::SetExt_Alr_Category_ID)
    .Property("Ext_Drug_ID", &TAllergy::Ext_Drug_ID, &TAllergy::SetExt_Drug_ID)
    .Property("Reaction", &TAllergy::Reaction, &TAllergy::SetReaction)
    .Property("RxNorm", &TAllergy::RxNorm, &TAllergy::SetRxNorm)
    .Enum("Severity", TypeInfo(::TAllergySeverity{}), &TAllergy::Severity, &TAllergy::SetSeverity)
    .Property("AllergyType", &TAllergy::AllergyType, &TAllergy::SetAllergyType);
KV_END_CLASS

KV_BEGIN_CLASS(THIEAllergy, TZOLTPersistent)
    .Property("Description", &THIEAllergy::Description, &THIEAllergy::SetDescription)
    .Property("Allergen", &THIEAllergy::Allergen, &THIEAllergy::SetAllergen)
    .Property("Reaction", &THIEAllergy::Reaction, &THIEAllergy::SetReaction)
    .Property("Severity", &THIEAllergy::Severity, &THIEAllergy::SetSeverity)
    .Enum("AllergyType", TypeInfo(TAllergyType{}), &THIEAllergy::AllergyType,
          &THIEAllergy::SetAllergyType)
    .Enum("Status", TypeInfo(TAllergyStatus{}), &THIEAllergy::Status, &THIEAllergy::SetStatus)
    .Property("Codes", &THIEAllergy::Codes)
    .Property("TypeCodes", &THIEAllergy::TypeCodes)
    .Property("StartDate", &THIEAllergy::StartDate);
KV_END_CLASS

void THIEAllergy::LoadFromAllergy(const TAllergy &Allergy) {
    FAllergyType = TAllergyType::atProduct;
    FAllergen = Allergy.Description();
    // Clearing first leaves exactly one type code after each call.
    FTypeCodes->Clear();
    uCommonPersistentObjects::THIECodeType *Type = FTypeCodes->Add();
    Type->SetValue(AllergyTypeCode(Allergy.AllergyType()));
    Type->SetCodingSystem(QStringLiteral("SNOMED CT"));
    // Cleared even when no RxNorm code follows, so codes from an earlier load do not remain; the
    // list ends with one entry or none.
    FCodes->Clear();
    // A food or another substance has no RxNorm concept: an empty code says nothing.
    if (!Allergy.RxNorm().trimmed().isEmpty()) {
        uCommonPersistentObjects::THIECodeType *Code = FCodes->Add();
        Code->SetValue(Allergy.RxNorm().trimmed());
        Code->SetCodingSystem(QStringLiteral("RxNorm"));
    }
    FReaction = Allergy.Reaction();
    FStatus = TAllergyStatus::asCurrent;
    // The onset is read only when it is both defined and not null, since otherwise there is no
    // date to pass on.
    const TZOLTPersistentDateTimeField &Onset = *Allergy.AllergyDate();
    if (Onset.IsDefined() && !Onset.IsNull()) {
        // The extended date holds a kind and a value kind besides the date itself; all three are
        // set together so that they agree on one exact moment.
        FStartDate->SetDateTimeType(TZOLTDateTimeExtendedType::dttSingle);
        FStartDate->Single()->SetValType(TZOLTDateTimeExtendedValueType::dvtExact);
        FStartDate->Single()->SetExactDateTime(Onset.Value());
    }
}

QString THIEAllergy::AsSingleLine() const {
    QString Line =
        QStringLiteral("[ ") + FStartDate->AsString() + QStringLiteral(" ] ") + FDescription;
    // Each label is paired with a pointer to its field, which avoids copying the strings, and the
    // order of the pairs is the order in the output. With the description "Peanut", only the
    // reaction "Hives" and a current status, the text after the date is "Peanut; Reaction: Hives
    // (Current)".
    for (const auto &[Label, Value] :
         {std::pair{"; Allergen: ", &FAllergen}, std::pair{"; Reaction: ", &FReaction},
          std::pair{"; Severity: ", &FSeverity}})
        if (!Value->isEmpty())
            Line += QLatin1String(Label) + *Value;
    // Indexed by the status value, so asHistorical, which is 2, takes the third text. A status
    // without an entry here would read past the end of the array.
    static const char *const Statuses[] = {" (Active Status Unknown)", " (Current)",
                                           " (Historical)"};
    return Line + QLatin1String(Statuses[int(FStatus)]);
}

} // namespace uAllergyPersistentObjects
