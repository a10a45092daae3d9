// The Daysheet against KVLocalServer's demo practice: the descriptions and sums by kind, the
// kind filter, the three passes listing each transaction once, new patients counted once, and
// the window as a user works it: previewed, printed to PDF and read back, "Lock Trans".
#include "BillingReportsSuite.h"

#include "uBillingReports.h"
#include "uDaysheet.h"
#include "uLockTransactions.h"
#include "uReportSql.h"
#include "uZOLTRichViewEditSubform.h"

#include "UI/RichViewEdit.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/DateTime.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QStandardPaths>
#include <QKeyEvent>
#include <QTabWidget>

namespace {

constexpr const char *DaysheetItem = "0C3864C280CC48FCA57EF69F777C1F2D";

// Calls DaysheetDescription directly on hand-built entries, with no database. The function both
// returns the text and adds the amount to the totals passed in, so each case checks the two
// results of one call.
TEST(DaysheetDescription, EachKindDescribesItselfAndAddsToItsOwnSums) {
    struct TCase {
        TDaysheetEntry Entry;
        bool Mask;
        const char *Text;
        // A pointer to member lets a row of the table name the sum its amount must land in, so one
        // loop can check a different total for each case.
        Currency TDaysheetTotals::*Sum;
    };
    // Builds a payment of -60, since payments are held as negative amounts. Linked decides between
    // an applied payment (9 here) and an unapplied one (0), which is worded "Unapplied or
    // Pre-Payment".
    const auto Payment = [](const char *Type, const char *Number, const char *Auth,
                            const char *InsType, int Linked) {
        TDaysheetEntry E;
        E.Kind = QStringLiteral("P");
        E.Amount = Currency(-60);
        E.LinkedTransactionID = Linked;
        E.PaymentType = QLatin1String(Type);
        E.PaymentNumber = QLatin1String(Number);
        E.Authorization = QLatin1String(Auth);
        E.InsurancePaymentType = QLatin1String(InsType);
        return E;
    };
    TDaysheetEntry WriteOff;
    WriteOff.Kind = QStringLiteral("W");
    WriteOff.Amount = Currency(-60);
    WriteOff.WriteOffType = QStringLiteral("S");
    WriteOff.Detail = QStringLiteral("Small balance");
    // For an insurance payment the type picks the suffix and the sum: E is EFT, C is credit card,
    // empty is check. With masking on, a 16-digit card number becomes twelve X and its last four
    // digits, while "123" is too short to hide and stays as it is. The same card with masking off
    // comes out in full.
    const TCase Cases[] = {
        {Payment("I", "EFT-20931", "", "E", 9), true, "Payment - Insurance: EFT-20931 - EFT",
         &TDaysheetTotals::InsuranceEFT},
        {Payment("I", "5500", "", "C", 9), true, "Payment - Insurance: 5500 - Credit Card",
         &TDaysheetTotals::InsuranceCreditCards},
        {Payment("I", "778812", "", "", 9), true, "Payment - Insurance: 778812 - Check",
         &TDaysheetTotals::InsuranceChecks},
        {Payment("", "", "", "", 0), true, "Unapplied or Pre-Payment - Cash",
         &TDaysheetTotals::Cash},
        {Payment("H", "5512", "", "", 9), true, "Payment - Check: 5512", &TDaysheetTotals::Checks},
        {Payment("C", "4111111111111111", "A7Q2", "", 9), true,
         "Payment - Credit Card: XXXXXXXXXXXX1111 Auth: A7Q2", &TDaysheetTotals::CreditCards},
        {Payment("C", "4111111111111111", "A7Q2", "", 9), false,
         "Payment - Credit Card: 4111111111111111 Auth: A7Q2", &TDaysheetTotals::CreditCards},
        {Payment("C", "123", "9", "", 9), true, "Payment - Credit Card: 123 Auth: 9",
         &TDaysheetTotals::CreditCards},
        {WriteOff, true, "Write Off: Small Debt - Small balance", &TDaysheetTotals::WriteOffs},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.Text);
        // Fresh totals for each case: with shared ones a second card payment would read -120
        // instead of -60.
        TDaysheetTotals Totals;
        EXPECT_EQ(DaysheetDescription(C.Entry, C.Mask, Totals), QLatin1String(C.Text));
        EXPECT_EQ(Totals.*C.Sum, Currency(-60));
        // A payment counts twice, in the sum of its own kind and in Payments. The write-off, also
        // -60, must leave Payments at zero.
        EXPECT_EQ(Totals.Payments, C.Entry.Kind == u"P" ? Currency(-60) : Currency());
    }
    // A claim has a description, but its -60 must not reach the money totals. The three sums are
    // added together so that an amount leaking into one of them shows up as a non-zero result.
    TDaysheetEntry Claim;
    Claim.Kind = QStringLiteral("I");
    Claim.Amount = Currency(-60);
    TDaysheetTotals None;
    EXPECT_EQ(DaysheetDescription(Claim, true, None), QStringLiteral("Insurance Claim"));
    EXPECT_EQ(None.Payments + None.Charges + None.InsuranceChecks, Currency());
}

// Checks the SQL as text, without running it. With all kinds ticked the filter list is empty and
// the query has no kind condition at all.
TEST(DaysheetKinds, AllKindsNeedNoFilterAndTheOthersKeepTheirOrder) {
    TDaysheetCriteria All;
    EXPECT_TRUE(TDaysheetData::KindFilter(All).isEmpty());
    EXPECT_FALSE(TDaysheetData::PassSql(All, 0).Text().contains(u"json_each"));
    TDaysheetCriteria NoMisc;
    NoMisc.MiscCharges = false;
    // Dropping the miscellaneous charges removes B and leaves the other four in their fixed order,
    // which the bound JSON text below depends on.
    EXPECT_EQ(TDaysheetData::KindFilter(NoMisc), (QStringList{"V", "P", "A", "W"}));
    const TReportSql Sql = TDaysheetData::PassSql(NoMisc, 2);
    EXPECT_TRUE(
        Sql.Text().contains(u"AND Trans.TransactionType IN (SELECT value FROM json_each(:RptP3))"))
        << Sql.Text().toStdString();
    // The kinds travel as one JSON array in a single parameter, and json_each unpacks it into rows
    // for the IN. The SQL text therefore stays the same however many kinds are chosen.
    EXPECT_EQ(Sql.Value(QStringLiteral("RptP3")).toString(),
              QStringLiteral("[\"V\",\"P\",\"A\",\"W\"]"));
}

class Daysheet : public TBillingReportsSuite {
protected:
    // Adds today's rows on top of the demo data. Today is a SQL expression for local midnight as a
    // day number: the Julian day less 2415018.5, which is the scale TDateTime uses, so it equals
    // Date() in the tests.
    void SetUp() override {
        TBillingReportsSuite::SetUp();
        // Each test starts from the window's defaults.
        Exec(QStringLiteral("DELETE FROM ConfigStore WHERE ConfigName = 'TfrmDaysheetOptions'"));
        // A payment not applied to a charge but carrying a line of today: passes 0 and 1 both
        // find it. A patient made at 14:00 today with three fees of two providers.
        const QString Today = QStringLiteral("julianday('now', 'localtime', 'start of day') - "
                                             "2415018.5");
        // Amounts are whole ten-thousandths: -400000 is -40.00 and 100000 is 10.00. The single arg
        // call replaces all four %1 markers. The three B rows belong to patient 2590, two under
        // provider 1 and one under provider 2.
        Exec(QStringLiteral("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                            "TransactionDate, LinkedTransactionID, DetailID, TransactionAmount, "
                            "DoctorID, LocationID, PostStatus, UserID) VALUES "
                            "(2590, 'P', 9, %1, 0, 2508, -400000, 2, 1, 'P', 1), "
                            "(2591, 'B', 2590, %1, 0, 2501, 100000, 1, 1, 'P', 1), "
                            "(2592, 'B', 2590, %1, 0, 2501, 100000, 2, 1, 'P', 1), "
                            "(2593, 'B', 2590, %1, 0, 2501, 100000, 1, 1, 'P', 1)")
                 .arg(Today));
        // The line repeats the date and amount of payment 2590. As two passes reach that payment,
        // it would be listed twice if the fill did not keep transactions unique.
        Exec(QStringLiteral("INSERT INTO SubTrans (SubTransactionID, TransactionID, "
                            "TransactionType, DetailID, LinkedSubTransactionID, "
                            "SubTransactionAmount, SubTransactionDate) VALUES "
                            "(2590, 2590, 'P', 0, 0, -400000, %1)")
                 .arg(Today));
        // 14.0 / 24 puts the creation time 0.583 of a day after midnight, so the patient is
        // counted as new only if the range covers the whole of its last day and not just its
        // midnight.
        Exec(QStringLiteral("INSERT INTO Patients (PatientID, FirstName, LastName, Sex, "
                            "CreatedDate) VALUES (2590, 'Ünal', 'Şahin', 'M', %1 + 14.0 / 24)")
                 .arg(Today));
    }
    // Deletes by the same fixed IDs that SetUp inserts. A row added there needs an ID inside these
    // ranges, or a delete of its own, or it stays behind for later tests.
    void TearDown() override {
        Exec(QStringLiteral("DELETE FROM SubTrans WHERE SubTransactionID = 2590"));
        Exec(QStringLiteral("DELETE FROM Trans WHERE TransactionID BETWEEN 2590 AND 2593"));
        Exec(QStringLiteral("DELETE FROM Patients WHERE PatientID = 2590"));
        TBillingReportsSuite::TearDown();
    }
    // Runs the report item and lets pending events through before looking for the window. Callers
    // assert that the result is not null before they use it.
    TfrmDaysheetOptions *Open() {
        RunItem(DaysheetItem);
        QCoreApplication::processEvents();
        return Last<TfrmDaysheetOptions>();
    }
};

} // namespace

// Fills the data module directly, without the window, for a range of a single day: start and end
// are both today.
TEST_F(Daysheet, ThePassesListEachTransactionOnceWithItsAmount) {
    LogInAsAdmin();
    TDaysheetData Data;
    TDaysheetCriteria C;
    C.StartDate = Date();
    C.EndDate = Date();
    ASSERT_TRUE(Data.Fill(C, {}));
    QStringList Listed;
    // Turns each row into "ID=amount", for example "2590=-40.00", so that a wrong amount, a
    // missing row and a repeated row all show in one comparison.
    for (Data.cdsDaysheet->First(); !Data.cdsDaysheet->Eof(); Data.cdsDaysheet->Next())
        Listed << Data.cdsDaysheet->FieldByName(QStringLiteral("TransactionID"))->AsString() +
                      u'=' +
                      Data.cdsDaysheet->FieldByName(QStringLiteral("TransactionAmount"))
                          ->AsCurrency()
                          .ToString(2);
    // Sorting makes the check independent of the order in which the passes add rows. Sorting as
    // text is enough because the IDs all have four digits.
    Listed.sort();
    EXPECT_EQ(Listed, (QStringList{"2506=230.00", "2507=-10.00", "2508=-20.00", "2509=-15.00",
                                   "2510=-60.00", "2511=-40.00", "2512=-25.00", "2513=-5.00",
                                   "2514=-30.00", "2515=-5.00", "2516=-7.50", "2517=18.00",
                                   "2590=-40.00", "2591=10.00", "2592=10.00", "2593=10.00"}));
    // The visit's two lines with their procedures.
    EXPECT_EQ(Data.cdsVisitDetails->RecordCount(), 2);

    // Fills the same object again, so the second result must replace the sixteen rows of the
    // first. Provider 1's rows today are the fees 2591 and 2593, both of kind B, so leaving out
    // that kind leaves nothing.
    C.MiscCharges = false;
    C.DoctorID = 1;
    ASSERT_TRUE(Data.Fill(C, {}));
    EXPECT_EQ(Data.cdsDaysheet->RecordCount(), 0) << "provider 1 had only fees today";
}

// Follows the default options through to the page, then prints once more with one kind switched
// off and reads that output back.
TEST_F(Daysheet, APreviewDescribesEachRowSumsTheDayAndCountsANewPatientOnce) {
    LogInWithMainForm();
    TfrmDaysheetOptions *Options = Open();
    ASSERT_NE(Options, nullptr);
    EXPECT_EQ(Options->Caption(), QStringLiteral("Transaction List / Daysheet Options"));
    EXPECT_TRUE(Options->chkMaskCreditCardNumbers->isChecked()) << "masked unless asked";
    EXPECT_TRUE(Options->bbnLockTrans->isVisible());
    Grab(Options, QStringLiteral("DaysheetOptions"));
    const QList<TRptDocument> Pages = PreviewClick(Options->bbnPreview);
    // Asserted rather than expected, because the lines below index the first page.
    ASSERT_EQ(Pages.size(), 1);
    SavePage(Pages[0], QStringLiteral("DaysheetPage"));
    const QStringList Texts = ReportTexts(Pages[0]);
    // A long description wraps onto a second line.
    const QString Joined = Texts.join(u' ');
    // A help for diagnosis: with KV_DUMP set in the environment, the page's texts are written to
    // the console, separated by bars.
    if (qEnvironmentVariableIsSet("KV_DUMP"))
        std::printf("%s\n", qPrintable(Texts.join(u'|')));
    for (const char *Text : {"Daysheet",
                             "All Providers",
                             "All Locations",
                             "All Patients",
                             "All Users",
                             "All Transaction Types",
                             "Date",
                             "Patient",
                             "Provider",
                             "Description",
                             "Amount",
                             "Visit",
                             "Payment - Cash",
                             "Payment - Check: 5512",
                             "Payment - Credit Card: XXXXXXXXXXXX1111 Auth: A7Q2",
                             "Payment - Insurance: EFT-20931 - EFT",
                             "Unapplied or Pre-Payment - Check: 6001",
                             "Adjustment: Prompt-pay discount",
                             "Write Off: Small Debt - Small balance",
                             "Charge: Copy of medical records",
                             "Grand Totals",
                             "Insurance: EFT",
                             "denotes new patient between report dates"})
        EXPECT_TRUE(Texts.contains(QLatin1String(Text)) || Joined.contains(QLatin1String(Text)))
            << Text;
    // Returns the text that follows a caption on the page, which is the figure printed beside it.
    // An absent caption gives index -1, so the first text of the page comes back and the
    // comparison fails; past the end, value() gives an empty string.
    const auto After = [&](const char *Caption) {
        return Texts.value(Texts.indexOf(QLatin1String(Caption)) + 1);
    };
    EXPECT_EQ(After("Insurance: EFT"), QStringLiteral("$60.00")) << "sign reversed";
    EXPECT_EQ(After("Number of Visits"), QStringLiteral("1"));
    // The rows 2591 to 2593 all belong to patient 2590, under two providers, so counting rows
    // would give 3 and counting per provider 2.
    EXPECT_EQ(After("New Patients"), QStringLiteral("1")) << "three rows, one new patient";
    EXPECT_FALSE(Joined.contains(u"4111111111111111"));
    EXPECT_FALSE(Joined.contains(u"Totals for ")) << "no provider groups without grouping";

    // The printed output is checked as text taken from the PDF, which needs pdftotext. Everything
    // above has already run by then, and a failure there still counts even if the rest is skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed (scripts/setup installs them)";
    // The click is placed near the left edge, on the box itself. Without a position QTest clicks
    // the centre of the widget, which in a wide check box can lie beyond its label and change
    // nothing.
    QTest::mouseClick(Options->chkMiscCharges, Qt::LeftButton, {}, QPoint(6, 6));
    const QString Printed = PrintedTexts(Options->bbnPrint).join(u'\n');
    // The heading names the four remaining kinds in the order of the filter: V, P, A, W.
    EXPECT_TRUE(Printed.contains(u"Specific Transactions: Visit, Payment, Adjustment, Write Off"))
        << Printed.toStdString();
    EXPECT_TRUE(Printed.contains(u"- EFT")) << Printed.toStdString();
    EXPECT_FALSE(Printed.contains(u"Copy of medical records"));
}

// Covers the paths that produce no report: the button leading to another dialog, and two sets of
// criteria the window turns down.
TEST_F(Daysheet, LockTransOpensTheLockDialogAndBadCriteriaRunNothing) {
    LogInWithMainForm();
    TfrmDaysheetOptions *Options = Open();
    ASSERT_NE(Options, nullptr);
    QTest::mouseClick(Options->bbnLockTrans, Qt::LeftButton);
    TfrmLockTransactions *Lock = Last<TfrmLockTransactions>();
    ASSERT_NE(Lock, nullptr);
    Lock->Close();
    // Lets the closed dialog be freed before the test goes on; Lock must not be used after this.
    FreeReleased();

    for (QCheckBox *Kind : {Options->chkVisits, Options->chkPayments, Options->chkWriteOffs,
                            Options->chkAdjustments, Options->chkMiscCharges})
        Kind->setChecked(false);
    // With no kind ticked there is nothing to list, so the click must bring no preview.
    EXPECT_TRUE(PreviewClick(Options->bbnPreview, 500).isEmpty());
    // One kind is ticked again so that the missing patient is the sole reason left for the next
    // preview not to run.
    Options->chkVisits->setChecked(true);
    QTest::mouseClick(Options->rdoSpecificPatient, Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_TRUE(PreviewClick(Options->bbnPreview, 500).isEmpty()) << "no patient chosen";
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

// Grouping adds a totals block for each provider, and the accounts receivable option adds a
// balance to each block and one for the whole practice.
TEST_F(Daysheet, GroupedByProviderEachGroupHasItsTotalsAndTheAccountsReceivable) {
    LogInWithMainForm();
    TfrmDaysheetOptions *Options = Open();
    ASSERT_NE(Options, nullptr);
    QTest::mouseClick(Options->rdoGroupByProvider, Qt::LeftButton, {}, QPoint(6, 6));
    Options->chkTotalAR->setChecked(true);
    const QList<TRptDocument> Pages = PreviewClick(Options->bbnPreview);
    ASSERT_EQ(Pages.size(), 1);
    SavePage(Pages[0], QStringLiteral("DaysheetByProviderPage"));
    const QStringList Texts = ReportTexts(Pages[0]);
    const qsizetype Whitfield = Texts.indexOf(QStringLiteral("Totals for Whitfield, Helen R"));
    const qsizetype Okoye = Texts.indexOf(QStringLiteral("Totals for Okoye, Samuel"));
    // Both positions are asserted first because a missing heading gives -1, which would satisfy
    // the order check below.
    ASSERT_GE(Whitfield, 0);
    ASSERT_GE(Okoye, 0);
    // Provider 1 before provider 2.
    EXPECT_LT(Whitfield, Okoye);
    EXPECT_TRUE(Texts.contains(QStringLiteral("Grouped by Provider")));
    // The count compares whole texts, so it finds one line for each of the two providers and does
    // not take in "Total A/R".
    EXPECT_EQ(Texts.count(QStringLiteral("Provider's A/R")), 2);
    EXPECT_TRUE(Texts.contains(QStringLiteral("Total A/R")));
    // The practice's whole ledger, whatever the dates: posted, without claims.
    const Currency All = Currency::FromRaw(
        Rows(QStringLiteral("SELECT Sum(TransactionAmount) FROM Trans WHERE PostStatus = 'P' "
                            "AND TransactionType NOT IN ('I', 'E')"))
            .value(0)
            .toLongLong());
    // The sum from SQL is in ten-thousandths and goes through FromRaw unchanged, then through the
    // report's own money format, so the two sides compare as text.
    EXPECT_EQ(Texts.value(Texts.indexOf(QStringLiteral("Total A/R")) + 1), BillingReportMoney(All));
}

// Types into the note editor as a user would and checks that the text reaches the printed page,
// after the totals.
TEST_F(Daysheet, TheNoteTypedOnItsTabPrintsAtTheEnd) {
    LogInWithMainForm();
    TfrmDaysheetOptions *Options = Open();
    ASSERT_NE(Options, nullptr);
    Options->pgeMain->setCurrentIndex(1);
    // The click goes to the viewport, since that is the child widget which receives mouse events
    // in a scroll area, while the keys below go to the editor itself.
    QTest::mouseClick(Options->frmNote->rveMain->viewport(), Qt::LeftButton);
    QTest::keyClicks(Options->frmNote->rveMain, QStringLiteral("Deposit taken by J"));
    // A key whose text is not ASCII, as a keyboard layout sends it.
    QKeyEvent Press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ü"));
    // sendEvent handles the event before it returns, so an event on the stack is fine; postEvent
    // would take ownership and delete it. With an unknown key code, the editor has just the
    // event's text to insert.
    QApplication::sendEvent(Options->frmNote->rveMain, &Press);
    QTest::keyClicks(Options->frmNote->rveMain, QStringLiteral("rgen"));
    const QList<TRptDocument> Pages = PreviewClick(Options->bbnPreview);
    ASSERT_EQ(Pages.size(), 1);
    const QString Joined = ReportTexts(Pages[0]).join(u' ');
    // The name was typed in three steps, "J", "ü" and "rgen". Finding it as one word shows that
    // the middle key was inserted at the cursor and that typing went on after it.
    EXPECT_TRUE(Joined.contains(u"Deposit taken by Jürgen")) << Joined.toStdString();
    EXPECT_LT(Joined.indexOf(u"Grand Totals"), Joined.indexOf(u"Deposit taken"));
}
