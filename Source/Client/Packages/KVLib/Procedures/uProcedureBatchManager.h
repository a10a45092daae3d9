#pragma once

#include "KVLibGlobal.h"
#include "uZOLTSearchExTreeList.h"

class TInspectorCategoryRow;
class TInspectorTextRow;

// "Procedure Batch Manager": the procedure batches (ProcBtch) whose name holds the typed text,
// in any case. It only finds them: Add, Edit and Delete do nothing.
class KVLIB_EXPORT TfrmProcedureBatchManager : public TfrmZOLTSearchExTreeList {
    Q_OBJECT
    KV_CLASS(TfrmProcedureBatchManager, TfrmZOLTSearchExTreeList)

public:
    explicit TfrmProcedureBatchManager(TComponent *AOwner);
    ~TfrmProcedureBatchManager() override;

    void FormCreate(TObject *Sender) override;
    void FormNeedString(int Kind, QString &Text) override;

    TInspectorCategoryRow *catStandard = nullptr;
    TInspectorTextRow *rowBatchName = nullptr;

protected:
    // The text is bound; % and _ in it are matched as they are.
    void FillSQLStringList(TStrings &SQL, bool ShowAll) override;
    void FillSQLParams(bool ShowAll) override;
    void ClearParams() override;
    void Add() override {}
    void Edit() override {}
    void Delete() override {}

private:
    bool Filtered(bool ShowAll) const;
};
