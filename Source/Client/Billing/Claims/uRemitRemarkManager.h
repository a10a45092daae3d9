#pragma once

#include "uKelvaRecordKindManager.h"

#include <QString>

#include <functional>
#include <memory>

class QAction;
class TInspectorCategoryRow;
class TInspectorTextRow;
class TRemitRemarkManagerSearch;

// "Remit Remark Manager": the practice's remark codes that the server's RemitRemarkManager finds
// by code; Add, Edit and Delete go to the remark editor, "Export All" saves every code as the
// server's XML export.
class TfrmRemitRemarkManager final : public TfrmKelvaRecordKindManager {
    Q_OBJECT
    KV_CLASS(TfrmRemitRemarkManager, TfrmKelvaRecordKindManager)

public:
    explicit TfrmRemitRemarkManager(TComponent *AOwner);
    ~TfrmRemitRemarkManager() override;

    void itmExportAllClick();

    TInspectorCategoryRow *catStandard = nullptr;
    TInspectorTextRow *rowRemarkCode = nullptr;
    QAction *itmExportAll = nullptr;
    // The target file: the save dialog unless a test answers; empty cancels.
    std::function<QString()> ChooseExportFile;

protected:
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    void ClearParams() override;

private:
    std::unique_ptr<TRemitRemarkManagerSearch> FSearch;
};
