#pragma once

#include "RTL/Currency.h"
#include "RTL/DateTime.h"

#include <QList>
#include <QString>

#include <map>
#include <memory>
#include <vector>

// What the payers before this one did with a visit: the insurance payments posted against it,
// each with its parts per charge line, and the adjustment codes and write-offs recorded with
// them. Read through the database layer on "DBMain". In a namespace of their own: the ledger
// row class of the Account tab is a TTransaction too, and the billing contract has a TClaims.
namespace ClaimDataObj {

class TInsurancePayment;

class TTransaction {
public:
    virtual ~TTransaction() = default;
    int TransID = 0;
    TDateTime TransDate;
    Currency TransAmount;
};

class TPayment : public TTransaction {
public:
    int ID = 0;
    QString PaymentType;
    // Zero when the payment has none.
    TDateTime CheckDate;
    // Who paid: "C" an insurance company, "G" an insurance group; PaidByID names it.
    QString PaidBy;
    int PaidByID = 0;
};

class TSubTransaction {
public:
    virtual ~TSubTransaction() = default;
    int SubTransID = 0;
    TDateTime SubTransDate;
    Currency SubTransAmount;
    // The charge line this part of the payment applies to.
    int LinkedSubTransactionID = 0;
};

class TPaymentSub : public TSubTransaction {};

class TInsurancePaymentSub : public TPaymentSub {
public:
    TInsurancePayment *InsurancePayment = nullptr;
};

// An owning list in load order.
template <class T> class TClaimObjectList {
public:
    int Count() const { return int(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }
    T *Items(int Index) const { return FItems.at(size_t(Index)).get(); }
    T *First() const { return FItems.empty() ? nullptr : FItems.front().get(); }
    T *Last() const { return FItems.empty() ? nullptr : FItems.back().get(); }
    T *Add() { return FItems.emplace_back(std::make_unique<T>()).get(); }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    std::vector<std::unique_ptr<T>> FItems;
};

class TInsurancePaymentSubList : public TClaimObjectList<TInsurancePaymentSub> {
public:
    // The first sub-line on that charge line, or nullptr.
    TInsurancePaymentSub *FindByLinkedSubTransID(int LinkedSubTransID) const;
    // That first sub-line's amount, 0 when there is none.
    Currency GetAmountByLinkedSubTransID(int LinkedSubTransID) const;
    // Every sub-line on that charge line added up (a payment may apply twice to one line).
    Currency SumByLinkedSubTransID(int LinkedSubTransID) const;
};

class TInsurancePayment : public TPayment {
public:
    TInsurancePaymentSubList LineItems;
};

class TInsurancePaymentList : public TClaimObjectList<TInsurancePayment> {};

class TClaimData {
public:
    // The insurance payments of the visit whose TRANS row is VisTransID, by their posting date.
    void LoadDataByID(int VisTransID);
    TInsurancePaymentList OtherInsurancePayments;
};

// Reads the insurance payments of a visit with their parts.
class TdatClaimDataObj {
public:
    // None for a VisTransID of 0 or less.
    void LoadInsurancePayments(int VisTransID, TInsurancePaymentList &Payments);
    // The payments of every payer, the patient's included, applied to those charge lines, as a
    // positive amount: their payment rows only, without write-offs or adjustments.
    static Currency AmountPaidOnLines(const QList<int> &LinkedSubTransIDs);
};

class TClaims {
public:
    TClaims();
    ~TClaims();
    // Replaces the claim data with the insurance payments of that visit.
    void TempLoadData(int VisTransID);
    TClaimData *ClaimData() const { return FClaimData.get(); }

private:
    std::unique_ptr<TdatClaimDataObj> FData;
    std::unique_ptr<TClaimData> FClaimData;
};

// The adjustment (CAS) codes and insurance write-offs a payment recorded, line by line.
class TANSI837Data {
public:
    struct TAdjCode {
        QString GroupCode;
        QString AdjustmentCode;
        Currency AdjustmentAmount;
        // 0: the payment's claim-level adjustment.
        int LinkedSubTransactionID = 0;
        int TransactionID = 0;
    };
    // Every row of the payment's TRANS row, in the order they were recorded; the writer picks
    // a line's (or the claim's, line 0) in memory.
    std::vector<TAdjCode> AdjCodes(int TransactionID);
    // The write-offs of TransactionType posted with the payment, added up per charge line
    // (negative, as the ledger keeps them).
    std::map<int, Currency> InsWriteOffs(int TransactionID,
                                         const QString &TransactionType = QStringLiteral("W"));
};

} // namespace ClaimDataObj

using ClaimDataObj::TANSI837Data;
using ClaimDataObj::TClaimData;
using ClaimDataObj::TdatClaimDataObj;
using ClaimDataObj::TInsurancePayment;
using ClaimDataObj::TInsurancePaymentList;
using ClaimDataObj::TInsurancePaymentSub;
using ClaimDataObj::TInsurancePaymentSubList;
