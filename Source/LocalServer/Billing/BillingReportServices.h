#pragma once

#include <memory>

class TLocalFileTransfers;
class TLocalGraphOperations;
class TLocalServer;
struct TLocalReportQuery;
class TTopProcedureOptions;

// The billing report service ("ReportsBillingSvc"): "TopProcedures" is the server's chart of
// the most used procedures, checked against the view right of "Top Procedures"; every other
// operation keeps the contract's not-supported answer until it is built.
void RegisterBillingReportServices(TLocalServer &Server,
                                   std::shared_ptr<TLocalFileTransfers> Transfers);
// The billing graph operations by name ("TopProcedures").
void RegisterBillingGraphOperations(TLocalGraphOperations &Graphs);
// The treatment lines of posted visits of the range, provider, location, facility and
// procedure type, per procedure: PROCEDURECODEID, PROCEDURECODE, PROCEDURECODENAME, VALUE (lines
// counted or quantities summed); most first, equal values by code, the first NumTopValues.
TLocalReportQuery TopProceduresQuery(const TTopProcedureOptions &Options);
