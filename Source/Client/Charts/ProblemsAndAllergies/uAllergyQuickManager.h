#pragma once

#include "uKelvaRecordKindManager.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTSearchExBase.h"

class TAllergyQuickSvcClient;
class TInspectorCategoryRow;
class TInspectorTextRow;
struct TKelvaRecordKind;

// "ALLERGYQUICK": the quick allergy names of "AllergyQuickSvc", edited with the quick allergy
// editor.
const TKelvaRecordKind &AllergyQuickRecordKind();

// "Allergy Quick Manager": the practice's quick allergy names found by a part of the name in
// any letter case, the typed text matched literally. Add, Edit and Delete go to the quick allergy
// editor; any "ALLERGYQUICK" change searches again.
class TfrmAllergyQuickManager : public TfrmKelvaRecordKindManager {
    Q_OBJECT
    KV_CLASS(TfrmAllergyQuickManager, TfrmKelvaRecordKindManager)

public:
    explicit TfrmAllergyQuickManager(TComponent *AOwner);
    ~TfrmAllergyQuickManager() override;

    TInspectorCategoryRow *catStandard = nullptr;
    TInspectorTextRow *rowAllergyName = nullptr;

protected:
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    // The name blank and focused.
    void ClearParams() override;
    void Add() override;
    void Edit() override;
    void Delete() override;

private:
    // The service while the window lives.
    TAllergyQuickSvcClient *FAllergyQuickSvc = nullptr;
};

// The navigator item "Allergy Quicks": the open manager to the front, else a new one managing.
class TAllergyQuickManagerWrapper : public TZOLTSearchExPlugInWrapper {
public:
    TAllergyQuickManagerWrapper();
    void Execute(const QString &CustomStrData) override;
};

namespace uAllergyQuickManager {
// The navigator item "Allergy Quicks".
TZOLTPlugInFactoryProc CreatePlugInItem();
} // namespace uAllergyQuickManager
