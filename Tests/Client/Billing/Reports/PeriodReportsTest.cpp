// The period charts and tables against KVLocalServer's demo practice: a date's period and label,
// periods closed as the date moves on, the sums each report makes, checked against one GROUP BY
// over the same rows, and the windows as a user runs them: graphed, previewed and printed.
#include "BillingReportsSuite.h"

#include "uAmountCharged.h"
#include "uCreditCardUsage.h"
#include "uDiagnosisUsage.h"
#include "uFrameDiagnosisMultiSelect.h"
#include "uExpectedIncome.h"
#include "uPaymentAnalysis.h"
#include "uFrameDateSelect.h"
#include "uGraphPreview.h"
#include "uPeriodReports.h"
#include "uReportSql.h"

#include "KelDatePicker.h"

#include "Charts/Chart.h"
#include "UI/DBChart.h"
#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/DateTime.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>

namespace {

constexpr const char *AmountChargedItem = "A4D1B2D6DCE8482E931611B73B370C33";

// Every case compares one fixed moment, March3, with another date, so each row differs only in the
// kind of period and the date put beside it.
TEST(PeriodKey, APeriodIsItsDayMonthOrYearWithItsLabel) {
    // Other is the date compared with March3, and Same is the expected answer. FirstDay and Legend
    // belong to the period of March3 itself and do not depend on Other.
    struct TCase {
        TPeriodKind Kind;
        TDateTime Other;
        bool Same;
        TDateTime FirstDay;
        const char *Legend;
    };
    // The added 0.75 makes it 18:00. The first case compares it with midnight of the same day, so
    // a comparison that kept the time would fail.
    const TDateTime March3 = EncodeDate(2024, 3, 3) + 0.75;
    // The dates that must not match agree in part: 3 April has the same day number, and 3 March
    // 2023 the same day and month. A period therefore has to compare its larger units too, not
    // just its own.
    const TCase Cases[] = {
        {TPeriodKind::Day, EncodeDate(2024, 3, 3), true, EncodeDate(2024, 3, 3), "03/03/2024"},
        {TPeriodKind::Day, EncodeDate(2024, 4, 3), false, EncodeDate(2024, 3, 3), "03/03/2024"},
        {TPeriodKind::Day, EncodeDate(2023, 3, 3), false, EncodeDate(2024, 3, 3), "03/03/2024"},
        {TPeriodKind::Month, EncodeDate(2024, 3, 28), true, EncodeDate(2024, 3, 1), "Mar, 2024"},
        {TPeriodKind::Month, EncodeDate(2023, 3, 3), false, EncodeDate(2024, 3, 1), "Mar, 2024"},
        {TPeriodKind::Year, EncodeDate(2024, 12, 31), true, EncodeDate(2024, 1, 1), "2024"},
        {TPeriodKind::Year, EncodeDate(2025, 1, 1), false, EncodeDate(2024, 1, 1), "2024"},
    };
    for (const TCase &C : Cases) {
        // The legend is added to a failure's message, because the expectations in the loop are the
        // same for every case.
        SCOPED_TRACE(C.Legend);
        EXPECT_EQ(PeriodKey::Same(March3, C.Other, C.Kind), C.Same);
        EXPECT_EQ(PeriodKey::FirstDay(March3, C.Kind), C.FirstDay);
        EXPECT_EQ(PeriodKey::Legend(March3, C.Kind), QLatin1String(C.Legend));
    }
    // Each text starts with its own space, so the two can be joined to a title without a
    // separator. With all dates the empty start and end are not read into the text.
    EXPECT_EQ(PeriodKey::ByText(TPeriodKind::Month) + PeriodKey::RangeText(true, {}, {}),
              QStringLiteral(" by Month (All Dates)"));
    EXPECT_EQ(PeriodKey::RangeText(false, EncodeDate(2011, 3, 1), EncodeDate(2011, 3, 31)),
              QStringLiteral(" (03/01/2011 - 03/31/2011)"));
}

// Step is fed dates in ascending order. It returns nothing while the period goes on and, when a
// date leaves it, the date of the closed period's first row.
TEST(PeriodRun, EachDateLeavingThePeriodClosesItUnderItsFirstRowsDate) {
    TPeriodRun ByMonth(TPeriodKind::Month);
    // The very first date opens a period and has none to close, so nothing is returned.
    EXPECT_FALSE(ByMonth.Step(EncodeDate(2024, 3, 5)));
    EXPECT_FALSE(ByMonth.Step(EncodeDate(2024, 3, 20)));
    // 2 May closes March and gives back 5 March, the first date seen, not 1 March or the later 20
    // March. April had no rows and yields no period of its own.
    EXPECT_EQ(ByMonth.Step(EncodeDate(2024, 5, 2)), EncodeDate(2024, 3, 5));
    // The new period has already begun under 2 May. The last one is never returned by Step, since
    // no later date closes it, so its date has to be read from Current.
    EXPECT_EQ(ByMonth.Current(), EncodeDate(2024, 5, 2));
    TPeriodRun ByDay(TPeriodKind::Day);
    EXPECT_FALSE(ByDay.Step(EncodeDate(2024, 3, 3)));
    // The day number is 3 both times and only the month differs, yet the day is closed.
    EXPECT_EQ(ByDay.Step(EncodeDate(2024, 4, 3)), EncodeDate(2024, 3, 3));
}

// Charges of 5 and 20 March and 10 May 2011 (nothing in April), a payment between them, and a
// charge of another provider.
class PeriodReports : public TBillingReportsSuite {
protected:
    // In money the rows are charges of 40.00, 12.50 and 90.00 for provider 1 and 7.00 for provider
    // 2, and a payment of 40.00. The second charge has a time of day and is not posted, so it
    // tests both of those at once.
    void SetUp() override {
        TBillingReportsSuite::SetUp();
        Exec(QStringLiteral(
            "INSERT INTO Trans (TransactionID, TransactionType, PatientID, TransactionDate, "
            "LinkedTransactionID, DetailID, TransactionAmount, DoctorID, LocationID, PostStatus, "
            "UserID) VALUES "
            "(2690, 'V', 4, julianday('2011-03-05') - 2415018.5, 0, 2501, 400000, 1, 1, 'P', 1), "
            "(2691, 'B', 4, julianday('2011-03-20 15:30') - 2415018.5, 0, 2501, 125000, 1, 1, "
            "'N', 1), "
            "(2692, 'P', 4, julianday('2011-03-21') - 2415018.5, 2690, 0, -400000, 1, 1, 'P', 1), "
            "(2693, 'V', 4, julianday('2011-05-10') - 2415018.5, 0, 2501, 900000, 1, 1, 'P', 1), "
            "(2694, 'V', 4, julianday('2011-03-06') - 2415018.5, 0, 2501, 70000, 2, 1, 'P', 1)"));
    }
    // The derived fixtures delete their own rows first and then call this one, the reverse of the
    // order in which the rows were added.
    void TearDown() override {
        Exec(QStringLiteral("DELETE FROM Trans WHERE TransactionID BETWEEN 2690 AND 2694"));
        TBillingReportsSuite::TearDown();
    }
    // The criteria most tests start from: provider 1, from 1 March to 31 May 2011. Tests that need
    // other limits change the returned copy, with DoctorID 0 standing for all providers.
    static TPeriodCriteria Spring(TPeriodKind Kind) {
        TPeriodCriteria C;
        C.Kind = Kind;
        C.AllDates = false;
        C.StartDate = EncodeDate(2011, 3, 1);
        C.EndDate = EncodeDate(2011, 5, 31);
        C.DoctorID = 1;
        return C;
    }
    // The result is null when the window did not open, so a caller checks it before use.
    TfrmAmountChargedOptions *OpenAmountCharged() {
        RunItem(AmountChargedItem);
        QCoreApplication::processEvents();
        return Last<TfrmAmountChargedOptions>();
    }
    // The custom range is chosen before the dates are set, so that they are the ones the window
    // uses. The click is aimed at the radio button's mark, as the middle of a wide button may not
    // respond.
    static void Range(TfraDateSelect *Frame, TDateTime Start, TDateTime End) {
        QTest::mouseClick(Frame->rdoCustomDateRange, Qt::LeftButton, {}, QPoint(6, 6));
        Frame->fdpStartDate->SetSelectedDate(Start);
        Frame->fdpEndDate->SetSelectedDate(End);
    }
};

TEST_F(PeriodReports, AmountChargedSumsTheChargesOfEachPeriodAsOneGroupByDoes) {
    LogInAsAdmin();
    TdatAmountChargedData Data;
    // March is 40.00 + 12.50 = 52.50. Had the 7.00 of provider 2 slipped in it would be 59.50, and
    // with the payment taken off it would be 12.50.
    ASSERT_TRUE(TdatAmountChargedData::Fill(Spring(TPeriodKind::Month), *Data.cdsData, {}));
    // Dated by the first charge, not the first of the month; no row for April; the unposted
    // charge counts, the payment and the other provider's charge do not.
    EXPECT_EQ(Table(*Data.cdsData, {"PeriodDate", "Legend", "AmountCharged"}),
              (QStringList{"2011-03-05|Mar, 2011|52.50", "2011-05-10|May, 2011|90.00"}));
    // The same sums are worked out by SQLite without the report's code. Adding 2415018.5 gives
    // back a Julian day that strftime can read, and the upper limit is "before 1 June", so a
    // charge late on 31 May would still belong.
    EXPECT_EQ(
        Rows(QStringLiteral(
            "SELECT strftime('%Y-%m', TransactionDate + 2415018.5), "
            "printf('%.2f', SUM(TransactionAmount) / 10000.0) FROM Trans WHERE "
            "TransactionType IN ('V', 'B') AND DoctorID = 1 AND TransactionDate >= "
            "julianday('2011-03-01') - 2415018.5 AND TransactionDate < julianday('2011-06-01') "
            "- 2415018.5 GROUP BY 1 ORDER BY 1")),
        (QStringList{"2011-03|52.50", "2011-05|90.00"}));

    ASSERT_TRUE(TdatAmountChargedData::Fill(Spring(TPeriodKind::Day), *Data.cdsData, {}));
    // The days are 5 March, 20 March and 10 May. The table already held the two monthly rows, so a
    // count of 3 also shows that Fill empties it before writing.
    EXPECT_EQ(Data.cdsData->RecordCount(), 3);
    // Only the kind is set. The criteria's own defaults ask for all dates, so the query must come
    // out without a date condition.
    TPeriodCriteria All;
    All.Kind = TPeriodKind::Year;
    const TReportSql Sql = TdatAmountChargedData::Sql(All);
    // Only the text of the query is looked at here; it is not run.
    EXPECT_FALSE(Sql.Text().contains(u"TransactionDate >=")) << "no date condition";
    EXPECT_TRUE(TdatAmountChargedData::Sql(Spring(TPeriodKind::Day)).Text().contains(u":RptP"))
        << "dates and keys bound";
}

TEST_F(PeriodReports, AmountChargedGraphsAndPrintsThePeriodsTheUserAsksFor) {
    LogInWithMainForm();
    TfrmAmountChargedOptions *Options = OpenAmountCharged();
    ASSERT_NE(Options, nullptr);
    EXPECT_EQ(Options->Caption(), QStringLiteral("Amount Charged Options"));
    // The window opens by month and on its graph page, which is why Graph is shown and Print is
    // hidden. The second page turns the two around.
    EXPECT_TRUE(Options->rdoMonth->isChecked());
    EXPECT_TRUE(Options->bbnGraph->isVisible());
    EXPECT_FALSE(Options->bbnPrint->isVisible());
    Grab(Options, QStringLiteral("AmountChargedOptions"));
    // The range is set but no provider is chosen, unlike in the data test, so the figures below
    // take in provider 2 as well.
    Range(Options->fraDateSelect, EncodeDate(2011, 3, 1), EncodeDate(2011, 5, 31));
    QTest::mouseClick(Options->bbnGraph, Qt::LeftButton);
    auto *Graph = Last<TfrmGraphPreview>();
    ASSERT_NE(Graph, nullptr);
    const TCustomChart &Chart = Graph->chtPreview->Chart();
    ASSERT_EQ(Chart.Series.size(), 1u);
    QStringList Points;
    for (const TChartPoint &Point : Chart.Series.front().Points)
        Points << Point.Label + u'=' + QString::number(Point.Y);
    // March is 40.00 + 12.50 + 7.00 = 59.50. The points are written as label and value together,
    // so a sum under the wrong month fails too.
    EXPECT_EQ(Points, (QStringList{"Mar, 2011=59.5", "May, 2011=90"}));
    EXPECT_EQ(Chart.Props.Title.Text,
              (QStringList{"Actual Amount Charged by Month (03/01/2011 - 05/31/2011)",
                           "All Doctors", "All Locations"}));
    EXPECT_EQ(Chart.Props.LeftAxis.Title, QStringLiteral("Amount (in dollars)"));
    EXPECT_EQ(Chart.Props.BottomAxis.LabelsAngle, 90);
    Grab(Graph, QStringLiteral("AmountChargedGraph"));
    // The graph is closed and really freed before the test goes on, so a later lookup by class
    // cannot find the old window.
    Graph->Close();
    FreeReleased();

    // The second page holds the printed report. It shares the date range chosen above, so only the
    // period has to be picked again.
    Options->pgeMain->setCurrentIndex(1);
    EXPECT_TRUE(Options->bbnPrint->isVisible());
    EXPECT_FALSE(Options->bbnGraph->isVisible());
    QTest::mouseClick(Options->rdoDay, Qt::LeftButton, {}, QPoint(6, 6));
    const QList<TRptDocument> Pages = PreviewClick(Options->bbnPreview);
    ASSERT_EQ(Pages.size(), 1);
    SavePage(Pages[0], QStringLiteral("AmountChargedPage"));
    const QStringList Texts = ReportTexts(Pages[0]);
    // By day the four charges stand on four dates and their total is 40.00 + 7.00 + 12.50 + 90.00
    // = 149.50. The payment of 21 March adds neither a row nor an amount.
    for (const char *Text : {"Amount Charged", "Date", "Charged", "03/05/2011", "03/06/2011",
                             "03/20/2011", "05/10/2011", "Grand Totals", "$149.50"})
        EXPECT_TRUE(Texts.contains(QLatin1String(Text))) << Text;

    // A range without charges says so and shows nothing.
    Range(Options->fraDateSelect, EncodeDate(2011, 4, 1), EncodeDate(2011, 4, 30));
    EXPECT_TRUE(PreviewClick(Options->bbnPreview, 500).isEmpty());
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

} // namespace

namespace {

constexpr const char *CreditCardUsageItem = "05FDF2B5A38D46A3ABA21F4453E158DE";

// The result is the name of the column that the payment is added to, so it must match the fields
// of the report's table exactly.
TEST(CreditCardBrand, TheFirstLetterNamesTheBrandAndAnyOtherIsOther) {
    // "MC" and "mastercard" reach the same column, which shows that neither the case nor the rest
    // of the word matters. An empty type, an unknown letter and a letter outside ASCII all end in
    // Other, so no payment is lost from the totals.
    const std::pair<const char *, const char *> Cases[] = {
        {"Visa", "Visa"},         {"MC", "Mastercard"}, {"mastercard", "Mastercard"},
        {"Discover", "Discover"}, {"AmEx", "AmEx"},     {"", "Other"},
        {"Z", "Other"},           {"Ü", "Other"}};
    for (const auto &[Type, Field] : Cases)
        EXPECT_EQ(CreditCardBrandField(QString::fromUtf8(Type)), QLatin1String(Field)) << Type;
    // Qt tells a null string from an empty one. A type that was never set must land in Other as
    // the empty one does.
    EXPECT_EQ(CreditCardBrandField(QString()), QStringLiteral("Other"));
}

// Card payments of 3 and 28 March 2011 and one of 3 April, of types "MC", "" and "Z".
class CreditCardUsage : public PeriodReports {
protected:
    // The payments have date 0 and amount 0 on purpose: the report has to take both from Trans,
    // where DetailID holds the PaymentID. Payment 2693 is a check that still carries the type
    // Visa, so its 90.00 would show up in the Visa column if the payment's kind were ignored.
    void SetUp() override {
        PeriodReports::SetUp();
        Exec(QStringLiteral(
            "INSERT INTO Payments (PaymentID, PaymentDate, PaymentType, PaymentAmount, "
            "CreditCardType, PaidBy, PaidByID) VALUES (2690, 0, 'C', 0, 'MC', 'P', 4), "
            "(2691, 0, 'C', 0, '', 'P', 4), (2692, 0, 'C', 0, 'Z', 'P', 4), "
            "(2693, 0, 'H', 0, 'Visa', 'P', 4)"));
        // The amounts are negative, as for every payment in Trans: 30.00, 20.00, 10.00 and, for
        // the check, 90.00. The 20.00 is unposted and the 10.00 belongs to provider 2.
        Exec(QStringLiteral(
            "INSERT INTO Trans (TransactionID, TransactionType, PatientID, TransactionDate, "
            "LinkedTransactionID, DetailID, TransactionAmount, DoctorID, LocationID, PostStatus, "
            "UserID) VALUES "
            "(2695, 'P', 4, julianday('2011-03-03') - 2415018.5, 0, 2690, -300000, 1, 1, 'P', 1), "
            "(2696, 'P', 4, julianday('2011-03-28') - 2415018.5, 0, 2691, -200000, 1, 1, 'N', 1), "
            "(2697, 'P', 4, julianday('2011-04-03') - 2415018.5, 0, 2692, -100000, 2, 1, 'P', 1), "
            "(2698, 'P', 4, julianday('2011-03-03') - 2415018.5, 0, 2693, -900000, 1, 1, 'P', 1)"));
    }
    // The transactions go before the payments they point to, and the charges of the base fixture
    // go last.
    void TearDown() override {
        Exec(QStringLiteral("DELETE FROM Trans WHERE TransactionID BETWEEN 2695 AND 2698"));
        Exec(QStringLiteral("DELETE FROM Payments WHERE PaymentID BETWEEN 2690 AND 2693"));
        PeriodReports::TearDown();
    }
};

TEST_F(CreditCardUsage, CardPaymentsSumPerPeriodAndBrandInDateOrder) {
    LogInAsAdmin();
    TPeriodCriteria C = Spring(TPeriodKind::Month);
    // All providers are wanted here, as the April payment belongs to provider 2.
    C.DoctorID = 0;
    // The table is made without an owner, so the unique_ptr is the one to free it.
    std::unique_ptr<TMemDataSet> Periods(TdatCreditCardUsageData::NewTable(nullptr));
    ASSERT_TRUE(TdatCreditCardUsageData::Fill(C, *Periods, {}));
    // The unposted payment counts; the check does not.
    const QStringList Fields{"PeriodDate", "Legend", "Visa", "Mastercard", "Other"};
    // The periods are dated by their first day, 1 March, although the first payment was on the
    // 3rd; the amount charged report keeps the date of its first row instead. The signs are
    // turned, so payments read as positive amounts.
    EXPECT_EQ(Table(*Periods, Fields), (QStringList{"2011-03-01|Mar, 2011|0.00|30.00|20.00",
                                                    "2011-04-01|Apr, 2011|0.00|0.00|10.00"}));
    // The check adds up all brands per month: March is 30.00 + 20.00 = 50.00. The minus sign turns
    // the stored amounts round, and the key range keeps the demo practice's own card payments out.
    EXPECT_EQ(Rows(QStringLiteral(
                  "SELECT strftime('%Y-%m', TransactionDate + 2415018.5), "
                  "printf('%.2f', -SUM(TransactionAmount) / 10000.0) FROM Trans JOIN Payments ON "
                  "PaymentID = DetailID WHERE TransactionType = 'P' AND PaymentType = 'C' AND "
                  "TransactionID BETWEEN 2695 AND 2698 GROUP BY 1 ORDER BY 1")),
              (QStringList{"2011-03|50.00", "2011-04|10.00"}));
    // By day and for provider 2 alone, just the payment of 3 April is left, and the rows of the
    // earlier fill must be gone.
    C.Kind = TPeriodKind::Day;
    C.DoctorID = 2;
    ASSERT_TRUE(TdatCreditCardUsageData::Fill(C, *Periods, {}));
    EXPECT_EQ(Table(*Periods, Fields), QStringList{"2011-04-03|04/03/2011|0.00|0.00|10.00"});
    // The start and end dates are still set in C. AllDates has to win over them.
    C.AllDates = true;
    EXPECT_FALSE(TdatCreditCardUsageData::Sql(C).Text().contains(u"TransactionDate >="));
}

TEST_F(CreditCardUsage, TheWindowStacksTheBrandsAndPrintsTheirTotals) {
    LogInWithMainForm();
    RunItem(CreditCardUsageItem);
    QCoreApplication::processEvents();
    auto *Options = Last<TfrmCreditCardUsageOptions>();
    ASSERT_NE(Options, nullptr);
    Grab(Options, QStringLiteral("CreditCardUsageOptions"));
    // Nothing is changed in the window before the click, so the graph is made with its defaults:
    // by month, over all dates and providers.
    QTest::mouseClick(Options->bbnGraph, Qt::LeftButton);
    auto *Graph = Last<TfrmGraphPreview>();
    ASSERT_NE(Graph, nullptr);
    const TCustomChart &Chart = Graph->chtPreview->Chart();
    // There is a series for each brand whether or not it has payments, so the order and the legend
    // stay the same from one graph to the next.
    ASSERT_EQ(Chart.Series.size(), 5u);
    QStringList Titles;
    for (const TChartSeries &Series : Chart.Series) {
        Titles << Series.Title;
        // Stacked bars stand on top of each other, so the height of a period's bar is its total
        // over the brands.
        EXPECT_EQ(Series.MultiBar, TMultiBar::mbStacked);
    }
    // These are the titles a user reads. They differ from the table's field names, which are
    // Mastercard and AmEx, so a change to one need not touch the other.
    EXPECT_EQ(Titles, (QStringList{"Visa", "MasterCard", "Discover", "American Express", "Other"}));
    EXPECT_EQ(Chart.Props.Title.Text.value(0), QStringLiteral("Usage by Month (All Dates)"));
    EXPECT_EQ(Chart.Props.Title.Text.value(1), QStringLiteral("All Providers"));
    EXPECT_EQ(Chart.Props.MaxPointsPerPage, 13);
    Grab(Graph, QStringLiteral("CreditCardUsageGraph"));
    Graph->Close();
    FreeReleased();

    Options->pgeMain->setCurrentIndex(1);
    // The range is narrowed to the fixture's two months, so the demo practice's own payments stay
    // out of the sums below.
    Range(Options->fraDateSelect, EncodeDate(2011, 3, 1), EncodeDate(2011, 4, 30));
    const QList<TRptDocument> Pages = PreviewClick(Options->bbnPreview);
    ASSERT_EQ(Pages.size(), 1);
    SavePage(Pages[0], QStringLiteral("CreditCardUsagePage"));
    const QStringList Texts = ReportTexts(Pages[0]);
    const qsizetype March = Texts.indexOf(QStringLiteral("Mar, 2011"));
    ASSERT_GE(March, 0);
    // Seven cells make up the row: the label, the five brands in the order of the graph's series,
    // and the total, 30.00 + 20.00 = 50.00.
    EXPECT_EQ(Texts.mid(March, 7),
              (QStringList{"Mar, 2011", "$0.00", "$30.00", "$0.00", "$0.00", "$20.00", "$50.00"}));
    const qsizetype Totals = Texts.indexOf(QStringLiteral("Grand Totals"));
    ASSERT_GE(Totals, 0);
    // The sixth cell after the caption is the overall total, past the five brand totals: 50.00 for
    // March and 10.00 for April.
    EXPECT_EQ(Texts.value(Totals + 6), QStringLiteral("$60.00"));
    for (const char *Text :
         {"Credit Card Usage", "Usage by Month (03/01/2011 - 04/30/2011)", "American Exp", "Total"})
        EXPECT_TRUE(Texts.contains(QLatin1String(Text))) << Text;
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

} // namespace

namespace {

constexpr const char *ExpectedIncomeItem = "EAFBD3E65A6E4618848CF4376E0D3C83";

// Visit 2690 owing 40.00 by the patient and 60.00 by insurance, 2693 owing nothing, 2694 (the
// other provider's) owing 10.00.
class ExpectedIncome : public PeriodReports {
protected:
    // The base set-up adds the transactions that these rows refer to. Visit 2690 was charged 40.00
    // but owes 100.00 here, so the test can tell that the report reads the amounts owed and not
    // the charge.
    void SetUp() override {
        PeriodReports::SetUp();
        Exec(QStringLiteral("INSERT INTO TranPaid (TransactionID, PatientOwes, InsuranceOwes) "
                            "VALUES (2690, 400000, 600000), (2693, 0, 0), (2694, 100000, 0)"));
    }
    // The range takes in every transaction key of the base fixture, and the rows go before the
    // transactions they belong to.
    void TearDown() override {
        Exec(QStringLiteral("DELETE FROM TranPaid WHERE TransactionID BETWEEN 2690 AND 2694"));
        PeriodReports::TearDown();
    }
};

TEST_F(ExpectedIncome, OwedAmountsSumPerPeriodAndNothingOwedIsNotRead) {
    LogInAsAdmin();
    TdatExpectedIncome Data;
    ASSERT_TRUE(TdatExpectedIncome::Fill(Spring(TPeriodKind::Month), *Data.cdsExpInc, {}));
    // Only visit 2690 counts: 40.00 + 60.00 = 100.00. Visit 2693 owes nothing, so May has no row
    // at all rather than a row of zeros, and visit 2694 belongs to the other provider.
    EXPECT_EQ(Table(*Data.cdsExpInc,
                    {"PeriodDate", "Legend", "AmountTotal", "AmountPatients", "AmountInsurance"}),
              QStringList{"2011-03-05|Mar, 2011|100.00|40.00|60.00"});
    TPeriodCriteria All = Spring(TPeriodKind::Year);
    // With all providers the 10.00 of visit 2694 comes in, which makes 110.00 for the year.
    All.DoctorID = 0;
    ASSERT_TRUE(TdatExpectedIncome::Fill(All, *Data.cdsExpInc, {}));
    EXPECT_EQ(Table(*Data.cdsExpInc, {"Legend", "AmountTotal"}), QStringList{"2011|110.00"});
}

TEST_F(ExpectedIncome, AnUncheckedItemHidesItsBarsAndNoneCheckedRunsNothing) {
    LogInWithMainForm();
    RunItem(ExpectedIncomeItem);
    QCoreApplication::processEvents();
    auto *Options = Last<TfrmExpectedIncomeOptions>();
    ASSERT_NE(Options, nullptr);
    EXPECT_EQ(Options->Caption(), QStringLiteral("Expected Income Graph Options"));
    Grab(Options, QStringLiteral("ExpectedIncomeOptions"));
    QTest::mouseClick(Options->chkPatient, Qt::LeftButton, {}, QPoint(6, 6));
    // The rest of the test depends on this box being off, so it makes sure that the click reached
    // it.
    ASSERT_FALSE(Options->chkPatient->isChecked());
    Range(Options->fraDateSelect, EncodeDate(2011, 3, 1), EncodeDate(2011, 5, 31));
    QTest::mouseClick(Options->bbnGraph, Qt::LeftButton);
    auto *Graph = Last<TfrmGraphPreview>();
    ASSERT_NE(Graph, nullptr);
    const TCustomChart &Chart = Graph->chtPreview->Chart();
    // All three series are there although one box is off. The window hides a series instead of
    // leaving it out, so the positions of the others do not move.
    ASSERT_EQ(Chart.Series.size(), 3u);
    EXPECT_EQ(Chart.Series[0].Title, QStringLiteral("Total Amount Owed"));
    EXPECT_EQ(Chart.Series[1].Title, QStringLiteral("Amount Patients Owes"));
    EXPECT_EQ(Chart.Series[2].Title, QStringLiteral("Amount Insurance Owes"));
    EXPECT_TRUE(Chart.Series[0].Visible);
    EXPECT_FALSE(Chart.Series[1].Visible);
    // March is the one period with anything owed. The count is asserted because the next check
    // reads the first point.
    ASSERT_EQ(Chart.Series[1].Count(), 1);
    // No provider was chosen, so the patients owe 40.00 + 10.00 = 50.00. With the insurance's
    // 60.00 that gives the total of 110.00 checked next.
    EXPECT_EQ(Chart.Series[1].Points[0].Y, 50) << "hidden, still filled";
    EXPECT_EQ(Chart.Series[0].Points[0].Y, 110);
    EXPECT_EQ(Chart.Props.Title.Text.value(0),
              QStringLiteral("Expected Income by Month (03/01/2011 - 05/31/2011)"));
    EXPECT_EQ(Chart.Props.Title.Text.value(1), QStringLiteral("All Doctors"));
    Grab(Graph, QStringLiteral("ExpectedIncomeGraph"));
    // The first graph has to be gone, or the lookup at the end of the test would find it and not
    // the absence of a new one.
    Graph->Close();
    FreeReleased();

    // The patient box is off already, so these two clicks leave nothing to draw. The window must
    // then open no graph.
    QTest::mouseClick(Options->chkTotal, Qt::LeftButton, {}, QPoint(6, 6));
    QTest::mouseClick(Options->chkInsurance, Qt::LeftButton, {}, QPoint(6, 6));
    QTest::mouseClick(Options->bbnGraph, Qt::LeftButton);
    EXPECT_EQ(Last<TfrmGraphPreview>(), nullptr);
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

} // namespace

namespace {

constexpr const char *PaymentAnalysisItem = "915F406D90164B4299D74F317DCDC31C";

// Of March 2011: company 1 paid 30.00 and 70.00, group 99 (gone) 20.00, company 99 (gone)
// 10.00; a cash and a card payment beside them.
class PaymentAnalysis : public PeriodReports {
protected:
    // Company 99 and group 99 share a number and neither exists, which is what could run them
    // together. The payments themselves have amount 0, so the sums must come from the transactions
    // below.
    void SetUp() override {
        PeriodReports::SetUp();
        Exec(QStringLiteral(
            "INSERT INTO Payments (PaymentID, PaymentDate, PaymentType, PaymentAmount, PaidBy, "
            "PaidByID) VALUES (2680, 0, 'I', 0, 'C', 1), (2681, 0, 'I', 0, 'C', 1), "
            "(2682, 0, 'I', 0, 'G', 99), (2683, 0, 'I', 0, 'C', 99), (2684, 0, 'S', 0, 'P', 4), "
            "(2685, 0, 'C', 0, 'P', 4)"));
        QStringList Values;
        const std::pair<int, int> Payments[] = {{2680, -300000},  {2681, -700000},
                                                {2682, -200000},  {2683, -100000},
                                                {2684, -5000000}, {2685, -3000000}};
        // Each transaction takes its payment's number as its own key and as DetailID, and the last
        // digit sets the day: 2683 falls on 13 March. All are linked to visit 2690, which the
        // check by facility relies on.
        for (const auto &[ID, Amount] : Payments)
            Values << QStringLiteral("(%1, 'P', 4, julianday('2011-03-1%2') - 2415018.5, 2690, "
                                     "%1, %3, 1, 1, 'P', 1)")
                          .arg(ID)
                          .arg(ID % 10)
                          .arg(Amount);
        Exec(QStringLiteral("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                            "TransactionDate, LinkedTransactionID, DetailID, TransactionAmount, "
                            "DoctorID, LocationID, PostStatus, UserID) VALUES ") +
             Values.join(u','));
    }
    // Transactions and payments use the same numbers, so both ranges are alike. The visit that the
    // payments link to goes last, with the base fixture.
    void TearDown() override {
        Exec(QStringLiteral("DELETE FROM Trans WHERE TransactionID BETWEEN 2680 AND 2685"));
        Exec(QStringLiteral("DELETE FROM Payments WHERE PaymentID BETWEEN 2680 AND 2685"));
        PeriodReports::TearDown();
    }
    // Builds on Spring but takes in all providers and stops at 31 March.
    static TPeriodCriteria March() {
        TPeriodCriteria C = Spring(TPeriodKind::Month);
        C.DoctorID = 0;
        C.EndDate = EncodeDate(2011, 3, 31);
        return C;
    }
};

TEST_F(PaymentAnalysis, InsurancePaymentsSumPerPayorAndGonePayorsKeepTheirOwnKeys) {
    LogInAsAdmin();
    std::unique_ptr<TMemDataSet> Payors(TfrmPaymentAnalysis::NewTable(nullptr));
    // The second argument picks the order: false sorts by the payor's name, true by the amount.
    ASSERT_TRUE(TfrmPaymentAnalysis::Fill(March(), false, *Payors, {}));
    const QStringList Fields{"ID", "PayorName", "Amount", "Count"};
    // The letter before the number tells a group from a company, so G99 and I99 stay two rows
    // under the same name. Company 1 has 30.00 + 70.00 = 100.00 from two payments.
    EXPECT_EQ(Table(*Payors, Fields), (QStringList{"G99|< Unassigned Insurance Payment >|20.00|1",
                                                   "I99|< Unassigned Insurance Payment >|10.00|1",
                                                   "I1|Medicare Part B|100.00|2"}));
    Payors->Last();
    // The last row is company 1. Its share of the money is 100.00 of 130.00, or 76.923%, and its
    // share of the payments is 2 of 4, or 50%. The cash and card payments are in neither total.
    EXPECT_NEAR(Payors->FieldByName(QStringLiteral("PercentAmount"))->AsFloat(), 76.923, 0.001);
    EXPECT_DOUBLE_EQ(Payors->FieldByName(QStringLiteral("PercentCount"))->AsFloat(), 50);
    ASSERT_TRUE(TfrmPaymentAnalysis::Fill(March(), true, *Payors, {}));
    // By amount the smallest comes first: 10.00, 20.00, 100.00.
    EXPECT_EQ(Table(*Payors, {"ID"}), (QStringList{"I99", "G99", "I1"}));

    TPeriodCriteria AtFacility = March();
    // The visit is joined in only when a facility is asked for, so a run without one does not need
    // it.
    EXPECT_FALSE(TfrmPaymentAnalysis::Sql(AtFacility).Text().contains(u"TRANSVIS"));
    AtFacility.FacilityID = 1;
    ASSERT_TRUE(TfrmPaymentAnalysis::Sql(AtFacility).Text().contains(u"LEFT JOIN VISITS"));
    // An empty result is still a successful fill, so Fill returns true and it is the row count
    // that says nothing was found.
    ASSERT_TRUE(TfrmPaymentAnalysis::Fill(AtFacility, false, *Payors, {}));
    EXPECT_EQ(Payors->RecordCount(), 0) << "the visit they paid was at no facility";
}

TEST_F(PaymentAnalysis, ThePreviewAndThePrintShowEachPayorsShares) {
    LogInWithMainForm();
    RunItem(PaymentAnalysisItem);
    QCoreApplication::processEvents();
    auto *Options = Last<TfrmPaymentAnalysisOptions>();
    ASSERT_NE(Options, nullptr);
    EXPECT_EQ(Options->Caption(), QStringLiteral("Payment Analysis Options"));
    // This report has no graph, so the window opens with Preview shown and Graph hidden.
    EXPECT_TRUE(Options->bbnPreview->isVisible());
    EXPECT_FALSE(Options->bbnGraph->isVisible());
    Grab(Options, QStringLiteral("PaymentAnalysisOptions"));
    // The demo practice's payments of the last month.
    {
        // The block keeps its pages and texts to itself, so the same names can be used for the
        // second preview below.
        const QList<TRptDocument> Pages = PreviewClick(Options->bbnPreview);
        ASSERT_EQ(Pages.size(), 1);
        SavePage(Pages[0], QStringLiteral("PaymentAnalysisPage"));
        const QStringList Texts = ReportTexts(Pages[0]);
        for (const char *Text : {"Medicare Part B", "Commercial Plans",
                                 "< Unassigned Insurance Payment >", "Sorted by Payor"})
            EXPECT_TRUE(Texts.contains(QLatin1String(Text))) << Text;
    }
    // The range is narrowed to March 2011, where the fixture's payments give figures that can be
    // worked out by hand.
    Range(Options->fraDateSelect, EncodeDate(2011, 3, 1), EncodeDate(2011, 3, 31));
    const QList<TRptDocument> Pages = PreviewClick(Options->bbnPreview);
    ASSERT_EQ(Pages.size(), 1);
    const QStringList Texts = ReportTexts(Pages[0]);
    const qsizetype Medicare = Texts.indexOf(QStringLiteral("Medicare Part B"));
    ASSERT_GE(Medicare, 0);
    // The cells are the name, the amount with its share, and the count with its share: 100.00 of
    // 130.00 and 2 of 4.
    EXPECT_EQ(Texts.mid(Medicare, 5),
              (QStringList{"Medicare Part B", "$100.00", "76.92%", "2", "50.00%"}));
    const qsizetype Totals = Texts.indexOf(QStringLiteral("Grand Totals"));
    // The totals cover the four insurance payments: 100.00 + 20.00 + 10.00 = 130.00. The amount is
    // expected without a dollar sign, unlike the ones in the rows.
    EXPECT_EQ(Texts.mid(Totals, 3), (QStringList{"Grand Totals", "130.00", "4"}));

    // Reading the printed file needs pdftotext. Without it the test is reported as skipped, but
    // only after the checks on the preview have been made.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed (scripts/setup installs them)";
    QTest::mouseClick(Options->rdoAmount, Qt::LeftButton, {}, QPoint(6, 6));
    const QString Printed = PrintedTexts(Options->bbnPrint).join(u'\n');
    EXPECT_TRUE(Printed.contains(u"Sorted by Amount")) << Printed.toStdString();
    // The lowest amount comes first. The two texts cannot be mistaken for each other, as "$10.00"
    // is not a part of "$100.00".
    EXPECT_LT(Printed.indexOf(u"$10.00"), Printed.indexOf(u"$100.00")) << Printed.toStdString();
    // 500.00 is the cash payment of the fixture, stored as -5000000.
    EXPECT_FALSE(Printed.contains(u"$500.00")) << "cash is no insurance payment";
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

} // namespace

namespace {

constexpr const char *DiagnosisUsageItem = "5D816673ABEC45719931BF98AEE1A181";

// Visits of 3 March 2011 (codes 301 and 302), 10 March (303) and 3 April (302 in its fifth
// place).
class DiagnosisUsage : public PeriodReports {
protected:
    // The visits sit in three different situations: two chosen codes at once, a code that is not
    // chosen, and a chosen code that stands only in the fifth place.
    void SetUp() override {
        PeriodReports::SetUp();
        Exec(QStringLiteral("INSERT INTO Visits (VisitID, PatientID, DiagnosisCodeID1, "
                            "DiagnosisCodeID2, DiagnosisCodeID5) VALUES (2690, 4, 301, 302, "
                            "NULL), (2691, 4, 303, NULL, NULL), (2692, 7, NULL, NULL, 302)"));
        // DetailID is the VisitID here. The amounts are 0 because visits are counted and not
        // summed, and the April visit is unposted and of another patient.
        Exec(QStringLiteral(
            "INSERT INTO Trans (TransactionID, TransactionType, PatientID, TransactionDate, "
            "LinkedTransactionID, DetailID, TransactionAmount, DoctorID, LocationID, PostStatus, "
            "UserID) VALUES "
            "(2670, 'V', 4, julianday('2011-03-03') - 2415018.5, 0, 2690, 0, 1, 1, 'P', 1), "
            "(2671, 'V', 4, julianday('2011-03-10') - 2415018.5, 0, 2691, 0, 1, 1, 'P', 1), "
            "(2672, 'V', 7, julianday('2011-04-03') - 2415018.5, 0, 2692, 0, 1, 1, 'N', 1)"));
    }
    // The transactions go before the visits they refer to. The visit numbers 2690 to 2692 are also
    // transaction numbers of the base fixture, but in another table.
    void TearDown() override {
        Exec(QStringLiteral("DELETE FROM Trans WHERE TransactionID BETWEEN 2670 AND 2672"));
        Exec(QStringLiteral("DELETE FROM Visits WHERE VisitID BETWEEN 2690 AND 2692"));
        PeriodReports::TearDown();
    }
};

TEST_F(DiagnosisUsage, AVisitWithAChosenCodeCountsOnceInItsPeriod) {
    LogInAsAdmin();
    TdatDiagnosisUsageData Data;
    // The codes are passed as texts holding the numeric keys of the diagnoses, not the codes a
    // user reads.
    const QSet<QString> Chosen{QStringLiteral("301"), QStringLiteral("302")};
    int Visits = 0;
    ASSERT_TRUE(TdatDiagnosisUsageData::Fill(Spring(TPeriodKind::Month), Chosen, *Data.cdsGraphing,
                                             Visits, {}));
    // Visits counts every visit the criteria let through, with or without a chosen code: the three
    // of this fixture and transactions 2690 and 2693. Transaction 2691 is of another type, and
    // 2694 belongs to provider 2.
    EXPECT_EQ(Visits, 5) << "with the two visits of the charges' fixture";
    const QStringList Fields{"PeriodDate", "Legend", "NumberOfDiagnosis"};
    // The visit of 3 March has both chosen codes and still counts as 1. The one of 10 March has
    // only 303 and is left out, and the April visit is found by its fifth code.
    EXPECT_EQ(Table(*Data.cdsGraphing, Fields),
              (QStringList{"2011-03-03|Mar, 2011|1", "2011-04-03|Apr, 2011|1"}));
    ASSERT_TRUE(TdatDiagnosisUsageData::Fill(Spring(TPeriodKind::Year), Chosen, *Data.cdsGraphing,
                                             Visits, {}));
    // The year is dated by its first matching visit, 3 March, and holds the two matches of March
    // and April.
    EXPECT_EQ(Table(*Data.cdsGraphing, Fields), QStringList{"2011-03-03|2011|2"});
    TPeriodCriteria One = Spring(TPeriodKind::Day);
    // Patient 7 has just the April visit, so one day is left.
    One.PatientID = 7;
    ASSERT_TRUE(TdatDiagnosisUsageData::Fill(One, Chosen, *Data.cdsGraphing, Visits, {}));
    EXPECT_EQ(Table(*Data.cdsGraphing, Fields), QStringList{"2011-04-03|04/03/2011|1"});
    // No visit has this code. The fill still succeeds and still reports the five visits it read,
    // so a caller can tell "no such diagnosis" from "no visits at all".
    ASSERT_TRUE(TdatDiagnosisUsageData::Fill(Spring(TPeriodKind::Day), {QStringLiteral("999")},
                                             *Data.cdsGraphing, Visits, {}));
    EXPECT_EQ(Data.cdsGraphing->RecordCount(), 0);
    EXPECT_EQ(Visits, 5);
}

TEST_F(DiagnosisUsage, TheGraphNeedsADiagnosisAndCountsTheChosenOnes) {
    LogInWithMainForm();
    RunItem(DiagnosisUsageItem);
    QCoreApplication::processEvents();
    auto *Options = Last<TfrmDiagnosisUsageOptions>();
    ASSERT_NE(Options, nullptr);
    EXPECT_EQ(Options->Caption(), QStringLiteral("Diagnosis Usage Options"));
    // The list of diagnoses is still empty, so the click must not open a graph.
    QTest::mouseClick(Options->bbnGraph, Qt::LeftButton);
    EXPECT_EQ(Last<TfrmGraphPreview>(), nullptr) << "no diagnosis chosen";
    // The same two codes as in the data test, added through the frame as keys.
    Options->fraDiagnosis->AddOrUpdateDiagnosis(301);
    Options->fraDiagnosis->AddOrUpdateDiagnosis(302);
    Grab(Options, QStringLiteral("DiagnosisUsageOptions"));
    Range(Options->fraDateSelect, EncodeDate(2011, 3, 1), EncodeDate(2011, 5, 31));
    QTest::mouseClick(Options->rdoDay, Qt::LeftButton, {}, QPoint(6, 6));
    QTest::mouseClick(Options->bbnGraph, Qt::LeftButton);
    auto *Graph = Last<TfrmGraphPreview>();
    ASSERT_NE(Graph, nullptr);
    const TCustomChart &Chart = Graph->chtPreview->Chart();
    ASSERT_EQ(Chart.Series.size(), 1u);
    QStringList Points;
    for (const TChartPoint &Point : Chart.Series.front().Points)
        Points << Point.Label + u'=' + QString::number(Point.Y);
    // One point per day with a match: 3 March counts once despite its two codes, 10 March has no
    // chosen code and gets no point, not even a zero.
    EXPECT_EQ(Points, (QStringList{"03/03/2011=1", "04/03/2011=1"}));
    EXPECT_EQ(
        Chart.Props.Title.Text,
        (QStringList{"Number of Diagnosis by Day (03/01/2011 - 05/31/2011)", "All Providers"}));
    // There is a single series, and the title already says what it counts.
    EXPECT_FALSE(Chart.Props.Legend.Visible);
    Grab(Graph, QStringLiteral("DiagnosisUsageGraph"));
    Graph->Close();
    FreeReleased();
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

} // namespace
