/*
 * Totals charges per period and shows them as a bar graph or a printed table. The options window
 * gathers the criteria, and its Collect runs the query under a status display and fills a memory
 * table with one row a period. Graph and Print both go through Collect and stop when it fails, so
 * they show the same figures for the same choices. The grouping itself is done in Fill, in a
 * single pass that relies on the rows arriving in date order.
 */
#include "uAmountCharged.h"

#include "uBillingReports.h"

#include "uAccountingConsts.h"
#include "uFrameDateSelect.h"
#include "uFrameDoctorSelect.h"
#include "uLocationSelectFrame.h"
#include "uPatientStatistics.h"
#include "uReportSql.h"

#include "KelStatus.h"

#include "Charts/Chart.h"
#include "DB/DB.h"
#include "DB/MemDataSet.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

KV_DEFINE_CLASS(TdatAmountChargedData, TComponent)
KV_DEFINE_CLASS(TfrmAmountCharged, TfrmPeriodTableReport)
KV_DEFINE_CLASS(TfrmAmountChargedOptions, TfrmPeriodReportOptions)

namespace {

constexpr const char *AcItemID = "A4D1B2D6DCE8482E931611B73B370C33";

QString AcText(const char *Source) {
    return QCoreApplication::translate("uAmountCharged", Source);
}

} // namespace

TdatAmountChargedData::TdatAmountChargedData(TComponent *AOwner)
    : TComponent(AOwner) {
    cdsData = NewPeriodTable(this, QStringLiteral("cdsData"), 30, {"AmountCharged"});
    cdsData->CreateDataSet();
}

TdatAmountChargedData::~TdatAmountChargedData() = default;

TReportSql TdatAmountChargedData::Sql(const TPeriodCriteria &C) {
    // Summed per date on the server: a period's sum is the same, and a day of many charges
    // travels as one row.
    TReportSql Sql(QStringLiteral("SELECT Trans.TransactionDate, SUM(Trans.TransactionAmount) AS "
                                  "TransactionAmount\nFROM Trans"));
    Sql.Where(ChargeSQL(true, true, false));
    // The criteria are put on the Trans table by name, next to the condition that keeps only
    // charges.
    C.AddTo(Sql, QStringLiteral("Trans"));
    // The order is needed by Fill: it closes a period as soon as a row of another one comes, so
    // unsorted dates would split one period into several rows.
    Sql.SetTail(QStringLiteral("GROUP BY Trans.TransactionDate\nORDER BY Trans.TransactionDate"));
    return Sql;
}

// Walks the daily sums once and posts a row whenever a period ends. Say two days of 100 and 50
// fall in one period and a day of 70 in the next: the third row makes Step hand back the first
// period's date, Close posts 150 and clears Sum, 70 is added, and the Close after the loop posts
// 70.
bool TdatAmountChargedData::Fill(const TPeriodCriteria &C, TMemDataSet &Periods,
                                 const TPeriodProgress &Progress) {
    Periods.EmptyDataSet();
    TPeriodRun Run(C.Kind);
    Currency Sum;
    // Clearing Sum after the post keeps each row to its own period; without it the rows would hold
    // running totals.
    const auto Close = [&](TDateTime Date) {
        AppendPeriod(Periods, Date, C.Kind);
        Periods.FieldByName(QStringLiteral("AmountCharged"))->SetAsCurrency(Sum);
        Periods.Post();
        Sum = Currency();
    };
    const bool Done = ForEachPeriodRow(Sql(C), Progress, [&](TDataSet &Row) {
        // Step comes before the addition because the row that ends a period already belongs to the
        // next one.
        if (const auto Closed =
                Run.Step(DateOf(Row.FieldByName(QStringLiteral("TransactionDate"))->AsDateTime())))
            Close(*Closed);
        Sum += Row.FieldByName(QStringLiteral("TransactionAmount"))->AsCurrency();
    });
    // A stopped run leaves the periods posted so far in the table, so the caller must not show
    // them as a full result. The next run empties the table first.
    if (!Done)
        return false;
    // No later row closes the last period, so it is closed here. With no rows at all nothing was
    // started and the table stays empty.
    if (Run.Started())
        Close(Run.Current());
    // Makes the posted rows plain data instead of pending inserts, then goes back to the first row
    // for the reader.
    Periods.MergeChangeLog();
    Periods.First();
    return true;
}

TfrmAmountCharged::TfrmAmountCharged(TComponent *AOwner)
    : TfrmPeriodTableReport(AOwner, AcText("Amount Charged"), 30,
                            {{AcText("Charged"), QStringLiteral("AmountCharged")}}) {}

TfrmAmountCharged::~TfrmAmountCharged() = default;

TfrmAmountChargedOptions::TfrmAmountChargedOptions(TComponent *AOwner)
    : TfrmPeriodReportOptions(
          AOwner, AcText("Amount Charged Options"), QStringLiteral("Amount Charged"),
          QStringLiteral("Amount Charged Graph"), true, 12, AcText("Processing")) {
    fraDoctorSelect = TZOLTFrame::Create<TfraDoctorSelect>(this);
    AddCriterion(fraDoctorSelect);
    AddCriterion(grpGroupBy);
    AddCriterion(fraDateSelect);
    fraLocationSelect = TZOLTFrame::Create<TfraLocationSelect>(this);
    AddCriterion(fraLocationSelect);
    // Added last, so that spare height falls below the criteria.
    CriteriaLayout->addStretch(1);
}

TfrmAmountChargedOptions::~TfrmAmountChargedOptions() = default;

TPeriodCriteria TfrmAmountChargedOptions::Criteria() const {
    TPeriodCriteria C = TfrmPeriodReportOptions::Criteria();
    // 0 means all doctors, and likewise all locations below. Description tests for a value above
    // 0, so the heading follows the same rule as the query.
    C.DoctorID = fraDoctorSelect->rdoSpecificDoctor->isChecked() ? fraDoctorSelect->DoctorID() : 0;
    C.LocationID =
        fraLocationSelect->rdoSpecificLocation->isChecked() ? fraLocationSelect->LocationID() : 0;
    return C;
}

QStringList TfrmAmountChargedOptions::Description() const {
    const TPeriodCriteria C = Criteria();
    return {TitleLine(AcText("Actual Amount Charged")),
            C.DoctorID > 0 ? AcText("Specific Provider: ") + fraDoctorSelect->FullName()
                           : AcText("All Doctors"),
            C.LocationID > 0 ? AcText("Specific Location: ") + fraLocationSelect->SelectedName()
                             : AcText("All Locations")};
}

// Fills Periods under the status display; callers go on only when it returns true.
bool TfrmAmountChargedOptions::Collect(TMemDataSet &Periods) {
    return RunStatus([this, &Periods] {
        stsProcess->SetStatusMessage(AcText("Selecting transactions..."));
        const TPeriodCriteria C = Criteria();
        const bool Done = TdatAmountChargedData::Fill(C, Periods, [this](int Percent) {
            stsProcess->SetStatusMessage(AcText("Grouping and totaling transactions..."));
            return PatientStatistics::Step(*stsProcess, Percent);
        });
        // A stopped run can be empty too, so the message is given only when the whole query was
        // read.
        if (Done && Periods.RecordCount() == 0)
            AbortWith(AcText("There are no transactions for the criteria you specified."));
    });
}

void TfrmAmountChargedOptions::Graph() {
    auto Data = std::make_unique<TdatAmountChargedData>();
    if (!Collect(*Data->cdsData))
        return;
    // Taken before Data is moved into ShowGraph, because the drawing function still needs the
    // table after Data has been handed over. That function holds this method's locals by
    // reference.
    TMemDataSet *Periods = Data->cdsData;
    const QStringList Title = Description();
    PatientStatistics::ShowGraph(
        this,
        [&](TCustomChart &Chart) {
            PreparePeriodChart(Chart, Title, AcText("Amount (in dollars)"), false);
            PatientStatistics::AddTableSeries(
                Chart, TChartSeriesKind::Bar, AcText("Amount Charged"), *Periods,
                QStringLiteral("AmountCharged"), QStringLiteral("Legend"));
            ShowAsMoney(Chart, true);
        },
        std::move(Data));
}

void TfrmAmountChargedOptions::Print(bool Preview) {
    TfrmZOLTReportOptions::Print(Preview);
    // Held by the pointer until Collect succeeds, so a failed or empty run frees the report form
    // without showing it.
    std::unique_ptr<TfrmAmountCharged> Report(
        TfrmZOLTForm::Create<TfrmAmountCharged>(&Application()));
    if (!Collect(*Report->cdsReport))
        return;
    // The report frees itself after its print or preview.
    Report.release()->Run(Description(), Preview);
}

namespace {

// Registers the options window at program start and clears its opener at exit.
const struct TAmountChargedRegistrar {
    TAmountChargedRegistrar() {
        SetBillingReportOpener(AcItemID,
                               TfrmZOLTReportOptions::ClassOf<TfrmAmountChargedOptions>());
    }
    ~TAmountChargedRegistrar() { ClearBillingReportOpener(AcItemID); }
} AmountChargedRegistrar;

} // namespace
