#pragma once

#include "KVLibGlobal.h"
#include "uKelvaSearchExGridDA.h"

#include <QString>

#include <vector>

class TInspectorCategoryRow;
class TInspectorPickRow;
class TInspectorTextRow;
struct TKelvaRecordKind;

// The manager of a record kind: the rows of the kind's manager table in a grid, a column per
// captioned field, a criterion row per searchable one. Add, Edit and Delete go to the editor
// registered under the kind's data ID; a data change of the kind searches again. A kind
// declares its manager as a short subclass (the window's class names its layout and settings)
// and overrides BuildWhere when its server takes a search structure instead of criteria.
class KVLIB_EXPORT TfrmKelvaRecordKindManager : public TfrmKelvaSearchExGridDA {
    Q_OBJECT
    KV_CLASS(TfrmKelvaRecordKindManager, TfrmKelvaSearchExGridDA)

public:
    TfrmKelvaRecordKindManager(TComponent *AOwner, const TKelvaRecordKind &Kind);
    ~TfrmKelvaRecordKindManager() override;

    const TKelvaRecordKind &Kind() const { return FKind; }
    // Kind 3: the kind's manager caption when it has one.
    void FormNeedString(int Kind, QString &Text) override;

    // The criterion rows, in the order of the searchable fields.
    std::vector<TInspectorTextRow *> Criteria;

protected:
    QString NeedDataID() override;
    QString NeedDataName(bool Capitalised) override;
    // Every searchable field's criterion, joined with and; nothing with ShowAll.
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    void ClearParams() override;

private:
    const TKelvaRecordKind &FKind;
};

// A manager searched by a name and the active status: category "  Standard Criteria", "Name"
// (typed in upper case) and "Active Status". Its descendant turns them into the search.
class KVLIB_EXPORT TfrmKelvaNameStatusManager : public TfrmKelvaRecordKindManager {
    Q_OBJECT
    KV_CLASS(TfrmKelvaNameStatusManager, TfrmKelvaRecordKindManager)

public:
    TfrmKelvaNameStatusManager(TComponent *AOwner, const TKelvaRecordKind &Kind);
    ~TfrmKelvaNameStatusManager() override;

    TInspectorCategoryRow *catStandard = nullptr;
    TInspectorTextRow *rowName = nullptr;
    TInspectorPickRow *rowActiveStatus = nullptr;

protected:
    // The name blank, "Active Only", the focus on the name.
    void ClearParams() override;
};
