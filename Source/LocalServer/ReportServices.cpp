/*
 * Turns a report or graph request into a queued page or chart file and answers the file's ID. Each
 * service operation passes its own name to Answer, which asks the gate and then picks the graph or
 * report table holding that name. Run builds the statement from the options, reads the rows into
 * memory as text, hands them to the registered layout or chart callback and queues the result. The
 * two tables are filled at registration and only read while calls are served. A request that finds
 * no data leaves by an exception before anything is queued.
 */
#include "ReportServices.h"

#include "LocalFileTransfers.h"
#include "LocalReports.h"
#include "LocalServer.h"
#include "LocalSql.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerReportLib_Intf.h"

#include "Charts/Chart.h"
#include "DB/MemDataSet.h"
#include "RO/Exceptions.h"
#include "Report/frxClass.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace {

// The statement's rows as text fields, each as wide as its longest value.
std::unique_ptr<TMemDataSet> ReadRows(QSqlQuery &Query) {
    const QSqlRecord Record = Query.record();
    QList<QStringList> Rows;
    // Widths start at 1, so a column whose values are all empty, or a result without rows, still
    // defines a field of width 1.
    QList<int> Widths(Record.count(), 1);
    // The rows are held back in a list because the field widths must be known before the data set
    // is created. With the values "A" and "Main St" the column ends up 7 wide. A null reads as an
    // empty text.
    while (Query.next()) {
        QStringList Row;
        for (int i = 0; i < Record.count(); ++i) {
            Row << Query.value(i).toString();
            Widths[i] = std::max<int>(Widths[i], int(Row.last().size()));
        }
        Rows << Row;
    }
    auto Data = std::make_unique<TMemDataSet>();
    for (int i = 0; i < Record.count(); ++i)
        Data->FieldDefs().Add(Record.fieldName(i), TFieldType::ftString, Widths[i]);
    Data->CreateDataSet();
    for (const QStringList &Row : Rows) {
        // Values go in by position, so the field definitions above must keep the order of the
        // statement's columns.
        std::vector<Variant> Values(Row.begin(), Row.end());
        Data->AppendRecord(Values);
    }
    // Leaves the cursor on the first row for the layout or chart that reads the data next.
    Data->First();
    return Data;
}

// One instance serves one session. It keeps the operation tables by shared pointer but the server,
// gate and session by reference, so those three must outlive it; the factory in
// RegisterReportServices holds the gate.
class TReportsCoreService final : public TReportsCoreSvc_ServiceImpl {
public:
    TReportsCoreService(TLocalServer &Server,
                        std::shared_ptr<const TLocalReportOperations> Operations,
                        std::shared_ptr<const TLocalGraphOperations> Graphs,
                        const TLocalReportGate &Gate, TROServerSession &Session)
        : FServer(Server)
        , FOperations(std::move(Operations))
        , FGraphs(std::move(Graphs))
        , FGate(Gate)
        , FSession(Session) {}

// The method name becomes the lookup key through #Name, so an operation must be registered under
// exactly the spelling used here, including case. The options class listed beside it must also be
// the one its registration casts to.
#define KV_REPORT_OPERATION(Name, Options)                                                         \
    QString Name(Options *Request) override {                                                      \
        return Answer(QStringLiteral(#Name), Request);                                             \
    }
    KV_REPORT_OPERATION(FacilityList, TFacilityListOptions)
    KV_REPORT_OPERATION(LocationList, TLocationListOptions)
    KV_REPORT_OPERATION(PatientSexGraph, TPatientSexGraphOptions)
    KV_REPORT_OPERATION(EmployerList, TEmployerListOptions)
    KV_REPORT_OPERATION(InsuranceGroupList, TInsuranceGroupListOptions)
    KV_REPORT_OPERATION(NewPatientForm, TNewPatientFormReportOptions)
    KV_REPORT_OPERATION(InsuranceList, TInsuranceListOptions)
    KV_REPORT_OPERATION(SuperbillPreprinted, TSuperbillPreprintedOptions)
    KV_REPORT_OPERATION(PatientChartNumberIndex, TPatientChartNumberIndexOptions)
    KV_REPORT_OPERATION(PatientsByEmployer, TPatientsByEmployerOptions)
    KV_REPORT_OPERATION(ZipcodeList, TZipcodeListOptions)
    KV_REPORT_OPERATION(ProcedureList, TProcedureListOptions)
    KV_REPORT_OPERATION(PharmacyList, TPharmacyListOptions)
    KV_REPORT_OPERATION(ReferList, TReferListOptions)
    KV_REPORT_OPERATION(DiagnosisList, TDiagnosisListOptions)
    KV_REPORT_OPERATION(Excuse, TExcuseOptions)
    KV_REPORT_OPERATION(EligibilityResponseReport, TEligibilityResponseReportOptions)
    KV_REPORT_OPERATION(MeaningfulUseReport, TMeaningfulUseReportOptions)
    KV_REPORT_OPERATION(FaxTransmissionVerificationReport,
                        TFaxTransmissionVerificationReportOptions)
    KV_REPORT_OPERATION(SigninSheetCutStyle, TSigninSheetCutStyleOptions)
    KV_REPORT_OPERATION(SigninSheet, TSigninSheetOptions)
#undef KV_REPORT_OPERATION

private:
    // The gate is asked before either table is searched, so a refused caller gets the gate's
    // exception whether or not the report exists. Graphs may be null, while Operations has to be
    // given.
    QString Answer(const QString &Name, const TZOLTReportOptions *Options) {
        if (!Options)
            throw EROException(QStringLiteral("The report %1 needs its options").arg(Name));
        // An empty std::function tests false, so a service registered without a gate goes straight
        // on.
        if (FGate)
            FGate(Name, FSession);
        // Graphs win over reports: a name registered in both tables is answered as a chart.
        if (FGraphs && FGraphs->Contains(Name))
            return FGraphs->Run(Name, FServer.Database().Database(), *Options);
        // A name found in neither table ends here, where Run raises the "not available" message.
        return FOperations->Run(Name, FServer.Database().Database(), *Options);
    }

    TLocalServer &FServer;
    std::shared_ptr<const TLocalReportOperations> FOperations;
    std::shared_ptr<const TLocalGraphOperations> FGraphs;
    const TLocalReportGate &FGate;
    TROServerSession &FSession;
};

// The rows of an operation's statement; none raise EZOLTReportEmpty.
std::unique_ptr<TMemDataSet> OperationRows(const TLocalReportQuery &Statement,
                                           const QSqlDatabase &Database) {
    // A default TLocalReportQuery has no text, which is how the fax verification report answers
    // "no data" without touching the database.
    if (Statement.Sql.isEmpty())
        RaiseLocalReportEmpty();
    QSqlQuery Query = LocalSqlRun(Database, Statement.Sql, Statement.Values);
    std::unique_ptr<TMemDataSet> Rows = ReadRows(Query);
    // Checked before any layout runs, so the callbacks can count on at least one row. The
    // superbill layout relies on this when it reads the patient's name for its title.
    if (Rows->IsEmpty())
        RaiseLocalReportEmpty();
    return Rows;
}

[[noreturn]] void RaiseNotAvailable(const QString &Name) {
    throw EROException(
        QStringLiteral("The report %1 is not available on this server yet").arg(Name));
}

} // namespace

// The view is constructed on its band and handed back only for further styling, such as the font
// calls in LayOutListReport; callers here do not delete it.
TfrxMemoView *LocalReportMemo(TComponent *Band, const QString &Text, double Left, double Width,
                              double Height) {
    auto *View = new TfrxMemoView(Band);
    View->SetText(Text);
    View->Left = Left;
    View->Width = Width;
    View->Height = Height;
    return View;
}

void RaiseLocalReportEmpty() {
    throw EZOLTReportEmpty(QStringLiteral("There is no data for the report"));
}

TLocalReportOperations::TLocalReportOperations(std::shared_ptr<TLocalFileTransfers> Transfers)
    : FTransfers(std::move(Transfers)) {}

TLocalReportOperations::~TLocalReportOperations() = default;

// A second registration under the same name replaces the first, so the order of the Register calls
// decides which one serves.
void TLocalReportOperations::Register(const QString &Name, TLocalReportOperation Operation) {
    FOperations.insert(Name, std::move(Operation));
}

// The typed Register wraps its callbacks in a static_cast that is not checked at run time. Options
// must therefore be of the class registered for Name, for example TSuperbillPreprintedOptions for
// "SuperbillPreprinted".
QString TLocalReportOperations::Run(const QString &Name, const QSqlDatabase &Database,
                                    const TZOLTReportOptions &Options) const {
    const auto Found = FOperations.constFind(Name);
    if (Found == FOperations.constEnd())
        RaiseNotAvailable(Name);
    // Rows is declared before Report and so is destroyed after it. The layout stores the address
    // of the rows in the data band, and swapping the two declarations would leave that pointer
    // dangling while the report is torn down.
    const std::unique_ptr<TMemDataSet> Rows = OperationRows(Found->Query(Options), Database);
    TfrxReport Report;
    Found->Layout(Report, *Rows, Options);
    // A report that cannot be prepared gets the same answer as one without rows.
    if (!Report.PrepareReport())
        RaiseLocalReportEmpty();
    // The title travels with the pages: the client's preview caption and print job show it.
    TRptDocument &Pages = Report.PreparedPages().Document();
    // Only fills a gap: a title already present on the prepared pages is kept.
    if (Pages.Title.isEmpty())
        Pages.Title = Report.Title;
    return QueueReportPages(*FTransfers, Pages);
}

TLocalGraphOperations::TLocalGraphOperations(std::shared_ptr<TLocalFileTransfers> Transfers)
    : FTransfers(std::move(Transfers)) {}

TLocalGraphOperations::~TLocalGraphOperations() = default;

void TLocalGraphOperations::Register(const QString &Name, TLocalGraphOperation Operation) {
    FOperations.insert(Name, std::move(Operation));
}

// Follows the same path as the report Run, but ends in a chart instead of pages, and has one more
// way to be empty.
QString TLocalGraphOperations::Run(const QString &Name, const QSqlDatabase &Database,
                                   const TZOLTReportOptions &Options) const {
    const auto Found = FOperations.constFind(Name);
    if (Found == FOperations.constEnd())
        RaiseNotAvailable(Name);
    const std::unique_ptr<TMemDataSet> Rows = OperationRows(Found->Query(Options), Database);
    TCustomChart Chart;
    Found->Build(Chart, *Rows, Options);
    // none_of is also true for an empty list, so a chart without any series is refused just like
    // one whose series hold no points. One series with a single point is enough to pass.
    if (std::none_of(Chart.Series.begin(), Chart.Series.end(),
                     [](const TChartSeries &Series) { return Series.Count() > 0; }))
        RaiseLocalReportEmpty();
    return QueueChart(*FTransfers, Chart);
}

// Builds one page from top to bottom: title, headings, data and footer. The report keeps a pointer
// to Rows, so the caller must keep them alive until the pages are prepared.
void LayOutListReport(TfrxReport &Report, TDataSet &Rows, const QString &Title,
                      const QList<TLocalReportColumn> &Columns) {
    Report.Title = Title;
    auto *Page = new TfrxReportPage(&Report);
    Page->SetDefaults();
    // The memo names the title as an expression instead of copying the text, so it prints what
    // Report.Title holds.
    LocalReportMemo(LocalReportBand<TfrxReportTitle>(Page, 0, 40), QStringLiteral("[Report.Title]"),
                    0, 720, 28)
        ->Font()
        ->SetSize(14);
    auto *Headings = LocalReportBand<TfrxColumnHeader>(Page, 50, 22);
    auto *Data = LocalReportBand<TfrxMasterData>(Page, 80, 18);
    Data->DataSet = &Rows;
    // Each column starts where the previous one ended. The superbill's widths of 200, 100 and 300
    // give left edges 0, 200 and 300 and end at 600, inside the 720 used for the title. Nothing
    // here wraps or shrinks columns that add up to more.
    double Left = 0;
    for (const TLocalReportColumn &Column : Columns) {
        LocalReportMemo(Headings, Column.Caption, Left, Column.Width, 18)
            ->Font()
            ->SetStyle(1); // bold
        // The field name in brackets is the expression printed for each row, so Column.Field must
        // match a column alias of the statement, as in [SUPERBILLITEMCODE].
        LocalReportMemo(Data, QStringLiteral("[%1]").arg(Column.Field), Left, Column.Width, 18);
        Left += Column.Width;
    }
    LocalReportMemo(LocalReportBand<TfrxPageFooter>(Page, 120, 20),
                    QStringLiteral("Page [Page#] of [TotalPages#]"), 0, 720, 18);
}

void RegisterReportServices(TLocalServer &Server,
                            std::shared_ptr<const TLocalReportOperations> Operations,
                            std::shared_ptr<const TLocalGraphOperations> Graphs,
                            TLocalReportGate Gate) {
    // The gate moves into shared storage because each service instance keeps only a reference to
    // it. The factory's captured pointer keeps that one copy alive between calls.
    auto SharedGate = std::make_shared<const TLocalReportGate>(std::move(Gate));
    Server.RegisterService(QStringLiteral("ReportsCoreSvc"),
                           [&Server, Operations, Graphs, SharedGate](TROServerSession &Session) {
                               return TInterfacePtr<IInterface>(NewInterfaced<TReportsCoreService>(
                                   Server, Operations, Graphs, *SharedGate, Session));
                           });
}

void RegisterCoreReportOperations(TLocalReportOperations &Operations) {
    // The fax tables come with the document module: until then no fax has a transmission.
    Operations.Register<TFaxTransmissionVerificationReportOptions>(
        QStringLiteral("FaxTransmissionVerificationReport"),
        [](const TFaxTransmissionVerificationReportOptions &) { return TLocalReportQuery(); },
        [](TfrxReport &Report, TDataSet &Rows, const TFaxTransmissionVerificationReportOptions &) {
            LayOutListReport(
                Report, Rows, QStringLiteral("Fax Transmission Verification"),
                {{QStringLiteral("Communication"), QStringLiteral("CommunicationID"), 240}});
        });
    RegisterSuperbillPreprintedOperation(Operations);
}

void RegisterSuperbillPreprintedOperation(TLocalReportOperations &Operations) {
    // One row per item of the definition the patient's provider (or the one asked for) prints;
    // a patient without one still gets the page head. No such patient: no rows.
    Operations.Register<TSuperbillPreprintedOptions>(
        QStringLiteral("SuperbillPreprinted"),
        [](const TSuperbillPreprintedOptions &Options) {
            // The doctor ID is bound twice, once for the test and once for the value: 7 selects
            // doctor 7, while 0 falls back to the patient's own doctor. The left joins keep the
            // patient's row when the doctor, group or item is missing, and COALESCE turns those
            // gaps into empty texts. The values must stay in the order of the question marks.
            return TLocalReportQuery{
                QStringLiteral(
                    "SELECT p.PatientID AS PATIENTID, TRIM(COALESCE(p.LastName, '') || ', ' || "
                    "COALESCE(p.FirstName, '')) AS PATIENTNAME, COALESCE(g.SUPERBILLGROUPNAME, "
                    "'') AS SUPERBILLGROUPNAME, COALESCE(i.SUPERBILLITEMCODE, '') AS "
                    "SUPERBILLITEMCODE, COALESCE(i.SUPERBILLITEMNAME, '') AS SUPERBILLITEMNAME "
                    "FROM Patients p LEFT JOIN Doctors d ON d.DoctorID = CASE WHEN ? > 0 THEN ? "
                    "ELSE p.DoctorID END LEFT JOIN SBGroups g ON g.SUPERBILLID = d.SUPERBILLID "
                    "LEFT JOIN SBItems i ON i.SUPERBILLGROUPID = g.SUPERBILLGROUPID WHERE "
                    "p.PatientID = ? ORDER BY g.ORDERID, i.ORDERID"),
                {Options.DoctorID(), Options.DoctorID(), Options.PatientID()}};
        },
        [](TfrxReport &Report, TDataSet &Rows, const TSuperbillPreprintedOptions &) {
            // The title is read from the current row. The statement selects a single patient, so
            // the first row's name and ID hold for all of them.
            Rows.First();
            LayOutListReport(Report, Rows,
                             QStringLiteral("Superbill - %1 (%2)")
                                 .arg(Rows.FieldByName(QStringLiteral("PATIENTNAME"))->AsString(),
                                      Rows.FieldByName(QStringLiteral("PATIENTID"))->AsString()),
                             {{QStringLiteral("Group"), QStringLiteral("SUPERBILLGROUPNAME"), 200},
                              {QStringLiteral("Code"), QStringLiteral("SUPERBILLITEMCODE"), 100},
                              {QStringLiteral("Item"), QStringLiteral("SUPERBILLITEMNAME"), 300}});
        });
}

void RegisterCoreGraphOperations(TLocalGraphOperations &Graphs) {
    Graphs.Register<TPatientSexGraphOptions>(
        QStringLiteral("PatientSexGraph"),
        [](const TPatientSexGraphOptions &) {
            // Grouping by the COALESCE expression puts null and empty values into one row. Three
            // patients with null and two with an empty text come back as a single count of 5.
            return TLocalReportQuery{
                QStringLiteral(
                    "SELECT COALESCE(Sex, '') AS SEX, COUNT(*) AS PATIENTS FROM Patients "
                    "GROUP BY COALESCE(Sex, '') ORDER BY 1"),
                {}};
        },
        [](TCustomChart &Chart, TDataSet &Rows, const TPatientSexGraphOptions &) {
            Chart.Props.Title.Text = {QStringLiteral("Patients by Sex")};
            TChartSeries &Pie = Chart.AddSeries(TChartSeriesKind::Pie, QStringLiteral("Sex"));
            Pie.Marks.Visible = true;
            Pie.Marks.Style = TSeriesMarksStyle::smsLabelValue;
            for (Rows.First(); !Rows.Eof(); Rows.Next()) {
                const QString Sex = Rows.FieldByName(QStringLiteral("SEX"))->AsString();
                // The label depends on exactly M or F; other values, the empty text included, show
                // as Unknown.
                const QString Label = Sex == QLatin1String("M")   ? QStringLiteral("Male")
                                      : Sex == QLatin1String("F") ? QStringLiteral("Female")
                                                                  : QStringLiteral("Unknown");
                // ReadRows delivers text, so the count is turned back into a number here: "12"
                // becomes 12.0.
                Pie.Add(Rows.FieldByName(QStringLiteral("PATIENTS"))->AsString().toDouble(), Label);
            }
        });
}
