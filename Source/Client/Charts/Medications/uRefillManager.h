#pragma once

#include "uKelvaSearchExGridDA.h"

#include <memory>

class TInspectorCategoryRow;
class TInspectorDateRow;
class TRefillManagerSearch;

// "Refill Manager": the pharmacies' refill requests by the day they were sent; Edit opens the
// Refill Response window of the chosen request.
class TfrmRefillManager : public TfrmKelvaSearchExGridDA {
    Q_OBJECT
    KV_CLASS(TfrmRefillManager, TfrmKelvaSearchExGridDA)

public:
    explicit TfrmRefillManager(TComponent *AOwner);
    ~TfrmRefillManager() override;

    void FormNeedString(int Kind, QString &Text) override;

    TInspectorCategoryRow *catStandard = nullptr;
    TInspectorDateRow *rowStartDate = nullptr;
    TInspectorDateRow *rowEndDate = nullptr;

protected:
    QString NeedDataID() override;
    QString NeedDataName(bool Capitalised) override;
    // A new search structure each time, handed to RefillManager.
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    // Both dates today, the focus on the start date.
    void ClearParams() override;
    // No editor is registered for the data ID: the response window, for the row's key.
    void Edit() override;

private:
    std::unique_ptr<TRefillManagerSearch> FSearch;
};
