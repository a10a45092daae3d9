#pragma once

// The rows of a patient's Account tab: every posted transaction, grouped under the charge it
// belongs to, and the payments not applied to any charge. Read on "DBMain" in a few joined
// statements (the rows with their detail records and owed totals, then the patient's coverage
// for the claims), IDs bound as parameters.

#include "RTL/Currency.h"
#include "RTL/DateTime.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

enum class TCentralAccountView { cavAllTransactions, cavSubTransactions };

// One grid row.
class TTransaction {
public:
    std::int32_t TransactionID = 0;
    TDateTime TransactionDate;
    // A adjustment, B miscellaneous charge, E employer responsibility, I insurance claim,
    // P payment, V visit, W write-off.
    QString TransactionType;
    QString TransactionTypeName;
    Currency TransactionAmount;
    // The charge the row belongs to; a charge's own ID.
    std::int32_t LinkedTransactionID = 0;
    // The charge's date: the group key (0: no group).
    TDateTime LinkedTransactionDate;
    std::int32_t DetailID = 0;
    QString Description;
    TDateTime PaymentCheckDate;
    Currency PaymentAmount;
    std::int32_t InsuranceID = 0;
    QString ClaimStatus;
    bool CorrectedClaim = false;
    bool VoidedClaim = false;
    bool HasComments = false;
    std::int32_t DoctorID = 0;
    QString DoctorName;
    Currency PatientOwes;
    Currency InsuranceOwes;
    Currency EmployerOwes;
    bool Locked = false;

    bool IsCharge() const;
};

using TTransactionList = std::vector<std::unique_ptr<TTransaction>>;

// Negative puts L first: rows without a group first (latest first), then the groups latest
// first, the charge heading its group.
int CompareTransactions(const TTransaction &L, const TTransaction &R);
// Each row's group date from the charge it names; a charge's own date.
void DateTransactionGroups(TTransactionList &Rows);
// Stable, so rows the comparison holds equal keep the order they were read in.
void SortTransactions(TTransactionList &Rows);

class TCentralAccountLedger {
public:
    // Text and percentage of a running load.
    using TProgress = std::function<void(const QString &Text, int Position)>;

    // ID -1: all the patient's posted rows; else the rows of that group (the charge and every
    // row linked to it) replace the ones shown. Dated and sorted afterwards.
    void LoadTransactions(std::int32_t PatientID, std::int32_t ID, const TProgress &Progress = {});
    // The payments applied to no charge, latest first; ID -1 all, else that one.
    void LoadPrepayments(std::int32_t PatientID, std::int32_t ID);

    TTransactionList &Linked() { return FLinked; }
    TTransactionList &Prepay() { return FPrepay; }
    const TTransactionList &Linked() const { return FLinked; }
    const TTransactionList &Prepay() const { return FPrepay; }
    // Statements run since the ledger was made.
    int StatementCount() const { return FStatements; }

private:
    TTransactionList FLinked;
    TTransactionList FPrepay;
    int FStatements = 0;
};
