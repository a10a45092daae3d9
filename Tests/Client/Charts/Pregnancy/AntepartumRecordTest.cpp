// The antepartum record against KVLocalServer with the demo practice: the print job's pages
// for the earlier pregnancies and visits, the comment rules and the additional-comments page,
// Forms A and B as printed, and the record as a PDF.
#include "ChartsSuite.h"
#include "ReportCapture.h"
#include "UiTestSupport.h"
#include "../../../Platform/Report/ReportTestSupport.h"

#include "uACOGv5Data.h"
#include "uACOGv5FormA.h"
#include "uACOGv5FormB.h"
#include "uACOGv5FormC.h"
#include "uACOGv5FormD.h"
#include "uACOGv5FormE.h"
#include "uPregnancyCommentOverflow.h"
#include "uZOLTPrinterOptions.h"

#include "qnConverterQuickReportToFastReport.h"

#include "Report/QuickRpt.h"
#include "Report/ReportRender.h"
#include "Report/frxClass.h"

#include <QDate>
#include <QDir>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// This pregnancy comes with the demo practice. Its 9A prefix lies outside the 9D and 9E patterns
// that ClearRecords deletes, so a test that changes it has to put the values back itself, as the
// PDF test at the end does.
const QString DanasPregnancy = QStringLiteral("9A000000000000000000000000000001");
// The suite's own pregnancy, of Priya (10), who has no other in the demo.
const QString Record = QStringLiteral("9D000000000000000000000000000001");
// The SQL texts below write the patient as a literal 10, so changing this constant alone would
// print one patient while the rows still belong to another.
constexpr int Priya = 10;
// The tables that hold one row per pregnancy, keyed by PREGNANCYID. AddRecord fills them from this
// list, while ClearRecords has its own list with the visits and the pregnancy table added; a new
// section table has to go into both.
const char *const Sections[] = {"CHPRGNCY1", "CHPRGNCY2",     "CHPRGNCY3",    "CHPRGNCY4",
                                "CHPRGNCY5", "CHPRGNCYPOST1", "CHPRGNCYPOST2"};

// Lets a unique_ptr own the job but end it through the form's own Free() instead of delete. A test
// that leaves early through a failed ASSERT still gives the job back.
struct TJobFree {
    void operator()(TdatACOGv5 *Job) const { Job->Free(); }
};
using TJob = std::unique_ptr<TdatACOGv5, TJobFree>;

QString Lines(int From, int To, const char *Word = "Line") {
    QStringList Result;
    for (int i = From; i <= To; ++i)
        Result << QStringLiteral("%1 %2").arg(QLatin1String(Word)).arg(i);
    return Result.join(QStringLiteral("\r\n"));
}

// A box of the height of Rows lines of its font, as wide as a page's box.
std::unique_ptr<TQRLabel> Box(int Rows, double Width = 3) {
    // The font size has to be set before the height is worked out, because the height is Rows
    // times the line step of this label's own font. With the size set afterwards, Box(3) would be
    // three lines of another font and the tests of an exact fit would measure the wrong thing.
    auto Label = std::make_unique<TQRLabel>();
    Label->WordWrap = true;
    Label->Font()->SetSize(8);
    Label->Width = Width;
    Label->Height = RptToInches(Rows * TRptTextMeasure::LineStep(Label->Font()->PageFont()));
    return Label;
}

// Fixture that gives each test one current pregnancy of Priya with empty section rows. A test adds
// earlier pregnancies, visits or column values to it, makes the pages with Print, and then reads
// the sheets by position: the layout of a form page says where a field stands, and the printed
// items found there are compared with the expected text.
class AntepartumRecord : public TChartsSuite {
protected:
    // The demo practice is started once for the whole suite, so all tests work on the same
    // database. Whatever a test writes stays there for the next one unless TearDown or the test
    // itself takes it away.
    static void SetUpTestSuite() {
        TLocalServerSuite::SetUpTestSuite();
        ASSERT_TRUE(StartDemoPractice({}));
    }
    // AddRecord inserts under a fixed id without looking for an existing row. It relies on the
    // TearDown of the test before having removed that pregnancy.
    void SetUp() override {
        TLocalServerSuite::SetUp();
        UseAdminSession({});
        AddRecord();
    }
    // Removes the suite's rows and puts Priya's birth date and marital status back, since the Form
    // A test overwrites both in the shared demo patient and ClearRecords touches no patient.
    void TearDown() override {
        ClearRecords();
        // SQLite's julianday() counts days from a far earlier start; taking away 2415018.5 turns
        // it into days since midnight of 30 December 1899, so 1900-01-01 becomes 2. The dates
        // written in this suite use the same conversion, with the time of day as the fraction.
        Exec(QStringLiteral("UPDATE Patients SET BirthDate = julianday('1969-05-23') - 2415018.5, "
                            "MaritalStatus = 'W' WHERE PatientID = 10"));
        TLocalServerSuite::TearDown();
    }

    // The suite's pregnancies (9D...) and Priya's earlier ones (9E...) go.
    static void ClearRecords() {
        // Deletes by prefix, so rows are found however many a test added. The visits of the PDF
        // test are not among them: their own ids start with 9F but they hang on Dana's 9A
        // pregnancy, and this looks at PREGNANCYID alone. The percent signs before a quote are SQL
        // wildcards and no markers for arg().
        for (const char *Table : {"CHPRGNCY1", "CHPRGNCY2", "CHPRGNCY3", "CHPRGNCY4", "CHPRGNCY5",
                                  "CHPRGNCYPOST1", "CHPRGNCYPOST2", "CHPRGNCYDTAIL", "CHPRGNCY"})
            Exec(QStringLiteral("DELETE FROM %1 WHERE PREGNANCYID LIKE '9D%' OR PREGNANCYID "
                                "LIKE '9E%'")
                     .arg(QLatin1String(Table)));
    }

    // Priya's current pregnancy, with an empty row in each section.
    static void AddRecord() {
        // Doctor 2 and the place of delivery are read back by the header and Form A checks. No
        // delivery date is given and PASTINFOONLY is 'F', which sets this row apart from the
        // earlier pregnancies that AddPast makes.
        Exec(QStringLiteral("INSERT INTO CHPRGNCY (PREGNANCYID, PATIENTID, DOCTORID, PASTINFOONLY, "
                            "RECORDDELETED, DISCHARGED, PLACEOFDELIVERY) VALUES ('%1', 10, 2, "
                            "'F', 'F', 'F', 'Decatur Memorial')")
                 .arg(Record));
        // Apart from the key the columns are not named here, so a test sees the unanswered state
        // of each field it does not set. Form B's test deletes one of these rows again to print
        // the page without it.
        for (const char *Table : Sections)
            Exec(QStringLiteral("INSERT INTO %1 (PREGNANCYID) VALUES ('%2')")
                     .arg(QLatin1String(Table), Record));
    }
    // Assignments goes into the statement as raw SQL, so the caller quotes its own texts and
    // converts its own dates. The three values are filled in by one arg() call, which keeps a
    // percent marker inside Assignments from being replaced by the next value. Columns that are
    // not named keep what an earlier call stored.
    static void Set(const char *Table, const QString &Assignments) {
        Exec(QStringLiteral("UPDATE %1 SET %2 WHERE PREGNANCYID = '%3'")
                 .arg(QLatin1String(Table), Assignments, Record));
    }
    // Stores a text with line breaks by building an SQL expression: "a", CR LF, "b" becomes 'a' ||
    // char(13, 10) || 'b'. A lone CR or LF is passed on as it is.
    static void SetText(const char *Table, const char *Column, const QString &Text) {
        QString Quoted = Text;
        // Quotes are doubled first. The next replacement adds quotes that belong to the SQL
        // itself, and doubling afterwards would spoil them.
        Quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
        Quoted.replace(QStringLiteral("\r\n"), QStringLiteral("' || char(13, 10) || '"));
        Set(Table, QStringLiteral("%1 = '%2'").arg(QLatin1String(Column), Quoted));
    }
    // Count earlier pregnancies, delivered a month apart from January 2010 on (the last the
    // newest), and two that are never listed: one deleted, one not delivered.
    static void AddPast(int Count) {
        if (Count > 0)
            Exec(QStringLiteral(
                     "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < %1) "
                     "INSERT INTO CHPRGNCY (PREGNANCYID, PATIENTID, ACTUALDELIVERYDATE, "
                     "PASTINFOONLY, "
                     "RECORDDELETED, DELIVERYTYPE, ANESTHESIA) SELECT printf('9E%030d', I), 10, "
                     "julianday('2010-01-01', '+' || (I - 1) || ' months') - 2415018.5, 'T', 'F', "
                     "'V', 'N' FROM N")
                     .arg(Count));
        // These two are inserted even for a count of 0. The deleted one is dated January 2020,
        // later than the counted ones, so if it were listed it would take the first row and shift
        // all the others. The D in the ids keeps them apart from the purely numeric ids above.
        Exec(QStringLiteral(
            "INSERT INTO CHPRGNCY (PREGNANCYID, PATIENTID, ACTUALDELIVERYDATE, PASTINFOONLY, "
            "RECORDDELETED) VALUES ('9E000000000000000000000000000D01', 10, julianday('2020-01-"
            "01') - 2415018.5, 'T', 'T'), ('9E000000000000000000000000000D02', 10, NULL, 'T', "
            "'F')"));
    }
    static void AddVisits(int Count) {
        if (Count > 0)
            Exec(QStringLiteral(
                     "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < %1) "
                     "INSERT INTO CHPRGNCYDTAIL (PREGNANCYDETAILID, PREGNANCYID, RECORDDATE, "
                     "DOCTORID) "
                     "SELECT printf('9D%030d', I), '%2', julianday('2024-01-01', '+' || I || ' "
                     "days') "
                     "- 2415018.5, 2 FROM N")
                     .arg(Count)
                     .arg(Record));
    }

    // The job of the pregnancy, its pages made and printed once.
    static TJob Print(TRptDocument &Pages, int PatientID = Priya, int DoctorID = 2,
                      const QString &PregnancyID = Record) {
        // Init chooses the patient, provider and pregnancy, Prepare makes the pages, and after
        // that QRPrinter() has them to read. The job is returned along with the pages because the
        // checks need its form pages for the field positions, and some tests change the data and
        // call Prepare on the same job again.
        TJob Job(TForm::CreateForm<TdatACOGv5>(&Application()));
        Job->Init(PatientID, DoctorID, PregnancyID);
        Job->cprACOG->Prepare();
        Pages = Job->cprACOG->QRPrinter();
        return Job;
    }
    // The place of the page's field on its sheet (the band stands at the page's margins).
    static QRect Place(const TfrmPregnancyRecordPage &Page, const QString &Name) {
        // The sheet's items are measured from the paper's corner and a label's Left and Top from
        // the band, so half an inch is added to both: a label at 1 inch is looked for at 1.5
        // inches. Width and height need no such shift.
        const TQRCustomLabel *Label = Page.Label(Name);
        return QRect(RptFromInches(0.5 + Label->Left), RptFromInches(0.5 + Label->Top),
                     RptFromInches(Label->Width), RptFromInches(Label->Height));
    }
    // The texts printed in the field's place, one a line.
    static QString Printed(const TRptPage &Sheet, const TfrmPregnancyRecordPage &Page,
                           const QString &Name) {
        // An item counts when its top left corner lies in the field, edges included, so a text
        // that starts inside but runs past the edge is still returned whole. Wrapped text comes
        // back as several lines, in the order of the sheet's items. A field in which nothing was
        // printed gives an empty string.
        const QRect Where = Place(Page, Name);
        QStringList Texts;
        for (const TRptItem &Item : Sheet.Items)
            if (Item.Kind == TRptItemKind::Text && Where.contains(Item.Left, Item.Top))
                Texts << Item.Text;
        return Texts.join(QLatin1Char('\n'));
    }
    // Whether a frame is drawn round the field: a line along its top edge.
    static bool Framed(const TRptPage &Sheet, const TfrmPregnancyRecordPage &Page,
                       const QString &Name) {
        // The comparison is exact, with no tolerance, and works because the expected line comes
        // from the same conversion of the label's box. Only the top edge is looked for; the other
        // three sides and the text inside play no part in the answer.
        const QRect Where = Place(Page, Name);
        for (const TRptItem &Item : Sheet.Items)
            if (Item.Kind == TRptItemKind::Line && Item.Left == Where.left() &&
                Item.Top == Where.top() && Item.Width == Where.width() && Item.Height == 0)
                return true;
        return false;
    }
    // For a page that is not in the job this returns the number of pages, one past the last index.
    // The result also serves as an index into the printed sheets, which holds as long as no
    // earlier page has put an extra sheet in between, as Form C does when its progress comments
    // overflow.
    static int IndexOf(const TdatACOGv5 &Job, const TfrmPregnancyRecordPage *Page) {
        const auto &Pages = Job.Pages();
        return int(std::find(Pages.begin(), Pages.end(), Page) - Pages.begin());
    }
};

} // namespace

// Seven earlier pregnancies a Form A page and fifteen visits a Form C page, one each at least;
// the second Form A page lists only the rest, oldest last. A deleted earlier pregnancy and one
// not delivered are not listed. Every comment fits, so no comments page follows Form E.
TEST_F(AntepartumRecord, FormAAndFormCPagesFollowTheEarlierPregnanciesAndTheVisits) {
    // Each limit is met exactly and then passed by one: 7 and 15 still give one page each, 8 and
    // 16 give two. The last case has nine pregnancies and no visits, which shows that the two page
    // counts do not depend on each other.
    const struct {
        int Past, Visits, FormA, FormC;
    } Cases[] = {{0, 0, 1, 1}, {7, 15, 1, 1}, {8, 16, 2, 2}, {9, 0, 2, 1}};
    for (const auto &Case : Cases) {
        SCOPED_TRACE(testing::Message() << Case.Past << " earlier, " << Case.Visits << " visits");
        // The ids start again at 1 in each case, and SetUp has already added the current
        // pregnancy, so the old rows have to go before the same ids are inserted again.
        ClearRecords();
        AddRecord();
        AddPast(Case.Past);
        AddVisits(Case.Visits);
        TRptDocument Pages;
        const TJob Job = Print(Pages);
        EXPECT_EQ(Job->FormACount(), Case.FormA);
        EXPECT_EQ(Job->FormCCount(), Case.FormC);
        // The 3 stands for one page each of Forms B, D and E. With 8 earlier pregnancies and 16
        // visits that makes 2 + 2 + 3 = 7.
        ASSERT_EQ(Pages.Pages.size(), Case.FormA + Case.FormC + 3);
        EXPECT_EQ(Job->CommentOverflow(), nullptr);

        // The layout of the first Form A page is used to read the later ones too, as the rows
        // stand at the same places. Eight pregnancies give 14 entries, seven from each sheet,
        // including the rows that stay empty.
        QStringList Listed;
        for (int Page = 0; Page < Case.FormA; ++Page)
            for (int Row = 1; Row <= 7; ++Row)
                Listed << Printed(Pages.Pages[Page], *Job->FirstFormA(),
                                  QStringLiteral("ACTUALDELIVERYDATE_%1").arg(Row));
        QStringList Expected;
        // Counts down because the newest is printed first: for 8 pregnancies the list starts with
        // 08/2010 and ends with 01/2010, which is row 1 of the second page. The loop after it pads
        // the list with empty texts, so rows beyond the last pregnancy are required to be blank.
        for (int i = Case.Past; i >= 1; --i)
            Expected << QDate(2010, 1, 1).addMonths(i - 1).toString(QStringLiteral("MM/yyyy"));
        while (Expected.size() < Listed.size())
            Expected << QString();
        EXPECT_EQ(Listed, Expected);

        // A second run prints the same: the earlier pregnancies start again at the newest.
        Job->cprACOG->Prepare();
        EXPECT_EQ(Job->cprACOG->QRPrinter(), Pages);
    }
}

// Two comments too long for their boxes: one comments page after Form E, numbered after the
// form pages (A + C + 3), with an entry each in the order of the forms, and both boxes pointing
// there; a second sheet of it is numbered one more. Comments that fit stay in their boxes.
TEST_F(AntepartumRecord, CommentsThatDoNotFitGoToTheAdditionalCommentsPage) {
    // Eight pregnancies and sixteen visits give two pages each of Forms A and C. The comments page
    // then has to be numbered after seven form sheets, and a number that assumed one page a form
    // would be wrong.
    AddPast(8);
    AddVisits(16);
    // Twelve lines are too many for the box but go on one sheet of the comments page. The seventy
    // of the next comment do not fit below them, which forces the second sheet. The short third
    // comment shows that a text that fits is left alone.
    SetText("CHPRGNCY1", "GENCOMMENTS", Lines(1, 12, "General"));
    SetText("CHPRGNCY3", "PREGCOMMENTS", Lines(1, 70, "Course"));
    SetText("CHPRGNCY2", "SYMPTOMSSINCELMP", QStringLiteral("Mild nausea."));
    TRptDocument Pages;
    const TJob Job = Print(Pages);
    TfrmPregnancyCommentOverflow *Comments = Job->CommentOverflow();
    ASSERT_NE(Comments, nullptr);
    EXPECT_EQ(Job->Pages().back(), Comments);
    EXPECT_EQ(Comments->PageNum(), 2 + 2 + 4);
    // The page number in a heading is that of the form in the record, not of the sheet: Form C
    // counts as page 3 here, although two Form A sheets ahead of it make it the fourth sheet.
    EXPECT_EQ(Comments->Titles(),
              QStringList({"From page 1: General Comments", "From page 3: Pregnancy Comments"}));
    EXPECT_EQ(Comments->Texts()[0], Lines(1, 12, "General"));
    const QString Pointer = QStringLiteral("(see attached \"additional comments\" page)");
    EXPECT_EQ(Printed(Pages.Pages[0], *Job->FirstFormA(), "GENCOMMENTS"), Pointer);
    // Form B is sheet 2 counted from 0, since the two Form A sheets come first.
    EXPECT_EQ(Printed(Pages.Pages[2], *Job->FormB(), "SYMPTOMSSINCELMP"), "Mild nausea.");
    const int FormC = IndexOf(*Job, Job->FirstFormC());
    EXPECT_EQ(Printed(Pages.Pages[FormC], *Job->FirstFormC(), "PREGCOMMENTS"), Pointer);
    // The neighbouring field was never filled, so it has to stay empty; the pointer text belongs
    // in the box that overflowed and nowhere else.
    EXPECT_EQ(Printed(Pages.Pages[FormC], *Job->FirstFormC(), "PREGPROBLEMS"), "");

    // The form pages, then the comments page's two sheets.
    ASSERT_EQ(Pages.Pages.size(), 2 + 1 + 2 + 1 + 1 + 2);
    // Sheets are counted from 0 and printed numbers from 1: seven form sheets, 0 to 6, put the
    // comments on sheets 7 and 8, which carry the numbers 8 and 9.
    const QStringList First = ReportTexts(Pages, 7);
    const QStringList Second = ReportTexts(Pages, 8);
    EXPECT_TRUE(First.contains("8") && First.contains("Page")) << First.join('|').toStdString();
    EXPECT_TRUE(Second.contains("9")) << Second.join('|').toStdString();
    // The entry's first line has to come directly after its heading. If both texts were missing,
    // the two sides would be 0 and -1, so the check cannot pass on an empty sheet.
    EXPECT_EQ(First.indexOf("From page 1: General Comments") + 1, First.indexOf("General 1"));
    // The second entry, too tall for what is left of the first sheet, starts the second.
    EXPECT_EQ(Second.indexOf("From page 3: Pregnancy Comments") + 1, Second.indexOf("Course 1"));
    EXPECT_TRUE(Second.contains("Course 70"));
    EXPECT_TRUE(First.contains("Raman, Priya"));
}

// The whole-comment rule measures as the page prints: a comment exactly as tall as its box
// stays; one line more goes to the comments page, made once for all.
TEST_F(AntepartumRecord, ACommentExactlyAsTallAsItsBoxStays) {
    // The job is used without Init or Prepare, because the rule works on the text and the box it
    // is handed and needs no patient or pregnancy.
    const TJob Job(TForm::CreateForm<TdatACOGv5>(&Application()));
    const auto Fits = Box(3);
    Job->FitCommentOrOverflow(2, Lines(1, 3), QStringLiteral("Heading"), Fits.get());
    EXPECT_EQ(Fits->Caption, Lines(1, 3));
    EXPECT_EQ(Job->CommentOverflow(), nullptr);
    // An empty comment clears what the box held before and makes no comments page. The box still
    // shows the three lines of the previous call here, so a rule that skipped empty comments would
    // leave them standing.
    Job->FitCommentOrOverflow(2, QString(), QStringLiteral("Empty"), Fits.get());
    EXPECT_EQ(Fits->Caption, "");
    EXPECT_EQ(Job->CommentOverflow(), nullptr);

    const auto TooSmall = Box(3);
    // Four lines go into a box for three. The second call uses the same box under another page
    // number, and both entries have to end up in one comments page, in the order of the calls.
    Job->FitCommentOrOverflow(2, Lines(1, 4), QStringLiteral("Heading"), TooSmall.get());
    Job->FitCommentOrOverflow(5, Lines(1, 4), QStringLiteral("Other"), TooSmall.get());
    ASSERT_NE(Job->CommentOverflow(), nullptr);
    EXPECT_EQ(Job->CommentOverflow()->Titles(),
              QStringList({"From page 2: Heading", "From page 5: Other"}));
    EXPECT_EQ(TooSmall->Caption, "(see attached \"additional comments\" page)");
}

// The partial rule keeps the leading lines that fit and carries the rest, under its heading.
TEST_F(AntepartumRecord, ThePartialRuleKeepsTheLinesThatFitAndCarriesTheRest) {
    // At the 1.5 inch width used below, this single line wraps over more rows than the two its box
    // has.
    const QString Long = QStringLiteral("A first line so long that it wraps over many lines of a "
                                        "narrow box and cannot fit one alone");
    const struct {
        const char *Case;
        QString Comment;
        int BoxRows;
        QString Primary;
        QString Carried; // the overflow area's entry; empty when none
    } Cases[] = {
        {"three short lines that fit", Lines(1, 3), 3, Lines(1, 3), QString()},
        {"the third of five lines does not fit", Lines(1, 5), 2, Lines(1, 2),
         QStringLiteral("Additional Information for Form C: Progress Comments\r\n") + Lines(3, 5)},
        {"a first line too tall alone", Long + QStringLiteral("\r\nsecond"), 2, QString(),
         QStringLiteral("Additional Information for Form C: Progress Comments\r\n") + Long +
             QStringLiteral("\r\nsecond")},
        {"lines end at CR, LF or both", QStringLiteral("one\ntwo\rthree\r\nfour"), 3,
         QStringLiteral("one\r\ntwo\r\nthree"),
         QStringLiteral("Additional Information for Form C: Progress Comments\r\nfour")},
    };
    const TJob Job(TForm::CreateForm<TdatACOGv5>(&Application()));
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Case);
        // The boxes are made anew for each case, because the overflow area collects entries and
        // would still hold those of the case before. The continuation label starts disabled, so
        // finding it enabled can only be the work of the call.
        const auto Primary = Box(Case.BoxRows, 1.5);
        TQRLabel Overflow;
        TQRLabel Continued;
        Continued.Enabled = false;
        const bool Overflowed = Job->CheckCommentOverflowPartial(
            QStringLiteral("C"), Case.Comment, &Continued, &Overflow, Primary.get(),
            QStringLiteral("Progress Comments"));
        EXPECT_EQ(Primary->Caption, Case.Primary);
        // What is carried is added as a single entry that holds the heading, a CR LF and all the
        // remaining lines, so the count is 1 however many lines did not fit.
        EXPECT_EQ(Overflow.Lines()->Count(), Case.Carried.isEmpty() ? 0 : 1);
        if (!Case.Carried.isEmpty())
            EXPECT_EQ(Overflow.Lines()->Strings(0), Case.Carried);
        EXPECT_EQ(Overflowed, !Case.Carried.isEmpty());
        EXPECT_EQ(Continued.Enabled, Overflowed) << "the continuation label prints exactly then";
    }
    // Without a continuation label the rule still carries.
    const auto Primary = Box(1);
    TQRLabel Overflow;
    EXPECT_TRUE(Job->CheckCommentOverflowPartial(QStringLiteral("C"), Lines(1, 2), nullptr,
                                                 &Overflow, Primary.get(), QStringLiteral("H")));
    EXPECT_EQ(Primary->Caption, "Line 1");
}

// The detail remarks fill the area beside items 1 to 13 line by line; the lines after the first
// that does not fit go to the area beside items 17 to 29, each as a line of its own.
TEST_F(AntepartumRecord, TheDetailRemarksRunOnFromTheLeftAreaToTheRight) {
    // Four copies of this text make up one line with no line break in it, tall enough that the
    // left area cannot hold even the first remark.
    const QString Long = QStringLiteral(
        "Appendectomy 2004, uneventful; tonsillectomy 1990; cholecystectomy 2015, laparoscopic, "
        "discharged the next day without complications; knee arthroscopy 2018, right, for a "
        "torn meniscus, physical therapy for six weeks afterwards; carpal tunnel release 2019; "
        "wisdom teeth 2001 under general anesthesia; ");
    const struct {
        const char *Case;
        QString Remarks;
        bool LeftEmpty;
    } Cases[] = {{"twenty short lines", Lines(1, 20, "Remark"), false},
                 {"a first line too tall for the left area",
                  Long + Long + Long + Long + "\r\nRemark 2", true}};
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Case);
        SetText("CHPRGNCY1", "DHCOMMENTS1", Case.Remarks);
        TRptDocument Pages;
        const TJob Job = Print(Pages);
        const TfrmACOGv5FormA &FormA = *Job->FirstFormA();
        const QStringList Remarks = ACOGv5SplitLines(Case.Remarks);
        // The number of lines that fit is measured on the label of the form, so the expected split
        // follows the layout's font and box size and no count has to be written down here. The
        // table's flag then checks the measurement itself: 0 means the left area stays empty.
        const int Fitting = ACOGv5LinesThatFit(Remarks, *FormA.Label("DHCOMMENTS1"));
        EXPECT_EQ(Fitting == 0, Case.LeftEmpty);
        const QString Left = Printed(Pages.Pages[0], FormA, "DHCOMMENTS1");
        const QString Right = Printed(Pages.Pages[0], FormA, "memoDetails2");
        if (Case.LeftEmpty) {
            EXPECT_EQ(Left, "");
            // The long remark wraps, so it comes back as several printed lines and only its
            // beginning is compared.
            EXPECT_TRUE(Right.startsWith("Appendectomy 2004")) << Right.toStdString();
        } else {
            // A lower bound, so that the comparison of the two areas cannot pass with next to
            // nothing on the left. Both halves are cut from the same list at Fitting, which means
            // that no remark may be lost or printed twice.
            EXPECT_GT(Fitting, 5);
            EXPECT_EQ(Left, Remarks.mid(0, Fitting).join('\n'));
            EXPECT_EQ(Right, Remarks.mid(Fitting).join('\n'));
        }
    }
}

// How the two forms read a flag: yes when it begins with T, Y, t or y; a flag never answered
// prints no mark at all.
TEST(AntepartumRecordFlags, FlagsPrintAsTheFormsMarkThem) {
    // An empty flag and 'F' both read as not true, yet they print differently: 'F' gives "O", an X
    // under no, and "No", while the empty flag gives nothing in any of them. The marks for no can
    // therefore not be derived from FlagIsTrue alone.
    const struct {
        const char *Flag;
        bool True;
        const char *Mark, *Yes, *No, *Preterm;
    } Cases[] = {{"T", true, "+", "X", "", "Yes"}, {"Y", true, "+", "X", "", "Yes"},
                 {"t", true, "+", "X", "", "Yes"}, {"y", true, "+", "X", "", "Yes"},
                 {"F", false, "O", "", "X", "No"}, {"N", false, "O", "", "X", "No"},
                 {"", false, "", "", "", ""}};
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Flag);
        const QString Flag = QLatin1String(Case.Flag);
        EXPECT_EQ(TfrmPregnancyRecordPage::FlagIsTrue(Flag), Case.True);
        EXPECT_EQ(TfrmACOGv5FormA::MedicalHistoryMark(Flag), Case.Mark);
        EXPECT_EQ(TfrmACOGv5FormA::PretermText(Flag), Case.Preterm);
        EXPECT_EQ(TfrmACOGv5FormB::YesMark(Flag), Case.Yes);
        EXPECT_EQ(TfrmACOGv5FormB::NoMark(Flag), Case.No);
    }
}

// Form A's cells as printed for the patient's birth date and marital status, the earlier
// pregnancies' codes and numbers, and the history's flags.
TEST_F(AntepartumRecord, FormACellsAsPrinted) {
    // The dates put the three on rows 1 to 3, newest first. Each row covers other edges: a missing
    // delivery type and the unlisted anesthesia code 'Z' both print "Unknown"; 39.25 weeks print
    // as 39.3 and 7.456 as 7.46; whole numbers print without decimals; a labor of 0 prints "0",
    // while the missing numbers of the third row print nothing.
    Exec(QStringLiteral(
        "INSERT INTO CHPRGNCY (PREGNANCYID, PATIENTID, ACTUALDELIVERYDATE, PASTINFOONLY, "
        "RECORDDELETED, DELIVERYTYPE, ANESTHESIA, GAWEEKS, BIRTHWEIGHT, PRETERMLABOR, SEX, "
        "LENGTHOFLABOR) VALUES "
        "('9E000000000000000000000000000001', 10, julianday('2015-03-10') - 2415018.5, 'T', 'F', "
        "NULL, 'Z', 39.25, 7.456, 'T', 'M', 12), "
        "('9E000000000000000000000000000002', 10, julianday('2012-11-02') - 2415018.5, 'T', 'F', "
        "'C', 'S', 40, 8, 'F', 'F', 0), "
        "('9E000000000000000000000000000003', 10, julianday('2009-06-30') - 2415018.5, 'T', 'F', "
        "'U', 'E', NULL, NULL, NULL, NULL, NULL)"));
    // One history flag is yes, one is no, and DHHEARTDISEASE is left unanswered. The tobacco
    // counts follow the same pattern with 10, 0 and a missing value, to keep zero apart from not
    // recorded.
    Set("CHPRGNCY1", QStringLiteral("DHDIABETES = 'T', DHHYPERTENSION = 'F', DHTOBACCOPREPREG = "
                                    "10, DHTOBACCOPREG = 0, MHLMP = 'A', MHMENSESMONTHLY = 'F', "
                                    "DATEFIRSTSEEN = julianday('2024-02-20') - 2415018.5, "
                                    "BIRTHSTOTALPREG = 4"));
    // The birth dates are worked out from today so that the expected ages hold on whatever day the
    // test runs. Born thirty years ago today gives 30; born one day later gives 29, since the
    // birthday is still to come. On 29 February, addYears falls back to the 28th in a year without
    // that day, which leaves both ages as they are.
    const QDate Today = QDate::currentDate();
    const QDate Birthday = Today.addYears(-30);
    const QDate Tomorrow30 = Today.addYears(-30).addDays(1);
    const struct {
        const char *Case;
        QDate Born; // invalid: none
        const char *Marital;
        QString Age;
        // A null pointer means that no letter may be framed: 'X' is none of the five choices on
        // the form.
        const char *FramedLetter; // the one marital letter framed, or none
    } Cases[] = {
        {"on the birthday", Birthday, "L", QStringLiteral("30"), "L"},
        {"the day before the birthday", Tomorrow30, "X", QStringLiteral("29"), nullptr},
        {"no birth date", QDate(), "M", QString(), "M"},
        {"born tomorrow", Today.addDays(1), "D", QString(), "D"},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Case);
        // A missing birth date has to be stored as NULL without quotes, so the value is built as a
        // complete SQL expression first and then put into the statement.
        Exec(QStringLiteral("UPDATE Patients SET BirthDate = %1, MaritalStatus = '%2' WHERE "
                            "PatientID = 10")
                 .arg(Case.Born.isValid() ? QStringLiteral("julianday('%1') - 2415018.5")
                                                .arg(Case.Born.toString(Qt::ISODate))
                                          : QStringLiteral("NULL"),
                      QLatin1String(Case.Marital)));
        TRptDocument Pages;
        const TJob Job = Print(Pages);
        const TRptPage &Sheet = Pages.Pages[0];
        const TfrmACOGv5FormA &A = *Job->FirstFormA();
        EXPECT_EQ(Printed(Sheet, A, "AGE"), Case.Age);
        // All five letters are looked at in each case, so a frame that is drawn round a second
        // letter, or left over from the case before, fails just like a missing one.
        for (const char *Code : {"S", "M", "W", "D", "L"})
            EXPECT_EQ(Framed(Sheet, A, QStringLiteral("MARITALSTATUS_") + QLatin1String(Code)),
                      Case.FramedLetter && QLatin1String(Case.FramedLetter) == QLatin1String(Code))
                << Code;
        EXPECT_EQ(Printed(Sheet, A, "BIRTHDATE"),
                  Case.Born.isValid() ? Case.Born.toString(QStringLiteral("MM/dd/yyyy")) : "");
        // The cells below do not depend on the birth date. They are checked for the two cases that
        // have an age and skipped for the missing and the future birth date; the future one still
        // has its date printed, only without an age.
        if (Case.Age.isEmpty())
            continue;
        const struct {
            const char *Field;
            const char *Text;
        } Cells[] = {
            {"LASTNAME", "Raman"},
            {"FIRSTNAME", "Priya"},
            {"PATIENTID", "10"},
            {"PLACEOFDELIVERY", "Decatur Memorial"},
            {"DATEFIRSTSEEN", "02/20/2024"},
            {"BIRTHSTOTALPREG", "4"},
            {"STREET", "120 Elm Road"},
            {"CITY", "Decatur IL"},
            {"ZIPCODE", "62521"},
            {"PHONENUMBER", "(217) 555-0150"},
            {"ACTUALDELIVERYDATE_1", "03/2015"},
            {"DELIVERYTYPE_1", "Unknown"},
            {"ANESTHESIA_1", "Unknown"},
            {"GAWEEKS_1", "39.3"},
            {"BIRTHWEIGHT_1", "7.46"},
            {"PRETERMLABOR_1", "Yes"},
            {"SEX_1", "M"},
            {"LENGTHOFLABOR_1", "12"},
            {"DELIVERYTYPE_2", "C-Section"},
            {"ANESTHESIA_2", "Spinal"},
            {"GAWEEKS_2", "40"},
            {"BIRTHWEIGHT_2", "8"},
            {"PRETERMLABOR_2", "No"},
            {"LENGTHOFLABOR_2", "0"},
            {"DELIVERYTYPE_3", "Vacuum"},
            {"GAWEEKS_3", ""},
            {"PRETERMLABOR_3", ""},
            {"ACTUALDELIVERYDATE_4", ""},
            {"DHDIABETES", "+"},
            {"DHHYPERTENSION", "O"},
            {"DHHEARTDISEASE", ""},
            {"DHTOBACCOPREPREG", "10"},
            {"DHTOBACCOPREG", "0"},
            {"DHTOBACCOYEARS", ""},
        };
        for (const auto &Cell : Cells)
            EXPECT_EQ(Printed(Sheet, A, Cell.Field), Cell.Text) << Cell.Field;
        // A check box is asked for its state on the form page rather than looked up among the
        // printed items. The code 'A' ticks the box ending in _A and leaves _D empty, and a
        // question never answered ticks neither T nor F.
        const auto Ticked = [&](const char *Name) { return A.CheckBox(Name)->Checked; };
        EXPECT_FALSE(Ticked("MHLMP_D"));
        EXPECT_TRUE(Ticked("MHLMP_A"));
        EXPECT_FALSE(Ticked("MHMENSESMONTHLY_T"));
        EXPECT_TRUE(Ticked("MHMENSESMONTHLY_F"));
        EXPECT_FALSE(Ticked("MHONBCPATCONCEPT_T") || Ticked("MHONBCPATCONCEPT_F"));
        EXPECT_FALSE(Ticked("MHLMPFINAL"));
    }
}

// Form B's marks, codes, numbers and the two signatures, and the same page when the pregnancy
// has no row for it: its captions and empty fields.
TEST_F(AntepartumRecord, FormBCellsAsPrinted) {
    // The two signatures differ in their user: 1 exists in the demo and prints the name and the
    // time, while 999 does not and leaves the line empty although its date is set. GSDOWNSYNDROME
    // and PEFUNDI stay out of the statement to cover questions without an answer.
    Set("CHPRGNCY2",
        QStringLiteral("GSPATIENTOVER35 = 'T', GSTHALASSEMIA = 'F', IHRASH = 'T', PEHEIGHT = 64, "
                       "PEBPSYS = 120, PEBPDIA = 80, PEDATE = julianday('2024-03-05') - "
                       "2415018.5, PEGYNECOIDPELVICTYPE = 'X', PESUBPUBICARCH = 'O', PEHEENT = "
                       "'A', PEVULVACONDYLOMA = 'T', PEVULVANORMAL = 'F', PEUTERUSSIZE = 9, "
                       "PEDIAGCONJUGATE = 'R', PEDIAGCONJUGATECM = 12, GSIHSIGNEDUSERID = 1, "
                       "GSIHSIGNEDDATETIME = julianday('2024-03-05 09:15') - 2415018.5, "
                       "PESIGNEDUSERID = 999, PESIGNEDDATETIME = julianday('2024-03-05 09:40') "
                       "- 2415018.5"));
    TRptDocument Pages;
    TJob Job = Print(Pages);
    // With no earlier pregnancies there is a single Form A sheet, so Form B is the second one.
    const TRptPage &Sheet = Pages.Pages[1];
    const TfrmACOGv5FormB &B = *Job->FormB();
    const struct {
        const char *Field;
        const char *Text;
    } Cells[] = {
        {"GSPATIENTOVER35_YES", "X"},
        {"GSPATIENTOVER35_NO", ""},
        {"GSTHALASSEMIA_YES", ""},
        {"GSTHALASSEMIA_NO", "X"},
        {"GSDOWNSYNDROME_YES", ""},
        {"GSDOWNSYNDROME_NO", ""},
        {"IHRASH_YES", "X"},
        {"IHOTHER_NO", ""},
        {"PEDATE", "03/05/2024"},
        {"PEHEIGHT", "64 in"},
        {"PEBP", "120/80"},
        {"PEUTERUSSIZE", "9"},
        {"PEDIAGCONJUGATECM", "12"},
        {"GSIHSIGNEDUSERID", "Electronically signed by: System Administrator on 03/05/2024 "
                             "09:15 AM"},
        {"PESIGNEDUSERID", ""},
    };
    for (const auto &Cell : Cells)
        EXPECT_EQ(Printed(Sheet, B, Cell.Field), Cell.Text) << Cell.Field;
    // A coded column ticks the box whose name ends in its code and leaves the others of its group
    // empty; a column with its own single box is ticked when it is true. PEFUNDI has no value, so
    // neither of its boxes is ticked.
    const struct {
        const char *Box;
        bool Ticked;
    } Boxes[] = {{"PEGYNECOIDPELVICTYPE_X", true},
                 {"PEGYNECOIDPELVICTYPE_Y", false},
                 {"PESUBPUBICARCH_O", true},
                 {"PESUBPUBICARCH_N", false},
                 {"PEHEENT_A", true},
                 {"PEHEENT_N", false},
                 {"PEFUNDI_N", false},
                 {"PEFUNDI_A", false},
                 {"PEDIAGCONJUGATE_R", true},
                 {"PEVULVACONDYLOMA", true},
                 {"PEVULVANORMAL", false},
                 {"PESACRUMCONCAVE", false}};
    for (const auto &Box : Boxes)
        EXPECT_EQ(B.CheckBox(Box.Box)->Checked, Box.Ticked) << Box.Box;

    // Without its row: the captions and nothing else, also after a print that filled it.
    Exec(QStringLiteral("DELETE FROM CHPRGNCY2 WHERE PREGNANCYID = '%1'").arg(Record));
    // Prepare reads the database again, on the same form pages that still hold the values of the
    // first print. Fields that were filled only when a row is found would show the old marks here.
    Job->cprACOG->Prepare();
    const TRptPage &Empty = Job->cprACOG->QRPrinter().Pages[1];
    for (const auto &Cell : Cells)
        EXPECT_EQ(Printed(Empty, B, Cell.Field), "") << Cell.Field;
    EXPECT_TRUE(ReportTexts(Job->cprACOG->QRPrinter(), 1).contains("INITIAL PHYSICAL EXAMINATION"));
    // The patient's name in the header does not come from the deleted row, so it is still printed.
    EXPECT_EQ(Printed(Empty, B, "HEADERPATIENT"), "Raman, Priya");
}

// An unknown patient stops the job with its message before anything prints; an unknown
// provider prints only ", " and the office's address after "Provider".
TEST_F(AntepartumRecord, AnUnknownPatientPrintsNothingAndAnUnknownProviderOnlyTheOffice) {
    {
        // The capture takes the place of the preview and the printer, so the block can show that
        // neither of them received anything.
        TReportCapture Capture;
        try {
            ACOGv5PrintRecord(9999, 2, Record, true);
            // Reached only when the call returns normally, which would otherwise let the test pass
            // without the exception it is about.
            ADD_FAILURE() << "no exception";
        } catch (const Exception &E) {
            EXPECT_EQ(E.Message(), "TdatACOGv5.FindACOGEncounter: could not find patient.");
        }
        // Runs before Last is asked, as in the other tests that expect no job to be left.
        FreeReleased();
        EXPECT_TRUE(Capture.Previews.isEmpty());
        EXPECT_TRUE(Capture.Printer.Jobs().isEmpty());
        EXPECT_EQ(Last<TdatACOGv5>(), nullptr) << "the job is freed";
    }
    TRptDocument Pages;
    const TJob Job = Print(Pages, Priya, 999);
    const QString Office = QStringLiteral(", 100 Main Street, Springfield, IL 62701-0400");
    // One page a form makes five sheets, with no extra sheet between them, so the same index fits
    // the sheet and the form page it was printed from.
    for (int Page = 0; Page < 5; ++Page)
        EXPECT_EQ(Printed(Pages.Pages[Page], *Job->Pages()[Page], "HEADERPROVIDER"), Office)
            << Page;
    TRptDocument Known;
    const TJob WithProvider = Print(Known);
    // With a provider's name in front, the text is too long for one line of the header and comes
    // back with line feeds in it; they are turned into spaces before the comparison.
    EXPECT_EQ(Printed(Known.Pages[0], *WithProvider->FirstFormA(), "HEADERPROVIDER")
                  .replace(QLatin1Char('\n'), QLatin1Char(' ')),
              QStringLiteral("Samuel Okoye, DO") + Office);
}

// The preview frees the job once it holds the pages; cancelling the printer options prints
// nothing and frees it too.
TEST_F(AntepartumRecord, PreviewAndCancelledPrintBothLetTheJobGo) {
    TReportCapture Capture;
    // The last argument chooses the way out: true leads to the preview, false to the printer
    // options and then the printer.
    ACOGv5PrintRecord(Priya, 2, Record, true);
    ASSERT_EQ(Capture.Previews.size(), 1);
    EXPECT_EQ(Capture.Previews[0].Title, "ACOG");
    EXPECT_EQ(Capture.Previews[0].Pages.size(), 5);
    FreeReleased();
    EXPECT_EQ(Last<TdatACOGv5>(), nullptr);

    // The click has to be arranged before the print call, because the dialog appears inside that
    // call and nothing after it runs until the dialog is closed.
    WhenShown<TfrmZOLTPrinterOptions>([](TfrmZOLTPrinterOptions &Dialog) {
        QTest::mouseClick(Dialog.bbnCancel, Qt::LeftButton);
    });
    ACOGv5PrintRecord(Priya, 2, Record, false);
    FreeReleased();
    EXPECT_TRUE(Capture.Printer.Jobs().isEmpty());
    EXPECT_EQ(Last<TdatACOGv5>(), nullptr);
}

// The pages' layouts are what the layout converter reads: a report page each, with every field
// under the name of its column (a clash on a later page numbered after it).
TEST_F(AntepartumRecord, ThePageLayoutsConvertToAReportFile) {
    // Twelve lines do not fit the box of the general comments, so the job gets a comments page as
    // its sixth page and the conversion covers that layout too.
    SetText("CHPRGNCY1", "GENCOMMENTS", Lines(1, 12));
    TRptDocument Pages;
    const TJob Job = Print(Pages);
    ASSERT_EQ(Job->Pages().size(), 6u);
    TfrxReport Target;
    TConverterQuickReportToFastReport Converter;
    Converter.SetTarget(&Target);
    // The pages are handed over in the order of the job, and this order decides the names: the
    // first HEADERPATIENT keeps its name and the one of the next page becomes HEADERPATIENT_2.
    for (TfrmPregnancyRecordPage *Page : Job->Pages())
        Converter.SourceList() << Page->qrpReport;
    Converter.Convert();
    EXPECT_EQ(Target.PagesCount(), 6);
    for (const char *Name :
         {"DHDIABETES", "ACTUALDELIVERYDATE_7", "MARITALSTATUS_L", "memoDetails2", "GENCOMMENTS",
          "PEGYNECOIDPELVICTYPE_X", "GSPATIENTOVER35_YES", "PESIGNEDUSERID", "HEADERPATIENT",
          "HEADERPATIENT_2", "PREGCOMMENTS", "LABCOMMENTS", "PREGREQUESTS", "ENTRYTEXT",
          "PAGENUMBER"})
        EXPECT_NE(Target.FindObject(QLatin1String(Name)), nullptr) << Name;
}

// Dana's record printed, with six visits more than the demo has: a Letter PDF of the form pages
// (two of Form C) and the comments page that qpdf accepts, every seeded value on its own page. Its
// pages are kept as PNGs beside the test program (antepartum/) for review.
TEST_F(AntepartumRecord, DanasRecordPrintsAsALetterPdfWithEveryValueOnItsPage) {
    // The checks read the PDF with outside programs, so without them the test is skipped, before
    // anything in Dana's record has been changed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty())
        GTEST_SKIP() << "poppler-utils and qpdf are not installed (scripts/setup installs them)";
    // Eight lines are more than the box of the general comments holds, which brings in the
    // comments page. The breaks are written as char(13, 10) between quoted parts, in the way
    // SetText does it.
    Exec(QStringLiteral("UPDATE CHPRGNCY1 SET GENCOMMENTS = '%1' WHERE PREGNANCYID = '%2'")
             .arg(QString(Lines(1, 8, "First pregnancy, note"))
                      .replace("\r\n", "' || char(13, "
                                       "10) || '"),
                  DanasPregnancy));
    Exec(QStringLiteral(
             "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 6) "
             "INSERT INTO CHPRGNCYDTAIL (PREGNANCYDETAILID, PREGNANCYID, RECORDDATE, DOCTORID, "
             "GESTATIONWEEKS, GESTATIONDAYS, CERVIXEXAMDIL, CERVIXEXAMEFF, CERVIXEXAMSTA, "
             "PROGRESSCOMMENTS) SELECT printf('9F%030d', I), '%1', julianday('2024-10-02', '+' || "
             "I || ' days') - 2415018.5, 2, 38, 1 + I, 3, 60, -1, CASE I WHEN 6 THEN 'Seen in "
             "labor and delivery.' END FROM N")
             .arg(DanasPregnancy));
    const QString Folder = QCoreApplication::applicationDirPath() + QStringLiteral("/antepartum");
    // Emptied first so that no pictures of an earlier run are left among the new ones. QFile::copy
    // also needs it: it does not overwrite an existing file, and the old PDF would be checked
    // again.
    QDir(Folder).removeRecursively();
    QDir().mkpath(Folder);
    const QString Pdf = Folder + QStringLiteral("/antepartum.pdf");
    {
        TReportCapture Capture;
        WhenShown<TfrmZOLTPrinterOptions>([](TfrmZOLTPrinterOptions &Dialog) {
            QTest::mouseClick(Dialog.bbnPrint, Qt::LeftButton);
        });
        ACOGv5PrintRecord(9, 2, DanasPregnancy, false);
        FreeReleased();
        ASSERT_EQ(Capture.Printer.Files().size(), 1);
        // Copied while the capture is still alive, so that the checks and the pictures below work
        // on a file of their own.
        QFile::copy(Capture.Printer.Files().first(), Pdf);
        EXPECT_EQ(Last<TdatACOGv5>(), nullptr);
    }
    // Dana's record belongs to the demo and is not restored by TearDown, so her comment is put
    // back and the added visits are deleted here, before the checks of the PDF begin.
    Exec(QStringLiteral("UPDATE CHPRGNCY1 SET GENCOMMENTS = 'First pregnancy.' WHERE "
                        "PREGNANCYID = '%1'")
             .arg(DanasPregnancy));
    Exec(QStringLiteral("DELETE FROM CHPRGNCYDTAIL WHERE PREGNANCYDETAILID LIKE '9F%'"));

    const QString Info = ReportTool(QStringLiteral("pdfinfo"), {Pdf});
    // Seven pages are one each of Forms A, B, D and E, two of Form C and the comments page.
    EXPECT_TRUE(Info.contains(QRegularExpression(QStringLiteral("Pages:\\s+7\\n"))))
        << Info.toStdString();
    // PDF points are 1/72 inch, so 612 by 792 is 8.5 by 11 inches, upright.
    EXPECT_TRUE(Info.contains(QStringLiteral("612 x 792 pts"))) << Info.toStdString();
    // Starts at -1 so that a check that never ran cannot pass for one that ended with 0.
    int Check = -1;
    ReportTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), Pdf}, &Check);
    EXPECT_EQ(Check, 0);

    // Pages count from 1, as the tools do. The values are searched for in the text of their page,
    // so a text that is broken over several lines is listed by its beginning, such as "10/08/24:
    // Seen in labor".
    const struct {
        int Page;
        QStringList Values;
    } Pages[] = {
        {1,
         {"Okafor, Dana",
          "Samuel Okoye, DO, 100 Main Street, Springfield, IL",
          "02/20/2024",
          "Springfield General",
          "Helen Whitfield, MD",
          "Samuel Okoye, DO",
          "12/01/1992",
          "Black",
          "3 River Court",
          "Peoria IL",
          "61602",
          "(309) 555-0140",
          "Kwame Mensah",
          "3095550141",
          "College",
          "English",
          "Nurse",
          "01/08/2024",
          "28",
          "12",
          "Seasonal allergies; loratadine",
          "(see attached \"additional comments\" page)"}},
        {2,
         {"Nausea in the first weeks, gone by week 12.",
          "Sickle cell trait; partner tested negative.", "Normal initial examination.", "65 in",
          "112/70", "02/20/2024",
          "Electronically signed by: System Administrator on 02/20/2024 10:40 AM",
          "Electronically signed by: System Administrator on 02/20/2024 11:05 AM"}},
        {3,
         {"PROBLEMS", "COMMENTS", "None known", "Seasonal allergic rhinitis", "Sickle cell trait",
          "Prenatal vitamin", "Loratadine 10 mg", "06/15/2024", "142", "01/08/2024", "10/14/2024",
          "10/21/2024", "02/20/24", "10/01/24", "Trace/Neg", "VTX", "4w",
          "02/20/24: First visit; dating", "10/01/24: Cervix 2 cm, 50%."}},
        {4, {"10/08/24", "3/60/-1", "38-7", "10/08/24: Seen in labor"}},
        {5,
         {"HGB AS: sickle cell trait, partner AA.", "POSITIVE", "NEGATIVE", "38.5", "12.8",
          "immune", "NON-REACTIVE", "118 mg/dL", "35.9", "11.9", "09/03/2024",
          "Electronically signed by: System Administrator on 09/10/2024 03:30 PM",
          "* Check state requirements before recording results."}},
        {6,
         {"Wishes to breastfeed; epidural if needed.", "Enrolled", "04/16/2024", "09/17/2024",
          "TUBAL STERILIZATION CONSENT SIGNED"}},
        {7,
         {"From page 1: General Comments", "First pregnancy, note 1", "First pregnancy, note 8",
          "Okafor, Dana"}},
    };
    for (const auto &Page : Pages) {
        SCOPED_TRACE(Page.Page);
        // The first and last page are set to the same number, which limits the text to that one
        // page; a value printed on the wrong page is not found.
        const QString Text =
            ReportTool(QStringLiteral("pdftotext"), {"-layout", "-f", QString::number(Page.Page),
                                                     "-l", QString::number(Page.Page), Pdf, "-"});
        for (const QString &Value : Page.Values)
            EXPECT_TRUE(Text.contains(Value)) << Value.toStdString() << "\n" << Text.toStdString();
        if (Page.Page == 7)
            EXPECT_TRUE(Text.contains(QRegularExpression(QStringLiteral("Page\\s+7\\n"))))
                << Text.toStdString();
    }
    // The pictures are an extra for the eye: without pdftoppm they are left out and the test still
    // counts.
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        ReportTool(QStringLiteral("pdftoppm"),
                   {"-png", "-r", "100", Pdf, Folder + QStringLiteral("/page")});
}

// Form C's grid cells, as the page builds them from a visit's columns.
TEST(AntepartumRecordCells, FormCGridCellsAsPrinted) {
    using C = TfrmACOGv5FormC;
    // An empty optional stands for a column without a value, which these texts keep apart from 0.
    const std::optional<int> Null;
    // A missing part prints as a dash as long as another part is there; with all three missing the
    // cell stays empty. The station carries its sign, with a plus for positive values and none for
    // 0, so 3, nothing and 1 give "3/-/+1".
    const struct {
        std::optional<int> Dilation, Effacement, Station;
        const char *Text;
    } Cervix[] = {{3, 50, -2, "3/50/-2"},
                  {3, Null, 1, "3/-/+1"},
                  {Null, Null, 0, "-/-/0"},
                  {Null, Null, Null, ""},
                  {0, 100, 2, "0/100/+2"}};
    for (const auto &Case : Cervix)
        EXPECT_EQ(C::CervixText(Case.Dilation, Case.Effacement, Case.Station), Case.Text)
            << Case.Text;
    // -1 prints as "Trace" and 0 as "Neg", 2 and 4 get a plus, and 7 prints as the bare number. A
    // missing side is left blank next to the slash, as in "Trace/", and the slash goes too when
    // both are missing.
    const struct {
        std::optional<int> Albumin, Glucose;
        const char *Text;
    } Urine[] = {{-1, Null, "Trace/"},
                 {0, 0, "Neg/Neg"},
                 {7, 2, "7/+2"},
                 {Null, Null, ""},
                 {Null, 4, "/+4"}};
    for (const auto &Case : Urine)
        EXPECT_EQ(C::UrineText(Case.Albumin, Case.Glucose), Case.Text) << Case.Text;
    // The same stored letter is put through all three columns. 'T' shows why they are separate: it
    // is "TR" as a presentation, "Y" for movement and "+" for preterm signs. An unknown letter
    // prints as stored for the presentation and nothing for the other two.
    const struct {
        const char *Stored, *Presentation, *Movement, *Preterm;
    } Codes[] = {{"B", "BR", "", ""},  {"V", "VTX", "", ""}, {"T", "TR", "Y", "+"},
                 {"F", "F", "N", "o"}, {"", "", "", ""},     {"X", "X", "", ""}};
    for (const auto &Case : Codes) {
        SCOPED_TRACE(Case.Stored);
        EXPECT_EQ(C::PresentationText(QLatin1String(Case.Stored)), Case.Presentation);
        EXPECT_EQ(C::FetalMovementText(QLatin1String(Case.Stored)), Case.Movement);
        EXPECT_EQ(C::PretermSignsText(QLatin1String(Case.Stored)), Case.Preterm);
    }
    // The unit is printed in lower case after the number. Without a number the cell is empty, even
    // when a unit is stored.
    EXPECT_EQ(C::NextAppointmentText(2, QStringLiteral("W")), "2w");
    EXPECT_EQ(C::NextAppointmentText(10, QStringLiteral("D")), "10d");
    EXPECT_EQ(C::NextAppointmentText(Null, QStringLiteral("W")), "");
    // A missing middle name is passed over without leaving a gap. The accented first letter has to
    // survive as one character.
    EXPECT_EQ(C::ProviderInitials(QStringLiteral("Samuel"), QString(), QStringLiteral("Okoye")),
              "SO");
    EXPECT_EQ(C::ProviderInitials(QStringLiteral("Émile"), QStringLiteral("Jean"),
                                  QStringLiteral("Zola")),
              QStringLiteral("ÉJZ"));
    EXPECT_EQ(C::ProviderInitials(QString(), QString(), QString()), "");
}

// Sixteen visits: the first Form C page lists visits 1 to 15, the second visit 16 and empty rows,
// each with the comments of its own visits only; comments that fit print no continuation label
// and no overflow sheet. The page's header and dating come from the pregnancy's row.
TEST_F(AntepartumRecord, FormCListsFifteenVisitsAPageWithTheirOwnComments) {
    AddVisits(16);
    // The visit's number is read back from its id: the digits after 9D, cast to an integer, give
    // 15 for the second one. Visits 1 and 15 are the ends of the first page and 16 is the start of
    // the second, so a comment assigned to the wrong page would show up.
    Exec(QStringLiteral("UPDATE CHPRGNCYDTAIL SET PROGRESSCOMMENTS = 'Visit ' || "
                        "CAST(substr(PREGNANCYDETAILID, 3) AS INTEGER) || ' noted.' WHERE "
                        "PREGNANCYDETAILID IN ('%1', '%2', '%3')")
             .arg(QStringLiteral("9D000000000000000000000000000001"),
                  QStringLiteral("9D000000000000000000000000000015"),
                  QStringLiteral("9D000000000000000000000000000016")));
    // Visit 1 alone gets values, while visit 2 beside it stays empty and serves as the check for
    // blank cells. The effacement is left out on purpose, to have one missing part inside the
    // cervix text.
    Exec(QStringLiteral("UPDATE CHPRGNCYDTAIL SET GESTATIONWEEKS = 32, GESTATIONDAYS = 4, "
                        "PRESENTATION = 'V', FETALMOVEMENT = 'T', PRETERMLABORSIGNS = 'F', "
                        "CERVIXEXAMDIL = 3, CERVIXEXAMSTA = 1, BLOODPRESSURESYS = 118, "
                        "BLOODPRESSUREDIA = 76, URINEALBUMIN = -1, URINEGLUCOSE = 0, "
                        "NEXTAPPOINTMENT = 2, NEXTAPPOINTMENTTYPE = 'W', FUNDALHEIGHT = 31 "
                        "WHERE PREGNANCYDETAILID = '9D000000000000000000000000000001'"));
    Set("CHPRGNCY3",
        QStringLiteral("LATEXALLERGY = 'T', BLOODTRANSFUSION = 'F', DRUGALLERGY = 'Sulfa', "
                       "PROBLEM6 = 'Anemia', MED1 = 'Iron', MEDSTART1 = julianday('2024-02-01') "
                       "- 2415018.5, ECINITIALEXAM = julianday('2024-02-20') - 2415018.5, "
                       "ECINITIALEXAMWKS = 9, ECINITIALEXAMEDD = julianday('2024-09-20') - "
                       "2415018.5, ECINITIALEDD = julianday('2024-09-22') - 2415018.5, "
                       "EU22WKS = julianday('2024-09-25') - 2415018.5, PREPREGNANCYWEIGHT = 140"));
    TRptDocument Pages;
    const TJob Job = Print(Pages);
    ASSERT_EQ(Job->FormCCount(), 2);
    // One sheet each of Forms A and B, two of Form C, then Forms D and E.
    ASSERT_EQ(Pages.Pages.size(), 1 + 1 + 2 + 2) << "no overflow sheet";
    const int First = IndexOf(*Job, Job->FirstFormC());
    const auto &C1 = *static_cast<TfrmACOGv5FormC *>(Job->Pages()[First]);
    const auto &C2 = *static_cast<TfrmACOGv5FormC *>(Job->Pages()[First + 1]);
    const TRptPage &Sheet1 = Pages.Pages[First];
    const TRptPage &Sheet2 = Pages.Pages[First + 1];
    for (int Row = 1; Row <= 15; ++Row)
        EXPECT_EQ(Printed(Sheet1, C1, QStringLiteral("RECORDDATE_%1").arg(Row)),
                  QDate(2024, 1, 1).addDays(Row).toString(QStringLiteral("MM/dd/yy")))
            << Row;
    // Visit 16 is the first row of the second page, and the rows after it must be blank and not
    // repeat dates of the first page.
    EXPECT_EQ(Printed(Sheet2, C2, "RECORDDATE_1"), "01/17/24");
    for (int Row = 2; Row <= 15; ++Row)
        EXPECT_EQ(Printed(Sheet2, C2, QStringLiteral("RECORDDATE_%1").arg(Row)), "") << Row;
    // Each entry starts with the date of its visit, and an empty line separates two entries. The
    // thirteen visits in between have no comment and leave neither a date nor a gap.
    EXPECT_EQ(Printed(Sheet1, C1, "PROGRESSCOMMENTS"),
              "01/02/24: Visit 1 noted.\n\n01/16/24: Visit 15 noted.");
    EXPECT_EQ(Printed(Sheet2, C2, "PROGRESSCOMMENTS"), "01/17/24: Visit 16 noted.");
    for (int Sheet : {First, First + 1})
        EXPECT_FALSE(ReportTexts(Pages, Sheet).join(' ').contains("(continued - see"));

    // The blood pressure prints on two lines, systolic above diastolic. The provider's initials
    // are those of doctor 2, whom AddVisits gives to each visit. The fields from LASTNAME on
    // belong to the patient and the pregnancy, not to a visit.
    const struct {
        const char *Field;
        const char *Text;
    } Cells[] = {{"GESTATION_1", "32-4"},
                 {"FUNDALHEIGHT_1", "31"},
                 {"PRESENTATION_1", "VTX"},
                 {"FETALMOVEMENT_1", "Y"},
                 {"PRETERMLABORSIGNS_1", "o"},
                 {"CERVIXEXAM_1", "3/-/+1"},
                 {"BLOODPRESSURE_1", "118\n76"},
                 {"URINE_1", "Trace/Neg"},
                 {"NEXTAPPOINTMENT_1", "2w"},
                 {"PROVIDER_1", "SO"},
                 {"PRESENTATION_2", ""},
                 {"CERVIXEXAM_2", ""},
                 {"URINE_2", ""},
                 {"GESTATION_2", ""},
                 {"LASTNAME", "Raman"},
                 {"DRUGALLERGY", "Sulfa"},
                 {"PROBLEM6", "Anemia"},
                 {"MED1", "Iron"},
                 {"MEDSTART1", "02/01/2024"},
                 {"PREPREGNANCYWEIGHT", "140"},
                 {"ECINITIALEXAMWKS", "9"},
                 {"ECINITIALEXAMEDD", "09/20/2024"},
                 {"ECINITIALEDD", "09/22/2024"},
                 {"EU22WKS", "09/25/2024"}};
    for (const auto &Cell : Cells)
        EXPECT_EQ(Printed(Sheet1, C1, Cell.Field), Cell.Text) << Cell.Field;
    EXPECT_TRUE(C1.CheckBox("LATEXALLERGY_T")->Checked);
    EXPECT_FALSE(C1.CheckBox("LATEXALLERGY_F")->Checked);
    // Read from the second page, which shows that the pregnancy's own answers are repeated there
    // and not filled on the first page alone.
    EXPECT_TRUE(C2.CheckBox("BLOODTRANSFUSION_F")->Checked);
    EXPECT_FALSE(C2.CheckBox("ANESTHESIAPLANNED_T")->Checked ||
                 C2.CheckBox("ANESTHESIAPLANNED_F")->Checked);
}

// Progress comments too long for the box beside the grid: the lines that fit stay, the label
// says they continue, and a sheet of their own follows the page with the rest under its heading.
TEST_F(AntepartumRecord, ProgressCommentsThatDoNotFitContinueOnASheetAfterThePage) {
    AddVisits(3);
    // Selected by pregnancy, so all three visits get the same twenty lines, 60 in all.
    Exec(QStringLiteral("UPDATE CHPRGNCYDTAIL SET PROGRESSCOMMENTS = '%1' WHERE PREGNANCYID = '%2'")
             .arg(QString(Lines(1, 20, "Finding")).replace("\r\n", "' || char(13, 10) || '"),
                  Record));
    TRptDocument Pages;
    const TJob Job = Print(Pages);
    const int FormC = IndexOf(*Job, Job->FirstFormC());
    // Forms A, B and C, the overflow sheet, then Forms D and E.
    ASSERT_EQ(Pages.Pages.size(), 1 + 1 + 1 + 1 + 1 + 1);
    const QString Page = ReportTexts(Pages, FormC).join(' ');
    EXPECT_TRUE(Page.contains("(continued - see additional comments page)")) << Page.toStdString();
    const QString Kept = Printed(Pages.Pages[FormC], *Job->FirstFormC(), "PROGRESSCOMMENTS");
    EXPECT_TRUE(Kept.startsWith("01/02/24: Finding 1\nFinding 2")) << Kept.toStdString();
    // The empty lines between the entries are dropped here, and the split of the kept text skips
    // them as well, so that the count below compares lines with words in them only.
    QStringList Sheet = ReportTexts(Pages, FormC + 1);
    Sheet.removeAll(QString());
    ASSERT_FALSE(Sheet.isEmpty());
    EXPECT_EQ(Sheet.first(), "Additional Information for Form C: Progress Comments");
    EXPECT_EQ(Sheet.last(), "Finding 20") << Sheet.join('|').toStdString();
    // Three entries of 20 lines: each line printed once, in the box or on the sheet.
    const int KeptLines = int(Kept.split('\n', Qt::SkipEmptyParts).size());
    // Makes sure that the box was really used before the sum is taken; all 60 lines on the extra
    // sheet would add up as well. The 1 taken off the sheet's lines is its heading.
    EXPECT_GT(KeptLines, 10);
    EXPECT_EQ(KeptLines + Sheet.size() - 1, 60) << Sheet.join('|').toStdString();
    // Form D follows the overflow sheet.
    EXPECT_TRUE(ReportTexts(Pages, FormC + 2).contains("INITIAL LABS"));
}

// Form D's result kinds: text, upper case, and a frame round the choice the code stands for,
// with the Rh sign after the framed blood type; a code no choice stands for prints as stored.
// A second print with other results leaves no frame of the first.
TEST_F(AntepartumRecord, FormDResultsAsPrintedAndFramed) {
    // The cases build on one another: each changes the columns it names in the same row and leaves
    // the others as the case before stored them. So the second sets OLHGBRES and ILDTYPERES to
    // NULL explicitly, and the third can leave OLHGBRES out and still expect no frame. The order
    // of the cases therefore matters.
    const struct {
        const char *Case;
        const char *Assignments;
        QStringList Framed;
        QList<QPair<const char *, const char *>> Texts;
    } Cases[] = {
        {"first fill",
         "ILBLOODTYPERES = 'C', ILBLOODTYPESIGN = '+', ILHIVRES = 'D', OLHGBRES = '7', "
         "ILPAPTESTRESOTHER = 'normal', W8AMNIOTICRES = 'N', ILDTYPERES = 'positive', "
         "ILRUBELLARES = 'immune', ILHCTHGBRESHCT = 36, ILHCTHGBRESHGB = 12.25, "
         "W24DIABETESDATE = julianday('2024-06-25') - 2415018.5, W24DIABETESRES = '118', "
         "ILBLOODTYPEREV = 'SO', SIGNEDUSERID = 1, SIGNEDDATETIME = julianday('2024-09-10 15:30') "
         "- 2415018.5, W24GTTRES2HOUR = '140'",
         {"ILBLOODTYPERES_C", "ILHIVRES_D", "OLHGBRES_7", "ILPAPTESTRESOTHER_NORMAL"},
         {{"ILBLOODTYPESIGN_C", "+"},
          {"ILBLOODTYPESIGN_A", ""},
          {"ILBLOODTYPERES_OTHER", ""},
          {"W8AMNIOTICRES_N", "X"},
          {"W8AMNIOTICRES_A", ""},
          {"ILDTYPERES", "POSITIVE"},
          {"ILRUBELLARES", "immune"},
          {"ILHCTHGBRESHCT", "36.0"},
          {"ILHCTHGBRESHGB", "12.3"},
          {"W24DIABETESDATE", "06/25/2024"},
          {"W24DIABETESRES", "118"},
          {"W24GTTRES2HOUR", "140"},
          {"ILBLOODTYPEREV", "SO"},
          {"ILPAPTESTRESOTHER_OTHER", ""},
          {"SIGNEDUSERID",
           "Electronically signed by: System Administrator on 09/10/2024 03:30 PM"}}},
        {"refilled",
         "ILBLOODTYPERES = 'A', ILBLOODTYPESIGN = NULL, ILHIVRES = 'Q', OLHGBRES = NULL, "
         "ILPAPTESTRESOTHER = 'ASCUS', W8AMNIOTICRES = 'A', ILDTYPERES = NULL, "
         "ILHCTHGBRESHCT = NULL, SIGNEDUSERID = 0",
         {"ILBLOODTYPERES_A", "ILPAPTESTRESOTHER_OTHER"},
         {{"ILBLOODTYPESIGN_A", ""},
          {"ILBLOODTYPESIGN_C", ""},
          {"ILHIVRES_OTHER", "Q"},
          {"OLHGBRES_OTHER", ""},
          {"ILPAPTESTRESOTHER_OTHER", "ASCUS"},
          {"W8AMNIOTICRES_N", ""},
          {"W8AMNIOTICRES_A", "X"},
          {"ILDTYPERES", ""},
          {"ILHCTHGBRESHCT", ""},
          {"SIGNEDUSERID", ""}}},
        {"nothing recorded",
         "ILBLOODTYPERES = NULL, ILHIVRES = NULL, ILPAPTESTRESOTHER = NULL, W8AMNIOTICRES = "
         "'Z'",
         {},
         {{"ILHIVRES_OTHER", ""}, {"W8AMNIOTICRES_OTHER", "Z"}, {"W8AMNIOTICRES_A", ""}}},
    };
    // The list holds choices that no case ever expects to be framed, such as ILHIVRES_P. Each case
    // goes through the whole list, so a frame too many is caught as well as one missing.
    const QStringList Choices = {"ILBLOODTYPERES_A",
                                 "ILBLOODTYPERES_B",
                                 "ILBLOODTYPERES_C",
                                 "ILBLOODTYPERES_O",
                                 "ILHIVRES_P",
                                 "ILHIVRES_N",
                                 "ILHIVRES_D",
                                 "OLHGBRES_1",
                                 "OLHGBRES_7",
                                 "ILPAPTESTRESOTHER_NORMAL",
                                 "ILPAPTESTRESOTHER_ABNORMAL",
                                 "ILPAPTESTRESOTHER_OTHER"};
    TRptDocument Pages;
    TJob Job = Print(Pages);
    // Found once, before the loop: the cases change Form D's results only, so no page is added
    // ahead of it.
    const int FormD = IndexOf(*Job, Job->FormD());
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Case);
        Set("CHPRGNCY4", QLatin1String(Case.Assignments));
        // The same job is prepared again after each change. Its form pages still carry the frames
        // and texts of the last case, which is the state the second and third case are about.
        Job->cprACOG->Prepare();
        const TRptPage &Sheet = Job->cprACOG->QRPrinter().Pages[FormD];
        for (const QString &Choice : Choices)
            EXPECT_EQ(Framed(Sheet, *Job->FormD(), Choice), Case.Framed.contains(Choice))
                << Choice.toStdString();
        for (const auto &[Field, Text] : Case.Texts)
            EXPECT_EQ(Printed(Sheet, *Job->FormD(), QLatin1String(Field)), Text) << Field;
    }
}

// Form E: a topic with a date is ticked and dated; one with only a further-discussion text is
// not ticked but prints its text; the consent lines print their dates and initials.
TEST_F(AntepartumRecord, FormETicksTheTopicsWithADate) {
    // The four topics cover the combinations of date and text: date alone, text alone, both, and
    // neither. The last consent line gets initials without a date.
    Set("CHPRGNCY5", QStringLiteral("FTHIVDATE = julianday('2024-02-20') - 2415018.5, "
                                    "FTTRAVELNFD = 'Trip in May', TTFAMILYLEAVEDATE = "
                                    "julianday('2024-08-01') - 2415018.5, TTFAMILYLEAVENFD = "
                                    "'Forms given', TUBALSTERCONSENTDATE = julianday('2024-07-"
                                    "01') - 2415018.5, TUBALSTERCONSENTINIT = 'PR', "
                                    "HANDPHOSPITALINIT = 'SO'"));
    TRptDocument Pages;
    const TJob Job = Print(Pages);
    const TfrmACOGv5FormE &E = *Job->FormE();
    const TRptPage &Sheet = Pages.Pages[IndexOf(*Job, &E)];
    EXPECT_EQ(TfrmACOGv5FormE::Topics().size(), 33);
    const struct {
        const char *Topic;
        bool Ticked;
        const char *Date, *Further;
    } Topics[] = {{"FTHIV", true, "02/20/2024", ""},
                  {"FTTRAVEL", false, "", "Trip in May"},
                  {"TTFAMILYLEAVE", true, "08/01/2024", "Forms given"},
                  {"STFLUVACCINE", false, "", ""}};
    for (const auto &Topic : Topics) {
        SCOPED_TRACE(Topic.Topic);
        // The names on the form are built from the topic: the check box has the bare name, the
        // date field adds DATE and the further discussion NFD.
        const QString Stem = QLatin1String(Topic.Topic);
        EXPECT_EQ(E.CheckBox(Stem)->Checked, Topic.Ticked);
        EXPECT_EQ(Printed(Sheet, E, Stem + "DATE"), Topic.Date);
        EXPECT_EQ(Printed(Sheet, E, Stem + "NFD"), Topic.Further);
    }
    EXPECT_EQ(Printed(Sheet, E, "TUBALSTERCONSENTDATE"), "07/01/2024");
    EXPECT_EQ(Printed(Sheet, E, "TUBALSTERCONSENTINIT"), "PR");
    // The missing date leaves its own field blank and does not hold back the initials beside it.
    EXPECT_EQ(Printed(Sheet, E, "HANDPHOSPITALDATE"), "");
    EXPECT_EQ(Printed(Sheet, E, "HANDPHOSPITALINIT"), "SO");
    EXPECT_EQ(Printed(Sheet, E, "LASTNAME"), "Raman");
}
