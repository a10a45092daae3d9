#include "BillingHistoryServices.h"

// Stand-in until the printed statement is built.
void BillingHistory::AddByStatement(TLocalServer &, TROServerSession &, qint32 StatementID) {
    TBillingHistorySvc_DefaultImpl().AddBillingHistoryByStatement(StatementID);
}
