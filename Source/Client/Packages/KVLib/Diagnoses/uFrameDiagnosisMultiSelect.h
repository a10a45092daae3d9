#pragma once

#include "KVLibGlobal.h"
#include "uFrameRecordMultiSelect.h"

#include <memory>

class TdatDiagnosisData;

// "Diagosis Selected": a list of diagnosis codes other windows embed; callers read the chosen
// ones from memList (DiagnosisCodeID, DiagnosisCode, DiagnosisCodeName).
class KVLIB_EXPORT TfraDiagnosisMultiSelect : public TfraRecordMultiSelect {
    Q_OBJECT
    KV_CLASS(TfraDiagnosisMultiSelect, TfraRecordMultiSelect)

public:
    explicit TfraDiagnosisMultiSelect(TComponent *AOwner);
    ~TfraDiagnosisMultiSelect() override;

    // True, with the list on its row, when the code is listed.
    bool DiagCodeIDInList(int DiagnosisCodeID);
    // The code's row read from DiagCode: its list row refreshed, or appended; nothing when the
    // code is gone.
    void AddOrUpdateDiagnosis(int DiagnosisCodeID);
    // 5 refreshes a listed code, 51 takes it away.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    // The diagnosis manager's chosen rows, one call each; the list follows every one.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    void AddToListClick() override;
    void EditClick() override;

private:
    std::unique_ptr<TdatDiagnosisData> FData;
};
