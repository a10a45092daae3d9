// Paper claims against KVLocalServer with the demo practice and the product's login: the demo
// claims on the CMS-1500 (a seven-line claim over two pages, a corrected claim), each layout
// parameter's effect on where and what prints, the print lifecycle (preview, print from the
// preview with its confirmation, text export, the failures PrintPaperClaim raises) and the
// sample form.
#include "BillingSuite.h"
#include "ReportCapture.h"
#include "WaitFor.h"

#include "CMS1500.h"
#include "uBillingNeighbourWindows.h"
#include "uClaimData.h"
#include "uClaimProfileEditor.h"
#include "uEDIPlugInManager.h"
#include "uPaperClaimReport.h"
#include "uPrintPaperClaim.h"

#include "uZOLTForm.h"
#include "uZOLTParamCollection.h"
#include "uZOLTPrinterOptions.h"
#include "uZOLTReport.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/Strings.h"
#include "Report/QuickRpt.h"
#include "Report/ReportRender.h"
#include "UI/frxPreview.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace PaperClaimTest {

// The demo's claims: Marco Alvarez's seven lines and his corrected claim; the CMS-1500 profile.
constexpr int LongClaim = 4708;
// Both numbers are claim transactions. Their statuses are kept under PatientClaimID 4701 and 4711,
// which is why Status is asked for those.
constexpr int CorrectedClaim = 4712;
// ResetClaims and Params write this profile's number as a literal 4 in their SQL, so a change here
// has to be made there too.
constexpr int CMSProfile = 4;

// Where a field's text stands on a page: thousandths of an inch from the page's corner.
struct TPlaced {
    // A place of -1 stands for "not found". No expected position is negative, so a text that was
    // not printed fails its position check.
    TRptUnit Left = -1;
    TRptUnit Top = -1;
    QString Text;
};

// The whole item must equal Text, case included, so "7" does not match a longer number. Hits keep
// the order of the page's items, which the cases below rely on when they index them.
QList<TPlaced> Placed(const TRptPage &Page, const QString &Text) {
    QList<TPlaced> Found;
    for (const TRptItem &Item : Page.Items)
        if (Item.Kind == TRptItemKind::Text && Item.Text == Text)
            Found.append({Item.Left, Item.Top, Item.Text});
    return Found;
}

// For checks that ask whether a text is printed and not where.
QStringList Texts(const TRptPage &Page) {
    QStringList Result;
    for (const TRptItem &Item : Page.Items)
        if (Item.Kind == TRptItemKind::Text)
            Result << Item.Text;
    return Result;
}

// Millimetres of the layout as the page's units.
TRptUnit Mm(double Millimetres) {
    // For example 4.2 mm is 0.1654 inch, 165 units; with the margin of 250 the field starts at
    // 415.
    return RptFromInches(Millimetres / 25.4);
}

// Each test starts with both demo claims ready and the profile's parameters cleared. Previewed is
// for tests that look at pages, PreviewPrint for those that go on to print from the preview.
class PaperClaims : public TBillingSuite {
protected:
    void SetUp() override {
        TBillingSuite::SetUp();
        LogInAsAdmin();
        // The reset comes after the base set-up and the login, and it runs before each test, so a
        // test may leave a claim marked as sent.
        ResetClaims();
    }
    void TearDown() override {
        FreeReleased();
        // The export hook is static and outlives the fixture, so a replacement made by one test
        // would otherwise reach the next.
        TfrmPaperClaimReport::AskExportFileName() = Ask;
        TBillingSuite::TearDown();
    }
    static void ResetClaims() {
        // The demo holds them; ready, the selection offers them as well.
        Exec(QStringLiteral("UPDATE PatClaim SET ClaimStatus = 'R' WHERE PatientClaimID IN "
                            "(4701, 4711)"));
        Exec(QStringLiteral("UPDATE ClmProfl SET CLAIMPARAMS = '' WHERE CLAIMPROFILEID = 4"));
    }
    // Lines are given separated by "|" and become CR LF inside the SQL: "XOFFSET=10|YOFFSET=-5" is
    // stored as two lines. The text goes into a quoted literal as it stands, so a value may hold
    // neither a single quote nor "|". The call replaces the whole parameter text.
    static void Params(const QString &Lines) {
        Exec(QStringLiteral("UPDATE ClmProfl SET CLAIMPARAMS = '%1' WHERE CLAIMPROFILEID = 4")
                 .arg(QString(Lines).replace(u'|',
                                             QStringLiteral("' || char(13) || char(10) || '"))));
    }
    // A query without rows counts as 0.
    static int Count(const QString &Sql) { return Rows(Sql).value(0).toInt(); }
    static QString Status(int PatientClaimID) {
        return Rows(QStringLiteral("SELECT ClaimStatus FROM PatClaim WHERE PatientClaimID = %1")
                        .arg(PatientClaimID))
            .value(0);
    }

    // The preview PrintPaperClaim shows of a claim transaction.
    TRptDocument Previewed(int TransactionID, int Profile = CMSProfile) {
        // The capture has to exist before the claim is printed so that the preview lands in it.
        TReportCapture Capture;
        PrintPaperClaim(TransactionID, Profile);
        EXPECT_TRUE(WaitFor([&] { return !Capture.Previews.isEmpty(); }, 5000));
        FreeReleased();
        // When no preview came, value(0) is an empty document; callers check for pages before they
        // index them.
        return Capture.Previews.value(0);
    }

    // What the preview's Print runs, as the program's preview window asks for it.
    std::function<void()> PreviewPrint(const std::function<void()> &Run, TRptDocument *Pages) {
        // Stays empty when the previewed report has no TfrmZOLTReport as its owner. Callers assert
        // the returned function before they run it.
        std::function<void()> Request;
        bool Shown = false;
        // The handler stands in for the preview window: it copies the pages and picks up the print
        // request while the report is still the one being previewed.
        RegisterPreviewClass([&](const TRptDocument &Document) {
            // Pages may be null for a caller that wants the print request alone.
            if (Pages)
                *Pages = Document;
            if (TCustomQuickRep *Report = PreviewingReport())
                if (auto *Made = dynamic_cast<TfrmZOLTReport *>(Report->Owner()))
                    Request = Made->PreviewPrintRequest();
            Shown = true;
        });
        Run();
        EXPECT_TRUE(WaitFor([&] { return Shown; }, 5000));
        // The handler holds references to this function's locals, so it must be unregistered
        // before they go out of scope.
        RegisterPreviewClass(nullptr);
        FreeReleased();
        return Request;
    }

    // Taken when the fixture is constructed, before the test body runs, so it is the hook as the
    // test found it.
    std::function<QString()> Ask = TfrmPaperClaimReport::AskExportFileName();
};

// The seven-line claim: its first page says "CONT." in boxes 28 and 29, the second carries the
// totals; box 29 is what was paid (305.00), not what the write-off took off as well; box 15 is
// the initial treatment date under 454; box 9 comes from his wife's policy.
TEST_F(PaperClaims, TheDemoClaimContinuesOnASecondPage) {
    const TRptDocument Pages = Previewed(LongClaim);
    ASSERT_EQ(Pages.Pages.size(), 2);
    const TRptPage &First = Pages.Pages[0];
    const TRptPage &Second = Pages.Pages[1];
    EXPECT_EQ(Placed(First, QStringLiteral("CONT.")).size(), 2);
    EXPECT_TRUE(Placed(Second, QStringLiteral("CONT.")).isEmpty());
    // 315.00 is the first page's 255.00 plus the 60.00 line; 305.00 is 245.00 plus the same 60.00.
    // The 10.00 between them is the write-off, which does not count as paid.
    EXPECT_EQ(Placed(Second, QStringLiteral("315.00")).size(), 1);
    EXPECT_EQ(Placed(Second, QStringLiteral("305.00")).size(), 1);
    // Six lines on the first page, the seventh (2 units of 30.00) on the second.
    EXPECT_EQ(Placed(First, QStringLiteral("09 15 2025")).size(), 12);
    // One hit means that 60.00 is the line's charge alone; were the totals kept per page it would
    // appear again in the total boxes.
    EXPECT_EQ(Placed(Second, QStringLiteral("60.00")).size(), 1);
    EXPECT_EQ(Placed(Second, QStringLiteral("96372")).size(), 1);
    // Both pages repeat the header and footer of the claim.
    for (const TRptPage &Page : Pages.Pages) {
        const QStringList All = Texts(Page);
        EXPECT_TRUE(All.contains(QStringLiteral("Alvarez Marco A")));
        EXPECT_TRUE(All.contains(QStringLiteral("PMH123456789")));
        EXPECT_TRUE(All.contains(QStringLiteral("Alvarez Elena")));
        EXPECT_TRUE(All.contains(QStringLiteral("Lakeside Health Plan HMO")));
        EXPECT_TRUE(All.contains(QStringLiteral("454")));
        EXPECT_TRUE(All.contains(QStringLiteral("09 01 2025")));
        EXPECT_TRUE(All.contains(QStringLiteral("Dr. Helen R Ostrowski, MD")));
        EXPECT_TRUE(All.contains(QStringLiteral("I10")));
        EXPECT_TRUE(All.contains(QStringLiteral("PA-20250915")));
        EXPECT_TRUE(All.contains(QStringLiteral("Springfield Family Practice")));
        EXPECT_TRUE(All.contains(QStringLiteral("555 5550100")));
    }
    // A preview must leave the claim ready.
    EXPECT_EQ(Status(4701), QStringLiteral("R"));
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u' ').toStdString();
}

// One table: each parameter (or claim) against what it changes on the first page.
TEST_F(PaperClaims, LayoutCases) {
    // Check gets the whole document, as some cases look at the second page. Before and After hold
    // SQL statements parted by "; ".
    struct TCase {
        const char *Name;
        QString Params;
        int Claim;
        std::function<void(const TRptDocument &)> Check;
        // Run before the case, and its undoing after it.
        QString Before = QString();
        QString After = QString();
    };
    // The form's margin is a quarter inch, 250 units, and the layout's millimetres count from
    // there.
    const TRptUnit Margin = 250;
    // The first hit or, with none, the place -1, so a text that is not there fails the comparison
    // and does not index an empty list.
    const auto At = [](const TRptPage &Page, const QString &Text) {
        const QList<TPlaced> Found = Placed(Page, Text);
        return Found.isEmpty() ? TPlaced() : Found.first();
    };
    const QList<TCase> Cases = {
        {"defaults place the patient's name in box 2", QString(), LongClaim,
         [&](const TRptDocument &D) {
             const TPlaced Name = At(D.Pages[0], QStringLiteral("Alvarez Marco A"));
             // Expected is 250 + 165 = 415; one unit of tolerance absorbs the rounding.
             EXPECT_NEAR(Name.Left, Margin + Mm(4.2), 1);
             EXPECT_NEAR(Name.Top, Margin + Mm(38.6), 1);
         }},
        {"offsets shift every field", QStringLiteral("XOFFSET=10|YOFFSET=-5"), LongClaim,
         [&](const TRptDocument &D) {
             const TPlaced Name = At(D.Pages[0], QStringLiteral("Alvarez Marco A"));
             // XOFFSET=10 moves the field by 100 units and YOFFSET=-5 by -50, so an offset of 1 is
             // a hundredth of an inch, with positive values going right and down.
             EXPECT_NEAR(Name.Left, Margin + 100 + Mm(4.2), 1);
             EXPECT_NEAR(Name.Top, Margin - 50 + Mm(38.6), 1);
             // The footer moves with the page too.
             const TPlaced Tax = At(D.Pages[1], QStringLiteral("37-1234567"));
             EXPECT_NEAR(Tax.Left, Margin + 100 + Mm(4.2), 1);
             // The footer is placed from the bottom of the 11-inch page, so moving up by 50 widens
             // the gap below: 11000 - 300 - 1291 = 9409.
             EXPECT_NEAR(Tax.Top, 11000 - (Margin + 50) - Mm(32.8), 1);
         }},
        {"a non-numeric offset counts as 0", QStringLiteral("XOFFSET=ten"), LongClaim,
         [&](const TRptDocument &D) {
             EXPECT_NEAR(At(D.Pages[0], QStringLiteral("Alvarez Marco A")).Left, Margin + Mm(4.2),
                         1);
         }},
        {"per-page totals", QStringLiteral("SHOWAMOUNTSONCONT=T"), LongClaim,
         [&](const TRptDocument &D) {
             // With amounts on each page there is nothing left to mark as continued.
             EXPECT_TRUE(Placed(D.Pages[0], QStringLiteral("CONT.")).isEmpty());
             // 110 + 40 + 15 + 35 + 30 + 25 on the first page, 245.00 paid there (the write-off
             // left out); the 60.00 line after it, paid in full.
             EXPECT_EQ(Placed(D.Pages[0], QStringLiteral("255.00")).size(), 1);
             EXPECT_EQ(Placed(D.Pages[0], QStringLiteral("245.00")).size(), 1);
             // The same figure stands three times: the line's charge, the page's total and the
             // amount paid.
             EXPECT_EQ(Placed(D.Pages[1], QStringLiteral("60.00")).size(), 3);
         }},
        {"a corrected claim prints 7 and the original claim number in box 22", QString(),
         CorrectedClaim,
         [&](const TRptDocument &D) {
             // Box 22 starts 129.1 mm into the layout, 5083 units, so the code is expected at
             // 5333. The original claim number has its own place further right, at 159.8 mm.
             EXPECT_NEAR(At(D.Pages[0], QStringLiteral("7")).Left, Margin + Mm(129.1), 1);
             EXPECT_NEAR(At(D.Pages[0], QStringLiteral("PMH2025100600731")).Left,
                         Margin + Mm(159.8), 1);
             EXPECT_EQ(Placed(D.Pages[0], QStringLiteral("Corrected")).size(), 1);
             // Other accident: 10c "Yes", box 14 with 431.
             EXPECT_EQ(Placed(D.Pages[0], QStringLiteral("431")).size(), 1);
         }},
        {"all upper case", QStringLiteral("ALLUPPERCASE=T"), LongClaim,
         [&](const TRptDocument &D) {
             // Boxes 2 and 4: he holds the policy himself.
             EXPECT_EQ(Placed(D.Pages[0], QStringLiteral("ALVAREZ MARCO A")).size(), 2);
             // Matching is case-sensitive, so this shows that no copy of the name escaped the
             // conversion.
             EXPECT_TRUE(Placed(D.Pages[0], QStringLiteral("Alvarez Marco A")).isEmpty());
         }},
        {"33 with the office name only", QStringLiteral("NAMEIN33=O"), LongClaim,
         [&](const TRptDocument &D) {
             EXPECT_TRUE(Placed(D.Pages[0], QStringLiteral("Helen R Whitfield, MD")).isEmpty());
             // The office name's first place on the page is the left edge of box 33.
             EXPECT_NEAR(At(D.Pages[0], QStringLiteral("Springfield Family Practice")).Left,
                         Margin + Mm(131.2), 1);
         }},
        {"33 with the provider only", QStringLiteral("NAMEIN33=P|ADDRESSIN32=B"), LongClaim,
         [&](const TRptDocument &D) {
             EXPECT_EQ(Placed(D.Pages[0], QStringLiteral("Helen R Whitfield, MD")).size(), 1);
             // The office name may stand nowhere on the page, so under ADDRESSIN32=B box 32 must
             // not print it either.
             EXPECT_TRUE(
                 Placed(D.Pages[0], QStringLiteral("Springfield Family Practice")).isEmpty());
         }},
        {"32 with the billing address, 33 with both", QStringLiteral("ADDRESSIN32=A|NAMEIN33=B"),
         LongClaim,
         [&](const TRptDocument &D) {
             const QList<TPlaced> Office =
                 Placed(D.Pages[0], QStringLiteral("Springfield Family Practice"));
             ASSERT_EQ(Office.size(), 2);
             // Box 32 is laid out before box 33, so the first hit is the one at 61.4 mm and the
             // second belongs to box 33.
             EXPECT_NEAR(Office[0].Left, Margin + Mm(61.4), 1);
             EXPECT_EQ(Placed(D.Pages[0], QStringLiteral("Helen R Whitfield, MD")).size(), 1);
         }},
        {"Kentucky Medicaid, first claim: 1a and 9a both carry the claim ID number, no box 11",
         QStringLiteral("KYMEDICAID=T|BOX11NONEWHENBLANK=T"), LongClaim,
         [&](const TRptDocument &D) {
             const QList<TPlaced> ID = Placed(D.Pages[0], QStringLiteral("PMH123456789"));
             ASSERT_EQ(ID.size(), 2);
             // The first hit is box 1a on the right half of the form, the second box 9a at the
             // left edge.
             EXPECT_NEAR(ID[0].Left, Margin + Mm(128.1), 1);
             EXPECT_NEAR(ID[1].Left, Margin + Mm(4.2), 1);
             // Neither the group number nor the plan name may be printed, as these would fill box
             // 11.
             EXPECT_TRUE(Placed(D.Pages[0], QStringLiteral("STD-4410")).isEmpty());
             EXPECT_TRUE(Placed(D.Pages[0], QStringLiteral("Prairie Mutual Health")).isEmpty());
         }},
        {"Kentucky Medicaid, secondary claim: the paid primary's policy in box 11, no insured",
         QStringLiteral("KYMEDICAID=T"), 4798,
         [&](const TRptDocument &D) {
             EXPECT_NEAR(At(D.Pages[0], QStringLiteral("PMH123456789")).Left, Margin + Mm(128.1),
                         1);
             // Box 11 and box 1a share a left edge, so the height is what shows that the primary's
             // number stands in box 11.
             EXPECT_NEAR(At(D.Pages[0], QStringLiteral("PMH123456789")).Top, Margin + Mm(72.5), 1);
             EXPECT_NEAR(At(D.Pages[0], QStringLiteral("Prairie Mutual Health")).Top,
                         Margin + Mm(97.9), 1);
             // Box 2 and box 12 (Lakeside signs with the name); boxes 1a, 4 and 7 stay empty,
             // 9a carries the claim's own policy.
             EXPECT_EQ(Placed(D.Pages[0], QStringLiteral("Alvarez Marco A")).size(), 2);
             EXPECT_TRUE(Placed(D.Pages[0], QStringLiteral("Alvarez Elena")).isEmpty());
             // The street is printed once, for the patient; a second hit would mean that the
             // insured's address had been filled in.
             EXPECT_TRUE(Placed(D.Pages[0], QStringLiteral("14 Maple Street")).size() == 1);
             EXPECT_EQ(Placed(D.Pages[0], QStringLiteral("Secondary")).size(), 1);
             const QList<TPlaced> Own = Placed(D.Pages[0], QStringLiteral("LH987654321"));
             ASSERT_EQ(Own.size(), 1);
             // At the left edge this is box 9a; in box 1a it would stand at 128.1 mm.
             EXPECT_NEAR(Own.first().Left, Margin + Mm(4.2), 1);
         },
         QStringLiteral("INSERT INTO PatClaim (PatientClaimID, InsuranceOrderID) VALUES (4798, "
                        "2); INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                        "TransactionDate, LinkedTransactionID, DetailID, TransactionAmount, "
                        "DoctorID, LocationID, PostStatus) VALUES (4798, 'I', 1, "
                        "julianday('2024-03-20') - 2415018.5, 4701, 4798, -3150000, 1, 1, 'P')"),
         QStringLiteral("DELETE FROM Trans WHERE TransactionID = 4798; DELETE FROM PatClaim "
                        "WHERE PatientClaimID = 4798")},
        {"box 11 says NONE for a blank group number when asked",
         QStringLiteral("BOX11NONEWHENBLANK=T"), LongClaim,
         [&](const TRptDocument &D) {
             // The left edge is that of box 11. The group number is blanked for this case and put
             // back by its After statement.
             EXPECT_NEAR(At(D.Pages[0], QStringLiteral("NONE")).Left, Margin + Mm(128.1), 1);
         },
         QStringLiteral("UPDATE PatIns SET GroupNumber = '' WHERE PatientInsuranceID = 1"),
         QStringLiteral("UPDATE PatIns SET GroupNumber = 'STD-4410' WHERE PatientInsuranceID = 1")},
        {"32 with a physical address the office lacks stays blank", QStringLiteral("ADDRESSIN32=P"),
         LongClaim,
         [&](const TRptDocument &D) {
             // The one hit is box 33, so box 32 prints no office name and does not fall back on
             // another address.
             EXPECT_EQ(Placed(D.Pages[0], QStringLiteral("Springfield Family Practice")).size(), 1);
         }},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // Each case overwrites the parameters of the one before, so none has to clear them.
        Params(Case.Params);
        // Statements run one at a time, so "; " must not occur inside a literal. Skipping empty
        // parts lets a case without SQL run nothing.
        for (const QString &Sql : Case.Before.split(QStringLiteral("; "), Qt::SkipEmptyParts))
            Exec(Sql);
        const TRptDocument Pages = Previewed(Case.Claim);
        // The undoing runs before the first assertion, so a failed case does not leave its rows
        // behind for the next case or test.
        for (const QString &Sql : Case.After.split(QStringLiteral("; "), Qt::SkipEmptyParts))
            Exec(Sql);
        ASSERT_FALSE(Pages.Pages.isEmpty());
        // An ASSERT inside Check ends that check alone, and the loop carries on with the next
        // case.
        Case.Check(Pages);
    }
}

// Box 21's indicator follows the first diagnosis's code set; a void claim prints 8 in box 22.
TEST_F(PaperClaims, ICDIndicatorAndVoidClaim) {
    // The corrected demo claim is turned into a void one for a single preview, and its visit gets
    // a first diagnosis of code set 9.
    Exec(QStringLiteral("UPDATE PatClaim SET CorrectedClaim = 'F', VoidedClaim = 'T' WHERE "
                        "PatientClaimID = 4711"));
    Exec(QStringLiteral("INSERT INTO DiagCode (DiagnosisCodeID, DiagnosisCode, CodeType) VALUES "
                        "(4791, '401.9', '9')"));
    Exec(QStringLiteral("UPDATE Visits SET DiagnosisCodeID1 = 4791 WHERE VisitID = 4711"));
    const TRptDocument Void = Previewed(CorrectedClaim);
    // Flags and diagnosis go back before anything is asserted, so a failure here cannot alter the
    // claim for later tests. The second preview below also needs them as they were.
    Exec(QStringLiteral("UPDATE PatClaim SET CorrectedClaim = 'T', VoidedClaim = 'F' WHERE "
                        "PatientClaimID = 4711"));
    Exec(QStringLiteral("UPDATE Visits SET DiagnosisCodeID1 = 10 WHERE VisitID = 4711"));
    ASSERT_FALSE(Void.Pages.isEmpty());
    // An item that is just "9" is the indicator; the 9 within 401.9 belongs to a longer text and
    // does not match.
    const QList<TPlaced> Indicator = Placed(Void.Pages[0], QStringLiteral("9"));
    ASSERT_FALSE(Indicator.isEmpty());
    EXPECT_NEAR(Indicator.first().Left, 250 + Mm(104.8), 1);
    EXPECT_EQ(Placed(Void.Pages[0], QStringLiteral("8")).size(), 1);
    EXPECT_EQ(Placed(Void.Pages[0], QStringLiteral("401.9")).size(), 1);
    const TRptDocument Corrected = Previewed(CorrectedClaim);
    // The same spot now says 0, the claim form's mark for ICD-10, because the visit's own first
    // diagnosis is back.
    EXPECT_NEAR(Placed(Corrected.Pages[0], QStringLiteral("0")).value(0).Left, 250 + Mm(104.8), 1);
}

// Box 29 of a 100.00 line paid 60.00 with 30.00 written off is the 60.00 paid.
TEST_F(PaperClaims, AmountPaidCountsPaymentsOnly) {
    // Amounts are at 10000 to the unit: the charge 1000000 is 100.00, the payment 600000 is 60.00
    // and the write-off 300000 is 30.00, which leaves the patient 10.00. Payment and write-off
    // both link to charge 4781, so they differ in transaction type and amount alone.
    for (const char *Sql :
         {"INSERT INTO Visits (VisitID, PatientID, VisitStartDate, VisitRespType) VALUES (4781, "
          "1, julianday('2024-05-06') - 2415018.5, 'I')",
          "INSERT INTO Treatmnt (TreatmentID, VisitID, StartDate, ProcedureCodeID, Quantity, "
          "Price) VALUES (4781, 4781, julianday('2024-05-06') - 2415018.5, 8, 1, 1000000)",
          "INSERT INTO PatClaim (PatientClaimID, InsuranceOrderID) VALUES (4781, 1)",
          "INSERT INTO Trans (TransactionID, TransactionType, PatientID, TransactionDate, "
          "LinkedTransactionID, DetailID, TransactionAmount, DoctorID, LocationID, PostStatus) "
          "VALUES (4781, 'V', 1, julianday('2024-05-06') - 2415018.5, 0, 4781, 1000000, 1, 1, "
          "'P'), (4782, 'I', 1, julianday('2024-05-06') - 2415018.5, 4781, 4781, -1000000, 1, "
          "1, 'P'), (4783, 'P', 1, julianday('2024-05-07') - 2415018.5, 4781, 4701, -600000, 1, "
          "1, 'P'), (4784, 'W', 1, julianday('2024-05-07') - 2415018.5, 4781, 4701, -300000, 1, "
          "1, 'P')",
          "INSERT INTO SubTrans (SubTransactionID, TransactionID, TransactionType, DetailID, "
          "LinkedSubTransactionID, SubTransactionAmount) VALUES (4781, 4781, 'V', 4781, 0, "
          "1000000), (4782, 4783, 'P', 0, 4781, -600000), (4783, 4784, 'W', 0, 4781, -300000)",
          "INSERT INTO SubTPaid (SubTransactionID, PatientOwes, InsuranceOwes, "
          "InsuranceOrderID) VALUES (4781, 100000, 0, 1)"})
        Exec(QLatin1String(Sql));
    const TRptDocument Pages = Previewed(4782);
    ASSERT_EQ(Pages.Pages.size(), 1);
    const QList<TPlaced> Paid = Placed(Pages.Pages[0], QStringLiteral("60.00"));
    ASSERT_EQ(Paid.size(), 1);
    // The position ties the figure to box 29, as the text by itself could stand in another amount
    // box.
    EXPECT_NEAR(Paid.first().Left, 250 + Mm(157.4), 1);
    // 90.00 would be payment and write-off added together.
    EXPECT_TRUE(Placed(Pages.Pages[0], QStringLiteral("90.00")).isEmpty());
    // Once as the line's charge and once as the claim's total.
    EXPECT_EQ(Placed(Pages.Pages[0], QStringLiteral("100.00")).size(), 2);
}

// Previewing changes nothing; printing from the preview asks once with the page count: No
// leaves the claim ready with no history, Yes marks it sent with one paper batch.
TEST_F(PaperClaims, PrintingFromThePreviewConfirmsOnce) {
    const QString Batches = QStringLiteral("SELECT COUNT(*) FROM BillHist WHERE "
                                           "BillingHistoryType = 'P'");
    // The demo may hold paper batches already, so the test compares with the number at the start
    // and not with 0.
    const int Before = Count(Batches);
    // No comes first because it leaves the claim ready for the second round. After Yes it is
    // marked as sent, and the next test's SetUp undoes that.
    for (const TAnswer Answer : {TAnswer::No, TAnswer::Yes}) {
        TRptDocument Shown;
        const std::function<void()> Print =
            PreviewPrint([] { PrintPaperClaim(LongClaim, CMSProfile); }, &Shown);
        ASSERT_TRUE(Print);
        EXPECT_EQ(Shown.Pages.size(), 2);
        EXPECT_EQ(Status(4701), QStringLiteral("R"));
        EXPECT_EQ(Count(Batches), Before);
        // Created after the preview has been handled, so it gathers just the files printed in this
        // round.
        TReportCapture Capture;
        const QStringList Boxes = AnsweredBoxes(Print, {Answer});
        // Comparing the whole list checks three things at once: one question, its wording and the
        // page count of 2.
        EXPECT_EQ(Boxes,
                  QStringList{QStringLiteral(
                      "Did all insurance forms print correctly?\nNumber of expected pages: 2")});
        // The file exists even when the answer is No, since the question is about pages that have
        // already been printed.
        ASSERT_EQ(Capture.Printer.Files().size(), 1);
        if (Answer == TAnswer::No) {
            EXPECT_EQ(Status(4701), QStringLiteral("R"));
            EXPECT_EQ(Count(Batches), Before);
        } else {
            EXPECT_EQ(Status(4701), QStringLiteral("S"));
            // One batch is written for the claim, not one for each of its two pages.
            EXPECT_EQ(Count(Batches), Before + 1);
        }
    }
}

// Printing without preview goes through the printer options and confirms the same way.
TEST_F(PaperClaims, PrintClaimsWithoutPreview) {
    TReportCapture Capture;
    auto Claims = std::make_unique<TdatClaimData>();
    // The ready claims are loaded, narrowed to one by the filter and copied. The record count
    // asserted below shows that the copy took the filtered rows alone.
    Claims->GetClaims();
    Claims->cdsClaims->SetFilter(QStringLiteral("TransactionID = 4712"));
    Claims->cdsClaims->SetFiltered(true);
    auto Only = std::make_unique<TdatClaimData>();
    Only->CopyFrom(*Claims);
    ASSERT_EQ(Only->cdsClaims->RecordCount(), 1);
    // The click has to be arranged first, so that it is waiting when the options dialog opens
    // during PrintClaims.
    WhenShown<TfrmZOLTPrinterOptions>(
        [](TfrmZOLTPrinterOptions &Dialog) { QTest::mouseClick(Dialog.bbnPrint, Qt::LeftButton); });
    TStringList Params;
    const TInterfacePtr<IPaperIntf> Form = GetPaperIntf(QStringLiteral("CMS-1500"));
    ASSERT_TRUE(Form);
    QStringList Boxes = AnsweredBoxes(
        [&] {
            // Releasing the pointer hands the list over to PrintClaims, so the unique_ptr no
            // longer deletes it.
            ASSERT_TRUE(Form->PrintClaims(Params, false, Only.release()));
            WaitFor([&] { return !Capture.Printer.Files().isEmpty(); }, 5000);
            // The condition is never true, so this simply lets events run for 300 ms. The
            // confirmation can come up and be answered, and a second box would be counted too.
            WaitFor([] { return false; }, 300);
        },
        {TAnswer::Yes});
    EXPECT_EQ(Capture.Printer.Files().size(), 1);
    EXPECT_EQ(Boxes.size(), 1);
    // The claim behind transaction 4712 is PatClaim 4711.
    EXPECT_EQ(Status(4711), QStringLiteral("S"));
}

// PRINTTOFILE with no file name asks for one: cancelling the dialog (Escape) writes nothing;
// a named file gets the claim as text on the character grid.
TEST_F(PaperClaims, ExportToTextFile) {
    // The hook found at the start of the test is used, so a real file dialog opens here.
    TfrmPaperClaimReport::AskExportFileName() = Ask;
    Params(QStringLiteral("PRINTTOFILE=T"));
    int Asked = 0;
    QTimer Escape;
    // PrintPaperClaim does not return while the dialog is open, so a timer firing in the dialog's
    // own event loop has to press Escape.
    QObject::connect(&Escape, &QTimer::timeout, [&] {
        if (auto *Dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            ++Asked;
            QTest::keyClick(Dialog, Qt::Key_Escape);
        }
    });
    Escape.start(10);
    TReportCapture Capture;
    PrintPaperClaim(LongClaim, CMSProfile);
    Escape.stop();
    // Exactly one press means that a cancelled dialog is not opened again.
    EXPECT_EQ(Asked, 1);
    // Export takes the place of the preview, and a cancelled export does not fall back on it or on
    // the printer.
    EXPECT_TRUE(Capture.Previews.isEmpty());
    EXPECT_TRUE(Capture.Printer.Files().isEmpty());

    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("claims.txt"));
    Params(QStringLiteral("PRINTTOFILE=T|FILENAME=") + File);
    PrintPaperClaim(LongClaim, CMSProfile);
    QFile Text(File);
    ASSERT_TRUE(Text.open(QIODevice::ReadOnly));
    const QString Written = QString::fromUtf8(Text.readAll());
    EXPECT_TRUE(Written.contains(QStringLiteral("Alvarez Marco A")));
    EXPECT_TRUE(Written.contains(QStringLiteral("CONT.")));
    // A form feed stands between pages, so two pages contain one.
    EXPECT_EQ(Written.count(u'\f'), 1);
    // Writing a claim to a file does not count as sending it.
    EXPECT_EQ(Status(4701), QStringLiteral("R"));

    // A folder that is not there: said plainly, nothing written, the claim still ready.
    const QString Nowhere = Dir.filePath(QStringLiteral("missing/claims.txt"));
    Params(QStringLiteral("PRINTTOFILE=T|FILENAME=") + Nowhere);
    // The failure has to arrive as a message box; an exception leaving PrintPaperClaim would fail
    // the test.
    const QStringList Boxes = AnsweredBoxes([] { PrintPaperClaim(LongClaim, CMSProfile); });
    ASSERT_EQ(Boxes.size(), 1) << Boxes.join(u'|').toStdString();
    EXPECT_TRUE(Boxes.first().startsWith(QStringLiteral("The claims cannot be written to ")))
        << Boxes.first().toStdString();
    EXPECT_FALSE(QFile::exists(Nowhere));
}

// The profile names what goes wrong; a profile that does not exist prints nothing and says
// nothing.
TEST_F(PaperClaims, ProfilesThatCannotPrint) {
    // Gives the message of the exception raised, or an empty text when the call returned normally.
    const auto Raised = [](int Profile) {
        try {
            PrintPaperClaim(LongClaim, Profile);
        } catch (const Exception &E) {
            return E.Message();
        }
        return QString();
    };
    EXPECT_EQ(Raised(2), QStringLiteral("PrintPaperClaim: Interface selected is not paper based!"));
    // The interface name differs from the known "CMS-1500" in case alone, so the expected error
    // shows that the lookup is case-sensitive.
    Exec(QStringLiteral("INSERT INTO ClmProfl (CLAIMPROFILEID, CLAIMPROFILENAME, PAPERBASED, "
                        "CLAIMPROFILEINTERFACE) VALUES (4790, 'Unknown form', 'T', 'cms-1500')"));
    EXPECT_EQ(Raised(4790), QStringLiteral("PrintPaperClaim: Profile Interface not found!"));
    TReportCapture Capture;
    EXPECT_EQ(Raised(4799), QString());
    // A preview may come up after the call has returned, so 300 ms pass before its absence is
    // taken as proven.
    WaitFor([] { return false; }, 300);
    EXPECT_TRUE(Capture.Previews.isEmpty());
}

// The sample form: every placeholder on one page with six lines; printing it marks nothing.
TEST_F(PaperClaims, SampleFormPrintsEveryPlaceholder) {
    const TInterfacePtr<IPaperIntf> Form = GetPaperIntf(QStringLiteral("CMS-1500"));
    ASSERT_TRUE(Form);
    TStringList Params;
    // Upper case is asked for so that the checks below also show the parameters reaching the
    // sample.
    Params.SetText(QStringLiteral("ALLUPPERCASE=T"));
    TRptDocument Shown;
    const std::function<void()> Print =
        PreviewPrint([&] { ASSERT_TRUE(Form->PrintSample(Params, true)); }, &Shown);
    ASSERT_EQ(Shown.Pages.size(), 1);
    const TRptPage &Page = Shown.Pages[0];
    EXPECT_EQ(Placed(Page, QStringLiteral("PATIENT NAME")).size(), 1);
    // Two of these stand on each of the six lines; the two placeholders checked next stand once on
    // a line.
    EXPECT_EQ(Placed(Page, QStringLiteral("XXXXXXX")).size(), 12);
    EXPECT_EQ(Placed(Page, QStringLiteral("XXXXX")).size(), 6);
    EXPECT_EQ(Placed(Page, QStringLiteral("RENDER NPI")).size(), 6);
    EXPECT_EQ(Placed(Page, QStringLiteral("CORRECTED")).size(), 1);
    // History is counted before printing, so the comparison at the end shows that a printed sample
    // writes no billing record.
    const int Before = Count(QStringLiteral("SELECT COUNT(*) FROM BillHist"));
    TReportCapture Capture;
    ASSERT_TRUE(Print);
    // No question is asked: there is no claim whose status an answer could change.
    EXPECT_TRUE(AnsweredBoxes(Print).isEmpty());
    EXPECT_EQ(Capture.Printer.Files().size(), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BillHist")), Before);

    TZOLTParamCollection Offered;
    Form->RequestParams(QString(), QString(), Offered);
    QStringList IDs;
    for (int i = 0; i < Offered.Count(); ++i)
        IDs << Offered.Items(i)->ID + u'=' + Offered.Items(i)->Value();
    // The order is compared along with the defaults. PRINTTOFILE and FILENAME are not among the
    // parameters offered, although the export test shows that a profile holding them is obeyed.
    EXPECT_EQ(IDs, (QStringList{"ALLUPPERCASE=F", "BOX11NONEWHENBLANK=F", "XOFFSET=0", "YOFFSET=0",
                                "ADDRX=3.75", "SHOWAMOUNTSONCONT=F", "ADDRESSIN32=B", "NAMEIN33=B",
                                "PRINTINDNPI33A=F", "PRINTLEGACYPROVNUMS=F", "KYMEDICAID=F",
                                "NDCCOLUMND=F"}));
}

// The demo claims printed to PDF through the printer seam: the file is sound and each field's
// text lies in its box (pdftotext's word boxes, in points).
TEST_F(PaperClaims, PrintedPdfIsSoundAndFieldsSitInTheirBoxes) {
    // Both tools are looked for before anything is printed, so the test is skipped as a whole and
    // never half run.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty())
        GTEST_SKIP() << "pdftotext and qpdf are not installed";
    const std::function<void()> Print =
        PreviewPrint([] { PrintPaperClaim(LongClaim, CMSProfile); }, nullptr);
    ASSERT_TRUE(Print);
    TReportCapture Capture;
    // The answer No keeps the claim ready; the file is written all the same.
    AnsweredBoxes(Print, {TAnswer::No});
    ASSERT_EQ(Capture.Printer.Files().size(), 1);
    const QString Pdf = Capture.Printer.Files().first();
    QProcess Check;
    Check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), Pdf});
    ASSERT_TRUE(Check.waitForFinished(20000));
    EXPECT_EQ(Check.exitCode(), 0) << Check.readAllStandardOutput().toStdString();
    QProcess Boxes;
    Boxes.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                 QStringLiteral("-l"), QStringLiteral("1"), Pdf, QStringLiteral("-")});
    ASSERT_TRUE(Boxes.waitForFinished(20000));
    const QString Html = QString::fromUtf8(Boxes.readAllStandardOutput());
    // Words and the field boxes they belong in: left, top, width in millimetres of the layout,
    // plus the quarter-inch margin; 4.8 mm high.
    struct TWord {
        // Text is matched as one word, so a field of several words is represented by its first.
        const char *Text;
        double Left, Top, Width;
    };
    // The last row's top works out as 182.0 mm: the service lines begin at 177.8 and the text sits
    // 4.2 mm lower.
    const TWord Words[] = {{"Alvarez", 4.2, 38.6, 67.2},
                           {"PMH123456789", 128.1, 30.2, 56.1},
                           {"PA-20250915", 129.1, 165.6, 69.1},
                           {"I10", 6.3, 157.2, 19.3},
                           {"99214", 62.4, 8.5 * 0 + 177.8 + 4.2, 18.3}};
    for (const TWord &Word : Words) {
        SCOPED_TRACE(Word.Text);
        // The captures are left, top, right and bottom in that order. The word is escaped so that
        // its characters are not read as part of the pattern.
        const QRegularExpression Re(
            QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                           "yMax=\"([0-9.]+)\">%1</word>")
                .arg(QRegularExpression::escape(QLatin1String(Word.Text))));
        const QRegularExpressionMatch M = Re.match(Html);
        ASSERT_TRUE(M.hasMatch());
        const double Pt = 72 / 25.4;
        // 6.35 mm is the quarter-inch margin. For the patient's name the box starts at (6.35 +
        // 4.2) x 2.835 = 29.9 pt and ends 190.5 pt further right, so with 3.6 pt of slack the word
        // must lie between 26.3 and 224.0.
        const double Left = (6.35 + Word.Left) * Pt;
        const double Top = (6.35 + Word.Top) * Pt;
        // Inside the box, with a tolerance of 0.05 in.
        const double Slack = 0.05 * 72;
        EXPECT_GE(M.captured(1).toDouble(), Left - Slack);
        EXPECT_LE(M.captured(3).toDouble(), Left + Word.Width * Pt + Slack);
        EXPECT_GE(M.captured(2).toDouble(), Top - Slack);
        // The bottom is checked as well as the top, so text that has slipped into the row below is
        // noticed.
        EXPECT_LE(M.captured(4).toDouble(), Top + 4.8 * Pt + Slack);
    }
}

// The account tab's "Print Paper Claim" reaches the form through the billing windows, and the
// preview window shows the claim; its picture is kept beside the test program.
TEST_F(PaperClaims, AccountTabOpensThePreviewWindow) {
    // This call names the insurance and leaves the choice of profile to the billing windows; the
    // one further down passes the profile itself.
    BillingNeighbourWindows().Open(QLatin1String(BillingWindows::PaperClaim),
                                   BillingWindowArgs({{"TransactionID", QStringLiteral("4708")},
                                                      {"InsuranceID", QStringLiteral("3")}}));
    QWidget *Preview = ShownPreviewWindow();
    ASSERT_TRUE(Preview);
    Preview->grab().save(QCoreApplication::applicationDirPath() +
                         QStringLiteral("/CMS1500Preview.png"));
    Preview->close();
    // The estimates' "Print Estimate Claim Form" names the profile itself.
    {
        // The block ends the capture before Previewed sets up its own.
        TReportCapture Capture;
        BillingNeighbourWindows().Open(
            QLatin1String(BillingWindows::PaperClaim),
            BillingWindowArgs({{"TransactionID", QStringLiteral("4712")},
                               {"PaperClaimProfileID", QString::number(CMSProfile)}}));
        ASSERT_TRUE(WaitFor([&] { return !Capture.Previews.isEmpty(); }, 5000));
        // The original claim number is printed for the corrected claim, so it proves that the
        // right transaction was previewed.
        EXPECT_TRUE(
            Texts(Capture.Previews[0].Pages.value(0)).contains(QStringLiteral("PMH2025100600731")));
    }
    const TRptDocument Pages = Previewed(LongClaim);
    // File names count from 1, so the two pages become CMS1500-1.png and CMS1500-2.png.
    for (int Page = 0; Page < Pages.Pages.size(); ++Page)
        RenderReportPageToImage(Pages.Pages[Page], 96)
            .save(QCoreApplication::applicationDirPath() +
                  QStringLiteral("/CMS1500-%1.png").arg(Page + 1));
    TStringList None;
    // Wrapped in a lambda that is called at once, so the capture is gone when the pages are used.
    // If no preview arrives the document is empty, and the assertion below reports it.
    const TRptDocument Sample = [&] {
        TReportCapture Capture;
        GetPaperIntf(QStringLiteral("CMS-1500"))->PrintSample(None, true);
        WaitFor([&] { return !Capture.Previews.isEmpty(); }, 5000);
        return Capture.Previews.value(0);
    }();
    ASSERT_FALSE(Sample.Pages.isEmpty());
    RenderReportPageToImage(Sample.Pages[0], 96)
        .save(QCoreApplication::applicationDirPath() + QStringLiteral("/CMS1500-Sample.png"));
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u' ').toStdString();
}

// The claim profile editor renders the form's parameters and its "Preview Sample Form" shows
// the sample with the profile's stored values.
TEST_F(PaperClaims, ProfileEditorPreviewsTheSampleForm) {
    // The parameters are stored before the editor opens, because it is the saved profile that the
    // sample has to follow.
    Params(QStringLiteral("ALLUPPERCASE=T|XOFFSET=10"));
    OpenMainWindow();
    EditClaimProfileMDI(CMSProfile, nullptr);
    auto *Editor = Last<TfrmClaimProfileEditor>();
    ASSERT_TRUE(Editor);
    Editor->show();
    QApplication::setActiveWindow(Editor);
    (void)QTest::qWaitForWindowActive(Editor);
    // Set up after the editor is on screen and before the click, so the sample's preview is caught
    // instead of being shown.
    TReportCapture Capture;
    QTest::mouseClick(Editor->btnPreviewSample, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !Capture.Previews.isEmpty(); }, 5000));
    const TRptPage &Page = Capture.Previews[0].Pages.value(0);
    const QList<TPlaced> Name = Placed(Page, QStringLiteral("PATIENT NAME"));
    ASSERT_EQ(Name.size(), 1);
    // The placeholder in capitals shows ALLUPPERCASE at work, and its place shows the offset: 250
    // + 100 + 165 = 515.
    EXPECT_NEAR(Name.first().Left, 250 + 100 + Mm(4.2), 1);
    Editor->grab().save(QCoreApplication::applicationDirPath() +
                        QStringLiteral("/CMS1500ProfileEditor.png"));
    // The editor goes before the main window it was opened in is closed.
    delete Editor;
    CloseMainWindow();
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u' ').toStdString();
}

} // namespace PaperClaimTest
