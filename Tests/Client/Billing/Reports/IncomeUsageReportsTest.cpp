// Actual Income and Procedure Usage against KVLocalServer: the six passes folded into periods
// (payment kinds, adjustments up and down, posted only), checked against one GROUP BY over the
// same rows; the procedures' uses per period, each treatment line counted, narrowed by the
// primary insurance's company or group; and both windows as a user runs them.
#include "BillingReportsSuite.h"

#include "uBillingReports.h"
#include "uFrameDateSelect.h"
#include "uFrameInsuranceSelect.h"
#include "uFrameProcedureMultiSelect.h"
#include "uGraphPreview.h"
#include "uProcedureUsage.h"
#include "uRealIncome.h"
#include "uReportSql.h"

#include "KelDatePicker.h"
#include "KelEditButton.h"

#include "Charts/Chart.h"
#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/MemDataSet.h"
#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"
#include "UI/DBChart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTabWidget>

namespace {

constexpr const char *ActualIncomeItem = "4363A57C19E84A4BBBE38DBB264A2E48";
constexpr const char *ProcedureUsageItem = "A59E5A1382EB4E2D8DF0645E75703184";

// Chooses the custom range first and then sets its two ends, the order a user would follow. The
// click is placed on the radio button's circle.
void Range(TfraDateSelect *Frame, TDateTime Start, TDateTime End) {
    QTest::mouseClick(Frame->rdoCustomDateRange, Qt::LeftButton, {}, QPoint(6, 6));
    Frame->fdpStartDate->SetSelectedDate(Start);
    Frame->fdpEndDate->SetSelectedDate(End);
}

// 2013, provider 1: a visit line of 31 January (100.00) on a visit transaction of 25 January;
// payments of 1 January in cash with an empty type (30.00) and of 15 January by card (20.00),
// an unposted check (99.00); adjustments of +20, -15 and 0; a write-off of 5; a miscellaneous
// charge of 3 February (10.00); an employer payment (7.00) of 4 February.
class ActualIncome : public TBillingReportsSuite {
protected:
    // Puts the ten transactions in place together with the payments they refer to. The dates lie
    // in 2013, so a test reaches them by its date range.
    void SetUp() override {
        TBillingReportsSuite::SetUp();
        // The amounts and dates here are zero on purpose: the report takes both from Trans, and
        // from these rows it needs the payment type and the payer. A payment transaction points
        // here through its DetailID.
        Exec(QStringLiteral("INSERT INTO Payments (PaymentID, PaymentDate, PaymentType, "
                            "PaymentAmount, PaidBy, PaidByID) VALUES (3731, 0, '', 0, 'P', 4), "
                            "(3732, 0, 'C', 0, 'P', 4), (3733, 0, 'H', 0, 'P', 4), "
                            "(3734, 0, 'E', 0, 'E', 2)"));
        // Each row holds ID, kind, day, payment ID, amount and post status. Amounts are in
        // ten-thousandths, so 1000000 is 100.00; payments, credits and the write-off are negative.
        // The status N on 3734 marks the check that is not posted.
        const std::tuple<int, const char *, const char *, int, int, const char *> Rows[] = {
            {3731, "V", "2013-01-25", 0, 1000000, "P"},
            {3732, "P", "2013-01-01", 3731, -300000, "P"},
            {3733, "P", "2013-01-15", 3732, -200000, "P"},
            {3734, "P", "2013-01-16", 3733, -990000, "N"},
            {3735, "A", "2013-01-10", 0, 200000, "P"},
            {3736, "A", "2013-01-10", 0, -150000, "P"},
            {3737, "A", "2013-01-10", 0, 0, "P"},
            {3738, "W", "2013-01-12", 0, -50000, "P"},
            {3739, "B", "2013-02-03", 0, 100000, "P"},
            {3740, "P", "2013-02-04", 3734, -70000, "P"}};
        // Each arg call fills the lowest markers still open, and the call with two strings fills
        // %2 and %3 together, so the chain must follow the numbering of the markers in the SQL.
        for (const auto &[ID, Type, Day, Detail, Amount, Post] : Rows)
            Exec(QStringLiteral("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                                "TransactionDate, LinkedTransactionID, DetailID, "
                                "TransactionAmount, DoctorID, LocationID, PostStatus, UserID) "
                                "VALUES (%1, '%2', 4, julianday('%3') - 2415018.5, 0, %4, %5, 1, "
                                "1, '%6', 1)")
                     .arg(ID)
                     .arg(QLatin1String(Type), QLatin1String(Day))
                     .arg(Detail)
                     .arg(Amount)
                     .arg(QLatin1String(Post)));
        // The visit's line is dated six days after its transaction. Later checks rely on this gap
        // to tell which of the two dates the report goes by.
        Exec(QStringLiteral("INSERT INTO SubTrans (SubTransactionID, TransactionID, "
                            "TransactionType, DetailID, SubTransactionAmount, SubTransactionDate) "
                            "VALUES (3731, 3731, 'V', 0, 1000000, julianday('2013-01-31') - "
                            "2415018.5)"));
    }
    // The ranges cover the IDs used in SetUp; a row added there must stay inside them to be
    // removed here.
    void TearDown() override {
        Exec(QStringLiteral("DELETE FROM SubTrans WHERE SubTransactionID = 3731"));
        Exec(QStringLiteral("DELETE FROM Trans WHERE TransactionID BETWEEN 3731 AND 3740"));
        Exec(QStringLiteral("DELETE FROM Payments WHERE PaymentID BETWEEN 3731 AND 3734"));
        TBillingReportsSuite::TearDown();
    }
    // Criteria for January and February 2013 and provider 1, with the period length left to the
    // caller. AllDates has to be off for the two dates to limit anything.
    static TPeriodCriteria Winter(TPeriodKind Kind) {
        TPeriodCriteria C;
        C.Kind = Kind;
        C.AllDates = false;
        C.StartDate = EncodeDate(2013, 1, 1);
        C.EndDate = EncodeDate(2013, 2, 28);
        C.DoctorID = 1;
        return C;
    }
};

// Checks the folding without the window: by month, by year, and by day over a range that cuts off
// the visit's line.
TEST_F(ActualIncome, EachKindOfTransactionFallsOnItsPeriodsFirstDayAndColumn) {
    LogInAsAdmin();
    TdatRealIncome Data;
    // Fill is static and writes into the dataset it is given. January's 50.00 paid is 30.00 in
    // cash plus 20.00 by card, without the unposted 99.00; adjustments appear as 20.00 and 15.00,
    // both positive.
    ASSERT_TRUE(TdatRealIncome::Fill(Winter(TPeriodKind::Month), *Data.cdsReport, {}));
    const QStringList Fields{"PeriodDate", "Legend"};
    // The line of 31 January and the payment of 1 January on one row; the empty type is cash,
    // the 0 adjustment in neither column, the unposted check nowhere; the employer payment only
    // in the total paid.
    EXPECT_EQ(Table(*Data.cdsReport, QStringList(Fields) << TdatRealIncome::AmountFields()),
              (QStringList{"2013-01-01|Jan, 2013|100.00|50.00|30.00|0.00|20.00|0.00|5.00|20.00|"
                           "15.00",
                           "2013-02-01|Feb, 2013|10.00|7.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00"}));
    // The same dataset is filled again and must hold just the new result. The year adds up the
    // months: 100.00 + 10.00 charged and 50.00 + 7.00 paid.
    ASSERT_TRUE(TdatRealIncome::Fill(Winter(TPeriodKind::Year), *Data.cdsReport, {}));
    EXPECT_EQ(Table(*Data.cdsReport, {"PeriodDate", "Legend", "AmountCharged", "AmountPaid"}),
              QStringList{"2013-01-01|2013|110.00|57.00"});
    // The same sums from one GROUP BY of the posted rows.
    EXPECT_EQ(Rows(QStringLiteral(
                  "SELECT strftime('%Y-%m', TransactionDate + 2415018.5), printf('%.2f', "
                  "-SUM(TransactionAmount) / 10000.0) FROM Trans WHERE TransactionType = 'P' AND "
                  "PostStatus = 'P' AND TransactionID BETWEEN 3731 AND 3740 GROUP BY 1 ORDER BY "
                  "1")),
              (QStringList{"2013-01|50.00", "2013-02|7.00"}));

    // Visit lines by their own date: a range ending on the 30th leaves the line of the 31st out.
    TPeriodCriteria Early = Winter(TPeriodKind::Day);
    // The visit's transaction of 25 January is still inside this range. If the pass went by that
    // date, 100.00 would be charged here instead of nothing.
    Early.EndDate = EncodeDate(2013, 1, 30);
    ASSERT_TRUE(TdatRealIncome::Fill(Early, *Data.cdsReport, {}));
    // By day there are several rows, one for each day with payments, adjustments or the write-off,
    // so the charges are summed over all of them instead of read from one.
    Currency Charged;
    for (Data.cdsReport->First(); !Data.cdsReport->Eof(); Data.cdsReport->Next())
        Charged += Data.cdsReport->FieldByName(QStringLiteral("AmountCharged"))->AsCurrency();
    EXPECT_EQ(Charged, Currency());
    // Confirms in the SQL text that pass 0 limits visits by the date of the line.
    EXPECT_TRUE(
        TdatRealIncome::PassSql(0, Early).Text().contains(u"SubTrans.SubTransactionDate >="));
}

// Goes through one open window twice: the graph with its choice of bars first, then the table page
// with print and preview.
TEST_F(ActualIncome, TheWindowGraphsTheTickedBarsAndPrintsTheTable) {
    LogInWithMainForm();
    RunItem(ActualIncomeItem);
    QCoreApplication::processEvents();
    auto *Options = Last<TfrmRealIncomeOptions>();
    ASSERT_NE(Options, nullptr);
    EXPECT_EQ(Options->Caption(), QStringLiteral("Actual Income Options"));
    // One check box for each amount column of the report. The order matters, as the test picks
    // boxes and chart series by index.
    ASSERT_EQ(Options->chkItems.size(), 9);
    Grab(Options, QStringLiteral("ActualIncomeOptions"));
    Range(Options->fraDateSelect, EncodeDate(2013, 1, 1), EncodeDate(2013, 2, 28));
    // Nothing ticked: the box, nothing runs.
    for (QCheckBox *Box : Options->chkItems)
        QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(6, 6));
    // All boxes start ticked, so the round of clicks above has cleared them. The click on Graph
    // runs inside AnsweredBoxes, which answers the message box and hands back its text.
    EXPECT_EQ(AnsweredBoxes([&] { QTest::mouseClick(Options->bbnGraph, Qt::LeftButton); }),
              QStringList{"You must select at least one graph bar to show."});
    EXPECT_EQ(Last<TfrmGraphPreview>(), nullptr);
    // A second round of clicks ticks every box again, so that just the cash bar is off in the
    // graph that follows.
    for (QCheckBox *Box : Options->chkItems)
        QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(6, 6));
    QTest::mouseClick(Options->chkItems[2], Qt::LeftButton, {}, QPoint(6, 6)); // Cash off
    QTest::mouseClick(Options->bbnGraph, Qt::LeftButton);
    auto *Graph = Last<TfrmGraphPreview>();
    ASSERT_NE(Graph, nullptr);
    const TCustomChart &Chart = Graph->chtPreview->Chart();
    // An unticked bar still has its series, merely hidden. This keeps the nine series in line with
    // the nine boxes, so index 2 is cash in both.
    ASSERT_EQ(Chart.Series.size(), 9u);
    EXPECT_EQ(Chart.Series[0].Title, QStringLiteral("Total Charges"));
    EXPECT_EQ(Chart.Series[8].Title, QStringLiteral("Adjustments (Credit)"));
    EXPECT_FALSE(Chart.Series[2].Visible);
    EXPECT_TRUE(Chart.Series[1].Visible);
    // The label of a point is the Legend text of its period, the same text that the table prints
    // in its date column.
    EXPECT_EQ(Chart.Series[0].Points.value(0).Label, QStringLiteral("Jan, 2013"));
    EXPECT_EQ(Chart.Props.MaxPointsPerPage, 13);
    EXPECT_EQ(Chart.Props.Title.Text.value(0),
              QStringLiteral("Income by Month (01/01/2013 - 02/28/2013)"));
    Grab(Graph, QStringLiteral("ActualIncomeGraph"));
    Graph->Close();
    // Chart is a reference into the graph window, so neither it nor Graph may be used once the
    // window has been freed.
    FreeReleased();

    // The second page is for the table. The choice of bars belongs to the graph and is hidden
    // here, and the printout below has its Cash column although that bar was switched off.
    Options->pgeMain->setCurrentIndex(1);
    EXPECT_FALSE(Options->grpItems->isVisible());
    const QString Printed = PrintedTexts(Options->bbnPrint).join(u'\n');
    // The money texts come from the grand totals line: $110.00 charged, $57.00 paid and $15.00 of
    // credit adjustments, the credit printed without a minus sign.
    for (const char *Text :
         {"Actual Income", "Date", "Charged", "Cash", "Check", "Credit Card", "Insurance",
          "Total Paid", "Write Off", "Adj (Debit)", "Adj (Credit)", "Jan, 2013", "Feb, 2013",
          "Grand Totals", "$110.00", "$57.00", "$15.00"})
        EXPECT_TRUE(Printed.contains(QLatin1String(Text))) << Text << "\n" << Printed.toStdString();
    const QList<TRptDocument> Pages = PreviewClick(Options->bbnPreview);
    ASSERT_EQ(Pages.size(), 1);
    SavePage(Pages[0], QStringLiteral("ActualIncomePage"));
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

// 2023, the primary insurances of the demo: Leo (4) Prairie Mutual (group 2), Margaret (6)
// Medicare (group 1). Leo's visit of 5 March has 99202 twice at quantity 1 and 99203 at 2;
// Margaret's of 10 November 99202 once.
class ProcedureUsage : public TBillingReportsSuite {
protected:
    // Two visits with four treatment lines between them. Visits, Trans and Treatmnt hang together
    // by the visit ID, which a visit's transaction carries in DetailID.
    void SetUp() override {
        TBillingReportsSuite::SetUp();
        Exec(QStringLiteral("INSERT INTO Visits (VisitID, PatientID, VisitStartDate) VALUES "
                            "(3741, 4, julianday('2023-03-05') - 2415018.5), "
                            "(3742, 6, julianday('2023-11-10') - 2415018.5)"));
        // Margaret's transaction has post status N, yet the counts below include her line: unlike
        // Actual Income, this report does not ask for posted rows.
        Exec(QStringLiteral(
            "INSERT INTO Trans (TransactionID, TransactionType, PatientID, TransactionDate, "
            "LinkedTransactionID, DetailID, TransactionAmount, DoctorID, LocationID, PostStatus, "
            "UserID) VALUES "
            "(3741, 'V', 4, julianday('2023-03-05') - 2415018.5, 0, 3741, 0, 1, 1, 'P', 1), "
            "(3742, 'V', 6, julianday('2023-11-10') - 2415018.5, 0, 3742, 0, 2, 1, 'N', 1)"));
        Exec(QStringLiteral("INSERT INTO Treatmnt (TreatmentID, VisitID, ProcedureCodeID, "
                            "Quantity) VALUES (3741, 3741, 2, 1), (3742, 3741, 2, 1), "
                            "(3743, 3741, 3, 2), (3744, 3742, 2, 1)"));
    }
    // Clears the three tables by ID, starting with the treatment lines and ending with the visits
    // they belong to.
    void TearDown() override {
        Exec(QStringLiteral("DELETE FROM Treatmnt WHERE TreatmentID BETWEEN 3741 AND 3744"));
        Exec(QStringLiteral("DELETE FROM Trans WHERE TransactionID BETWEEN 3741 AND 3742"));
        Exec(QStringLiteral("DELETE FROM Visits WHERE VisitID BETWEEN 3741 AND 3742"));
        TBillingReportsSuite::TearDown();
    }
    // The whole of 2023 with no insurance chosen. The caller picks the period length and adds a
    // group or company where needed.
    static TProcedureUsageCriteria Year2023(TPeriodKind Kind) {
        TProcedureUsageCriteria C;
        C.Period.Kind = Kind;
        C.Period.AllDates = false;
        C.Period.StartDate = EncodeDate(2023, 1, 1);
        C.Period.EndDate = EncodeDate(2023, 12, 31);
        return C;
    }
    // The list is static so that the returned reference stays valid after the call. G0008 has no
    // lines in 2023 and stands between the two used procedures, so a gap in the middle of the list
    // is covered too.
    static const QList<TUsageProcedure> &Chosen() {
        static const QList<TUsageProcedure> List{{2, "99202", "New patient, straightforward"},
                                                 {36, "G0008", "Flu shot"},
                                                 {3, "99203", "New patient, low"}};
        return List;
    }
};

// Checks the counts by year and by month, then narrowed by insurance, and at the end against a
// plain query over the same rows.
TEST_F(ProcedureUsage, EveryLineCountsPerPeriodAndProcedureNarrowedByThePrimaryInsurance) {
    LogInAsAdmin();
    TdatProcedureUsage Data;
    const QStringList Fields{"PeriodDate", "ProcedureCode", "Legend", "NumberOfProcedures",
                             "QuantitySum"};
    // NumberOfProcedures counts lines and QuantitySum adds their quantities: 99202 has three lines
    // of 1, giving 3 and 3, while 99203 has one line of 2, giving 1 and 2.
    ASSERT_TRUE(Data.Fill(Year2023(TPeriodKind::Year), Chosen(), {}));
    // Two equal lines of one visit are two; the unused procedure has no row.
    EXPECT_EQ(Table(*Data.cdsReport, Fields),
              (QStringList{"2023-01-01|99202|2023|3|3", "2023-01-01|99203|2023|1|2"}));
    ASSERT_TRUE(Data.Fill(Year2023(TPeriodKind::Month), Chosen(), {}));
    // By month the three lines of 99202 split into two in March and one in November, each on the
    // first day of its month.
    EXPECT_EQ(Table(*Data.cdsReport, Fields),
              (QStringList{"2023-03-01|99202|Mar, 2023|2|2", "2023-03-01|99203|Mar, 2023|1|2",
                           "2023-11-01|99202|Nov, 2023|1|1"}));

    TProcedureUsageCriteria Group = Year2023(TPeriodKind::Year);
    // Group 1 is Margaret's Medicare, so what remains is her single line of 99202, and 99203 has
    // no row at all.
    Group.InsuranceGroupID = 1;
    ASSERT_TRUE(Data.Fill(Group, Chosen(), {}));
    EXPECT_EQ(Table(*Data.cdsReport, Fields), QStringList{"2023-01-01|99202|2023|1|1"});
    // Starts from new criteria, so the group chosen above does not narrow this fill as well.
    // Company 3 leaves Leo's lines: 99202 twice, and 99203 once with quantity 2.
    TProcedureUsageCriteria Company = Year2023(TPeriodKind::Year);
    Company.InsuranceID = 3;
    ASSERT_TRUE(Data.Fill(Company, Chosen(), {}));
    EXPECT_EQ(Table(*Data.cdsReport, Fields),
              (QStringList{"2023-01-01|99202|2023|2|2", "2023-01-01|99203|2023|1|2"}));
    // Counts the lines independently of the report's code, by procedure ID instead of code. TOTAL
    // returns a floating-point number, so the cast is needed to read 3 and not 3.0.
    EXPECT_EQ(Rows(QStringLiteral(
                  "SELECT M.ProcedureCodeID, COUNT(*), CAST(TOTAL(M.Quantity) AS INTEGER) FROM "
                  "Trans T JOIN Treatmnt M ON T.DetailID = M.VisitID WHERE "
                  "T.TransactionID BETWEEN 3741 AND 3742 GROUP BY 1 ORDER BY 1")),
              (QStringList{"2|3|3", "3|1|2"}));
}

// Opens the window twice with a PATIENTID parameter, once usable and once not, and then runs the
// graph and the table in the second window.
TEST_F(ProcedureUsage, TheWindowOpensForAPatientGraphsOneSeriesAProcedureAndPrintsTotals) {
    LogInWithMainForm();
    // From a chart: the patient chosen; a non-number opens it without one.
    BillingPlugIn()->ExecuteItem(QLatin1String(ZOLTPlugInItemTypes::Reports),
                                 QLatin1String(ProcedureUsageItem), QStringLiteral("PATIENTID=6"));
    QCoreApplication::processEvents();
    auto *Options = Last<TfrmProcedureUsageOptions>();
    ASSERT_NE(Options, nullptr);
    EXPECT_TRUE(Options->rdoSpecificPatient->isChecked());
    // The number from the parameter must reach the patient box as its value, and the visible text
    // must start with it as well.
    EXPECT_EQ(Options->PatientBox->PatientID(), 6);
    EXPECT_TRUE(Options->PatientBox->Edit()->Text().startsWith(u"6 - "));
    Options->Close();
    // The first window has to be gone before the item runs again, so that Last cannot return it in
    // place of the new one.
    FreeReleased();
    BillingPlugIn()->ExecuteItem(QLatin1String(ZOLTPlugInItemTypes::Reports),
                                 QLatin1String(ProcedureUsageItem), QStringLiteral("PATIENTID=x"));
    QCoreApplication::processEvents();
    Options = Last<TfrmProcedureUsageOptions>();
    ASSERT_NE(Options, nullptr);
    EXPECT_TRUE(Options->rdoAllPatients->isChecked());
    EXPECT_EQ(Options->Caption(), QStringLiteral("Procedure Usage Options"));

    // No procedure: said at the list, nothing runs.
    QTest::mouseClick(Options->bbnGraph, Qt::LeftButton);
    // No procedure has been added yet, so the click on Graph must not have opened a graph window.
    EXPECT_EQ(Last<TfrmGraphPreview>(), nullptr);
    // Adds by procedure ID: 2 is 99202, which has lines in the range, and 36 is G0008, which has
    // none.
    Options->fraProcedures->AddOrUpdateProcedure(2);
    Options->fraProcedures->AddOrUpdateProcedure(36);
    Grab(Options, QStringLiteral("ProcedureUsageOptions"));
    Range(Options->fraDateSelect, EncodeDate(2023, 1, 1), EncodeDate(2023, 12, 31));
    QTest::mouseClick(Options->rdoMonth, Qt::LeftButton, {}, QPoint(6, 6));
    QTest::mouseClick(Options->bbnGraph, Qt::LeftButton);
    auto *Graph = Last<TfrmGraphPreview>();
    ASSERT_NE(Graph, nullptr);
    const TCustomChart &Chart = Graph->chtPreview->Chart();
    ASSERT_EQ(Chart.Series.size(), 1u) << "the unused procedure has no series";
    EXPECT_EQ(Chart.Series[0].Title, QStringLiteral("99202"));
    // Only months with uses have points, so March and November stand next to each other without
    // empty months between. The size is asserted because the next lines index the points.
    ASSERT_EQ(Chart.Series[0].Points.size(), 2);
    EXPECT_EQ(Chart.Series[0].Points[0].Label, QStringLiteral("Mar, 2023"));
    // March has Leo's two lines of 99202, so the bar is 2 high.
    EXPECT_EQ(Chart.Series[0].Points[0].Y, 2);
    EXPECT_EQ(Chart.Props.Title.Text.value(0),
              QStringLiteral("Number of Procedures by Month (01/01/2023 - 12/31/2023)"));
    Grab(Graph, QStringLiteral("ProcedureUsageGraph"));
    Graph->Close();
    // Graph and the Chart reference taken from it are no longer valid after this.
    FreeReleased();

    Options->pgeMain->setCurrentIndex(1);
    const QList<TRptDocument> Pages = PreviewClick(Options->bbnPreview);
    ASSERT_EQ(Pages.size(), 1);
    SavePage(Pages[0], QStringLiteral("ProcedureUsagePage"));
    const QStringList Texts = ReportTexts(Pages[0]);
    // Contains on a string list compares whole texts, so "3" must be printed as a figure of its
    // own, here the total of 2 in March and 1 in November, and is not met by the digit inside
    // "2023".
    for (const char *Text : {"Procedure Usage", "Mar, 2023", "Nov, 2023", "Visit Count", "Quantity",
                             "99202", "Total:", "Grand Total:", "3", "Group By: Month"})
        EXPECT_TRUE(Texts.contains(QLatin1String(Text))) << Text;
    // A chosen procedure without uses is left out of the table, just as it had no series in the
    // graph.
    EXPECT_FALSE(Texts.contains(u"G0008"));
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

} // namespace
