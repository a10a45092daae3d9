#include "BillingReportServices.h"

#include "GroupPermissions.h"
#include "LocalServer.h"
#include "ReportServices.h"

#include "KVServerReportLib_Intf.h"
#include "KVSvrBilling_Intf.h"
#include "ZOLTServerReportLib_Intf.h"

#include "Charts/Chart.h"
#include "DB/DB.h"
#include "RO/Exceptions.h"
#include "RTL/FormatUtils.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

const QString TopProceduresName = QStringLiteral("TopProcedures");

class TReportsBillingService final : public TReportsBillingSvc_DefaultImpl {
public:
    TReportsBillingService(TLocalServer &Server, TROServerSession &Session,
                           std::shared_ptr<const TLocalGraphOperations> Graphs)
        : FServer(Server)
        , FSession(Session)
        , FGraphs(std::move(Graphs)) {}

    QString TopProcedures(TTopProcedureOptions *Options) override {
        // The window checks the same right, but a caller need not use the window.
        if (!GroupPermissions::SessionHolds(FServer, FSession, QStringLiteral("Top Procedures"),
                                            1)) {
            FServer.Log(QStringLiteral("report TopProcedures refused from %1: the user lacks "
                                       "Top Procedures")
                            .arg(FSession.Peer.isEmpty() ? QStringLiteral("-") : FSession.Peer));
            throw EZOLTPermissionDenied(
                QStringLiteral("The report needs the permission \"Top Procedures\"."));
        }
        if (!Options)
            throw EROException(QStringLiteral("The report TopProcedures needs its options"));
        return FGraphs->Run(TopProceduresName, FServer.Database().Database(), *Options);
    }

private:
    TLocalServer &FServer;
    TROServerSession &FSession;
    std::shared_ptr<const TLocalGraphOperations> FGraphs;
};

QString RangeLine(const TZOLTReportCriteriaDate &Dates) {
    if (Dates.AllDates())
        return QStringLiteral("All Dates");
    const QString Format = QStringLiteral("mm/dd/yyyy");
    return FormatDateTime(Format, Dates.StartDate()) + QStringLiteral(" - ") +
           FormatDateTime(Format, Dates.EndDate());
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

void RegisterBillingGraphOperations(TLocalGraphOperations &Graphs) {
    Graphs.Register<TTopProcedureOptions>(TopProceduresName, &TopProceduresQuery,
                                          &BuildTopProcedures);
}

void RegisterBillingReportServices(TLocalServer &Server,
                                   std::shared_ptr<TLocalFileTransfers> Transfers) {
    auto Graphs = std::make_shared<TLocalGraphOperations>(std::move(Transfers));
    RegisterBillingGraphOperations(*Graphs);
    std::shared_ptr<const TLocalGraphOperations> Shared = std::move(Graphs);
    Server.RegisterService(QStringLiteral("ReportsBillingSvc"),
                           [&Server, Shared](TROServerSession &Session) {
                               return TInterfacePtr<IInterface>(
                                   NewInterfaced<TReportsBillingService>(Server, Session, Shared));
                           });
}
