#include "BillingHistoryServices.h"

// Stand-in until the billing history panel is built.
std::unique_ptr<TMWBillingHistoryItems>
BillingHistory::ByTransaction(TLocalServer &, TROServerSession &, qint32 TransactionID) {
    return TBillingHistorySvc_DefaultImpl().BillingHistoryByTransactionID(TransactionID);
}
