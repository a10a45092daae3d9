/*
 * Turns the generic record list into a list of diagnosis codes: the layout supplies texts, key and
 * columns, while the base class keeps the rows. A search result and a refresh message both end in
 * AddOrUpdateDiagnosis, which reads the code through FData and passes that record to the base, so
 * a row shows what the lookup found and not what the sender held.
 */
#include "uFrameDiagnosisMultiSelect.h"

#include "uDiagnosisData.h"
#include "uDiagnosisEditor.h"
#include "uDiagnosisManager.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfraDiagnosisMultiSelect, TfraRecordMultiSelect)

namespace {

QString DmsText(const char *Source) {
    return QCoreApplication::translate("uFrameDiagnosisMultiSelect", Source);
}

// DiagnosisCodeID is the key and a field of each row but has no entry in the last list, which
// captions just the code and its name.
TfraRecordMultiSelect::TLayout DiagnosisListLayout() {
    return {DmsText("Diagosis Selected"),
            DmsText("Select Diagnosis"),
            DmsText("&Add To List"),
            DmsText("&Remove From List"),
            DmsText("&Edit Diagnosis"),
            true,
            true,
            DmsText("No diagnosis are currently selected.  Click the \"Add to List\" button to "
                    "select at least one diagnosis."),
            QStringLiteral("DiagnosisCodeID"),
            {{"DiagnosisCodeID", TFieldType::ftInteger, 0},
             {"DiagnosisCode", TFieldType::ftString, 15},
             {"DiagnosisCodeName", TFieldType::ftString, 255}},
            {{"DiagnosisCode", DmsText("Code")}, {"DiagnosisCodeName", DmsText("Diagnosis")}}};
}

} // namespace

TfraDiagnosisMultiSelect::TfraDiagnosisMultiSelect(TComponent *AOwner)
    : TfraRecordMultiSelect(AOwner, DiagnosisListLayout())
    , FData(std::make_unique<TdatDiagnosisData>()) {}

TfraDiagnosisMultiSelect::~TfraDiagnosisMultiSelect() = default;

bool TfraDiagnosisMultiSelect::DiagCodeIDInList(int DiagnosisCodeID) {
    return KeyInList(DiagnosisCodeID);
}

void TfraDiagnosisMultiSelect::AddOrUpdateDiagnosis(int DiagnosisCodeID) {
    if (FData->LookupDiagnosis(DiagnosisCodeID))
        AddOrUpdateRow(DiagnosisCodeID, *FData->qryDiagCode);
}

void TfraDiagnosisMultiSelect::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                           TZOLTMessageParam Param2) {
    TfraRecordMultiSelect::HandMessage(Sender, Msg, Param1, Param2);
    const int ID = int(Param1);
    // Without the check for a listed code, a refresh would append a diagnosis that was not chosen
    // here, since AddOrUpdateDiagnosis adds what it does not find.
    if (Msg == 5 && DiagCodeIDInList(ID))
        AddOrUpdateDiagnosis(ID);
    else if (Msg == 51)
        RemoveKey(ID);
}

void TfraDiagnosisMultiSelect::ZOLTSearchSelectResult(TForm *, const Variant &ID, bool,
                                                      TZOLTSearchCancel &) {
    AddOrUpdateDiagnosis(ID.AsInteger());
}

void TfraDiagnosisMultiSelect::AddToListClick() {
    MultiSelectDiagnosis(GetParentForm(), SearchReceiver());
}

void TfraDiagnosisMultiSelect::EditClick() {
    // A key of 0 opens no editor.
    if (const int ID = CurrentKey(); ID != 0)
        EditDiagnosisMDI(ID, GetParentForm());
}
