#pragma once

#include <memory>

class TLocalFileTransfers;
class TLocalGraphOperations;
class TLocalReportOperations;
class TLocalServer;
struct TLocalReportQuery;
struct TROServerSession;
class TTopProcedureOptions;
class QString;

// The billing report service ("ReportsBillingSvc"): every report and graph it answers passes
// CheckBillingReportRight first; "DepositSlip", "ProcedureAnalysis", "PaymentList",
// "DepositList", "RemitList", "WriteOffReport", "EstimateList", "AdjustmentReport",
// "AllowablesByProcedureReport", "BillingHistoryReport", "ProcedurePaidReport",
// "LossPreventionReport" and "MeaningfulUseEligiblityReport" are grouped lists, "TopProcedures"
// and "NumberOfVisits" charts; every other operation keeps the contract's not-supported answer.
void RegisterBillingReportServices(TLocalServer &Server,
                                   std::shared_ptr<TLocalFileTransfers> Transfers);
// Raises EZOLTPermissionDenied (and logs it) when Name is a billing report whose key's view
// right the session's group lacks.
void CheckBillingReportRight(TLocalServer &Server, const QString &Name, TROServerSession &Session);
// The billing report and graph operations by name.
void RegisterBillingReportOperations(TLocalReportOperations &Reports);
void RegisterBillingGraphOperations(TLocalGraphOperations &Graphs);
// The treatment lines of posted visits of the range, provider, location, facility and
// procedure type, per procedure: PROCEDURECODEID, PROCEDURECODE, PROCEDURECODENAME, VALUE (lines
// counted or quantities summed); most first, equal values by code, the first NumTopValues.
TLocalReportQuery TopProceduresQuery(const TTopProcedureOptions &Options);
