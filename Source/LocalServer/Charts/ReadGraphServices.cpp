/*
 * Describes the reading graphs' tables to the server and answers requests to search, delete,
 * export and draw them. RegisterReadGraphServices hands over the record kind built by
 * ReadGraphKind together with a factory that makes a TReadGraphService for a session. The
 * manager's search reads a schema table by its name, while the delete, the export and the chart
 * run SQL of their own on the same three tables: graphs, data readings and points. A column
 * renamed in the schema therefore has to be renamed in those statements too. The export and the
 * chart end in the file transfers shared by the services, and each method checks its right before
 * it reads or changes a row.
 */
#include "ReadGraphServices.h"

#include "ChartsTableRights.h"

#include "LocalFileTransfers.h"
#include "LocalReports.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "RecordKindServices.h"

#include "KVSvrCharts_Intf.h"

#include "Charts/Chart.h"
#include "RO/Exceptions.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryFile>
#include <QXmlStreamWriter>

#include <cmath>

namespace {

using T = TDADataType;

// Used both as the kind's data ID and as its permission key, so a change here also changes which
// right the service's checks look up.
const QString ReadGraphsDataID = QStringLiteral("Reading Graphs");

using ChartsTableRights::ActiveCondition;
using ChartsTableRights::NameCondition;
using ChartsTableRights::NameStatusParams;

// The kind is built on the first call and kept in a function static, so later calls return the
// same object and the reference stays valid while the server runs.
const TLocalRecordKind &ReadGraphKind() {
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("ReadGraphSvc");

        TDAServerTable editor;
        editor.Name = QStringLiteral("ReadGraphEditor");
        editor.Source = QStringLiteral("CHREADGRAPH");
        editor.KeyFields = {QStringLiteral("READGRAPHID")};
        editor.Fields = {
            ServerField("READGRAPHID", T::datString, 32, true),
            Captioned(ServerField("READGRAPHNAME", T::datString, 50, true), "Read Graph Name"),
            ServerField("READGRAPHINACTIVE", T::datString, 1),
            Captioned(ServerField("READDEFINITIONIDX", T::datString, 32), "X-Value Reading"),
            Captioned(ServerField("READDEFINITIONIDY", T::datString, 32), "Y-Value Reading"),
            Captioned(ServerField("STARTX", T::datInteger), "X-Value Start"),
            Captioned(ServerField("ENDX", T::datInteger), "X-Value End"),
            Captioned(ServerField("INCX", T::datInteger), "X-Value Increment"),
            Captioned(ServerField("STARTY", T::datInteger), "Y-Value Start"),
            Captioned(ServerField("ENDY", T::datInteger), "Y-Value End"),
            Captioned(ServerField("INCY", T::datInteger), "Y-Value Increment"),
            Captioned(ServerField("PRIMARYUNITSX", T::datString, 32), "X-Value Primary Units"),
            Captioned(ServerField("PRIMARYUNITSY", T::datString, 32), "Y-Value Primary Units")};
        schema->Tables.push_back(editor);

        // The rows come from a SELECT with a parameter, so UpdateTable names the table that takes
        // the changes. The rowid order keeps the data readings in a steady order; ExportReadGraphs
        // and ReadGraph sort the same way, so file, chart legend and editor agree.
        TDAServerTable data;
        data.Name = QStringLiteral("ReadGraphDataByReadGraph");
        data.Source = QStringLiteral(
            "SELECT READGRAPHDATAID, READGRAPHID, READGRAPHDATANAME, CRITERIASEX, UNITSX, UNITSY, "
            "HIGHLIGHT FROM CHREADGRAPHDATA WHERE READGRAPHID = :READGRAPHID ORDER BY rowid");
        data.UpdateTable = QStringLiteral("CHREADGRAPHDATA");
        data.KeyFields = {QStringLiteral("READGRAPHDATAID")};
        data.Fields = {ServerField("READGRAPHDATAID", T::datString, 32, true),
                       ServerField("READGRAPHID", T::datString, 32, true),
                       ServerField("READGRAPHDATANAME", T::datString, 50),
                       ServerField("CRITERIASEX", T::datString, 1),
                       ServerField("UNITSX", T::datString, 32),
                       ServerField("UNITSY", T::datString, 32),
                       ServerField("HIGHLIGHT", T::datString, 1)};
        schema->Tables.push_back(data);

        // Points carry the graph's ID besides that of their data reading. That lets this table
        // fetch the points of a whole graph with one parameter, and lets DeleteReadGraph remove
        // them without a join. Points with equal X keep their rowid order.
        TDAServerTable items;
        items.Name = QStringLiteral("ReadGraphDataItemsByReadGraph");
        items.Source = QStringLiteral(
            "SELECT READGRAPHDATAITEMID, READGRAPHDATAID, READGRAPHID, VALUEX, VALUEY FROM "
            "CHREADGRAPHDATAITEMS WHERE READGRAPHID = :READGRAPHID ORDER BY VALUEX, rowid");
        items.UpdateTable = QStringLiteral("CHREADGRAPHDATAITEMS");
        items.KeyFields = {QStringLiteral("READGRAPHDATAITEMID")};
        items.Fields = {ServerField("READGRAPHDATAITEMID", T::datString, 32, true),
                        ServerField("READGRAPHDATAID", T::datString, 32, true),
                        ServerField("READGRAPHID", T::datString, 32, true),
                        ServerField("VALUEX", T::datFloat), ServerField("VALUEY", T::datFloat)};
        schema->Tables.push_back(items);

        // ShowAll set to 1 makes the WHERE true for every row; otherwise name and status must both
        // match. The brackets around the two conditions keep the OR from splitting them. Both
        // markers are filled by one arg call, so text inserted for the first is not searched for
        // the second.
        TDAServerTable manager;
        manager.Name = QStringLiteral("ReadGraphManager");
        manager.Source =
            QStringLiteral("SELECT READGRAPHID, READGRAPHNAME, READGRAPHINACTIVE FROM CHREADGRAPH "
                           "WHERE :ShowAll = 1 OR (%1 AND %2) ORDER BY READGRAPHNAME, READGRAPHID")
                .arg(NameCondition("READGRAPHNAME"), ActiveCondition("READGRAPHINACTIVE"));
        manager.KeyFields = {QStringLiteral("READGRAPHID")};
        manager.Fields = {ReadOnlyField("READGRAPHID", T::datString, 32),
                          ReadOnlyField("READGRAPHNAME", T::datString, 50),
                          ReadOnlyField("READGRAPHINACTIVE", T::datString, 1)};
        schema->Tables.push_back(manager);

        TLocalRecordKind kind;
        kind.DataID = ReadGraphsDataID;
        kind.PermissionKey = ReadGraphsDataID;
        kind.Schema = schema;
        // Repeats the name of the editor table above; the two have to be changed together.
        kind.GuardedMainTable = QStringLiteral("ReadGraphEditor");
        kind.SelectTable = QStringLiteral("CHREADGRAPH");
        kind.SelectIDColumn = QStringLiteral("READGRAPHID");
        kind.SelectNameColumn = QStringLiteral("READGRAPHNAME");
        kind.SelectActiveCondition = QStringLiteral("READGRAPHINACTIVE <> 'T'");
        kind.SelectOrder = QStringLiteral("READGRAPHNAME");
        return kind;
    }();
    return Kind;
}

// A reading set's moment: its day with the time of day.
constexpr char RgMomentSql[] = "floor(g.READGROUPDATE) + COALESCE(g.READGROUPTIME - "
                               "floor(g.READGROUPTIME), 0)";

// Serves one session. It holds no state between calls except the shared transfers, so its methods
// can be called in any order.
class TReadGraphService final : public TRecordKindService<TReadGraphSvc_ServiceImpl> {
public:
    TReadGraphService(TLocalServer &server, const TLocalRecordKind &kind, TROServerSession &session,
                      std::shared_ptr<TLocalFileTransfers> transfers)
        : TRecordKindService(server, kind, session)
        , FTransfers(std::move(transfers)) {}

    std::unique_ptr<TROBinaryMemoryStream>
    ReadGraphManager(TReadGraphManagerSearch *Search) override {
        // The methods that read ask for right 1, DeleteReadGraph for right 8. The check comes
        // first, so a refused caller learns nothing about the data.
        CheckPermission(1);
        // Stands in for a null Search, which then means a search with the default values. It is
        // declared outside the conditional because s refers to it until the method returns.
        TReadGraphManagerSearch empty;
        const TReadGraphManagerSearch &s = Search ? *Search : empty;
        return ReadTable(QStringLiteral("ReadGraphManager"),
                         NameStatusParams(s.ShowAll(), s.ReadGraphName(), s.ActiveStatus()));
    }

    void DeleteReadGraph(const QString &ReadGraphID) override {
        CheckPermission(8);
        const QSqlDatabase db = Server().Database().Database();
        // The three deletes belong together: a failure in one throws past Commit, so a graph is
        // not left with half its points. The loop goes from the points up to the graph, children
        // before parents. An ID without a graph matches no rows and raises no error.
        TLocalTransaction transaction(db);
        for (const char *table : {"CHREADGRAPHDATAITEMS", "CHREADGRAPHDATA", "CHREADGRAPH"})
            LocalSqlRun(
                db,
                QStringLiteral("DELETE FROM %1 WHERE READGRAPHID = ?").arg(QLatin1String(table)),
                {ReadGraphID});
        transaction.Commit();
    }

    // The chosen graphs with their data readings and points; unknown IDs are left out, none at
    // all is refused.
    QString ExportReadGraphs(const QString &IDs) override {
        CheckPermission(1);
        const QSqlDatabase db = Server().Database().Database();
        QByteArray xml;
        // The writer fills a byte array in memory, and the file is created only after the whole
        // document is built and at least one graph was found.
        QXmlStreamWriter w(&xml);
        w.setAutoFormatting(true);
        w.writeStartDocument();
        w.writeStartElement(QStringLiteral("ReadGraphs"));
        int written = 0;
        // Writes each column of the current row as an attribute named after the column, so the
        // SELECT lists below define the format of the file. A null becomes an empty attribute. It
        // must run right after writeStartElement, since attributes cannot follow a child element.
        const auto Attributes = [&w](const QSqlQuery &row) {
            const QSqlRecord record = row.record();
            for (int i = 0; i < record.count(); ++i)
                w.writeAttribute(record.fieldName(i), row.value(i).toString());
        };
        // Empty parts are dropped and blanks around an ID are trimmed, so "A1, B2,,C3" asks for
        // A1, B2 and C3. Graphs are written in the order of the list.
        for (const QString &part : IDs.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            QSqlQuery graph = LocalSqlRun(
                db,
                QStringLiteral("SELECT READGRAPHID, READGRAPHNAME, READGRAPHINACTIVE, "
                               "READDEFINITIONIDX, READDEFINITIONIDY, STARTX, ENDX, INCX, "
                               "STARTY, ENDY, INCY, PRIMARYUNITSX, PRIMARYUNITSY FROM "
                               "CHREADGRAPH WHERE READGRAPHID = ?"),
                {part.trimmed()});
            // Checked before the element is opened, so an unknown ID leaves no empty ReadGraph
            // behind and does not count as written.
            if (!graph.next())
                continue;
            ++written;
            w.writeStartElement(QStringLiteral("ReadGraph"));
            Attributes(graph);
            QSqlQuery data = LocalSqlRun(
                db,
                QStringLiteral("SELECT READGRAPHDATAID, READGRAPHDATANAME, CRITERIASEX, UNITSX, "
                               "UNITSY, HIGHLIGHT FROM CHREADGRAPHDATA WHERE READGRAPHID = ? "
                               "ORDER BY rowid"),
                {part.trimmed()});
            while (data.next()) {
                w.writeStartElement(QStringLiteral("DataReading"));
                Attributes(data);
                // Bound to the first column of the data query, READGRAPHDATAID, so that column has
                // to stay first in its SELECT.
                QSqlQuery items = LocalSqlRun(
                    db,
                    QStringLiteral("SELECT VALUEX, VALUEY FROM CHREADGRAPHDATAITEMS WHERE "
                                   "READGRAPHDATAID = ? ORDER BY VALUEX, rowid"),
                    {data.value(0)});
                while (items.next()) {
                    // The attributes that follow still belong to this empty element; the writer
                    // closes it when the next element starts or ends. QString::number writes a
                    // decimal point whatever the user's locale.
                    w.writeEmptyElement(QStringLiteral("Point"));
                    w.writeAttribute(QStringLiteral("X"),
                                     QString::number(items.value(0).toDouble()));
                    w.writeAttribute(QStringLiteral("Y"),
                                     QString::number(items.value(1).toDouble()));
                }
                w.writeEndElement();
            }
            w.writeEndElement();
        }
        // Closes the root element, which has no writeEndElement of its own.
        w.writeEndDocument();
        if (written == 0)
            throw EROException(QStringLiteral("None of the reading graphs to export exists"));
        // Qt replaces the XXXXXX with a unique part, so exports running at the same time get files
        // of their own. The file is removed when this object goes out of scope.
        QTemporaryFile file(FTransfers->Folder() + QStringLiteral("/readgraphs-XXXXXX.xml"));
        // A short write counts as a failure as well, since write returns the number of bytes
        // taken. The flush matters because the file is next used by its name, and bytes still in
        // Qt's buffer would be missing from the copy.
        if (!file.open() || file.write(xml) != xml.size() || !file.flush())
            throw EROException(QStringLiteral("The reading graph export could not be written"));
        // Has to be called while file is still in scope, because its destructor deletes the
        // temporary file.
        return FTransfers->QueueCopyOf(file.fileName());
    }

    // Empty without a graph of that ID.
    QString ReadGraph(TReadGraphOptions *Options) override {
        CheckPermission(1);
        // A null request gives the same empty answer as an unknown graph, but only after the right
        // has been checked.
        if (!Options)
            return QString();
        const QSqlDatabase db = Server().Database().Database();
        // The columns are read by position further down: 3 and 4 are start and end of X, 6 and 7
        // those of Y, 9 the X units, 10 and 11 the names of the two readings. A column added in
        // the middle shifts them all. The left joins keep a graph whose X or Y has no reading
        // definition.
        QSqlQuery graph = LocalSqlRun(
            db,
            QStringLiteral("SELECT g.READGRAPHNAME, g.READDEFINITIONIDX, g.READDEFINITIONIDY, "
                           "g.STARTX, g.ENDX, g.INCX, g.STARTY, g.ENDY, g.INCY, g.PRIMARYUNITSX, "
                           "x.READNAME, y.READNAME FROM CHREADGRAPH g LEFT JOIN CHREADDF x ON "
                           "x.READDEFINITIONID = g.READDEFINITIONIDX LEFT JOIN CHREADDF y ON "
                           "y.READDEFINITIONID = g.READDEFINITIONIDY WHERE g.READGRAPHID = ?"),
            {Options->ReadGraphID()});
        if (!graph.next())
            return QString();
        const QString readX = graph.value(1).toString();
        const QString readY = graph.value(2).toString();
        // The X column holds either the ID of a reading definition or the word AGE. With AGE the
        // axis title is made here instead of being taken from the joined name, and X is worked out
        // from the birth date.
        const bool byAge = readX == QLatin1String("AGE");
        const bool inMonths = graph.value(9).toString() == QLatin1String("M");

        TCustomChart chart;
        chart.Props.Title.Text = QStringList{graph.value(0).toString()};
        chart.Props.Legend.Alignment = TLegendAlignment::laBottom;
        // Takes the position of the start column and expects the end column right after it. The
        // range is fixed only when both are set and the end is greater: 0 and 36 give an axis from
        // 0 to 36, while 0 and 0 or a missing end leave the scale automatic.
        const auto Axis = [&graph](TChartAxis &axis, int start, const QString &title) {
            axis.Title = title;
            if (!graph.value(start).isNull() && !graph.value(start + 1).isNull() &&
                graph.value(start + 1).toInt() > graph.value(start).toInt()) {
                axis.Automatic = false;
                axis.Minimum = graph.value(start).toInt();
                axis.Maximum = graph.value(start + 1).toInt();
            }
        };
        Axis(chart.Props.BottomAxis, 3,
             byAge ? (inMonths ? QStringLiteral("Age (months)") : QStringLiteral("Age (years)"))
                   : graph.value(10).toString());
        Axis(chart.Props.LeftAxis, 6, graph.value(11).toString());

        // The patient, when one is asked for: his sex chooses the series.
        QString sex;
        // Stays 0 when there is no patient or no birth date, which the age calculation below takes
        // as unknown.
        double birth = 0;
        QString patientName;
        if (Options->PatientID() > 0) {
            // The outer TRIM strips commas and blanks from both ends, so a patient with only the
            // last name Smith gives "Smith" and not "Smith, ". An unknown patient ID leaves the
            // name empty, and the chart then shows the reference series alone.
            QSqlQuery patient = LocalSqlRun(
                db,
                QStringLiteral("SELECT COALESCE(Sex, ''), BirthDate, TRIM(COALESCE(LastName, '') "
                               "|| ', ' || COALESCE(FirstName, ''), ', ') FROM Patients WHERE "
                               "PatientID = ?"),
                {Options->PatientID()});
            if (patient.next()) {
                sex = patient.value(0).toString();
                birth = patient.value(1).toDouble();
                patientName = patient.value(2).toString();
                chart.Props.Title.Text << patientName;
            }
        }
        QSqlQuery data = LocalSqlRun(
            db,
            QStringLiteral("SELECT READGRAPHDATAID, COALESCE(READGRAPHDATANAME, ''), "
                           "COALESCE(CRITERIASEX, 'A'), HIGHLIGHT FROM CHREADGRAPHDATA WHERE "
                           "READGRAPHID = ? ORDER BY rowid"),
            {Options->ReadGraphID()});
        while (data.next()) {
            const QString criterion = data.value(2).toString();
            // For a patient of sex F, series marked F or A are drawn and those marked M are
            // skipped. A series without a mark reads as A. When no sex is known nothing is
            // skipped, so a chart without a patient shows all series.
            if (!sex.isEmpty() && criterion != QLatin1String("A") && !criterion.isEmpty() &&
                criterion != sex)
                continue;
            // The reference is used only within this pass of the loop, so none is held across the
            // next AddSeries.
            TChartSeries &series =
                chart.AddSeries(TChartSeriesKind::Line, data.value(1).toString());
            if (data.value(3).toString() == QLatin1String("T")) {
                series.Color = 0xFFFF0000;
                series.LineWidth = 3;
            } else {
                series.Color = 0xFF808080;
            }
            QSqlQuery items =
                LocalSqlRun(db,
                            QStringLiteral("SELECT VALUEX, VALUEY FROM CHREADGRAPHDATAITEMS WHERE "
                                           "READGRAPHDATAID = ? ORDER BY VALUEX, rowid"),
                            {data.value(0)});
            // These points are kept as plain decimal numbers and go in unscaled, unlike the
            // patient's values below. The X order of the query matters, as a line joins its points
            // in the order they were added.
            while (items.next())
                series.AddXY(items.value(0).toDouble(), items.value(1).toDouble());
        }

        // Needs both a patient and a Y reading. The series is added after the reference lines, so
        // its points come last in the chart and in the legend.
        if (!patientName.isEmpty() && !readY.isEmpty()) {
            TChartSeries &own = chart.AddSeries(TChartSeriesKind::Point, patientName);
            own.Color = 0xFF1F4FBF;
            own.PointerVisible = true;
            own.Pointer = TPointerStyle::psCircle;
            // One row per recorded Y value that has a number, with the X value of the same reading
            // set looked up beside it. LIMIT 1 keeps the lookup to a single value when a set holds
            // several. The parameters follow the order of the question marks in the text, so readX
            // stands before the patient.
            QSqlQuery values = LocalSqlRun(
                db,
                QStringLiteral("SELECT %1 AS MOMENT, y.READVALUENUM, (SELECT x.READVALUENUM FROM "
                               "CHREADVL x WHERE x.READGROUPID = g.READGROUPID AND "
                               "x.READDEFINITIONID = ? LIMIT 1) FROM CHREADVL y JOIN CHREADGP g "
                               "ON g.READGROUPID = y.READGROUPID WHERE g.PATIENTID = ? AND "
                               "y.READDEFINITIONID = ? AND y.READVALUENUM IS NOT NULL ORDER BY "
                               "MOMENT")
                    .arg(QLatin1String(RgMomentSql)),
                {readX, Options->PatientID(), readY});
            while (values.next()) {
                // Stored numbers are ten-thousandths.
                const double y = values.value(1).toDouble() / 10000.0;
                double x = 0;
                if (byAge) {
                    // Without a birth date an age would be counted from day 0 and put the point
                    // far off the chart, so the value is left out.
                    if (birth <= 0)
                        continue;
                    // Both numbers count days, with the time of day as the fraction, so the
                    // difference is the age in days. 400 days are 400 / 30.4375, about 13.14
                    // months, or 400 / 365.25, about 1.10 years.
                    const double days = values.value(0).toDouble() - birth;
                    x = inMonths ? days / (365.25 / 12.0) : days / 365.25;
                } else {
                    // A Y value whose set has no number for the X reading has no place on the
                    // chart. Tested before the conversion, which would turn the null into 0.
                    if (values.value(2).isNull())
                        continue;
                    // Scaled like Y: a stored 1725000 becomes 172.5.
                    x = values.value(2).toDouble() / 10000.0;
                }
                // X is rounded to two decimals, so an age of 13.1417 months is drawn at 13.14. Y
                // keeps its full value.
                own.AddXY(std::round(x * 100.0) / 100.0, y);
            }
        }
        return QueueChart(*FTransfers, chart);
    }

private:
    // Shared with the factory and the other services of this kind. ExportReadGraphs takes its
    // folder for the temporary file, and both downloads are queued in it.
    std::shared_ptr<TLocalFileTransfers> FTransfers;
};

} // namespace

void RegisterReadGraphServices(TLocalServer &server,
                               std::shared_ptr<TLocalFileTransfers> transfers) {
    // The lambda captures the pointer by value, so the transfers live as long as the registered
    // factory, even after the caller has let go of its own copy. The kind is the static from
    // ReadGraphKind, and a new service is made at each call of the factory.
    RegisterRecordKind(
        server, ReadGraphKind(),
        [transfers](TLocalServer &server, const TLocalRecordKind &kind, TROServerSession &session) {
            return TInterfacePtr<IInterface>(
                NewInterfaced<TReadGraphService>(server, kind, session, transfers));
        });
}
