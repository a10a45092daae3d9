#pragma once

#include <QtGlobal>

class QString;
class TLocalServer;
struct TROServerSession;

// The billing admin tools' repairs of one patient's records ("LegacySvc"). Each runs in one
// transaction and answers the number of rows it fixed; the session needs the tool's execute
// right ("Admin Tools - Remove Orphaned Subtransactions", "Admin Tools - Fix Phantom Insurance"),
// else EZOLTPermissionDenied, logged.
namespace BillingRepairs {

// Lines of the patient's ledger that apply to another line (LinkedSubTransactionID) and should
// not be there: their transaction is gone, the line they apply to is gone, or their transaction
// is not linked to the charge of that line (a payment taken off the charge, say). Each would
// still count against the charge when its owed figures are computed. They go with their owed
// amounts.
qint32 RemoveOrphanedSubtransactions(TLocalServer &server, const TROServerSession &session,
                                     qint32 patientID);

// Links of the patient's coverage periods to a policy that no longer exists: the insurance
// windows do not show them (they join the policy), yet the ledger counts the period as insured.
qint32 FixPhantomInsurance(TLocalServer &server, const TROServerSession &session, qint32 patientID);

} // namespace BillingRepairs
