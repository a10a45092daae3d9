#pragma once

#include "KVSvrBilling_Intf.h"

#include <memory>

class TLibraryServices;
class TLocalServer;
struct TROServerSession;

// "BillingHistorySvc": the billing history a charge was sent or printed in, and the history
// a printed statement set records once its print job succeeded.
void RegisterBillingHistoryServices(TLibraryServices &library);

namespace BillingHistory {

// The history rows of one charge, newest first.
std::unique_ptr<TMWBillingHistoryItems>
ByTransaction(TLocalServer &server, TROServerSession &session, qint32 TransactionID);

// "Update History": one BillHist "T" (electronic statement) per statement of the set marked for
// printing and one BillHDt per charge line, in one transaction; a set already recorded is
// refused.
void AddByStatement(TLocalServer &server, TROServerSession &session, qint32 StatementID);

// After a print job succeeded: one BillHist "S" per statement printed (the batch's statements
// marked for printing, or the whole set for a batch of 0 or less), one BillHDt per charge line,
// and the batch marked printed, in one transaction. Each print is recorded: a reprint is mailed
// again.
void AddByPrintedStatement(TLocalServer &server, TROServerSession &session, qint32 StatementID,
                           qint32 StatementBatchID);

} // namespace BillingHistory
