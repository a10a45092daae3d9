#pragma once

#include "RTL/DateTime.h"

#include <QString>

#include <cstdint>

class QWidget;

// The one way the account views, the payment manager and the allocation grid add, open or delete
// a ledger transaction by its type letter (compared exactly: only the upper-case letters A, B, P,
// V and W act) without knowing which editor handles it. A payment goes to the full payment
// editor when it is spread over two or more transactions, is an insurance payment, or (to edit)
// has money left unapplied; else to the simple one. Each returns true once it reaches its end: a
// refused right or a declined question is the editor's, and a transaction whose type cannot be
// settled (no Trans row, or an empty type) opens nothing and says nothing.
namespace uTransactionManager {
bool AddTransactionMDI(std::int32_t PatientID, const QString &TransactionType, QWidget *ParentForm,
                       TDateTime TransactionDate);
bool EditTransactionMDI(std::int32_t TransactionID, std::int32_t DetailID,
                        const QString &TransactionType, QWidget *ParentForm);
bool DeleteTransaction(std::int32_t TransactionID, std::int32_t DetailID,
                       const QString &TransactionType, bool Verify, QWidget *ParentForm);

// Which payment editor a payment needs: true for the full one. With TransactionID 0 the payment's
// single transaction is looked up into it (none found: the full editor). Deleting leaves the
// unapplied amount out of the choice.
bool NeedsFullPaymentEditor(std::int32_t PaymentID, std::int32_t &TransactionID, bool Deleting);
} // namespace uTransactionManager
