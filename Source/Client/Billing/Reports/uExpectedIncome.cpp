/*
 * Graphs what patients and insurers still owe, totalled per period by transaction date. The
 * options window supplies the criteria, Fill runs the query from Sql and adds up both amounts
 * until the period changes, and the resulting rows in cdsExpInc feed three bar series. The
 * checkboxes decide only which series are visible at first; the amounts are gathered for all
 * three. The data object is handed to the graph along with the chart setup, as the series are
 * built on its table.
 */
#include "uExpectedIncome.h"

#include "uBillingReports.h"

#include "uAccountingConsts.h"
#include "uFrameDateSelect.h"
#include "uFrameDoctorSelect.h"
#include "uPatientStatistics.h"
#include "uReportSql.h"

#include "KelStatus.h"

#include "Charts/Chart.h"
#include "DB/DB.h"
#include "DB/MemDataSet.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

KV_DEFINE_CLASS(TdatExpectedIncome, TComponent)
KV_DEFINE_CLASS(TfrmExpectedIncomeOptions, TfrmPeriodReportOptions)

namespace {

constexpr const char *EiItemID = "EAFBD3E65A6E4618848CF4376E0D3C83";

QString EiText(const char *Source) {
    return QCoreApplication::translate("uExpectedIncome", Source);
}

} // namespace

// The index is defined before the table is created and then made current, so the periods are read
// in date order.
TdatExpectedIncome::TdatExpectedIncome(TComponent *AOwner)
    : TComponent(AOwner) {
    cdsExpInc = NewPeriodTable(this, QStringLiteral("cdsExpInc"), 30,
                               {"AmountTotal", "AmountPatients", "AmountInsurance"});
    cdsExpInc->AddIndex(QStringLiteral("ByPeriod"), QStringLiteral("PeriodDate"));
    cdsExpInc->CreateDataSet();
    cdsExpInc->SetIndexName(QStringLiteral("ByPeriod"));
}

TdatExpectedIncome::~TdatExpectedIncome() = default;

// The inner join drops transactions without a TranPaid record, and one owed amount above zero is
// enough to keep a row, so a charge owed by the insurance alone still counts. Location and patient
// are cleared on a copy of the criteria, which leaves the caller's values untouched. Fill needs
// the rows in date order.
TReportSql TdatExpectedIncome::Sql(const TPeriodCriteria &C) {
    TReportSql Sql(QStringLiteral("SELECT Trans.TransactionID, Trans.TransactionDate, "
                                  "TranPaid.PatientOwes, TranPaid.InsuranceOwes\nFROM Trans\n"
                                  "INNER JOIN TranPaid ON Trans.TransactionID = "
                                  "TranPaid.TransactionID"));
    Sql.Where(QStringLiteral("(TranPaid.InsuranceOwes > 0 OR TranPaid.PatientOwes > 0)"));
    Sql.Where(ChargeSQL(true, true, false));
    TPeriodCriteria Keys = C;
    Keys.LocationID = 0;
    Keys.PatientID = 0;
    Keys.AddTo(Sql, QStringLiteral("Trans"));
    Sql.SetTail(QStringLiteral("ORDER BY Trans.TransactionDate"));
    return Sql;
}

// Patients and Insurance hold the sums of the open period. Two transactions in one period, owing
// 100 and 50, then 20 and 30 (patient first), give 120 for patients, 80 for insurance and 200 in
// total. Returns false when Progress stops the run; Periods may then hold only some of the
// periods.
bool TdatExpectedIncome::Fill(const TPeriodCriteria &C, TMemDataSet &Periods,
                              const TPeriodProgress &Progress) {
    Periods.EmptyDataSet();
    TPeriodRun Run(C.Kind);
    Currency Patients, Insurance;
    const auto Close = [&](TDateTime Date) {
        AppendPeriod(Periods, Date, C.Kind);
        Periods.FieldByName(QStringLiteral("AmountPatients"))->SetAsCurrency(Patients);
        Periods.FieldByName(QStringLiteral("AmountInsurance"))->SetAsCurrency(Insurance);
        Periods.FieldByName(QStringLiteral("AmountTotal"))->SetAsCurrency(Patients + Insurance);
        Periods.Post();
        Patients = Insurance = Currency();
    };
    const bool Done = ForEachPeriodRow(Sql(C), Progress, [&](TDataSet &Row) {
        // The finished period has to be written before this row's amounts are added, or they would
        // land in the period before.
        if (const auto Closed =
                Run.Step(DateOf(Row.FieldByName(QStringLiteral("TransactionDate"))->AsDateTime())))
            Close(*Closed);
        Patients += Row.FieldByName(QStringLiteral("PatientOwes"))->AsCurrency();
        Insurance += Row.FieldByName(QStringLiteral("InsuranceOwes"))->AsCurrency();
    });
    if (!Done)
        return false;
    // The last period has no following row to close it. Started covers a query without rows, where
    // there is no current period to write.
    if (Run.Started() && Patients + Insurance > Currency())
        Close(Run.Current());
    Periods.MergeChangeLog();
    Periods.First();
    return true;
}

TfrmExpectedIncomeOptions::TfrmExpectedIncomeOptions(TComponent *AOwner)
    : TfrmPeriodReportOptions(
          AOwner, EiText("Expected Income Graph Options"), QStringLiteral("Expected Income"),
          QStringLiteral("Expected Income Graph"), false, 12, EiText("Processing")) {
    AddCriterion(grpGroupBy);
    auto *Items = new QGroupBox(EiText("Items to Show on Graph"));
    Items->setObjectName(QStringLiteral("grpItems"));
    auto *ItemsLayout = new QVBoxLayout(Items);
    chkTotal = new QCheckBox(EiText("Total Amount Owed"), Items);
    chkInsurance = new QCheckBox(EiText("Amount Insurance Owes"), Items);
    chkPatient = new QCheckBox(EiText("Amount Patient Owes"), Items);
    // All three boxes start checked, so the untouched window passes the test in CheckValidity.
    for (QCheckBox *Box : {chkTotal, chkInsurance, chkPatient}) {
        Box->setChecked(true);
        ItemsLayout->addWidget(Box);
    }
    AddCriterion(Items);
    AddCriterion(fraDateSelect);
    fraDoctorSelect = TZOLTFrame::Create<TfraDoctorSelect>(this);
    AddCriterion(fraDoctorSelect);
    CriteriaLayout->addStretch(1);
}

TfrmExpectedIncomeOptions::~TfrmExpectedIncomeOptions() = default;

// The base class checks first, so its problems are reported before the missing graph bar.
bool TfrmExpectedIncomeOptions::CheckValidity() {
    if (!TfrmPeriodReportOptions::CheckValidity())
        return false;
    if (!chkTotal->isChecked() && !chkInsurance->isChecked() && !chkPatient->isChecked()) {
        IssueAtControl(chkTotal, EiText("Problem"),
                       EiText("You must select at least one graph bar to show."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return true;
}

TPeriodCriteria TfrmExpectedIncomeOptions::Criteria() const {
    TPeriodCriteria C = TfrmPeriodReportOptions::Criteria();
    // The frame's doctor counts only while the specific option is checked; otherwise 0 stands for
    // all doctors, which Graph also relies on for its title.
    C.DoctorID = fraDoctorSelect->rdoSpecificDoctor->isChecked() ? fraDoctorSelect->DoctorID() : 0;
    return C;
}

void TfrmExpectedIncomeOptions::Graph() {
    auto Data = std::make_unique<TdatExpectedIncome>();
    TMemDataSet *Periods = Data->cdsExpInc;
    const bool Done = RunStatus([this, Periods] {
        stsProcess->SetStatusMessage(EiText("Selecting transactions..."));
        const bool Read = TdatExpectedIncome::Fill(Criteria(), *Periods, [this](int Percent) {
            stsProcess->SetStatusMessage(EiText("Grouping and totaling transactions..."));
            return PatientStatistics::Step(*stsProcess, Percent);
        });
        // A stopped run is not reported as an empty one: the message needs a completed read
        // without any period.
        if (Read && Periods->RecordCount() == 0)
            AbortWith(EiText("There are no transactions for the dates you have selected."));
    });
    if (!Done)
        return;
    const TPeriodCriteria C = Criteria();
    const QStringList Title = {TitleLine(EiText("Expected Income")),
                               C.DoctorID > 0
                                   ? EiText("Specific Doctor: ") + fraDoctorSelect->FullName()
                                   : EiText("All Doctors")};
    // Ties a field of cdsExpInc to its caption and to the checkbox that governs it.
    const std::tuple<const char *, const char *, QCheckBox *> Series[] = {
        {"AmountTotal", "Total Amount Owed", chkTotal},
        {"AmountPatients", "Amount Patients Owes", chkPatient},
        {"AmountInsurance", "Amount Insurance Owes", chkInsurance}};
    PatientStatistics::ShowGraph(
        this,
        [&](TCustomChart &Chart) {
            PreparePeriodChart(Chart, Title, EiText("Amount (in dollars)"), true);
            for (const auto &[Field, Caption, Shown] : Series) {
                TChartSeries &Bars = PatientStatistics::AddTableSeries(
                    Chart, TChartSeriesKind::Bar, EiText(Caption), *Periods, QLatin1String(Field),
                    QStringLiteral("Legend"));
                // The bars of a period stand side by side, since the total already contains the
                // other two and stacking would count them twice.
                Bars.MultiBar = TMultiBar::mbSide;
                // An unchecked series is added but hidden, so the legend's checkboxes can bring it
                // up without reading the data again.
                Bars.Visible = Shown->isChecked();
            }
            Chart.Props.Legend.CheckBoxes = true;
            ShowAsMoney(Chart, true);
        },
        std::move(Data));
}

namespace {

// Sets the opener during static initialisation and clears it at exit.
const struct TExpectedIncomeRegistrar {
    TExpectedIncomeRegistrar() {
        SetBillingReportOpener(EiItemID,
                               TfrmZOLTReportOptions::ClassOf<TfrmExpectedIncomeOptions>());
    }
    ~TExpectedIncomeRegistrar() { ClearBillingReportOpener(EiItemID); }
} ExpectedIncomeRegistrar;

} // namespace
