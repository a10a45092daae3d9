#include "BillingReportServices.h"

#include "GroupPermissions.h"
#include "LocalServer.h"
#include "ReportServices.h"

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

const QString TopProceduresName = QStringLiteral("TopProcedures");
const QString DepositSlipName = QStringLiteral("DepositSlip");
const QString ProcedureAnalysisName = QStringLiteral("ProcedureAnalysis");
const QString NumberOfVisitsName = QStringLiteral("NumberOfVisits");

// Each report's key in the program's catalogue (the view right it needs) and its caption.
struct TBillingReportRight {
    const char *Operation;
    const char *Key;
    const char *Caption;
};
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

class TReportsBillingService final : public TReportsBillingSvc_DefaultImpl {
public:
    TReportsBillingService(TLocalServer &Server, TROServerSession &Session,
                           std::shared_ptr<const TLocalReportOperations> Reports,
                           std::shared_ptr<const TLocalGraphOperations> Graphs)
        : FServer(Server)
        , FSession(Session)
        , FReports(std::move(Reports))
        , FGraphs(std::move(Graphs)) {}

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

private:
    QString Answer(const QString &Name, const TZOLTReportOptions *Options) {
        CheckBillingReportRight(FServer, Name, FSession);
        if (!Options)
            throw EROException(QStringLiteral("The report %1 needs its options").arg(Name));
        if (FGraphs->Contains(Name))
            return FGraphs->Run(Name, FServer.Database().Database(), *Options);
        return FReports->Run(Name, FServer.Database().Database(), *Options);
    }

    TLocalServer &FServer;
    TROServerSession &FSession;
    std::shared_ptr<const TLocalReportOperations> FReports;
    std::shared_ptr<const TLocalGraphOperations> FGraphs;
};

QString RangeLine(bool AllDates, TDateTime Start, TDateTime End);

QString RangeLine(const TZOLTReportCriteriaDate &Dates) {
    return RangeLine(Dates.AllDates(), Dates.StartDate(), Dates.EndDate());
}

QString RangeLine(bool AllDates, TDateTime Start, TDateTime End) {
    if (AllDates)
        return QStringLiteral("All Dates");
    const QString Format = QStringLiteral("mm/dd/yyyy");
    return FormatDateTime(Format, Start) + QStringLiteral(" - ") + FormatDateTime(Format, End);
}

QString NamedLine(bool All, const QString &AllText, const QString &Kind, const QString &Name) {
    return All ? AllText : QStringLiteral("Specific %1: %2").arg(Kind, Name);
}

// The bound start (midnight) and the midnight after the end, so the last day counts whole.
QVariant DayStart(TDateTime Date) {
    return std::floor(Date.Value());
}
QVariant DayAfter(TDateTime Date) {
    return std::floor(Date.Value()) + 1;
}

QString PayerSql() {
    return QStringLiteral(
        "CASE p.PaidBy WHEN 'P' THEN COALESCE(pt.LastName || ', ' || pt.FirstName, '') WHEN 'C' "
        "THEN COALESCE(ic.INSURANCENAME, '') WHEN 'E' THEN COALESCE(em.EmployerName, '') ELSE "
        "'' END");
}

TLocalReportQuery DepositSlipQuery(const TDepositSlipOptions &Options) {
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
    QStringList Types;
    if (Options.IncludeCash())
        Types << QStringLiteral("Cash");
    if (Options.IncludeCheck())
        Types << QStringLiteral("Check");
    TLocalGroupedList List;
    List.Title = QStringLiteral("Deposit Slip");
    List.Criteria = {RangeLine(Options.AllDates(), Options.StartDate(), Options.EndDate()),
                     NamedLine(Options.ProviderID() < 0, QStringLiteral("All Providers"),
                               QStringLiteral("Provider"), Options.ProviderName()),
                     QStringLiteral("Payments: ") + Types.join(QStringLiteral(", "))};
    List.Columns = {{QStringLiteral("Date"), QStringLiteral("PAYMENTDATE"), 90},
                    {QStringLiteral("Payer"), QStringLiteral("PAYER"), 230},
                    {QStringLiteral("Check Number"), QStringLiteral("CHECKNUMBER"), 110},
                    {QStringLiteral("Bank"), QStringLiteral("BANK"), 170},
                    {QStringLiteral("Amount"), QStringLiteral("AMOUNT"), 120}};
    List.MoneyFields = {QStringLiteral("AMOUNT")};
    List.DateFields = {QStringLiteral("PAYMENTDATE")};
    List.Groups = {{QStringLiteral("PAYMENTTYPE"), QStringLiteral("Payment Type: ")}};
    List.CountCaption = QStringLiteral("Payments");
    LayOutGroupedListReport(Report, Rows, List);
}

// The date a line is chosen by: one of three fixed columns.
QString ProcedureDateColumn(TProcedureAnalysisSelectBy By) {
    switch (By) {
    case TProcedureAnalysisSelectBy::pasbVisitDate:
        return QStringLiteral("v.VisitStartDate");
    case TProcedureAnalysisSelectBy::pasbTreatmentEndDate:
        return QStringLiteral("t.EndDate");
    case TProcedureAnalysisSelectBy::pasbPostDate:
        break;
    }
    return QStringLiteral("tr.TransactionDate");
}

TLocalReportQuery ProcedureAnalysisQuery(const TProcedureAnalysisOptions &Options) {
    const TZOLTReportCriteriaDate &Dates = *Options.DateCriteria();
    const TReportCriteriaDoctor &Doctor = *Options.DoctorCriteria();
    const TReportCriteriaLocation &Location = *Options.LocationCriteria();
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
    List.MoneyFields = {QStringLiteral("CHARGED")};
    List.CountCaption = QStringLiteral("Procedures");
    LayOutGroupedListReport(Report, Rows, List);
}

TLocalReportQuery NumberOfVisitsQuery(const TNumberOfVisitsReportOptions &Options) {
    const TZOLTReportCriteriaDate &Dates = *Options.Dates();
    const TReportCriteriaDoctor &Doctor = *Options.Doctor();
    // The first day of the visit's period, one of three fixed forms.
    QString Period = QStringLiteral("date(tr.TransactionDate + 2415018.5)");
    if (Options.GroupBy() == TNumberOfVisitsGroupBy::vgbMonth)
        Period = QStringLiteral("strftime('%Y-%m-01', tr.TransactionDate + 2415018.5)");
    else if (Options.GroupBy() == TNumberOfVisitsGroupBy::vgbYear)
        Period = QStringLiteral("strftime('%Y-01-01', tr.TransactionDate + 2415018.5)");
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
    QMap<QDate, int> Counts;
    for (Rows.First(); !Rows.Eof(); Rows.Next())
        Counts.insert(
            QDate::fromString(Rows.FieldByName(QStringLiteral("PERIOD"))->AsString(), Qt::ISODate),
            Rows.FieldByName(QStringLiteral("VISITS"))->AsString().toInt());
    if (Counts.isEmpty())
        return;
    const QString Format = By == TNumberOfVisitsGroupBy::vgbDay     ? QStringLiteral("MM/dd/yyyy")
                           : By == TNumberOfVisitsGroupBy::vgbMonth ? QStringLiteral("MM/yyyy")
                                                                    : QStringLiteral("yyyy");
    // Room above the highest bar for its count.
    const int Highest = *std::max_element(Counts.cbegin(), Counts.cend());
    Chart.Props.LeftAxis.Automatic = false;
    Chart.Props.LeftAxis.Minimum = 0;
    Chart.Props.LeftAxis.Maximum = std::max(Highest + 1, int(std::ceil(Highest * 1.2)));
    for (QDate Period = Counts.firstKey(); Period <= Counts.lastKey();
         Period = By == TNumberOfVisitsGroupBy::vgbDay     ? Period.addDays(1)
                  : By == TNumberOfVisitsGroupBy::vgbMonth ? Period.addMonths(1)
                                                           : Period.addYears(1))
        Bars.Add(Counts.value(Period, 0), Period.toString(Format), ChartPaletteColor(0));
}

void BuildTopProcedures(TCustomChart &Chart, TDataSet &Rows, const TTopProcedureOptions &Options) {
    const bool ByQuantity = Options.ShowBy() == TTopProcedureShowBy::tpsQuantitySum;
    const QString Measure = ByQuantity ? QStringLiteral("Quantity") : QStringLiteral("Occurrences");
    QStringList Title{
        QStringLiteral("Top %1 Procedures by %2")
            .arg(Options.NumTopValues())
            .arg(ByQuantity ? QStringLiteral("Quantity Sum") : QStringLiteral("Occurrence Count")),
        RangeLine(*Options.Dates())};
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
    Chart.Props.Title.Text = Title;
    Chart.Props.Title.Bold = true;
    Chart.Props.Legend.Visible = true;
    Chart.Props.Legend.Alignment = TLegendAlignment::laRight;
    Chart.Props.Legend.LegendStyle = TLegendStyle::lsValues;
    Chart.Props.LeftAxis.Title = Measure;
    Chart.Props.BottomAxis.Labels = false;
    Chart.Props.BottomAxis.MinorTicks = false;
    TChartSeries &Bars = Chart.AddSeries(TChartSeriesKind::Bar, Measure);
    Bars.Marks.Visible = true;
    Bars.Marks.Style = TSeriesMarksStyle::smsValue;
    int Index = 0;
    for (Rows.First(); !Rows.Eof(); Rows.Next()) {
        const QString Code = Rows.FieldByName(QStringLiteral("PROCEDURECODE"))->AsString();
        const QString Name = Rows.FieldByName(QStringLiteral("PROCEDURECODENAME"))->AsString();
        Bars.Add(Rows.FieldByName(QStringLiteral("VALUE"))->AsString().toDouble(),
                 Code + QStringLiteral(" - ") + Name, ChartPaletteColor(Index++));
    }
}

} // namespace

TLocalReportQuery TopProceduresQuery(const TTopProcedureOptions &Options) {
    const bool ByQuantity = Options.ShowBy() == TTopProcedureShowBy::tpsQuantitySum;
    const TZOLTReportCriteriaDate &Dates = *Options.Dates();
    const TReportCriteriaDoctor &Doctor = *Options.Doctor();
    const TReportCriteriaLocation &Location = *Options.Location();
    const TReportCriteriaFacility &Facility = *Options.Facility();
    const TReportCriteriaProcedureType &Type = *Options.ProcedureType();
    // The measure is one of two fixed texts; every value the caller sends is bound.
    const QString Value =
        ByQuantity ? QStringLiteral("TOTAL(t.Quantity)") : QStringLiteral("COUNT(t.TreatmentID)");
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

void CheckBillingReportRight(TLocalServer &Server, const QString &Name, TROServerSession &Session) {
    for (const TBillingReportRight &Right : BillingReportRights) {
        if (Name != QLatin1String(Right.Operation))
            continue;
        // The window checks the same right, but a caller need not use the window.
        if (GroupPermissions::SessionHolds(Server, Session, QLatin1String(Right.Key), 1))
            return;
        Server.Log(QStringLiteral("report %1 refused from %2: the user lacks %3")
                       .arg(Name, Session.Peer.isEmpty() ? QStringLiteral("-") : Session.Peer,
                            QLatin1String(Right.Key)));
        throw EZOLTPermissionDenied(QStringLiteral("The report needs the permission \"%1\".")
                                        .arg(QLatin1String(Right.Caption)));
    }
}

void RegisterBillingReportOperations(TLocalReportOperations &Reports) {
    Reports.Register<TDepositSlipOptions>(DepositSlipName, &DepositSlipQuery, &LayOutDepositSlip);
    Reports.Register<TProcedureAnalysisOptions>(ProcedureAnalysisName, &ProcedureAnalysisQuery,
                                                &LayOutProcedureAnalysis);
}

void RegisterBillingGraphOperations(TLocalGraphOperations &Graphs) {
    Graphs.Register<TTopProcedureOptions>(TopProceduresName, &TopProceduresQuery,
                                          &BuildTopProcedures);
    Graphs.Register<TNumberOfVisitsReportOptions>(NumberOfVisitsName, &NumberOfVisitsQuery,
                                                  &BuildNumberOfVisits);
}

void RegisterBillingReportServices(TLocalServer &Server,
                                   std::shared_ptr<TLocalFileTransfers> Transfers) {
    auto Reports = std::make_shared<TLocalReportOperations>(Transfers);
    RegisterBillingReportOperations(*Reports);
    auto Graphs = std::make_shared<TLocalGraphOperations>(std::move(Transfers));
    RegisterBillingGraphOperations(*Graphs);
    std::shared_ptr<const TLocalReportOperations> SharedReports = std::move(Reports);
    std::shared_ptr<const TLocalGraphOperations> SharedGraphs = std::move(Graphs);
    Server.RegisterService(QStringLiteral("ReportsBillingSvc"),
                           [&Server, SharedReports, SharedGraphs](TROServerSession &Session) {
                               return TInterfacePtr<IInterface>(
                                   NewInterfaced<TReportsBillingService>(
                                       Server, Session, SharedReports, SharedGraphs));
                           });
}
