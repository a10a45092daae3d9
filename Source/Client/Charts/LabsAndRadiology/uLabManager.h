#pragma once

#include "uKelvaRecordKindManager.h"

#include <memory>

class TLabManagerSearch;

// "Lab Manager": the labs the server's LabManager finds by name and active status, with the
// phone as the practice shows it; Add, Edit and Delete go to the lab editor.
class TfrmLabManager final : public TfrmKelvaNameStatusManager {
    Q_OBJECT
    KV_CLASS(TfrmLabManager, TfrmKelvaNameStatusManager)

public:
    explicit TfrmLabManager(TComponent *AOwner);
    ~TfrmLabManager() override;

protected:
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;

private:
    std::unique_ptr<TLabManagerSearch> FSearch;
};

namespace uLabManager {
// An open lab manager to front, else a new MDI one managing.
void ManageLabs(QWidget *ParentForm);
} // namespace uLabManager
