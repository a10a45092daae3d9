// The postpartum record against KVLocalServer with the demo practice: its pages as printed (the
// interim contacts past the form's twelve on a sheet of their own, the boxes of the answers, the
// empty findings, the signatures, a visit not yet recorded), an unknown patient or provider, and
// the options of both pregnancy records opened from the Pregnancies tab.
#include "ChartsSuite.h"
#include "ReportCapture.h"
#include "ReportOptionsTestSupport.h"
#include "WaitFor.h"
#include "UiTestSupport.h"
#include "WindowAudit.h"
#include "../../../Platform/Report/ReportTestSupport.h"

#include "uACOGOptions.h"
#include "uACOGPostPartumData.h"
#include "uACOGPostPartumPages.h"
#include "uPregnancies.h"

#include "uPatientProcedures.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTPrinterOptions.h"

#include "DA/DADataTable.h"
#include "Report/QuickRpt.h"
#include "Report/ReportRender.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The suite's own pregnancy, of Priya (10), who has no other in the demo.
const QString Record = QStringLiteral("9D000000000000000000000000000001");
// SetUp's INSERT and the expected "10 - " text of the options test spell this number out again, so
// a change here has to be made there as well.
constexpr int Priya = 10;

// Lets a unique_ptr end the job through its own Free() instead of delete, also when an ASSERT
// leaves the test early.
struct TJobFree {
    void operator()(TdatACOGPostPartumData *Job) const { Job->Free(); }
};
using TJob = std::unique_ptr<TdatACOGPostPartumData, TJobFree>;

// Each test gets a fresh pregnancy under one fixed id, changes its rows with Set or AddContacts,
// prints through Print and then looks at two things: the printed document (Printed) and the job's
// page objects (Ticked).
class PostpartumRecord : public TChartsSuite {
protected:
    static void SetUpTestSuite() {
        TLocalServerSuite::SetUpTestSuite();
        ASSERT_TRUE(StartDemoPractice({}));
    }
    void SetUp() override {
        TLocalServerSuite::SetUp();
        UseAdminSession({"Pregnancies", "Antepartum Record Report", "Postpartum Record Report"});
        // Rows left by a run that broke off would carry the same fixed id, so they go before the
        // insert.
        ClearRecord();
        Exec(QStringLiteral("INSERT INTO CHPRGNCY (PREGNANCYID, PATIENTID, DOCTORID, "
                            "PASTINFOONLY, RECORDDELETED, DISCHARGED, PLACEOFDELIVERY, "
                            "BIRTHWEIGHT, GAWEEKS) VALUES ('%1', 10, 2, 'F', 'F', 'F', 'Decatur "
                            "Memorial', 7.5, 39)")
                 .arg(Record));
        // Both parts start as rows with nothing but the key. Set only updates, so without these
        // rows its changes would hit nothing and raise no error.
        for (const char *Table : {"CHPRGNCYPOST1", "CHPRGNCYPOST2"})
            Exec(QStringLiteral("INSERT INTO %1 (PREGNANCYID) VALUES ('%2')")
                     .arg(QLatin1String(Table), Record));
    }
    void TearDown() override {
        // Closing one form can destroy another. The QPointer of a destroyed form reads null, so
        // the loop skips it instead of touching freed memory.
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (Form && Form->isVisible())
                Form->Close();
        FreeReleased();
        ClearRecord();
        TLocalServerSuite::TearDown();
    }
    // Deletes by the fixed id only, so the demo's own pregnancies stay. The rows of the two parts
    // and the contacts go first, the pregnancy they refer to last.
    static void ClearRecord() {
        for (const char *Table :
             {"CHPRGNCYPOST1", "CHPRGNCYPOST2", "CHPRGNCYPOSTDTAIL", "CHPRGNCY"})
            Exec(QStringLiteral("DELETE FROM %1 WHERE PREGNANCYID = '%2'")
                     .arg(QLatin1String(Table), Record));
    }
    // Assignments goes into the statement as SQL text: strings bring their own quotes, and NULL
    // can be given bare. The three-argument arg() fills all markers in one pass, so a percent sign
    // with a digit inside Assignments is not replaced in turn.
    static void Set(const char *Table, const QString &Assignments) {
        Exec(QStringLiteral("UPDATE %1 SET %2 WHERE PREGNANCYID = '%3'")
                 .arg(QLatin1String(Table), Assignments, Record));
    }
    // Count contacts, entered newest first, a day apart from January 1, 2024.
    static void AddContacts(int Count) {
        Exec(QStringLiteral(
                 "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < %1) "
                 "INSERT INTO CHPRGNCYPOSTDTAIL (PREGNANCYPOSTDETAILID, PREGNANCYID, CONTACTDATE, "
                 "CONTACTCOMMENTS) SELECT printf('9D%030d', %1 - I), '%2', julianday('2024-01-01', "
                 "'+' || (%1 - I) || ' days') - 2415018.5, 'Call ' || (%1 - I + 1) FROM N")
                 .arg(Count)
                 .arg(Record));
    }
    // Returns the job together with the document because the tests still need its page objects:
    // Printed takes a field's position from them and Ticked the state of a box. The caller must
    // keep the job as long as it uses references to its pages.
    static TJob Print(TRptDocument &Pages, int PatientID = Priya, int DoctorID = 2) {
        TJob Job(TForm::CreateForm<TdatACOGPostPartumData>(&Application()));
        Job->Init(PatientID, DoctorID, Record);
        Job->cprACOG->Prepare();
        Pages = Job->cprACOG->QRPrinter();
        return Job;
    }
    // Turns a label's place, held in inches from the page's inner corner, into the units of the
    // printed items. The 0.5 is the half-inch offset of that corner: a label with Left 1.0 begins
    // 1.5 inches from the sheet's edge. The label is used unchecked, so Name must exist on the
    // page.
    static QRect Place(const TfrmPregnancyRecordPage &Page, const QString &Name) {
        const TQRCustomLabel *Label = Page.Label(Name);
        return QRect(RptFromInches(0.5 + Label->Left), RptFromInches(0.5 + Label->Top),
                     RptFromInches(Label->Width), RptFromInches(Label->Height));
    }
    // The texts printed in the field's place, one a line.
    static QString Printed(const TRptPage &Sheet, const TfrmPregnancyRecordPage &Page,
                           const QString &Name) {
        // An item counts for the field when its top left corner lies in the rectangle, however far
        // the text runs beyond it. Several items are joined with a space, and a field with nothing
        // printed gives an empty string, which the tests compare with "".
        const QRect Where = Place(Page, Name);
        QStringList Texts;
        for (const TRptItem &Item : Sheet.Items)
            if (Item.Kind == TRptItemKind::Text && Where.contains(Item.Left, Item.Top))
                Texts << Item.Text;
        return Texts.join(QLatin1Char(' '));
    }
    // Reads the page object and not the printed document, so it shows the state after the job's
    // latest Prepare. A test that prepares twice has to check the first state before the second
    // call.
    static bool Ticked(const TfrmPregnancyRecordPage &Page, const QString &Name) {
        return Page.CheckBox(Name)->Checked;
    }
    static void Grab(QWidget *Window, const QString &Name) {
        // An ASSERT here leaves only this helper and not the calling test, so callers check the
        // window themselves before they go on using it.
        ASSERT_NE(Window, nullptr) << Name.toStdString();
        // Runs the event loop briefly so that pending layout and painting are done before the
        // texts are checked and the picture is taken.
        QTest::qWait(20);
        EXPECT_EQ(WindowTextFaults(*Window), QStringList()) << Name.toStdString();
        // A relative path: the pictures land under the directory the test program was started
        // from.
        QDir().mkpath(QStringLiteral("pregnancy"));
        Window->grab().save(QStringLiteral("pregnancy/%1.png").arg(Name));
    }
};

} // namespace

// Fourteen contacts: the form prints the first twelve by contact date, a sheet after the visit
// the other two. Without contacts no such sheet.
TEST_F(PostpartumRecord, ContactsPastTheTwelfthGoOnASheetAfterTheVisit) {
    // The counts sit at the edges: 12 just fills the form, 14 leaves two for one sheet, and 53
    // leaves 41, which need a second sheet.
    const struct { int Contacts, Sheets; } Cases[] = {{0, 0}, {12, 0}, {14, 1}, {53, 2}};
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Contacts);
        // The contact ids are numbered from zero in every case, so the rows of the case before
        // would collide with the new ones.
        Exec(QStringLiteral("DELETE FROM CHPRGNCYPOSTDTAIL WHERE PREGNANCYID = '%1'").arg(Record));
        // The recursive query yields its starting row even for a count of 0, so the empty case
        // must not call AddContacts.
        if (Case.Contacts)
            AddContacts(Case.Contacts);
        TRptDocument Pages;
        const TJob Job = Print(Pages);
        EXPECT_EQ(Job->ContactSheets(), Case.Sheets);
        // An ASSERT, because the loops below index the pages by this count.
        ASSERT_EQ(Pages.Pages.size(), 2 + Case.Sheets);
        QStringList Dates;
        QStringList Comments;
        for (int Row = 1; Row <= 12; ++Row) {
            Dates << Printed(Pages.Pages[0], *Job->Page1(),
                             QStringLiteral("lblIntContactDate%1").arg(Row));
            Comments << Printed(Pages.Pages[0], *Job->Page1(),
                                QStringLiteral("lblIntContactComment%1").arg(Row));
        }
        // The extra sheets follow the form's two pages, so sheet 0 is page index 2. Their rows are
        // numbered from 1 again, with the same field names as on the form.
        for (int Sheet = 0; Sheet < Case.Sheets; ++Sheet)
            for (int Row = 1; Row <= TdatACOGPostPartumData::ContactsOnSheet; ++Row) {
                const TfrmPregnancyRecordPage &Page = *Job->Pages()[2 + Sheet];
                Dates << Printed(Pages.Pages[2 + Sheet], Page,
                                 QStringLiteral("lblIntContactDate%1").arg(Row));
                Comments << Printed(Pages.Pages[2 + Sheet], Page,
                                    QStringLiteral("lblIntContactComment%1").arg(Row));
            }
        QStringList Expected;
        QStringList ExpectedComments;
        // Dates holds every row of the form and its sheets, used or not, so this also proves the
        // unused rows blank. With 14 contacts, index 11 is the form's last row, index 12 is "Call
        // 13" of 01/13/2024 on the extra sheet, and from index 14 on everything is empty.
        for (int I = 0; I < Dates.size(); ++I) {
            Expected << (I < Case.Contacts
                             ? QDate(2024, 1, 1).addDays(I).toString(QStringLiteral("MM/dd/yyyy"))
                             : QString());
            ExpectedComments << (I < Case.Contacts ? QStringLiteral("Call %1").arg(I + 1)
                                                   : QString());
        }
        EXPECT_EQ(Dates, Expected);
        EXPECT_EQ(Comments, ExpectedComments);
        if (Case.Sheets)
            EXPECT_TRUE(ReportTexts(Pages, 2).contains("INTERIM CONTACTS (CONTINUED)"));
    }
}

// The answers' boxes: a yes/no answer left empty ticks neither box (the sterilization as the
// circumcision and the Pap test), "T" ticks YES, "F" NO; a finding left empty ticks "NORMAL"
// and prints nothing beside it; a part unsigned prints no signature line.
TEST_F(PostpartumRecord, TheBoxesFollowTheAnswersAndEmptyFindingsReadNormal) {
    // Value is a piece of SQL, quotes included, so that NULL can stand beside 'T' and 'F' in the
    // same statement.
    const struct {
        const char *Value;
        bool Yes, No;
    } Answers[] = {{"NULL", false, false}, {"'T'", true, false}, {"'F'", false, true}};
    for (const auto &Answer : Answers) {
        SCOPED_TRACE(Answer.Value);
        // The three answers lie in three different tables, so each round covers the pregnancy and
        // both parts of the record.
        Set("CHPRGNCY", QStringLiteral("TUBALSTERILIZATION = %1").arg(QLatin1String(Answer.Value)));
        Set("CHPRGNCYPOST1",
            QStringLiteral("NEOCIRCUMSIZED = %1").arg(QLatin1String(Answer.Value)));
        Set("CHPRGNCYPOST2", QStringLiteral("PEPAPTEST = %1").arg(QLatin1String(Answer.Value)));
        TRptDocument Pages;
        const TJob Job = Print(Pages);
        for (const char *Stem : {"TUBALSTERILIZATION", "NEOCIRCUMSIZED"}) {
            const QString Name = QString::fromLatin1(Stem);
            EXPECT_EQ(Ticked(*Job->Page1(), Name + QStringLiteral("_YES")), Answer.Yes) << Stem;
            EXPECT_EQ(Ticked(*Job->Page1(), Name + QStringLiteral("_NO")), Answer.No) << Stem;
        }
        EXPECT_EQ(Ticked(*Job->Page2(), "PEPAPTEST_YES"), Answer.Yes);
        EXPECT_EQ(Ticked(*Job->Page2(), "PEPAPTEST_NO"), Answer.No);
    }

    // COMPOTHER gets a text and IMMOTHER is left empty: the text alone has to tick the YES box,
    // with no separate answer stored.
    Set("CHPRGNCYPOST1", QStringLiteral("DELVAGINAL = 'T', DELCESAREAN = 'F', "
                                        "NEODISPOSITION = 'H', COMPOTHER = 'Fever on day 2', "
                                        "MIFEEDINGMETHOD = 'R'"));
    Set("CHPRGNCY", QStringLiteral("LABOR = 'I', ANESTHESIA = 'E', SEX = 'F'"));
    Set("CHPRGNCYPOST2", QStringLiteral("PEABDOMEN = 'Incision healing well', PEBPSYS = 118, "
                                        "PEBPDIA = 76, FEEDINGMETHOD = 'B'"));
    TRptDocument Pages;
    const TJob Job = Print(Pages);
    const TfrmACOGPostPartum1 &One = *Job->Page1();
    const TfrmACOGPostPartum2 &Two = *Job->Page2();
    // A coded answer ticks the box whose name ends in its code: LABOR = 'I' ticks LABOR_I and
    // leaves LABOR_N empty.
    EXPECT_TRUE(Ticked(One, "DELVAGINAL"));
    EXPECT_FALSE(Ticked(One, "DELCESAREAN"));
    EXPECT_TRUE(Ticked(One, "LABOR_I"));
    EXPECT_FALSE(Ticked(One, "LABOR_N"));
    EXPECT_TRUE(Ticked(One, "ANESTHESIA_E"));
    EXPECT_TRUE(Ticked(One, "SEX_F"));
    EXPECT_TRUE(Ticked(One, "NEODISPOSITION_H"));
    EXPECT_TRUE(Ticked(One, "COMPOTHER_YES"));
    EXPECT_FALSE(Ticked(One, "IMMOTHER_YES"));
    EXPECT_TRUE(Ticked(One, "MIFEEDINGMETHOD_R"));
    EXPECT_EQ(Printed(Pages.Pages[0], One, "COMPOTHER"), "Fever on day 2");
    // The weight stored as 7.5 prints with two decimals, while the weeks below print as a whole
    // number.
    EXPECT_EQ(Printed(Pages.Pages[0], One, "BIRTHWEIGHT"), "7.50");
    EXPECT_EQ(Printed(Pages.Pages[0], One, "GAWEEKS"), "39");
    EXPECT_EQ(Printed(Pages.Pages[0], One, "PLACEOFDELIVERY"), "Decatur Memorial");
    EXPECT_FALSE(Ticked(Two, "PEABDOMEN_NORMAL"));
    EXPECT_EQ(Printed(Pages.Pages[1], Two, "PEABDOMEN"), "Incision healing well");
    EXPECT_TRUE(Ticked(Two, "PEBREASTS_NORMAL"));
    EXPECT_EQ(Printed(Pages.Pages[1], Two, "PEBREASTS"), "");
    // One printed field made from two columns, PEBPSYS 118 and PEBPDIA 76.
    EXPECT_EQ(Printed(Pages.Pages[1], Two, "PEBP"), "118/76");
    // On page 2 the feeding method prints as a word for its code, unlike MIFEEDINGMETHOD on page
    // 1, which ticks a box.
    EXPECT_EQ(Printed(Pages.Pages[1], Two, "FEEDINGMETHOD"), "Bottle");
    for (int Page = 0; Page < 2; ++Page)
        EXPECT_EQ(Printed(Pages.Pages[Page], *Job->Pages()[Page], "SIGNEDUSERID"), "") << Page;

    // Part 2 signed: its line names the user; part 1 stays without one.
    Set("CHPRGNCYPOST2", QStringLiteral("SIGNEDUSERID = 1, SIGNEDDATETIME = 45600.5"));
    // Prepares the same job again, so the new signature has to be read from the database, and One
    // and Two still refer to its pages.
    Job->cprACOG->Prepare();
    const TRptDocument Signed = Job->cprACOG->QRPrinter();
    EXPECT_TRUE(
        Printed(Signed.Pages[1], Two, "SIGNEDUSERID").startsWith("Electronically signed by: "))
        << Printed(Signed.Pages[1], Two, "SIGNEDUSERID").toStdString();
    EXPECT_EQ(Printed(Signed.Pages[0], One, "SIGNEDUSERID"), "");
}

// A visit not yet recorded: page 2 prints its header and captions only, also after a print that
// filled it.
TEST_F(PostpartumRecord, WithoutAVisitPageTwoPrintsItsHeaderAndCaptionsOnly) {
    Set("CHPRGNCYPOST2", QStringLiteral("LABSTUDIES = 'CBC', POSTPARTUMVISITDATE = 45400"));
    TRptDocument Pages;
    const TJob Job = Print(Pages);
    // Proves that the first print did fill the page. Without it, the empty fields below would not
    // show that the second print cleared anything.
    EXPECT_EQ(Printed(Pages.Pages[1], *Job->Page2(), "LABSTUDIES"), "CBC");
    // Deleting the row is what makes the visit unrecorded. A row with empty columns, as SetUp
    // inserts it, counts as a visit.
    Exec(QStringLiteral("DELETE FROM CHPRGNCYPOST2 WHERE PREGNANCYID = '%1'").arg(Record));
    Job->cprACOG->Prepare();
    const TRptDocument Empty = Job->cprACOG->QRPrinter();
    EXPECT_EQ(Printed(Empty.Pages[1], *Job->Page2(), "LABSTUDIES"), "");
    EXPECT_EQ(Printed(Empty.Pages[1], *Job->Page2(), "POSTPARTUMVISITDATE"), "");
    // With no visit even the "NORMAL" box stays empty, whereas an empty finding within a recorded
    // visit ticks it.
    EXPECT_TRUE(Ticked(*Job->Page2(), "PEBREASTS_NORMAL") == false);
    const QStringList Texts = ReportTexts(Empty, 1);
    EXPECT_TRUE(Texts.contains("POSTPARTUM VISIT"));
    EXPECT_TRUE(Texts.contains("INTERVAL CARE RECOMMENDATIONS"));
    // The header still prints the patient, since it does not depend on the deleted row.
    EXPECT_EQ(Printed(Empty.Pages[1], *Job->Page2(), "HEADERPATIENT"), "Raman, Priya");
}

// An unknown patient stops the job with its message before anything prints; an unknown
// provider starts the header's provider with ", ".
TEST_F(PostpartumRecord, AnUnknownPatientPrintsNothingAndAnUnknownProviderOnlyTheOffice) {
    {
        TReportCapture Capture;
        try {
            ACOGPostPartumPrintRecord(9999, 2, Record, true);
            ADD_FAILURE() << "no exception";
        } catch (const Exception &E) {
            EXPECT_EQ(E.Message(), "TdatACOGPostPartumData.Init: could not find patient.");
        }
        // The job's release is deferred, so it has to be carried out before the check that no job
        // is left.
        FreeReleased();
        EXPECT_TRUE(Capture.Previews.isEmpty());
        EXPECT_EQ(Last<TdatACOGPostPartumData>(), nullptr) << "the job is freed";
    }
    TRptDocument Pages;
    // Only the provider is unknown here, so the job goes through: the name before the comma is
    // empty and the office address still follows.
    const TJob Job = Print(Pages, Priya, 999);
    for (int Page = 0; Page < 2; ++Page)
        EXPECT_TRUE(Printed(Pages.Pages[Page], *Job->Pages()[Page], "HEADERPROVIDER")
                        .startsWith(", 100 Main Street"))
            << Page;
}

// Both records' options opened from Priya's row of the Pregnancies tab: the patient as "ID -
// name", and Preview shows that pregnancy's record. Without a patient a balloon; another patient
// chosen forgets the pregnancy, and a pregnancy of someone else is refused; without the record's
// right the window does not open.
TEST_F(PostpartumRecord, TheOptionsOpenFromThePregnancyRowAndPrintOnlyItsPatientsRecord) {
    auto *Tab = TfrmZOLTForm::CreateMDI<TfrmPregnancies>(&Application());
    Tab->resize(900, 400);
    PatientPassRec Patient;
    Patient.PatientID = Priya;
    Tab->SetPatient(Patient);
    ShowActive(*Tab);
    // The tab loads its rows after it is shown, so the test waits up to five seconds for the one
    // pregnancy before it uses the print actions.
    ASSERT_TRUE(WaitFor([&] { return Tab->tblPregnancies->RecordCount() == 1; }, 5000));
    ASSERT_TRUE(Tab->actPrint->isEnabled());
    EXPECT_EQ(Tab->mnuPrint->actions(),
              (QList<QAction *>{Tab->actPrintAntepartum, Tab->actPrintPostpartum}));
    const QString Shown = QStringLiteral("10 - ") + LookupPatientName(Priya);

    Tab->actPrintPostpartum->trigger();
    auto *Post = Last<TfrmACOGPostPartumOptions>();
    ASSERT_NE(Post, nullptr);
    EXPECT_EQ(Post->Caption(), "Postpartum Record Options");
    EXPECT_EQ(Post->bedPatient->Text(), Shown);
    EXPECT_EQ(Post->PregID(), Record);
    // The provider comes from the row's DOCTORID, which SetUp set to 2.
    EXPECT_EQ(Post->DoctorID(), 2);
    Grab(Post, QStringLiteral("TfrmACOGPostPartumOptions"));
    {
        TReportCapture Capture;
        Click(Post->bbnPreview);
        FreeReleased();
        ASSERT_EQ(Capture.Previews.size(), 1);
        EXPECT_EQ(Capture.Previews[0].Pages.size(), 2);
        EXPECT_TRUE(ReportTexts(Capture.Previews[0], 0).contains("DISCHARGE/POSTPARTUM FORM"));
    }

    // Another patient chosen: the pregnancy goes with the old one, so nothing prints.
    TZOLTSearchCancel Cancel = TZOLTSearchCancel::scNoCancel;
    // Calls the handler of the patient search directly, as if patient 9 had been picked, so no
    // search window is needed.
    Post->ZOLTSearchSelectResult(nullptr, Variant(9), true, Cancel);
    EXPECT_EQ(Post->PregID(), QString());
    EXPECT_EQ(Post->DoctorID(), 0);
    EXPECT_EQ(Post->bedPatient->Text(), QStringLiteral("9 - ") + LookupPatientName(9));
    {
        TReportCapture Capture;
        Click(Post->bbnPreview);
        EXPECT_TRUE(Capture.Previews.isEmpty());
        EXPECT_TRUE(Balloon(Post).startsWith("There is no pregnancy selected."))
            << Balloon(Post).toStdString();
    }
    // A pregnancy of someone else is refused.
    Post->Close();
    // The closed window has to be gone before the next one opens, so that Last finds the new one.
    FreeReleased();
    // Opened directly, because the tab hands over only pregnancies of its own patient. The id is
    // valid but belongs to Priya, not to patient 9, and the refusal comes at Preview, not when the
    // window opens.
    uACOGOptions::OpenPostpartum(9, 2, Record, Tab);
    Post = Last<TfrmACOGPostPartumOptions>();
    ASSERT_NE(Post, nullptr);
    {
        TReportCapture Capture;
        Click(Post->bbnPreview);
        EXPECT_TRUE(Capture.Previews.isEmpty());
        EXPECT_EQ(Balloon(Post), "The selected pregnancy is not a pregnancy of this patient.");
    }
    Post->Close();
    FreeReleased();

    // No patient at all.
    uACOGOptions::OpenPostpartum(0, 0, QString(), Tab);
    Post = Last<TfrmACOGPostPartumOptions>();
    ASSERT_NE(Post, nullptr);
    // Without a patient the text is the bare lookup result, with no "0 - " before it.
    EXPECT_EQ(Post->bedPatient->Text(), LookupPatientName(0));
    Click(Post->bbnPrint);
    EXPECT_EQ(Balloon(Post), "No Patient Selected");
    Post->Close();
    FreeReleased();

    Tab->actPrintAntepartum->trigger();
    auto *Ante = Last<TfrmACOGOptions>();
    ASSERT_NE(Ante, nullptr);
    EXPECT_EQ(Ante->Caption(), "Antepartum Record Options");
    EXPECT_EQ(Ante->bedPatient->Text(), Shown);
    Grab(Ante, QStringLiteral("TfrmACOGOptions"));
    {
        TReportCapture Capture;
        Click(Ante->bbnPreview);
        FreeReleased();
        ASSERT_EQ(Capture.Previews.size(), 1);
        // The antepartum record prints five pages from the same pregnancy, which has no antepartum
        // data beyond the row SetUp inserted.
        EXPECT_EQ(Capture.Previews[0].Pages.size(), 5);
    }
    Ante->Close();
    FreeReleased();
    uACOGOptions::OpenAntepartum(0, 0, QString(), Tab);
    Ante = Last<TfrmACOGOptions>();
    ASSERT_NE(Ante, nullptr);
    Click(Ante->bbnPreview);
    // The two options windows word the missing patient differently, so each text is checked on its
    // own.
    EXPECT_EQ(Balloon(Ante), "There is no patient selected.  Please select a patient.");
    Ante->Close();
    FreeReleased();

    // Without the record's right the window is refused as it opens.
    Login().Values[QStringLiteral("Postpartum Record Report")] = 0;
    AnsweredBoxes([&] { Tab->actPrintPostpartum->trigger(); });
    FreeReleased();
    auto *Refused = Last<TfrmACOGPostPartumOptions>();
    // Both outcomes count as refused: no window at all, or one that was created but never shown.
    EXPECT_TRUE(!Refused || !Refused->isVisible());
    Tab->Close();
}

// Dana's record as a Letter PDF: her delivery, her signed part 1 and her two contacts. Its pages
// are kept as PNGs beside the test program (postpartum/) for review.
TEST_F(PostpartumRecord, DanasRecordPrintsAsALetterPdf) {
    // One tool stands for the package: pdfinfo below comes with poppler-utils too. Without it the
    // test is skipped, not failed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed (scripts/setup installs them)";
    const QString Folder = QCoreApplication::applicationDirPath() + QStringLiteral("/postpartum");
    // QFile::copy does not overwrite, so a PDF left by an earlier run would stay and be checked in
    // place of the new one.
    QDir(Folder).removeRecursively();
    QDir().mkpath(Folder);
    const QString Pdf = Folder + QStringLiteral("/postpartum.pdf");
    {
        TReportCapture Capture;
        // Has to be set up before the print call, which opens the printer dialog itself and goes
        // on only once its Print button is clicked.
        WhenShown<TfrmZOLTPrinterOptions>([](TfrmZOLTPrinterOptions &Dialog) {
            QTest::mouseClick(Dialog.bbnPrint, Qt::LeftButton);
        });
        ACOGPostPartumPrintRecord(9, 2, QStringLiteral("9A000000000000000000000000000001"), false);
        FreeReleased();
        ASSERT_EQ(Capture.Printer.Files().size(), 1);
        // Copied while Capture still exists, as the tools below run after its scope has ended.
        QFile::copy(Capture.Printer.Files().first(), Pdf);
    }
    const QString Info = ReportTool(QStringLiteral("pdfinfo"), {Pdf});
    // The line break in the pattern pins the whole number, so a count such as 20 does not pass for
    // 2.
    EXPECT_TRUE(Info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))))
        << Info.toStdString();
    // Letter size in points: 8.5 by 11 inches at 72 points an inch.
    EXPECT_TRUE(Info.contains(QStringLiteral("612 x 792 pts"))) << Info.toStdString();
    const QString Text = ReportTool(QStringLiteral("pdftotext"), {"-layout", Pdf, "-"});
    for (const char *Expected : {"DISCHARGE/POSTPARTUM FORM", "Okafor, Dana", "Springfield General",
                                 "Electronically signed by:", "POSTPARTUM VISIT"})
        EXPECT_TRUE(Text.contains(QLatin1String(Expected))) << Expected << "\n"
                                                            << Text.toStdString();
    // The pictures are an extra and decide nothing, so a missing pdftoppm is passed over. At 100
    // dots an inch a Letter page becomes 850 by 1100 pixels.
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        ReportTool(QStringLiteral("pdftoppm"),
                   {"-png", "-r", "100", Pdf, Folder + QStringLiteral("/page")});
}
