// The Collection report, the Credit Balance report and the estimate printout against the demo
// practice: the Alvarez family owes Prairie Mutual (Marco's visit 1, Leo's visit 2501 claimed
// twice) and Lakeside (Leo's 2502); Leo's 2501 was last filed on paper, Margaret's 2505 only
// ever stated; Ruth overpaid a fee and has unapplied cash; Leo's estimate 5306 has a line whose
// treatment is gone.
#include "BillingReportsSuite.h"

#include "uBillingHistoryData.h"
#include "uCollectionReport.h"
#include "uCollectionReportLayouts.h"
#include "uCreditBalance.h"
#include "uEstimateReport.h"

#include "uBillingNeighbourWindows.h"
#include "uFrameDateSelect.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTBalloonHint.h"

#include "KelDatePicker.h"
#include "KelEditButton.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "Report/QuickRpt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>

namespace {

// Item ids as ExecuteItem takes them. The first two go through RunItem; the estimate is run
// directly, because it needs a parameter string and RunItem passes an empty one.
constexpr const char *CollectionItem = "0F3D25A167144122B1B769C25FC95D46";
constexpr const char *CreditBalanceItem = "0DC25167ED1C4E44B34789D6ACE7E153";
constexpr const char *EstimateItem = "5D1DC385E8F6401E89587AAFAC6D85DD";

// Rows of the sqlite3 program over the server's file, "|" between the fields.
QStringList CliRows(const QString &File, const QString &Sql) {
    // The query runs in a process of its own, so the expected figures do not pass through the data
    // layer under test. With -readonly it cannot change the file the server is using.
    QProcess Cli;
    Cli.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), File, Sql});
    // A program that cannot start, overruns 20 seconds or exits with an error gives a single row
    // holding its error text, so the caller's comparison fails and shows the reason.
    if (!Cli.waitForFinished(20000) || Cli.exitCode() != 0)
        return {QStringLiteral("sqlite3 failed: ") + QString::fromUtf8(Cli.readAllStandardError())};
    // The output ends with a line break; skipping empty parts keeps that from becoming an extra
    // empty row.
    return QString::fromUtf8(Cli.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// What a printed row shows, "|" between the fields asked for.
QStringList Printed(const QList<TfrmCollectionReportBase::TPrintedRow> &Rows, int Kind,
                    const QStringList &Fields) {
    QStringList Result;
    for (const auto &Row : Rows)
        if (Row.Kind == Kind) {
            // Values follow the order of Fields, not that of the row, so an expected text such as
            // "4|PMH123456789" depends on the order the caller asked in.
            QStringList Values;
            for (const QString &Field : Fields)
                Values << Row.Values.value(Field);
            Result << Values.join(u'|');
        }
    return Result;
}

// Kinds of the printed rows.
constexpr int Insurance = 1, Family = 2, Member = 4, Transaction = 6;

} // namespace

// Runs both collection layouts, the credit balances and the estimate in two ways: straight on a
// report form, by filling its tables and rendering it, or through the options window with mouse
// clicks. Added rows use ids from 4801 to 4809, or history ids starting with T48, so that TearDown
// can find them.
class CollectionReports : public TBillingReportsSuite {
protected:
    // Runs after each test, also those that added nothing. The rows go while the base fixture is
    // still up, and the amounts in TranPaid go before the Trans rows they belong to. A new test
    // row outside these id ranges would stay behind and shift the figures other tests expect.
    void TearDown() override {
        Exec(QStringLiteral("DELETE FROM BillHist WHERE BillingHistoryID LIKE 'T48%'"));
        Exec(QStringLiteral("DELETE FROM TranPaid WHERE TransactionID BETWEEN 4801 AND 4809"));
        Exec(QStringLiteral("DELETE FROM Trans WHERE TransactionID BETWEEN 4801 AND 4809"));
        TBillingReportsSuite::TearDown();
    }
    // Gives null when no options window opened, so callers assert on the result before using it.
    // Needs LogInWithMainForm first, which supplies the main window.
    TfrmCollectionReportOptions *OpenCollection() {
        RunItem(CollectionItem);
        return Last<TfrmCollectionReportOptions>();
    }
    static TCollectionCriteria ByPatient() { return {}; }
    static TCollectionCriteria ByInsurance() {
        TCollectionCriteria C;
        C.ByInsurance = true;
        return C;
    }
    // Unlike the suite's Balloon, which reads the first message alone, this lists them all, so a
    // test can also show that no second balloon came up.
    static QStringList Balloons(TfrmZOLTForm *Form) {
        QStringList Result;
        for (int I = 0; I < Form->bhmZOLT->Count(); ++I)
            Result << Form->bhmZOLT->Balloons(I)->PrimaryMessage();
        return Result;
    }
    // The pages a report form renders now.
    static QStringList Rendered(TfrmZOLTReport &Report) {
        // Prepare lays the report out anew from its tables and current Options. It has to come
        // before PageCount, and tests also call Rendered before they read PrintedRows.
        Report.qrpReport->Prepare();
        QStringList Texts;
        for (int Page = 0; Page < Report.qrpReport->PageCount(); ++Page)
            Texts << ReportTexts(Report.qrpReport->QRPrinter(), Page);
        return Texts;
    }
};

// The report's family table is compared with one SQL statement over the same charges, once
// selecting by the patient part alone and once by either part.
TEST_F(CollectionReports, ByPatientFamiliesMatchOneGroupByOfTheSameCharges) {
    LogInAsAdmin();
    for (const bool WithInsurance : {false, true}) {
        TfrmCollectionReportByPatientBalance Report(nullptr);
        TCollectionCriteria C = ByPatient();
        C.PatientAndInsurance = WithInsurance;
        ASSERT_EQ(TCollectionReportSelection::Fill(C, Report, {}),
                  TCollectionReportSelection::TResult::Filled);
        // A charge with nothing owed by the patient and 10.00 owed by insurance is left out of the
        // first pass and counted in the second.
        const QString Owed = WithInsurance ? QStringLiteral("(P.PatientOwes > 0 OR "
                                                            "P.InsuranceOwes > 0)")
                                           : QStringLiteral("P.PatientOwes > 0");
        // Money is stored in ten-thousandths; the insurance part counts even when only the
        // patient part selected the charge.
        const QString Sql =
            QStringLiteral(
                "SELECT CASE WHEN IFNULL(X.ResponsiblePatientID, 0) > 0 THEN "
                "X.ResponsiblePatientID "
                "ELSE X.PatientID END AS Family, printf('%.2f', SUM(MAX(P.PatientOwes, 0)) / "
                "10000.0), printf('%.2f', SUM(MAX(P.InsuranceOwes, 0)) / 10000.0) FROM Trans T "
                "JOIN "
                "TranPaid P ON P.TransactionID = T.TransactionID JOIN Patients X ON X.PatientID = "
                "T.PatientID WHERE T.TransactionType IN ('V', 'B') AND T.PostStatus = 'P' AND %1 "
                "GROUP BY Family ORDER BY Family")
                .arg(Owed);
        // The family is the responsible patient, or the patient himself where that id is null or
        // 0. MAX with 0 keeps a credit on one charge from lowering what the family owes on
        // another.
        const QStringList Expected = CliRows(Server->DatabaseFile(), Sql);
        // At least three families keep the comparison from passing on next to nothing. A failed
        // sqlite3 call gives one row and so stops here, with its error shown.
        ASSERT_GE(Expected.size(), 3) << Expected.join(u'\n').toStdString();
        // Both sides are texts with two decimals, and the order counts too: the SQL sorts by
        // family id, which the report's default order has to match.
        EXPECT_EQ(Table(*Report.cdsFamily,
                        {"ResponsiblePatientID", "FamilyPatBalance", "FamilyInsBalance"}),
                  Expected);
        Report.cdsFamily->First();
        for (; !Report.cdsFamily->Eof(); Report.cdsFamily->Next())
            EXPECT_EQ(
                Report.cdsFamily->FieldByName(QStringLiteral("FamilyTotalBalance"))->AsCurrency(),
                Report.cdsFamily->FieldByName(QStringLiteral("FamilyPatBalance"))->AsCurrency() +
                    Report.cdsFamily->FieldByName(QStringLiteral("FamilyInsBalance"))
                        ->AsCurrency());
    }
}

TEST_F(CollectionReports, AmountBoundsKeepTheirOwnTotalAndSortingByBalanceListsTheSmallestFirst) {
    LogInAsAdmin();
    TCollectionCriteria C = ByPatient();
    // Sort order 2 is by balance; the check against Sorted below pins it to smallest first.
    C.SortBy = 2;
    TfrmCollectionReportByPatientBalance All(nullptr);
    ASSERT_EQ(TCollectionReportSelection::Fill(C, All, {}),
              TCollectionReportSelection::TResult::Filled);
    const QStringList Totals = Table(*All.cdsFamily, {"FamilyTotalBalance"});
    ASSERT_GE(Totals.size(), 3);
    QStringList Sorted = Totals;
    // Compared as numbers, because as text "1000.00" would come before "250.00". Equal amounts
    // have equal texts, so their order among themselves cannot matter.
    std::sort(Sorted.begin(), Sorted.end(),
              [](const QString &A, const QString &B) { return A.toDouble() < B.toDouble(); });
    EXPECT_EQ(Totals, Sorted);
    // The second smallest total serves as the bound, and bounds are inclusive. With totals 10, 20,
    // 30 and 40 the bound is 20: as minimum it keeps three, as maximum two, as both one. The
    // counts hold as long as the totals next to it differ from it.
    const Currency Middle = Currency::FromString(Totals[1]);
    using A = TCollectionCriteria::TAmounts;
    const struct {
        A Amounts;
        Currency Minimum;
        Currency Maximum;
        int Families;
    } Cases[] = {{A::Minimum, Middle, {}, int(Totals.size()) - 1},
                 {A::Maximum, {}, Middle, 2},
                 {A::Both, Middle, Middle, 1}};
    for (const auto &Case : Cases) {
        // Each case fills a fresh form, so no family of an earlier case can be counted again. The
        // criteria are shared and keep their sorting.
        TfrmCollectionReportByPatientBalance Report(nullptr);
        C.Amounts = Case.Amounts;
        C.Minimum = Case.Minimum;
        C.Maximum = Case.Maximum;
        ASSERT_EQ(TCollectionReportSelection::Fill(C, Report, {}),
                  TCollectionReportSelection::TResult::Filled);
        EXPECT_EQ(Report.cdsFamily->RecordCount(), Case.Families) << int(Case.Amounts);
    }
    TfrmCollectionReportByPatientBalance None(nullptr);
    C.Amounts = A::Minimum;
    // A minimum beyond every family's total: finding nobody is reported as Empty, a result of its
    // own, not as Filled with no rows.
    C.Minimum = Currency(1000000);
    EXPECT_EQ(TCollectionReportSelection::Fill(C, None, {}),
              TCollectionReportSelection::TResult::Empty);
}

// Checks the insurance layout twice, first in the filled tables and then in the rows it prints,
// since members and their balances have to be regrouped under each company.
TEST_F(CollectionReports, ByInsuranceEachCompanyOwesEachChargeOnceWithItsOwnMembers) {
    LogInAsAdmin();
    TfrmCollectionReportByInsuranceBalance Report(nullptr);
    ASSERT_EQ(TCollectionReportSelection::Fill(ByInsurance(), Report, {}),
              TCollectionReportSelection::TResult::Filled);
    // Leo's 2501 went twice to Prairie Mutual: its 60.00 owed counts once, beside Marco's
    // 180.00 and the 10.00 of Linda's supplemental plan; Lakeside has Leo's 55.00 and the 15.00
    // of Marco's claim to his secondary.
    const QStringList Companies = Table(*Report.cdsInsurance, {"InsuranceID", "TotalBalance"});
    // 180.00 + 60.00 + 10.00 = 250.00; counting both claims for 2501 would give 310.00.
    EXPECT_TRUE(Companies.contains(QStringLiteral("3|250.00")))
        << Companies.join(u' ').toStdString();
    EXPECT_TRUE(Companies.contains(QStringLiteral("4|70.00")))
        << Companies.join(u' ').toStdString();
    const QStringList Charges =
        Table(*Report.cdsTransaction, {"InsuranceID", "TransactionID", "TransactionBalance"});
    // Counted rather than looked up, because a charge listed twice would still be found.
    EXPECT_EQ(Charges.count(QStringLiteral("3|2501|60.00")), 1);
    EXPECT_TRUE(Charges.contains(QStringLiteral("4|2502|55.00")));
    EXPECT_FALSE(Charges.contains(QStringLiteral("4|2501|60.00")));

    // Options are set after Fill and before Rendered: they decide what is printed, not which
    // charges were selected.
    Report.Options.ItemizeFamilyMembers = Report.Options.ItemizeTransactions = true;
    Report.Options.PrintRespPartyInfo = true;
    const QStringList Texts = Rendered(Report);
    // The responsible party's details under each family.
    EXPECT_GE(Texts.count(QStringLiteral("14 Maple Street")), 2) << Texts.join(u'|').toStdString();
    const auto &Rows = Report.PrintedRows();
    // Under each company only its own members, each with that company's balance.
    QStringList Seen;
    // Rows come in printing order, so a member belongs to the last insurance row above it. Company
    // carries that id down; "3:4=$60.00" reads as company 3, patient 4, 60.00 owed.
    QString Company;
    for (const auto &Row : Rows) {
        if (Row.Kind == Insurance)
            Company = Row.Values.value(QStringLiteral("InsuranceID"));
        else if (Row.Kind == Member)
            Seen << Company + u':' + Row.Values.value(QStringLiteral("PatientID")) + u'=' +
                        Row.Values.value(QStringLiteral("PatientInsBalance"));
    }
    EXPECT_TRUE(Seen.contains(QStringLiteral("3:1=$180.00"))) << Seen.join(u' ').toStdString();
    EXPECT_TRUE(Seen.contains(QStringLiteral("3:4=$60.00"))) << Seen.join(u' ').toStdString();
    EXPECT_TRUE(Seen.contains(QStringLiteral("4:4=$55.00"))) << Seen.join(u' ').toStdString();
    // Marco appears under company 4 as well, for his secondary claim, but the 180.00 owed by
    // company 3 must not follow him there.
    EXPECT_FALSE(Seen.contains(QStringLiteral("4:1=$180.00")));
    // Marco's policy covers Leo with Prairie Mutual; his mother's covers him with Lakeside.
    const QStringList Claims = Printed(Rows, Member, {"PatientID", "ClaimIDNumber"});
    // Leo has a row under each of two companies, each with that company's own claim id. A count of
    // 1 shows that neither id was repeated under the other.
    for (const char *Claim : {"1|PMH123456789", "4|PMH123456789", "4|LH987654321"})
        EXPECT_EQ(Claims.count(QLatin1String(Claim)), 1) << Claim;
}

// Covers the three columns each charge prints about its past: the last filing, the last insurance
// payment and the last patient payment. A column with nothing to show stays empty.
TEST_F(CollectionReports, FilingAndPaymentColumnsTakeTheLatestPaperOrElectronicAndEachPayer) {
    LogInAsAdmin();
    TfrmCollectionReportByPatientBalance Report(nullptr);
    TCollectionCriteria C = ByPatient();
    C.PatientAndInsurance = true;
    ASSERT_EQ(TCollectionReportSelection::Fill(C, Report, {}),
              TCollectionReportSelection::TResult::Filled);
    // Called for its effect alone: rendering fills the printed rows read next, and the returned
    // texts are not needed.
    Rendered(Report);
    const QStringList Rows =
        Printed(Report.PrintedRows(), Transaction,
                {"TransactionID", "LastFileMethodName", "LastInsPayment", "LastPatPayment"});
    // The bar after the id keeps "1" from matching a row such as "11|...". A charge that was not
    // printed gives an empty text, which fails the checks below.
    const auto Row = [&Rows](const QString &ID) {
        for (const QString &R : Rows)
            if (R.startsWith(ID + u'|'))
                return R;
        return QString();
    };
    // Marco's visit: filed electronically, then on paper; paid by his check only.
    EXPECT_EQ(Row(QStringLiteral("1")), QStringLiteral("1|02/20/2024 Paper||02/12/2024 $20.00"));
    // Leo's: filed electronically, then on paper 60 days ago; the paper filing is the last.
    EXPECT_TRUE(Row(QStringLiteral("2501")).contains(QStringLiteral(" Paper|")))
        << Row(QStringLiteral("2501")).toStdString();
    // Margaret's was only on a statement.
    EXPECT_EQ(Row(QStringLiteral("2505")), QStringLiteral("2505|||"));
}

TEST_F(CollectionReports, OnOneDayTheLatestFilingCountsAndTheHistoryListsItFirst) {
    LogInAsAdmin();
    // Margaret's visit, so far only stated: on paper in the morning, electronically at 18:00.
    Exec(QStringLiteral("INSERT INTO BillHist (BillingHistoryID, BillingHistoryDate, "
                        "BillingHistoryTime, BillingHistoryType) VALUES ('T4801', 45413, 0.25, "
                        "'P'), ('T4802', 45413, 0.75, 'E')"));
    // The detail rows tie both filings to charge 2505 of patient 6. The heads share one date and
    // differ in time, so the time of day alone decides which is the latest.
    Exec(QStringLiteral("INSERT INTO BillHDt (BillingHistoryDetailID, BillingHistoryID, "
                        "PatientID, TransactionID) VALUES ('T4801', 'T4801', 6, 2505), ('T4802', "
                        "'T4802', 6, 2505)"));
    TdatBillingHistoryData History;
    ASSERT_TRUE(History.LookupBillingHistoryByTransaction(2505));
    QStringList Types;
    // The lookup leaves its query open on the first row, so the loop starts without a call to
    // First.
    for (TZOLTAbstractQuery *Rows = History.qryBillingHistory; !Rows->Eof(); Rows->Next())
        Types << Rows->FieldByName(QStringLiteral("BillingHistoryType"))->AsString();
    // E at 0.75 of the day comes before P at 0.25, and the older statement S is last. The list
    // stands in parentheses because the macro would otherwise split it at its commas.
    EXPECT_EQ(Types, (QStringList{"E", "P", "S"})) << "by date, a day's latest time first";
    // A charge without history gives false and also closes the query, so rows of the previous
    // lookup cannot be taken for its own.
    EXPECT_FALSE(History.LookupBillingHistoryByTransaction(987654));
    EXPECT_FALSE(History.qryBillingHistory->Active());

    TfrmCollectionReportByPatientBalance Report(nullptr);
    ASSERT_EQ(TCollectionReportSelection::Fill(ByPatient(), Report, {}),
              TCollectionReportSelection::TResult::Filled);
    // The filter leaves the one charge, so the whole table can be compared with a single row.
    Report.cdsTransaction->SetFilter(QStringLiteral("TransactionID = 2505"));
    Report.cdsTransaction->SetFiltered(true);
    EXPECT_EQ(Table(*Report.cdsTransaction, {"LastFileDate", "LastFileMethod"}),
              QStringList{"2024-05-01|E"});
}

TEST_F(CollectionReports, WithoutMembersNeitherMembersNorChargesPrintAndPatientsAreNA) {
    LogInAsAdmin();
    TfrmCollectionReportByPatientBalance Report(nullptr);
    ASSERT_EQ(TCollectionReportSelection::Fill(ByPatient(), Report, {}),
              TCollectionReportSelection::TResult::Filled);
    // Set directly on the form, both switches are independent; in the options window, turning
    // members off also turns transactions off.
    Report.Options.ItemizeFamilyMembers = false;
    Report.Options.ItemizeTransactions = false;
    const QStringList Texts = Rendered(Report);
    EXPECT_TRUE(Printed(Report.PrintedRows(), Member, {"PatientID"}).isEmpty());
    EXPECT_TRUE(Printed(Report.PrintedRows(), Transaction, {"TransactionID"}).isEmpty());
    // The figure is the text that follows its label. Without itemized members no patients are
    // counted, so N/A is printed instead of a number, while families are still counted.
    EXPECT_EQ(Texts.value(Texts.indexOf(QStringLiteral("Number of Patients")) + 1),
              QStringLiteral("N/A"));
    EXPECT_EQ(Texts.value(Texts.indexOf(QStringLiteral("Number of Familes")) + 1),
              QString::number(Report.cdsFamily->RecordCount()));
    // A second rendering (the print from the preview) counts afresh.
    EXPECT_EQ(Rendered(Report), Texts);
}

// First a selection by company straight on the report, then the checks the options window makes
// before a run: a missing patient and a maximum of zero each stop the preview with a balloon.
TEST_F(CollectionReports, SpecificInsuranceAddsAChargeOnceAndSpecificPatientNeedsAPatient) {
    LogInWithMainForm();
    TCollectionCriteria C = ByPatient();
    C.PatientAndInsurance = true;
    C.SelectFrom = TCollectionCriteria::TSelectFrom::Insurance;
    // The key matters because SelectFrom names insurance as the source; company 3 limits the
    // members to patients with claims to it.
    C.InsuranceKey = 3;
    TfrmCollectionReportByPatientBalance Report(nullptr);
    ASSERT_EQ(TCollectionReportSelection::Fill(C, Report, {}),
              TCollectionReportSelection::TResult::Filled);
    // Leo's 2501 (150.00 + 60.00) is claimed twice to the company and added once; Linda's
    // supplemental plan is the company's too.
    EXPECT_EQ(Table(*Report.cdsMember, {"PatientID", "PatientPatBalance", "PatientInsBalance"}),
              (QStringList{"1|0.00|180.00", "4|150.00|60.00", "7|0.00|10.00"}));

    TfrmCollectionReportOptions *Options = OpenCollection();
    ASSERT_NE(Options, nullptr);
    // A click without a position goes to the middle of the widget, which can lie beyond the
    // button's text, where Qt ignores it. The point near the left edge hits the button itself.
    QTest::mouseClick(Options->rdoSpecificPatient, Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_TRUE(Options->grpPatientOptions->isVisible());
    EXPECT_EQ(Options->PatientBox->Edit()->text(), QStringLiteral("No Patient Selected"));
    // No preview is expected, so the wait is cut to half a second; the default of five would be
    // spent in full.
    EXPECT_TRUE(PreviewClick(Options->bbnPreview, 500).isEmpty());
    EXPECT_EQ(Balloons(Options), QStringList{"Select the patient to report on."});

    // Choosing all patients lifts the demand for a patient, so the next refusal comes from the
    // maximum alone.
    QTest::mouseClick(Options->rdoAllPatientsAndInsurance, Qt::LeftButton, {}, QPoint(6, 6));
    QTest::mouseClick(Options->rdoMaximum, Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_TRUE(Options->edtMaximum->isVisible());
    EXPECT_FALSE(Options->edtMinimum->isVisible());
    EXPECT_TRUE(PreviewClick(Options->bbnPreview, 500).isEmpty());
    EXPECT_TRUE(Balloons(Options).contains(
        QStringLiteral("The maximum balance cannot be less than or equal to 0.00.  Please set "
                       "the maximum balance higher.")))
        << Balloons(Options).join(u'\n').toStdString();
    // Only digits and the decimal point go in.
    Options->edtMaximum->clear();
    // Typed as key presses so that the box can refuse them one by one: the minus, the comma and
    // the letter drop out of "-1,2a5.5" and 125.5 remains.
    QTest::keyClicks(Options->edtMaximum, QStringLiteral("-1,2a5.5"));
    EXPECT_EQ(Options->edtMaximum->text(), QStringLiteral("125.5"));
}

TEST_F(CollectionReports, APreviewThroughTheOptionsWindowShowsBothTabsLayouts) {
    LogInWithMainForm();
    TfrmCollectionReportOptions *Options = OpenCollection();
    ASSERT_NE(Options, nullptr);
    EXPECT_EQ(Options->Caption(), QStringLiteral("Collection Report"));
    Grab(Options, QStringLiteral("CollectionReportOptions"));
    // Itemize family members off clears and disables itemize transactions.
    QTest::mouseClick(Options->chkPatItemizeFamilyMembers, Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_FALSE(Options->chkPatItemizeTransactions->isEnabled());
    EXPECT_FALSE(Options->chkPatItemizeTransactions->isChecked());
    QTest::mouseClick(Options->chkPatItemizeFamilyMembers, Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_TRUE(Options->chkPatItemizeTransactions->isEnabled());
    // Its tick was cleared together with the members', so it is set again here; the preview below
    // looks for the charge columns.
    Options->chkPatItemizeTransactions->setChecked(true);

    QList<TRptDocument> Pages = PreviewClick(Options->bbnPreview);
    // One entry is one previewed document, whatever its number of pages.
    ASSERT_EQ(Pages.size(), 1);
    SavePage(Pages[0], QStringLiteral("CollectionByPatientPage"));
    QStringList Texts = ReportTexts(Pages[0]);
    // Each entry has to equal a whole printed text. The first ones repeat the chosen criteria in
    // words, so they also show that the window passed its settings on to the report.
    for (const char *Text :
         {"Collection Report By Patient Balance", "All Dates", "All Balances",
          "Selected From Transactions/Balances Owed By Patients and Insurance", "All Providers",
          "Sent to Collections: Any", "Including Patient Balance Only", "Sorted by Patient ID",
          "Show Itemized Family Members", "Family", "Family Balance", "Last Filed",
          "Last Insurance Payment", "Last Patient Payment", "Alvarez, Marco Antonio",
          "14 Maple Street", "Springfield, IL 62704-0014"})
        EXPECT_TRUE(Texts.contains(QLatin1String(Text))) << Text;

    Options->pgeCollection->setCurrentWidget(Options->tabByInsurance);
    // Both tabs use the same panel of criteria, which moves to the tab in front. Its controls
    // therefore exist once, and their labels change with the tab.
    EXPECT_EQ(Options->pnlShared->parentWidget(), Options->tabByInsurance);
    EXPECT_TRUE(Options->lblMinimum->text().contains(QStringLiteral("insurance balance")));
    Grab(Options, QStringLiteral("CollectionReportOptionsByInsurance"));
    Pages = PreviewClick(Options->bbnPreview);
    ASSERT_EQ(Pages.size(), 1);
    SavePage(Pages[0], QStringLiteral("CollectionByInsurancePage"));
    Texts = ReportTexts(Pages[0]);
    for (const char *Text : {"Collection Report By Insurance Balance", "Sorted by Insurance Name",
                             "Prairie Mutual Health", "Resp. Party", "Family Insurance Balance",
                             "Claim ID", "Owed by Ins.", "Number of Insurance"})
        EXPECT_TRUE(Texts.contains(QLatin1String(Text))) << Text;
    // Checked before the skip below, which would end the test and leave stray messages unnoticed.
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();

    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed (scripts/setup installs them)";
    // PrintedTexts gives an empty list when no file is written in time, so the checks below fail
    // rather than pass. Joining the texts lets a phrase be found inside a longer line.
    const QString Print = PrintedTexts(Options->bbnPrint).join(u'\n');
    EXPECT_TRUE(Print.contains(u"Number of Insurance")) << Print.toStdString();
    EXPECT_TRUE(Print.contains(u"Prairie Mutual Health"));
}

TEST_F(CollectionReports, WithoutTheViewRightNeitherWindowOpens) {
    const std::pair<const char *, const char *> Reports[] = {
        {"Collection Report", CollectionItem}, {"Credit Balances", CreditBalanceItem}};
    for (const auto &[Key, Item] : Reports) {
        SetRight(QLatin1String(Key), 0);
    }
    LogInWithMainForm(false);
    for (const auto &[Key, Item] : Reports) {
        // RunItem does not return normally here: the user answers one message box and EAbort then
        // ends the call. The exception is caught inside the lambda, so the box's text can still be
        // read.
        const QStringList Boxes = AnsweredBoxes([&] { EXPECT_THROW(RunItem(Item), EAbort); });
        ASSERT_EQ(Boxes.size(), 1) << Key;
        EXPECT_TRUE(Boxes[0].startsWith(u"You do not have permission to do this task."));
    }
    // Windows waiting to be deleted have to go first, or Last could still find one that was
    // already given up.
    FreeReleased();
    EXPECT_EQ(Last<TfrmCollectionReportOptions>(), nullptr);
    EXPECT_EQ(Last<TfrmCreditBalanceOptions>(), nullptr);
    // Other tests here open the same two windows, so the rights are given back.
    for (const auto &[Key, Item] : Reports)
        Grant(QLatin1String(Key), 0);
}

// -- the credit balances -------------------------------------------------------------------------

TEST_F(CollectionReports, CreditsStartBelowHalfACentAndAPatientOfBothStagesHasOneRow) {
    LogInAsAdmin();
    // Two fees of Noah's: owed -0.004 (no credit) and -0.006 (a credit).
    Exec(QStringLiteral("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                        "TransactionDate, LinkedTransactionID, DetailID, TransactionAmount, "
                        "DoctorID, PostStatus) VALUES (4801, 'B', 8, 45000, 0, 1, 100, 1, 'P'), "
                        "(4802, 'B', 8, 45001, 0, 1, 100, 1, 'P')"));
    // Amounts are in ten-thousandths: -40 is -0.0040 and -60 is -0.0060, one on each side of the
    // limit of -0.005.
    Exec(QStringLiteral("INSERT INTO TranPaid (TransactionID, PatientOwes, InsuranceOwes) VALUES "
                        "(4801, -40, 0), (4802, -60, 0)"));
    using S = TCreditBalancesToShow;
    TfrmCreditBalance Report(nullptr);
    QList<int> Stages;
    TCreditBalanceCriteria C;
    // Collect reports each stage to the callback as it reaches it. Stage 1 goes through the
    // charges, stage 2 through unapplied payments.
    ASSERT_TRUE(Report.Collect(C, [&Stages](int Stage) { Stages << Stage; }, {}));
    EXPECT_EQ(Stages, (QList<int>{1, 2}));
    const QStringList Details =
        Table(*Report.cdsDetails, {"PatientID", "TransactionID", "TransactionBalancePat"});
    // At two decimals -0.004 would print as -0.00, so that is the text a wrongly listed fee would
    // leave; -0.006 rounds to -0.01.
    EXPECT_FALSE(Details.contains(QStringLiteral("8|4801|-0.00"))) << "above -0.005";
    EXPECT_TRUE(Details.contains(QStringLiteral("8|4802|-0.01")))
        << Details.join(u' ').toStdString();
    // Ruth: her unapplied cash (stage 2) and her overpaid fee (stage 1), one patient row, the
    // details by date.
    EXPECT_EQ(Table(*Report.cdsReport, {"PatientID"}).count(QStringLiteral("11")), 1);
    Report.cdsDetails->SetFilter(QStringLiteral("PatientID = 11"));
    Report.cdsDetails->SetFiltered(true);
    // The payment has the lower id by chance of the data; the order tested is the date.
    EXPECT_EQ(
        Table(*Report.cdsDetails, {"TransactionID", "TransactionType", "TransactionTypeName"}),
        (QStringList{"2|P|Payment", "5304|B|Charge"}));
    Report.cdsDetails->SetFiltered(false);

    // The callback of the second report adds to the same list, so the stages of the first are
    // dropped.
    Stages.clear();
    C.Show = S::InsuranceOnly;
    TfrmCreditBalance Insurance(nullptr);
    Insurance.Collect(C, [&Stages](int Stage) { Stages << Stage; }, {});
    EXPECT_EQ(Stages, QList<int>{1}) << "insurance credits only: stage 1 of 2";
    EXPECT_TRUE(Insurance.cdsReport->IsEmpty());
}

TEST_F(CollectionReports, TheCreditBalanceWindowPreviewsTotalsAndKeepsItsChoices) {
    LogInWithMainForm();
    RunItem(CreditBalanceItem);
    auto *Options = Last<TfrmCreditBalanceOptions>();
    ASSERT_NE(Options, nullptr);
    EXPECT_TRUE(Options->rdoBoth->isChecked());
    Grab(Options, QStringLiteral("CreditBalanceOptions"));
    QTest::mouseClick(Options->rdoSortPatientName, Qt::LeftButton, {}, QPoint(6, 6));
    const QList<TRptDocument> Pages = PreviewClick(Options->bbnPreview);
    ASSERT_EQ(Pages.size(), 1);
    SavePage(Pages[0], QStringLiteral("CreditBalancePage"));
    const QStringList Texts = ReportTexts(Pages[0]);
    // A heading may be broken over lines into several texts; joined with blanks, "Unique" and "ID"
    // are found as "Unique ID".
    for (const char *Text : {"Credit Balances", "All Dates", "Patient and insurance credits",
                             "Unique ID", "Chart Number", "Pat Balance", "Ins Balance",
                             "Grand Totals", "Payment", "Charge", "Kowalski, Ruth Ann"})
        EXPECT_TRUE(Texts.contains(QLatin1String(Text)) ||
                    Texts.join(u' ').contains(QLatin1String(Text)))
            << Text;
    // Picked after the preview and with no further run, so finding it in the reopened window shows
    // that closing alone keeps the choices.
    QTest::mouseClick(Options->rdoPatientOnly, Qt::LeftButton, {}, QPoint(6, 6));
    Options->Close();
    FreeReleased();
    RunItem(CreditBalanceItem);
    Options = Last<TfrmCreditBalanceOptions>();
    ASSERT_NE(Options, nullptr);
    EXPECT_TRUE(Options->rdoPatientOnly->isChecked());
    EXPECT_TRUE(Options->rdoSortPatientName->isChecked());
    // The choices outlive the window, so both are put back to the state an opening is expected to
    // start with. They are kept when TearDown closes the window.
    QTest::mouseClick(Options->rdoBoth, Qt::LeftButton, {}, QPoint(6, 6));
    QTest::mouseClick(Options->rdoSortUniqueID, Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

// -- the estimate --------------------------------------------------------------------------------

TEST_F(CollectionReports, AnEstimateLeavesOutALineWithoutItsTreatmentAndAnUnknownOneShowsNothing) {
    LogInWithMainForm();
    TfrmEstimateReport Report(nullptr);
    ASSERT_TRUE(Report.Fill(5306));
    // The estimate's own amount stays 325.00 although the lines listed below add up to 250.00: it
    // is not recomputed from the lines that remain.
    EXPECT_EQ(Table(*Report.cdsEstimate, {"TransactionAmount", "PatientName", "TransactionID"}),
              QStringList{"325.00|Alvarez, Leo|5306"});
    // A line's total is quantity times amount: 2 x 50.00 = 100.00.
    EXPECT_EQ(Table(*Report.cdsDetails, {"ProcedureID", "Quantity", "Amount", "Total"}),
              (QStringList{"2|1|150.00|150.00", "3|2|50.00|100.00"}));
    EXPECT_FALSE(Report.Fill(0));
    EXPECT_FALSE(Report.Fill(987654));

    // The Estimates tab's entry and the report item both preview it.
    TReportCapture Capture;
    // Capture exists before this call, so it is in place when the preview arrives.
    BillingNeighbourWindows().Open(QLatin1String(BillingWindows::EstimateReport),
                                   BillingWindowArgs({{"TransactionID", QStringLiteral("5306")}}));
    ASSERT_TRUE(WaitFor([&] { return !Capture.Previews.isEmpty(); }, 5000));
    SavePage(Capture.Previews[0], QStringLiteral("EstimatePage"));
    const QStringList Texts = ReportTexts(Capture.Previews[0]);
    for (const char *Text : {"Estimate", "Date", "Patient", "Provider", "Amount", "Code",
                             "Procedure", "Quantity", "Total", "$325.00", "Alvarez, Leo"})
        EXPECT_TRUE(Texts.contains(QLatin1String(Text))) << Text;
    // Emptied so that the count at the end covers the two item runs alone.
    Capture.Previews.clear();
    BillingPlugIn()->ExecuteItem(QLatin1String(ZOLTPlugInItemTypes::Reports),
                                 QLatin1String(EstimateItem), QStringLiteral("TRANSACTIONID=x"));
    // Parameters come one to a line as NAME=value, and the transaction is found although another
    // one stands before it.
    BillingPlugIn()->ExecuteItem(QLatin1String(ZOLTPlugInItemTypes::Reports),
                                 QLatin1String(EstimateItem),
                                 QStringLiteral("DENTAL=F\nTRANSACTIONID=5306"));
    ASSERT_TRUE(WaitFor([&] { return !Capture.Previews.isEmpty(); }, 5000));
    // The wait above ends with the first preview; this pause gives a second one, from the run with
    // "x", time to arrive and be counted.
    QTest::qWait(300);
    EXPECT_EQ(Capture.Previews.size(), 1) << "not a number is 0, which shows nothing";
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}
