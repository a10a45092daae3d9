/*
 * Groups dated billing rows into days, months or years and gives the period reports their common
 * options window, chart set-up and printed table. The window's controls become a TPeriodCriteria,
 * which narrows a TReportSql; ForEachPeriodRow then walks the rows, and TPeriodRun tells when a
 * period ends. RunStatus runs that work inside the progress dialog, and AbortWith stops it with a
 * message. For print, TfrmPeriodTableReport shows the finished period rows and adds up its totals
 * when its datasets open.
 */
#include "uPeriodReports.h"

#include "uBillingReports.h"
#include "uFrameDateSelect.h"
#include "uPatientStatistics.h"
#include "uVisitDiagnoses.h"
#include "uReportSql.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTReportOptionsOptions.h"

#include "KelDatePicker.h"
#include "KelStatus.h"

#include "Charts/Chart.h"
#include "Report/QuickRpt.h"
#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"
#include "UI/Guard.h"

#include <QCoreApplication>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmPeriodReportOptions, TfrmZOLTReportOptions)

namespace {

QString PrText(const char *Source) {
    return QCoreApplication::translate("uPeriodReports", Source);
}

} // namespace

// -- periods -----------------------------------------------------------------------------------

namespace PeriodKey {

// Same compares these results for equality, so none may carry a time of day: DateOf strips it for
// a day, and EncodeDate builds a bare date. May 17, 2024 gives May 1, 2024 by month and January 1,
// 2024 by year.
TDateTime FirstDay(TDateTime Date, TPeriodKind Kind) {
    int Y = 0, M = 0, D = 0;
    DecodeDate(Date, Y, M, D);
    switch (Kind) {
    case TPeriodKind::Day:
        return DateOf(Date);
    case TPeriodKind::Month:
        return EncodeDate(Y, M, 1);
    case TPeriodKind::Year:
        break;
    }
    return EncodeDate(Y, 1, 1);
}

// The year counts in every kind: May 2023 and May 2024 are different months. May 31 and June 1,
// 2024 differ by month but are the same by year.
bool Same(TDateTime A, TDateTime B, TPeriodKind Kind) {
    return FirstDay(A, Kind) == FirstDay(B, Kind);
}

QString Legend(TDateTime Date, TPeriodKind Kind) {
    switch (Kind) {
    case TPeriodKind::Day:
        return FormatDateTime(QStringLiteral("mm/dd/yyyy"), Date);
    case TPeriodKind::Month:
        return FormatDateTime(QStringLiteral("mmm, yyyy"), Date);
    case TPeriodKind::Year:
        break;
    }
    return FormatDateTime(QStringLiteral("yyyy"), Date);
}

// The leading space lets TitleLine join the title, this text and the range without separators of
// its own.
QString ByText(TPeriodKind Kind) {
    switch (Kind) {
    case TPeriodKind::Day:
        return PrText(" by Day");
    case TPeriodKind::Month:
        return PrText(" by Month");
    case TPeriodKind::Year:
        break;
    }
    return PrText(" by Year");
}

// Start and End are ignored when AllDates is set, so they may then hold anything.
QString RangeText(bool AllDates, TDateTime Start, TDateTime End) {
    if (AllDates)
        return PrText(" (All Dates)");
    const QString Format = QStringLiteral("mm/dd/yyyy");
    return QStringLiteral(" (") + FormatDateTime(Format, Start) + QStringLiteral(" - ") +
           FormatDateTime(Format, End) + QLatin1Char(')');
}

} // namespace PeriodKey

// By month, rows of January 5, January 20 and February 3 give nothing, nothing, then January 5.
// The last period is never returned, because no later row closes it: after the loop the caller
// takes it from Current, if Started says there was a row at all. Rows out of date order would
// close the same period more than once.
std::optional<TDateTime> TPeriodRun::Step(TDateTime Date) {
    if (!FStarted) {
        FStarted = true;
        FCurrent = Date;
        return std::nullopt;
    }
    // FCurrent is left alone here, which is why a period keeps the date of its first row.
    if (PeriodKey::Same(Date, FCurrent, FKind))
        return std::nullopt;
    const TDateTime Closed = FCurrent;
    FCurrent = Date;
    return Closed;
}

// Each condition is added only when chosen, so default criteria leave Sql as it was. Alias is put
// before the dot as it stands: "Trans" gives Trans.DoctorID. Kind and FacilityID add no condition
// here.
void TPeriodCriteria::AddTo(TReportSql &Sql, const QString &Alias) const {
    if (!AllDates)
        Sql.WhereDays(Alias + QStringLiteral(".TransactionDate"), StartDate, EndDate);
    if (DoctorID > 0)
        Sql.WhereKey(Alias + QStringLiteral(".DoctorID"), DoctorID);
    if (LocationID > 0)
        Sql.WhereKey(Alias + QStringLiteral(".LocationID"), LocationID);
    if (PatientID > 0)
        Sql.WhereKey(Alias + QStringLiteral(".PatientID"), PatientID);
}

// The query lives just for this call, so Each must not keep Row, nor move it, since the loop
// itself steps to the next record. A result without rows returns true and calls neither function.
bool ForEachPeriodRow(const TReportSql &Sql, const TPeriodProgress &Progress,
                      const std::function<void(TDataSet &Row)> &Each) {
    TZOLTAbstractQuery Query;
    Sql.ApplyTo(Query);
    Query.Open();
    const int Total = Query.RecordCount();
    for (int Done = 0; !Query.Eof(); Query.Next(), ++Done) {
        // Progress is asked before the row is handled, with the count of rows already done: for
        // 200 rows it goes from 0 to 199 of 200. On false the current row is not passed to Each,
        // and what Each did with earlier rows stays. An empty Progress means no reporting and no
        // way to stop.
        if (Progress && !Progress(PatientStatistics::Percent(Done, Total)))
            return false;
        Each(Query);
    }
    return true;
}

// Date is stored as given, not moved to the period's first day: May 17, 2024 by month keeps that
// date next to a label for the whole month. Periods must already have the PeriodDate and Legend
// fields.
void AppendPeriod(TMemDataSet &Periods, TDateTime Date, TPeriodKind Kind) {
    Periods.Append();
    Periods.FieldByName(QStringLiteral("PeriodDate"))->SetAsDateTime(Date);
    Periods.FieldByName(QStringLiteral("Legend"))->SetAsString(PeriodKey::Legend(Date, Kind));
}

// No row order is set here, so a caller that feeds the rows to TPeriodRun has to add an order by
// date.
TReportSql VisitDiagnosisSql() {
    QStringList Columns{QStringLiteral("Trans.TransactionDate"), QStringLiteral("Visits.VisitID")};
    for (int I = 1; I <= VisitDiagnosisSlots; ++I)
        Columns << QStringLiteral("Visits.DiagnosisCodeID%1").arg(I);
    TReportSql Sql(QStringLiteral("SELECT ") + Columns.join(QStringLiteral(", ")) +
                   QStringLiteral("\nFROM Visits\nINNER JOIN Trans ON Visits.VisitID = "
                                  "Trans.DetailID"));
    // The join matches on DetailID alone, so without this condition a transaction of another type
    // whose DetailID equals some VisitID would be taken for a visit.
    Sql.Where(QStringLiteral("Trans.TransactionType = 'V'"));
    return Sql;
}

// The group is returned without a parent; AddCriterion gives it one and puts it in the column.
// All, Specific, Label and Box are outputs, set here for the caller to keep.
QGroupBox *NewPatientChoice(TfrmZOLTReportOptions *Window, const std::function<void()> &Clicked,
                            QRadioButton *&All, QRadioButton *&Specific, QLabel *&Label,
                            TBillingReportPatientBox *&Box) {
    auto *Group = new QGroupBox(PrText("Patient Options"));
    Group->setObjectName(QStringLiteral("grpPatient"));
    auto *Layout = new QVBoxLayout(Group);
    All = new QRadioButton(PrText("Include all patients"), Group);
    All->setObjectName(QStringLiteral("rdoAllPatients"));
    Specific = new QRadioButton(PrText("Select a specific patient"), Group);
    Specific->setObjectName(QStringLiteral("rdoSpecificPatient"));
    All->setChecked(true);
    Layout->addWidget(All);
    Layout->addWidget(Specific);
    Label = new QLabel(PrText("Patient Name"), Group);
    Layout->addWidget(Label);
    Box = new TBillingReportPatientBox(Window, Group, QStringLiteral("edtPatient"));
    Layout->addWidget(Box->Edit());
    // Clicked is captured by copy, because the caller's function may be gone by the time of a
    // click. The clicked signal comes from the user's clicks, not from setChecked, so selecting a
    // button in code does not run it. With Window as context, the connection ends when Window is
    // destroyed.
    for (QRadioButton *Button : {All, Specific})
        QObject::connect(Button, &QRadioButton::clicked, Window,
                         [Clicked] { Guarded([&Clicked] { Clicked(); }); });
    return Group;
}

// This sets up field definitions and does not call CreateDataSet, so the caller can still add
// fields before creating the table and appending rows. Owner owns the table.
TMemDataSet *NewPeriodTable(TComponent *Owner, const QString &Name, int LegendWidth,
                            std::initializer_list<const char *> MoneyFields) {
    auto *Table = new TMemDataSet(Owner);
    Table->SetName(Name);
    Table->FieldDefs().Add(QStringLiteral("PeriodDate"), TFieldType::ftDateTime);
    Table->FieldDefs().Add(QStringLiteral("Legend"), TFieldType::ftString, LegendWidth);
    for (const char *Field : MoneyFields)
        Table->FieldDefs().Add(QLatin1String(Field), TFieldType::ftCurrency);
    return Table;
}

void PreparePeriodChart(TCustomChart &Chart, const QStringList &Title, const QString &LeftTitle,
                        bool Legend) {
    Chart.Props.Title.Text = Title;
    Chart.Props.Title.Bold = true;
    Chart.Props.Legend.Visible = Legend;
    Chart.Props.LeftAxis.Title = LeftTitle;
    Chart.Props.BottomAxis.LabelsAngle = 90;
    Chart.Props.BottomAxis.MinorTicks = false;
}

// The part of the format after the semicolon is for negative amounts: -1234.5 shows as
// ($1,234.50). Marks reaches the series that are in the chart at the time of the call, so add them
// first.
void ShowAsMoney(TCustomChart &Chart, bool Marks) {
    const QString Money = QStringLiteral("$#,##0.00;($#,##0.00)");
    Chart.Props.LeftAxis.ValueFormat = Money;
    if (Marks)
        for (TChartSeries &Series : Chart.Series)
            Series.Marks.ValueFormat = Money;
}

// -- the options window ------------------------------------------------------------------------

TfrmPeriodReportOptions::TfrmPeriodReportOptions(TComponent *AOwner, const QString &Caption,
                                                 const QString &Key, const QString &LogText,
                                                 bool Tabs, int MonthsBack,
                                                 const QString &StatusCaption)
    : TfrmZOLTReportOptions(AOwner)
    , FKey(Key)
    , FLogText(LogText)
    , FMonthsBack(MonthsBack) {
    SetCaption(Caption);
    ZOLTReportOptionsOptions->SetPermission(Key);
    ZOLTReportOptionsOptions->SetLogEntry(LogText);

    auto *Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("pnlCriteria"));
    Panel->setGeometry(8, 8, 380, 560);
    CriteriaLayout = new QVBoxLayout(Panel);
    CriteriaLayout->setContentsMargins(0, 0, 0, 0);
    if (Tabs) {
        pgeMain = new QTabWidget(Panel);
        pgeMain->setObjectName(QStringLiteral("pgeMain"));
        tabGraph = new QWidget(pgeMain);
        tabReport = new QWidget(pgeMain);
        pgeMain->addTab(tabGraph, PrText("Graph"));
        pgeMain->addTab(tabReport, PrText("Report"));
        // Both pages stay empty and serve as a switch for the buttons, so the widget is held to
        // the height of its tab bar plus a small margin.
        pgeMain->setFixedHeight(pgeMain->tabBar()->sizeHint().height() + 4);
        CriteriaLayout->addWidget(pgeMain);
        // Connected after both addTab calls, because adding the first tab already emits
        // currentChanged. The first button set comes from the explicit call further down.
        connect(pgeMain, &QTabWidget::currentChanged, this,
                [this] { Guarded([this] { pgeMainChange(); }); });
    }
    grpGroupBy = new QGroupBox(PrText("Group By"), Panel);
    grpGroupBy->setObjectName(QStringLiteral("grpGroupBy"));
    auto *GroupLayout = new QHBoxLayout(grpGroupBy);
    rdoDay = new QRadioButton(PrText("Day"), grpGroupBy);
    rdoDay->setObjectName(QStringLiteral("rdoDay"));
    rdoMonth = new QRadioButton(PrText("Month"), grpGroupBy);
    rdoMonth->setObjectName(QStringLiteral("rdoMonth"));
    rdoYear = new QRadioButton(PrText("Year"), grpGroupBy);
    rdoYear->setObjectName(QStringLiteral("rdoYear"));
    rdoMonth->setChecked(true);
    for (QRadioButton *Button : {rdoDay, rdoMonth, rdoYear})
        GroupLayout->addWidget(Button);
    // Hidden and outside the layout until the report passes it to AddCriterion. A report that
    // never does so still gets Month from Kind, as that button is checked.
    grpGroupBy->hide();

    fraDateSelect = TZOLTFrame::Create<TfraDateSelect>(this);
    fraDateSelect->setParent(Panel);
    fraDateSelect->hide();

    stsProcess = new TKelStatus(this);
    PatientStatistics::PrepareStatus(*stsProcess, StatusCaption);
    // Set once for the window's life; RunStatus changes what runs by filling FWork before it opens
    // the dialog.
    stsProcess->OnStartProcessing = [this] {
        if (FWork)
            FWork();
    };
    if (Tabs)
        pgeMainChange();
    else
        SetButtons(ReportOptionsButtons({TZOLTReportOptionsButton::orbGraph,
                                         TZOLTReportOptionsButton::orbCancel,
                                         TZOLTReportOptionsButton::orbHelp}));
    // The window is only ever enlarged here, so a bigger size set by the base stays.
    resize(std::max(width(), 540), std::max(height(), 600));
}

TfrmPeriodReportOptions::~TfrmPeriodReportOptions() = default;

// Qt hides a widget when its parent changes, and the constructor hid the group box and date frame,
// so show is needed after the move. The order of the calls is the order on screen.
void TfrmPeriodReportOptions::AddCriterion(QWidget *Criterion) {
    Criterion->setParent(CriteriaLayout->parentWidget());
    CriteriaLayout->addWidget(Criterion);
    Criterion->show();
}

// The range is set again on each show, replacing dates picked before. addMonths falls back to the
// last valid day: one month before May 31 is April 30.
void TfrmPeriodReportOptions::FormShow(TObject *Sender) {
    TfrmZOLTReportOptions::FormShow(Sender);
    const TDateTime Today = Date();
    fraDateSelect->fdpStartDate->SetSelectedDate(
        QDateToDateTime(DateTimeToQDate(Today).addMonths(-FMonthsBack)));
    fraDateSelect->fdpEndDate->SetSelectedDate(Today);
}

// Kinds 2 and 3001 answer with the same two texts the constructor gave to
// ZOLTReportOptionsOptions; the base handles the rest.
void TfrmPeriodReportOptions::FormNeedString(int Kind, QString &Value) {
    if (Kind == 2)
        Value = FKey;
    else if (Kind == 3001)
        Value = FLogText;
    else
        TfrmZOLTReportOptions::FormNeedString(Kind, Value);
}

// Needs the tabs: pgeMain is null in a window built without them, which is why the constructor
// calls this only when Tabs is set.
void TfrmPeriodReportOptions::pgeMainChange() {
    using B = TZOLTReportOptionsButton;
    SetButtons(pgeMain->currentWidget() == tabReport
                   ? ReportOptionsButtons({B::orbPrint, B::orbPreview, B::orbCancel, B::orbHelp})
                   : ReportOptionsButtons({B::orbGraph, B::orbCancel, B::orbHelp}));
}

bool TfrmPeriodReportOptions::CheckValidity() {
    if (!TfrmZOLTReportOptions::CheckValidity())
        return false;
    // The dates are compared only when they will be used. Equal dates pass and select a single
    // day.
    if (!fraDateSelect->AllDates() &&
        fraDateSelect->fdpStartDate->SelectedDate() > fraDateSelect->fdpEndDate->SelectedDate()) {
        IssueAtControl(fraDateSelect->fdpStartDate, PrText("Problem"),
                       PrText("The start date cannot be greater that the end date.  Enter a start "
                              "date that is less than the end date."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return true;
}

TPeriodKind TfrmPeriodReportOptions::Kind() const {
    return rdoDay->isChecked()    ? TPeriodKind::Day
           : rdoYear->isChecked() ? TPeriodKind::Year
                                  : TPeriodKind::Month;
}

// Fills in the kind and the range; the keys stay 0, meaning all, until an override sets them. The
// dates are read even with AllDates on, and AddTo and RangeText skip them then.
TPeriodCriteria TfrmPeriodReportOptions::Criteria() const {
    TPeriodCriteria C;
    C.Kind = Kind();
    C.AllDates = fraDateSelect->AllDates();
    C.StartDate = DateOf(fraDateSelect->fdpStartDate->SelectedDate());
    C.EndDate = DateOf(fraDateSelect->fdpEndDate->SelectedDate());
    return C;
}

// Criteria is virtual, so a report's override also decides what the title says. "Visits" by month
// for May 2024 gives "Visits by Month (05/01/2024 - 05/31/2024)".
QString TfrmPeriodReportOptions::TitleLine(const QString &Title) const {
    const TPeriodCriteria C = Criteria();
    return Title + PeriodKey::ByText(C.Kind) +
           PeriodKey::RangeText(C.AllDates, C.StartDate, C.EndDate);
}

// FWork must be in place before Execute, which starts the processing event that calls it. It is
// emptied afterwards so that nothing captured by Work outlives the call. Callers should use their
// results only when this returns true.
bool TfrmPeriodReportOptions::RunStatus(const std::function<void()> &Work) {
    FWork = Work;
    const bool Done = stsProcess->Execute() && !stsProcess->Canceled;
    FWork = nullptr;
    return Done;
}

void TfrmPeriodReportOptions::AbortWith(const QString &Message, bool Problem) {
    if (Problem)
        PatientStatistics::Problem(Message);
    else
        PatientStatistics::Inform(Message);
    stsProcess->Abort();
}

// -- the printed table -------------------------------------------------------------------------

KV_DEFINE_CLASS(TfrmPeriodTableReport, TfrmZOLTReportGeneric)

TfrmPeriodTableReport::TfrmPeriodTableReport(TComponent *AOwner, const QString &Title,
                                             int LegendWidth, const QList<TPeriodColumn> &Columns,
                                             const TPeriodTableWidths &Widths)
    : TfrmZOLTReportGeneric(AOwner)
    , FColumns(Columns) {
    SetCaption(Title);
    cdsReport = new TMemDataSet(this);
    cdsReport->SetName(QStringLiteral("cdsReport"));
    cdsReport->FieldDefs().Add(QStringLiteral("PeriodDate"), TFieldType::ftDateTime);
    cdsReport->FieldDefs().Add(QStringLiteral("Legend"), TFieldType::ftString, LegendWidth);
    // A column without a field is a computed sum, so it gets no field in the table; RowValue works
    // it out. All fields must be defined before CreateDataSet below.
    for (const TPeriodColumn &Column : Columns)
        if (!Column.Field.isEmpty())
            cdsReport->FieldDefs().Add(Column.Field, TFieldType::ftCurrency);
    cdsReport->CreateDataSet();
    qrpReport->DataSet = cdsReport;
    qrpReport->ReportTitle = Title;

    const double DateWidth = Widths.Date, MoneyWidth = Widths.Money, Gap = Widths.Gap;
    auto *Header = new TQRBand(qrpReport);
    Header->SetName(QStringLiteral("bndColumnHeader"));
    Header->BandType = TQRBandType::rbColumnHeader;
    Header->Height = 0.25;
    SetHeaderColor(Header);
    AddLabel(Header, QStringLiteral("lblDate"), PrText("Date"), 0.05, 0.03, DateWidth);
    DetailBand1->Height = 0.22;
    PatientStatistics::AddDBText(DetailBand1, cdsReport, QStringLiteral("Legend"), 0.05, DateWidth);
    auto *Summary = new TQRBand(qrpReport);
    Summary->SetName(QStringLiteral("bndSummary"));
    Summary->BandType = TQRBandType::rbSummary;
    Summary->Height = 0.3;
    SetHeaderColor(Summary);
    AddLabel(Summary, QStringLiteral("lblGrandTotals"), PrText("Grand Totals"), 0.05, 0.05,
             DateWidth)
        ->Font()
        ->SetStyle(fsBold);
    for (int I = 0; I < Columns.size(); ++I) {
        // With the default widths, column 0 starts at 0.05 + 1.0 + 0.08 = 1.13 inches and each
        // further one 0.98 later, so column 1 is at 2.11. Heading, row value and total share this
        // position and line up.
        const double Left = 0.05 + DateWidth + Gap + I * (MoneyWidth + Gap);
        const QString Tag = QString::number(I);
        AddLabel(Header, QStringLiteral("lblColumn") + Tag, Columns[I].Caption, Left, 0.03,
                 MoneyWidth, Widths.HeadingSize)
            ->Alignment = TAlignment::taRightJustify;
        // The function reads whichever row cdsReport stands on when the text is printed, so one
        // text serves every row.
        AddBillingReportText(DetailBand1, QStringLiteral("txtColumn") + Tag, Left, 0.02, MoneyWidth,
                             [this, I] { return BillingReportMoney(RowValue(I)); })
            ->Alignment = TAlignment::taRightJustify;
        // value gives a zero amount for an index Totals does not have yet, so this holds even
        // before OpenDatasets has filled the list.
        AddBillingReportText(Summary, QStringLiteral("txtTotal") + Tag, Left, 0.05, MoneyWidth,
                             [this, I] { return BillingReportMoney(Totals.value(I)); })
            ->Alignment = TAlignment::taRightJustify;
    }
}

TfrmPeriodTableReport::~TfrmPeriodTableReport() = default;

// Column must be a valid index into FColumns. A sum column adds the money fields to its left and
// skips earlier sum columns, so nothing counts twice: fields 10 and 5, a sum, a field 2 and
// another sum give 15 and 17.
Currency TfrmPeriodTableReport::RowValue(int Column) const {
    if (!FColumns[Column].Field.isEmpty())
        return cdsReport->FieldByName(FColumns[Column].Field)->AsCurrency();
    Currency Sum;
    for (int I = 0; I < Column; ++I)
        if (!FColumns[I].Field.isEmpty())
            Sum += cdsReport->FieldByName(FColumns[I].Field)->AsCurrency();
    return Sum;
}

// Totals start from zero on each opening, so a preview followed by a print does not double them.
// Sum columns are totalled as well, through RowValue.
void TfrmPeriodTableReport::OpenDatasets() {
    TfrmZOLTReportGeneric::OpenDatasets();
    Totals = QList<Currency>(FColumns.size());
    for (cdsReport->First(); !cdsReport->Eof(); cdsReport->Next())
        for (int I = 0; I < FColumns.size(); ++I)
            Totals[I] += RowValue(I);
    // The loop leaves the table at its end; printing has to start from the first row.
    cdsReport->First();
}

// The old lines are cleared first, so a second run does not repeat them. The period rows have to
// be in cdsReport by now, since the totals come from what it holds.
void TfrmPeriodTableReport::Run(const QStringList &Description, bool Preview) {
    TStrings *Lines = qrpReport->Description();
    Lines->Clear();
    for (const QString &Line : Description)
        Lines->Add(Line);
    PrintReport(Preview);
}
