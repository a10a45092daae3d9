#include "BillingServices.h"

#include "AuditTrailServices.h"
#include "AuthorizationServices.h"
#include "BillingHistoryServices.h"
#include "ClaimProfileServices.h"
#include "ClaimServices.h"
#include "FinanceChargeServices.h"
#include "InsuranceReasonServices.h"
#include "ProcedureBillingServices.h"
#include "RemitServices.h"
#include "RemitRemarkServices.h"
#include "StatementServices.h"
#include "TransactionServices.h"

#include "LibraryServices.h"
#include "LocalPlugIns.h"
#include "LocalServer.h"
#include "SqlExecutor.h"

#include "KVSvrBilling_Intf.h"
#include "ProcedureSvcBillingSchemaClient_Intf.h"
#include "VisitSchemaClient_Intf.h"
#include "uZOLTPlugInCheckList.h"

#include <QRegularExpression>

#include <deque>

namespace {

// The kinds live as long as the server: RegisterRecordKind keeps a reference.
std::deque<TLocalRecordKind> &BillingKinds() {
    static std::deque<TLocalRecordKind> kinds;
    return kinds;
}

// A patient's visit transactions of one kind (VISITTRANSACTIONTYPE, "V") dated within a range of
// days, their provider and location joined; a visit transaction's DetailID is its visit.
const char *const PastVisitsFrom =
    "FROM Trans tr LEFT JOIN Doctors d ON d.DoctorID = tr.DoctorID LEFT JOIN LOCATIONS l ON "
    "l.LOCATIONID = tr.LocationID ";
const char *const PastVisitsWhere =
    "WHERE tr.PatientID = :PATIENTID AND tr.TransactionType = :VISITTRANSACTIONTYPE AND "
    "tr.TransactionDate >= :STARTDATE AND tr.TransactionDate < :ENDDATE + 1 ";
const char *const PastVisitsColumns = "tr.TransactionDate AS TRANSACTIONDATE, d.FirstName AS "
                                      "FIRSTNAME, d.MiddleName AS MIDDLENAME, d.LastName AS "
                                      "LASTNAME, l.LOCATIONNAME AS LOCATIONNAME";

// The billed procedures of the visits, newest first.
TDAServerTable PastProceduresTable() {
    TDAServerTable table;
    table.Name = QStringLiteral("PastProcedures");
    table.Source = QStringLiteral("SELECT t.TreatmentID AS TREATMENTID, ") +
                   QLatin1String(PastVisitsColumns) +
                   QStringLiteral(", p.ProcedureCode AS PROCEDURECODE, p.ProcedureCodeName AS "
                                  "PROCEDURECODENAME ") +
                   QLatin1String(PastVisitsFrom) +
                   QStringLiteral("JOIN Treatmnt t ON t.VisitID = tr.DetailID LEFT JOIN ProcCode "
                                  "p ON p.ProcedureCodeID = t.ProcedureCodeID ") +
                   QLatin1String(PastVisitsWhere) +
                   QStringLiteral("ORDER BY tr.TransactionDate DESC, t.TreatmentID");
    table.Fields = SchemaServerFields(VisitSchemaClient::PastProceduresFields);
    return table;
}

// The twelve diagnosis codes of each visit, newest first.
TDAServerTable PastDiagCodesTable() {
    QString codes, joins;
    for (int i = 1; i <= 12; ++i) {
        codes += QStringLiteral(", c%1.DiagnosisCode AS DIAGNOSISCODE%1").arg(i);
        joins += QStringLiteral("LEFT JOIN DiagCode c%1 ON c%1.DiagnosisCodeID = "
                                "v.DiagnosisCodeID%1 ")
                     .arg(i);
    }
    TDAServerTable table;
    table.Name = QStringLiteral("PastDiagCodes");
    table.Source = QStringLiteral("SELECT tr.TransactionID AS TRANSACTIONID, v.VisitID AS "
                                  "VISITID, ") +
                   QLatin1String(PastVisitsColumns) + codes + u' ' + QLatin1String(PastVisitsFrom) +
                   QStringLiteral("JOIN Visits v ON v.VisitID = tr.DetailID ") + joins +
                   QLatin1String(PastVisitsWhere) +
                   QStringLiteral("ORDER BY tr.TransactionDate DESC, tr.TransactionID");
    table.Fields = SchemaServerFields(VisitSchemaClient::PastDiagCodesFields);
    return table;
}

// An NDC is 11 digits (5-4-2, no dashes); its quantity has one of the five qualifiers.
void CheckNDCPreset(TDARuleRow &row) {
    if (row.ChangeType() == TDAChangeType::ctDelete)
        return;
    static const QRegularExpression digits(QStringLiteral("^[0-9]{11}$"));
    const QString number = row.Value(QStringLiteral("NDCNUMBER")).AsString();
    if (!row.IsBlank(QStringLiteral("NDCNUMBER")) && !digits.match(number).hasMatch())
        row.AddIssue(QStringLiteral("NDCNUMBER"),
                     QStringLiteral("The NDC number must be 11 digits (5-4-2) without dashes."));
    const QString qualifier = row.Value(QStringLiteral("NDCQUANTITYQUAL")).AsString();
    if (!row.IsBlank(QStringLiteral("NDCQUANTITYQUAL")) &&
        !QStringList{"F2", "GR", "ME", "ML", "UN"}.contains(qualifier))
        row.AddIssue(QStringLiteral("NDCQUANTITYQUAL"),
                     QStringLiteral("The NDC quantity qualifier must be F2, GR, ME, ML or UN."));
    if (row.Value(QStringLiteral("PROCEDURECODEID")).IsNull())
        row.AddIssue(QStringLiteral("PROCEDURECODEID"),
                     QStringLiteral("An NDC preset belongs to a procedure code."));
}

// The NDC presets of one procedure code, by name; the procedure editor's page writes them.
TDAServerTable PROCNDCByProcCodeTable() {
    TDAServerTable table;
    table.Name = QStringLiteral("PROCNDCByProcCode");
    table.Source = QStringLiteral(
        "SELECT PROCEDURENDCID, PROCEDURECODEID, NDCNAME, NDCNUMBER, NDCQUANTITYQUAL, "
        "NDCQUANTITY, NDCUNITPRICE FROM PROCNDC WHERE PROCEDURECODEID = :PROCEDURECODEID ORDER BY "
        "NDCNAME, PROCEDURENDCID");
    table.UpdateTable = QStringLiteral("PROCNDC");
    table.KeyFields = {QStringLiteral("PROCEDURENDCID")};
    table.Fields = SchemaServerFields(ProcedureSvcBillingSchemaClient::PROCNDCByProcCodeFields);
    table.Rules.push_back(CheckNDCPreset);
    return table;
}

// The posted visits an employer still owes on (more than a cent), of the patients who worked for
// it on the visit's day. A visit within the periods of two employers is the one's whose name
// sorts first, as the employer statements count it, so that no visit is billed twice.
TDAServerTable EmployerBalanceTable() {
    using T = TDADataType;
    TDAServerTable table;
    table.Name = QStringLiteral("EmployerBalance");
    table.Source = QStringLiteral(
        "SELECT t.TransactionID AS TRANSACTIONID, t.TransactionDate AS TRANSACTIONDATE, "
        "t.TransactionAmount AS TRANSACTIONAMOUNT, tp.EmployerOwes AS EMPLOYEROWES, t.PatientID "
        "AS PATIENTID, p.FirstName AS FIRSTNAME, p.MiddleName AS MIDDLENAME, p.LastName AS "
        "LASTNAME, d.FirstName AS DOCTORFIRSTNAME, d.MiddleName AS DOCTORMIDDLENAME, d.LastName "
        "AS DOCTORLASTNAME FROM Trans t JOIN TranPaid tp ON tp.TransactionID = t.TransactionID "
        "JOIN Patients p ON p.PatientID = t.PatientID LEFT JOIN Doctors d ON d.DoctorID = "
        "t.DoctorID WHERE t.TransactionType = 'V' AND t.PostStatus = 'P' AND tp.EmployerOwes > "
        "0.01 AND (SELECT h.EmployerID FROM PatEmpHi h JOIN Employers e ON e.EmployerID = "
        "h.EmployerID WHERE h.PatientID = t.PatientID AND CAST(h.StartDate AS INTEGER) <= "
        "CAST(t.TransactionDate AS INTEGER) AND (h.EndDate IS NULL OR CAST(h.EndDate AS INTEGER) "
        ">= CAST(t.TransactionDate AS INTEGER)) ORDER BY e.EmployerName, e.EmployerID LIMIT 1) = "
        "CAST(:EmployerID AS INTEGER) ORDER BY t.TransactionDate, t.TransactionID");
    table.KeyFields = {QStringLiteral("TRANSACTIONID")};
    table.Fields = {ReadOnlyField("TRANSACTIONID", T::datInteger),
                    ReadOnlyField("TRANSACTIONDATE", T::datDateTime),
                    ReadOnlyField("TRANSACTIONAMOUNT", T::datCurrency),
                    ReadOnlyField("EMPLOYEROWES", T::datCurrency),
                    ReadOnlyField("PATIENTID", T::datInteger),
                    ReadOnlyField("FIRSTNAME", T::datString, 15),
                    ReadOnlyField("MIDDLENAME", T::datString, 15),
                    ReadOnlyField("LASTNAME", T::datString, 20),
                    ReadOnlyField("DOCTORFIRSTNAME", T::datString, 15),
                    ReadOnlyField("DOCTORMIDDLENAME", T::datString, 15),
                    ReadOnlyField("DOCTORLASTNAME", T::datString, 20)};
    return table;
}

} // namespace

void RegisterBillingServices(TLocalServer &server, std::shared_ptr<TLocalFileTransfers> transfers) {
    server.Dispatcher().RegisterInvokers(KVSvrBilling_Invokers());
    // A visit and what hangs off it are written with the session's "Transactions" rights: the
    // visit row by its action, its lines, notes, codes and claim codes with add or edit.
    TSqlExecutor::GuardTable(QStringLiteral("Visits"), QStringLiteral("Transactions"), true);
    for (const char *table : {"Treatmnt", "TreatmntNotes", "TreatTOS", "TreatPOS", "VISITVALCODES",
                              "VISITCONDCODES", "VISITCONDITIONS"})
        TSqlExecutor::GuardTable(QLatin1String(table), QStringLiteral("Transactions"), false);
    // The remark dictionary's links to deny reasons preset posted lines: edited with the
    // rights of Transactions.
    TSqlExecutor::GuardTable(QStringLiteral("RemitsRK"), QStringLiteral("Transactions"), true);
    // The ledger itself: a charge, payment, adjustment or write-off row by its action, the lines
    // and insurance adjustment codes under it with add or edit.
    TSqlExecutor::GuardTable(QStringLiteral("Trans"), QStringLiteral("Transactions"), true);
    for (const char *table : {"SubTrans", "PayInsAdj"})
        TSqlExecutor::GuardTable(QLatin1String(table), QStringLiteral("Transactions"), false);
    TLibraryServices library(server, BillingKinds());
    library.DataDefault<TAccountingSvc_DefaultImpl>("AccountingSvc");
    RegisterStatementServices(server, library, transfers);
    RegisterBillingHistoryServices(library);
    RegisterRemitSvc(library);
    library.DataDefault<TVisitSvc_ServiceImpl>(
        "VisitSvc", {PastProceduresTable(), PastDiagCodesTable()},
        {QStringLiteral("Transactions"), QStringLiteral("PastProcedures")});
    RegisterTransactionSvc(library);
    RegisterProcedureSvcBilling(
        library, {PROCNDCByProcCodeTable()},
        {QStringLiteral("Procedure Codes"), QStringLiteral("PROCNDCByProcCode")});
    RegisterAuditTrailSvc(library);
    RegisterInsuranceReasonSvc(library);
    RegisterAuthorizationSvc(library);
    RegisterRemitRemarkSvc(server, transfers);
    // No operations of its own: its table is all it answers, read with the view right of
    // "Transactions".
    library.DataDefault<TEmployersBalanceSvc_ServiceImpl>(
        "EmployersBalanceSvc", {EmployerBalanceTable()},
        {QStringLiteral("Transactions"), QStringLiteral("EmployerBalance")});
    RegisterClaimSvc(library);
    RegisterClaimProfileServices(server);
    RegisterFinanceChargesSvc(library);
    LocalServerPlugIns().AddToList(QLatin1String(BillingLibraryPlugInID),
                                   QStringLiteral("KVSvrBilling"));
}
