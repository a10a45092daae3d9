/*
 * Looks up drugs, drug forms and drug instructions by ID and answers questions about the rows
 * found. Each Lookup method positions its own query, and the getters then read whatever row that
 * query stands on, so a lookup has to come before the getters that depend on it. The three queries
 * are independent: looking up a form leaves the drug last found in place. Moving a medication to a
 * group is separate from this and writes straight to the database.
 */
#include "uMedicationData.h"

#include "uKelvaLookupQuery.h"
#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "RTL/Strings.h"

#include <utility>

namespace {

// Gives an empty string when the query is closed, when it has no current row or when the row lacks
// the field, so the getters can be called before a lookup or after one that found nothing.
QString MedicationFoundText(TZOLTAbstractQuery *Query, const char *FieldName) {
    if (!Query->Active() || Query->Eof())
        return QString();
    TField *Field = Query->FindField(QLatin1String(FieldName));
    return Field ? Field->AsString() : QString();
}

} // namespace

KV_DEFINE_CLASS(TdatMedicationData, TComponent)

TdatMedicationData::TdatMedicationData(TComponent *AOwner)
    : TComponent(AOwner) {
    qryDrug = KelvaLookup::NewQuery(this, "qryDrug",
                                    QStringLiteral("SELECT * FROM ChDrugs WHERE DrugID = :DrugID"));
    qryDrugForm = KelvaLookup::NewQuery(
        this, "qryDrugForm",
        QStringLiteral("SELECT * FROM ChDrForm WHERE DrugFormID = :DrugFormID"));
    qryDrugInstruction = KelvaLookup::NewQuery(
        this, "qryDrugInstruction",
        QStringLiteral("SELECT * FROM ChDrInst WHERE DrugInstructionsID = :DrugInstructionsID"));
    // The IDs are text, so each parameter's type is fixed as string here, once, before any lookup
    // gives it a value.
    for (const auto &[Query, Param] :
         {std::pair{qryDrug, "DrugID"}, std::pair{qryDrugForm, "DrugFormID"},
          std::pair{qryDrugInstruction, "DrugInstructionsID"}})
        Query->ParamByName(QLatin1String(Param))->SetDataType(TFieldType::ftString);
}

TdatMedicationData::~TdatMedicationData() = default;

bool TdatMedicationData::LookupDrug(const QString &DrugID) {
    return KelvaLookup::Cached(qryDrug, QStringLiteral("DrugID"), Variant(DrugID));
}

bool TdatMedicationData::LookupDrugForm(const QString &DrugFormID) {
    return KelvaLookup::Cached(qryDrugForm, QStringLiteral("DrugFormID"), Variant(DrugFormID));
}

bool TdatMedicationData::LookupDrugInstruction(const QString &DrugInstructionsID) {
    return KelvaLookup::Cached(qryDrugInstruction, QStringLiteral("DrugInstructionsID"),
                               Variant(DrugInstructionsID));
}

QString TdatMedicationData::TradeName() const {
    return MedicationFoundText(qryDrug, "TRADENAME");
}

QString TdatMedicationData::ExtDrugID() const {
    return MedicationFoundText(qryDrug, "EXT_DRUG_ID");
}

QString TdatMedicationData::RxOtc() const {
    return MedicationFoundText(qryDrug, "RXOTC");
}

// False also when no drug has been found, since the empty text differs from "T". Callers that must
// tell an active drug from an unknown one need the result of LookupDrug.
bool TdatMedicationData::DrugInactive() const {
    return MedicationFoundText(qryDrug, "DRUGINACTIVE") == QLatin1String("T");
}

QString TdatMedicationData::Dosage() const {
    return MedicationFoundText(qryDrugForm, "DOSAGE");
}

QString TdatMedicationData::DosageForm() const {
    return MedicationFoundText(qryDrugForm, "DOSAGEFORM");
}

bool TdatMedicationData::DosageInactive() const {
    return MedicationFoundText(qryDrugForm, "DOSAGEINACTIVE") == QLatin1String("T");
}

QString TdatMedicationData::DrugInstructions() const {
    return MedicationFoundText(qryDrugInstruction, "DRUGINSTRUCTIONS");
}

bool TdatMedicationData::DrugInstructionsInactive() const {
    return MedicationFoundText(qryDrugInstruction, "DRUGINSTRUCTIONSINACTIVE") ==
           QLatin1String("T");
}

// Uses a query of its own, so the rows held by the three lookups stay as they were. An ID that
// matches no row updates nothing and raises no error.
void TdatMedicationData::MoveMedicationToGroup(const QString &MedicationID,
                                               const QString &GroupName) {
    TZOLTAbstractQuery Update(nullptr);
    Update.SQL()->SetText(QStringLiteral("UPDATE ChMed SET GroupName = :GroupName\n"
                                         "WHERE MedicationID = :MedicationID"));
    Update.ParamByName(QStringLiteral("GroupName"))->SetAsString(GroupName);
    Update.ParamByName(QStringLiteral("MedicationID"))->SetAsString(MedicationID);
    Update.ExecSQL();
}
