/*
 * Fills the shared multi-select list with procedures. The layout gives the base class its texts
 * and columns; picks from the search and change messages both end in AddOrUpdateProcedure, which
 * looks the procedure up through FData and hands the found record to the base class as a row. The
 * list is keyed by ProcedureCodeID.
 */
#include "uFrameProcedureMultiSelect.h"

#include "uProcedureData.h"
#include "uProcedureManager.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "DB/DBClient.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfraProcedureMultiSelect, TfraRecordMultiSelect)

namespace {

QString PmsText(const char *Source) {
    return QCoreApplication::translate("uFrameProcedureMultiSelect", Source);
}

TfraRecordMultiSelect::TLayout ProcedureListLayout() {
    // ProcedureCodeID is the key and part of the row data but not among the displayed columns,
    // which are code and description.
    return {PmsText("Procedures Selected"),
            PmsText("Select Procedure"),
            PmsText("&Add To List"),
            PmsText("&Remove From List"),
            PmsText("&Edit Procedure"),
            true,
            true,
            PmsText("No procedures are currently selected.  Click the \"Add to List\" button "
                    "to select at least one procedure."),
            QStringLiteral("ProcedureCodeID"),
            {{"ProcedureCodeID", TFieldType::ftInteger, 0},
             {"ProcedureCode", TFieldType::ftString, 10},
             {"ProcedureCodeName", TFieldType::ftString, 50}},
            {{"ProcedureCode", PmsText("Code")}, {"ProcedureCodeName", PmsText("Description")}}};
}

} // namespace

TfraProcedureMultiSelect::TfraProcedureMultiSelect(TComponent *AOwner)
    : TfraRecordMultiSelect(AOwner, ProcedureListLayout())
    , FData(std::make_unique<TdatProcedureData>()) {}

TfraProcedureMultiSelect::~TfraProcedureMultiSelect() = default;

bool TfraProcedureMultiSelect::ProcCodeIDInList(int ProcedureCodeID) {
    return KeyInList(ProcedureCodeID);
}

void TfraProcedureMultiSelect::AddOrUpdateProcedure(int ProcedureCodeID) {
    // The lookup fills qryProcCode, so it has to come first; when it finds nothing, the list stays
    // as it is.
    if (!FData->LookupProcedure(ProcedureCodeID))
        return;
    AddOrUpdateRow(ProcedureCodeID, *FData->qryProcCode);
}

void TfraProcedureMultiSelect::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                           TZOLTMessageParam Param2) {
    TfraRecordMultiSelect::HandMessage(Sender, Msg, Param1, Param2);
    const int ID = int(Param1);
    // Message 6 refreshes a procedure already listed and does not add one; 50 takes it out.
    if (Msg == 6 && ProcCodeIDInList(ID))
        AddOrUpdateProcedure(ID);
    else if (Msg == 50)
        RemoveKey(ID);
}

void TfraProcedureMultiSelect::ZOLTSearchSelectResult(TForm *, const Variant &ID, bool Done,
                                                      TZOLTSearchCancel &) {
    // Controls stay still until the last row is in.
    if (!Done && !memList->ControlsDisabled())
        memList->DisableControls();
    AddOrUpdateProcedure(ID.AsInteger());
    if (Done) {
        // The test above keeps the disabling to one call, so one EnableControls on the last row
        // undoes it. With a single pick, Done is true at once and nothing was disabled here.
        if (memList->ControlsDisabled())
            memList->EnableControls();
        UpdateState();
    }
}

void TfraProcedureMultiSelect::AddToListClick() {
    MultiSelectProcedure(GetParentForm(), SearchReceiver());
}

void TfraProcedureMultiSelect::EditClick() {
    // Nothing happens without a current row (key 0) or when no edit opener has been set.
    if (const int ID = CurrentKey(); ID != 0 && ProcedureEditorOpeners().Edit)
        ProcedureEditorOpeners().Edit(ID, GetParentForm());
}
