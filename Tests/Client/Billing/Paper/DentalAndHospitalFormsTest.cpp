// The ADA dental form and the UB-04 against KVLocalServer's demo practice: the ADA's boxes at
// their places (within half a millimetre), the tooth chart's 52 rings at their centres at
// 300 dpi, estimates, areas of the mouth, fees of several units, continuation pages and the
// claims it refuses to print; the UB-04 request the client sends for a profile's parameters,
// and the server's pages printed through the printer seam with the confirmation.
#include "BillingSuite.h"
#include "WaitFor.h"

#include "uADA.h"
#include "uADAArtwork.h"
#include "uClaimData.h"
#include "uPrintPaperClaim.h"
#include "uQRTeeth.h"
#include "uUB04Client.h"
#include "uZOLTPreviewFastReport.h"
#include "uZOLTPrinterOptions.h"
#include "uZOLTParamCollection.h"

#include "KVSvrBilling_Intf.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "Report/QuickRpt.h"
#include "Report/ReportRender.h"
#include "RTL/Strings.h"
#include "UI/frxPreview.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QTemporaryDir>

#include <cmath>

namespace {

// The claim row PrintPaperClaim makes of a claim transaction.
void AddClaim(TdatClaimData &Claims, int TransactionID, int ProfileID) {
    // Each row comes back as one string with its columns split by "|", so the order of the SELECT
    // list fixes the indexes used below: V[0] is the patient and V[6] the visit's billing doctor.
    // The inner join needs a PatClaim row; the left joins keep the claim when its visit is absent,
    // and coalesce turns an empty billing doctor into 0.
    const QStringList Row = TBillingSuite::Rows(
        QStringLiteral("SELECT c.PatientID, c.LinkedTransactionID, c.TransactionAmount, "
                       "c.DetailID, p.InsuranceOrderID, v.DoctorID, coalesce(s.BILLINGDOCTORID, "
                       "0) FROM Trans c JOIN PatClaim p ON p.PatientClaimID = c.DetailID LEFT "
                       "JOIN Trans v ON v.TransactionID = c.LinkedTransactionID LEFT JOIN Visits "
                       "s ON s.VisitID = v.DetailID WHERE c.TransactionID = %1")
            .arg(TransactionID));
    // An ASSERT in a helper returns from the helper alone. The test goes on with an empty claim
    // list, but V is never indexed without a row.
    ASSERT_EQ(Row.size(), 1);
    const QStringList V = Row[0].split(u'|');
    TClientDataSet &Rows = *Claims.cdsClaims;
    Rows.Append();
    Rows.FieldByName(QStringLiteral("TransactionID"))->SetAsInteger(TransactionID);
    Rows.FieldByName(QStringLiteral("PatientID"))->SetAsInteger(V[0].toInt());
    Rows.FieldByName(QStringLiteral("LinkedTransactionID"))->SetAsInteger(V[1].toInt());
    // Amounts are stored as whole numbers at 10000 to the unit, so FromRaw takes the column
    // unscaled: -170000 is -17.00.
    Rows.FieldByName(QStringLiteral("TransactionAmount"))
        ->SetAsCurrency(Currency::FromRaw(V[2].toLongLong()));
    Rows.FieldByName(QStringLiteral("DetailID"))->SetAsInteger(V[3].toInt());
    Rows.FieldByName(QStringLiteral("InsuranceOrderID"))->SetAsInteger(V[4].toInt());
    // The visit's billing doctor wins when there is one; otherwise the doctor of the visit
    // transaction goes on the claim. AddDentalVisit sets no billing doctor, so its claims take the
    // second path.
    Rows.FieldByName(QStringLiteral("DoctorID"))
        ->SetAsInteger(V[6].toInt() > 0 ? V[6].toInt() : V[5].toInt());
    Rows.FieldByName(QStringLiteral("ClaimProfileID"))->SetAsInteger(ProfileID);
    Rows.Post();
    // Merging the change log makes the appended row plain data instead of a pending insert, and
    // First leaves the cursor on a record for the form to start from.
    Rows.MergeChangeLog();
    Rows.First();
}

// A dental visit of Rosa's (31) with Lines charge lines of 1.00, its claim at order 1: the
// visit transaction is ID, the claim ID + 1.
void AddDentalVisit(int ID, int Lines, int Procedure = 5101, int Doctor = 31) {
    // The rows below hang together by ID: visit, visit transaction and PatClaim share the number
    // ID, and the claim transaction takes ID + 1. Callers therefore leave a gap between the IDs
    // they pick, such as 7001 and 7101.
    TBillingSuite::Exec(QStringLiteral("INSERT INTO Visits (VisitID, PatientID, VisitStartDate, "
                                       "VisitRespType, VisitType) VALUES (%1, 31, 45362, 'I', "
                                       "'D')")
                            .arg(ID));
    for (int i = 0; i < Lines; ++i) {
        // Line numbers are built from the visit's ID, so 7001 gives 700100, 700101 and so on. They
        // stay distinct from those of the next ID for up to 100 lines.
        const int Line = ID * 100 + i;
        // The tooth number is the line's position counted from 1, which lets a test tell from a
        // printed row which line landed there.
        TBillingSuite::Exec(QStringLiteral("INSERT INTO Treatmnt (TreatmentID, VisitID, StartDate, "
                                           "ProcedureCodeID, Quantity, Price, Tooth, OralCavity) "
                                           "VALUES (%1, %2, 45362, %3, 1, 10000, '%4', '0')")
                                .arg(Line)
                                .arg(ID)
                                .arg(Procedure)
                                .arg(i + 1));
        // The charge reuses the treatment's number as its own ID and as DetailID, and that is the
        // link from the money back to the procedure and tooth.
        TBillingSuite::Exec(QStringLiteral("INSERT INTO SubTrans (SubTransactionID, TransactionID, "
                                           "TransactionType, DetailID, SubTransactionAmount) "
                                           "VALUES (%1, %2, 'V', %1, 10000)")
                                .arg(Line)
                                .arg(ID));
        // The whole 1.00 is owed by the insurance at order 1, the same order the claim below is
        // made for.
        TBillingSuite::Exec(QStringLiteral("INSERT INTO SubTPaid (SubTransactionID, "
                                           "InsuranceOwes, InsuranceOrderID) VALUES (%1, 10000, "
                                           "1)")
                                .arg(Line));
    }
    // Status R is ready, the state from which the printing tests expect a claim to move to S once
    // it is confirmed as sent.
    TBillingSuite::Exec(QStringLiteral("INSERT INTO PatClaim (PatientClaimID, InsuranceOrderID, "
                                       "ClaimStatus) VALUES (%1, 1, 'R')")
                            .arg(ID));
    // Two transactions are written: the visit with the sum of its lines, and the claim linked to
    // it with the same sum negated. For 17 lines these are 170000 and -170000, the minus sign
    // standing in the SQL text before the number.
    TBillingSuite::Exec(
        QStringLiteral("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                       "TransactionDate, LinkedTransactionID, DetailID, TransactionAmount, "
                       "DoctorID, LocationID, PostStatus) VALUES (%1, 'V', 31, 45362, 0, %1, %3, "
                       "%4, 1, 'P'), (%2, 'I', 31, 45362, %1, %1, -%3, %4, 1, 'P')")
            .arg(ID)
            .arg(ID + 1)
            .arg(Lines * 10000)
            .arg(Doctor));
}

// Prepared builds the form and keeps it in Form; Box and Line then read the generated pages back
// by looking up the same form's labels. They work only after Prepared has run, because the label
// positions come from that form.
class DentalAndHospitalForms : public TBillingSuite {
protected:
    void SetUp() override {
        TBillingSuite::SetUp();
        LogInAsAdmin();
    }
    void TearDown() override {
        // A form that is already releasing itself must not be deleted a second time; FreeReleased
        // below takes care of that one. The form has to be gone before the base class tears down.
        if (Form && !Form->Releasing())
            delete Form.data();
        FreeReleased();
        TBillingSuite::TearDown();
    }

    // The form made ready with the claims, its pages generated.
    const TRptDocument &Prepared(const QList<int> &Claims) {
        // Form has room for one form and TearDown deletes that one, so a test calls this once. The
        // document returned is a reference into the form's report and lives no longer than the
        // form.
        Form = TfrmZOLTForm::Create<TfrmADA>(&Application());
        auto *List = new TdatClaimData();
        for (const int ID : Claims)
            AddClaim(*List, ID, 31);
        // The options take over the list here, so nothing else deletes it. The claims must be in
        // place before OpenDatasets, and the datasets open before Prepare lays out the pages.
        Form->PaperOptions.datClaim.reset(List);
        Form->OpenDatasets();
        Form->qrpReport->Prepare();
        return Form->qrpReport->QRPrinter();
    }
    // The data text in a field's box on a page: its left and top corner within half a mm.
    QString Box(const TRptPage &Page, const QString &Name) const {
        // An unknown label name is reported as a failure. Without that a misspelt name would
        // return an empty text and pass as a box that is blank.
        const TQRLabel *Label = Form->Field(Name);
        EXPECT_NE(Label, nullptr) << Name.toStdString();
        if (!Label)
            return {};
        const TQRPage &Paper = *Form->qrpReport->Page();
        // Label positions are inches inside the margins, while page items are measured from the
        // paper's corner in thousandths of an inch, so the margin is added before converting.
        const TRptUnit X = RptFromInches(Paper.LeftMargin + Label->Left);
        const TRptUnit Y = RptFromInches(Paper.TopMargin + Label->Top);
        // Half a millimetre is about 20 of the page's units (0.5 / 25.4 = 0.0197 inch).
        const TRptUnit HalfMM = RptFromInches(0.5 / 25.4);
        QStringList Texts;
        // The font tells the claim's data from the form's own printing, so a caption at the same
        // spot is not taken for a value. Items of size 900 are passed over even in the data font.
        for (const TRptItem &Item : Page.Items)
            if (Item.Kind == TRptItemKind::Text && Item.Font.Name == u"Courier New" &&
                Item.Font.Size != 900 && std::abs(Item.Left - X) <= HalfMM &&
                std::abs(Item.Top - Y) <= HalfMM)
                Texts << Item.Text;
        // Several texts at one corner are joined with a space, so a doubled print shows up as a
        // mismatch. No text gives an empty string, which is how the tests assert a blank box.
        return Texts.join(u' ');
    }
    QString Line(const TRptPage &Page, int Row, const char *Suffix) const {
        // Row counts from 1 and the suffix carries its own underscore: row 1 with "_ProcNo" is
        // lblSection37_1_ProcNo.
        return Box(Page, QStringLiteral("lblSection37_%1%2").arg(Row).arg(QLatin1String(Suffix)));
    }

    // A QPointer turns null when the form is destroyed elsewhere, so TearDown never deletes a form
    // that has already gone.
    QPointer<TfrmADA> Form;
};

} // namespace

TEST_F(DentalAndHospitalForms, TheCheckUpsBoxesHoldTheClaimAndItsLinesAddUp) {
    const TRptDocument &Doc = Prepared({5102});
    // The count is asserted, not just expected, because Pages[0] on an empty list would bring down
    // the test program.
    ASSERT_EQ(Doc.Pages.size(), 1);
    const TRptPage &Page = Doc.Pages[0];
    EXPECT_EQ(Box(Page, QStringLiteral("lblSection1_DentistActualStatement")), u"X");
    EXPECT_EQ(Box(Page, QStringLiteral("lblSection1_DentistEstimate")), u"");
    EXPECT_EQ(Box(Page, QStringLiteral("lblSection3_CarrierName")), u"Bright Smile Dental Claims");
    EXPECT_EQ(Box(Page, QStringLiteral("lblSection4_first_mi_last")), u"Rosa M Delgado");
    EXPECT_EQ(Box(Page, QStringLiteral("lblSection7_DOB")), u"04/22/1985");
    // Box 10 carries the member ID, never the social security number.
    EXPECT_EQ(Box(Page, QStringLiteral("lblSection10_subscriberSSN")), u"BSD310044");
    // The search covers the document's whole text, so the number may not turn up in another box
    // either.
    EXPECT_FALSE(Doc.PlainText().contains(u"789123456"));
    // One insurance link: no other plan, and boxes 15 to 18 stay empty.
    EXPECT_EQ(Box(Page, QStringLiteral("lblSection14_no_PatientHasOtherDentalPlan")), u"X");
    EXPECT_EQ(Box(Page, QStringLiteral("lblSection14_yes_PatientHasOtherDentalPlan")), u"");
    for (const char *Empty : {"lblSection15a_otherCarrierName", "lblSection15b_otherCarrierGroupNo",
                              "lblSection16_otherCarrierEmployerName",
                              "lblSection17a_otherCarrierSubscriberName_IfDiff",
                              "lblSection17b_otherCarrierSubscriberSSN_ifDiff",
                              "lblSection18_otherCarrierRelation_self"})
        EXPECT_EQ(Box(Page, QLatin1String(Empty)), u"") << Empty;
    EXPECT_EQ(Box(Page, QStringLiteral("lblSection25_Dent_licenseNo")), u"IL-DDS-04417");
    EXPECT_EQ(Box(Page, QStringLiteral("lblSection29_Radiographs_yes")), u"X");
    EXPECT_EQ(Box(Page, QStringLiteral("lblSection29_Radiographs_count")), u"2");
    // The lines: an evaluation, fluoride 3 x 10.00, scaling of the upper left quadrant.
    EXPECT_EQ(Line(Page, 1, "_ProcNo"), u"D0120");
    EXPECT_EQ(Line(Page, 1, "_month"), u"031124");
    // The fee column holds quantity times price, here 3 x 10.00, and not the price of one unit.
    EXPECT_EQ(Line(Page, 2, "_Dollars"), u"30.00");
    // A procedure done on an area of the mouth prints the area's code in the tooth column.
    EXPECT_EQ(Line(Page, 3, "_toothNo"), u"UL");
    EXPECT_EQ(Line(Page, 3, "_Dollars"), u"210.00");
    // With 30.00 and 210.00 above, the evaluation accounts for the remaining 45.00 of the 285.00.
    EXPECT_EQ(Box(Page, QStringLiteral("lblSection41_TotalFeeCharged_Dollars")), u"285.00");
    // The artwork is a layer of its own: its title shows unless it is switched off.
    EXPECT_TRUE(Doc.PlainText().contains(u"DENTAL CLAIM FORM"));
}

TEST_F(DentalAndHospitalForms, AnEstimatePrintsNoDatesAndNoTotal) {
    // The page is copied, and value(0) yields an empty page when none was made, so the checks
    // below fail without a crash.
    const TRptPage Page = Prepared({5104}).Pages.value(0);
    EXPECT_EQ(Box(Page, QStringLiteral("lblSection1_DentistEstimate")), u"X");
    EXPECT_EQ(Box(Page, QStringLiteral("lblSection1_DentistActualStatement")), u"");
    EXPECT_EQ(Line(Page, 1, "_toothNo"), u"30");
    EXPECT_EQ(Line(Page, 1, "_Dollars"), u"1100.00");
    EXPECT_EQ(Line(Page, 1, "_month"), u"");
    // The line's fee is printed but the total stays blank, which sets an estimate apart from a
    // statement of work done.
    EXPECT_EQ(Box(Page, QStringLiteral("lblSection41_TotalFeeCharged_Dollars")), u"");
    EXPECT_EQ(Box(Page, QStringLiteral("lblSection2_PriorAuthNo")), u"PA-55120");
}

TEST_F(DentalAndHospitalForms, SeventeenLinesGoOnASecondPageAfterCont) {
    // The form has 15 rows to a page, so 17 lines leave two for the second page. The claim
    // transaction to print is 7001 + 1.
    AddDentalVisit(7001, 17);
    const TRptDocument &Doc = Prepared({7002});
    ASSERT_EQ(Doc.Pages.size(), 2);
    EXPECT_EQ(Box(Doc.Pages[0], QStringLiteral("lblSection41_TotalFeeCharged_Dollars")), u"CONT.");
    EXPECT_EQ(Line(Doc.Pages[0], 15, "_toothNo"), u"15");
    EXPECT_EQ(Line(Doc.Pages[1], 1, "_toothNo"), u"16");
    EXPECT_EQ(Line(Doc.Pages[1], 2, "_toothNo"), u"17");
    EXPECT_EQ(Line(Doc.Pages[1], 3, "_toothNo"), u"");
    // The last page's total covers the whole claim, 17 lines of 1.00, and not the 2.00 of the
    // lines printed there.
    EXPECT_EQ(Box(Doc.Pages[1], QStringLiteral("lblSection41_TotalFeeCharged_Dollars")), u"17.00");
    // Each page carries the claim's header again.
    EXPECT_EQ(Box(Doc.Pages[1], QStringLiteral("lblSection4_first_mi_last")), u"Rosa M Delgado");
}

TEST_F(DentalAndHospitalForms, AClaimThatCannotPrintWholeIsListedAndLeftOut) {
    // Two claims are set up to be refused for different reasons: the first has lines with
    // procedure 99999, the second a doctor whose billing doctor is 7999, a row this test does not
    // add.
    AddDentalVisit(7101, 2, 99999);
    Exec(QStringLiteral("INSERT INTO Doctors (DoctorID, FirstName, LastName, BILLINGDOCTORID) "
                        "VALUES (7201, 'Ivo', 'Petrov', 7999)"));
    AddDentalVisit(7201, 1, 5101, 7201);
    QStringList Boxes;
    const TRptDocument *Doc = nullptr;
    // The form is prepared inside AnsweredBoxes so that the message about the refused claims is
    // caught. Handling the pending events there also catches a box that is queued and not shown at
    // once.
    Boxes = AnsweredBoxes([&] {
        // The printable claim stands between the two refused ones, so the test also shows that a
        // refusal does not stop the claims after it.
        Doc = &Prepared({7102, 5102, 7202});
        QCoreApplication::processEvents();
    });
    ASSERT_EQ(Doc->Pages.size(), 1) << "only the check-up prints";
    EXPECT_EQ(Box(Doc->Pages[0], QStringLiteral("lblSection4_first_mi_last")), u"Rosa M Delgado");
    // Refusals keep the order of the claims: the procedure first, the billing doctor second.
    ASSERT_EQ(Form->SkippedClaims().size(), 2);
    EXPECT_TRUE(Form->SkippedClaims()[0].contains(u"procedure"))
        << Form->SkippedClaims()[0].toStdString();
    EXPECT_TRUE(Form->SkippedClaims()[1].contains(u"billing doctor"));
    // Both refusals share one message box, which names the claim by its transaction ID.
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].contains(u"7102")) << Boxes[0].toStdString();
    // The confirmation marks only what printed: the others are out of the list.
    EXPECT_EQ(Form->PaperOptions.datClaim->cdsClaims->RecordCount(), 1);
    // AddDentalVisit gives the claim the visit's number, so claim transactions 7102 and 7202
    // belong to claims 7101 and 7201.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ClaimStatus FROM PatClaim WHERE PatientClaimID IN (7101, "
                                  "7201)")),
              QStringList({QStringLiteral("R"), QStringLiteral("R")}));
}

TEST_F(DentalAndHospitalForms, TheToothChartsFiftyTwoRingsSitAtTheirCentresAt300Dpi) {
    const TRptDocument &Doc = Prepared({5102});
    const QImage Image = RenderReportPageToImage(Doc.Pages[0], 300);
    const TQRPage &Paper = *Form->qrpReport->Page();
    // Inches times 300 gives pixels at the dpi the page was rendered with; the two 300s must
    // change together.
    const double Left = (Paper.LeftMargin + Form->Teeth->Left) * 300;
    const double Top = (Paper.TopMargin + Form->Teeth->Top) * 300;
    const QList<QPointF> Centres = TQRTeeth::ToothCentres(RptFromInches(Form->Teeth->Width),
                                                          RptFromInches(Form->Teeth->Height));
    ASSERT_EQ(Centres.size(), 52);
    const double Radius = TQRTeeth::ToothRadiusMM / 25.4 * 300;
    // The ring's line is thin and its position is rounded to whole pixels, so the darkest of a 5 x
    // 5 pixel patch is taken. Two pixels either way is about 0.17 mm; 0 is black and 255 white.
    const auto Darkest = [&Image](double X, double Y) {
        int Best = 255;
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
                Best = std::min(
                    Best, qGray(Image.pixel(int(std::lround(X)) + dx, int(std::lround(Y)) + dy)));
        return Best;
    };
    for (const QPointF &C : Centres) {
        // Centres are thousandths of an inch from the chart's corner: a centre at 1000 lies 300
        // pixels to the right of it.
        const double X = Left + C.x() * 300 / 1000;
        const double Y = Top + C.y() * 300 / 1000;
        // Ring on the radius, left and right; the middle of the tooth empty.
        const double D = Radius * std::sqrt(0.5);
        // An offset of D both across and up is a distance of exactly one radius, since D squared
        // twice is the radius squared. The two points tested lie up to the right and down to the
        // left.
        EXPECT_LT(Darkest(X + D, Y - D), 200) << X << "," << Y;
        EXPECT_LT(Darkest(X - D, Y + D), 200) << X << "," << Y;
        // The single centre pixel must be light, so a filled disc would fail where a ring passes.
        EXPECT_GT(qGray(Image.pixel(int(std::lround(X)), int(std::lround(Y)))), 200);
    }
    // The first permanent tooth of the upper arch stands level with the arch's centre.
    const double R = 0.8 * RptFromInches(Form->Teeth->Width) / 2;
    // The arch's radius is 0.8 of half the chart's width. On a chart 2000 units wide that is 800,
    // which puts this tooth at 1000 - 800 = 200 from the left edge.
    EXPECT_NEAR(Centres[0].x(), RptFromInches(Form->Teeth->Width) / 2.0 - R, 0.5);
}

TEST_F(DentalAndHospitalForms, TheFormGoesToPdfThroughThePrinterSeamAndChecksClean) {
    const TRptDocument &Doc = Prepared({5102, 5104});
    QTemporaryDir Dir;
    TRptFilePrinter Printer(Dir.path());
    TRptPrintJob Job;
    Job.Title = QStringLiteral("ADA");
    Printer.Print(Doc, Job);
    const QStringList Files = QDir(Dir.path()).entryList({QStringLiteral("*.pdf")});
    // Two claims in one job make one file, not one file for each claim.
    ASSERT_EQ(Files.size(), 1);
    const QString Pdf = Dir.filePath(Files[0]);
    // QProcess::execute gives a negative code when the program cannot be started, so a machine
    // without qpdf leaves this check out and goes on.
    if (QProcess::execute(QStringLiteral("qpdf"), {QStringLiteral("--version")}) == 0)
        EXPECT_EQ(QProcess::execute(QStringLiteral("qpdf"), {QStringLiteral("--check"), Pdf}), 0);
    // pdftotext's boxes: the patient's name where box 4 is, within half a millimetre.
    QProcess Text;
    Text.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                QStringLiteral("-l"), QStringLiteral("1"), Pdf, QStringLiteral("-")});
    // A program that never started also ends up here. The skip affects the position checks alone;
    // the file checks above have already run.
    if (!Text.waitForFinished(20000) || Text.exitCode() != 0)
        GTEST_SKIP() << "pdftotext is not installed";
    const QString Html = QString::fromUtf8(Text.readAllStandardOutput());
    const QRegularExpression Word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>Delgado</word>"));
    const QRegularExpressionMatch Found = Word.match(Html);
    ASSERT_TRUE(Found.hasMatch());
    const TQRLabel *Name = Form->Field(QStringLiteral("lblSection4_first_mi_last"));
    const TQRPage &Paper = *Form->qrpReport->Page();
    // pdftotext reports points, 72 to the inch, so the label's place is converted to points and
    // not to page units.
    const double BoxLeftPt = (Paper.LeftMargin + Name->Left) * 72;
    const double BoxTopPt = (Paper.TopMargin + Name->Top) * 72;
    const double HalfMMPt = 0.5 / 25.4 * 72;
    // "Delgado" follows "Rosa M " in a fixed-pitch face: seven characters of 6 pt each.
    EXPECT_NEAR(Found.captured(1).toDouble(), BoxLeftPt + 7 * 6.0, HalfMMPt + 0.5);
    EXPECT_GE(Found.captured(2).toDouble(), BoxTopPt - HalfMMPt);
    // The word's top may lie up to 4.2 mm, about 11.9 pt, below the box's top, as the text need
    // not touch the upper edge.
    EXPECT_LE(Found.captured(2).toDouble(), BoxTopPt + 4.2 / 25.4 * 72);
}

TEST_F(DentalAndHospitalForms, TheADAFormHasNoSampleAndNoParameters) {
    // This local Form hides the fixture's member of the same name, which stays null in this test.
    TInterfacePtr<IPaperIntf> Form(NewInterfaced<TIADA>());
    TStringList Params;
    EXPECT_FALSE(Form->PrintSample(Params, true));
    TZOLTParamCollection None;
    Form->RequestParams(QString(), QString(), None);
    EXPECT_EQ(None.Count(), 0);
    // Neither call may leave an ADA form behind, so asking for a sample or for parameters has to
    // end before a form is created.
    EXPECT_EQ(Last<TfrmADA>(), nullptr);
}

// No fixture is used: turning parameters into options needs neither the server nor a login.
TEST(UB04Request, TheProfilesParametersBecomeTheRequest) {
    struct TCase {
        const char *Lines;
        bool TextOnly;
        double X;
        double Y;
    };
    // The table pins the lenient reading: absent values are 0 and false, a word or a number too
    // large for a double (1e400) counts as 0 without spoiling the other lines, and the flag is set
    // by a capital T and not by "t".
    const TCase Cases[] = {
        {"", false, 0, 0},
        {"XOFFSET=0.25", false, 0.25, 0},
        {"XOFFSET=abc\nYOFFSET=-0.1", false, 0, -0.1},
        {"PRINTTEXTONLY=T\nXOFFSET=1e400", true, 0, 0},
        {"PRINTTEXTONLY=t", false, 0, 0},
    };
    for (const TCase &Case : Cases) {
        TStringList Params;
        Params.SetText(QLatin1String(Case.Lines));
        TUB04Options Options;
        ReadUB04Params(Options, Params);
        EXPECT_EQ(Options.PrintTextOnly(), Case.TextOnly) << Case.Lines;
        EXPECT_DOUBLE_EQ(Options.XOffset(), Case.X) << Case.Lines;
        EXPECT_DOUBLE_EQ(Options.YOffset(), Case.Y) << Case.Lines;
    }
}

TEST_F(DentalAndHospitalForms, TheUB04PrintsTheServersPagesAndConfirmsThem) {
    QTemporaryDir Dir;
    TRptFilePrinter Printer(Dir.path());
    TRptPrinter *Before = ReportPrinter();
    SetReportPrinter(&Printer);
    // The guard puts the old printer back even when an ASSERT leaves the test early. It is
    // declared after Printer and so runs before Printer is destroyed, which keeps the global from
    // pointing at a dead object.
    const auto Restore = qScopeGuard([Before] { SetReportPrinter(Before); });
    TStringList Params;
    Params.SetText(QStringLiteral("PRINTTEXTONLY=F"));
    // PrintClaims receives this raw pointer and the test does not delete it; the second print
    // below therefore builds a list of its own.
    auto *Claims = new TdatClaimData();
    AddClaim(*Claims, 5106, 32);
    TInterfacePtr<IPaperIntf> Form(NewInterfaced<TIUB04>());
    // Printing straight away asks whether all forms printed; No leaves the claim ready.
    const QStringList Boxes =
        AnsweredBoxes([&] { EXPECT_TRUE(Form->PrintClaims(Params, false, Claims)); });
    ASSERT_EQ(Printer.Jobs().size(), 1);
    ASSERT_EQ(Boxes.size(), 1);
    // Transaction 5106 is the claim transaction of PatClaim 5105, and the status is kept on the
    // latter.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ClaimStatus FROM PatClaim WHERE PatientClaimID = 5105")),
              QStringList{QStringLiteral("R")});
    const QStringList Pdfs = QDir(Dir.path()).entryList({QStringLiteral("*.pdf")});
    ASSERT_EQ(Pdfs.size(), 1);
    if (QProcess::execute(QStringLiteral("qpdf"), {QStringLiteral("--version")}) == 0)
        EXPECT_EQ(QProcess::execute(QStringLiteral("qpdf"),
                                    {QStringLiteral("--check"), Dir.filePath(Pdfs[0])}),
                  0);
    // Yes marks it sent.
    auto *Again = new TdatClaimData();
    AddClaim(*Again, 5106, 32);
    AnsweredBoxes([&] { Form->PrintClaims(Params, false, Again); }, {TAnswer::Yes});
    EXPECT_EQ(Rows(QStringLiteral("SELECT ClaimStatus FROM PatClaim WHERE PatientClaimID = 5105")),
              QStringList{QStringLiteral("S")});
    // The demo claim is put back to ready, since other tests print the same one and expect to find
    // it so.
    Exec(QStringLiteral("UPDATE PatClaim SET ClaimStatus = 'R' WHERE PatientClaimID = 5105"));
}

TEST_F(DentalAndHospitalForms, TheUB04ParametersAreOfferedWithTheirDefaults) {
    TInterfacePtr<IPaperIntf> Form(NewInterfaced<TIUB04>());
    TZOLTParamCollection Params;
    Form->RequestParams(QString(), QString(), Params);
    // The order matters as well as the number, because the checks below go by index.
    ASSERT_EQ(Params.Count(), 3);
    EXPECT_EQ(Params.Items(0)->ID, u"XOFFSET");
    EXPECT_EQ(Params.Items(1)->ID, u"YOFFSET");
    EXPECT_EQ(Params.Items(2)->ID, u"PRINTTEXTONLY");
    // The value offered for a new profile is T, although a profile that lacks the line altogether
    // is read as F by ReadUB04Params.
    EXPECT_EQ(Params.Items(2)->Value(), u"T");
    EXPECT_EQ(Params.Items(2)->DisplayText, u"PrintTextOnly");
}

// The Account tab's "Print Paper Claim" on the check-up previews it, and a preview alone prints
// and marks nothing; printing the form (the printer options confirmed with a click) asks once
// whether all forms printed, and Yes marks the claim sent.
TEST_F(DentalAndHospitalForms, APreviewMarksNothingAndAPrintAsksOnce) {
    QTemporaryDir Dir;
    TRptFilePrinter Printer(Dir.path());
    TRptPrinter *Before = ReportPrinter();
    SetReportPrinter(&Printer);
    const auto Restore = qScopeGuard([Before] { SetReportPrinter(Before); });
    PrintPaperClaim(5102, 31);
    TfrmRptPreview *Preview = nullptr;
    // The preview may come up after PrintPaperClaim has returned, so the window is looked up again
    // on each try until it is visible.
    ASSERT_TRUE(WaitFor(
        [&] {
            Preview = Last<TfrmRptPreview>();
            return Preview && Preview->isVisible();
        },
        5000));
    Preview->grab().save(QCoreApplication::applicationDirPath() +
                         QStringLiteral("/ADAPreview.png"));
    EXPECT_TRUE(Printer.Jobs().isEmpty());
    // The preview is closed and freed before the second half, so the printing below starts with no
    // form left over from it.
    Preview->close();
    FreeReleased();
    EXPECT_EQ(Rows(QStringLiteral("SELECT ClaimStatus FROM PatClaim WHERE PatientClaimID = 5101")),
              QStringList{QStringLiteral("R")});

    auto *Claims = new TdatClaimData();
    AddClaim(*Claims, 5102, 31);
    TInterfacePtr<IPaperIntf> Form(NewInterfaced<TIADA>());
    TStringList Params;
    const QStringList Boxes = AnsweredBoxes(
        [&] {
            // The click is arranged before PrintClaims is called, so it is already waiting when
            // the options dialog opens.
            WhenShown<TfrmZOLTPrinterOptions>(
                [](TfrmZOLTPrinterOptions &D) { QTest::mouseClick(D.bbnPrint, Qt::LeftButton); });
            ASSERT_TRUE(Form->PrintClaims(Params, false, Claims));
            // Printing is awaited inside the answering scope; a confirmation that came up after
            // the scope had ended would get no Yes.
            ASSERT_TRUE(WaitFor([&] { return Printer.Jobs().size() == 1; }, 5000));
            QCoreApplication::processEvents();
        },
        {TAnswer::Yes});
    EXPECT_EQ(Boxes.size(), 1) << Boxes.join(u'|').toStdString();
    EXPECT_EQ(Rows(QStringLiteral("SELECT ClaimStatus FROM PatClaim WHERE PatientClaimID = 5101")),
              QStringList{QStringLiteral("S")});
    Exec(QStringLiteral("UPDATE PatClaim SET ClaimStatus = 'R' WHERE PatientClaimID = 5101"));
}

// The UB-04 previewed: the preview alone changes no status; its Print, clicked, prints the
// server's pages and asks once, and Yes marks the claim sent.
TEST_F(DentalAndHospitalForms, TheUB04PreviewChangesNothingUntilItsPrintIsClicked) {
    OpenMainWindow();
    // Declared first, this guard runs last, after the printer is restored and the form interface
    // let go.
    const auto CloseMain = qScopeGuard([this] { CloseMainWindow(); });
    QTemporaryDir Dir;
    TRptFilePrinter Printer(Dir.path());
    TRptPrinter *Before = ReportPrinter();
    SetReportPrinter(&Printer);
    const auto Restore = qScopeGuard([Before] { SetReportPrinter(Before); });
    auto *Claims = new TdatClaimData();
    AddClaim(*Claims, 5106, 32);
    TInterfacePtr<IPaperIntf> Form(NewInterfaced<TIUB04>());
    TStringList Params;
    Params.SetText(QStringLiteral("PRINTTEXTONLY=T"));
    EXPECT_TRUE(Form->PrintClaims(Params, true, Claims));
    // The window is taken without waiting: the UB-04 preview exists by the time PrintClaims
    // returns.
    TfrmZOLTPreviewFastReport *Preview = Last<TfrmZOLTPreviewFastReport>();
    ASSERT_NE(Preview, nullptr);
    EXPECT_TRUE(Printer.Jobs().isEmpty());
    EXPECT_EQ(Rows(QStringLiteral("SELECT ClaimStatus FROM PatClaim WHERE PatientClaimID = 5105")),
              QStringList{QStringLiteral("R")});
    const QStringList Boxes = AnsweredBoxes(
        [&] {
            // The toolbar item is clicked as a user would, so the path from the preview's button
            // to the confirmation is covered too.
            ClickToolbarItem(Preview->tbrMain, Preview->itmPrint);
            QCoreApplication::processEvents();
        },
        {TAnswer::Yes});
    ASSERT_EQ(Printer.Jobs().size(), 1);
    EXPECT_EQ(Boxes.size(), 1) << Boxes.join(u'|').toStdString();
    EXPECT_EQ(Rows(QStringLiteral("SELECT ClaimStatus FROM PatClaim WHERE PatientClaimID = 5105")),
              QStringList{QStringLiteral("S")});
    Exec(QStringLiteral("UPDATE PatClaim SET ClaimStatus = 'R' WHERE PatientClaimID = 5105"));
    Preview->Close();
    FreeReleased();
}
