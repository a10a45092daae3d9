/*
 * Starts a local server whose reports and graphs are drawn from a small fax table filled at
 * startup. Each report or graph is registered under a name with two functions: one turns the
 * client's options into a query with bound values, the other lays out the rows it yields. The
 * setup runs in order: contracts, table, file services, then the report and graph operations,
 * which share the file services' transfer object and are handed to the server last.
 */
#include "FileServices.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "ReportServices.h"

#include "Charts/Chart.h"
#include "DB/DB.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerFileTransferLib_Intf.h"
#include "ZOLTServerObjManLib_Intf.h"

#include <QSqlQuery>

// The report services over a fax log of its own: the verification report answers from the
// table FaxLog, so that the report clients run end to end against real pages; the graph under
// the name PatientSexGraph is a test graph of the same log: the events of the fax whose ID
// comes as ExportFilterID, one bar each.

namespace {

void CreateFaxLog(TLocalServer &Server) {
    const QSqlDatabase Db = Server.Database().Database();
    LocalSqlRun(Db, QStringLiteral("CREATE TABLE IF NOT EXISTS FaxLog (COMMUNICATIONID TEXT, "
                                   "SEQ INTEGER, EVENT TEXT, RECIPIENT TEXT)"));
    // fax-1 gives three ordered rows. The last ID contains quotes and SQL words: because the
    // queries bind the ID as a value, it matches just its own single row, where text pasted into
    // the SQL would change the condition.
    const QVariantList Rows[] = {
        {"fax-1", 1, "Dialled", "Dr. Müller"},
        {"fax-1", 2, "Connected", "Dr. Müller"},
        {"fax-1", 3, "3 pages sent", "Dr. Müller"},
        {"O'Brien' OR '1'='1", 1, "Dialled", "O'Brien"},
    };
    for (const QVariantList &Row : Rows)
        LocalSqlRun(Db, QStringLiteral("INSERT INTO FaxLog VALUES (?, ?, ?, ?)"), Row);
}

} // namespace

int main(int argc, char **argv) {
    return LocalServerMain(argc, argv, [](TLocalServer &Server) {
        for (const TROInvokerTable *Contract :
             {&KVSvrCore_Invokers(), &ZOLTServerFileTransferLib_Invokers(),
              &ZOLTServerObjManLib_Invokers()})
            Server.Dispatcher().RegisterInvokers(*Contract);
        CreateFaxLog(Server);
        const auto Transfers = RegisterFileServices(Server);
        auto Reports = std::make_shared<TLocalReportOperations>(Transfers);
        Reports->Register<TFaxTransmissionVerificationReportOptions>(
            QStringLiteral("FaxTransmissionVerificationReport"),
            [](const TFaxTransmissionVerificationReportOptions &Options) {
                // The ID fills the question mark. An unknown ID yields no rows, so the layout has
                // to cope with an empty set.
                return TLocalReportQuery{
                    QStringLiteral("SELECT SEQ, EVENT, RECIPIENT FROM FaxLog WHERE "
                                   "COMMUNICATIONID = ? ORDER BY SEQ"),
                    {Options.CommunicationID()}};
            },
            [](TfrxReport &Report, TDataSet &Rows,
               const TFaxTransmissionVerificationReportOptions &) {
                LayOutListReport(Report, Rows, QStringLiteral("Fax Transmission Verification"),
                                 {{QStringLiteral("#"), QStringLiteral("SEQ"), 40},
                                  {QStringLiteral("Event"), QStringLiteral("EVENT"), 200},
                                  {QStringLiteral("Recipient"), QStringLiteral("RECIPIENT"), 200}});
            });
        auto Graphs = std::make_shared<TLocalGraphOperations>(Transfers);
        Graphs->Register<TPatientSexGraphOptions>(
            QStringLiteral("PatientSexGraph"),
            [](const TPatientSexGraphOptions &Options) {
                return TLocalReportQuery{QStringLiteral("SELECT SEQ, EVENT FROM FaxLog WHERE "
                                                        "COMMUNICATIONID = ? ORDER BY SEQ"),
                                         {Options.ExportFilterID()}};
            },
            [](TCustomChart &Chart, TDataSet &Rows, const TPatientSexGraphOptions &Options) {
                Chart.Props.Title.Text = {QStringLiteral("Fax %1").arg(Options.ExportFilterID())};
                // Small enough to force a second page: the three events of fax-1 split into two
                // bars and one.
                Chart.Props.MaxPointsPerPage = 2;
                TChartSeries &Bars = Chart.AddSeries(TChartSeriesKind::Bar, QStringLiteral("Seq"));
                // SEQ gives the height of the bar and EVENT its label, so fax-1 gets bars of 1, 2
                // and 3.
                for (Rows.First(); !Rows.Eof(); Rows.Next())
                    Bars.Add(Rows.FieldByName(QStringLiteral("SEQ"))->AsString().toDouble(),
                             Rows.FieldByName(QStringLiteral("EVENT"))->AsString());
            });
        RegisterReportServices(Server, Reports, Graphs);
    });
}
