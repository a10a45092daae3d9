#pragma once

#include "KVLibGlobal.h"
#include "uFrameRecordMultiSelect.h"

#include <memory>

class TdatProcedureData;

// "Procedures Selected": a list of procedures other windows embed; callers read the chosen ones
// from memList (ProcedureCodeID, ProcedureCode, ProcedureCodeName).
class KVLIB_EXPORT TfraProcedureMultiSelect : public TfraRecordMultiSelect {
    Q_OBJECT
    KV_CLASS(TfraProcedureMultiSelect, TfraRecordMultiSelect)

public:
    explicit TfraProcedureMultiSelect(TComponent *AOwner);
    ~TfraProcedureMultiSelect() override;

    // True, with the list on its row, when the procedure is listed.
    bool ProcCodeIDInList(int ProcedureCodeID);
    // The procedure's row read from ProcCode: its list row refreshed, or appended; nothing when
    // the code is gone.
    void AddOrUpdateProcedure(int ProcedureCodeID);
    // 6 refreshes a listed procedure, 50 takes it away.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    // The procedure manager's chosen rows, one call each.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    void AddToListClick() override;
    void EditClick() override;
    void EditProcedureClick() { EditClick(); }

private:
    std::unique_ptr<TdatProcedureData> FData;
};
