#pragma once

#include "uKelvaSearchExGridDA.h"

#include <cstdint>
#include <memory>

class TInspectorButtonRow;
class TInspectorCategoryRow;
class TInspectorCheckRow;
class TInspectorDateRow;
class TInspectorTextRow;
class TPaymentManagerSearch;

// "Payment Manager": every payment of the practice that the transaction service's
// PaymentManager finds for the criteria, sent as one search structure (the amounts as typed: the
// server reads them, and refuses one that is no number). Add, Edit and Delete go through the
// transaction manager, which picks the payment editor; a saved payment refreshes the results.
class TfrmPaymentManager : public TfrmKelvaSearchExGridDA {
    Q_OBJECT
    KV_CLASS(TfrmPaymentManager, TfrmKelvaSearchExGridDA)

public:
    explicit TfrmPaymentManager(TComponent *AOwner);
    ~TfrmPaymentManager() override;

    void FormNeedString(int Kind, QString &Text) override;
    // 45 a payment saved, 63 an open payment editor closed unsaved: the results again.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

    // Below 1: any user ("< Any >"); else the user, shown by name ("Unknown" for none).
    void SetUser(std::int32_t ID, const QString &Name);
    std::int32_t SelectedUserID() const { return FSelectedUserID; }
    // The search the last query sent; nullptr before the first.
    const TPaymentManagerSearch *Search() const { return FSearch.get(); }

    TInspectorCategoryRow *catStandard = nullptr;
    TInspectorDateRow *rowStartDate = nullptr;
    TInspectorDateRow *rowEndDate = nullptr;
    TInspectorCategoryRow *catPaymentTypes = nullptr;
    TInspectorCheckRow *rowCash = nullptr;
    TInspectorCheckRow *rowCheck = nullptr;
    TInspectorCheckRow *rowCreditCard = nullptr;
    TInspectorCheckRow *rowInsurance = nullptr;
    TInspectorCategoryRow *catUnapplied = nullptr;
    TInspectorTextRow *rowUnappliedGreater = nullptr;
    TInspectorTextRow *rowUnappliedLess = nullptr;
    TInspectorCategoryRow *catPaymentAmount = nullptr;
    TInspectorTextRow *rowNumber = nullptr;
    TInspectorTextRow *rowAmountGreater = nullptr;
    TInspectorTextRow *rowAmountLess = nullptr;
    TInspectorButtonRow *rowCreatedBy = nullptr;

protected:
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    void ClearParams() override;
    void Add() override;
    void Edit() override;
    void Delete() override;

private:
    class TUserReceiver;

    std::unique_ptr<TPaymentManagerSearch> FSearch;
    std::unique_ptr<TUserReceiver> FUserReceiver;
    std::int32_t FSelectedUserID = -1;
};
