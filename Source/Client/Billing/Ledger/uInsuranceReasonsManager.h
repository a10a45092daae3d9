#pragma once

#include "uKelvaRecordKindManager.h"

#include <memory>

class TInsuranceReasonManagerSearch;

// "Deny Payment Reasons": the reasons the server's InsuranceReasonManager finds by description
// and active status; Add, Edit and Delete go to the reason editor.
class TfrmInsuranceReasonsManager final : public TfrmKelvaNameStatusManager {
    Q_OBJECT
    KV_CLASS(TfrmInsuranceReasonsManager, TfrmKelvaNameStatusManager)

public:
    explicit TfrmInsuranceReasonsManager(TComponent *AOwner);
    ~TfrmInsuranceReasonsManager() override;

protected:
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;

private:
    std::unique_ptr<TInsuranceReasonManagerSearch> FSearch;
};
