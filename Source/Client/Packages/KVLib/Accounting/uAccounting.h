#pragma once

#include "KVLibGlobal.h"

#include "RTL/Currency.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

// The accounting routines that keep the stored money figures of the charges in step with their
// payments, adjustments, write-offs and responsibility: what the patient, the insurances and the
// employer still owe on each line, the insurance claim transaction of each insurance order and
// the employer claim transaction. Everything is plain SQL through the database layer, inside
// one transaction: a run that fails stores nothing. The same code runs on the client (its
// statements batched until the commit) and inside the local server, where a save and the
// recalculation of what it wrote are one server transaction.

// One entry of the list handed to UpdateTransactions.
struct TUpdateTransaction {
    int TransactionID = 0;
};

// One entry of the list handed to UpdatePatientBalances.
struct TUpdatePatientBalance {
    int PatientID = 0;
};

// A visit line that insurance is billed for, and what it owes on it.
struct TInsuranceClaimItem {
    int SubTransactionID = 0;
    Currency SubTransactionAmount;
    bool Processed = false;
};

// What one insurance order is billed for on a charge.
struct TInsuranceClaim {
    Currency ClaimAmount;
    int InsuranceOrderID = 0;
    std::vector<TInsuranceClaimItem> ClaimItems;
    bool Processed = false;
};

struct TEmployerRespItem {
    int SubTransactionID = 0;
    Currency SubTransactionAmount;
    bool Processed = false;
};

// What the employer is billed for on an employer visit.
struct TEmployerResp {
    Currency EmpRespAmount;
    std::vector<TEmployerRespItem> EmpRespItems;
    bool Processed = false;
};

// What shows the progress of a run of two or more entries: Run calls Work under it and hands
// Work's error on to its caller; Progress moves its gauge (percent done).
class KVLIB_EXPORT IAccountingProgress {
public:
    virtual ~IAccountingProgress() = default;
    virtual void Run(const QString &Caption, const std::function<void()> &Work) = 0;
    virtual void Progress(int Percent) = 0;
};

// Makes the progress shown for a run; empty, or answering null, where there is no screen. The
// client library sets its progress window.
KVLIB_EXPORT std::function<std::unique_ptr<IAccountingProgress>()> &AccountingProgressFactory();
// The next key of a table's key field (a new claim's rows): the client asks the server's
// counters, the server draws them inside the run's own transaction.
KVLIB_EXPORT std::function<int(const QString &FieldName, const QString &TableName)> &
AccountingNextKey();

class KVLIB_EXPORT TAccounting {
public:
    TAccounting();
    ~TAccounting();
    TAccounting(const TAccounting &) = delete;
    TAccounting &operator=(const TAccounting &) = delete;

    // Recomputes the owed figures and the claim transactions of each charge of the list, in one
    // transaction (the caller's, when one is open). Two or more entries run under the progress
    // window "Updating Transactions..."; an error closes it and reaches the caller all the same,
    // and nothing of the run is stored.
    void UpdateTransactions(const std::vector<TUpdateTransaction> &TransactionList);
    void UpdateSingleTransaction(int TransactionID);
    // Every posted charge (visits and misc charges) of the patient, one after the other.
    void UpdateAllPatientTransactions(int PatientID);

    // The patient's and the family's BALANCE rows, written together in one transaction. Two or
    // more entries run under the progress window "Updating Patient Balances...".
    void UpdatePatientBalances(const std::vector<TUpdatePatientBalance> &PatientList);
    void UpdateSinglePatientBalance(int PatientID);

    // Deletes a transaction with its lines, detail row and owed totals; a charge's linked
    // transactions go with it, except its payments, which stay, detached. Returns true.
    static bool RemoveTransactionSQL(int TransactionID);
    static bool RemoveSubTransactionsSQL(int TransactionID);
    // The transaction's type, upper-cased, and detail ID; false when it is missing or the look-up
    // failed.
    static bool LookupTransactionType(int TransactionID, QString &TransactionType, int &DetailID);

    // Fired before each entry of a run is worked (index from 0, and the count). A handler that
    // raises ends the run as any other error does.
    std::function<void(int Index, int Count)> OnProgress;
    // When false, runs of two or more entries do not open the progress window (programs without
    // a screen, batch work). True by default.
    bool UseProgressWindow = true;

private:
    void ProcessTransactions();
    void ProcessPatientBalances();
    // Runs Work directly for one entry, under the progress window for more; the window's
    // error is handed on to the caller.
    void RunWork(int Count, const QString &Caption, const std::function<void()> &Work);
    void SetStepProgress(int Index, int Count);

    const std::vector<TUpdateTransaction> *FTransactionList = nullptr;
    const std::vector<TUpdatePatientBalance> *FPatientList = nullptr;
    IAccountingProgress *FProgress = nullptr;
};
