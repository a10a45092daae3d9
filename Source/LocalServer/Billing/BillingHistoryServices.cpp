/*
 * Answers the billing history calls by handing them, with the server and the caller's session, to
 * the free functions of BillingHistory; the class holds no data of its own, so the rules for
 * rights, transactions and refusals lie in those functions.
 */
#include "BillingHistoryServices.h"

#include "LibraryServices.h"

namespace {

class TBillingHistoryService final : public TBillingHistorySvc_DefaultImpl {
public:
    TBillingHistoryService(TLocalServer &server, TROServerSession &session)
        : FServer(server)
        , FSession(session) {}

    std::unique_ptr<TMWBillingHistoryItems>
    BillingHistoryByTransactionID(qint32 TransactionID) override {
        return BillingHistory::ByTransaction(FServer, FSession, TransactionID);
    }

    void AddBillingHistoryByStatement(qint32 StatementID) override {
        BillingHistory::AddByStatement(FServer, FSession, StatementID);
    }

    void AddBillingHistoryByPrintedStatement(qint32 StatementID, qint32 StatementBatchID) override {
        BillingHistory::AddByPrintedStatement(FServer, FSession, StatementID, StatementBatchID);
    }

private:
    // Both are references the service does not own, so the server and the session have to outlive
    // it.
    TLocalServer &FServer;
    TROServerSession &FSession;
};

} // namespace

void RegisterBillingHistoryServices(TLibraryServices &library) {
    library.Plain<TBillingHistoryService>("BillingHistorySvc");
}
