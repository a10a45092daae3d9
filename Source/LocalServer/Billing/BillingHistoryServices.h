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

// One BillHist "S" per statement of the set, one BillHDt per charge line and the batches marked
// printed, in one transaction; a set already recorded is refused.
void AddByStatement(TLocalServer &server, TROServerSession &session, qint32 StatementID);

} // namespace BillingHistory
