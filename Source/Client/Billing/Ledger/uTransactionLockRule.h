#pragma once

#include "uZOLTPermissionsInclude.h"

#include <QString>

// How a ledger editor opens an existing transaction: the rule every edit entry of the visit,
// payment, adjustment and write-off editors applies.
enum class TTransactionEditAccess { teaEdit, teaReadOnly, teaClosed };

// The questions the rule asks, so that a test answers them without a login or a server.
class ITransactionLockChecks {
public:
    virtual ~ITransactionLockChecks() = default;
    virtual bool GetPermission(const QString &Key, TZOLTPermissionFlag Flag, bool Silent) = 0;
    virtual bool TransactionIsLocked(int TransactionID) = 0;
};

// The login's permissions and the transaction service.
ITransactionLockChecks &DefaultTransactionLockChecks();

// With the edit right of "Transactions" (asked silently): editable, unless the server holds the
// transaction locked and the user lacks "EDITLOCKEDTRANS" (asked with the framework's message),
// then read-only. Without it: read-only with the view right (asked with the message), else
// closed. The lock is only asked of the server when the user could edit.
TTransactionEditAccess
TransactionEditAccess(int TransactionID,
                      ITransactionLockChecks &Checks = DefaultTransactionLockChecks());

inline constexpr char TransactionsPermission[] = "Transactions";
inline constexpr char EditLockedTransactionsPermission[] = "EDITLOCKEDTRANS";
inline constexpr char LockTransactionsPermission[] = "LOCKTRANSACTIONS";
