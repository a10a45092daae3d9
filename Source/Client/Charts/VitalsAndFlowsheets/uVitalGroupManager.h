#pragma once

#include "uKelvaRecordKindManager.h"

#include <memory>

class TVitalGroupManagerSearch;

// "Vital Group Manager": the groups the server's VitalGroupManager finds by name and active
// status; Add, Edit and Delete go to the vital group editor.
class TfrmVitalsGroupManager final : public TfrmKelvaNameStatusManager {
    Q_OBJECT
    KV_CLASS(TfrmVitalsGroupManager, TfrmKelvaNameStatusManager)

public:
    explicit TfrmVitalsGroupManager(TComponent *AOwner);
    ~TfrmVitalsGroupManager() override;

    // Groups saved or deleted: the search runs again.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

protected:
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;

private:
    std::unique_ptr<TVitalGroupManagerSearch> FSearch;
};

namespace uVitalGroupManager {
// An open group manager to front, else a new MDI one managing over the parent.
void ManageVitalGroups(QWidget *ParentForm);
} // namespace uVitalGroupManager
