#pragma once

#include "uKelvaSearchExGridDA.h"

#include <memory>

class TDrugFormularyManagerSearch;
class TInspectorCategoryRow;
class TInspectorPickRow;
class TZOLTSelectDataPickRowList;

// "Drug Formulary Manager": the practice's drug formularies, one per insurance company,
// searched by the company. Add and Edit open the editor registered for "DRUGFORMULARY".
class TfrmDrugFormularyManager : public TfrmKelvaSearchExGridDA {
    Q_OBJECT
    KV_CLASS(TfrmDrugFormularyManager, TfrmKelvaSearchExGridDA)

public:
    explicit TfrmDrugFormularyManager(TComponent *AOwner);
    ~TfrmDrugFormularyManager() override;

    void FormNeedString(int Kind, QString &Text) override;

    TInspectorCategoryRow *catStandard = nullptr;
    TInspectorPickRow *rowInsurance = nullptr;

    // The insurance chosen in the criteria; -1 for none.
    int ChosenInsuranceID() const;

protected:
    QString NeedDataID() override;
    QString NeedDataName(bool Capitalised) override;
    // A new search structure each time, handed to DrugFormularyManager.
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    // The first insurance company, the focus on its row.
    void ClearParams() override;

private:
    std::unique_ptr<TZOLTSelectDataPickRowList> FInsurances;
    std::unique_ptr<TDrugFormularyManagerSearch> FSearch;
};
