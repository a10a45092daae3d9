/*
 * Collects posted charges, payments, write-offs and adjustments from six grouped queries into one
 * row of nine amounts per period, then shows the rows as a bar chart or a printed table. The
 * options form turns its controls into criteria, and its Collect runs the fill under a status
 * display for both Graph and Print. The SQL passes and the fold that sorts their rows into columns
 * must agree on the transaction type letters. One ordered item table ties together the amount
 * array, the dataset fields, the check boxes, the stored settings and the chart series. A static
 * object registers the form under the report's item ID.
 */
#include "uRealIncome.h"

#include "uBillingReports.h"

#include "uFrameDateSelect.h"
#include "uFrameDoctorSelect.h"
#include "uLocationSelectFrame.h"
#include "uPatientStatistics.h"
#include "uReportSql.h"
#include "uZOLTDataList.h"

#include "KelStatus.h"

#include "Charts/Chart.h"
#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "UI/Guard.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <map>
#include <memory>

KV_DEFINE_CLASS(TdatRealIncome, TComponent)
KV_DEFINE_CLASS(TfrmRealIncome, TfrmPeriodTableReport)
KV_DEFINE_CLASS(TfrmRealIncomeOptions, TfrmPeriodReportOptions)

namespace {

constexpr const char *RiItemID = "4363A57C19E84A4BBBE38DBB264A2E48";
// Must match the cases of PassSql, whose default branch takes any number from 5 up. Raising this
// alone would read the negative adjustments a second time and double them.
constexpr int RiPasses = 6;

// Translates at the call, so the constant item table can hold plain literals.
QString RealIncomeText(const char *Source) {
    return QCoreApplication::translate("uRealIncome", Source);
}

// Indexes TRiAmounts, RiItems, AmountFields and chkItems alike. riCount must stay last, because it
// sizes the arrays and ends the loops over them.
enum TRiAmount {
    riCharged,
    riPaid,
    riCash,
    riCheck,
    riCreditCard,
    riInsurance,
    riWriteOff,
    riAdjDebit,
    riAdjCredit,
    riCount
};

// The series in order: its field, its setting and its caption.
struct TRiItem {
    const char *Field;
    // Names the stored setting and, behind the prefix "chk", the check box object. A renamed entry
    // no longer finds the value stored under the old name.
    const char *Setting;
    const char *Caption;
};
// The entries stand in TRiAmount order. Moving one here without moving its enumerator would write
// amounts to the wrong field, for example cash under Checks.
constexpr TRiItem RiItems[riCount] = {{"AmountCharged", "TotalCharges", "Total Charges"},
                                      {"AmountPaid", "TotalPayments", "Total Payments"},
                                      {"AmountCash", "Cash", "Cash"},
                                      {"AmountCheck", "Checks", "Checks"},
                                      {"AmountCreditCard", "CreditCards", "Credit Cards"},
                                      {"AmountInsurance", "Insurance", "Insurance"},
                                      {"AmountWriteOff", "WriteOff", "Write Off"},
                                      {"AmountAdjDebit", "AdjDebit", "Adjustments (Debit)"},
                                      {"AmountAdjCredit", "AdjCredit", "Adjustments (Credit)"}};

using TRiAmounts = std::array<Currency, riCount>;

// The payment kind's column: an empty type is cash; a kind of its own (employer, write-off)
// counts in the total paid only.
int PaymentColumn(const QString &Type) {
    // Trimming and upper-casing let a padded or lower-case code match, and make a type of blanks
    // count as empty.
    const QString T = Type.trimmed().toUpper();
    if (T.isEmpty() || T == QLatin1String("S"))
        return riCash;
    if (T == QLatin1String("C"))
        return riCreditCard;
    if (T == QLatin1String("H"))
        return riCheck;
    if (T == QLatin1String("I"))
        return riInsurance;
    // -1 tells Fold to skip the breakdown, so the columns by kind can add up to less than
    // AmountPaid.
    return -1;
}

// Adds one grouped result row to the running amounts of its period; a type letter not listed
// changes nothing. For example, a P row of -50.00 with payment type C raises both AmountPaid and
// AmountCreditCard by 50.00.
void Fold(TRiAmounts &Row, const QString &Type, Currency Amount, const QString &PaymentType) {
    const QString T = Type.trimmed().toUpper();
    // Visit lines from pass 0 and miscellaneous charges from pass 1 share the charged column.
    if (T == QLatin1String("V") || T == QLatin1String("B")) {
        Row[riCharged] += Amount;
    } else if (T == QLatin1String("P")) {
        // Payments and write-offs are stored negative.
        Row[riPaid] -= Amount;
        // The test keeps -1 from being used as an index; converted to size_t it would lie far past
        // the end of the array.
        if (const int Column = PaymentColumn(PaymentType); Column >= 0)
            Row[size_t(Column)] -= Amount;
    } else if (T == QLatin1String("W")) {
        // Subtracting turns the stored sign around: -20.00 adds 20.00 here. Write-offs of this
        // type stay out of AmountPaid.
        Row[riWriteOff] -= Amount;
    } else if (T == QLatin1String("A")) {
        // The sign picks the column, and both columns hold positive figures: 15.00 adds 15.00 to
        // the debits, -15.00 adds 15.00 to the credits, and zero adds to neither.
        if (Amount > Currency())
            Row[riAdjDebit] += Amount;
        else if (Amount < Currency())
            Row[riAdjCredit] -= Amount;
    }
}

} // namespace

TdatRealIncome::TdatRealIncome(TComponent *AOwner)
    : TComponent(AOwner) {
    cdsReport = NewPeriodTable(this, QStringLiteral("cdsReport"), 30, {});
    // The amount fields have to be defined before CreateDataSet, which builds the table from the
    // definitions.
    for (const QString &Field : AmountFields())
        cdsReport->FieldDefs().Add(Field, TFieldType::ftCurrency);
    cdsReport->CreateDataSet();
}

TdatRealIncome::~TdatRealIncome() = default;

const QStringList &TdatRealIncome::AmountFields() {
    // Built on the first call and shared afterwards. The order comes from RiItems, which lets Fill
    // pair Fields[I] with Amounts[I].
    static const QStringList Fields = [] {
        QStringList Result;
        for (const TRiItem &Item : RiItems)
            Result << QLatin1String(Item.Field);
        return Result;
    }();
    return Fields;
}

// Builds the statement of one pass: the head fixes columns and joins, then come the type, the
// posted status, the criteria keys, the dates and the grouping. Each head names its date
// TransactionDate and its sum TransactionAmount, so Fill can read all passes the same way.
TReportSql TdatRealIncome::PassSql(int Pass, const TPeriodCriteria &C) {
    // Pass 0 sums the SubTrans lines instead of the Trans amount, because a line counts in the
    // period of its own date.
    const bool Lines = Pass == 0;
    const QString DateColumn = Lines ? QStringLiteral("SubTrans.SubTransactionDate")
                                     : QStringLiteral("Trans.TransactionDate");
    // Each pass's statement whole, as the server reads the program's statements.
    const QString Head =
        Lines ? QStringLiteral("SELECT SubTrans.SubTransactionDate AS TransactionDate, "
                               "Trans.TransactionType, Trans.DoctorID, "
                               "SUM(SubTrans.SubTransactionAmount) AS TransactionAmount\nFROM "
                               "Trans\nINNER JOIN SubTrans ON Trans.TransactionID = "
                               "SubTrans.TransactionID")
        : Pass == 2
            ? QStringLiteral("SELECT Trans.TransactionDate, Trans.TransactionType, Trans.DoctorID, "
                             "SUM(Trans.TransactionAmount) AS TransactionAmount, "
                             "Payments.PaymentType\nFROM Trans\nINNER JOIN Payments ON "
                             "Payments.PaymentID = Trans.DetailID")
            : QStringLiteral("SELECT Trans.TransactionDate, Trans.TransactionType, Trans.DoctorID, "
                             "SUM(Trans.TransactionAmount) AS TransactionAmount\nFROM Trans");
    TReportSql Sql(Head);
    switch (Pass) {
    case 0:
        Sql.Where(QStringLiteral("(SubTrans.TransactionType = 'V')"));
        break;
    case 1:
        Sql.Where(QStringLiteral("(Trans.TransactionType = 'B')"));
        break;
    case 2:
        // The inner join to Payments supplies the type for the breakdown. It also leaves out a
        // payment transaction whose DetailID matches no Payments row.
        Sql.Where(QStringLiteral("(Trans.TransactionType = 'P')"));
        break;
    case 3:
        Sql.Where(QStringLiteral("Trans.TransactionType = 'W'"));
        break;
    case 4:
        // The sign is tested on each transaction before the grouping. Without passes 4 and 5 being
        // apart, 30.00 and -10.00 on one date for one doctor would arrive as a single 20.00, and
        // the credit would vanish.
        Sql.Where(QStringLiteral("Trans.TransactionType = 'A' AND Trans.TransactionAmount > 0"));
        break;
    default:
        Sql.Where(QStringLiteral("Trans.TransactionType = 'A' AND Trans.TransactionAmount < 0"));
        break;
    }
    // The status is read from Trans in every pass, so the lines of pass 0 count by the status of
    // their parent transaction.
    Sql.Where(QStringLiteral("Trans.PostStatus = 'P'"));
    // Works on a copy, so the caller's criteria stay unchanged. Patient and facility are cleared
    // because this report does not select by them, and AllDates leaves the date range to the
    // WhereDays call below.
    TPeriodCriteria Keys = C;
    Keys.PatientID = 0;
    Keys.FacilityID = 0;
    Keys.AllDates = true;
    Keys.AddTo(Sql, QStringLiteral("Trans"));
    // Each pass is dated by its own column.
    if (!C.AllDates)
        Sql.WhereDays(DateColumn, C.StartDate, C.EndDate);
    // The grouping follows the select list of its pass. Pass 2 adds the payment type, so one date
    // and doctor can return several rows. Fill ignores DoctorID and adds the rows of different
    // doctors together.
    const QString Group =
        Lines       ? QStringLiteral("GROUP BY SubTrans.SubTransactionDate, Trans.TransactionType, "
                                           "Trans.DoctorID")
        : Pass == 2 ? QStringLiteral("GROUP BY Trans.TransactionDate, Trans.TransactionType, "
                                     "Trans.DoctorID, Payments.PaymentType")
                    : QStringLiteral("GROUP BY Trans.TransactionDate, Trans.TransactionType, "
                                     "Trans.DoctorID");
    Sql.SetTail(Group);
    return Sql;
}

// Gathers all passes in memory before writing a row, so a stopped run leaves Periods empty rather
// than half filled.
bool TdatRealIncome::Fill(const TPeriodCriteria &C, TMemDataSet &Periods,
                          const std::function<bool(int Pass, int Percent)> &Progress) {
    Periods.EmptyDataSet();
    // The map sorts by the numeric date, which gives the rows their date order. A period without
    // transactions gets no entry and so no row; one seen in a single pass keeps zero in the
    // columns of the others.
    std::map<double, TRiAmounts> Rows;
    for (int Pass = 0; Pass < RiPasses; ++Pass) {
        const bool Done = ForEachPeriodRow(
            PassSql(Pass, C), [&](int Percent) { return !Progress || Progress(Pass, Percent); },
            [&](TDataSet &Row) {
                // Every date is reduced to the first day of its period. Grouped by month, March 3
                // and March 28 both add to the entry for March 1.
                const TDateTime Key = PeriodKey::FirstDay(
                    Row.FieldByName(QStringLiteral("TransactionDate"))->AsDateTime(), C.Kind);
                // Only pass 2 selects this column, so the lookup has to tolerate its absence. The
                // other passes hand Fold an empty type, which it reads for payments only.
                TField *PaymentType = Row.FindField(QStringLiteral("PaymentType"));
                Fold(Rows[Key.Value()],
                     Row.FieldByName(QStringLiteral("TransactionType"))->AsString(),
                     Row.FieldByName(QStringLiteral("TransactionAmount"))->AsCurrency(),
                     PaymentType ? PaymentType->AsString() : QString());
            });
        if (!Done)
            return false;
    }
    const QStringList &Fields = AmountFields();
    for (const auto &[Key, Amounts] : Rows) {
        // The new row stays open until the Post below, so the amounts have to be set in between.
        AppendPeriod(Periods, TDateTime(Key), C.Kind);
        for (int I = 0; I < riCount; ++I)
            Periods.FieldByName(Fields[I])->SetAsCurrency(Amounts[size_t(I)]);
        Periods.Post();
    }
    // Turns the appended rows into base data, so they no longer count as pending changes.
    Periods.MergeChangeLog();
    Periods.First();
    return true;
}

// The columns are listed in print order, which differs from RiItems: Total Paid follows the kinds
// of payment here and precedes them there. The field names must match AmountFields, since Fill
// writes into this form's cdsReport.
TfrmRealIncome::TfrmRealIncome(TComponent *AOwner)
    : TfrmPeriodTableReport(AOwner, RealIncomeText("Actual Income"), 30,
                            {{RealIncomeText("Charged"), QStringLiteral("AmountCharged")},
                             {RealIncomeText("Cash"), QStringLiteral("AmountCash")},
                             {RealIncomeText("Check"), QStringLiteral("AmountCheck")},
                             {RealIncomeText("Credit Card"), QStringLiteral("AmountCreditCard")},
                             {RealIncomeText("Insurance"), QStringLiteral("AmountInsurance")},
                             {RealIncomeText("Total Paid"), QStringLiteral("AmountPaid")},
                             {RealIncomeText("Write Off"), QStringLiteral("AmountWriteOff")},
                             {RealIncomeText("Adj (Debit)"), QStringLiteral("AmountAdjDebit")},
                             {RealIncomeText("Adj (Credit)"), QStringLiteral("AmountAdjCredit")}},
                            {0.7, 0.71, 0.03, 8}) {}

TfrmRealIncome::~TfrmRealIncome() = default;

TfrmRealIncomeOptions::TfrmRealIncomeOptions(TComponent *AOwner)
    : TfrmPeriodReportOptions(AOwner, RealIncomeText("Actual Income Options"),
                              QStringLiteral("Real Income"), QStringLiteral("Actual Income"), true,
                              12, RealIncomeText("Processing")) {
    AddCriterion(fraDateSelect);
    fraDoctorSelect = TZOLTFrame::Create<TfraDoctorSelect>(this);
    AddCriterion(fraDoctorSelect);
    fraLocationSelect = TZOLTFrame::Create<TfraLocationSelect>(this);
    AddCriterion(fraLocationSelect);
    AddCriterion(grpGroupBy);
    grpItems = new QGroupBox(RealIncomeText("Items to Show on Graph"));
    grpItems->setObjectName(QStringLiteral("grpItems"));
    auto *ItemsLayout = new QGridLayout(grpItems);
    // chkItems[I] belongs to RiItems[I]. The boxes run down in columns of five: item 6, Write Off,
    // lands in row 1 of column 1.
    for (int I = 0; I < riCount; ++I) {
        auto *Box = new QCheckBox(RealIncomeText(RiItems[I].Caption), grpItems);
        Box->setObjectName(QStringLiteral("chk") + QLatin1String(RiItems[I].Setting));
        Box->setChecked(true);
        ItemsLayout->addWidget(Box, I % 5, I / 5);
        chkItems << Box;
    }
    AddCriterion(grpItems);
    CriteriaLayout->addStretch(1);
    connect(pgeMain, &QTabWidget::currentChanged, this,
            [this] { Guarded([this] { pgeMainChanged(); }); });
    // The signal comes only when the page changes, so the first state is set by hand.
    pgeMainChanged();
}

TfrmRealIncomeOptions::~TfrmRealIncomeOptions() = default;

void TfrmRealIncomeOptions::pgeMainChanged() {
    // The choice of bars has no effect on the printed table. Hidden boxes keep their state and are
    // still stored on closing.
    grpItems->setVisible(pgeMain->currentWidget() != tabReport);
}

void TfrmRealIncomeOptions::FormCreate(TObject *Sender) {
    TfrmPeriodReportOptions::FormCreate(Sender);
    // One set for every user.
    FSettings = NewBillingReportSettings(this, false);
    // Without settings the boxes stay checked, as the constructor left them, and FormDestroy
    // writes nothing.
    if (!FSettings)
        return;
    // The items are added with true as their default before storage is read, so a bar without a
    // stored value starts checked.
    for (const TRiItem &Item : RiItems)
        FSettings->AddConfigItem(QLatin1String(Item.Setting), true);
    FSettings->ReadConfigFromStorage();
    for (int I = 0; I < riCount; ++I)
        chkItems[I]->setChecked(FSettings->LookUp(QLatin1String(RiItems[I].Setting))->AsBoolean());
}

void TfrmRealIncomeOptions::FormDestroy(TObject *Sender) {
    // Stores the boxes before the base class runs its own cleanup. The reset makes a repeated call
    // skip the writing.
    if (FSettings) {
        for (int I = 0; I < riCount; ++I)
            FSettings->LookUp(QLatin1String(RiItems[I].Setting))
                ->SetAsBoolean(chkItems[I]->isChecked());
        FSettings->WriteConfigToStorage();
        FSettings.reset();
    }
    TfrmPeriodReportOptions::FormDestroy(Sender);
}

bool TfrmRealIncomeOptions::CheckValidity() {
    if (!TfrmPeriodReportOptions::CheckValidity())
        return false;
    // The report page passes with no box checked, because the printed table shows all nine
    // amounts.
    if (pgeMain->currentWidget() == tabReport ||
        std::any_of(chkItems.begin(), chkItems.end(),
                    [](const QCheckBox *Box) { return Box->isChecked(); }))
        return true;
    PatientStatistics::Problem(RealIncomeText("You must select at least one graph bar to show."));
    chkItems[riPaid]->setFocus();
    return false;
}

TPeriodCriteria TfrmRealIncomeOptions::Criteria() const {
    TPeriodCriteria C = TfrmPeriodReportOptions::Criteria();
    // A provider or location counts only while its Specific button is on. Otherwise the key is 0,
    // which Description reads as all.
    C.DoctorID = fraDoctorSelect->rdoSpecificDoctor->isChecked() ? fraDoctorSelect->DoctorID() : 0;
    C.LocationID =
        fraLocationSelect->rdoSpecificLocation->isChecked() ? fraLocationSelect->LocationID() : 0;
    return C;
}

QStringList TfrmRealIncomeOptions::Description() const {
    const TPeriodCriteria C = Criteria();
    return {TitleLine(RealIncomeText("Income")),
            C.DoctorID > 0 ? RealIncomeText("Specific Provider: ") + fraDoctorSelect->FullName()
                           : RealIncomeText("All Providers"),
            C.LocationID > 0
                ? RealIncomeText("Specific Location: ") + fraLocationSelect->SelectedName()
                : RealIncomeText("All Locations")};
}

bool TfrmRealIncomeOptions::Collect(TMemDataSet &Periods) {
    return RunStatus([this, &Periods] {
        stsProcess->SetStatusMessage(RealIncomeText("Selecting transactions..."));
        const bool Done = TdatRealIncome::Fill(Criteria(), Periods, [this](int, int Percent) {
            stsProcess->SetStatusMessage(RealIncomeText("Grouping and totaling transactions..."));
            return PatientStatistics::Step(*stsProcess, Percent);
        });
        // Done is tested first, so a run the user stopped is not also reported as one without
        // transactions.
        if (Done && Periods.RecordCount() == 0)
            AbortWith(RealIncomeText("There are no transactions for the dates you have selected."),
                      true);
    });
}

void TfrmRealIncomeOptions::Graph() {
    auto Data = std::make_unique<TdatRealIncome>();
    if (!Collect(*Data->cdsReport))
        return;
    // Taken before Data is moved into ShowGraph. The dataset stays in place when its owner changes
    // hands, so the lambda can use this pointer.
    TMemDataSet *Periods = Data->cdsReport;
    const QStringList Title = Description();
    PatientStatistics::ShowGraph(
        this,
        [&](TCustomChart &Chart) {
            PreparePeriodChart(Chart, Title, RealIncomeText("Amount (in dollars)"), true);
            Chart.Props.MaxPointsPerPage = 13;
            for (int I = 0; I < riCount; ++I) {
                TChartSeries &Bars = PatientStatistics::AddTableSeries(
                    Chart, TChartSeriesKind::Bar, RealIncomeText(RiItems[I].Caption), *Periods,
                    QLatin1String(RiItems[I].Field), QStringLiteral("Legend"));
                Bars.MultiBar = TMultiBar::mbSide;
                Bars.Color = ChartPaletteColor(I);
                // Unchecked amounts become series too, only hidden, so the check boxes in the
                // legend can bring them up later.
                Bars.Visible = chkItems[I]->isChecked();
            }
            Chart.Props.Legend.CheckBoxes = true;
            ShowAsMoney(Chart, false);
        },
        std::move(Data));
}

void TfrmRealIncomeOptions::Print(bool Preview) {
    TfrmZOLTReportOptions::Print(Preview);
    // The form is created first because Collect fills its own table. Until the release below, the
    // smart pointer frees it if the run is stopped or fails.
    std::unique_ptr<TfrmRealIncome> Report(TfrmZOLTForm::Create<TfrmRealIncome>(&Application()));
    if (!Collect(*Report->cdsReport))
        return;
    Report->Options.Preview = Preview;
    // The report frees itself after its print or preview.
    Report.release()->Run(Description(), Preview);
}

namespace {

const struct TRealIncomeRegistrar {
    // Runs during static initialization, so the report item can open the form without other code
    // naming its class. The destructor takes the entry out again.
    TRealIncomeRegistrar() {
        SetBillingReportOpener(RiItemID, TfrmZOLTReportOptions::ClassOf<TfrmRealIncomeOptions>());
    }
    ~TRealIncomeRegistrar() { ClearBillingReportOpener(RiItemID); }
} RealIncomeRegistrar;

} // namespace
