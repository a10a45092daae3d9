#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindManager.h"

// "Zipcode Manager": the stored zip codes from "ZipcodeManager" of "ZipcodeSvc" with a dynamic
// where.
class KVLIB_EXPORT TfrmZipcodeManager final : public TfrmKelvaRecordKindManager {
    Q_OBJECT
    KV_CLASS(TfrmZipcodeManager, TfrmKelvaRecordKindManager)

public:
    explicit TfrmZipcodeManager(TComponent *AOwner);
    ~TfrmZipcodeManager() override;

protected:
    // The zip code and the state equal, the city anywhere, each in any letter case and only
    // when not blank and not longer than its column; nothing with ShowAll.
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
};
