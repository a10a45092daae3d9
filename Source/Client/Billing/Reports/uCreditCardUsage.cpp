/*
 * Sums credit-card payments into one row per period with a field per card brand, and shows the
 * rows as a stacked bar chart or a printed table. Both start in the options form: Collect runs
 * Fill under the status window, Fill runs the query from Sql and folds its date-ordered rows into
 * a period table, and Graph or Print passes that table on. The brand field names are the shared
 * key: NewTable creates the fields, CreditCardBrandField picks one, and CcBrands and the report's
 * columns read them. A static registrar ties the options form to its billing item.
 */
#include "uCreditCardUsage.h"

#include "uBillingReports.h"

#include "uFrameDateSelect.h"
#include "uFrameDoctorSelect.h"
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

KV_DEFINE_CLASS(TdatCreditCardUsageData, TComponent)
KV_DEFINE_CLASS(TfrmCreditCardUsage, TfrmPeriodTableReport)
KV_DEFINE_CLASS(TfrmCreditCardUsageOptions, TfrmPeriodReportOptions)

namespace {

// Used to set the opener and to clear it again, so both calls must keep the same value.
constexpr const char *CcItemID = "05FDF2B5A38D46A3ABA21F4453E158DE";

// The first argument is the translation context; texts already translated are found under that
// name, so it must not change on its own.
QString CcText(const char *Source) {
    return QCoreApplication::translate("uCreditCardUsage", Source);
}

// Field and series title, in the order the chart stacks them and the table prints them.
const std::pair<const char *, const char *> CcBrands[] = {{"Visa", "Visa"},
                                                          {"Mastercard", "MasterCard"},
                                                          {"Discover", "Discover"},
                                                          {"AmEx", "American Express"},
                                                          {"Other", "Other"}};

} // namespace

// Looks at the first letter alone, in either case: "visa" and "V" both give "Visa", and "mc" gives
// "Mastercard". The results must be names of fields made by NewTable, because Fill looks up the
// field by what this returns.
QString CreditCardBrandField(const QString &CardType) {
    // The empty test comes first because at(0) needs at least one character; 0 matches no case and
    // falls through to "Other".
    switch (CardType.isEmpty() ? 0 : CardType.at(0).toUpper().unicode()) {
    case u'A':
        return QStringLiteral("AmEx");
    case u'D':
        return QStringLiteral("Discover");
    case u'M':
        return QStringLiteral("Mastercard");
    case u'V':
        return QStringLiteral("Visa");
    default:
        break;
    }
    return QStringLiteral("Other");
}

TdatCreditCardUsageData::TdatCreditCardUsageData(TComponent *AOwner)
    : TComponent(AOwner) {
    memData = NewTable(this);
}

TdatCreditCardUsageData::~TdatCreditCardUsageData() = default;

// Fill and the chart find these fields by name, so a brand added here also needs an entry in
// CcBrands, a case in CreditCardBrandField and a column in the report.
TMemDataSet *TdatCreditCardUsageData::NewTable(TComponent *Owner) {
    TMemDataSet *Table = NewPeriodTable(Owner, QStringLiteral("memData"), 50,
                                        {"Visa", "Mastercard", "Discover", "AmEx", "Other"});
    Table->CreateDataSet();
    return Table;
}

// Groups by day, provider and card type, so one day can give several rows; Fill adds them up into
// periods.
TReportSql TdatCreditCardUsageData::Sql(const TPeriodCriteria &C) {
    TReportSql Sql(QStringLiteral(
        "SELECT Trans.TransactionDate, Trans.TransactionType, Trans.DoctorID, "
        "Payments.PaymentType, Payments.CreditCardType, SUM(Trans.TransactionAmount) AS "
        "TransactionAmount\nFROM Trans\nINNER JOIN Payments ON Payments.PaymentID = "
        "Trans.DetailID"));
    Sql.Where(QStringLiteral("(Trans.TransactionType = 'P') AND (Payments.PaymentType = 'C')"));
    // The criteria are copied so that location and patient can be set to 0 without touching the
    // caller's; the dates and the provider go on as chosen.
    TPeriodCriteria Keys = C;
    Keys.LocationID = 0;
    Keys.PatientID = 0;
    Keys.AddTo(Sql, QStringLiteral("Trans"));
    // Ordered, so that the periods follow one another in time.
    Sql.SetTail(QStringLiteral("GROUP BY Trans.TransactionDate, Trans.TransactionType, "
                               "Trans.DoctorID, Payments.PaymentType, Payments.CreditCardType\n"
                               "ORDER BY Trans.TransactionDate"));
    return Sql;
}

// Starts a new row when the period of the incoming date differs from the last one, which works
// because Sql orders by date. With monthly periods, payments of 3 January, 17 January and 2
// February give two rows. On a stop the rows filled so far stay in Periods, so the caller must
// look at the result.
bool TdatCreditCardUsageData::Fill(const TPeriodCriteria &C, TMemDataSet &Periods,
                                   const TPeriodProgress &Progress) {
    Periods.EmptyDataSet();
    bool Any = false;
    TDateTime Current;
    const bool Done = ForEachPeriodRow(Sql(C), Progress, [&](TDataSet &Row) {
        const TDateTime Period = PeriodKey::FirstDay(
            Row.FieldByName(QStringLiteral("TransactionDate"))->AsDateTime(), C.Kind);
        // Any marks that a row exists, since the initial value of Current cannot tell "no period
        // yet" from a real date.
        if (!Any || Period != Current) {
            Periods.Append();
            Periods.FieldByName(QStringLiteral("PeriodDate"))->SetAsDateTime(Period);
            Periods.FieldByName(QStringLiteral("Legend"))
                ->SetAsString(PeriodKey::Legend(Period, C.Kind));
            // The brands start at zero, so that the subtraction below has a value to work from and
            // a brand without payments shows 0.
            for (const auto &[Field, Title] : CcBrands)
                Periods.FieldByName(QLatin1String(Field))->SetAsCurrency(Currency());
            Periods.Post();
            Any = true;
            Current = Period;
        }
        TField *Brand = Periods.FieldByName(
            CreditCardBrandField(Row.FieldByName(QStringLiteral("CreditCardType"))->AsString()));
        // The row last appended is still the current one, so the first payment of a period and the
        // later ones are added in the same way.
        Periods.Edit();
        // Subtracting turns the stored sign round: payments of -50.00 and -25.00 give 0 + 50 + 25
        // = 75.00, and a positive amount lowers the total.
        Brand->SetAsCurrency(Brand->AsCurrency() -
                             Row.FieldByName(QStringLiteral("TransactionAmount"))->AsCurrency());
        Periods.Post();
    });
    Periods.MergeChangeLog();
    Periods.First();
    return Done;
}

// The Total column has no field name because the period table holds no such field.
TfrmCreditCardUsage::TfrmCreditCardUsage(TComponent *AOwner)
    : TfrmPeriodTableReport(AOwner, CcText("Credit Card Usage"), 50,
                            {{CcText("Visa"), QStringLiteral("Visa")},
                             {CcText("MasterCard"), QStringLiteral("Mastercard")},
                             {CcText("Discover"), QStringLiteral("Discover")},
                             {CcText("American Exp"), QStringLiteral("AmEx")},
                             {CcText("Other"), QStringLiteral("Other")},
                             {CcText("Total"), QString()}}) {}

TfrmCreditCardUsage::~TfrmCreditCardUsage() = default;

TfrmCreditCardUsageOptions::TfrmCreditCardUsageOptions(TComponent *AOwner)
    : TfrmPeriodReportOptions(AOwner, CcText("Credit Card Usage Options"),
                              QStringLiteral("Credit Card Usage"),
                              QStringLiteral("Credit Card Usage"), true, 12, CcText("Processing")) {
    AddCriterion(grpGroupBy);
    AddCriterion(fraDateSelect);
    fraDoctorSelect = TZOLTFrame::Create<TfraDoctorSelect>(this);
    // Payments of providers who have left count too.
    fraDoctorSelect->Prepare(true);
    AddCriterion(fraDoctorSelect);
    CriteriaLayout->addStretch(1);
}

TfrmCreditCardUsageOptions::~TfrmCreditCardUsageOptions() = default;

// Adds the provider to the base criteria; 0 stands for all providers, which is also how
// Description reads it.
TPeriodCriteria TfrmCreditCardUsageOptions::Criteria() const {
    TPeriodCriteria C = TfrmPeriodReportOptions::Criteria();
    C.DoctorID = fraDoctorSelect->rdoSpecificDoctor->isChecked() ? fraDoctorSelect->DoctorID() : 0;
    return C;
}

QStringList TfrmCreditCardUsageOptions::Description() const {
    return {TitleLine(CcText("Usage")),
            Criteria().DoctorID > 0 ? CcText("Specific Provider: ") + fraDoctorSelect->FullName()
                                    : CcText("All Providers")};
}

// Runs Fill inside RunStatus, whose result tells Graph and Print whether to go on.
bool TfrmCreditCardUsageOptions::Collect(TMemDataSet &Periods) {
    return RunStatus([this, &Periods] {
        stsProcess->SetStatusMessage(CcText("Selecting transactions..."));
        const bool Done = TdatCreditCardUsageData::Fill(Criteria(), Periods, [this](int Percent) {
            stsProcess->SetStatusMessage(CcText("Grouping and totaling transactions..."));
            return PatientStatistics::Step(*stsProcess, Percent);
        });
        // Tested only after a full run, so that stopping early does not also report that there are
        // no transactions.
        if (Done && Periods.RecordCount() == 0)
            AbortWith(CcText("There are no transactions for the dates you have selected."), true);
    });
}

void TfrmCreditCardUsageOptions::Graph() {
    auto Data = std::make_unique<TdatCreditCardUsageData>();
    if (!Collect(*Data->memData))
        return;
    // Taken before Data is moved into ShowGraph, since the chart callback below still reaches the
    // table through this pointer. The callback captures locals by reference and so must run before
    // Graph returns.
    TMemDataSet *Periods = Data->memData;
    const QStringList Title = Description();
    PatientStatistics::ShowGraph(
        this,
        [&](TCustomChart &Chart) {
            PreparePeriodChart(Chart, Title, CcText("Amount (in dollars)"), true);
            Chart.Props.MaxPointsPerPage = 13;
            for (const auto &[Field, Caption] : CcBrands)
                PatientStatistics::AddTableSeries(Chart, TChartSeriesKind::Bar, CcText(Caption),
                                                  *Periods, QLatin1String(Field),
                                                  QStringLiteral("Legend"))
                    .MultiBar = TMultiBar::mbStacked;
            Chart.Props.Legend.CheckBoxes = true;
            ShowAsMoney(Chart, true);
        },
        std::move(Data));
}

// Fills the report's own table. Until the release the unique_ptr owns the report, so a stopped or
// empty run frees it on return.
void TfrmCreditCardUsageOptions::Print(bool Preview) {
    TfrmZOLTReportOptions::Print(Preview);
    std::unique_ptr<TfrmCreditCardUsage> Report(
        TfrmZOLTForm::Create<TfrmCreditCardUsage>(&Application()));
    if (!Collect(*Report->cdsReport))
        return;
    // The report frees itself after its print or preview.
    Report.release()->Run(Description(), Preview);
}

namespace {

// A static object: the opener is set while the program starts and cleared when its statics are
// destroyed.
const struct TCreditCardUsageRegistrar {
    TCreditCardUsageRegistrar() {
        SetBillingReportOpener(CcItemID,
                               TfrmZOLTReportOptions::ClassOf<TfrmCreditCardUsageOptions>());
    }
    ~TCreditCardUsageRegistrar() { ClearBillingReportOpener(CcItemID); }
} CreditCardUsageRegistrar;

} // namespace
