/*
 * Counts new patients by day, month or year and shows the result as a bar chart or a printed
 * report. The options form turns its controls into criteria, and RunCount runs the status control,
 * whose callback calls Count to fill the tables supplied by the caller. Graph supplies tables from
 * a temporary data module, while Print supplies those of the report it is about to run. Period
 * rows and patient rows share the same PeriodDate value, and the report links its patient band to
 * the period line through it. The tables must therefore be filled, and the report's Options set,
 * before Run is called.
 */
#include "uNewPatients.h"

#include "uFrameDoctorSelect.h"
#include "uFrameDateSelect.h"
#include "uPatientData.h"
#include "uPatientStatistics.h"
#include "uZOLTReportOptionsOptions.h"

#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTLib.h"

#include "KelDatePicker.h"
#include "KelStatus.h"

#include "Charts/Chart.h"
#include "DB/MemDataSet.h"
#include "Report/QuickRpt.h"
#include "DB/DB.h"
#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"
#include "UI/Guard.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QDate>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

KV_DEFINE_CLASS(TdatNewPatientsData, TComponent)
KV_DEFINE_CLASS(TfrmNewPatients, TfrmZOLTReportGeneric)
KV_DEFINE_CLASS(TfrmNewPatientsOptions, TfrmZOLTReportOptions)

namespace {

QString NpText(const char *Source) {
    return QCoreApplication::translate("uNewPatients", Source);
}

TMemDataSet *NpTable(TComponent *Owner, const QString &Name) {
    auto *Table = new TMemDataSet(Owner);
    Table->SetName(Name);
    return Table;
}

// Each grouping also compares the larger units, so January 2023 and January 2024 are different
// months. With Month, 5 and 31 January 2024 match, while 31 January and 1 February do not. Year
// leaves the switch and is decided by the last line.
bool NpSamePeriod(TNewPatientsGrouping Grouping, TDateTime A, TDateTime B) {
    int AY = 0, AM = 0, AD = 0, BY = 0, BM = 0, BD = 0;
    DecodeDate(A, AY, AM, AD);
    DecodeDate(B, BY, BM, BD);
    switch (Grouping) {
    case TNewPatientsGrouping::Day:
        return AY == BY && AM == BM && AD == BD;
    case TNewPatientsGrouping::Month:
        return AY == BY && AM == BM;
    case TNewPatientsGrouping::Year:
        break;
    }
    return AY == BY;
}

// For 5 March 2024 the legend reads like 03/05/2024, Mar, 2024 or 2024, depending on the grouping.
// For months and years the day that is passed in does not show, so any date of the period gives
// the same text.
QString NpPeriodLegend(TNewPatientsGrouping Grouping, TDateTime Date) {
    switch (Grouping) {
    case TNewPatientsGrouping::Day:
        return FormatDateTime(QStringLiteral("mm/dd/yyyy"), Date);
    case TNewPatientsGrouping::Month:
        return FormatDateTime(QStringLiteral("mmm, yyyy"), Date);
    case TNewPatientsGrouping::Year:
        break;
    }
    return FormatDateTime(QStringLiteral("yyyy"), Date);
}

} // namespace

// -- data ---------------------------------------------------------------------------------------

TdatNewPatientsData::TdatNewPatientsData(TComponent *AOwner)
    : TComponent(AOwner) {
    // One row per period that has patients. PeriodDate is the first day with a new patient in that
    // period, not its calendar start, and Legend is the text that the chart and the report show
    // for it.
    cdsData = NpTable(this, QStringLiteral("cdsData"));
    cdsData->FieldDefs().Add(QStringLiteral("PeriodDate"), TFieldType::ftDateTime);
    cdsData->FieldDefs().Add(QStringLiteral("Legend"), TFieldType::ftString, 30);
    cdsData->FieldDefs().Add(QStringLiteral("NumberOfNewPatients"), TFieldType::ftInteger);
    cdsData->CreateDataSet();
    // One row per patient, filled only for an itemized count. PeriodDate repeats the value of the
    // period row the patient belongs to, which makes the two tables linkable.
    cdsPatientData = NpTable(this, QStringLiteral("cdsPatientData"));
    cdsPatientData->FieldDefs().Add(QStringLiteral("PeriodDate"), TFieldType::ftDateTime);
    cdsPatientData->FieldDefs().Add(QStringLiteral("PatientID"), TFieldType::ftInteger);
    cdsPatientData->FieldDefs().Add(QStringLiteral("PatientName"), TFieldType::ftString, 100);
    // Led by the period, so that a period row sees its own patients in either order.
    cdsPatientData->AddIndex(QStringLiteral("PatientNameIdx"),
                             QStringLiteral("PeriodDate;PatientName"));
    cdsPatientData->AddIndex(QStringLiteral("PatientIDIdx"),
                             QStringLiteral("PeriodDate;PatientID"));
    cdsPatientData->CreateDataSet();
}

TdatNewPatientsData::~TdatNewPatientsData() = default;

// The text contains a parameter only when its condition is added, so Count has to bind under
// exactly the same tests on AllDates and DoctorID. Changing a condition here means changing the
// binding there.
QString TdatNewPatientsData::CountSQL(const TNewPatientsCriteria &Criteria) {
    QStringList Conditions;
    // The end is exclusive: Criteria.End is the first moment that is left out. To take in all of
    // 31 March, End has to be 1 April at midnight.
    if (!Criteria.AllDates)
        Conditions << QStringLiteral("(CreatedDate >= :StartDate AND CreatedDate < :EndDate)");
    if (Criteria.DoctorID > 0)
        Conditions << QStringLiteral("DoctorID = :DoctorID");
    // This condition is added in every case, so the list is never empty and the WHERE below always
    // has something to follow it.
    Conditions << TdatPatientData::PatientOrNonCondition(QStringLiteral("Patients.PatientID"));
    // The name columns are read only for an itemized count. Both forms end in the same ordering by
    // CreatedDate, on which the single pass in Count depends: without it, one period could be
    // closed and opened again several times.
    return (Criteria.Itemize ? QStringLiteral("SELECT PatientID, FirstName, MiddleName, LastName, "
                                              "GoByName, CreatedDate, DoctorID FROM Patients")
                             : QStringLiteral("SELECT PatientID, CreatedDate, DoctorID FROM "
                                              "Patients")) +
           QStringLiteral("\nWHERE ") + Conditions.join(QStringLiteral("\nAND ")) +
           QStringLiteral("\nORDER BY CreatedDate");
}

// Walks the rows once in date order and closes a period when the next one begins. False means that
// no patient matched and nothing was added. True means there were rows, even if Progress stopped
// the walk early, so a caller must check for cancelling itself. A period without patients gets no
// row: with patients in January and March only, February is missing from the result and not shown
// as 0.
bool TdatNewPatientsData::Count(const TNewPatientsCriteria &Criteria, TMemDataSet &Periods,
                                TMemDataSet *Patients, const TProgress &Progress) {
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(CountSQL(Criteria));
    if (!Criteria.AllDates) {
        Query.ParamByName(QStringLiteral("StartDate"))->SetAsDateTime(Criteria.Start);
        Query.ParamByName(QStringLiteral("EndDate"))->SetAsDateTime(Criteria.End);
    }
    if (Criteria.DoctorID > 0)
        Query.ParamByName(QStringLiteral("DoctorID"))->SetAsInteger(Criteria.DoctorID);
    Query.Open();
    if (Query.Eof())
        return false;
    // The field objects are looked up once, before the loop; their values follow the current row
    // of the query or table.
    TField *Created = Query.FieldByName(QStringLiteral("CreatedDate"));
    TField *PatientID = Query.FieldByName(QStringLiteral("PatientID"));
    TField *PeriodDate = Periods.FieldByName(QStringLiteral("PeriodDate"));
    TField *Legend = Periods.FieldByName(QStringLiteral("Legend"));
    TField *Number = Periods.FieldByName(QStringLiteral("NumberOfNewPatients"));
    // Itemizing needs both the flag and a table. The flag alone decides whether CountSQL selects
    // the names, so they must not be read without it.
    const bool Itemize = Criteria.Itemize && Patients;
    const int Total = Query.RecordCount();
    // The time of day is dropped, so patients created at different hours of one day compare as
    // equal. Current starts at the first row's day, which keeps that row from closing an empty
    // period.
    TDateTime Current = DateOf(Created->AsDateTime());
    TDateTime LastDay = Current;
    int Counted = 0;
    // Writes the period that Current and Counted describe, then resets the count. It captures both
    // by reference, so it must be called before Current moves on to the next period.
    const auto ClosePeriod = [&] {
        Periods.Append();
        PeriodDate->SetAsDateTime(Current);
        Number->SetAsInteger(Counted);
        Legend->SetAsString(NpPeriodLegend(Criteria.Grouping, Current));
        Periods.Post();
        Counted = 0;
    };
    for (int Row = 0; !Query.Eof(); Query.Next(), ++Row) {
        // When Progress returns false the walk ends at once. The patients counted so far still
        // become a period row below. An empty Progress means no reporting and no way to stop.
        if (Progress && !Progress(PatientStatistics::Percent(Row, Total)))
            break;
        const TDateTime Date = DateOf(Created->AsDateTime());
        // Rows come in date order: a day like the last one is in the same period.
        if (Date != LastDay && !NpSamePeriod(Criteria.Grouping, Date, Current)) {
            // With Month and patients created on 5, 5 and 20 January and 3 February 2024, the
            // first three are counted under 5 January. 3 February closes that period with 3 and
            // becomes the new Current, and the end of the loop closes it with 1.
            ClosePeriod();
            Current = Date;
        }
        // LastDay is only a shortcut: most work is saved on days with many patients, as the dates
        // are then not decoded again. The period itself is decided against Current.
        LastDay = Date;
        if (Itemize) {
            Patients->Append();
            // Current is stored here and not the patient's own day. A patient created on 20
            // January in the example above gets 5 January, the same value ClosePeriod will write,
            // and so is found under that period.
            Patients->FieldByName(QStringLiteral("PeriodDate"))->SetAsDateTime(Current);
            Patients->FieldByName(QStringLiteral("PatientID"))
                ->SetAsInteger(PatientID->AsInteger());
            Patients->FieldByName(QStringLiteral("PatientName"))
                ->SetAsString(
                    ZOLTLib::BuildName(Query.FieldByName(QStringLiteral("FirstName"))->AsString(),
                                       Query.FieldByName(QStringLiteral("MiddleName"))->AsString(),
                                       Query.FieldByName(QStringLiteral("LastName"))->AsString(),
                                       Query.FieldByName(QStringLiteral("GoByName"))->AsString()));
            Patients->Post();
        }
        ++Counted;
    }
    // The last period has no following row to close it, so it is closed here. The count is 0 only
    // if Progress stopped the walk before the first row, and then no empty period is written.
    if (Counted > 0)
        ClosePeriod();
    Periods.MergeChangeLog();
    // Appending leaves the table on its last row; this puts it back at the start for whoever reads
    // it next.
    Periods.First();
    return true;
}

// -- report -------------------------------------------------------------------------------------

TfrmNewPatients::TfrmNewPatients(TComponent *AOwner)
    : TfrmZOLTReportGeneric(AOwner) {
    SetCaption(NpText("New Patients"));
    datNewPatients = new TdatNewPatientsData(this);
    // These are second names for the data module's tables, not copies. Print passes them to
    // RunCount, so the count lands directly in the tables the bands print from.
    FNewPatientsInfo = datNewPatients->cdsData;
    FItemizedPatientInfo = datNewPatients->cdsPatientData;
    qrpReport->DataSet = FNewPatientsInfo;
    qrpReport->ReportTitle = NpText("New Patients");

    bndHeaderInfo = new TQRBand(qrpReport);
    bndHeaderInfo->SetName(QStringLiteral("bndHeaderInfo"));
    bndHeaderInfo->BandType = TQRBandType::rbColumnHeader;
    bndHeaderInfo->Height = 0.25;
    SetHeaderColor(bndHeaderInfo);
    AddLabel(bndHeaderInfo, QStringLiteral("lblDate"), NpText("Date"), 0.1, 0.03, 2);
    AddLabel(bndHeaderInfo, QStringLiteral("lblCount"), NpText("Count"), 2.5, 0.03, 1);
    DetailBand1->Height = 0.25;
    PatientStatistics::AddDBText(DetailBand1, FNewPatientsInfo, QStringLiteral("Legend"), 0.1, 2.3);
    PatientStatistics::AddDBText(DetailBand1, FNewPatientsInfo,
                                 QStringLiteral("NumberOfNewPatients"), 2.5, 1);

    // The sub-detail band prints the patients below each period line. It is created in every case
    // and switched on or off by PrepareItemizing, because Options is not filled in yet while the
    // constructor runs.
    bndPatients = new TQRSubDetail(qrpReport);
    bndPatients->SetName(QStringLiteral("bndPatients"));
    bndPatients->Height = 0.22;
    bndPatients->DataSet = FItemizedPatientInfo;
    PatientStatistics::AddDBText(bndPatients, FItemizedPatientInfo, QStringLiteral("PatientID"),
                                 0.4, 0.8);
    PatientStatistics::AddDBText(bndPatients, FItemizedPatientInfo, QStringLiteral("PatientName"),
                                 1.3, 5);

    // The period's patients follow its row through the link on the period date, compared as a
    // date value.
    FPeriodSource = new TDataSource(this);
    FPeriodSource->SetDataSet(FNewPatientsInfo);
    // The choices are applied again just before the column header prints, so the bands and the
    // patient order agree with Options as it stands at that time.
    bndHeaderInfo->BeforePrint = [this](TQRCustomBand *, bool &) { PrepareItemizing(); };
}

// Everything here is set from Options alone, so it can be called repeatedly: OpenDatasets and the
// header band both do so.
void TfrmNewPatients::PrepareItemizing() {
    bndPatients->Enabled = Options.ItemizePatientInfo;
    // A framed period line sets each period apart from the patients listed under it.
    DetailBand1->Frame()->SetAll(Options.ItemizePatientInfo);
    FItemizedPatientInfo->SetIndexName(Options.SortByPatientName ? QStringLiteral("PatientNameIdx")
                                                                 : QStringLiteral("PatientIDIdx"));
}

TfrmNewPatients::~TfrmNewPatients() = default;

void TfrmNewPatients::OpenDatasets() {
    TfrmZOLTReportGeneric::OpenDatasets();
    // The index is chosen before the link is set, as the link on PeriodDate works along the first
    // field of the index. Either index serves, so the sort choice changes only the order within a
    // period.
    PrepareItemizing();
    FItemizedPatientInfo->SetMasterFields(QStringLiteral("PeriodDate"));
    FItemizedPatientInfo->SetMasterSource(FPeriodSource);
    FNewPatientsInfo->First();
}

// Options must be complete by now. The report frees itself when its job is done, so a caller
// should not use its pointer after this returns.
void TfrmNewPatients::Run() {
    PrintReport(Options.Preview);
}

// -- options ------------------------------------------------------------------------------------

TfrmNewPatientsOptions::TfrmNewPatientsOptions(TComponent *AOwner)
    : TfrmZOLTReportOptions(AOwner) {
    SetCaption(NpText("Number of New Patients"));
    SetHelpContext(1199);
    ZOLTReportOptionsOptions->SetPermission(QStringLiteral("Number of New Patients"));
    ZOLTReportOptionsOptions->SetLogEntry(QStringLiteral("Number of New Patients"));

    auto *Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("pnlCriteria"));
    Panel->setGeometry(8, 8, 360, 470);
    auto *Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);
    pgeMain = new QTabWidget(Panel);
    pgeMain->setObjectName(QStringLiteral("pgeMain"));
    tabGraph = new QWidget(pgeMain);
    tabReport = new QWidget(pgeMain);
    pgeMain->addTab(tabGraph, NpText("Graph"));
    pgeMain->addTab(tabReport, NpText("Report"));
    // The tab control is cut down to the height of its tab bar. Its pages stay empty and only
    // serve as a switch, while the criteria below it are shared by graph and report.
    pgeMain->setFixedHeight(pgeMain->tabBar()->sizeHint().height() + 4);
    Layout->addWidget(pgeMain);

    auto *Group = new QGroupBox(NpText("Group By"), Panel);
    Group->setWhatsThis(QStringLiteral("5134"));
    auto *GroupLayout = new QHBoxLayout(Group);
    rdoDay = new QRadioButton(NpText("Day"), Group);
    rdoMonth = new QRadioButton(NpText("Month"), Group);
    rdoYear = new QRadioButton(NpText("Year"), Group);
    // Month is the starting choice, and Criteria also falls back to it when neither Day nor Year
    // is checked.
    rdoMonth->setChecked(true);
    for (QRadioButton *Button : {rdoDay, rdoMonth, rdoYear})
        GroupLayout->addWidget(Button);
    Layout->addWidget(Group);

    fraDateSelect = TZOLTFrame::Create<TfraDateSelect>(this);
    fraDateSelect->setParent(Panel);
    Layout->addWidget(fraDateSelect);
    fraDoctorSelect = TZOLTFrame::Create<TfraDoctorSelect>(this);
    fraDoctorSelect->setParent(Panel);
    Layout->addWidget(fraDoctorSelect);

    grpAdditional = new QGroupBox(NpText("Additional Report Options"), Panel);
    auto *Additional = new QVBoxLayout(grpAdditional);
    chkItemize = new QCheckBox(NpText("Itemized patient information"), grpAdditional);
    Additional->addWidget(chkItemize);
    auto *Order = new QHBoxLayout;
    lblOrderBy = new QLabel(NpText("Order By: "), grpAdditional);
    rdoPatientName = new QRadioButton(NpText("Patient Name"), grpAdditional);
    rdoPatientID = new QRadioButton(NpText("Patient ID"), grpAdditional);
    rdoPatientName->setChecked(true);
    Order->addWidget(lblOrderBy);
    Order->addWidget(rdoPatientName);
    Order->addWidget(rdoPatientID);
    Additional->addLayout(Order);
    Layout->addWidget(grpAdditional);
    Layout->addStretch(1);

    stsGraph = new TKelStatus(this);
    PatientStatistics::PrepareStatus(*stsGraph, NpText("Graph Status"));
    // The counting is done inside the status control's run: RunCount calls Execute, and this
    // callback then does the work.
    stsGraph->OnStartProcessing = [this] { stsGraphStartProcessing(); };

    // One month back to today, as a custom range would most often be asked for.
    const TDateTime Today = Date();
    // Going through QDate keeps the result a real date: one month before 31 March is the last day
    // of February, not an overflow into March.
    fraDateSelect->fdpStartDate->SetSelectedDate(
        QDateToDateTime(DateTimeToQDate(Today).addMonths(-1)));
    fraDateSelect->fdpEndDate->SetSelectedDate(Today);
    connect(pgeMain, &QTabWidget::currentChanged, this,
            [this] { Guarded([this] { pgeMainChange(); }); });
    connect(chkItemize, &QCheckBox::toggled, this,
            [this] { Guarded([this] { chkItemizeClick(); }); });
    // Both handlers are called once by hand. Adding the first tab changed the current page before
    // the signal was connected, and the check box has not been toggled, so neither the buttons nor
    // the Order By controls would otherwise be set.
    pgeMainChange();
    chkItemizeClick();
    resize(std::max(width(), 520), std::max(height(), 500));
}

TfrmNewPatientsOptions::~TfrmNewPatientsOptions() = default;

// The Graph tab offers no printing and the Report tab no graph, so the tab decides which of the
// two paths can be started. Hiding the additional options does not reset them; the itemize choice
// survives a change of tab.
void TfrmNewPatientsOptions::pgeMainChange() {
    using B = TZOLTReportOptionsButton;
    const bool Report = pgeMain->currentWidget() == tabReport;
    SetButtons(Report ? ReportOptionsButtons({B::orbPrint, B::orbPreview, B::orbCancel, B::orbHelp})
                      : ReportOptionsButtons({B::orbGraph, B::orbCancel, B::orbHelp}));
    grpAdditional->setVisible(Report);
}

void TfrmNewPatientsOptions::chkItemizeClick() {
    // The member mirrors the check box and is what Criteria, the counting callback and Print read,
    // so it must be updated at every toggle.
    FItemizePatientInfo = chkItemize->isChecked();
    for (QWidget *Control :
         {static_cast<QWidget *>(lblOrderBy), static_cast<QWidget *>(rdoPatientName),
          static_cast<QWidget *>(rdoPatientID)})
        Control->setEnabled(FItemizePatientInfo);
}

// The base check comes first and its refusal is final. The dates are compared only when a range is
// in use, and an equal start and end pass as a range of one day.
bool TfrmNewPatientsOptions::CheckValidity() {
    if (!TfrmZOLTReportOptions::CheckValidity())
        return false;
    if (!fraDateSelect->AllDates() &&
        fraDateSelect->fdpStartDate->SelectedDate() > fraDateSelect->fdpEndDate->SelectedDate()) {
        IssueAtControl(fraDateSelect->fdpStartDate, NpText("Problem"),
                       NpText("The start date cannot be greater that the end date.  Enter a start "
                              "date that is less than the end date."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return true;
}

// Takes a fresh snapshot of the controls on each call. A DoctorID of 0 stands for all doctors,
// because CountSQL and Count apply the doctor only when the number is above 0.
TNewPatientsCriteria TfrmNewPatientsOptions::Criteria() const {
    TNewPatientsCriteria Result;
    Result.Grouping = rdoDay->isChecked()    ? TNewPatientsGrouping::Day
                      : rdoYear->isChecked() ? TNewPatientsGrouping::Year
                                             : TNewPatientsGrouping::Month;
    // Start and End are filled in even for all dates, but CountSQL and Count then ignore them.
    Result.AllDates = fraDateSelect->AllDates();
    Result.Start = fraDateSelect->SQLStartDate();
    Result.End = fraDateSelect->SQLEndDate();
    Result.DoctorID =
        fraDoctorSelect->rdoSpecificDoctor->isChecked() ? fraDoctorSelect->DoctorID() : 0;
    Result.Itemize = FItemizePatientInfo;
    return Result;
}

// Gives, for example, Number of New Patients by Month (01/01/2024 - 01/31/2024). The dates are the
// ones selected in the pickers and not Criteria's Start and End, since End is an exclusive limit
// meant for the query.
QString TfrmNewPatientsOptions::TitleLine() const {
    const TNewPatientsCriteria C = Criteria();
    QString Line = NpText("Number of New Patients");
    Line += C.Grouping == TNewPatientsGrouping::Day    ? NpText(" by Day")
            : C.Grouping == TNewPatientsGrouping::Year ? NpText(" by Year")
                                                       : NpText(" by Month");
    if (C.AllDates)
        return Line + NpText(" (All Dates)");
    const QString Format = QStringLiteral("mm/dd/yyyy");
    return Line + QStringLiteral(" (") +
           FormatDateTime(Format, fraDateSelect->fdpStartDate->SelectedDate()) +
           QStringLiteral(" - ") +
           FormatDateTime(Format, fraDateSelect->fdpEndDate->SelectedDate()) + QLatin1Char(')');
}

// Runs as a callback of stsGraph, so it takes its tables from the members that RunCount sets.
// FcdsTemp is dereferenced at once and must not be null. Patients are passed on only if itemizing
// is chosen.
void TfrmNewPatientsOptions::stsGraphStartProcessing() {
    stsGraph->SetStatusMessage(NpText("Selecting patients..."));
    const bool Found = TdatNewPatientsData::Count(
        Criteria(), *FcdsTemp, FItemizePatientInfo ? FcdsPatData : nullptr, [this](int Done) {
            stsGraph->SetStatusMessage(NpText("Grouping patients..."));
            // The value returned by Step goes straight back to Count, where false ends the walk.
            return PatientStatistics::Step(*stsGraph, Done);
        });
    // The user is told here because Graph and Print simply return, without a message, when
    // RunCount gives false.
    if (!Found) {
        PatientStatistics::Inform(
            NpText("There are no new patients for the dates you have selected."));
        stsGraph->Abort();
    }
}

// The callback takes no arguments, so the tables travel through two members that are set just for
// the run and cleared afterwards. They stay the caller's property.
bool TfrmNewPatientsOptions::RunCount(TMemDataSet *Periods, TMemDataSet *Patients) {
    FcdsTemp = Periods;
    FcdsPatData = Patients;
    // Canceled is tested besides the result of Execute, because Count also returns true after
    // being stopped, with only part of the patients counted.
    const bool Done = stsGraph->Execute() && !stsGraph->Canceled;
    FcdsTemp = nullptr;
    FcdsPatData = nullptr;
    return Done;
}

void TfrmNewPatientsOptions::Graph() {
    // This data module has no owner, so the unique_ptr frees it if the count fails or is
    // cancelled. On success it is handed to ShowGraph together with its tables.
    auto Data = std::make_unique<TdatNewPatientsData>();
    if (!RunCount(Data->cdsData, Data->cdsPatientData))
        return;
    const TNewPatientsCriteria C = Criteria();
    const QString Second = C.DoctorID > 0
                               ? NpText("Specific Doctor: ") + fraDoctorSelect->FullName()
                               : NpText("All Doctors");
    const QString First = TitleLine();
    // The plain pointer is taken before Data is moved away, since Data no longer gives access to
    // the module afterwards. The lambda below captures this and the two title lines by reference,
    // so it has to run before Graph returns.
    TMemDataSet *Periods = Data->cdsData;
    PatientStatistics::ShowGraph(
        this,
        [&](TCustomChart &Chart) {
            Chart.Props.Title.Text = {First, Second};
            Chart.Props.Title.Bold = true;
            Chart.Props.Legend.TextStyle = TLegendTextStyle::ltsPlain;
            Chart.Props.Legend.Visible = false;
            Chart.Props.LeftAxis.Title = NpText("Number of Patients");
            Chart.Props.BottomAxis.LabelsAngle = 90;
            Chart.Props.BottomAxis.MinorTicks = false;
            // Each period row becomes one bar labelled with its Legend text. Periods without
            // patients have no row, so their neighbours stand side by side.
            PatientStatistics::AddTableSeries(
                Chart, TChartSeriesKind::Bar, NpText("Number of New Patients"), *Periods,
                QStringLiteral("NumberOfNewPatients"), QStringLiteral("Legend"))
                .MultiBar = TMultiBar::mbSide;
        },
        std::move(Data));
}

void TfrmNewPatientsOptions::Print(bool Preview) {
    TfrmZOLTReportOptions::Print(Preview);
    // The report is created before counting because the count fills the report's own tables. Until
    // it is handed over below, this method is responsible for deleting it.
    FReport = TfrmZOLTForm::Create<TfrmNewPatients>(&Application());
    try {
        // No patients, a cancelled run and a failed one all end here: the report is deleted
        // without being shown, and the member is cleared so that it does not point at a freed
        // object.
        if (!RunCount(FReport->FNewPatientsInfo, FReport->FItemizedPatientInfo)) {
            delete FReport;
            FReport = nullptr;
            return;
        }
        // These must be set before Run, as PrepareItemizing and PrintReport take their choices
        // from Options.
        FReport->Options.ItemizePatientInfo = FItemizePatientInfo;
        FReport->Options.SortByPatientName = rdoPatientName->isChecked();
        FReport->Options.Preview = Preview;
        FReport->qrpReport->ReportTitle = NpText("New Patients");
        TStrings *Description = FReport->qrpReport->Description();
        Description->Add(TitleLine());
        // The same test as in Criteria together with CountSQL: a specific doctor without a number
        // above 0 is counted as all, and so is described as all.
        Description->Add(fraDoctorSelect->rdoSpecificDoctor->isChecked() &&
                                 fraDoctorSelect->DoctorID() > 0
                             ? NpText("Specific Provider: ") + fraDoctorSelect->FullName()
                             : NpText("All Providers"));
        // The member is cleared before Run and the local pointer used for the call. If Run throws,
        // the handler below then deletes a null pointer, which does nothing, and cannot free a
        // report that has already freed itself.
        TfrmNewPatients *Report = FReport;
        // The report releases itself after its job.
        FReport = nullptr;
        Report->Run();
    } catch (...) {
        // Reached with a report still in hand only if counting or setting up the description
        // threw. The exception goes on to the caller after the cleanup.
        delete FReport;
        FReport = nullptr;
        throw;
    }
}
