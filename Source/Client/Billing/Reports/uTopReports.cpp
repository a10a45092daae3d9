/*
 * Ranks the most frequent diagnoses or procedures and shows the leaders. The diagnosis part works
 * in the client: it reads visits, counts the codes in their slots, ranks the counts and fills a
 * dataset for a chart or a printed list. The procedures part only collects criteria and lets the
 * billing server build the graph. A diagnosis gets its rank when the data is filled; the report
 * form later changes just the order of the printed rows. A static object registers both options
 * forms.
 */
#include "uTopReports.h"

#include "uDiagnosisData.h"
#include "uFrameDateSelect.h"
#include "uFrameDoctorSelect.h"
#include "uLocationSelectFrame.h"
#include "uPatientStatistics.h"
#include "uVisitDiagnoses.h"
#include "uReportCriteriaDoctorFrame.h"
#include "uReportCriteriaFacilityFrame.h"
#include "uReportCriteriaLocationFrame.h"
#include "uReportCriteriaProcedureTypeFrame.h"
#include "uReportSql.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTDataList.h"
#include "uZOLTReportCriteriaDateSelect.h"
#include "uZOLTReportOptionsOptions.h"

#include "KVServerReportLib_Intf.h"
#include "KVSvrBilling_Intf.h"
#include "ZOLTServerReportLib_Intf.h"

#include "KelStatus.h"

#include "Charts/Chart.h"
#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "Report/QuickRpt.h"
#include "UI/Guard.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

KV_DEFINE_CLASS(TdatTopDiagnosis, TComponent)
KV_DEFINE_CLASS(TfrmTopDiagnosis, TfrmZOLTReportGeneric)
KV_DEFINE_CLASS(TfrmTopDiagnosisOptions, TfrmPeriodReportOptions)
KV_DEFINE_CLASS(TfrmTopProceduresOptions, TfrmReportOptionsTeeChartServerSideBilling)

namespace {

constexpr const char *TdItemID = "8C1444B00086412288BE87FC22D953B3";
constexpr const char *TpItemID = "CA0FE85F6D9D4EDBA9A228DD4832D042";

QString TdText(const char *Source) {
    return QCoreApplication::translate("uTopReports", Source);
}

// "Show the top" beside its number, in a "Top Values" box.
QGroupBox *TopValuesGroup(QWidget *Parent, QSpinBox *&Box, int Maximum) {
    auto *Group = new QGroupBox(TdText("Top Values"), Parent);
    Group->setObjectName(QStringLiteral("grpTopValues"));
    auto *Layout = new QHBoxLayout(Group);
    auto *Label = new QLabel(TdText("Show the top"), Group);
    // Box is a reference to the caller's pointer, which is set here. The group is the Qt parent
    // and deletes the spin box with itself.
    Box = NewTopValuesBox(Group, Maximum);
    Label->setBuddy(Box);
    Layout->addWidget(Label);
    Layout->addWidget(Box);
    Layout->addStretch(1);
    return Group;
}

} // namespace

// Turns counts by ID into at most N entries, the highest count first. Take counts of 5 for ID 7
// and 3 each for IDs 2 and 9, with tie texts "B" for 2 and "A" for 9: N = 2 gives ID 7, then ID 9.
// An empty hash gives an empty list.
QList<TTopEntry> TopRanks(const QHash<int, int> &Counts,
                          const std::function<QString(int ID)> &TieText, int N) {
    QList<TTopEntry> Entries;
    Entries.reserve(Counts.size());
    // All entries are built before the cut, because a tie at the boundary can be settled only with
    // every text at hand. Without a TieText function the texts stay empty and the ID decides.
    for (auto It = Counts.constBegin(); It != Counts.constEnd(); ++It)
        Entries.append({It.key(), TieText ? TieText(It.key()) : QString(), It.value()});
    // QHash has no fixed iteration order. Ending the comparison with the unique ID leaves no two
    // entries equal, so the same counts give the same list on every run.
    std::sort(Entries.begin(), Entries.end(), [](const TTopEntry &A, const TTopEntry &B) {
        if (A.Count != B.Count)
            return A.Count > B.Count;
        if (const int Text = QString::compare(A.TieText, B.TieText); Text != 0)
            return Text < 0;
        return A.ID < B.ID;
    });
    // A negative N counts as 0 and empties the list. The size test matters because resize would
    // pad a shorter list with default entries.
    if (Entries.size() > std::max(N, 0))
        Entries.resize(std::max(N, 0));
    return Entries;
}

// Takes the common chart layout first and then overrides parts of it, so the order of the calls
// matters. The legend lists the single points and stands in for the bottom labels, which are
// switched off.
void PrepareTopChart(TCustomChart &Chart, const QStringList &Title, const QString &LeftTitle) {
    PreparePeriodChart(Chart, Title, LeftTitle, true);
    Chart.Props.Legend.Alignment = TLegendAlignment::laRight;
    Chart.Props.Legend.LegendStyle = TLegendStyle::lsValues;
    Chart.Props.BottomAxis.LabelsAngle = 0;
    Chart.Props.BottomAxis.Labels = false;
}

void ColorEachPoint(TCustomChart &Chart) {
    for (TChartSeries &Series : Chart.Series)
        for (int I = 0; I < int(Series.Points.size()); ++I)
            Series.Points[I].Color = ChartPaletteColor(I);
}

QSpinBox *NewTopValuesBox(QWidget *Parent, int Maximum) {
    auto *Box = new QSpinBox(Parent);
    Box->setObjectName(QStringLiteral("edtTopValues"));
    // The lower limit of 1 keeps the user from asking for an empty ranking. With a Maximum below
    // 15 the box starts at Maximum, since QSpinBox holds its value within the range.
    Box->setRange(1, Maximum);
    Box->setValue(15);
    return Box;
}

// -- Top Diagnosis -----------------------------------------------------------------------------

TdatTopDiagnosis::TdatTopDiagnosis(TComponent *AOwner)
    : TComponent(AOwner) {
    cdsReport = PatientStatistics::NewTable(this, QStringLiteral("cdsReport"),
                                            {{"DiagnosisCodeID", TFieldType::ftInteger},
                                             {"NumOfVisits", TFieldType::ftInteger},
                                             {"OrderID", TFieldType::ftInteger}});
    // The text fields are added here because they need a length, which the list of names and types
    // above does not carry. They have to be in place before CreateDataSet.
    cdsReport->FieldDefs().Add(QStringLiteral("DiagnosisCode"), TFieldType::ftString, 15);
    cdsReport->FieldDefs().Add(QStringLiteral("DiagnosisCodeName"), TFieldType::ftString, 254);
    cdsReport->FieldDefs().Add(QStringLiteral("DiagnosisDescription"), TFieldType::ftString, 254);
    // Sorts by count downwards and, within equal counts, by OrderID upwards, so ties keep the rank
    // that Fill gave them.
    cdsReport->AddIndex(QStringLiteral("NumOfVisitsDesc"), QStringLiteral("NumOfVisits;OrderID"), 0,
                        QStringLiteral("NumOfVisits"));
    cdsReport->CreateDataSet();
}

TdatTopDiagnosis::~TdatTopDiagnosis() = default;

TReportSql TdatTopDiagnosis::Sql(const TPeriodCriteria &C) {
    TReportSql Sql = VisitDiagnosisSql();
    // The patient key is cleared on a copy, so the count spans all patients whatever the criteria
    // hold, and the caller's criteria stay unchanged.
    TPeriodCriteria Keys = C;
    Keys.PatientID = 0;
    Keys.AddTo(Sql, QStringLiteral("Trans"));
    Sql.SetTail(QStringLiteral("ORDER BY Trans.TransactionDate"));
    return Sql;
}

// Counts, ranks and stores the top N diagnoses. Visits returns the number of rows read, which lets
// the caller tell a period without visits from visits without a diagnosis. False means the read
// was stopped; cdsReport is then empty.
bool TdatTopDiagnosis::Fill(const TPeriodCriteria &C, int N, int &Visits,
                            const TPeriodProgress &Progress) {
    cdsReport->EmptyDataSet();
    Visits = 0;
    QHash<int, int> Counts;
    QList<TField *> Slots;
    const bool Done = ForEachPeriodRow(Sql(C), Progress, [&](TDataSet &Row) {
        // The slot fields are looked up on the first row and reused for the rest, which saves a
        // search by name for every slot of every visit. The pointers belong to the dataset of this
        // read and must not be used after it.
        if (Slots.isEmpty())
            for (int I = 1; I <= VisitDiagnosisSlots; ++I)
                Slots << Row.FieldByName(QStringLiteral("DiagnosisCodeID%1").arg(I));
        // A visit counts even if all its slots are null or hold 0.
        ++Visits;
        // A code in two slots of one visit counts twice.
        for (TField *Slot : Slots)
            if (!Slot->IsNull() && Slot->AsInteger() > 0)
                ++Counts[Slot->AsInteger()];
    });
    if (!Done)
        return false;

    // The codes and names of every counted diagnosis in one read: ties at the cut-off go by
    // code, so every one is needed.
    QHash<int, std::pair<QString, QString>> Names;
    // Without any counted code there is nothing to put in the IN list, so the lookup is skipped.
    if (!Counts.isEmpty()) {
        QStringList IDs;
        for (auto It = Counts.constBegin(); It != Counts.constEnd(); ++It)
            IDs << QString::number(It.key());
        TReportSql Lookup(QStringLiteral(
            "SELECT DiagnosisCodeID, DiagnosisCode, DiagnosisCodeName\nFROM DiagCode"));
        // The IDs are passed as strings, so the column is cast to text to be compared with them.
        Lookup.WhereIn(QStringLiteral("CAST(DiagnosisCodeID AS TEXT)"), IDs);
        TZOLTAbstractQuery Query;
        Lookup.ApplyTo(Query);
        Query.Open();
        for (; !Query.Eof(); Query.Next())
            Names.insert(Query.FieldByName(QStringLiteral("DiagnosisCodeID"))->AsInteger(),
                         {Query.FieldByName(QStringLiteral("DiagnosisCode"))->AsString(),
                          Query.FieldByName(QStringLiteral("DiagnosisCodeName"))->AsString()});
    }
    // The code breaks ties. An ID without a DiagCode row has an empty code here, so it comes ahead
    // of the coded diagnoses with the same count.
    const QList<TTopEntry> Top = TopRanks(
        Counts, [&Names](int ID) { return Names.value(ID).first; }, N);
    int Rank = 0;
    for (const TTopEntry &Entry : Top) {
        // A counted ID without a DiagCode row keeps its place in the ranking, with an empty code
        // and the name Unknown. Its description then reads " - Unknown".
        const auto Found = Names.constFind(Entry.ID);
        const QString Code = Found == Names.constEnd() ? QString() : Found->first;
        const QString Name = Found == Names.constEnd() ? TdText("Unknown") : Found->second;
        cdsReport->Append();
        cdsReport->FieldByName(QStringLiteral("DiagnosisCodeID"))->SetAsInteger(Entry.ID);
        cdsReport->FieldByName(QStringLiteral("NumOfVisits"))->SetAsInteger(Entry.Count);
        // Ranks run 1, 2, 3 without repeats, even where counts are equal. The later sorts use this
        // field as a unique last key.
        cdsReport->FieldByName(QStringLiteral("OrderID"))->SetAsInteger(++Rank);
        cdsReport->FieldByName(QStringLiteral("DiagnosisCode"))->SetAsString(Code);
        cdsReport->FieldByName(QStringLiteral("DiagnosisCodeName"))->SetAsString(Name);
        cdsReport->FieldByName(QStringLiteral("DiagnosisDescription"))
            ->SetAsString(Code + QStringLiteral(" - ") + Name);
        cdsReport->Post();
    }
    // Makes the appended rows base data, so they do not remain as pending changes.
    cdsReport->MergeChangeLog();
    // The chart shows the rows in this order; the printed report sets its own in OpenDatasets.
    cdsReport->SetIndexName(QStringLiteral("NumOfVisitsDesc"));
    cdsReport->First();
    return true;
}

// Takes over the filled data, so the dataset that the bands point to lives as long as the form.
// The parameter is empty after the initializer list, which is why the body uses Data.
TfrmTopDiagnosis::TfrmTopDiagnosis(TComponent *AOwner, std::unique_ptr<TdatTopDiagnosis> AData)
    : TfrmZOLTReportGeneric(AOwner)
    , Data(std::move(AData)) {
    SetCaption(TdText("Top Diagnosis"));
    qrpReport->ReportTitle = TdText("Top Diagnosis");
    qrpReport->DataSet = Data->cdsReport;
    auto *Header = new TQRBand(qrpReport);
    Header->SetName(QStringLiteral("bndColumnHeader"));
    Header->BandType = TQRBandType::rbColumnHeader;
    Header->Height = 0.25;
    SetHeaderColor(Header);
    AddLabel(Header, QStringLiteral("lblCode"), TdText("Code"), 0.55, 0.03, 1.0);
    AddLabel(Header, QStringLiteral("lblDiagnosis"), TdText("Diagnosis"), 1.6, 0.03, 4.6);
    AddLabel(Header, QStringLiteral("lblNumber"), TdText("Number"), 6.3, 0.03, 1.1)->Alignment =
        TAlignment::taRightJustify;
    DetailBand1->Height = 0.22;
    TMemDataSet *Rows = Data->cdsReport;
    // The detail columns repeat the positions of the header labels at 0.55, 1.6 and 6.3, so moving
    // a column means changing both places. The rank at 0.05 has no heading.
    PatientStatistics::AddDBText(DetailBand1, Rows, QStringLiteral("OrderID"), 0.05, 0.4)
        ->Alignment = TAlignment::taRightJustify;
    PatientStatistics::AddDBText(DetailBand1, Rows, QStringLiteral("DiagnosisCode"), 0.55, 1.0);
    PatientStatistics::AddDBText(DetailBand1, Rows, QStringLiteral("DiagnosisCodeName"), 1.6, 4.6);
    PatientStatistics::AddDBText(DetailBand1, Rows, QStringLiteral("NumOfVisits"), 6.3, 1.1)
        ->Alignment = TAlignment::taRightJustify;
}

TfrmTopDiagnosis::~TfrmTopDiagnosis() = default;

void TfrmTopDiagnosis::OpenDatasets() {
    TfrmZOLTReportGeneric::OpenDatasets();
    // Only the printed order changes: the rank stays the count's.
    switch (Options.SortBy) {
    case TTopDiagnosisSort::tdsDiagnosisCode:
        // OrderID as the second key prints rows with the same code in rank order. The name sort
        // below does the same.
        Data->cdsReport->SetIndexFieldNames(QStringLiteral("DiagnosisCode;OrderID"));
        break;
    case TTopDiagnosisSort::tdsDiagnosisCodeName:
        Data->cdsReport->SetIndexFieldNames(QStringLiteral("DiagnosisCodeName;OrderID"));
        break;
    case TTopDiagnosisSort::tdsOccurences:
        // Rank order already is count order with the ties settled, so no second key is needed.
        Data->cdsReport->SetIndexFieldNames(QStringLiteral("OrderID"));
        break;
    }
    // Another row may now come first, so the cursor goes back to the top before printing.
    Data->cdsReport->First();
}

void TfrmTopDiagnosis::Run(const QStringList &Description) {
    TStrings *Lines = qrpReport->Description();
    // Cleared first, so the lines do not pile up if the report is run again.
    Lines->Clear();
    for (const QString &Line : Description)
        Lines->Add(Line);
    // Options must be set before Run is called: the preview flag is read here, and SortBy when the
    // datasets are opened.
    PrintReport(Options.Preview);
}

TfrmTopDiagnosisOptions::TfrmTopDiagnosisOptions(TComponent *AOwner)
    : TfrmPeriodReportOptions(AOwner, TdText("Top Diagnosis Options"),
                              QStringLiteral("Top Diagnosis"), QStringLiteral("Top Diagnosis"),
                              true, 12, TdText("Graph Status")) {
    AddCriterion(fraDateSelect);
    AddCriterion(TopValuesGroup(CriteriaLayout->parentWidget(), edtTopValues, 999));
    fraDoctorSelect = TZOLTFrame::Create<TfraDoctorSelect>(this);
    fraDoctorSelect->Prepare(false);
    AddCriterion(fraDoctorSelect);
    fraLocationSelect = TZOLTFrame::Create<TfraLocationSelect>(this);
    fraLocationSelect->Prepare(false);
    AddCriterion(fraLocationSelect);
    grpSortBy = new QGroupBox(TdText("Sort By"));
    grpSortBy->setObjectName(QStringLiteral("grpSortBy"));
    auto *SortLayout = new QVBoxLayout(grpSortBy);
    rdoOccurences = new QRadioButton(TdText("&Number of occurences"), grpSortBy);
    rdoOccurences->setObjectName(QStringLiteral("rdoOccurences"));
    rdoCode = new QRadioButton(TdText("&Diagnosis code"), grpSortBy);
    rdoCode->setObjectName(QStringLiteral("rdoCode"));
    rdoName = new QRadioButton(TdText("D&iagnosis name"), grpSortBy);
    rdoName->setObjectName(QStringLiteral("rdoName"));
    rdoOccurences->setChecked(true);
    for (QRadioButton *Button : {rdoOccurences, rdoCode, rdoName})
        SortLayout->addWidget(Button);
    AddCriterion(grpSortBy);
    CriteriaLayout->addStretch(1);
    connect(pgeMain, &QTabWidget::currentChanged, this,
            [this] { Guarded([this] { pgeMainChanged(); }); });
    // Sets the first state by hand, since the signal comes only when the page changes.
    pgeMainChanged();
}

TfrmTopDiagnosisOptions::~TfrmTopDiagnosisOptions() = default;

void TfrmTopDiagnosisOptions::pgeMainChanged() {
    // The sort choice acts on the printed list only; the chart keeps the order by count. The box
    // therefore shows on the report page alone.
    grpSortBy->setVisible(pgeMain->currentWidget() == tabReport);
}

void TfrmTopDiagnosisOptions::FormCreate(TObject *Sender) {
    TfrmPeriodReportOptions::FormCreate(Sender);
    FSettings = NewBillingReportSettings(this, false);
    // Without settings the sort stays on the number of occurrences, as the constructor set it.
    if (!FSettings)
        return;
    // Stored as 0 for occurrences, 1 for code and 2 for name. The default is 0, and any other
    // number also selects occurrences.
    FSettings->AddConfigItem(QStringLiteral("SortBy"), std::int32_t(0));
    FSettings->ReadConfigFromStorage();
    const int SortBy = FSettings->LookUp(QStringLiteral("SortBy"))->AsInteger();
    (SortBy == 1 ? rdoCode : SortBy == 2 ? rdoName : rdoOccurences)->setChecked(true);
}

void TfrmTopDiagnosisOptions::FormDestroy(TObject *Sender) {
    if (FSettings) {
        // Uses the same numbers as FormCreate. The two have to change together, or a stored choice
        // would come back as a different one.
        FSettings->LookUp(QStringLiteral("SortBy"))
            ->SetAsInteger(rdoCode->isChecked()   ? 1
                           : rdoName->isChecked() ? 2
                                                  : 0);
        FSettings->WriteConfigToStorage();
        FSettings.reset();
    }
    TfrmPeriodReportOptions::FormDestroy(Sender);
}

TPeriodCriteria TfrmTopDiagnosisOptions::Criteria() const {
    TPeriodCriteria C = TfrmPeriodReportOptions::Criteria();
    // The keys are taken only while the Specific buttons are on. Otherwise they are 0, which
    // Description prints as all providers or all locations.
    C.DoctorID = fraDoctorSelect->rdoSpecificDoctor->isChecked() ? fraDoctorSelect->DoctorID() : 0;
    C.LocationID =
        fraLocationSelect->rdoSpecificLocation->isChecked() ? fraLocationSelect->LocationID() : 0;
    return C;
}

QStringList TfrmTopDiagnosisOptions::Description() const {
    // The heading is built from the same Criteria as the query, so the two agree. The number in it
    // is the one asked for; fewer rows follow when fewer diagnoses were found.
    const TPeriodCriteria C = Criteria();
    return {TdText("Top ") + QString::number(edtTopValues->value()) + TdText(" Diagnosis") +
                PeriodKey::RangeText(C.AllDates, C.StartDate, C.EndDate),
            C.DoctorID > 0 ? TdText("Specific Provider: ") + fraDoctorSelect->FullName()
                           : TdText("All Providers"),
            C.LocationID > 0 ? TdText("Specific Location: ") + fraLocationSelect->SelectedName()
                             : TdText("All Locations")};
}

// Returns the filled data, or null when the run did not finish. Graph and Print both test for null
// before they go on.
std::unique_ptr<TdatTopDiagnosis> TfrmTopDiagnosisOptions::Collect() {
    auto Data = std::make_unique<TdatTopDiagnosis>();
    const bool Done = RunStatus([this, &Data] {
        stsProcess->SetStatusMessage(TdText("Selecting visits that match criteria..."));
        int Visits = 0;
        const bool Read =
            Data->Fill(Criteria(), edtTopValues->value(), Visits, [this](int Percent) {
                stsProcess->SetStatusMessage(TdText("Grouping and counting diagnosis..."));
                return PatientStatistics::Step(*stsProcess, Percent);
            });
        // Read is tested first, so a stopped run does not also bring up the message about missing
        // visits.
        if (Read && Visits == 0)
            AbortWith(TdText("There are no visits for the criteria you specified."));
    });
    if (!Done)
        return nullptr;
    return Data;
}

void TfrmTopDiagnosisOptions::Graph() {
    std::unique_ptr<TdatTopDiagnosis> Data = Collect();
    if (!Data)
        return;
    // Fetched before Data is moved into ShowGraph; the dataset itself does not move, so the
    // pointer stays good for the lambda.
    TMemDataSet *Rows = Data->cdsReport;
    const QStringList Title = Description();
    PatientStatistics::ShowGraph(
        this,
        [&](TCustomChart &Chart) {
            PrepareTopChart(Chart, Title, TdText("Number of Diagnosis"));
            // The description becomes the label of each point, which the legend needs to tell the
            // bars apart.
            PatientStatistics::AddTableSeries(
                Chart, TChartSeriesKind::Bar, TdText("Number of Diagnosis"), *Rows,
                QStringLiteral("NumOfVisits"), QStringLiteral("DiagnosisDescription"));
            ColorEachPoint(Chart);
        },
        std::move(Data));
}

void TfrmTopDiagnosisOptions::Print(bool Preview) {
    TfrmZOLTReportOptions::Print(Preview);
    std::unique_ptr<TdatTopDiagnosis> Data = Collect();
    if (!Data)
        return;
    auto *Report = new TfrmTopDiagnosis(&Application(), std::move(Data));
    Report->Options.Preview = Preview;
    // The sort comes from the buttons as they stand now, not from the stored setting, which is
    // written only when the form closes.
    Report->Options.SortBy = rdoCode->isChecked()   ? TTopDiagnosisSort::tdsDiagnosisCode
                             : rdoName->isChecked() ? TTopDiagnosisSort::tdsDiagnosisCodeName
                                                    : TTopDiagnosisSort::tdsOccurences;
    // The report frees itself after its print or preview.
    Report->Run(Description());
}

// -- Top Procedures ----------------------------------------------------------------------------

TfrmTopProceduresOptions::TfrmTopProceduresOptions(TComponent *AOwner)
    : TfrmReportOptionsTeeChartServerSideBilling(AOwner) {
    // The procedures form has no dataset of its own; its controls only describe what the server is
    // to rank.
    SetCaption(TdText("Top Procedures Options"));
    ZOLTReportOptionsOptions->SetPermission(QStringLiteral("Top Procedures"));
    auto *Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("pnlCriteria"));
    Panel->setGeometry(8, 8, 380, 640);
    auto *Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(TopValuesGroup(Panel, edtTopValues, 999));
    fraDoctor = new TReportCriteriaDoctorFrame(this);
    fraDoctor->SetName(QStringLiteral("fraDoctor"));
    fraDates = new TZOLTCriteriaDateSelect(this);
    fraDates->SetName(QStringLiteral("fraDates"));
    fraFacility = new TReportCriteriaFacilityFrame(this);
    fraFacility->SetName(QStringLiteral("fraFacility"));
    fraLocation = new TReportCriteriaLocationFrame(this);
    fraLocation->SetName(QStringLiteral("fraLocation"));
    fraProcedureType = new TReportCriteriaProcedureTypeFrame(this);
    fraProcedureType->SetName(QStringLiteral("fraProcedureType"));
    // The list also sets the order of the frames from top to bottom. It is typed as the common
    // base class because the five frames are of different classes.
    for (TZOLTReportCriteriaFrame *Frame : std::initializer_list<TZOLTReportCriteriaFrame *>{
             fraDoctor, fraDates, fraFacility, fraLocation, fraProcedureType}) {
        Frame->SetParent(Panel);
        // The frames were made with plain new, so this step is called by hand, after each has its
        // name and its parent.
        Frame->AfterConstruction();
        Layout->addWidget(Frame);
    }
    auto *ShowBy = new QGroupBox(TdText("Show By"), Panel);
    ShowBy->setObjectName(QStringLiteral("grpShowBy"));
    auto *ShowLayout = new QHBoxLayout(ShowBy);
    rdoOccurrenceCount = new QRadioButton(TdText("Occurrence Count"), ShowBy);
    rdoOccurrenceCount->setObjectName(QStringLiteral("rdoOccurrenceCount"));
    rdoQuantitySum = new QRadioButton(TdText("Quantity Sum"), ShowBy);
    rdoQuantitySum->setObjectName(QStringLiteral("rdoQuantitySum"));
    rdoOccurrenceCount->setChecked(true);
    ShowLayout->addWidget(rdoOccurrenceCount);
    ShowLayout->addWidget(rdoQuantitySum);
    Layout->addWidget(ShowBy);
    Layout->addStretch(1);
    // The form delivers a graph only, so it offers no print or preview button.
    SetButtons(ReportOptionsButtons({TZOLTReportOptionsButton::orbGraph,
                                     TZOLTReportOptionsButton::orbCancel,
                                     TZOLTReportOptionsButton::orbHelp}));
    resize(std::max(width(), 540), std::max(height(), 680));
}

TfrmTopProceduresOptions::~TfrmTopProceduresOptions() = default;

void TfrmTopProceduresOptions::FormNeedString(int Kind, QString &Value) {
    // Only this kind is answered here; the base class must still get the others, or its own
    // strings would be lost.
    if (Kind == 2)
        Value = QStringLiteral("Top Procedures");
    else
        TfrmReportOptionsTeeChartServerSideBilling::FormNeedString(Kind, Value);
}

void TfrmTopProceduresOptions::GetGraphFromServer(QString &FileID) {
    // Each frame fills its own part of one options object, which lives until the service call has
    // returned. The server does the counting and ranking and hands back a file ID.
    auto Options = std::make_unique<TTopProcedureOptions>();
    fraDates->FillCriteria(Options->Dates());
    fraDoctor->FillCriteria(Options->Doctor());
    fraLocation->FillCriteria(Options->Location());
    fraFacility->FillCriteria(Options->Facility());
    fraProcedureType->FillCriteria(Options->ProcedureType());
    Options->SetNumTopValues(edtTopValues->value());
    // The two buttons share one box and exclude each other, so testing one is enough.
    Options->SetShowBy(rdoOccurrenceCount->isChecked() ? TTopProcedureShowBy::tpsOccurenceCount
                                                       : TTopProcedureShowBy::tpsQuantitySum);
    FileID = ReportsBillingSvc->TopProcedures(Options.get());
}

namespace {

const struct TTopReportsRegistrar {
    // Registers both forms at static initialization, each under its own item ID. The destructor
    // has to clear the same two IDs, so a form added here needs a line there as well.
    TTopReportsRegistrar() {
        SetBillingReportOpener(TdItemID, TfrmZOLTReportOptions::ClassOf<TfrmTopDiagnosisOptions>());
        SetBillingReportOpener(TpItemID,
                               TfrmZOLTReportOptions::ClassOf<TfrmTopProceduresOptions>());
    }
    ~TTopReportsRegistrar() {
        ClearBillingReportOpener(TdItemID);
        ClearBillingReportOpener(TpItemID);
    }
} TopReportsRegistrar;

} // namespace
