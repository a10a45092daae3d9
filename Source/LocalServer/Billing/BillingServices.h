#pragma once

#include <memory>

class TLocalFileTransfers;
class TLocalServer;

// The billing library "KVSvrBilling" on the local server: its services behind the login (the
// report service apart, in BillingReportServices), each
// on the contract's default implementation, so that every operation this server has not built
// answers "The operation <Svc>.<Op> is not supported by this server" and an issue that builds one
// overrides that handler alone. The 13 data services answer the data operations from the generic
// table service over their tables: VisitSvc's PastProcedures and PastDiagCodes (a patient's
// visits, read with the "Transactions" right) and ProcedureSvcBilling's PROCNDCByProcCode (a
// procedure's NDC presets, with the "Procedure Codes" right); the other windows' tables come with
// those windows. The library is offered to the login's plug-in check.
// Files it hands to clients (statement exports) go on transfers' queue.
void RegisterBillingServices(TLocalServer &server, std::shared_ptr<TLocalFileTransfers> transfers);

// The plug-in ID under which the billing module asks for the library.
inline constexpr const char *BillingLibraryPlugInID = "794590D88E854E2ABC3353C2689FBE7D";
