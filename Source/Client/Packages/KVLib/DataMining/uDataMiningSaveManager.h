#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindManager.h"

struct TKelvaRecordKind;

// The data-mining window's saved criteria sets ("Data Mining Criteria") and stored runs
// ("Data Mining Result") as record kinds of "DataMiningSvc". Their data IDs and permissions
// are the main program's; the kinds only describe tables and fields.
KVLIB_EXPORT const TKelvaRecordKind &DataMiningSaveRecordKind();
KVLIB_EXPORT const TKelvaRecordKind &DataMiningResultRecordKind();

// The logged-in user's ID; -1 without a login.
KVLIB_EXPORT int DataMiningUserID();

// The saved sets of the logged-in user, searched by description. Used to pick a set
// ("&Select") and to manage them, adding, editing and deleting through the editor registered
// for "Data Mining Criteria".
class KVLIB_EXPORT TfrmDataMiningSaveManager final : public TfrmKelvaRecordKindManager {
    Q_OBJECT
    KV_CLASS(TfrmDataMiningSaveManager, TfrmKelvaRecordKindManager)

public:
    explicit TfrmDataMiningSaveManager(TComponent *AOwner);
    ~TfrmDataMiningSaveManager() override;

    TInspectorTextRow *rowDescription() const { return Criteria.front(); }

    // Always the user's own sets, also when all rows are asked for; without ShowAll and with a
    // description, those whose description holds it, in any letter case.
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    // Empties the description and puts the focus on it.
    void ClearParams() override;
};
