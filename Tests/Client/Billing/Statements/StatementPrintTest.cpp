// The printed statement against KVLocalServer with the demo practice and the product's login: a
// statement set of its own (three statements in two batches) shows the layout rules, and prints
// through the printer seam show that the billing history and the printed mark are written only
// after a print job succeeded, by the server, which checks the right itself.
#include "BillingSuite.h"
#include "ReportCapture.h"
#include "WaitFor.h"
#include "../../../Platform/Report/ReportTestSupport.h"

#include "uStatement.h"

#include "KVSvrBilling_Intf.h"
#include "uZOLTForm.h"
#include "uZOLTPrinterOptions.h"
#include "uZOLTReport.h"
#include "uZOLTROSvcClientDataModule.h"

#include "RTL/FormatUtils.h"
#include "Report/QuickRpt.h"
#include "Report/ReportRender.h"
#include "UI/frxPreview.h"

#include <QDate>
#include <QPointer>
#include <QTest>

// Named: the test shares a unity batch with the statement builder's.
namespace StatementPrintTest {

// Turns a calendar date into the day count that TDateTime and the date columns here use, counted
// from 30 December 1899 as day 0. 1 January 1900 gives 2 and 31 January 2026 gives 46053.
int Day(int Y, int M, int D) {
    return int(QDate(1899, 12, 30).daysTo(QDate(Y, M, D)));
}

// The ids must stay clear of the demo practice's own set 1, because WriteSets deletes whatever
// rows carry them before it inserts.
constexpr int SetID = 9501;
constexpr int ReceiptSetID = 9502;
// Each pair is a table and the column in it that holds the set's id; StateInf alone names that
// column differently. WriteSets builds its deletes from the pairs, so a further table filled there
// needs its pair here, or its rows pile up with each call.
const char *const Tables[][2] = {{"StateInf", "StateInformationID"}, {"StateBat", "StatementID"},
                                 {"StatePat", "StatementID"},        {"StateDet", "StatementID"},
                                 {"StateDia", "StatementID"},        {"StatePrc", "StatementID"},
                                 {"StateInR", "StatementID"}};

// Neither text is contained in the other, so a page showing the 60 day text can still be checked
// for the absence of the plain one.
const QString Dunning6190 = QStringLiteral("Your account is 60 days past due.");
const QString Dunning3160 = QStringLiteral("Your account is past due.");

// Reaches the billing history service directly, past the statement code, so that a test can call
// the server as whichever user is logged in and see the server's own answer.
class THistoryClient : public TZOLTROSvcClientDataModule {
public:
    TInterfacePtr<IBillingHistorySvc> History() const { return Svc<IBillingHistorySvc>(); }
};

// Fails the job when it reaches its third page, as a printer that jams there.
class TJammedPrinter : public TRptPrinter {
public:
    QStringList PrinterNames() const override { return {QStringLiteral("Jammed")}; }
    int DefaultPrinterIndex() const override { return 0; }
    // Pages count from 1, and a document of one or two pages goes through without an error. A test
    // that wants the failure therefore has to print at least three pages, which the set gives only
    // with both batches.
    void Print(const TRptDocument &Document, const TRptPrintJob &) override {
        for (int Page = 1; Page <= Document.Pages.size(); ++Page)
            if (Page == 3)
                throw EReportPagesError(QStringLiteral("The printer stopped on page 3."));
    }
};

// Stands in for the statement options window, which message 64 goes to by its class name.
class TfrmStatementOptions : public TfrmZOLTForm {
public:
    using TfrmZOLTForm::TfrmZOLTForm;
    // Keeps the message number and its first parameter as one string, for instance "64:9501", so a
    // test can compare the whole list and notice a missing or repeated message as well.
    void HandMessage(TObject *, int Msg, TZOLTMessageParam Param1, TZOLTMessageParam) override {
        Messages << QStringLiteral("%1:%2").arg(Msg).arg(Param1);
    }
    QStringList Messages;
};

// STATESET and Office are changed once for the whole suite, while the two statement sets are
// written again before every test. A test may therefore spoil the sets freely, but has to put back
// by itself what it changes in STATESET or Office.
class StatementPrint : public TBillingSuite {
protected:
    static void SetUpTestSuite() {
        TBillingSuite::SetUpTestSuite();
        // Everything optional is switched on, so that a layout case finding something absent can
        // put it down to the rule under test. The 30 suppress days are set against Ann's payment,
        // which lies 10 days before the statement date.
        Exec(QStringLiteral("UPDATE STATESET SET SHOWDIAGNOSIS = 'T', SHOWPROCEDURES = 'T', "
                            "SHOWPATIENTAGING = 'T', SUPPRESSDUNNINGDAYS = 30, PHONENUMBER = NULL "
                            "WHERE STATESETID = 1"));
        // Two cards are accepted and two are not, so one page can show both that accepted cards
        // print and that the others stay away. Suite 200 is the second street line that the phone
        // position test removes and puts back.
        Exec(QStringLiteral("UPDATE Office SET Street2 = 'Suite 200', AcceptCreditCards = 'T', "
                            "AcceptVisa = 'T', AcceptMasterCard = 'T', AcceptDiscover = 'F', "
                            "AcceptAmericanExpress = 'F', CVVREQUIRED = 'T'"));
        // The charges' responsibility rows: the visit has two, the other charge one, the third
        // visit none.
        Exec(QStringLiteral("INSERT INTO SubTrans (SubTransactionID, TransactionID, "
                            "TransactionType) VALUES (9801, 9701, 'I'), (9802, 9701, 'P'), "
                            "(9803, 9704, 'P')"));
    }

    // The base comes first and the login follows; the sets are written last, so each test starts
    // with unprinted batches and an administrator logged in.
    void SetUp() override {
        TBillingSuite::SetUp();
        LogInAsAdmin();
        WriteSets();
    }
    // Released objects are freed while what the base set up still stands, so nothing left over
    // from a test is destroyed after the base's own teardown.
    void TearDown() override {
        FreeReleased();
        TBillingSuite::TearDown();
    }

    // The sets afresh: 9501 (three statements, batches 1 and 2) and the receipt set 9502.
    static void WriteSets() {
        // Clearing before inserting makes the function repeatable, which SetUp and LayoutCases
        // rely on; without it a second call would double the rows and the sums. The two strings
        // fill %1 and %2 in one step, and the later arg then fills the lowest marker left, %3.
        for (const int Set : {SetID, ReceiptSetID})
            for (const auto &T : Tables)
                Exec(QStringLiteral("DELETE FROM %1 WHERE %2 = %3")
                         .arg(QLatin1String(T[0]), QLatin1String(T[1]))
                         .arg(Set));
        // The values go in by position and depend on the table's column order. Only 9501 gets a
        // StateInf row; tests that need an individual set delete it again.
        Exec(QStringLiteral("INSERT INTO StateInf VALUES (%1, %2, 3, 2, 'P')")
                 .arg(SetID)
                 .arg(Day(2026, 1, 31)));
        // Both batches of 9501 start as not printed, which is what lets the print tests tell a
        // mark written by the server from one that was there before.
        Exec(QStringLiteral("INSERT INTO StateBat (StatementID, StatementBatchID, "
                            "NumberOfStatements, BatchDescription, Printed) VALUES (%1, 1, 2, "
                            "'Able, Ann - Baker, Bob', 'F'), (%1, 2, 1, 'Cole, Cal - Cole, Cal', "
                            "'F'), (%2, 1, 1, 'Able, Ann - Able, Ann', 'F')")
                 .arg(SetID)
                 .arg(ReceiptSetID));
        // Ann paid ten days before the statement date, Bob never; Cal's visit is private.
        for (const int Set : {SetID, ReceiptSetID})
            Exec(QStringLiteral(
                     "INSERT INTO StatePat (StatementID, ResponsiblePatientID, StatementCount, "
                     "StatementBatchID, Street, Street2, City, State, Zipcode, PatientBalance, "
                     "InsuranceBalance, Aging030, Aging3160, Aging6190, Aging91120, "
                     "Aging121Plus, FirstName, MiddleName, LastName, PrintStatement, "
                     "LastPatientPaymentDate) VALUES "
                     "(%1, 9601, 1, 1, '1 Elm Street', 'Apt 2', 'Springfield', 'IL', "
                     "'627010400', 1500000, 400000, 500000, 1000000, 0, 0, 0, 'Ann', 'B', "
                     "'Able', 'T', %2)")
                     .arg(Set)
                     .arg(Day(2026, 1, 21)));
        // Each patient's aging buckets add up to the patient balance. Bob's whole 750000 lies in
        // Aging6190 and he has no payment date, so his page must carry the 60 day dunning text.
        // His five digit zip code is the counterpart to Ann's nine digits, which print as
        // 62701-0400.
        Exec(QStringLiteral(
                 "INSERT INTO StatePat (StatementID, ResponsiblePatientID, StatementCount, "
                 "StatementBatchID, Street, City, State, Zipcode, PatientBalance, "
                 "InsuranceBalance, Aging030, Aging3160, Aging6190, Aging91120, Aging121Plus, "
                 "FirstName, LastName, PrintStatement, LastPatientPaymentDate) VALUES "
                 "(%1, 9602, 2, 1, '2 Oak Street', 'Springfield', 'IL', '62702', 750000, 0, 0, "
                 "0, 750000, 0, 0, 'Bob', 'Baker', 'T', NULL), "
                 "(%1, 9603, 3, 2, '3 Ash Street', 'Springfield', 'IL', '62703', 1200000, 0, "
                 "1200000, 0, 0, 0, 0, 'Cal', 'Cole', 'T', NULL)")
                 .arg(SetID));
        // The three dates fall before the statement date of 31 January.
        const int Jan5 = Day(2026, 1, 5), Jan9 = Day(2026, 1, 9), Jan12 = Day(2026, 1, 12);
        // Lines with the same OrderID form one group with its own balance, and -1 collects the
        // unapplied payments. In ten-thousandths, Ann's groups are 2000000 - 500000 = 1500000,
        // then -100000 - 150000 = -250000, then 250000. Together they make 1500000, her
        // PatientBalance in StatePat, so a changed amount here needs the matching change there.
        for (const int Set : {SetID, ReceiptSetID})
            Exec(QStringLiteral(
                     "INSERT INTO StateDet (StatementID, StatementDetailID, OrderID, "
                     "ResponsiblePatientID, PatientID, TransactionID, TransactionDate, "
                     "TransactionType, TransactionDescription, TransactionAmount, PatientName, "
                     "DetailID, TransactionPrivate) VALUES "
                     "(%1, 1, 1, 9601, 9601, 9701, %2, 'V', 'Visit with Dr. Amy Reed', "
                     "2000000, 'Able, Ann B', 9701, 'F'), "
                     "(%1, 2, 1, 9601, 9601, 9702, %3, 'P', 'Payment - Insurance: Acme "
                     "Health', -500000, 'Able, Ann B', 9702, 'F'), "
                     "(%1, 3, -1, 9601, 9601, 9703, %3, 'P', 'Payment - Cash', -100000, "
                     "'Able, Ann B', 9703, 'F'), "
                     "(%1, 4, -1, 9601, 9601, 9705, %4, 'P', 'Payment - Check #88', -150000, "
                     "'Able, Ann B', 9705, 'F'), "
                     "(%1, 5, 2, 9601, 9601, 9704, %4, 'B', 'Charge - Records copy', 250000, "
                     "'Able, Ann B', 9704, 'F')")
                     .arg(Set)
                     .arg(Jan5)
                     .arg(Jan9)
                     .arg(Jan12));
        // Bob and Cal have one visit each, for the whole of their balance. Cal's is the only line
        // marked private, and he is alone in batch 2, so the private case can look at a page that
        // holds nothing else.
        Exec(QStringLiteral(
                 "INSERT INTO StateDet (StatementID, StatementDetailID, OrderID, "
                 "ResponsiblePatientID, PatientID, TransactionID, TransactionDate, "
                 "TransactionType, TransactionDescription, TransactionAmount, PatientName, "
                 "DetailID, TransactionPrivate) VALUES "
                 "(%1, 6, 1, 9602, 9602, 9711, %2, 'V', 'Visit with Dr. Amy Reed', 750000, "
                 "'Baker, Bob', 9711, 'F'), "
                 "(%1, 7, 1, 9603, 9603, 9721, %2, 'V', 'Visit with Dr. Amy Reed', 1200000, "
                 "'Cole, Cal', 9721, 'T')")
                 .arg(SetID)
                 .arg(Jan5));
        // The private visit 9721 gets a diagnosis on purpose: only because the data is there does
        // its absence on the page prove that it was held back. Bob's visit 9711 has none.
        for (const int Set : {SetID, ReceiptSetID})
            Exec(QStringLiteral(
                     "INSERT INTO StateDia VALUES (%1, 9701, 1, 'J06.9', 'Acute upper "
                     "respiratory infection'), (%1, 9701, 2, 'R05.9', 'Cough, unspecified'), "
                     "(%1, 9721, 1, 'F41.1', 'Generalized anxiety disorder')")
                     .arg(Set));
        // The totals add up to the visit: 1 x 1500000 plus 2 x 250000 gives the 2000000 of visit
        // 9701. Visit 9721 has a procedure for the same reason as it has a diagnosis, to be missed
        // on the page.
        for (const int Set : {SetID, ReceiptSetID})
            Exec(QStringLiteral(
                     "INSERT INTO StatePrc (StatementID, VisitID, TreatmentID, Diagnosis, "
                     "Quantity, Price, Total, ProcedureCode, ProcedureCodeName) VALUES "
                     "(%1, 9701, 1, 'A B', 1, 1500000, 1500000, '99213', 'Office visit, "
                     "established'), (%1, 9701, 2, 'A', 2, 250000, 500000, '87880', 'Strep "
                     "test'), (%1, 9721, 3, 'A', 1, 1200000, 1200000, '90834', "
                     "'Psychotherapy, 45 minutes')")
                     .arg(Set));
        // The remark belongs to 9702, the insurance payment on Ann's visit, and LayoutCases looks
        // for it on her page.
        for (const int Set : {SetID, ReceiptSetID})
            Exec(QStringLiteral("INSERT INTO StateInR VALUES (%1, 9702, 'Deductible applied', 1)")
                     .arg(Set));
    }

    // The common starting point, which a test then changes field by field. Batch 0 takes all
    // batches of the set, so Options(0) gives three statements, Options(1) those of Ann and Bob,
    // and Options(2) Cal's.
    static TStatementPatientOptionSet Options(int Batch = 1, bool Preview = true) {
        TStatementPatientOptionSet O;
        O.Preview = Preview;
        O.StatementID = SetID;
        O.BatchID = Batch;
        O.StatementDate = TDateTime(double(Day(2026, 1, 31)));
        O.DueDate = TDateTime(double(Day(2026, 2, 28)));
        O.StatementType = TStatementType::stGroup;
        O.PayableTo = QStringLiteral("Springfield Family Practice");
        return O;
    }

    // The capture lasts only for this call, so the document is returned by value. Without a
    // preview the result has no pages, and callers have to check the page count before they index
    // into it.
    static TRptDocument Previewed(const TStatementPatientOptionSet &O) {
        TReportCapture Capture;
        EXPECT_TRUE(StatementPatients(O));
        return Capture.Previews.isEmpty() ? TRptDocument() : Capture.Previews.first();
    }

    // The PDF a print through the printer options writes; empty when nothing printed.
    QString Printed(const TStatementPatientOptionSet &O, TReportCapture &Capture,
                    bool *Result = nullptr) {
        // This has to be arranged before the call below, because the dialog opens while
        // StatementPatients is still running and the click must reach it there.
        WhenShown<TfrmZOLTPrinterOptions>([](TfrmZOLTPrinterOptions &Dialog) {
            QTest::mouseClick(Dialog.bbnPrint, Qt::LeftButton);
        });
        const bool Done = StatementPatients(O);
        if (Result)
            *Result = Done;
        // The capture belongs to the caller, which has to create it before the call and can go on
        // reading the file while it lives. A print that failed or was never started leaves no file
        // and gives an empty name.
        return Capture.Printer.Files().isEmpty() ? QString() : Capture.Printer.Files().first();
    }

    // Takes the first row of the query as a number; a query without rows gives 0, since value(0)
    // then returns an empty string.
    static int Count(const QString &Sql) { return Rows(Sql).value(0).toInt(); }
    // Database amounts are whole ten-thousandths, the raw form of Currency: 750000 becomes $75.00
    // and -250000 becomes ($25.00), with brackets in place of a minus sign.
    static QString Money(qint64 TenThousandths) {
        return FormatCurr(QStringLiteral("$#,##0.00;($#,##0.00)"),
                          Currency::FromRaw(TenThousandths));
    }
};

TEST_F(StatementPrint, LayoutCases) {
    // Setup may be empty, in which case the options stay as Options() gives them. Page counts from
    // 0, so Bob's statement in batch 1 is page 1.
    struct TCase {
        const char *Name;
        std::function<void(TStatementPatientOptionSet &)> Setup;
        int Page;
        QStringList Shown;
        QStringList NotShown;
    };
    const QList<TCase> Cases = {
        {"paid 10 days ago with 30 suppress days: no dunning",
         {},
         0,
         {QStringLiteral("Statement"), QStringLiteral("Ann B Able"), QStringLiteral("Apt 2"),
          QStringLiteral("Springfield, IL 62701-0400"), QStringLiteral("J06.9"),
          QStringLiteral("Office visit, established"), QStringLiteral("Deductible applied"),
          QStringLiteral("Visit Balance:"), QStringLiteral("Balance"),
          QStringLiteral("Amount Pending"), QStringLiteral("0 - 30"), QStringLiteral("CVV*")},
         {Dunning3160, Dunning6190}},
        {"no payment: dunning by the oldest bucket",
         {},
         1,
         {QStringLiteral("Bob Baker"), QStringLiteral("Springfield, IL 62702"), Dunning6190},
         {Dunning3160, QStringLiteral("62702-")}},
        {"a private visit: no diagnoses or charge lines",
         [](TStatementPatientOptionSet &O) { O.BatchID = 2; },
         0,
         {QStringLiteral("Cal Cole"), QStringLiteral("Visit with Dr. Amy Reed")},
         {QStringLiteral("F41.1"), QStringLiteral("90834"), QStringLiteral("Diagnosis"),
          QStringLiteral("Code")}},
        {"a receipt: no aging, dunning, card block or payment box",
         [](TStatementPatientOptionSet &O) {
             // Set 9502 holds Ann's statement alone, so page 0 is hers even with all batches
             // taken. The word Statement may then not appear in any text of the page, not even as
             // part of a longer one.
             O.StatementID = ReceiptSetID;
             O.BatchID = 0;
             O.StatementType = TStatementType::stReceipt;
             // The date of Ann's insurance and cash payments, 9702 and 9703.
             O.ReceiptDate = TDateTime(double(Day(2026, 1, 9)));
         },
         0,
         {QStringLiteral("Receipt"), QStringLiteral("Receipt Date")},
         {QStringLiteral("Statement"), QStringLiteral("0 - 30"), QStringLiteral("121+"),
          QStringLiteral("IF PAYING BY CREDIT CARD, FILL OUT BELOW"), QStringLiteral("Visa"),
          QStringLiteral("Payment Amount"), Dunning3160}},
        {"no CVV flag: no CVV box",
         [](TStatementPatientOptionSet &) {
             // Changes the office for this one case; the loop below sets the flag back after the
             // preview.
             Exec(QStringLiteral("UPDATE Office SET CVVREQUIRED = 'F'"));
         },
         0,
         {QStringLiteral("Card Number"), QStringLiteral("Visa"), QStringLiteral("Mastercard")},
         {QStringLiteral("CVV*"), QStringLiteral("Discover"), QStringLiteral("American Express")}},
    };
    // The cases run in one test, so each has to leave the office and the sets as the next one
    // expects them.
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.Name);
        TStatementPatientOptionSet O = Options();
        if (C.Setup)
            C.Setup(O);
        const TRptDocument Pages = Previewed(O);
        // Both resets run for every case and stand before the assertion, which leaves the test
        // when it fails. Placed after it, a failure would carry the cleared flag into the tests
        // that follow.
        Exec(QStringLiteral("UPDATE Office SET CVVREQUIRED = 'T'"));
        WriteSets();
        // Guards the index used on the next line: page 1 needs a document of at least two pages.
        ASSERT_GT(Pages.Pages.size(), C.Page);
        const QStringList Texts = ReportTexts(Pages, C.Page);
        // The joined text finds an expected string inside a longer one. For the unwanted strings
        // this makes the check strict: "62702-" catches a zip code printed with a hyphen and
        // nothing behind it.
        const QString All = Texts.join(u'\n');
        for (const QString &Text : C.Shown)
            EXPECT_TRUE(Texts.contains(Text) || All.contains(Text)) << Text.toStdString();
        for (const QString &Text : C.NotShown)
            EXPECT_FALSE(Texts.contains(Text) || All.contains(Text)) << Text.toStdString();
    }
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u' ').toStdString();
}

TEST_F(StatementPrint, OfficeWithoutSecondStreetLinePrintsThePhoneOneLineHigher) {
    // Measures the phone from the street line and not from the top of the page, so a shift of the
    // whole address block would not count as a difference.
    const auto PhoneTop = [this] {
        const TRptDocument Pages = Previewed(Options());
        const TReportTextAt Phone = ReportFindText(Pages, QStringLiteral("(555) 555-0100"));
        const TReportTextAt Street = ReportFindText(Pages, QStringLiteral("100 Main Street"));
        EXPECT_EQ(Phone.Page, 0);
        return Phone.Top - Street.Top;
    };
    const double With = PhoneTop();
    Exec(QStringLiteral("UPDATE Office SET Street2 = NULL"));
    const double Without = PhoneTop();
    // Puts back the value from SetUpTestSuite before the comparison, since no later setup writes
    // Office again.
    Exec(QStringLiteral("UPDATE Office SET Street2 = 'Suite 200'"));
    // The difference is positive because the phone stands lower when the second street line is
    // there.
    EXPECT_NEAR(With - Without, 0.17, 0.01);
}

TEST_F(StatementPrint, PreviewWritesNothingAndEachStatementStartsItsPages) {
    // The history is compared with its count at the start, as the table need not be empty when the
    // test begins.
    const int History = Count(QStringLiteral("SELECT COUNT(*) FROM BillHist"));
    const TRptDocument Pages = Previewed(Options(0));
    ASSERT_EQ(Pages.Pages.size(), 3);
    // Page numbers restart with each statement; each page names its account.
    for (int Page = 0; Page < 3; ++Page) {
        // The list's contains compares whole texts, so the account number and the page number 1
        // each have to stand as a text of their own; a 1 inside an amount or a date does not
        // count.
        const QStringList Texts = ReportTexts(Pages, Page);
        EXPECT_TRUE(Texts.contains(QString::number(9601 + Page)));
        EXPECT_TRUE(Texts.contains(QStringLiteral("1")));
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BillHist")), History);
    // Both batches were previewed, and neither may carry the printed mark.
    EXPECT_EQ(Rows(QStringLiteral("SELECT Printed FROM StateBat WHERE StatementID = %1 ORDER BY "
                                  "StatementBatchID")
                       .arg(SetID)),
              (QStringList{QStringLiteral("F"), QStringLiteral("F")}));
}

TEST_F(StatementPrint, PrintingABatchToPdfRecordsHistoryAndMarksItPrinted) {
    const int History = Count(QStringLiteral("SELECT COUNT(*) FROM BillHist"));
    // The window has to exist before the print, or message 64 finds no receiver. Application owns
    // it; the QPointer turns null should it be destroyed elsewhere, and deleting a null pointer
    // does nothing.
    QPointer<TfrmStatementOptions> Window =
        TfrmZOLTForm::Create<TfrmStatementOptions>(&Application());
    TReportCapture Capture;
    bool Done = false;
    const QString Pdf = Printed(Options(1, false), Capture, &Done);
    ASSERT_TRUE(Done) << Caught.Messages.join(u' ').toStdString();
    ASSERT_FALSE(Pdf.isEmpty());
    // Comparing the whole list shows that the window got exactly one message and that it named the
    // printed set.
    EXPECT_EQ(Window->Messages, QStringList{QStringLiteral("64:%1").arg(SetID)});
    delete Window.data();

    // One BillHist "S" per statement of the batch, one BillHDt per responsibility row of each
    // charge line (one with sub-transaction 0 for a charge without any).
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BillHist")), History + 2);
    // Visit 9701 has two responsibility rows and so gives two lines, charge 9704 gives one, and
    // Bob's visit 9711, without any, gives one with 0. The range also covers the payments 9702,
    // 9703 and 9705 and Cal's visit 9721, so their absence shows that payments and the other batch
    // are not recorded.
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT BillHist.BillingHistoryType, BillHDt.PatientID, "
                            "BillHDt.TransactionID, BillHDt.SubTransactionID FROM BillHDt "
                            "JOIN BillHist USING (BillingHistoryID) WHERE "
                            "BillHDt.TransactionID BETWEEN 9700 AND 9799 ORDER BY 3, 4")),
        (QStringList{"S|9601|9701|9801", "S|9601|9701|9802", "S|9601|9704|9803", "S|9602|9711|0"}));
    // Only the printed batch changes; batch 2 keeps its F.
    EXPECT_EQ(Rows(QStringLiteral("SELECT Printed FROM StateBat WHERE StatementID = %1 ORDER BY "
                                  "StatementBatchID")
                       .arg(SetID)),
              (QStringList{QStringLiteral("T"), QStringLiteral("F")}));

    // What the paper says equals the set's sums.
    int Exit = -1;
    // The exit code is judged only where qpdf is found on the machine, so a computer without the
    // tool does not fail the test.
    ReportTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), Pdf}, &Exit);
    if (!QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty())
        EXPECT_EQ(Exit, 0);
    // With -layout the columns keep their places, and the final hyphen sends the text to standard
    // output, where it is read from.
    const QString Text = ReportTool(QStringLiteral("pdftotext"),
                                    {QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
    // The skip comes after the database checks, so those have run even without the tool; what is
    // left out is the comparison with the paper.
    if (Text.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const QStringList Groups =
        Rows(QStringLiteral(
                 "SELECT SUM(TransactionAmount) FROM StateDet WHERE StatementID = %1 AND "
                 "ResponsiblePatientID IN (9601, 9602) GROUP BY ResponsiblePatientID, OrderID")
                 .arg(SetID));
    // Ann has the groups 1, -1 and 2 and Bob has group 1, which makes four. The printed balances
    // are $150.00, ($25.00), $25.00 and $75.00.
    ASSERT_EQ(Groups.size(), 4);
    for (const QString &Sum : Groups)
        EXPECT_TRUE(Text.contains(Money(Sum.toLongLong())))
            << Money(Sum.toLongLong()).toStdString();
    // Rows joins the columns of a row with a bar, so the split gives the single amounts. Empty
    // buckets are checked too and have to print as $0.00.
    for (const QString &Row :
         Rows(QStringLiteral(
                  "SELECT PatientBalance, InsuranceBalance, Aging030, Aging3160, Aging6190, "
                  "Aging91120, Aging121Plus FROM StatePat WHERE StatementID = %1 AND "
                  "StatementBatchID = 1")
                  .arg(SetID)))
        for (const QString &Value : Row.split(u'|'))
            EXPECT_TRUE(Text.contains(Money(Value.toLongLong())))
                << Money(Value.toLongLong()).toStdString();
    EXPECT_TRUE(Text.contains(QStringLiteral("Balance")));
    EXPECT_TRUE(Text.contains(QStringLiteral("Amount Pending")));
}

TEST_F(StatementPrint, APrinterErrorOnPageThreeWritesNothing) {
    const int History = Count(QStringLiteral("SELECT COUNT(*) FROM BillHist"));
    TReportCapture Capture;
    TJammedPrinter Jammed;
    // Takes the place of the capture's printer, so it has to be set after the capture exists. The
    // capture is still needed for what surrounds the print.
    SetReportPrinter(&Jammed);
    // Starts as true, so that the false expected below can only come from the call itself.
    bool Done = true;
    // Batch 0 gives three pages, just enough to reach the jam. The first two have gone through by
    // then, which makes this the case where history written page by page would show.
    Printed(Options(0, false), Capture, &Done);
    // Jammed is declared after the capture and is destroyed before it, so the printer is switched
    // back while both still exist and no pointer to a dead object stays behind.
    SetReportPrinter(&Capture.Printer);
    EXPECT_FALSE(Done);
    EXPECT_EQ(Caught.Messages, QStringList{QStringLiteral("The printer stopped on page 3.")});
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BillHist")), History);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM StateBat WHERE StatementID = %1 AND "
                                   "Printed = 'T'")
                        .arg(SetID)),
              0);
}

TEST_F(StatementPrint, ASingleSetIsDeletedAfterItsPrint) {
    // Without its StateInf row the set stands for an individual one, not part of a billing run.
    Exec(QStringLiteral("DELETE FROM StateInf WHERE StateInformationID = %1").arg(SetID));
    TStatementPatientOptionSet O = Options(0);
    O.StatementType = TStatementType::stSingle;
    EXPECT_EQ(Previewed(O).Pages.size(), 3);
    // The type stSingle is what makes the set go: its rows have been removed by the time Previewed
    // returns, though nothing was sent to a printer. Other tests preview the same set as stGroup
    // and still find it.
    EXPECT_EQ(
        Count(QStringLiteral("SELECT COUNT(*) FROM StatePat WHERE StatementID = %1").arg(SetID)),
        0);
}

// The server records statement history only for a user with the right, and "Update History"
// once per set, whatever the client checked.
TEST_F(StatementPrint, TheServerChecksTheRightAndRecordsElectronicHistoryOnce) {
    const int History = Count(QStringLiteral("SELECT COUNT(*) FROM BillHist"));
    {
        // The block ends the client's life before LogOut, so no service of the administrator's
        // session is held over into the next login.
        const THistoryClient Client;
        // This call takes the whole set whatever the batches: three statements give three rows.
        // They carry type T, while the history of a printed batch carries S.
        Client.History()->AddBillingHistoryByStatement(SetID);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BillHist WHERE BillingHistoryType "
                                       "= 'T'")),
                  3);
        try {
            // Has to throw. The line after it is reached only when the server accepts the call
            // again, and the text of the error is checked so that another failure does not pass
            // for the expected one.
            Client.History()->AddBillingHistoryByStatement(SetID);
            ADD_FAILURE() << "a second call was taken";
        } catch (const Exception &E) {
            EXPECT_TRUE(E.Message().contains(QStringLiteral("already been added")))
                << E.Message().toStdString();
        }
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BillHist")), History + 3);
    LogOut();

    // Set between the two logins, so that the front desk logs in with it. The value 1 is not
    // enough to record history, as both calls below have to be refused.
    Grant(QStringLiteral("Statements"), 1);
    LogInAsFrontDesk();
    {
        const THistoryClient Client;
        // Two lambdas have different types, so both are wrapped in the same std::function type to
        // stand in one list. The second call uses set 9502, which has no history yet; its refusal
        // can therefore not come from the check for a repeated update.
        for (const auto &Call :
             {std::function<void()>(
                  [&Client] { Client.History()->AddBillingHistoryByPrintedStatement(SetID, 1); }),
              std::function<void()>(
                  [&Client] { Client.History()->AddBillingHistoryByStatement(ReceiptSetID); })}) {
            try {
                Call();
                ADD_FAILURE() << "taken without the right";
            } catch (const Exception &E) {
                EXPECT_TRUE(E.Message().contains(QStringLiteral("permission \"Statements\"")))
                    << E.Message().toStdString();
            }
        }
    }
    // Taken back before the final checks, so that a failing one does not leave the changed right
    // to other tests.
    Grant(QStringLiteral("Statements"), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BillHist")), History + 3);
    // The refused call for batch 1 must not have set the printed mark either.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM StateBat WHERE Printed = 'T' AND "
                                   "StatementID = %1")
                        .arg(SetID)),
              0);
}

// The statement in the program's own preview window, and its first pages as pictures beside the
// test program, to be looked at.
TEST_F(StatementPrint, PreviewWindowShowsTheStatement) {
    // Files are numbered from 1, as in Statement-1.png, and a later run writes over them.
    const auto Save = [](const TRptDocument &Pages, const QString &Name) {
        for (int Page = 0; Page < Pages.Pages.size(); ++Page)
            RenderReportPageToImage(Pages.Pages[Page], 96)
                .save(QCoreApplication::applicationDirPath() +
                      QStringLiteral("/%1-%2.png").arg(Name).arg(Page + 1));
    };
    Save(Previewed(Options(0)), QStringLiteral("Statement"));
    TStatementPatientOptionSet Receipt = Options(0);
    Receipt.StatementID = ReceiptSetID;
    Receipt.StatementType = TStatementType::stReceipt;
    Receipt.ReceiptDate = TDateTime(double(Day(2026, 1, 9)));
    // An empty date, as a receipt is printed here without a due date.
    Receipt.DueDate = TDateTime();
    Save(Previewed(Receipt), QStringLiteral("Receipt"));

    // No TReportCapture is alive at this point, since those inside Previewed ended with their
    // calls, so the preview goes to the real window. Batch 1 is enough for the picture.
    ASSERT_TRUE(StatementPatients(Options(1)));
    QWidget *Preview = ShownPreviewWindow();
    ASSERT_TRUE(Preview);
    Preview->grab().save(QCoreApplication::applicationDirPath() +
                         QStringLiteral("/StatementPreview.png"));
    // Closed by the test itself, so that the window does not stay open for the tests after it.
    Preview->close();
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u' ').toStdString();
}

// The demo practice's own set: its first batch printed writes the Brennans' history.
TEST_F(StatementPrint, PrintingTheDemoBatch) {
    // Options fills in the test's own set, which the next line replaces with the demo practice's
    // set 1; the dates and the batch stay.
    TStatementPatientOptionSet O = Options(1, false);
    O.StatementID = 1;
    TReportCapture Capture;
    bool Done = false;
    ASSERT_FALSE(Printed(O, Capture, &Done).isEmpty());
    EXPECT_TRUE(Done);
    // The same rule as for the test's own set: 1101 and 1107 have a responsibility row each, and
    // 1110 has none and gets 0.
    EXPECT_EQ(Rows(QStringLiteral("SELECT BillHDt.PatientID, BillHDt.TransactionID, "
                                  "BillHDt.SubTransactionID FROM BillHDt JOIN BillHist USING "
                                  "(BillingHistoryID) WHERE BillHist.BillingHistoryType = 'S' AND "
                                  "BillHDt.TransactionID IN (1101, 1107, 1110) ORDER BY 2")),
              (QStringList{"5|1101|1101", "5|1107|1105", "5|1110|0"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Printed FROM StateBat WHERE StatementID = 1 ORDER BY "
                                  "StatementBatchID")),
              (QStringList{QStringLiteral("T"), QStringLiteral("F")}));
    // WriteSets renews only 9501 and 9502, so the mark on the demo set is taken back by hand.
    Exec(QStringLiteral("UPDATE StateBat SET Printed = 'F' WHERE StatementID = 1"));
}

// A batch whose statements were all excluded prints no empty page and says so.
TEST_F(StatementPrint, ABatchWithoutStatementsSaysSo) {
    // Cal's is the only statement in batch 2, so excluding it leaves the batch empty while its
    // StateBat row stays. The next SetUp writes the row afresh.
    Exec(QStringLiteral("UPDATE StatePat SET PrintStatement = 'F' WHERE StatementID = %1 AND "
                        "StatementBatchID = 2")
             .arg(SetID));
    TReportCapture Capture;
    bool Done = true;
    // The call runs inside AnsweredBoxes, which deals with the message box and returns its text;
    // otherwise the box would wait for a user.
    const QStringList Boxes = AnsweredBoxes([&] { Done = StatementPatients(Options(2)); });
    EXPECT_FALSE(Done);
    EXPECT_EQ(Boxes, QStringList{QStringLiteral("There are no statements to print.")});
    EXPECT_TRUE(Capture.Previews.isEmpty());
}

// The program's preview asks the report what its Print runs, as the preview class does: an
// individual set stays while the preview is open, printing from it records the history, and
// the set goes with the preview.
TEST_F(StatementPrint, PrintingFromThePreviewOfAnIndividualSet) {
    Exec(QStringLiteral("DELETE FROM StateInf WHERE StateInformationID = %1").arg(SetID));
    std::function<void()> PrintRequest;
    // Stands in for the preview window and shows nothing. It only asks the form that owns the
    // report for its print request, which is copied out so that it can be run after
    // StatementPatients has returned.
    RegisterPreviewClass([&PrintRequest](const TRptDocument &) {
        if (TCustomQuickRep *Report = PreviewingReport())
            if (auto *Made = dynamic_cast<TfrmZOLTReport *>(Report->Owner()))
                PrintRequest = Made->PreviewPrintRequest();
    });
    TStatementPatientOptionSet O = Options(0);
    O.StatementType = TStatementType::stSingle;
    EXPECT_TRUE(StatementPatients(O));
    // The registered function refers to the local PrintRequest, so it has to be taken out before
    // that variable goes.
    RegisterPreviewClass(nullptr);
    // Frees what the call released, so the checks below show that the request alone is enough to
    // keep the set and to print from it.
    FreeReleased();
    ASSERT_TRUE(PrintRequest);
    const QString Statements =
        QStringLiteral("SELECT COUNT(*) FROM StatePat WHERE StatementID = %1").arg(SetID);
    // In ASingleSetIsDeletedAfterItsPrint the same kind of set is gone by now; here the held
    // request keeps its three statements.
    EXPECT_EQ(Count(Statements), 3);

    const int History = Count(QStringLiteral("SELECT COUNT(*) FROM BillHist"));
    {
        TReportCapture Capture;
        // Printing from the preview goes through the printer options as well, so the click is
        // arranged before the request runs.
        WhenShown<TfrmZOLTPrinterOptions>([](TfrmZOLTPrinterOptions &Dialog) {
            QTest::mouseClick(Dialog.bbnPrint, Qt::LeftButton);
        });
        PrintRequest();
        EXPECT_EQ(Capture.Printer.Files().size(), 1);
    }
    FreeReleased();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BillHist")), History + 3);
    // Printing does not use the set up: while the request is held, a user could print from the
    // same preview again.
    EXPECT_EQ(Count(Statements), 3);
    // Clearing the function destroys what it captured, as closing the preview would, and with that
    // the set's rows are deleted.
    PrintRequest = nullptr;
    EXPECT_EQ(Count(Statements), 0);
}

// A statement longer than a page goes on with its own account and page 2; the next statement
// starts again at page 1.
TEST_F(StatementPrint, ALongStatementContinuesOnItsSecondPage) {
    QStringList Lines;
    // Forty payments of $1.00 join Ann's two unapplied ones under OrderID -1, so that group comes
    // to 40 + 10 + 15 = 65 dollars, printed as ($65.00). The ids from 100 and 9900 upward stay
    // clear of the rows WriteSets inserted.
    for (int i = 0; i < 40; ++i)
        Lines << QStringLiteral("(%1, %2, -1, 9601, 9601, %3, %4, 'P', 'Payment - Cash', -10000, "
                                "'Able, Ann B', 0, 'F')")
                     .arg(SetID)
                     .arg(100 + i)
                     .arg(9900 + i)
                     .arg(Day(2026, 1, 2));
    Exec(QStringLiteral("INSERT INTO StateDet (StatementID, StatementDetailID, OrderID, "
                        "ResponsiblePatientID, PatientID, TransactionID, TransactionDate, "
                        "TransactionType, TransactionDescription, TransactionAmount, "
                        "PatientName, DetailID, TransactionPrivate) VALUES ") +
         Lines.join(u','));
    const TRptDocument Pages = Previewed(Options(1));
    // The pictures are written before the page count is asserted, so they are there to look at
    // when it is wrong.
    for (int Page = 0; Page < Pages.Pages.size(); ++Page)
        RenderReportPageToImage(Pages.Pages[Page], 96)
            .save(QCoreApplication::applicationDirPath() +
                  QStringLiteral("/LongStatement-%1.png").arg(Page + 1));
    // Two pages for Ann and one for Bob.
    ASSERT_EQ(Pages.Pages.size(), 3);
    // Takes four texts in a row, starting at the page number label: two labels, each followed by
    // its value. It depends on the order in which the report puts them out, and a page without the
    // label gives an empty string and fails the comparison.
    const auto Header = [&Pages](int Page) {
        const QStringList Texts = ReportTexts(Pages, Page);
        const int At = int(Texts.indexOf(QStringLiteral("Page Number")));
        return At < 0 ? QString() : Texts.mid(At, 4).join(u' ');
    };
    EXPECT_EQ(Header(0), QStringLiteral("Page Number 1 Account Number 9601"));
    EXPECT_EQ(Header(1), QStringLiteral("Page Number 2 Account Number 9601"));
    EXPECT_EQ(Header(2), QStringLiteral("Page Number 1 Account Number 9602"));
    // The unapplied payments' balance is their sum, whichever page it ends on.
    EXPECT_TRUE(ReportTexts(Pages, 1).contains(QStringLiteral("($65.00)")));
}

} // namespace StatementPrintTest
