/*
 * Decides whether a transaction opens for editing, read-only or not at all. TransactionEditAccess
 * asks its questions through ITransactionLockChecks in a fixed order and stops once the answer is
 * settled; the default implementation passes them to the login's permission check and the
 * transaction service.
 */
#include "uTransactionLockRule.h"
#include "uTransactionSvcClient.h"

namespace {

class TLoginTransactionLockChecks final : public ITransactionLockChecks {
public:
    bool GetPermission(const QString &Key, TZOLTPermissionFlag Flag, bool Silent) override {
        return ZOLTCheckPermission(QStringLiteral("TransactionEditAccess"), Key, Flag, Silent);
    }
    bool TransactionIsLocked(int TransactionID) override {
        // The leading :: picks the free function; without it the method would call itself
        // endlessly.
        return ::TransactionIsLocked(TransactionID);
    }
};

} // namespace

ITransactionLockChecks &DefaultTransactionLockChecks() {
    // Made on the first call and kept until the program ends, so the returned reference can serve
    // as a default argument.
    static TLoginTransactionLockChecks Checks;
    return Checks;
}

TTransactionEditAccess TransactionEditAccess(int TransactionID, ITransactionLockChecks &Checks) {
    const QString Transactions = QLatin1String(TransactionsPermission);
    if (Checks.GetPermission(Transactions, TZOLTPermissionFlag::perEdit, true)) {
        if (Checks.TransactionIsLocked(TransactionID) &&
            !Checks.GetPermission(QLatin1String(EditLockedTransactionsPermission),
                                  TZOLTPermissionFlag::perView, false))
            return TTransactionEditAccess::teaReadOnly;
        return TTransactionEditAccess::teaEdit;
    }
    if (Checks.GetPermission(Transactions, TZOLTPermissionFlag::perView, false))
        return TTransactionEditAccess::teaReadOnly;
    return TTransactionEditAccess::teaClosed;
}
