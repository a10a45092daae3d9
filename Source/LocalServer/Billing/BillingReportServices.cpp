/*
 * Runs the billing reports: a query function turns a report's options into SQL with bound values,
 * and a partner function lays the rows out as a printed list or a chart. The two halves meet only
 * in the column aliases of the SELECT, so an alias and the field names that read it must change
 * together. The pairs are registered by name in two shared registries, filled before the service
 * is registered and then only read. The service finds them by the same names. The UB04 form goes
 * another way, with its own right check and straight to the page queue.
 */
#include "BillingReportServices.h"

#include "GroupPermissions.h"
#include "LocalServer.h"
#include "LocalReports.h"
#include "RecordKindServices.h"
#include "ReportServices.h"
#include "UB04Form.h"

#include "KVServerReportLib_Intf.h"
#include "KVSvrBilling_Intf.h"
#include "ZOLTServerReportLib_Intf.h"

#include "Charts/Chart.h"
#include "Report/frxClass.h"
#include "DB/DB.h"
#include "RO/Exceptions.h"
#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"

#include <QDate>
#include <QMap>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace {

// These names tie three places together: the registration of the query and layout, the call from
// the service method, and the Operation column of the rights table. Using the constants keeps
// registration and lookup in step; the table repeats the text by hand.
const QString TopProceduresName = QStringLiteral("TopProcedures");
const QString DepositSlipName = QStringLiteral("DepositSlip");
const QString ProcedureAnalysisName = QStringLiteral("ProcedureAnalysis");
const QString NumberOfVisitsName = QStringLiteral("NumberOfVisits");
const QString PaymentListName = QStringLiteral("PaymentList");
const QString DepositListName = QStringLiteral("DepositList");
const QString RemitListName = QStringLiteral("RemitList");
const QString WriteOffReportName = QStringLiteral("WriteOffReport");
const QString EstimateListName = QStringLiteral("EstimateList");
const QString AdjustmentReportName = QStringLiteral("AdjustmentReport");
const QString AllowablesName = QStringLiteral("AllowablesByProcedureReport");
const QString BillingHistoryName = QStringLiteral("BillingHistoryReport");
const QString ProcedurePaidName = QStringLiteral("ProcedurePaidReport");
const QString LossPreventionName = QStringLiteral("LossPreventionReport");
const QString MeaningfulUseName = QStringLiteral("MeaningfulUseEligiblityReport");

// Each report's key in the program's catalogue (the view right it needs) and its caption.
struct TBillingReportRight {
    // Compared with the report's name letter for letter, case included, so it has to equal the
    // name constant above.
    const char *Operation;
    // The permission asked of GroupPermissions; it is also what the log names when a caller is
    // refused.
    const char *Key;
    // Appears only in the error the caller sees, never in a lookup, so it can be reworded freely.
    const char *Caption;
};
// The key is often not the operation's name: DepositSlip is checked as DEPOSITSLIP,
// AllowablesByProcedureReport as ALLOWABLESBYPROCEDURE and MeaningfulUseEligiblityReport as
// MUELIGIBILITY. The operation names keep their spelling as it stands, since they are matched as
// text.
const TBillingReportRight BillingReportRights[] = {
    {"TopProcedures", "Top Procedures", "Top Procedures"},
    {"DepositSlip", "DEPOSITSLIP", "Deposit Slip"},
    {"ProcedureAnalysis", "Procedure Analysis", "Procedure Analysis"},
    {"NumberOfVisits", "Number of Visits", "Number of Visits"},
    {"ProcedurePaidReport", "Procedure Paid Report", "Procedure Paid Report"},
    {"RemitList", "REMITLIST", "Remit List"},
    {"PaymentList", "PAYMENTLIST", "Payment List"},
    {"DepositList", "DEPOSITLIST", "Deposit List"},
    {"WriteOffReport", "WRITEOFFREPORT", "Write Off Report"},
    {"EstimateList", "ESTIMATELIST", "Estimate List"},
    {"AllowablesByProcedureReport", "ALLOWABLESBYPROCEDURE", "Allowables By Procedure"},
    {"AdjustmentReport", "ADJUSTMENTREPORT", "Adjustment Report"},
    {"LossPreventionReport", "LOSSPREVENTIONREPORT", "Loss Prevention Report"},
    {"MeaningfulUseEligiblityReport", "MUELIGIBILITY", "Meaningful Use Eligibility Report"},
};

// Created by the factory in RegisterBillingReportServices for a session. Its report methods differ
// only in the name and the type of options they pass to Answer; the registries behind them are
// shared with the other instances.
class TReportsBillingService final : public TReportsBillingSvc_DefaultImpl {
public:
    TReportsBillingService(TLocalServer &Server, TROServerSession &Session,
                           std::shared_ptr<const TLocalReportOperations> Reports,
                           std::shared_ptr<const TLocalGraphOperations> Graphs,
                           std::shared_ptr<TLocalFileTransfers> Transfers)
        : FServer(Server)
        , FSession(Session)
        , FReports(std::move(Reports))
        , FGraphs(std::move(Graphs))
        , FTransfers(std::move(Transfers)) {}

    // The paper form's pages: printing claims is the claims right's, not a report's.
    QString UB04(TUB04Options *Options) override {
        // Comes before the options are looked at, so a caller without the right gets the
        // permission error even when the options are missing.
        CheckPrintClaimsRight();
        if (!Options)
            throw EROException(QStringLiteral("The UB04 form needs its options"));
        const TLegacyClaims *Claims = Options->LegacyClaims();
        // A sample form is printed without claims. Otherwise a missing claim list and an empty one
        // are treated alike, as a report with nothing to show.
        if (!Options->SampleOnly() && (!Claims || Claims->Count() == 0))
            RaiseLocalReportEmpty();
        // The form bypasses both registries: its pages are built directly from the database and
        // the options, and the answer is whatever the page queue returns for them.
        return QueueReportPages(*FTransfers,
                                UB04FormPages(FServer.Database().Database(), *Options));
    }

    // Answer passes the options on as the common base class, so the type in this signature has to
    // be the one registered under the same name. The same holds for the report methods that
    // follow.
    QString TopProcedures(TTopProcedureOptions *Options) override {
        return Answer(TopProceduresName, Options);
    }
    QString DepositSlip(TDepositSlipOptions *Options) override {
        return Answer(DepositSlipName, Options);
    }
    QString ProcedureAnalysis(TProcedureAnalysisOptions *Options) override {
        return Answer(ProcedureAnalysisName, Options);
    }
    QString NumberOfVisits(TNumberOfVisitsReportOptions *Options) override {
        return Answer(NumberOfVisitsName, Options);
    }
    QString PaymentList(TPaymentListOptions *Options) override {
        return Answer(PaymentListName, Options);
    }
    QString DepositList(TDepositListOptions *Options) override {
        return Answer(DepositListName, Options);
    }
    QString RemitList(TRemitListOptions *Options) override {
        return Answer(RemitListName, Options);
    }
    QString WriteOffReport(TWriteOffReportOptions *Options) override {
        return Answer(WriteOffReportName, Options);
    }
    QString EstimateList(TEstimateListOptions *Options) override {
        return Answer(EstimateListName, Options);
    }
    QString AdjustmentReport(TAdjustmentReportOptions *Options) override {
        return Answer(AdjustmentReportName, Options);
    }
    QString AllowablesByProcedureReport(TAllowablesByProcedureReportOptions *Options) override {
        return Answer(AllowablesName, Options);
    }
    QString BillingHistoryReport(TBillingHistoryReportOptions *Options) override {
        return Answer(BillingHistoryName, Options);
    }
    QString ProcedurePaidReport(TProcedurePaidOptions *Options) override {
        return Answer(ProcedurePaidName, Options);
    }
    QString LossPreventionReport(TLossPreventionReportOptions *Options) override {
        return Answer(LossPreventionName, Options);
    }
    QString
    MeaningfulUseEligiblityReport(TMeaningfulUseEligibilityReportOptions *Options) override {
        return Answer(MeaningfulUseName, Options);
    }

private:
    // UB04 does not pass through Answer, so it has this check of its own. It asks for bit 16,
    // where the reports ask for bit 1. A refusal is logged with the caller's peer, or "-" when
    // there is none, before the error is thrown.
    void CheckPrintClaimsRight() {
        if (GroupPermissions::SessionHolds(FServer, FSession,
                                           QStringLiteral("Transmit / Print Claims"), 16))
            return;
        FServer.Log(QStringLiteral("UB04 refused from %1: the user lacks Transmit / Print Claims")
                        .arg(FSession.Peer.isEmpty() ? QStringLiteral("-") : FSession.Peer));
        throw EZOLTPermissionDenied(
            QStringLiteral("Printing claims needs the permission \"Transmit / Print Claims\"."));
    }

    // The order matters: the right is checked first, so a refused caller hears about the
    // permission and not about missing options. The graph registry is asked before the list
    // registry, so a name found in both would be drawn as a graph, and a name the graphs do not
    // know goes to the lists.
    QString Answer(const QString &Name, const TZOLTReportOptions *Options) {
        CheckBillingReportRight(FServer, Name, FSession);
        if (!Options)
            throw EROException(QStringLiteral("The report %1 needs its options").arg(Name));
        if (FGraphs->Contains(Name))
            return FGraphs->Run(Name, FServer.Database().Database(), *Options);
        return FReports->Run(Name, FServer.Database().Database(), *Options);
    }

    // The server and the session are borrowed and have to outlive the service. The pointers below
    // are shared, so they keep their objects alive by themselves.
    TLocalServer &FServer;
    TROServerSession &FSession;
    // Const because the registries are complete before the first service exists; instances for
    // different sessions read the same two objects.
    std::shared_ptr<const TLocalReportOperations> FReports;
    std::shared_ptr<const TLocalGraphOperations> FGraphs;
    // Used directly only by UB04. The registries were given the same transfers when they were
    // made.
    std::shared_ptr<TLocalFileTransfers> FTransfers;
};

// Declared ahead because the overload for date criteria just below calls it before it is defined.
QString RangeLine(bool AllDates, TDateTime Start, TDateTime End);

// For the options that carry their dates as a criteria object; others pass the three values
// themselves.
QString RangeLine(const TZOLTReportCriteriaDate &Dates) {
    return RangeLine(Dates.AllDates(), Dates.StartDate(), Dates.EndDate());
}

// Prints the two days as the user chose them, both included. The queries compare with the midnight
// after the end, and that later day must not show up in the heading. With all dates chosen, Start
// and End are ignored.
QString RangeLine(bool AllDates, TDateTime Start, TDateTime End) {
    if (AllDates)
        return QStringLiteral("All Dates");
    const QString Format = QStringLiteral("mm/dd/yyyy");
    return FormatDateTime(Format, Start) + QStringLiteral(" - ") + FormatDateTime(Format, End);
}

// The heading line for a filter that is either off or set to one thing. NamedLine(false, "All
// Locations", "Location", "Main Office") gives "Specific Location: Main Office". Both texts are
// filled in by a single arg call, so a name that itself holds "%1" is printed unchanged.
QString NamedLine(bool All, const QString &AllText, const QString &Kind, const QString &Name) {
    return All ? AllText : QStringLiteral("Specific %1: %2").arg(Kind, Name);
}

// The bound start (midnight) and the midnight after the end, so the last day counts whole.
QVariant DayStart(TDateTime Date) {
    // Drops the time of day: 45000.75 becomes 45000. The result is compared with >=, so entries
    // from the very start of the first day count.
    return std::floor(Date.Value());
}
QVariant DayAfter(TDateTime Date) {
    // The same 45000.75 becomes 45001. It has to be compared with < and not <=: an entry at
    // 45000.99 is then inside the range and one at exactly 45001 is not.
    return std::floor(Date.Value()) + 1;
}

// A piece of SQL, not a whole query: it works only where Payments is p and Patients, InsComp and
// Employers are left joined as pt, ic and em. Joining text with a null gives null in SQL, so
// COALESCE turns a payer that was not found into an empty text. A PaidBy other than P, C or E also
// prints empty.
QString PayerSql() {
    return QStringLiteral(
        "CASE p.PaidBy WHEN 'P' THEN COALESCE(pt.LastName || ', ' || pt.FirstName, '') WHEN 'C' "
        "THEN COALESCE(ic.INSURANCENAME, '') WHEN 'E' THEN COALESCE(em.EmployerName, '') ELSE "
        "'' END");
}

// The question marks are filled strictly by position, so the value list has to follow the order in
// the text. A filter is written as (? OR condition): binding 1 for the first mark makes it true
// for all rows, binding 0 leaves the decision to the condition. The provider is tested with EXISTS
// and not with a join, so a payment that has several transactions is still listed and summed once.
TLocalReportQuery DepositSlipQuery(const TDepositSlipOptions &Options) {
    // A negative id stands for all providers; 0 and above are compared with the transaction's
    // doctor. Even with all providers a payment needs a transaction of type P to be listed.
    const bool AllProviders = Options.ProviderID() < 0;
    return TLocalReportQuery{
        QStringLiteral(
            "SELECT CASE p.PaymentType WHEN 'S' THEN 'Cash' ELSE 'Check' END AS PAYMENTTYPE, "
            "p.PaymentDate AS PAYMENTDATE, %1 AS PAYER, "
            "COALESCE(p.PaymentNumber, '') AS CHECKNUMBER, COALESCE(p.PaymentBank, '') AS BANK, "
            "p.PaymentAmount AS AMOUNT FROM Payments p LEFT JOIN Patients pt ON p.PaidBy = 'P' "
            "AND pt.PatientID = p.PaidByID LEFT JOIN InsComp ic ON p.PaidBy = 'C' AND "
            "ic.INSURANCEID = p.PaidByID LEFT JOIN Employers em ON p.PaidBy = 'E' AND "
            "em.EmployerID = p.PaidByID WHERE ((? AND p.PaymentType = 'S') OR (? AND "
            "p.PaymentType = 'H')) AND (? OR (p.PaymentDate >= ? AND p.PaymentDate < ?)) AND "
            "EXISTS (SELECT 1 FROM Trans tr WHERE tr.TransactionType = 'P' AND tr.DetailID = "
            "p.PaymentID AND (? OR tr.DoctorID = ?)) ORDER BY p.PaymentType DESC, p.PaymentDate, "
            "p.PaymentID")
            .arg(PayerSql()),
        {Options.IncludeCash() ? 1 : 0, Options.IncludeCheck() ? 1 : 0, Options.AllDates() ? 1 : 0,
         DayStart(Options.StartDate()), DayAfter(Options.EndDate()), AllProviders ? 1 : 0,
         Options.ProviderID()}};
}

void LayOutDepositSlip(TfrxReport &Report, TDataSet &Rows, const TDepositSlipOptions &Options) {
    // Lists the types in the order they are printed: the query sorts PaymentType descending, which
    // puts S, cash, before H, check.
    QStringList Types;
    if (Options.IncludeCash())
        Types << QStringLiteral("Cash");
    if (Options.IncludeCheck())
        Types << QStringLiteral("Check");
    // The list is only described here; LayOutGroupedListReport does the drawing. This pattern
    // repeats in the layouts below.
    TLocalGroupedList List;
    List.Title = QStringLiteral("Deposit Slip");
    List.Criteria = {RangeLine(Options.AllDates(), Options.StartDate(), Options.EndDate()),
                     NamedLine(Options.ProviderID() < 0, QStringLiteral("All Providers"),
                               QStringLiteral("Provider"), Options.ProviderName()),
                     QStringLiteral("Payments: ") + Types.join(QStringLiteral(", "))};
    // Each entry is the heading, the alias from the query and the width. The widths here add up to
    // 720, which is also the widest total among the lists in these layouts, so a wider column has
    // to take its room from another.
    List.Columns = {{QStringLiteral("Date"), QStringLiteral("PAYMENTDATE"), 90},
                    {QStringLiteral("Payer"), QStringLiteral("PAYER"), 230},
                    {QStringLiteral("Check Number"), QStringLiteral("CHECKNUMBER"), 110},
                    {QStringLiteral("Bank"), QStringLiteral("BANK"), 170},
                    {QStringLiteral("Amount"), QStringLiteral("AMOUNT"), 120}};
    // Money arrives as whole ten-thousandths, so 123.45 is 1234500. A column selected in another
    // unit has to be converted in its query before it is named here.
    List.MoneyFields = {QStringLiteral("AMOUNT")};
    List.DateFields = {QStringLiteral("PAYMENTDATE")};
    // The query sorts by payment type before anything else, so the rows of one group arrive
    // together.
    List.Groups = {{QStringLiteral("PAYMENTTYPE"), QStringLiteral("Payment Type: ")}};
    List.CountCaption = QStringLiteral("Payments");
    LayOutGroupedListReport(Report, Rows, List);
}

// A payment's type as a person reads it; an insurance payment by how it came (none is a check).
QString PaymentTypeSql() {
    // The inner CASE matters only for type I. Its ELSE also takes a null InsurancePaymentType, so
    // an insurance payment with no kind recorded is shown as an insurance check. A type not listed
    // prints its own code.
    return QStringLiteral(
        "CASE p.PaymentType WHEN 'S' THEN 'Cash' WHEN 'H' THEN 'Check' WHEN 'C' THEN 'Credit "
        "Card' WHEN 'E' THEN 'Employer' WHEN 'I' THEN CASE p.InsurancePaymentType WHEN 'E' THEN "
        "'Insurance EFT' WHEN 'C' THEN 'Insurance Credit Card' ELSE 'Insurance Check' END ELSE "
        "p.PaymentType END");
}

// The order the types print in (as the window lists them).
QString PaymentTypeOrderSql() {
    // Follows the branches of PaymentTypeSql one for one: a type added there needs a place here,
    // or it is sorted with the rest at 8. Insurance payments take 4 for EFT, 5 for check and 6 for
    // credit card, and employers come after them at 7.
    return QStringLiteral(
        "CASE p.PaymentType WHEN 'S' THEN 1 WHEN 'H' THEN 2 WHEN 'C' THEN 3 WHEN 'I' THEN CASE "
        "p.InsurancePaymentType WHEN 'E' THEN 4 WHEN 'C' THEN 6 ELSE 5 END WHEN 'E' THEN 7 ELSE 8 "
        "END");
}

// Builds the SQL from fixed pieces of text and binds what the user chose. The piece for the date
// is used twice in the range test, and the pieces are put in by one arg call, so none of them is
// searched for markers again.
TLocalReportQuery PaymentListQuery(const TPaymentListOptions &Options) {
    // Chosen separately from the sort column below, so a list can be limited by check date and
    // still be sorted by payment date. A payment with no date in the chosen column fails both
    // comparisons and appears only with all dates.
    const QString DateColumn =
        Options.DateFilterField() == TPaymentListDateFilterField::pffPaymentCheckDate
            ? QStringLiteral("p.PaymentCheckDate")
            : QStringLiteral("p.PaymentDate");
    const QString SortColumn = Options.SortBy() == TPaymentListOptionsSortBy::plsPaymentCheckDate
                                   ? QStringLiteral("p.PaymentCheckDate")
                                   : QStringLiteral("p.PaymentDate");
    // The insurance flags work in two levels: IncludeInsurance opens the group and the three flags
    // after it pick the kinds within. With insurance on, check off and EFT on, only EFT payments
    // of insurers are listed, and with insurance off the three have no effect. The last two
    // filters are written as (NOT ? OR condition), the opposite sense of the date flag: binding 1
    // switches them on.
    return TLocalReportQuery{
        QStringLiteral(
            "SELECT %1 AS PAYMENTTYPE, p.PaymentDate AS PAYMENTDATE, p.PaymentCheckDate AS "
            "CHECKDATE, %2 AS PAYER, COALESCE(p.PaymentNumber, '') AS CHECKNUMBER, "
            "p.PaymentAmount AS AMOUNT, p.UnappliedAmount AS UNAPPLIED FROM Payments p LEFT JOIN "
            "Patients pt ON p.PaidBy = 'P' AND pt.PatientID = p.PaidByID LEFT JOIN InsComp ic ON "
            "p.PaidBy = 'C' AND ic.INSURANCEID = p.PaidByID LEFT JOIN Employers em ON p.PaidBy = "
            "'E' AND em.EmployerID = p.PaidByID WHERE ((? AND p.PaymentType = 'S') OR (? AND "
            "p.PaymentType = 'H') OR (? AND p.PaymentType = 'C') OR (? AND p.PaymentType = 'E') "
            "OR (? AND p.PaymentType = 'I' AND ((? AND COALESCE(p.InsurancePaymentType, '') NOT "
            "IN ('E', 'C')) OR (? AND p.InsurancePaymentType = 'E') OR (? AND "
            "p.InsurancePaymentType = 'C')))) AND (? OR (%3 >= ? AND %3 < ?)) AND (NOT ? OR "
            "p.PaymentAmount <> 0) AND (NOT ? OR p.UnappliedAmount > 0) ORDER BY %4, %5, "
            "p.PaymentID")
            .arg(PaymentTypeSql(), PayerSql(), DateColumn, PaymentTypeOrderSql(), SortColumn),
        {Options.IncludeCash() ? 1 : 0, Options.IncludeCheck() ? 1 : 0,
         Options.IncludeCreditCard() ? 1 : 0, Options.IncludeEmployer() ? 1 : 0,
         Options.IncludeInsurance() ? 1 : 0, Options.IncludeInsuranceCheck() ? 1 : 0,
         Options.IncludeInsuranceEFT() ? 1 : 0, Options.IncludeInsuranceCreditCard() ? 1 : 0,
         Options.AllDates() ? 1 : 0, DayStart(Options.StartDate()), DayAfter(Options.EndDate()),
         Options.HideZeroDollarPayments() ? 1 : 0, Options.OnlyPaymentsWithUnapplied() ? 1 : 0}};
}

// The types the user picked are not repeated among the criteria; they show as the group headings
// of the rows found.
void LayOutPaymentList(TfrxReport &Report, TDataSet &Rows, const TPaymentListOptions &Options) {
    const bool ByCheckDate =
        Options.DateFilterField() == TPaymentListDateFilterField::pffPaymentCheckDate;
    TLocalGroupedList List;
    List.Title = QStringLiteral("Payment List");
    // Names the date the range was applied to, since the list prints both. With all dates there is
    // no range, so no name is added.
    List.Criteria = {RangeLine(Options.AllDates(), Options.StartDate(), Options.EndDate()) +
                     (Options.AllDates() ? QString()
                      : ByCheckDate      ? QStringLiteral(" (Check Date)")
                                         : QStringLiteral(" (Payment Date)"))};
    if (Options.HideZeroDollarPayments())
        List.Criteria << QStringLiteral("Zero dollar payments hidden");
    if (Options.OnlyPaymentsWithUnapplied())
        List.Criteria << QStringLiteral("Only payments not applied");
    List.Columns = {{QStringLiteral("Date"), QStringLiteral("PAYMENTDATE"), 90},
                    {QStringLiteral("Check Date"), QStringLiteral("CHECKDATE"), 90},
                    {QStringLiteral("Payer"), QStringLiteral("PAYER"), 220},
                    {QStringLiteral("Check Number"), QStringLiteral("CHECKNUMBER"), 110},
                    {QStringLiteral("Amount"), QStringLiteral("AMOUNT"), 105},
                    {QStringLiteral("Unapplied"), QStringLiteral("UNAPPLIED"), 105}};
    // Both columns are money, so the unapplied part can be compared with the amount payment by
    // payment.
    List.MoneyFields = {QStringLiteral("AMOUNT"), QStringLiteral("UNAPPLIED")};
    List.DateFields = {QStringLiteral("PAYMENTDATE"), QStringLiteral("CHECKDATE")};
    List.Groups = {{QStringLiteral("PAYMENTTYPE"), QStringLiteral("Payment Type: ")}};
    List.CountCaption = QStringLiteral("Payments");
    LayOutGroupedListReport(Report, Rows, List);
}

TLocalReportQuery DepositListQuery(const TDepositListOptions &Options) {
    // Grouped by position: the name PAYMENTTYPE would be the table's own one-letter column.
    // The period's sort key and its printed form, fixed texts by the grouping.
    QString Key = QStringLiteral("date(p.PaymentDate + 2415018.5)");
    // PaymentDate counts days from 1899-12-30, while SQLite's date functions read a plain number
    // as a Julian day; adding 2415018.5 converts it. Day 45000 becomes 2460018.5, which is
    // 2023-03-15, shown as 03/15/2023.
    QString Shown = QStringLiteral("strftime('%m/%d/%Y', p.PaymentDate + 2415018.5)");
    // The key puts the year first because it is sorted as text: 2023-11 comes before 2024-01. The
    // printed forms 11/2023 and 01/2024 would sort the other way round.
    if (Options.GroupBy() == TDepositListGroupBy::dlgMonth) {
        Key = QStringLiteral("strftime('%Y-%m', p.PaymentDate + 2415018.5)");
        Shown = QStringLiteral("strftime('%m/%Y', p.PaymentDate + 2415018.5)");
    } else if (Options.GroupBy() == TDepositListGroupBy::dlgYear) {
        // With the year alone the sort key is already fit to print, so one expression serves both.
        Key = QStringLiteral("strftime('%Y', p.PaymentDate + 2415018.5)");
        Shown = Key;
    }
    // One row for each period and payment type, with the number of payments and their sum. The
    // numbers in GROUP BY and ORDER BY are positions in the SELECT list, so adding or moving a
    // column there means changing them. The type order is wrapped in MIN because the rows are
    // grouped by the type's text. Payments without a date are left out, as they belong to no
    // period.
    return TLocalReportQuery{
        QStringLiteral(
            "SELECT %1 AS PERIODKEY, %2 AS PERIOD, %3 AS PAYMENTTYPE, COUNT(*) AS PAYMENTS, "
            "SUM(p.PaymentAmount) AS AMOUNT FROM Payments p WHERE p.PaymentDate IS NOT NULL AND "
            "(? OR (p.PaymentDate >= ? AND p.PaymentDate < ?)) AND (NOT ? OR p.PaymentAmount <> "
            "0) GROUP BY 1, 3 ORDER BY 1, MIN(%4)")
            .arg(Key, Shown, PaymentTypeSql(), PaymentTypeOrderSql()),
        {Options.AllDates() ? 1 : 0, DayStart(Options.StartDate()), DayAfter(Options.EndDate()),
         Options.HideZeroDollarPayments() ? 1 : 0}};
}

// The rows are totals, not single payments, so the count at the foot counts payment types, and the
// period is the group.
void LayOutDepositList(TfrxReport &Report, TDataSet &Rows, const TDepositListOptions &Options) {
    // Indexed by the number of the GroupBy value, so the names must keep the order of that
    // enumeration. The clamp to 0 to 2 keeps a number outside it from reading past the array.
    const char *By[] = {"Day", "Month", "Year"};
    TLocalGroupedList List;
    List.Title = QStringLiteral("Deposit List");
    List.Criteria = {RangeLine(Options.AllDates(), Options.StartDate(), Options.EndDate()),
                     QStringLiteral("Grouped by ") +
                         QLatin1String(By[std::clamp(int(Options.GroupBy()), 0, 2)])};
    List.Columns = {{QStringLiteral("Payment Type"), QStringLiteral("PAYMENTTYPE"), 260},
                    {QStringLiteral("Payments"), QStringLiteral("PAYMENTS"), 100},
                    {QStringLiteral("Amount"), QStringLiteral("AMOUNT"), 140}};
    List.MoneyFields = {QStringLiteral("AMOUNT")};
    List.Groups = {{QStringLiteral("PERIOD"), QStringLiteral("Period: ")}};
    List.CountCaption = QStringLiteral("Types");
    LayOutGroupedListReport(Report, Rows, List);
}

// The remit amount is multiplied by 100 to go from cents to ten-thousandths: 12345 cents, 123.45,
// become 1234500. The payor and payee patterns are each bound twice, first for the test that an
// empty text switches the filter off, then between the two wildcards. ESCAPE names the backslash,
// so a % or _ marked with it in the pattern is matched as the plain character.
TLocalReportQuery RemitListQuery(const TRemitListOptions &Options) {
    // The same column limits and sorts the list, unlike in the payment list, where the two are
    // chosen apart.
    const QString DateColumn =
        Options.DateFilterField() == TRemitListDateFilterField::rffRemitCheckDate
            ? QStringLiteral("r.REMITCHECKDATE")
            : QStringLiteral("r.REMITDATE");
    // Remittance amounts are whole cents; the list's money is in ten-thousandths.
    return TLocalReportQuery{
        QStringLiteral(
            "SELECT r.REMITDATE AS REMITDATE, r.REMITCHECKDATE AS CHECKDATE, "
            "COALESCE(r.REMITCHECKNUMBER, '') AS CHECKNUMBER, COALESCE(r.PAYOR, '') AS PAYOR, "
            "COALESCE(r.PAYEE, '') AS PAYEE, CASE r.EFT WHEN 'T' THEN 'EFT' ELSE 'Paper Check' "
            "END AS KIND, r.REMITAMOUNT * 100 AS AMOUNT FROM Remits r WHERE ((? AND r.EFT = 'T') "
            "OR (? AND "
            "r.EFT <> 'T')) AND (? OR (%1 >= ? AND %1 < ?)) AND (? = '' OR UPPER(COALESCE(r.PAYOR, "
            "'')) LIKE '%' || ? || '%' ESCAPE '\\') AND (? = '' OR UPPER(COALESCE(r.PAYEE, '')) "
            "LIKE '%' || ? || '%' ESCAPE '\\') ORDER BY %1, r.REMITCHECKNUMBER, r.REMITID")
            .arg(DateColumn),
        {Options.EFT() ? 1 : 0, Options.Check() ? 1 : 0, Options.AllDates() ? 1 : 0,
         DayStart(Options.StartDate()), DayAfter(Options.EndDate()),
         LocalContainsPattern(Options.Payor()), LocalContainsPattern(Options.Payor()),
         LocalContainsPattern(Options.Payee()), LocalContainsPattern(Options.Payee())}};
}

void LayOutRemitList(TfrxReport &Report, TDataSet &Rows, const TRemitListOptions &Options) {
    const bool ByCheckDate =
        Options.DateFilterField() == TRemitListDateFilterField::rffRemitCheckDate;
    // Built from the same two flags that the query binds, so the heading says which kinds were
    // asked for even when none of them was found.
    QStringList Kinds;
    if (Options.EFT())
        Kinds << QStringLiteral("EFT");
    if (Options.Check())
        Kinds << QStringLiteral("Paper Check");
    // No groups are set: the remits run on in one list by the chosen date, with the kind as a
    // column.
    TLocalGroupedList List;
    List.Title = QStringLiteral("Remit List");
    List.Criteria = {RangeLine(Options.AllDates(), Options.StartDate(), Options.EndDate()) +
                         (Options.AllDates() ? QString()
                          : ByCheckDate      ? QStringLiteral(" (Remit Check Date)")
                                             : QStringLiteral(" (Remit Date)")),
                     QStringLiteral("Remits: ") + Kinds.join(QStringLiteral(", "))};
    // Trimmed first, so a filter of nothing but blanks adds no line to the heading.
    if (!Options.Payor().trimmed().isEmpty())
        List.Criteria << QStringLiteral("Payor contains: ") + Options.Payor().trimmed();
    if (!Options.Payee().trimmed().isEmpty())
        List.Criteria << QStringLiteral("Payee contains: ") + Options.Payee().trimmed();
    List.Columns = {{QStringLiteral("Remit Date"), QStringLiteral("REMITDATE"), 75},
                    {QStringLiteral("Check Date"), QStringLiteral("CHECKDATE"), 85},
                    {QStringLiteral("Check Number"), QStringLiteral("CHECKNUMBER"), 105},
                    {QStringLiteral("Payor"), QStringLiteral("PAYOR"), 165},
                    {QStringLiteral("Payee"), QStringLiteral("PAYEE"), 125},
                    {QStringLiteral("Type"), QStringLiteral("KIND"), 90},
                    {QStringLiteral("Amount"), QStringLiteral("AMOUNT"), 75}};
    List.MoneyFields = {QStringLiteral("AMOUNT")};
    List.DateFields = {QStringLiteral("REMITDATE"), QStringLiteral("CHECKDATE")};
    List.CountCaption = QStringLiteral("Remits");
    LayOutGroupedListReport(Report, Rows, List);
}

// The stored amount is negative, so it is negated: -250000 is listed as 250000, which is 25.00.
// The provider is compared through COALESCE with 0, so asking for id 0 finds write-offs that carry
// no doctor, while a negative id takes all. The inner join to WriteOff leaves out a transaction
// whose write-off record is gone, since its type could not be told. As the filter lets only I, D
// and S pass, the ELSE branches stand for S.
TLocalReportQuery WriteOffReportQuery(const TWriteOffReportOptions &Options) {
    // A write-off is kept as a credit; the list shows the amount written off.
    return TLocalReportQuery{
        QStringLiteral(
            "SELECT CASE w.WriteOffType WHEN 'I' THEN 'Insurance Write Off' WHEN 'D' THEN 'Bad "
            "Debt' ELSE 'Small Debt' END AS WRITEOFFTYPE, tr.TransactionDate AS WRITEOFFDATE, "
            "COALESCE(pt.LastName || ', ' || pt.FirstName, '') AS PATIENT, "
            "COALESCE(w.WriteOffDescription, '') AS DESCRIPTION, -tr.TransactionAmount AS AMOUNT "
            "FROM Trans tr JOIN WriteOff w ON w.WriteOffID = tr.DetailID LEFT JOIN Patients pt ON "
            "pt.PatientID = tr.PatientID WHERE tr.TransactionType = 'W' AND ((? AND "
            "w.WriteOffType = 'I') OR (? AND w.WriteOffType = 'D') OR (? AND w.WriteOffType = "
            "'S')) AND (? OR (tr.TransactionDate >= ? AND tr.TransactionDate < ?)) AND (? OR "
            "COALESCE(tr.DoctorID, 0) = ?) ORDER BY CASE w.WriteOffType WHEN 'I' THEN 1 WHEN 'D' "
            "THEN 2 ELSE 3 END, tr.TransactionDate, tr.TransactionID"),
        {Options.Insurance() ? 1 : 0, Options.BadDebt() ? 1 : 0, Options.SmallDebt() ? 1 : 0,
         Options.AllDates() ? 1 : 0, DayStart(Options.StartDate()), DayAfter(Options.EndDate()),
         Options.DoctorID() < 0 ? 1 : 0, Options.DoctorID()}};
}

void LayOutWriteOffReport(TfrxReport &Report, TDataSet &Rows,
                          const TWriteOffReportOptions &Options) {
    TLocalGroupedList List;
    List.Title = QStringLiteral("Write Off Report");
    // The provider's name comes with the options and is only printed; the query goes by the id.
    List.Criteria = {RangeLine(Options.AllDates(), Options.StartDate(), Options.EndDate()),
                     NamedLine(Options.DoctorID() < 0, QStringLiteral("All Providers"),
                               QStringLiteral("Provider"), Options.DoctorName())};
    List.Columns = {{QStringLiteral("Date"), QStringLiteral("WRITEOFFDATE"), 90},
                    {QStringLiteral("Patient"), QStringLiteral("PATIENT"), 220},
                    {QStringLiteral("Description"), QStringLiteral("DESCRIPTION"), 280},
                    {QStringLiteral("Amount"), QStringLiteral("AMOUNT"), 130}};
    List.MoneyFields = {QStringLiteral("AMOUNT")};
    List.DateFields = {QStringLiteral("WRITEOFFDATE")};
    // The query numbers the types for sorting, so the groups come as insurance, bad debt and small
    // debt and not by alphabet.
    List.Groups = {{QStringLiteral("WRITEOFFTYPE"), QStringLiteral("Write Off Type: ")}};
    List.CountCaption = QStringLiteral("Write Offs");
    LayOutGroupedListReport(Report, Rows, List);
}

// An estimate is a visit whose PostStatus is N; the visit and procedure reports take those with P.
// Each line is rounded before the sum: a price of 333333 times a quantity of 0.5 is 166666.5 and
// counts as 166667. That keeps the total a whole number, as money has to be. The lines are counted
// and summed in subqueries, so a visit without any is still listed, with 0 lines and 0 charged.
TLocalReportQuery EstimateListQuery(const TEstimateListOptions &Options) {
    // A visit's charge is the sum of its lines' quantity times price, in whole ten-thousandths.
    return TLocalReportQuery{
        QStringLiteral(
            "SELECT tr.TransactionDate AS VISITDATE, COALESCE(pt.LastName || ', ' || "
            "pt.FirstName, '') AS PATIENT, COALESCE(d.LastName || ', ' || d.FirstName, '') AS "
            "PROVIDER, (SELECT COUNT(*) FROM Treatmnt t WHERE t.VisitID = tr.DetailID) AS LINES, "
            "(SELECT COALESCE(SUM(CAST(ROUND(t.Price * t.Quantity) AS INTEGER)), 0) FROM Treatmnt "
            "t WHERE t.VisitID = tr.DetailID) AS CHARGED FROM Trans tr LEFT JOIN Patients pt ON "
            "pt.PatientID = tr.PatientID LEFT JOIN Doctors d ON d.DoctorID = tr.DoctorID WHERE "
            "tr.TransactionType = 'V' AND tr.PostStatus = 'N' AND (? OR (tr.TransactionDate >= ? "
            "AND tr.TransactionDate < ?)) ORDER BY tr.TransactionDate, tr.TransactionID"),
        {Options.AllDates() ? 1 : 0, DayStart(Options.StartDate()), DayAfter(Options.EndDate())}};
}

// One row is one visit, so the count at the foot is the number of estimates and not of their
// lines.
void LayOutEstimateList(TfrxReport &Report, TDataSet &Rows, const TEstimateListOptions &Options) {
    TLocalGroupedList List;
    List.Title = QStringLiteral("Estimate List");
    List.Criteria = {RangeLine(Options.AllDates(), Options.StartDate(), Options.EndDate())};
    List.Columns = {{QStringLiteral("Date"), QStringLiteral("VISITDATE"), 90},
                    {QStringLiteral("Patient"), QStringLiteral("PATIENT"), 230},
                    {QStringLiteral("Provider"), QStringLiteral("PROVIDER"), 210},
                    {QStringLiteral("Lines"), QStringLiteral("LINES"), 60},
                    {QStringLiteral("Charged"), QStringLiteral("CHARGED"), 130}};
    List.MoneyFields = {QStringLiteral("CHARGED")};
    List.DateFields = {QStringLiteral("VISITDATE")};
    List.CountCaption = QStringLiteral("Estimates");
    LayOutGroupedListReport(Report, Rows, List);
}

// TRIM with ', ' strips commas and blanks from both ends, so a doctor with only a last name prints
// without a trailing comma. If nothing is left, NULLIF makes it null and "No Provider" is shown,
// as it is for an adjustment without a doctor. An amount of 50000 goes to the debit column with 0
// under credit, and -50000 shows as a credit of 50000. Sorting by name and then by id keeps the
// entries of two doctors of the same name apart.
TLocalReportQuery AdjustmentReportQuery(const TAdjustmentReportOptions &Options) {
    const TZOLTReportCriteriaDate &Dates = *Options.Dates();
    const TReportCriteriaDoctor &Doctor = *Options.Doctor();
    // Kept in a variable because it is bound twice: once to see whether it is empty, once as the
    // text to look for.
    const QString Description = LocalContainsPattern(Options.DescriptionContains());
    // An adjustment that raises what is owed is a debit, one that lowers it a credit.
    return TLocalReportQuery{
        QStringLiteral(
            "SELECT COALESCE(NULLIF(TRIM(d.LastName || ', ' || d.FirstName, ', '), ''), 'No "
            "Provider') AS PROVIDER, tr.TransactionDate AS ADJUSTMENTDATE, COALESCE(pt.LastName "
            "|| ', ' || pt.FirstName, '') AS PATIENT, COALESCE(a.AdjustmentDescription, '') AS "
            "DESCRIPTION, CASE WHEN tr.TransactionAmount > 0 THEN tr.TransactionAmount ELSE 0 END "
            "AS DEBIT, CASE WHEN tr.TransactionAmount < 0 THEN -tr.TransactionAmount ELSE 0 END "
            "AS CREDIT FROM Trans tr LEFT JOIN Adjstmnt a ON a.AdjustmentID = tr.DetailID LEFT "
            "JOIN Patients pt ON pt.PatientID = tr.PatientID LEFT JOIN Doctors d ON d.DoctorID = "
            "tr.DoctorID WHERE tr.TransactionType = 'A' AND (? OR (tr.TransactionDate >= ? AND "
            "tr.TransactionDate < ?)) AND (? OR tr.DoctorID = ?) AND (? = '' OR "
            "UPPER(COALESCE(a.AdjustmentDescription, '')) LIKE '%' || ? || '%' ESCAPE '\\') "
            "ORDER BY PROVIDER, tr.DoctorID, tr.TransactionDate, tr.TransactionID"),
        {Dates.AllDates() ? 1 : 0, DayStart(Dates.StartDate()), DayAfter(Dates.EndDate()),
         Doctor.AllDoctors() ? 1 : 0, Doctor.DoctorID(), Description, Description}};
}

void LayOutAdjustmentReport(TfrxReport &Report, TDataSet &Rows,
                            const TAdjustmentReportOptions &Options) {
    TLocalGroupedList List;
    List.Title = QStringLiteral("Adjustment Report");
    List.Criteria = {RangeLine(*Options.Dates()),
                     NamedLine(Options.Doctor()->AllDoctors(), QStringLiteral("All Providers"),
                               QStringLiteral("Provider"), Options.Doctor()->DoctorName())};
    // Shows the trimmed text, and leaves the line out when the filter is blank.
    if (!Options.DescriptionContains().trimmed().isEmpty())
        List.Criteria << QStringLiteral("Description contains: ") +
                             Options.DescriptionContains().trimmed();
    List.Columns = {{QStringLiteral("Date"), QStringLiteral("ADJUSTMENTDATE"), 90},
                    {QStringLiteral("Patient"), QStringLiteral("PATIENT"), 200},
                    {QStringLiteral("Description"), QStringLiteral("DESCRIPTION"), 220},
                    {QStringLiteral("Debit"), QStringLiteral("DEBIT"), 105},
                    {QStringLiteral("Credit"), QStringLiteral("CREDIT"), 105}};
    // Debit and credit are separate positive columns, so each has its own total instead of one net
    // figure.
    List.MoneyFields = {QStringLiteral("DEBIT"), QStringLiteral("CREDIT")};
    List.DateFields = {QStringLiteral("ADJUSTMENTDATE")};
    List.Groups = {{QStringLiteral("PROVIDER"), QStringLiteral("Provider: ")}};
    List.CountCaption = QStringLiteral("Adjustments");
    LayOutGroupedListReport(Report, Rows, List);
}

// The amount is put together as text: -1205 cents give "-", "$", 12, "." and 05, so "-$12.05";
// taking abs first keeps the sign out of the cents. The "%02d" reads as marker 2 to QString::arg
// and survives only because the single arg call fills the lowest marker, %1. A second arg call
// would overwrite it. Insurance and group ids below 0 switch their filters off.
TLocalReportQuery AllowablesQuery(const TAllowablesByProcedureReportOptions &Options) {
    // Only swaps the two sort columns. The insurance always comes first in the order, so its
    // procedures stay together as one group.
    const bool ByCode = Options.SortBy() == TAllowablesByProcedureSortBy::apsProcedureCode;
    // Allowables are whole cents; printed as text, since a company's allowables add up to
    // nothing a person reads.
    return TLocalReportQuery{
        QStringLiteral(
            "SELECT COALESCE(ic.INSURANCENAME, '') AS INSURANCE, COALESCE(p.ProcedureCode, '') "
            "AS PROCEDURECODE, COALESCE(p.ProcedureCodeName, '') AS PROCEDURENAME, CASE WHEN "
            "a.ALLOWABLEAMOUNT < 0 THEN '-' ELSE '' END || '$' || (abs(a.ALLOWABLEAMOUNT) / 100) "
            "|| '.' || printf('%02d', abs(a.ALLOWABLEAMOUNT) % 100) AS ALLOWABLE FROM Allwabl a "
            "LEFT JOIN ProcCode p ON p.ProcedureCodeID = a.PROCEDURECODEID LEFT JOIN InsComp ic "
            "ON ic.INSURANCEID = a.INSURANCEID WHERE (? < 0 OR a.INSURANCEID = ?) AND (? < 0 OR "
            "ic.INSURANCEGROUPID = ?) AND (NOT ? OR a.ALLOWABLEAMOUNT <> 0) ORDER BY INSURANCE, "
            "a.INSURANCEID, %1, a.PROCEDURECODEID")
            .arg(ByCode ? QStringLiteral("PROCEDURECODE, PROCEDURENAME")
                        : QStringLiteral("PROCEDURENAME, PROCEDURECODE")),
        {Options.InsuranceID(), Options.InsuranceID(), Options.InsuranceGroupID(),
         Options.InsuranceGroupID(), Options.HideZeroAllowables() ? 1 : 0}};
}

void LayOutAllowables(TfrxReport &Report, TDataSet &Rows,
                      const TAllowablesByProcedureReportOptions &Options) {
    TLocalGroupedList List;
    List.Title = QStringLiteral("Allowables by Procedure");
    // The single insurance is named ahead of the group, and ids below 0 mean it was not chosen.
    // The options give only ids here, so the line tells the kind of choice; the insurance's own
    // name appears in the group headings.
    List.Criteria = {Options.InsuranceID() >= 0        ? QStringLiteral("One Insurance")
                     : Options.InsuranceGroupID() >= 0 ? QStringLiteral("One Insurance Group")
                                                       : QStringLiteral("All Insurances")};
    if (Options.HideZeroAllowables())
        List.Criteria << QStringLiteral("Zero allowables hidden");
    // ALLOWABLE is already finished text, so it is not named among the money fields and gets no
    // total.
    List.Columns = {{QStringLiteral("Code"), QStringLiteral("PROCEDURECODE"), 110},
                    {QStringLiteral("Procedure"), QStringLiteral("PROCEDURENAME"), 450},
                    {QStringLiteral("Allowable"), QStringLiteral("ALLOWABLE"), 160}};
    List.Groups = {{QStringLiteral("INSURANCE"), QStringLiteral("Insurance: ")}};
    List.CountCaption = QStringLiteral("Procedures");
    LayOutGroupedListReport(Report, Rows, List);
}

// The transaction id is bound twice. If claim 31 is linked to visit 12, asking for 31 finds the
// entries of both; for a transaction that is not a claim the subquery finds nothing and only the
// first comparison counts. Grouping by the history id folds the charge lines of one entry into one
// row, whose LINES is their number. A submission count of null or 0 is printed as blank.
TLocalReportQuery BillingHistoryQuery(const TBillingHistoryReportOptions &Options) {
    // The entries the billing history panel lists for the charge (a claim row standing for its
    // visit), newest first, under the charge they belong to.
    return TLocalReportQuery{
        QStringLiteral(
            "SELECT CASE c.TransactionType WHEN 'V' THEN 'Visit' WHEN 'B' THEN 'Charge' ELSE "
            "'Transaction' END || ' ' || c.TransactionID || ' - ' || COALESCE(pt.LastName || "
            "', ' || pt.FirstName, '') AS CHARGE, "
            "h.BillingHistoryDate AS HISTORYDATE, h.BillingHistoryTime AS HISTORYTIME, CASE "
            "h.BillingHistoryType WHEN 'S' THEN 'Paper "
            "Statement' WHEN 'T' THEN 'Electronic Statement' WHEN 'P' THEN 'Insurance Paper "
            "Filed' WHEN 'E' THEN 'Insurance Electronic Filed' ELSE 'Unknown' END AS KIND, "
            "COALESCE(cp.CLAIMPROFILENAME, '') AS PROFILE, CASE WHEN COALESCE(h.EDICount, 0) > 0 "
            "THEN CAST(h.EDICount AS TEXT) ELSE '' END AS SUBMISSION, COUNT(*) AS LINES FROM "
            "BillHist h JOIN BillHDt d ON d.BillingHistoryID = h.BillingHistoryID JOIN Trans c "
            "ON c.TransactionID = d.TransactionID LEFT JOIN Patients pt ON pt.PatientID = "
            "c.PatientID LEFT JOIN ClmProfl cp ON cp.CLAIMPROFILEID = h.ClaimProfileID WHERE "
            "d.TransactionID = ? OR d.TransactionID = (SELECT LinkedTransactionID FROM Trans "
            "WHERE TransactionID = ? AND TransactionType = 'I' AND LinkedTransactionID > 0) "
            "GROUP BY h.BillingHistoryID ORDER BY h.BillingHistoryDate DESC, "
            "h.BillingHistoryTime DESC, h.BillingHistoryID"),
        {Options.TransactionID(), Options.TransactionID()}};
}

// The options are not needed here: the heading has no criteria, because the charge is named by the
// group line.
void LayOutBillingHistory(TfrxReport &Report, TDataSet &Rows,
                          const TBillingHistoryReportOptions &) {
    TLocalGroupedList List;
    List.Title = QStringLiteral("Billing History");
    List.Columns = {{QStringLiteral("Date"), QStringLiteral("HISTORYDATE"), 90},
                    {QStringLiteral("Time"), QStringLiteral("HISTORYTIME"), 60},
                    {QStringLiteral("Type"), QStringLiteral("KIND"), 200},
                    {QStringLiteral("Claim Profile"), QStringLiteral("PROFILE"), 200},
                    {QStringLiteral("Submission"), QStringLiteral("SUBMISSION"), 90},
                    {QStringLiteral("Lines"), QStringLiteral("LINES"), 60}};
    List.DateFields = {QStringLiteral("HISTORYDATE")};
    List.TimeFields = {QStringLiteral("HISTORYTIME")};
    // The caption is empty since the query already writes the whole line, such as "Visit 12 - "
    // and the patient's name.
    List.Groups = {{QStringLiteral("CHARGE"), QString()}};
    List.CountCaption = QStringLiteral("Entries");
    LayOutGroupedListReport(Report, Rows, List);
}

// Lists payments by the procedure they paid for. The path runs from a payment line to the payment
// it is part of, and through its linked line to the visit and the treatment, which holds the
// procedure code. Payment lines are stored as negative amounts, so they are negated for print. The
// doctor and location tested are those of the visit, while the date is that of the payment.
TLocalReportQuery ProcedurePaidQuery(const TProcedurePaidOptions &Options) {
    // Payment lines are applied to charge lines (LinkedSubTransactionID); a charge line of a
    // visit is one treatment (DetailID). Insurance payments are those of the kind 'I'.
    QVariantList Values;
    QStringList Marks;
    const TZOLTIntegerArray &IDs = *Options.ProcedureIDs();
    // One question mark for each id, with the value added at the same step, so the two lists have
    // the same length: three ids give "?,?,?". These values stand first because the IN list is the
    // first filter in the text.
    for (int I = 0; I < IDs.Count(); ++I) {
        Marks << QStringLiteral("?");
        Values << IDs[I];
    }
    // At most one of these two is true; with neither, payments from patients and insurers both
    // count.
    const bool Insurance = Options.PaymentTypes() == TProcedurePaidPaymentTypes::pptInsuranceOnly;
    const bool Patient = Options.PaymentTypes() == TProcedurePaidPaymentTypes::pptPatientsOnly;
    // The same id means a company or a group depending on the options, so it is bound twice below
    // and at most one of the two flags is 1. With patient payments or both kinds chosen, the
    // insurance id has no effect.
    const bool OneCompany = Insurance && Options.InsuranceID() >= 0 && !Options.IsInsuranceGroup();
    const bool OneGroup = Insurance && Options.InsuranceID() >= 0 && Options.IsInsuranceGroup();
    // Has to follow the order of the question marks after the IN list: dates, doctor, location,
    // kind of payment, company, group. A filter added to the text needs its value at the matching
    // place.
    Values << (Options.AllDates() ? 1 : 0) << DayStart(Options.StartDate())
           << DayAfter(Options.EndDate()) << (Options.DoctorID() < 0 ? 1 : 0) << Options.DoctorID()
           << (Options.LocationID() < 0 ? 1 : 0) << Options.LocationID() << (Insurance ? 1 : 0)
           << (Patient ? 1 : 0) << (OneCompany ? 1 : 0) << Options.InsuranceID()
           << (OneGroup ? 1 : 0) << Options.InsuranceID();
    // With no procedure chosen the list becomes IN (NULL), which is valid SQL and matches no row,
    // so the report comes out empty instead of failing. A charge line whose treatment is gone
    // drops out through the inner joins, since no procedure could be named for it.
    return TLocalReportQuery{
        QStringLiteral(
            "SELECT COALESCE(pr.ProcedureCode, '') || ' - ' || COALESCE(pr.ProcedureCodeName, "
            "'') AS PROCEDURE, tr.TransactionDate AS PAIDDATE, COALESCE(pt.LastName || ', ' || "
            "pt.FirstName, '') AS PATIENT, CASE WHEN p.PaymentType = 'I' THEN 'Insurance' ELSE "
            "'Patient' END AS KIND, %1 AS PAYER, -ps.SubTransactionAmount AS AMOUNT FROM "
            "SubTrans ps JOIN Trans tr ON tr.TransactionID = ps.TransactionID AND "
            "tr.TransactionType = 'P' JOIN Payments p ON p.PaymentID = tr.DetailID JOIN SubTrans "
            "cs ON cs.SubTransactionID = ps.LinkedSubTransactionID AND cs.TransactionType = 'V' "
            "JOIN Trans v ON v.TransactionID = cs.TransactionID JOIN Treatmnt t ON t.TreatmentID "
            "= cs.DetailID JOIN ProcCode pr ON pr.ProcedureCodeID = t.ProcedureCodeID LEFT JOIN "
            "Patients pt ON pt.PatientID = tr.PatientID LEFT JOIN InsComp ic ON p.PaidBy = 'C' "
            "AND ic.INSURANCEID = p.PaidByID LEFT JOIN Employers em ON p.PaidBy = 'E' AND "
            "em.EmployerID = p.PaidByID WHERE t.ProcedureCodeID IN (%2) AND (? OR "
            "(tr.TransactionDate >= ? AND tr.TransactionDate < ?)) AND (? OR "
            "COALESCE(v.DoctorID, 0) = ?) AND (? OR COALESCE(v.LocationID, 0) = ?) AND (NOT ? OR "
            "p.PaymentType = 'I') AND (NOT ? OR p.PaymentType <> 'I') AND (NOT ? OR (p.PaidBy = "
            "'C' AND p.PaidByID = ?)) AND (NOT ? OR ic.INSURANCEGROUPID = ?) ORDER BY PROCEDURE, "
            "pr.ProcedureCodeID, tr.TransactionDate, ps.SubTransactionID")
            .arg(PayerSql(), Marks.isEmpty() ? QStringLiteral("NULL") : Marks.join(u',')),
        Values};
}

void LayOutProcedurePaid(TfrxReport &Report, TDataSet &Rows, const TProcedurePaidOptions &Options) {
    TLocalGroupedList List;
    List.Title = QStringLiteral("Procedures Paid Report");
    List.Criteria = {RangeLine(Options.AllDates(), Options.StartDate(), Options.EndDate()),
                     NamedLine(Options.DoctorID() < 0, QStringLiteral("All Providers"),
                               QStringLiteral("Provider"), Options.DoctorName()),
                     NamedLine(Options.LocationID() < 0, QStringLiteral("All Locations"),
                               QStringLiteral("Location"), Options.LocationName())};
    // The heading names the insurance only for insurance payments, as only then does the query use
    // it.
    switch (Options.PaymentTypes()) {
    case TProcedurePaidPaymentTypes::pptPatientsOnly:
        List.Criteria << QStringLiteral("Patient payments only");
        break;
    case TProcedurePaidPaymentTypes::pptBoth:
        List.Criteria << QStringLiteral("Patient and Insurance payments");
        break;
    // Covers payments from insurers only. A negative id means no single one was chosen; otherwise
    // the name is labelled as a group or as a company by the same flag that the query goes by.
    default:
        List.Criteria << (Options.InsuranceID() < 0 ? QStringLiteral("All Insurances")
                          : Options.IsInsuranceGroup()
                              ? QStringLiteral("Insurance Group: ") + Options.InsuranceName()
                              : QStringLiteral("Insurance: ") + Options.InsuranceName());
    }
    List.Columns = {{QStringLiteral("Paid"), QStringLiteral("PAIDDATE"), 90},
                    {QStringLiteral("Patient"), QStringLiteral("PATIENT"), 190},
                    {QStringLiteral("Paid By"), QStringLiteral("KIND"), 90},
                    {QStringLiteral("Payer"), QStringLiteral("PAYER"), 230},
                    {QStringLiteral("Amount"), QStringLiteral("AMOUNT"), 120}};
    List.MoneyFields = {QStringLiteral("AMOUNT")};
    List.DateFields = {QStringLiteral("PAIDDATE")};
    // PROCEDURE is code and name in one text. The query sorts by it and then by the code's id,
    // which keeps the rows of one procedure together.
    List.Groups = {{QStringLiteral("PROCEDURE"), QStringLiteral("Procedure: ")}};
    List.CountCaption = QStringLiteral("Payments");
    LayOutGroupedListReport(Report, Rows, List);
}

// Joins two sources in one list: what was changed in the audit log and what was posted in the
// ledger. The user's current name is preferred, then the name stored in the log entry, then
// "Unknown User". Log entries without a patient are left out.
TLocalReportQuery LossPreventionQuery(const TLossPreventionReportOptions &Options) {
    const TZOLTReportCriteriaDate &Dates = *Options.DateCriteria();
    const TReportCriteriaDoctor &Doctor = *Options.DoctorCriteria();
    const TZOLTReportCriteriaUser &User = *Options.UserCriteria();
    // The editors' edit (2) and delete (3) entries of a patient's rows, then the adjustments
    // and write-offs posted, as the ledger holds them (credits negative), so that the totals
    // are what they did to the balances; a provider narrows the postings, which alone carry
    // one.
    const QVariantList Range{Dates.AllDates() ? 1 : 0, DayStart(Dates.StartDate()),
                             DayAfter(Dates.EndDate())};
    // The range and the user are each asked for once in both halves of the union, so these two
    // lists are bound twice.
    const QVariantList Who{User.AllUsers() ? 1 : 0, User.UserID()};
    // The halves of the UNION must give the same seven columns in the same order, and the first
    // half names them. Edits and deletes carry an amount of 0, so they never move the totals.
    // ROWKEY is an audit id in one half and a transaction id in the other; it only settles the
    // order of entries with the same user and date. The twelve marks are filled with range and
    // user, range and user again, and then the doctor, which occurs in the second half alone.
    return TLocalReportQuery{
        QStringLiteral(
            "SELECT * FROM (SELECT COALESCE(u.UserName, a.UserName, 'Unknown User') AS USERNAME, "
            "a.LoggedAt AS ENTRYDATE, CASE a.Action WHEN 2 THEN 'Edit' ELSE 'Delete' END AS "
            "KIND, COALESCE(pt.LastName || ', ' || pt.FirstName, '') AS PATIENT, a.Details AS "
            "DESCRIPTION, 0 AS AMOUNT, a.AuditLogID AS ROWKEY FROM AuditLog a LEFT JOIN Users u "
            "ON u.UserID = a.UserID LEFT JOIN Patients pt ON pt.PatientID = a.PatientID WHERE "
            "a.Action IN (2, 3) AND COALESCE(a.PatientID, 0) > 0 AND (? OR (a.LoggedAt >= ? AND "
            "a.LoggedAt < ?)) AND (? OR a.UserID = ?) UNION ALL SELECT COALESCE(u.UserName, "
            "'Unknown User'), tr.TransactionDate, CASE tr.TransactionType WHEN 'A' THEN "
            "'Adjustment' ELSE 'Write Off' END, COALESCE(pt.LastName || ', ' || pt.FirstName, "
            "''), COALESCE(ad.AdjustmentDescription, wo.WriteOffDescription, ''), "
            "tr.TransactionAmount, tr.TransactionID FROM Trans tr LEFT JOIN Users u ON u.UserID = "
            "tr.UserID LEFT "
            "JOIN Patients pt ON pt.PatientID = tr.PatientID LEFT JOIN Adjstmnt ad ON "
            "tr.TransactionType = 'A' AND ad.AdjustmentID = tr.DetailID LEFT JOIN WriteOff wo ON "
            "tr.TransactionType = 'W' AND wo.WriteOffID = tr.DetailID WHERE tr.TransactionType "
            "IN ('A', 'W') AND (? OR (tr.TransactionDate >= ? AND tr.TransactionDate < ?)) AND "
            "(? OR tr.UserID = ?) AND (? OR COALESCE(tr.DoctorID, 0) = ?)) ORDER BY USERNAME, "
            "ENTRYDATE, ROWKEY"),
        Range + Who + Range + Who + QVariantList{Doctor.AllDoctors() ? 1 : 0, Doctor.DoctorID()}};
}

void LayOutLossPrevention(TfrxReport &Report, TDataSet &Rows,
                          const TLossPreventionReportOptions &Options) {
    TLocalGroupedList List;
    List.Title = QStringLiteral("Loss Prevention Report");
    // The provider line speaks for the postings only; edits and deletes are listed whichever
    // provider is chosen.
    List.Criteria = {RangeLine(*Options.DateCriteria()),
                     NamedLine(Options.UserCriteria()->AllUsers(), QStringLiteral("All Users"),
                               QStringLiteral("User"), Options.UserCriteria()->UserName()),
                     NamedLine(Options.DoctorCriteria()->AllDoctors(),
                               QStringLiteral("All Providers"), QStringLiteral("Provider"),
                               Options.DoctorCriteria()->DoctorName())};
    List.Columns = {{QStringLiteral("Date"), QStringLiteral("ENTRYDATE"), 90},
                    {QStringLiteral("Entry"), QStringLiteral("KIND"), 90},
                    {QStringLiteral("Patient"), QStringLiteral("PATIENT"), 170},
                    {QStringLiteral("Description"), QStringLiteral("DESCRIPTION"), 260},
                    {QStringLiteral("Amount"), QStringLiteral("AMOUNT"), 110}};
    // Amounts keep their sign here, unlike in the adjustment and write-off lists: an adjustment of
    // 50000 and a write-off of -20000 total 30000.
    List.MoneyFields = {QStringLiteral("AMOUNT")};
    List.DateFields = {QStringLiteral("ENTRYDATE")};
    List.Groups = {{QStringLiteral("USERNAME"), QStringLiteral("User: ")}};
    List.CountCaption = QStringLiteral("Entries");
    LayOutGroupedListReport(Report, Rows, List);
}

// Starts from the doctors and left joins their posted visits, so a provider without visits stays
// in the list with 0 and "0%". That is why the date range stands in the join and not in the WHERE,
// which would drop those providers. EXISTS counts a visit once even if two coverage periods match;
// a period with no end date is still running. Multiplying by 100.0 forces a division with
// decimals: 7 of 40 visits give "17.5%".
TLocalReportQuery MeaningfulUseQuery(const TMeaningfulUseEligibilityReportOptions &Options) {
    const TZOLTReportCriteriaDate &Dates = *Options.DateCriteria();
    // Its id is the first value bound, because the question mark for the group stands in the
    // SELECT list, ahead of the date range in the join.
    const TReportCriteriaInsuranceGroup &Group = *Options.InsuranceGroupCriteria();
    // The share is measured against one group, so "all groups" cannot be answered. The message
    // goes to the user, who has to pick one, and no query is run.
    if (Group.AllInsuranceGroups() || Group.InsuranceGroupID() <= 0)
        throw EROException(QStringLiteral("Insurance Group is required.  Please select a value."));
    // A visit counts for the group when its primary insurance in effect on the visit date
    // belongs to one of the group's companies.
    return TLocalReportQuery{
        QStringLiteral(
            "SELECT PROVIDER, VISITS, INGROUP, CASE WHEN VISITS = 0 THEN '0%' ELSE "
            "printf('%.1f%%', "
            "100.0 * INGROUP / VISITS) END AS SHARE FROM (SELECT "
            "COALESCE(NULLIF(TRIM(d.LastName || ', ' || d.FirstName, ', '), ''), 'No Name') AS "
            "PROVIDER, d.DoctorID AS DOCTORID, COUNT(v.TransactionID) AS VISITS, "
            "COALESCE(SUM(CASE WHEN v.TransactionID IS NOT NULL AND EXISTS (SELECT 1 FROM PatInsHi "
            "h JOIN PatInsLi l ON l.PatientInsuranceHistoryID = h.PatientInsuranceHistoryID AND "
            "l.OrderID = 1 JOIN PatIns i ON i.PatientInsuranceID = l.PatientInsuranceID JOIN "
            "InsComp c ON c.INSURANCEID = i.InsuranceID WHERE h.PatientID = v.PatientID AND "
            "h.StartDate <= v.TransactionDate AND (h.EndDate IS NULL OR h.EndDate >= "
            "v.TransactionDate) AND c.INSURANCEGROUPID = ?) THEN 1 ELSE 0 END), 0) AS INGROUP "
            "FROM Doctors d LEFT JOIN Trans v ON v.DoctorID = d.DoctorID AND v.TransactionType = "
            "'V' AND v.PostStatus = 'P' AND (? OR (v.TransactionDate >= ? AND v.TransactionDate "
            "< ?)) WHERE (? OR d.DoctorInactive = 'F') GROUP BY d.DoctorID) ORDER BY PROVIDER, "
            "DOCTORID"),
        {Group.InsuranceGroupID(), Dates.AllDates() ? 1 : 0, DayStart(Dates.StartDate()),
         DayAfter(Dates.EndDate()), Options.IncludeInactiveProviders() ? 1 : 0}};
}

void LayOutMeaningfulUse(TfrxReport &Report, TDataSet &Rows,
                         const TMeaningfulUseEligibilityReportOptions &Options) {
    TLocalGroupedList List;
    List.Title = QStringLiteral("Meaningful Use Eligibility Report");
    List.Criteria = {RangeLine(*Options.DateCriteria()),
                     QStringLiteral("Insurance Group: ") +
                         Options.InsuranceGroupCriteria()->InsuranceGroupName()};
    // Only the widened choice is mentioned; without this line the list holds active providers
    // alone.
    if (Options.IncludeInactiveProviders())
        List.Criteria << QStringLiteral("Inactive providers included");
    // The share is text made by the query, and neither it nor the counts are money, so no money
    // fields are named and the foot gives just the number of providers.
    List.Columns = {{QStringLiteral("Provider"), QStringLiteral("PROVIDER"), 300},
                    {QStringLiteral("Visits"), QStringLiteral("VISITS"), 110},
                    {QStringLiteral("Group Visits"), QStringLiteral("INGROUP"), 130},
                    {QStringLiteral("Share"), QStringLiteral("SHARE"), 110}};
    List.CountCaption = QStringLiteral("Providers");
    LayOutGroupedListReport(Report, Rows, List);
}

// The date a line is chosen by: one of three fixed columns.
QString ProcedureDateColumn(TProcedureAnalysisSelectBy By) {
    // The answer is put into the SQL as text, so it must remain one of these fixed columns and
    // never something taken from the request.
    switch (By) {
    case TProcedureAnalysisSelectBy::pasbVisitDate:
        return QStringLiteral("v.VisitStartDate");
    case TProcedureAnalysisSelectBy::pasbTreatmentEndDate:
        return QStringLiteral("t.EndDate");
    // Leaves the switch for the return below it, which also serves a value outside the
    // enumeration, so the caller always gets a valid column.
    case TProcedureAnalysisSelectBy::pasbPostDate:
        break;
    }
    return QStringLiteral("tr.TransactionDate");
}

// One row for each procedure code over the posted visits that match. Lines are rounded one by one
// before they are summed, as in the estimate list. The quantity is printed with %g, so 3.0 shows
// as "3" and 2.5 as "2.5". Treatments whose code is missing from ProcCode are kept and named
// "Unknown".
TLocalReportQuery ProcedureAnalysisQuery(const TProcedureAnalysisOptions &Options) {
    const TZOLTReportCriteriaDate &Dates = *Options.DateCriteria();
    const TReportCriteriaDoctor &Doctor = *Options.DoctorCriteria();
    const TReportCriteriaLocation &Location = *Options.LocationCriteria();
    // The second column breaks ties in the first and the code's id breaks the rest, so the same
    // data prints in the same order each time.
    const bool ByCode = Options.SortBy() == TProcedureAnalysisSortBy::pasbProcedureCode;
    // A line's charge is its quantity times its price, kept in whole ten-thousandths.
    return TLocalReportQuery{
        QStringLiteral(
            "SELECT COALESCE(p.ProcedureCode, '') AS PROCEDURECODE, COALESCE(p.ProcedureCodeName, "
            "'Unknown') AS PROCEDURECODENAME, COUNT(t.TreatmentID) AS LINES, printf('%g', "
            "TOTAL(t.Quantity)) AS QUANTITY, SUM(CAST(ROUND(t.Price * t.Quantity) AS INTEGER)) "
            "AS CHARGED FROM Trans tr JOIN Visits v ON v.VisitID = tr.DetailID JOIN Treatmnt t "
            "ON t.VisitID = v.VisitID LEFT JOIN ProcCode p ON p.ProcedureCodeID = "
            "t.ProcedureCodeID WHERE tr.TransactionType = 'V' AND tr.PostStatus = 'P' AND (? OR "
            "(%1 >= ? AND %1 < ?)) AND (? OR tr.DoctorID = ?) AND (? OR tr.LocationID = ?) GROUP "
            "BY t.ProcedureCodeID ORDER BY %2, t.ProcedureCodeID")
            .arg(ProcedureDateColumn(Options.SelectBy()),
                 ByCode ? QStringLiteral("PROCEDURECODE, PROCEDURECODENAME")
                        : QStringLiteral("PROCEDURECODENAME, PROCEDURECODE")),
        {Dates.AllDates() ? 1 : 0, DayStart(Dates.StartDate()), DayAfter(Dates.EndDate()),
         Doctor.AllDoctors() ? 1 : 0, Doctor.DoctorID(), Location.AllLocations() ? 1 : 0,
         Location.LocationID()}};
}

void LayOutProcedureAnalysis(TfrxReport &Report, TDataSet &Rows,
                             const TProcedureAnalysisOptions &Options) {
    const TZOLTReportCriteriaDate &Dates = *Options.DateCriteria();
    // Indexed by the number of the SelectBy value and clamped to 0 to 2, so the order here has to
    // stay that of the enumeration. The line tells which of the dates the range was applied to.
    const char *By[] = {"Post date", "Visit date", "Treatment end date"};
    TLocalGroupedList List;
    List.Title = QStringLiteral("Procedure Analysis");
    List.Criteria = {
        RangeLine(Dates.AllDates(), Dates.StartDate(), Dates.EndDate()),
        NamedLine(Options.DoctorCriteria()->AllDoctors(), QStringLiteral("All Providers"),
                  QStringLiteral("Provider"), Options.DoctorCriteria()->DoctorName()),
        NamedLine(Options.LocationCriteria()->AllLocations(), QStringLiteral("All Locations"),
                  QStringLiteral("Location"), Options.LocationCriteria()->LocationName()),
        QStringLiteral("Procedure dates by: ") +
            QLatin1String(By[std::clamp(int(Options.SelectBy()), 0, 2)])};
    List.Columns = {{QStringLiteral("Code"), QStringLiteral("PROCEDURECODE"), 90},
                    {QStringLiteral("Procedure"), QStringLiteral("PROCEDURECODENAME"), 330},
                    {QStringLiteral("Lines"), QStringLiteral("LINES"), 70},
                    {QStringLiteral("Quantity"), QStringLiteral("QUANTITY"), 90},
                    {QStringLiteral("Charged"), QStringLiteral("CHARGED"), 130}};
    // QUANTITY is text from the query and LINES a plain count, so the charge is the one money
    // column.
    List.MoneyFields = {QStringLiteral("CHARGED")};
    List.CountCaption = QStringLiteral("Procedures");
    LayOutGroupedListReport(Report, Rows, List);
}

// Counts posted visits by period. Periods without visits give no row at all; BuildNumberOfVisits
// puts them in.
TLocalReportQuery NumberOfVisitsQuery(const TNumberOfVisitsReportOptions &Options) {
    const TZOLTReportCriteriaDate &Dates = *Options.Dates();
    const TReportCriteriaDoctor &Doctor = *Options.Doctor();
    // The first day of the visit's period, one of three fixed forms.
    QString Period = QStringLiteral("date(tr.TransactionDate + 2415018.5)");
    // Each form is a full date, so the chart can read it back as one: a visit on day 45000 falls
    // under 2023-03-15 by day, 2023-03-01 by month and 2023-01-01 by year. The year stands first,
    // so sorting the text sorts by time.
    if (Options.GroupBy() == TNumberOfVisitsGroupBy::vgbMonth)
        Period = QStringLiteral("strftime('%Y-%m-01', tr.TransactionDate + 2415018.5)");
    else if (Options.GroupBy() == TNumberOfVisitsGroupBy::vgbYear)
        Period = QStringLiteral("strftime('%Y-01-01', tr.TransactionDate + 2415018.5)");
    // PERIOD is the alias of the fixed expression put in for the marker, and grouping and sorting
    // both go by it. The five values are the date flag, the two bounds, the doctor flag and the
    // doctor.
    return TLocalReportQuery{
        QStringLiteral("SELECT %1 AS PERIOD, COUNT(*) AS VISITS FROM Trans tr WHERE "
                       "tr.TransactionType = 'V' AND tr.PostStatus = 'P' AND (? OR "
                       "(tr.TransactionDate >= ? AND tr.TransactionDate < ?)) AND (? OR "
                       "tr.DoctorID = ?) GROUP BY PERIOD ORDER BY PERIOD")
            .arg(Period),
        {Dates.AllDates() ? 1 : 0, DayStart(Dates.StartDate()), DayAfter(Dates.EndDate()),
         Doctor.AllDoctors() ? 1 : 0, Doctor.DoctorID()}};
}

// One bar per period from the first to the last, those without visits at 0.
void BuildNumberOfVisits(TCustomChart &Chart, TDataSet &Rows,
                         const TNumberOfVisitsReportOptions &Options) {
    const TNumberOfVisitsGroupBy By = Options.GroupBy();
    const char *Names[] = {"Day", "Month", "Year"};
    const TZOLTReportCriteriaDate &Dates = *Options.Dates();
    // A list of lines: what is counted, the date range and the provider, worded as in the printed
    // lists.
    Chart.Props.Title.Text = {
        QStringLiteral("Number of Visits by ") + QLatin1String(Names[std::clamp(int(By), 0, 2)]),
        RangeLine(Dates.AllDates(), Dates.StartDate(), Dates.EndDate()),
        NamedLine(Options.Doctor()->AllDoctors(), QStringLiteral("All Providers"),
                  QStringLiteral("Provider"), Options.Doctor()->DoctorName())};
    Chart.Props.Title.Bold = true;
    Chart.Props.Legend.Visible = false;
    Chart.Props.LeftAxis.Title = QStringLiteral("Visits");
    TChartSeries &Bars = Chart.AddSeries(TChartSeriesKind::Bar, QStringLiteral("Visits"));
    Bars.Marks.Visible = true;
    Bars.Marks.Style = TSeriesMarksStyle::smsValue;
    // A QMap keeps its keys sorted, which gives the first and last period directly and lets the
    // loop below ask for periods that have no entry.
    QMap<QDate, int> Counts;
    for (Rows.First(); !Rows.Eof(); Rows.Next())
        Counts.insert(
            QDate::fromString(Rows.FieldByName(QStringLiteral("PERIOD"))->AsString(), Qt::ISODate),
            Rows.FieldByName(QStringLiteral("VISITS"))->AsString().toInt());
    // With no rows the chart keeps its title and an empty series. The return is needed: below,
    // max_element would be read at the end of the map, and firstKey needs an entry.
    if (Counts.isEmpty())
        return;
    // Qt's date format wants capital MM for the month, as mm means minutes there. RangeLine uses a
    // different formatter, where mm is the month, so the two formats cannot be exchanged.
    const QString Format = By == TNumberOfVisitsGroupBy::vgbDay     ? QStringLiteral("MM/dd/yyyy")
                           : By == TNumberOfVisitsGroupBy::vgbMonth ? QStringLiteral("MM/yyyy")
                                                                    : QStringLiteral("yyyy");
    // Room above the highest bar for its count.
    const int Highest = *std::max_element(Counts.cbegin(), Counts.cend());
    // The limits below are meant to hold, so automatic scaling is turned off. Starting at 0 keeps
    // the bars in true proportion to their counts.
    Chart.Props.LeftAxis.Automatic = false;
    Chart.Props.LeftAxis.Minimum = 0;
    // With a highest count of 12 the axis ends at max(13, 15), so 15; with 1 it ends at 2.
    Chart.Props.LeftAxis.Maximum = std::max(Highest + 1, int(std::ceil(Highest * 1.2)));
    // Walks the calendar and not the rows, so visits in January and March alone still give a
    // February bar of 0. The keys are the first day of their period, so stepping by a month or a
    // year lands exactly on the next key. The bars span the periods that have visits, not the
    // whole range chosen in the options.
    for (QDate Period = Counts.firstKey(); Period <= Counts.lastKey();
         Period = By == TNumberOfVisitsGroupBy::vgbDay     ? Period.addDays(1)
                  : By == TNumberOfVisitsGroupBy::vgbMonth ? Period.addMonths(1)
                                                           : Period.addYears(1))
        Bars.Add(Counts.value(Period, 0), Period.toString(Format), ChartPaletteColor(0));
}

void BuildTopProcedures(TCustomChart &Chart, TDataSet &Rows, const TTopProcedureOptions &Options) {
    const bool ByQuantity = Options.ShowBy() == TTopProcedureShowBy::tpsQuantitySum;
    // Used for both the axis title and the series name, so they agree with what the query
    // measured; ByQuantity is worked out from the same option there.
    const QString Measure = ByQuantity ? QStringLiteral("Quantity") : QStringLiteral("Occurrences");
    QStringList Title{
        QStringLiteral("Top %1 Procedures by %2")
            .arg(Options.NumTopValues())
            .arg(ByQuantity ? QStringLiteral("Quantity Sum") : QStringLiteral("Occurrence Count")),
        RangeLine(*Options.Dates())};
    // Gives the same wording as NamedLine above; a change to one should be made in the other too.
    const auto Named = [](bool All, const QString &AllText, const QString &Kind,
                          const QString &Name) {
        return All ? AllText : QStringLiteral("Specific %1: %2").arg(Kind, Name);
    };
    Title << Named(Options.Doctor()->AllDoctors(), QStringLiteral("All Providers"),
                   QStringLiteral("Provider"), Options.Doctor()->DoctorName())
          << Named(Options.Location()->AllLocations(), QStringLiteral("All Locations"),
                   QStringLiteral("Location"), Options.Location()->LocationName())
          << Named(Options.Facility()->AllFacilities(), QStringLiteral("All Facilities"),
                   QStringLiteral("Facility"), Options.Facility()->FacilityName())
          << Named(Options.ProcedureType()->AllProcedureTypes(),
                   QStringLiteral("All Procedure Types"), QStringLiteral("Procedure Type"),
                   Options.ProcedureType()->ProcedureTypeName());
    // The facility and the procedure type are named here along with provider and location, because
    // the query filters by all four.
    Chart.Props.Title.Text = Title;
    Chart.Props.Title.Bold = true;
    Chart.Props.Legend.Visible = true;
    Chart.Props.Legend.Alignment = TLegendAlignment::laRight;
    Chart.Props.Legend.LegendStyle = TLegendStyle::lsValues;
    Chart.Props.LeftAxis.Title = Measure;
    // The names under the bars are switched off; the label of a bar is still handed over with its
    // value in the loop below.
    Chart.Props.BottomAxis.Labels = false;
    Chart.Props.BottomAxis.MinorTicks = false;
    TChartSeries &Bars = Chart.AddSeries(TChartSeriesKind::Bar, Measure);
    Bars.Marks.Visible = true;
    Bars.Marks.Style = TSeriesMarksStyle::smsValue;
    // Counts the bars to give each the next palette colour. The rows come with the largest value
    // first, so colour 0 goes to the top procedure.
    int Index = 0;
    for (Rows.First(); !Rows.Eof(); Rows.Next()) {
        const QString Code = Rows.FieldByName(QStringLiteral("PROCEDURECODE"))->AsString();
        const QString Name = Rows.FieldByName(QStringLiteral("PROCEDURECODENAME"))->AsString();
        // VALUE is a whole number when occurrences are counted and may have decimals when
        // quantities are summed, so it is read as a double in both cases.
        Bars.Add(Rows.FieldByName(QStringLiteral("VALUE"))->AsString().toDouble(),
                 Code + QStringLiteral(" - ") + Name, ChartPaletteColor(Index++));
    }
}

} // namespace

// Adds up the treatments of posted visits by procedure code and keeps the highest. Ties are
// settled by code and then by id, so the cut made by LIMIT falls at the same place each time for
// the same data. Choosing one procedure type also drops treatments whose code is not in ProcCode,
// since they have no type to compare.
TLocalReportQuery TopProceduresQuery(const TTopProcedureOptions &Options) {
    const bool ByQuantity = Options.ShowBy() == TTopProcedureShowBy::tpsQuantitySum;
    const TZOLTReportCriteriaDate &Dates = *Options.Dates();
    const TReportCriteriaDoctor &Doctor = *Options.Doctor();
    const TReportCriteriaLocation &Location = *Options.Location();
    const TReportCriteriaFacility &Facility = *Options.Facility();
    // The type belongs to the procedure code and the facility to the visit, while doctor and
    // location are read from the transaction.
    const TReportCriteriaProcedureType &Type = *Options.ProcedureType();
    // The measure is one of two fixed texts; every value the caller sends is bound.
    const QString Value =
        ByQuantity ? QStringLiteral("TOTAL(t.Quantity)") : QStringLiteral("COUNT(t.TreatmentID)");
    // The eleven filter values come first and the limit last, in the order of the marks. The dates
    // are cut to whole days here as DayStart and DayAfter do it. The limit is raised to at least 1
    // because SQLite takes a negative LIMIT as no limit and 0 as no rows.
    return TLocalReportQuery{
        QStringLiteral(
            "SELECT t.ProcedureCodeID AS PROCEDURECODEID, COALESCE(p.ProcedureCode, '') AS "
            "PROCEDURECODE, COALESCE(p.ProcedureCodeName, 'Unknown') AS PROCEDURECODENAME, %1 AS "
            "VALUE FROM Trans tr JOIN Visits v ON v.VisitID = tr.DetailID JOIN Treatmnt t ON "
            "t.VisitID = v.VisitID LEFT JOIN ProcCode p ON p.ProcedureCodeID = t.ProcedureCodeID "
            "WHERE tr.TransactionType = 'V' AND tr.PostStatus = 'P' AND (? OR "
            "(tr.TransactionDate >= ? AND tr.TransactionDate < ?)) AND (? OR tr.DoctorID = ?) "
            "AND (? OR tr.LocationID = ?) AND (? OR v.FacilityID = ?) AND (? OR p.PROCTYPEID = "
            "?) GROUP BY t.ProcedureCodeID ORDER BY VALUE DESC, PROCEDURECODE, "
            "t.ProcedureCodeID LIMIT ?")
            .arg(Value),
        {Dates.AllDates() ? 1 : 0, std::floor(Dates.StartDate().Value()),
         std::floor(Dates.EndDate().Value()) + 1, Doctor.AllDoctors() ? 1 : 0, Doctor.DoctorID(),
         Location.AllLocations() ? 1 : 0, Location.LocationID(), Facility.AllFacilities() ? 1 : 0,
         Facility.FacilityID(), Type.AllProcedureTypes() ? 1 : 0, Type.ProcedureTypeID(),
         std::max(Options.NumTopValues(), 1)}};
}

// Looks the report up in the table by its exact name and asks for bit 1, the view right, under the
// key found there. It returns quietly when the session holds it.
void CheckBillingReportRight(TLocalServer &Server, const QString &Name, TROServerSession &Session) {
    for (const TBillingReportRight &Right : BillingReportRights) {
        if (Name != QLatin1String(Right.Operation))
            continue;
        // The window checks the same right, but a caller need not use the window.
        if (GroupPermissions::SessionHolds(Server, Session, QLatin1String(Right.Key), 1))
            return;
        // The log gets the key and the caller's peer, or "-" without one; the caller gets the
        // caption. The entry is written first because the throw ends the call.
        Server.Log(QStringLiteral("report %1 refused from %2: the user lacks %3")
                       .arg(Name, Session.Peer.isEmpty() ? QStringLiteral("-") : Session.Peer,
                            QLatin1String(Right.Key)));
        throw EZOLTPermissionDenied(QStringLiteral("The report needs the permission \"%1\".")
                                        .arg(QLatin1String(Right.Caption)));
    }
}

// Fills the list registry. In each call the type in angle brackets must be the options type that
// both functions take and that the service method of the same name receives.
void RegisterBillingReportOperations(TLocalReportOperations &Reports) {
    Reports.Register<TDepositSlipOptions>(DepositSlipName, &DepositSlipQuery, &LayOutDepositSlip);
    Reports.Register<TProcedureAnalysisOptions>(ProcedureAnalysisName, &ProcedureAnalysisQuery,
                                                &LayOutProcedureAnalysis);
    Reports.Register<TPaymentListOptions>(PaymentListName, &PaymentListQuery, &LayOutPaymentList);
    Reports.Register<TDepositListOptions>(DepositListName, &DepositListQuery, &LayOutDepositList);
    Reports.Register<TRemitListOptions>(RemitListName, &RemitListQuery, &LayOutRemitList);
    Reports.Register<TWriteOffReportOptions>(WriteOffReportName, &WriteOffReportQuery,
                                             &LayOutWriteOffReport);
    Reports.Register<TEstimateListOptions>(EstimateListName, &EstimateListQuery,
                                           &LayOutEstimateList);
    Reports.Register<TAdjustmentReportOptions>(AdjustmentReportName, &AdjustmentReportQuery,
                                               &LayOutAdjustmentReport);
    Reports.Register<TAllowablesByProcedureReportOptions>(AllowablesName, &AllowablesQuery,
                                                          &LayOutAllowables);
    Reports.Register<TBillingHistoryReportOptions>(BillingHistoryName, &BillingHistoryQuery,
                                                   &LayOutBillingHistory);
    // The name is ProcedurePaidReport, as the service and the rights table use it, while the
    // printed title says "Procedures Paid Report".
    Reports.Register<TProcedurePaidOptions>(ProcedurePaidName, &ProcedurePaidQuery,
                                            &LayOutProcedurePaid);
    Reports.Register<TLossPreventionReportOptions>(LossPreventionName, &LossPreventionQuery,
                                                   &LayOutLossPrevention);
    Reports.Register<TMeaningfulUseEligibilityReportOptions>(MeaningfulUseName, &MeaningfulUseQuery,
                                                             &LayOutMeaningfulUse);
}

// The reports drawn as charts. Being in this registry is what makes Answer treat a name as a
// graph, so moving a report between the two functions also changes how it is run.
void RegisterBillingGraphOperations(TLocalGraphOperations &Graphs) {
    Graphs.Register<TTopProcedureOptions>(TopProceduresName, &TopProceduresQuery,
                                          &BuildTopProcedures);
    // The query and the builder depend on each other beyond the aliases: the builder steps from
    // the first day of one period to the next, so PERIOD must be such a day in ISO form.
    Graphs.Register<TNumberOfVisitsReportOptions>(NumberOfVisitsName, &NumberOfVisitsQuery,
                                                  &BuildNumberOfVisits);
}

// Builds the registries once and shares them, so starting a session costs no new registration.
// Both get the same file transfers as the service itself.
void RegisterBillingReportServices(TLocalServer &Server,
                                   std::shared_ptr<TLocalFileTransfers> Transfers) {
    auto Reports = std::make_shared<TLocalReportOperations>(Transfers);
    RegisterBillingReportOperations(*Reports);
    auto Graphs = std::make_shared<TLocalGraphOperations>(Transfers);
    RegisterBillingGraphOperations(*Graphs);
    // The registries are filled while they can still be changed and from here on are held as
    // const, so the services created later can only read them.
    std::shared_ptr<const TLocalReportOperations> SharedReports = std::move(Reports);
    std::shared_ptr<const TLocalGraphOperations> SharedGraphs = std::move(Graphs);
    // The factory keeps its own shared pointers, which hold the registries and transfers alive
    // after this function returns. The server is captured by reference and has to outlive the
    // registration.
    Server.RegisterService(
        QStringLiteral("ReportsBillingSvc"),
        [&Server, SharedReports, SharedGraphs, Transfers](TROServerSession &Session) {
            // Called with the session that asks, so the rights checked in the service are those of
            // that session.
            return TInterfacePtr<IInterface>(NewInterfaced<TReportsBillingService>(
                Server, Session, SharedReports, SharedGraphs, Transfers));
        });
}
