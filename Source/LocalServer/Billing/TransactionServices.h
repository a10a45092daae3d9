#pragma once

#include <QString>

class TLibraryServices;
class TLocalServer;
class TSqlExecutor;
struct TROServerSession;

// The billing library's "TransactionSvc": the five lock operations. Locking through a day marks
// in one statement every posted visit, payment, adjustment, write-off and miscellaneous charge
// dated on or before it (estimates stay open, and the claim transactions follow their charge and
// are recalculated with every payment, so they stay open) and keeps the latest such day for
// GetLockedThroughDate; locking, unlocking and locking through need "LOCKTRANSACTIONS" (its view
// bit, as the lock window asks), IsTransactionLocked a login. PaymentManager reads the payments
// its search names (the view bit of "Transactions"; an amount bound that is no number is refused
// by its row's name). DeleteTransactionGroup stays not supported: no table holds a group.
void RegisterTransactionSvc(TLibraryServices &library);

// Whether the session holds "EDITLOCKEDTRANS" (its view bit, as the editors ask).
bool SessionMayEditLockedTransactions(TLocalServer &server, const TROServerSession &session);
QString EditLockedTransactionsKey();

// The clients' SQL on this executor: a locked Trans row, and the rows hanging off it (its lines,
// its visit with the visit's treatments, notes and claim codes, its adjustment, write-off or
// miscellaneous charge), take no insert, change or delete unless the session may edit locked
// transactions; a statement that writes the values they hold already passes. TransactionLocked
// itself is written by the lock operations alone. The owed amounts (TranPaid, SubTPaid) are not
// guarded: every payment on an old charge recalculates them.
void PrepareLockedTransactionSql(TSqlExecutor &executor);
