/*
 * Counts patients by age range, by zip code and by marital status, and draws each count as a pie;
 * the first two can also be printed. For age and zip code, RunCount puts the target into FData and
 * runs a status dialog, whose OnStartProcessing handler calls a static Count that fills an
 * in-memory table. The table goes on to the chart or the report only when the dialog finished and
 * was not canceled. Marital status has neither options nor a status dialog, so its Graph reads the
 * data directly. The age ranges live in memRange, which is loaded from the user's settings when
 * the window is built and written back in FormDestroy.
 */
#include "uPatientBreakdowns.h"

#include "uPatientInclude.h"
#include "uPatientStatistics.h"
#include "uZOLTReportOptionsOptions.h"

#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTDataList.h"
#include "uZOLTForm.h"
#include "uZOLTLib.h"

#include "KelDatePicker.h"
#include "KelStatus.h"

#include "Charts/Chart.h"
#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "Report/QuickRpt.h"
#include "RTL/Strings.h"
#include "UI/DBGrid.h"
#include "UI/Guard.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

KV_DEFINE_CLASS(TdatPatientAgeBreakdownData, TComponent)
KV_DEFINE_CLASS(TfrmPatientAgeBreakdown, TfrmZOLTReportGeneric)
KV_DEFINE_CLASS(TfrmPatientAgeBreakdownOptions, TfrmZOLTReportOptions)
KV_DEFINE_CLASS(TdatPatientZipcodeBreakdownData, TComponent)
KV_DEFINE_CLASS(TfrmPatientZipcodeBreakdown, TfrmZOLTReportGeneric)
KV_DEFINE_CLASS(TfrmPatientZipcodeBreakdownOptions, TfrmZOLTReportOptions)
KV_DEFINE_CLASS(TdatPatientMaritalStatusGraphData, TComponent)
KV_DEFINE_CLASS(TfrmPatientMaritalStatusGraph, TfrmZOLTReportOptions)

namespace {

// One translation context serves all the texts here. Qt returns the source text itself when no
// translation is installed for it.
QString PbText(const char *Source) {
    return QCoreApplication::translate("uPatientBreakdowns", Source);
}

// Report becomes the band's owner, so callers keep only a plain pointer. The height is a starting
// value that a caller may change.
TQRBand *PbBand(TComponent *Report, const QString &Name, TQRBandType Kind) {
    auto *Band = new TQRBand(Report);
    Band->SetName(Name);
    Band->BandType = Kind;
    Band->Height = 0.25;
    return Band;
}

// The statement must name its count TOTALCOUNT, because the result is fetched by that name. A
// query without a row counts as 0.
int PbCount(const QString &Sql) {
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(Sql);
    Query.Open();
    return Query.Eof() ? 0 : Query.FieldByName(QStringLiteral("TOTALCOUNT"))->AsInteger();
}

} // namespace

// -- age ----------------------------------------------------------------------------------------

QStringList DefaultAgeRanges() {
    // The last range starts at 100 itself; the first range that holds an age takes it.
    return {
        QStringLiteral("0"),   QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("20"),
        QStringLiteral("21"),  QStringLiteral("30"), QStringLiteral("31"), QStringLiteral("40"),
        QStringLiteral("41"),  QStringLiteral("50"), QStringLiteral("51"), QStringLiteral("60"),
        QStringLiteral("61"),  QStringLiteral("70"), QStringLiteral("71"), QStringLiteral("80"),
        QStringLiteral("81"),  QStringLiteral("90"), QStringLiteral("91"), QStringLiteral("100"),
        QStringLiteral("100"), QStringLiteral("150")};
}

// Shared by the graph data and the printed report, so that the same Count can fill either one. The
// index on OrderID keeps the rows in range order; sorting by the AgePeriod text would put "101 -
// 110" before "11 - 20".
TMemDataSet *NewAgeBreakdownTable(TComponent *Owner, const QString &Name) {
    TMemDataSet *Table = PatientStatistics::NewTable(Owner, Name,
                                                     {{"OrderID", TFieldType::ftInteger},
                                                      {"AgePeriod", TFieldType::ftString},
                                                      {"Patients", TFieldType::ftInteger},
                                                      {"Percent", TFieldType::ftCurrency}});
    Table->AddIndex(QStringLiteral("OrderIDIdx"), QStringLiteral("OrderID"),
                    IndexOption(TIndexOption::ixPrimary));
    Table->CreateDataSet();
    Table->SetIndexName(QStringLiteral("OrderIDIdx"));
    static_cast<TNumericField *>(Table->FieldByName(QStringLiteral("Percent")))
        ->SetDisplayFormat(QStringLiteral("#,##0.00%;(#,##0.00%)"));
    return Table;
}

TdatPatientAgeBreakdownData::TdatPatientAgeBreakdownData(TComponent *AOwner)
    : TComponent(AOwner) {
    cdsGraphing = NewAgeBreakdownTable(this, QStringLiteral("cdsGraphing"));
}

TdatPatientAgeBreakdownData::~TdatPatientAgeBreakdownData() = default;

// Works in three passes: one zero row per range goes into Result, the patients are tallied in
// Order, and the tallies are written back. Result must come in empty, because its rows are matched
// to Order by position. A stop by Progress ends only the tallying, so the rows then hold the
// counts and shares reached so far. False means that no patient fell into a range, although the
// range rows are there with 0.
bool TdatPatientAgeBreakdownData::Count(TMemDataSet &Ranges, TMemDataSet &Result, TDateTime Today,
                                        const TBreakdownProgress &Progress) {
    // Decides which patients are considered. A single encounter anywhere in ChEncntr is enough to
    // select patients by their encounters; with none at all, a last visit date on the patient's
    // 'P' balance takes that role. The GROUP BY in the first statement brings a patient with
    // several encounters down to one row.
    const bool WithEncounters =
        PbCount(QStringLiteral("SELECT Count(EncounterID) AS TOTALCOUNT FROM ChEncntr")) > 0;
    TZOLTAbstractQuery Query;
    if (WithEncounters)
        Query.SQL()->SetText(
            QStringLiteral("SELECT PATIENTS.PATIENTID, BIRTHDATE FROM PATIENTS\n"
                           "INNER JOIN CHENCNTR ON (PATIENTS.PATIENTID = CHENCNTR.PATIENTID)\n"
                           "WHERE BirthDate IS NOT NULL\nGROUP BY PATIENTS.PATIENTID, BIRTHDATE"));
    else
        Query.SQL()->SetText(QStringLiteral(
            "SELECT PATIENTS.PATIENTID, BIRTHDATE FROM PATIENTS\n"
            "INNER JOIN Balance ON Patients.PatientID = Balance.PatientID\n"
            "WHERE (Balance.BalanceType = 'P' AND LastVisitDate IS NOT NULL) AND BirthDate IS NOT "
            "NULL"));

    struct TRange {
        int Start;
        int End;
        int Patients = 0;
    };
    std::vector<TRange> Order;
    // The caller's order is put back after the loop, since memRange is also what the grid shows.
    // Sorting by Start here makes the result independent of that order.
    const QString RangeIndex = Ranges.IndexFieldNames();
    Ranges.SetIndexFieldNames(QStringLiteral("Start"));
    for (Ranges.First(); !Ranges.Eof(); Ranges.Next()) {
        const int Start = Ranges.FieldByName(QStringLiteral("Start"))->AsInteger();
        const int End = Ranges.FieldByName(QStringLiteral("End"))->AsInteger();
        // A row is added even for a range that ends up without patients, so the report shows it
        // with 0 instead of leaving it out.
        Result.Append();
        Result.FieldByName(QStringLiteral("OrderID"))->SetAsInteger(Ranges.RecNo());
        Result.FieldByName(QStringLiteral("AgePeriod"))
            ->SetAsString(QStringLiteral("%1 - %2").arg(Start).arg(End));
        Result.FieldByName(QStringLiteral("Patients"))->SetAsInteger(0);
        Result.Post();
        // Pushed in the same order in which OrderID is given out. The write-back loop below
        // depends on this parallel order.
        Order.push_back({Start, End});
    }
    Ranges.SetIndexFieldNames(RangeIndex);

    Query.Open();
    const int Rows = Query.RecordCount();
    int Total = 0;
    TField *BirthDate = Query.FieldByName(QStringLiteral("BIRTHDATE"));
    for (int Row = 1; !Query.Eof(); Query.Next(), ++Row) {
        // Leaves the loop instead of the method, so the tallies so far still reach Result.
        // RunCount answers false for a canceled dialog, and its callers then drop the table.
        if (Progress && !Progress(PatientStatistics::Percent(Row, Rows)))
            break;
        // Someone born after the report's day has no age yet.
        if (double(BirthDate->AsDateTime()) > double(Today))
            continue;
        // Whole calendar years: a birthday today is a year more today.
        const int Age = ZOLTLib::MonthsBetween(Today, BirthDate->AsDateTime()) / 12;
        // Both ends belong to the range, and the ranges are tried by rising Start. A patient aged
        // 100 fits both 91 - 100 and 100 - 150 and is counted once, in the first. A range whose
        // Start is above its End, such as 30 - 20, never matches.
        const auto Found = std::find_if(Order.begin(), Order.end(), [Age](const TRange &R) {
            return R.Start <= Age && Age <= R.End;
        });
        // Ranges may leave gaps. With only 0 - 17 and 65 - 120, a patient of 40 is in no range and
        // does not enter Total either.
        if (Found == Order.end())
            continue;
        ++Found->Patients;
        ++Total;
    }
    // Index follows the rows of Result in OrderID order, so Order[0] belongs to the first row. The
    // shares are taken from Total, the patients placed in a range, and not from the rows read:
    // with 200 read, 150 placed and 30 in one range, the share is 30 of 150.
    int Index = 0;
    for (Result.First(); !Result.Eof(); Result.Next(), ++Index) {
        Result.Edit();
        Result.FieldByName(QStringLiteral("Patients"))->SetAsInteger(Order[size_t(Index)].Patients);
        Result.FieldByName(QStringLiteral("Percent"))
            ->SetAsCurrency(PatientStatistics::PercentOf(Order[size_t(Index)].Patients, Total));
        Result.Post();
    }
    // Makes the appended and edited rows the table's base data, leaving no pending changes behind.
    Result.MergeChangeLog();
    Result.First();
    return Total > 0;
}

// The form has its own cdsReport, which Print hands to RunCount as the target before printing. The
// header labels and the detail texts repeat the same left positions (0.1, 2 and 4.5), so a column
// has to be moved in both places.
TfrmPatientAgeBreakdown::TfrmPatientAgeBreakdown(TComponent *AOwner)
    : TfrmZOLTReportGeneric(AOwner) {
    LoggingName = QStringLiteral("Patient Age Breakdown");
    qrpReport->ReportTitle = PbText("Patient Age Breakdown");
    cdsReport = NewAgeBreakdownTable(this, QStringLiteral("cdsReport"));
    qrpReport->DataSet = cdsReport;
    bndColumnHeader =
        PbBand(qrpReport, QStringLiteral("bndColumnHeader"), TQRBandType::rbColumnHeader);
    SetHeaderColor(bndColumnHeader);
    AddLabel(bndColumnHeader, QStringLiteral("lblAge"), PbText("Age"), 0.1, 0.03, 1.5);
    AddLabel(bndColumnHeader, QStringLiteral("lblPatients"), PbText("Number of Patients"), 2, 0.03,
             2);
    AddLabel(bndColumnHeader, QStringLiteral("lblPercent"), PbText("Percent"), 4.5, 0.03, 1.5);
    DetailBand1->Height = 0.25;
    PatientStatistics::AddDBText(DetailBand1, cdsReport, QStringLiteral("AgePeriod"), 0.1, 1.5);
    PatientStatistics::AddDBText(DetailBand1, cdsReport, QStringLiteral("Patients"), 2, 2);
    PatientStatistics::AddDBText(DetailBand1, cdsReport, QStringLiteral("Percent"), 4.5, 1.5);
    bndSummary = PbBand(qrpReport, QStringLiteral("bndSummary"), TQRBandType::rbSummary);
    AddLabel(bndSummary, QStringLiteral("lblGrandTotals"), PbText("Grand Totals"), 0.1, 0.03, 1.5);
    TQRLabel *Sum = AddLabel(bndSummary, QStringLiteral("txtSumPatients"), QString(), 2, 0.03, 2);
    // The label is created empty and gets its text while printing. FTotal is read at that moment,
    // so it may be set long after this constructor has run.
    Sum->OnPrint = [this](TQRCustomLabel *, QString &Value) { Value = QString::number(FTotal); };
}

TfrmPatientAgeBreakdown::~TfrmPatientAgeBreakdown() = default;

// The total is summed from the finished table, so the count has to be complete before the datasets
// are opened. FTotal restarts at 0 to keep a second opening from doubling it, and the cursor goes
// back to the first row for the detail band.
void TfrmPatientAgeBreakdown::OpenDatasets() {
    TfrmZOLTReportGeneric::OpenDatasets();
    FTotal = 0;
    for (cdsReport->First(); !cdsReport->Eof(); cdsReport->Next())
        FTotal += cdsReport->FieldByName(QStringLiteral("Patients"))->AsInteger();
    cdsReport->First();
}

// Today is taken once, when the window is built. Ages are worked out for that day, even if the
// window stays open past midnight.
TfrmPatientAgeBreakdownOptions::TfrmPatientAgeBreakdownOptions(TComponent *AOwner)
    : TfrmZOLTReportOptions(AOwner)
    , Today(Date()) {
    using B = TZOLTReportOptionsButton;
    SetCaption(PbText("Patient Age Breakdown Options"));
    SetHelpContext(1213);
    SetButtons(
        ReportOptionsButtons({B::orbGraph, B::orbPrint, B::orbPreview, B::orbCancel, B::orbHelp}));
    // The permission and log names are passed untranslated, so they stay the same whatever
    // language the caption is shown in.
    ZOLTReportOptionsOptions->SetPermission(QStringLiteral("Patient Age Breakdown"));
    ZOLTReportOptionsOptions->SetLogEntry(QStringLiteral("Patient Age Breakdown"));

    auto *Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("pnlRanges"));
    Panel->setGeometry(8, 8, 300, 320);
    auto *Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);
    lblRanges = new QLabel(PbText("  Ranges"), Panel);
    Layout->addWidget(lblRanges);
    tbrRanges = new QToolBar(Panel);
    itmAdd = tbrRanges->addAction(PbText("Add"));
    itmAdd->setObjectName(QStringLiteral("itmAdd"));
    itmRemove = tbrRanges->addAction(PbText("Remove"));
    itmRemove->setObjectName(QStringLiteral("itmRemove"));
    Layout->addWidget(tbrRanges);

    memRange = PatientStatistics::NewTable(
        this, QStringLiteral("memRange"),
        {{"Start", TFieldType::ftInteger}, {"End", TFieldType::ftInteger}});
    memRange->CreateDataSet();
    // Keeps the grid sorted by lower bound. A row typed in last still takes its place by its Start
    // value.
    memRange->SetIndexFieldNames(QStringLiteral("Start"));
    dsRange = new TDataSource(this);
    dsRange->SetDataSet(memRange);
    grdRanges = new TdxDBGrid(this);
    grdRanges->setParent(Panel);
    grdRanges->SetOptions(grdRanges->Options() | DBGridOption(TDBGridOption::gopEditing));
    grdRanges->SetDataSource(dsRange);
    grdRanges->CreateDefaultColumns();
    Layout->addWidget(grdRanges);

    // Adds a posted, blank row that the user then fills in through the grid, which has editing
    // switched on.
    connect(itmAdd, &QAction::triggered, this, [this] {
        Guarded([this] {
            memRange->Append();
            memRange->Post();
        });
    });
    connect(itmRemove, &QAction::triggered, this, [this] {
        Guarded([this] {
            // The button stays enabled when the grid is empty, so the check for a current row is
            // made here.
            if (!memRange->IsEmpty())
                memRange->Delete();
        });
    });

    stsReport = new TKelStatus(this);
    PatientStatistics::PrepareStatus(*stsReport, PbText("Grouping Patients"));
    stsReport->OnStartProcessing = [this] { stsReportStartProcessing(); };
    // Needs memRange, so it has to stay below the creation of that table.
    ReadRanges();
    // Enlarges the window when it is smaller than 440 by 360, and keeps a larger size as it is.
    resize(std::max(width(), 440), std::max(height(), 360));
}

TfrmPatientAgeBreakdownOptions::~TfrmPatientAgeBreakdownOptions() = default;

// Falls back to DefaultAgeRanges when there are no settings or the stored text is blank. The
// numbers are read in pairs: "0,17,18,64" gives 0 - 17 and 18 - 64. An unpaired number at the end
// is dropped, and a part that is not a number becomes 0, as toInt answers.
void TfrmPatientAgeBreakdownOptions::ReadRanges() {
    FSettings = ZOLTUserFormSettings(QStringLiteral("TfrmPatientAgeBreakdownOptions"), [this](TZOLTDataList &List) {
        FRanges = List.AddConfigItem(QStringLiteral("Ranges"), QString());
    });
    // FRanges comes from the list that the settings hold, so without settings there must be no
    // pointer to it. SaveRanges tests both.
    if (!FSettings)
        FRanges = nullptr;
    // The store keeps one line per setting, so the numbers are kept comma-separated.
    const QString Stored = FRanges ? FRanges->AsString().trimmed() : QString();
    QStringList Numbers = Stored.isEmpty() ? DefaultAgeRanges() : Stored.split(QLatin1Char(','));
    memRange->EmptyDataSet();
    for (int I = 0; I + 1 < Numbers.size(); I += 2) {
        memRange->Append();
        memRange->FieldByName(QStringLiteral("Start"))->SetAsInteger(Numbers[I].trimmed().toInt());
        memRange->FieldByName(QStringLiteral("End"))
            ->SetAsInteger(Numbers[I + 1].trimmed().toInt());
        memRange->Post();
    }
    // The loaded ranges are the starting state and not edits of the user.
    memRange->MergeChangeLog();
    memRange->First();
}

// Writes the pairs in the form that ReadRanges splits again, lower bound first. When the user has
// removed all the ranges, the stored text is empty, and the next opening shows the default ranges.
void TfrmPatientAgeBreakdownOptions::SaveRanges() {
    if (!FSettings || !FRanges)
        return;
    QStringList Numbers;
    for (memRange->First(); !memRange->Eof(); memRange->Next())
        Numbers << memRange->FieldByName(QStringLiteral("Start"))->AsString()
                << memRange->FieldByName(QStringLiteral("End"))->AsString();
    FRanges->SetAsString(Numbers.join(QLatin1Char(',')));
    FSettings->WriteConfigToStorage();
}

// The ranges are saved however the window is closed, with or without a report. FSettings has to
// live until SaveRanges is through, because the value is written by way of it.
void TfrmPatientAgeBreakdownOptions::FormDestroy(TObject *Sender) {
    TfrmZOLTReportOptions::FormDestroy(Sender);
    Guarded([this] { SaveRanges(); });
    FSettings.reset();
}

// Runs inside stsReport->Execute and dereferences FData, so it relies on RunCount having set it. A
// cancel can leave the count at nothing as well, which is why Canceled is checked before telling
// the user that there are no patients.
void TfrmPatientAgeBreakdownOptions::stsReportStartProcessing() {
    stsReport->SetProgress(0);
    stsReport->SetStatusMessage(PbText("Grouping patients by age..."));
    if (!TdatPatientAgeBreakdownData::Count(
            *memRange, *FData, Today,
            [this](int Done) { return PatientStatistics::Step(*stsReport, Done); }) &&
        !stsReport->Canceled) {
        PatientStatistics::Inform(PbText("There are no patients to print an age breakdown for."));
        stsReport->Abort();
    }
}

// Joins the buttons to the status dialog: the handler takes no arguments, so the target table
// travels in FData for as long as Execute runs. Result belongs to the caller, and FData is cleared
// afterwards so that it does not outlast the table.
bool TfrmPatientAgeBreakdownOptions::RunCount(TMemDataSet *Result) {
    // A range still being typed in the grid is posted first; otherwise the count would work
    // without the user's last change.
    if (memRange->State() == TDataSetState::dsEdit || memRange->State() == TDataSetState::dsInsert)
        memRange->Post();
    FData = Result;
    const bool Done = stsReport->Execute() && !stsReport->Canceled;
    FData = nullptr;
    return Done;
}

void TfrmPatientAgeBreakdownOptions::Graph() {
    auto Data = std::make_unique<TdatPatientAgeBreakdownData>();
    if (!RunCount(Data->cdsGraphing))
        return;
    // Taken before Data is moved from, since Data is empty after that. Moving the unique_ptr does
    // not move the table, so the pointer held by the chart lambda stays good for as long as the
    // new owner keeps the data.
    TMemDataSet *Rows = Data->cdsGraphing;
    PatientStatistics::ShowGraph(
        this,
        [Rows](TCustomChart &Chart) {
            Chart.Props.Title.Text = {PbText("Patient Age Breakdown")};
            Chart.Props.Title.Bold = true;
            Chart.Props.Legend.LegendStyle = TLegendStyle::lsValues;
            Chart.Props.Legend.TextStyle = TLegendTextStyle::ltsRightPercent;
            PatientStatistics::AddTableSeries(Chart, TChartSeriesKind::Pie, PbText("Age Breakdown"),
                                              *Rows, QStringLiteral("Patients"),
                                              QStringLiteral("AgePeriod"))
                .ExplodeBiggest = 20;
        },
        std::move(Data));
}

// The report form is made before the count because its own cdsReport is the target. If the count
// does not complete, the form is deleted here, as nothing has been printed from it.
void TfrmPatientAgeBreakdownOptions::Print(bool Preview) {
    TfrmZOLTReportOptions::Print(Preview);
    auto *Report = TfrmZOLTForm::Create<TfrmPatientAgeBreakdown>(&Application());
    if (!RunCount(Report->cdsReport)) {
        delete Report;
        return;
    }
    Report->Options.Preview = Preview;
    Report->PrintReport(Preview);
}

// -- zip code -----------------------------------------------------------------------------------

TZOLTTempSearch::TZOLTTempSearch()
    : qryIns(std::make_unique<TZOLTAbstractQuery>())
    , qryDel(std::make_unique<TZOLTAbstractQuery>()) {
    qryIns->SQL()->SetText(
        QStringLiteral("INSERT INTO TmpSrch (TEMPSEARCHID, TEMPSEARCHRESULTID, TEMPSEARCHDATAID) "
                       "VALUES (:TEMPSEARCHID, :TEMPSEARCHRESULTID, :TEMPSEARCHDATAID)"));
    // Prepared once, since the insert runs for each address row while the delete runs once per
    // search.
    qryIns->Prepare();
    qryDel->SQL()->SetText(
        QStringLiteral("DELETE FROM TmpSrch WHERE TEMPSEARCHID = :TEMPSEARCHID"));
}

TZOLTTempSearch::~TZOLTTempSearch() = default;

// Rows of one search share ID, and ResultID tells them apart. Two patients with the same address
// therefore give two rows.
void TZOLTTempSearch::Add(const QString &ID, int ResultID, const QString &DataID) {
    qryIns->ParamByName(QStringLiteral("TEMPSEARCHID"))->SetAsString(ID);
    qryIns->ParamByName(QStringLiteral("TEMPSEARCHRESULTID"))->SetAsInteger(ResultID);
    qryIns->ParamByName(QStringLiteral("TEMPSEARCHDATAID"))->SetAsString(DataID);
    qryIns->ExecSQL();
}

// Removes all rows of one search and leaves those stored under other IDs alone.
void TZOLTTempSearch::Delete(const QString &ID) {
    qryDel->ParamByName(QStringLiteral("TEMPSEARCHID"))->SetAsString(ID);
    qryDel->ExecSQL();
}

// The descending index is only defined here. Count selects it when the rows are in.
TdatPatientZipcodeBreakdownData::TdatPatientZipcodeBreakdownData(TComponent *AOwner)
    : TComponent(AOwner) {
    cdsReport = PatientStatistics::NewTable(this, QStringLiteral("cdsReport"),
                                            {{"Zipcode", TFieldType::ftString},
                                             {"City", TFieldType::ftString},
                                             {"State", TFieldType::ftString},
                                             {"Count", TFieldType::ftInteger},
                                             {"Full", TFieldType::ftString}});
    cdsReport->AddIndex(QStringLiteral("DescCount"), QStringLiteral("Count"),
                        IndexOption(TIndexOption::ixDescending));
    cdsReport->CreateDataSet();
}

TdatPatientZipcodeBreakdownData::~TdatPatientZipcodeBreakdownData() = default;

// Goes through TmpSrch in two steps: the mailing address IDs of patients seen since MinVisitDate
// are stored under a new search ID, then joined to PatAddr and grouped. Progress runs from start
// to end twice, once per step. A stop in the first step leaves Result without new rows; a stop in
// the second keeps the groups copied so far.
void TdatPatientZipcodeBreakdownData::Count(TDateTime MinVisitDate, TMemDataSet &Result,
                                            const TBreakdownProgress &Progress) {
    // A new ID per count keeps the rows of two counts running at the same time apart.
    const QString SearchID = ZOLTLib::CreateGUIDAsString(true);
    TZOLTTempSearch Search;
    // Called on the normal path and on the exception path. Committed rows would otherwise stay in
    // TmpSrch after the count.
    const auto Cleanup = [&] { Search.Delete(SearchID); };
    try {
        TZOLTAbstractQuery Addresses;
        Addresses.SQL()->SetText(QStringLiteral(
            "SELECT MailingAddressID FROM Patients\n"
            "INNER JOIN Balance ON Balance.PatientID = Patients.PatientID\n"
            "WHERE Balance.LastVisitDate >= :LastVisitDate\nAND Balance.BalanceType = 'P'"));
        Addresses.ParamByName(QStringLiteral("LastVisitDate"))->SetAsDateTime(MinVisitDate);
        Addresses.Open();
        bool Stopped = false;
        if (!Addresses.Eof()) {
            const TInterfacePtr<IZOLTTransControl> &Trans = DefaultTrans();
            const int Rows = Addresses.RecordCount();
            // All inserts go into one transaction, so a stop or an error takes them back together.
            Trans->StartTransaction();
            try {
                for (int Row = 1; !Addresses.Eof(); Addresses.Next(), ++Row) {
                    if (Progress && !Progress(PatientStatistics::Percent(Row, Rows))) {
                        // The flag is needed beyond the loop: it selects the rollback and also
                        // skips the zip code query, which would find no rows.
                        Stopped = true;
                        break;
                    }
                    Search.Add(
                        SearchID, Row,
                        Addresses.FieldByName(QStringLiteral("MailingAddressID"))->AsString());
                }
                if (Stopped)
                    Trans->Rollback();
                else
                    Trans->Commit();
            } catch (...) {
                // Closes the transaction before the exception moves on to the outer handler, which
                // then runs the delete outside of it.
                Trans->Rollback();
                throw;
            }
        }
        if (!Stopped) {
            TZOLTAbstractQuery Zips;
            // The join gives one row per stored search row and not per address, so two patients
            // sharing a mailing address add 2 to their zip code. City and State are in the
            // grouping too: one zip code with two city spellings gives two rows.
            Zips.SQL()->SetText(QStringLiteral(
                "SELECT Zipcode, City, State, Count(Zipcode) AS ZipcodeCount FROM PatAddr\n"
                "INNER JOIN TmpSrch ON TmpSrch.TEMPSEARCHDATAID = PatAddr.PatientAddressID\n"
                "WHERE TmpSrch.TEMPSEARCHID = :TEMPSEARCHID\nGROUP BY Zipcode, City, State"));
            Zips.ParamByName(QStringLiteral("TEMPSEARCHID"))->SetAsString(SearchID);
            Zips.Open();
            const int Rows = Zips.RecordCount();
            for (int Row = 1; !Zips.Eof(); Zips.Next(), ++Row) {
                if (Progress && !Progress(PatientStatistics::Percent(Row, Rows)))
                    break;
                const QString Zip = Zips.FieldByName(QStringLiteral("Zipcode"))->AsString();
                const QString City = Zips.FieldByName(QStringLiteral("City"))->AsString();
                const QString State = Zips.FieldByName(QStringLiteral("State"))->AsString();
                Result.Append();
                Result.FieldByName(QStringLiteral("Zipcode"))->SetAsString(Zip);
                Result.FieldByName(QStringLiteral("City"))->SetAsString(City);
                Result.FieldByName(QStringLiteral("State"))->SetAsString(State);
                Result.FieldByName(QStringLiteral("Count"))
                    ->SetAsInteger(Zips.FieldByName(QStringLiteral("ZipcodeCount"))->AsInteger());
                // The combined text names the slice in FillChart, while the printed report uses
                // the single fields.
                Result.FieldByName(QStringLiteral("Full"))
                    ->SetAsString(ZOLTLib::BuildCSZ(City, State, Zip));
                Result.Post();
            }
        }
        Result.MergeChangeLog();
        // From here on the rows are walked from the largest count to the smallest, by the chart as
        // well as by the report.
        Result.SetIndexName(QStringLiteral("DescCount"));
        Result.First();
    } catch (...) {
        Cleanup();
        throw;
    }
    Cleanup();
}

// Walks Rows twice, because the total has to be known before a slice can be judged as small.
// Slices are added in the order of the table, with "Other" last.
void TdatPatientZipcodeBreakdownData::FillChart(TCustomChart &Chart, TMemDataSet &Rows) {
    Chart.Props.Title.Text = {PbText("Patients by Zipcode")};
    Chart.Props.Title.Bold = true;
    Chart.Props.Legend.TextStyle = TLegendTextStyle::ltsRightPercent;
    Chart.Props.Legend.Frame = true;
    Chart.Props.Legend.Alignment = TLegendAlignment::laRight;
    Chart.Props.LeftAxis.Title = PbText("Number of Patients");
    Chart.Props.LeftAxis.MinorTicks = false;
    Chart.Props.BottomAxis.Labels = false;
    TChartSeries &Pie = Chart.AddSeries(TChartSeriesKind::Pie, PbText("Zipcode"));
    Pie.Marks.Visible = true;
    Pie.Marks.Style = TSeriesMarksStyle::smsLabelValue;
    Pie.Marks.MultiLine = true;
    int Total = 0;
    for (Rows.First(); !Rows.Eof(); Rows.Next())
        Total += Rows.FieldByName(QStringLiteral("Count"))->AsInteger();
    // Many small slices are drawn as one.
    const bool Group = Rows.RecordCount() > 20;
    int Other = 0;
    for (Rows.First(); !Rows.Eof(); Rows.Next()) {
        const int Count = Rows.FieldByName(QStringLiteral("Count"))->AsInteger();
        // With more than 20 rows, whatever is below 2 percent goes into "Other". Of 1000 patients,
        // a count of 19 is grouped (1900 < 2000), while 20 keeps its own slice (2000 is not below
        // 2000). The 64-bit products keep large counts from overflowing.
        if (Group && qint64(Count) * 100 < qint64(Total) * 2)
            Other += Count;
        else
            Pie.Add(Count, Rows.FieldByName(QStringLiteral("Full"))->AsString());
    }
    // Without grouped rows there is no "Other" slice, so an empty one is never drawn.
    if (Other > 0)
        Pie.Add(Other, PbText("Other"));
}

// Builds only the fixed parts. The detail texts need the table, which arrives later through
// SetData.
TfrmPatientZipcodeBreakdown::TfrmPatientZipcodeBreakdown(TComponent *AOwner)
    : TfrmZOLTReportGeneric(AOwner) {
    LoggingName = QStringLiteral("Patient Zipcode Breakdown");
    qrpReport->ReportTitle = PbText("Patient Zipcode Breakdown");
    qrpReport->Page()->SetOrientation(TPrinterOrientation::poLandscape);
    // The list runs in two columns side by side. The fields reach 3.3 + 1.4 = 4.7 across, and that
    // width has to fit into one column, not the whole page.
    qrpReport->Page()->Columns = 2;
    bndColumnHeader =
        PbBand(qrpReport, QStringLiteral("bndColumnHeader"), TQRBandType::rbColumnHeader);
    AddLabel(bndColumnHeader, QStringLiteral("lblZipcode"), PbText("Zipcode"), 0.1, 0.03, 0.8);
    AddLabel(bndColumnHeader, QStringLiteral("lblCity"), PbText("City"), 1, 0.03, 1.6);
    AddLabel(bndColumnHeader, QStringLiteral("lblState"), PbText("State"), 2.7, 0.03, 0.5);
    AddLabel(bndColumnHeader, QStringLiteral("lblCount"), PbText("Number of Patients"), 3.3, 0.03,
             1.4);
    DetailBand1->Height = 0.22;
}

TfrmPatientZipcodeBreakdown::~TfrmPatientZipcodeBreakdown() = default;

// Takes over the data, so the table lives as long as the report that prints from it. It must be
// called before PrintReport, and once per report, as a further call would add the four texts
// again. The positions match those of the header labels in the constructor.
void TfrmPatientZipcodeBreakdown::SetData(std::unique_ptr<TdatPatientZipcodeBreakdownData> Data) {
    FData = std::move(Data);
    TMemDataSet *Table = FData->cdsReport;
    qrpReport->DataSet = Table;
    PatientStatistics::AddDBText(DetailBand1, Table, QStringLiteral("Zipcode"), 0.1, 0.8);
    PatientStatistics::AddDBText(DetailBand1, Table, QStringLiteral("City"), 1, 1.6);
    PatientStatistics::AddDBText(DetailBand1, Table, QStringLiteral("State"), 2.7, 0.5);
    PatientStatistics::AddDBText(DetailBand1, Table, QStringLiteral("Count"), 3.3, 1.4);
}

TfrmPatientZipcodeBreakdownOptions::TfrmPatientZipcodeBreakdownOptions(TComponent *AOwner)
    : TfrmZOLTReportOptions(AOwner) {
    using B = TZOLTReportOptionsButton;
    SetCaption(PbText("Patient Zipcode Breakdown Options"));
    SetHelpContext(1305);
    SetButtons(
        ReportOptionsButtons({B::orbGraph, B::orbPrint, B::orbPreview, B::orbCancel, B::orbHelp}));
    ZOLTReportOptionsOptions->SetPermission(QStringLiteral("Patient Zipcode Breakdown"));
    ZOLTReportOptionsOptions->SetLogEntry(QStringLiteral("Patient Zipcode Breakdown"));
    auto *Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("pnlCriteria"));
    Panel->setGeometry(8, 8, 360, 60);
    auto *Layout = new QHBoxLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(
        new QLabel(PbText("Include patients that have come in for a visit since"), Panel));
    fdpMinVisitDate = new TKelDatePicker(this);
    fdpMinVisitDate->setParent(Panel);
    // Starts one year back from today. QDate moves an impossible date to the last valid day, so 29
    // February 2024 gives 28 February 2023.
    fdpMinVisitDate->SetSelectedDate(QDateToDateTime(DateTimeToQDate(Date()).addYears(-1)));
    Layout->addWidget(fdpMinVisitDate);
    stsGraph = new TKelStatus(this);
    PatientStatistics::PrepareStatus(*stsGraph, PbText("Graph Status"));
    stsGraph->OnStartProcessing = [this] { stsGraphStartProcessing(); };
    resize(std::max(width(), 560), std::max(height(), 200));
}

TfrmPatientZipcodeBreakdownOptions::~TfrmPatientZipcodeBreakdownOptions() = default;

// Relies on FData from RunCount. The date is read when the count starts, so it is the one chosen
// at the time of the button press.
void TfrmPatientZipcodeBreakdownOptions::stsGraphStartProcessing() {
    TdatPatientZipcodeBreakdownData::Count(
        fdpMinVisitDate->SelectedDate(), *FData->cdsReport,
        [this](int Done) { return PatientStatistics::Step(*stsGraph, Done); });
}

// Lends Data to the status handler for the time of Execute; ownership stays with the caller. A
// canceled run answers false even if some rows are already in the table.
bool TfrmPatientZipcodeBreakdownOptions::RunCount(TdatPatientZipcodeBreakdownData *Data) {
    FData = Data;
    const bool Done = stsGraph->Execute() && !stsGraph->Canceled;
    FData = nullptr;
    return Done;
}

void TfrmPatientZipcodeBreakdownOptions::Graph() {
    auto Data = std::make_unique<TdatPatientZipcodeBreakdownData>();
    if (!RunCount(Data.get()))
        return;
    TMemDataSet *Rows = Data->cdsReport;
    PatientStatistics::ShowGraph(
        this,
        [Rows](TCustomChart &Chart) { TdatPatientZipcodeBreakdownData::FillChart(Chart, *Rows); },
        std::move(Data));
}

// Counts before the report form exists, so a canceled count has no form to delete. The finished
// data is then handed over to the report.
void TfrmPatientZipcodeBreakdownOptions::Print(bool Preview) {
    TfrmZOLTReportOptions::Print(Preview);
    auto Data = std::make_unique<TdatPatientZipcodeBreakdownData>();
    if (!RunCount(Data.get()))
        return;
    auto *Report = TfrmZOLTForm::Create<TfrmPatientZipcodeBreakdown>(&Application());
    Report->SetData(std::move(Data));
    Report->Options.Preview = Preview;
    Report->PrintReport(Preview);
}

// -- marital status -----------------------------------------------------------------------------

TdatPatientMaritalStatusGraphData::TdatPatientMaritalStatusGraphData(TComponent *AOwner)
    : TComponent(AOwner) {
    cdsGraphing = PatientStatistics::NewTable(this, QStringLiteral("cdsGraphing"),
                                              {{"CountOfMaritalStatus", TFieldType::ftInteger},
                                               {"MaritalStatus", TFieldType::ftString},
                                               {"MaritalStatusName", TFieldType::ftString}});
    cdsGraphing->CreateDataSet();
}

TdatPatientMaritalStatusGraphData::~TdatPatientMaritalStatusGraphData() = default;

// Fills the table of a new object and is meant to run once for it: the table is set read-only at
// the end, after the last append. The one-letter code is cut from the stored value, while the name
// is looked up from the whole value.
void TdatPatientMaritalStatusGraphData::Open() {
    // Count(*): a person without a status is counted too, as "Unknown".
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral("SELECT Count(*) as CountOfMaritalStatus, MaritalStatus "
                                        "FROM Patients\nGROUP BY MaritalStatus"));
    Query.Open();
    cdsGraphing->EmptyDataSet();
    for (; !Query.Eof(); Query.Next()) {
        const QString Status = Query.FieldByName(QStringLiteral("MaritalStatus"))->AsString();
        cdsGraphing->Append();
        cdsGraphing->FieldByName(QStringLiteral("CountOfMaritalStatus"))
            ->SetAsInteger(Query.FieldByName(QStringLiteral("CountOfMaritalStatus"))->AsInteger());
        cdsGraphing->FieldByName(QStringLiteral("MaritalStatus"))->SetAsString(Status.left(1));
        cdsGraphing->FieldByName(QStringLiteral("MaritalStatusName"))
            ->SetAsString(GetMaritalStatusName(Status));
        cdsGraphing->Post();
    }
    cdsGraphing->MergeChangeLog();
    cdsGraphing->SetReadOnly(true);
    cdsGraphing->First();
}

TfrmPatientMaritalStatusGraph::TfrmPatientMaritalStatusGraph(TComponent *AOwner)
    : TfrmZOLTReportOptions(AOwner) {
    using B = TZOLTReportOptionsButton;
    SetCaption(PbText("Patient Marital Status Graph"));
    SetHelpContext(5263);
    SetButtons(ReportOptionsButtons({B::orbGraph, B::orbCancel, B::orbHelp}));
    ZOLTReportOptionsOptions->SetPermission(QStringLiteral("Patient Marital Status Breakdown"));
    ZOLTReportOptionsOptions->SetLogEntry(QStringLiteral("Patient Marital Status Breakdown"));
    auto *Label = new QLabel(PbText("There are no options for this graph."), this);
    Label->setGeometry(8, 8, 300, 24);
}

TfrmPatientMaritalStatusGraph::~TfrmPatientMaritalStatusGraph() = default;

// Reads the data on the spot, without a status dialog, so it cannot be canceled. The lambda merges
// the rows by name, because grouping in SQL is by code and several codes can share one name.
void TfrmPatientMaritalStatusGraph::Graph() {
    auto Data = std::make_unique<TdatPatientMaritalStatusGraphData>();
    Data->Open();
    TMemDataSet *Rows = Data->cdsGraphing;
    PatientStatistics::ShowGraph(
        this,
        [Rows](TCustomChart &Chart) {
            Chart.Props.Title.Text = {PbText("Patient Marital Status")};
            Chart.Props.Title.Bold = true;
            Chart.Props.Legend.TextStyle = TLegendTextStyle::ltsLeftPercent;
            TChartSeries &Pie = Chart.AddSeries(TChartSeriesKind::Pie, PbText("Marital Status"));
            Pie.ExplodeBiggest = 20;
            Pie.Marks.Visible = true;
            Pie.Marks.Style = TSeriesMarksStyle::smsValue;
            // Statuses of one caption (a blank and an unknown code) make one slice.
            QMap<QString, int> Index;
            for (Rows->First(); !Rows->Eof(); Rows->Next()) {
                const QString Name =
                    Rows->FieldByName(QStringLiteral("MaritalStatusName"))->AsString();
                const int Count =
                    Rows->FieldByName(QStringLiteral("CountOfMaritalStatus"))->AsInteger();
                // Index maps a name to the position of its point in the pie. If a blank code with
                // 4 people and an unknown code with 3 have the same name, the second adds to the
                // first point, and one slice of 7 remains.
                if (const auto Found = Index.constFind(Name); Found != Index.constEnd())
                    Pie.Points[*Found].Y += Count;
                else {
                    // Pie.Count() has to be read before Add: at that moment it equals the position
                    // the new point is about to get.
                    Index.insert(Name, Pie.Count());
                    Pie.Add(Count, Name);
                }
            }
        },
        std::move(Data));
}
