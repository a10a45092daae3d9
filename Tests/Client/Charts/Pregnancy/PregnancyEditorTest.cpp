// The pregnancy editor with its progress-visit and interim-contact editors, and the Pregnancies
// tab, against KVLocalServer with the demo practice, driven with clicks and keys: a new current
// and a new past pregnancy, the signatures and what they lock, the pulls from the chart and the
// moves of problems and medications, the gestational age of a new visit, a save the server
// refuses, and the tab following the server's changes of its patient with each user's layout.
#include "ChartsSuite.h"

#include "KeyTyping.h"
#include "UiTestSupport.h"
#include "WaitFor.h"
#include "WindowAudit.h"

#include "uPregnancies.h"
#include "uPregnancyEditor.h"
#include "uPregnancyProgressEditor.h"
#include "uPregnancyRows.h"

#include "uPracticeSelectDataFrames.h"
#include "uZOLTEditor.h"
#include "uZOLTDBLookupComboBox.h"
#include "uZOLTEventDirector.h"

#include "KelButton.h"
#include "KelDBDatePicker.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Elena Alvarez has two past pregnancies, Thomas (5) none; patient 1 starts new ones.
constexpr std::int32_t NewMother = 1;
// Its 9A prefix keeps it through SetUp's cleaning. The tests try to change it and expect the
// server to refuse, so they leave it as they found it.
const QString LindasPregnancy = QStringLiteral("9A000000000000000000000000000002");

// One server and one demo database serve all the tests of this fixture, so what a test saves is
// still there for the next one unless SetUp or the test itself removes it. The helpers open the
// real windows, drive them with mouse and keys, and read the result back either from the window's
// tables or, through Stored, from the database.
class PregnancyEditor : public TChartsSuite {
protected:
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        ASSERT_TRUE(StartDemoPractice({}));
    }
    void SetUp() override {
        TChartsSuite::SetUp();
        UseAdminSession({"Pregnancies", "Patients", "PROBLEM", "Medications"});
        // Keys that start with 9A belong to the demo and stay; pregnancies saved by an earlier
        // test go, the section and detail rows before their main row. Patient 1 thus starts each
        // test without pregnancies. Changes made to a 9A record are not undone here, so a test
        // that saves one has to restore it itself.
        for (const char *Table :
             {"CHPRGNCY1", "CHPRGNCY2", "CHPRGNCY3", "CHPRGNCY4", "CHPRGNCY5", "CHPRGNCYPOST1",
              "CHPRGNCYPOST2", "CHPRGNCYDTAIL", "CHPRGNCYPOSTDTAIL", "CHPRGNCY"})
            Exec(QStringLiteral("DELETE FROM %1 WHERE PREGNANCYID NOT LIKE '9A%'")
                     .arg(QLatin1String(Table)));
        // The 9F keys are those the problems test gives to the rows it inserts.
        Exec(QStringLiteral("DELETE FROM ChProb WHERE PROBLEMID LIKE '9F%'"));
    }

    TfrmPregnancyEditor *AddPregnancy(bool Past) {
        // The namespace is needed: inside the class the bare name would find this method instead.
        // The call returns no window, so the newest editor is looked up afterwards. The result is
        // null if none opened, and callers assert on that before using it.
        uPregnancyEditor::AddPregnancy(NewMother, Past, nullptr);
        auto *Editor = Last<TfrmPregnancyEditor>();
        if (Editor)
            Show(*Editor);
        return Editor;
    }
    TfrmPregnancyEditor *EditPregnancy(const QString &ID) {
        uPregnancyEditor::EditPregnancy(ID, nullptr);
        auto *Editor = Last<TfrmPregnancyEditor>();
        if (Editor)
            Show(*Editor);
        return Editor;
    }
    // A hidden tab keeps its index and is still counted by count(), so visibility has to be asked
    // for tab by tab.
    static QStringList ShownTabs(QTabWidget *Tabs) {
        QStringList Shown;
        for (int I = 0; I < Tabs->count(); ++I)
            if (Tabs->isTabVisible(I))
                Shown << Tabs->tabText(I);
        return Shown;
    }
    static void Click(TKelButton *Button) { QTest::mouseClick(Button, Qt::LeftButton); }
    // Shown and active at the size it opened with.
    static void Show(QWidget &Window) {
        // The size is read before the window is shown and put back afterwards, so pictures and
        // text checks see the layout the window opened with. The events are processed last, to let
        // the resize take effect before a test clicks by position.
        const QSize Size = Window.size();
        ShowActive(Window);
        Window.resize(Size);
        QApplication::processEvents();
    }
    // Columns come back joined by "|" and rows by ";", so two values of one row read "1|1". No row
    // at all gives an empty string, which differs from a count of "0".
    static QString Stored(const QString &Sql) { return Rows(Sql).join(u';'); }
    // Typed into the row's editor as a user types, then committed.
    static void Type(TInspector *View, TInspectorRow *Row, const QString &Text) {
        // The row is focused and the events are processed first, so that RowRect is asked for
        // after the view has settled.
        View->SetFocusedRow(Row);
        QApplication::processEvents();
        QTest::mouseClick(View->viewport(), Qt::LeftButton, {}, View->RowRect(Row, 1).center());
        // The click may have opened the editor already; ShowEditor is for the rows where it did
        // not.
        if (!View->Editing())
            View->ShowEditor();
        // A failed ASSERT returns from Type but not from the test that called it, which goes on
        // and fails again at its own checks.
        ASSERT_TRUE(View->Editing());
        // The cell's editor, where the keys go.
        QWidget *Edit = nullptr;
        // The search goes through nested children too, so a line edit inside a compound editor is
        // found, and the visibility test passes over editors left hidden. Memo rows use a
        // QPlainTextEdit, other rows a QLineEdit.
        for (QWidget *Child : View->viewport()->findChildren<QWidget *>())
            if (Child->isVisible() &&
                (qobject_cast<QLineEdit *>(Child) || qobject_cast<QPlainTextEdit *>(Child)))
                Edit = Child;
        ASSERT_NE(Edit, nullptr);
        Edit->setFocus();
        // In a line edit the typed text replaces the old value. A memo is not selected, so typing
        // there adds to what it holds.
        if (auto *Line = qobject_cast<QLineEdit *>(Edit))
            Line->selectAll();
        TypeKeys(Edit, Text);
        // Writes the text to the dataset without moving to another row, so a test can read the
        // field straight after Type.
        View->PostEditor();
    }
    static QString Text(TDataSet *Table, const QString &Field) {
        return Table->FieldByName(Field)->AsString();
    }
    static QString Value(TfrmZOLTEditorSADataset *Editor, const char *Name) {
        return Editor->cdsMain->FieldByName(QLatin1String(Name))->AsString();
    }
    // Saves a picture beside the test program, whatever the working directory is, and returns the
    // window's text faults one per line. An empty result means none were found, which is why
    // callers compare with QString(). The folder is made first because saving into a missing one
    // fails.
    static QString Grab(QWidget &Window, const QString &Name) {
        QApplication::processEvents();
        QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/pregnancy"));
        Window.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/pregnancy/") +
                           Name + QStringLiteral(".png"));
        return WindowTextFaults(Window).join(u'\n');
    }
};

} // namespace

TEST(PregnancyGestationalAge, IsCountedFromTheFinalEDDToTheVisitsDate) {
    const auto Day = [](int Y, int M, int D) { return EncodeDate(Y, M, D); };
    // The start is the final EDD less 280 days: 2023-12-25 for 2024-09-30.
    const struct {
        // In the first case 2023-12-25 to 2024-03-01 is 67 days, which is 9 weeks and 4 days. In
        // the second, ten days give 1 week and 3 days. A visit on the start day itself still
        // counts and gives 0/0.
        TDateTime FinalEDD, RecordDate;
        bool Shown;
        int Weeks, Days;
    } Cases[] = {
        {Day(2024, 9, 30), Day(2024, 3, 1), true, 9, 4},
        {Day(2024, 9, 30), Day(2024, 1, 4), true, 1, 3},
        {Day(2024, 9, 30), Day(2023, 12, 25), true, 0, 0},
        // A start after the visit (a wrong EDD) and no EDD show nothing.
        {Day(2024, 9, 30), Day(2023, 12, 24), false, 0, 0},
        {TDateTime(0), Day(2024, 3, 1), false, 0, 0},
    };
    for (const auto &Case : Cases) {
        // Starting at -1 shows that the function sets both numbers even when it returns false: the
        // two cases without an age expect 0, not -1.
        int Weeks = -1, Days = -1;
        EXPECT_EQ(PregnancyGestationalAge(Case.FinalEDD, Case.RecordDate, Weeks, Days), Case.Shown)
            << DateToStr(Case.RecordDate).toStdString();
        EXPECT_EQ(Weeks, Case.Weeks);
        EXPECT_EQ(Days, Case.Days);
    }
}

TEST_F(PregnancyEditor, ANewCurrentPregnancyShowsEveryTabAndAPastOneOnlyItsDelivery) {
    TfrmPregnancyEditor *Editor = AddPregnancy(false);
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(ShownTabs(Editor->pgcMain),
              (QStringList{"Delivery", "Med Hx", "Screen / PE", "Prob / Meds / EDD", "Progress",
                           "Labs", "Education", "Post", "Post Cont."}));
    EXPECT_TRUE(Editor->grpPregnancyInfo->isVisibleTo(Editor));
    // The date first seen is filled in with today before the user types anything.
    EXPECT_EQ(Editor->dtpDateFirstSeen->text(),
              FormatDateTime(QStringLiteral("mm/dd/yyyy"), Date()));
    // The seven section rows exist in the window's tables as soon as it opens, before anything is
    // saved.
    for (TDAMemDataTable *Section :
         {Editor->tblCHPRGNCY1, Editor->tblCHPRGNCY2, Editor->tblCHPRGNCY3, Editor->tblCHPRGNCY4,
          Editor->tblCHPRGNCY5, Editor->tblCHPRGNCYPOST1, Editor->tblCHPRGNCYPOST2})
        EXPECT_EQ(Section->RecordCount(), 1) << Section->LogicalName().toStdString();
    // Only the current page of a tab widget is on screen, so each is brought to the front before
    // its picture is taken and its texts are checked.
    for (int I = 0; I < Editor->pgcMain->count(); ++I) {
        Editor->pgcMain->setCurrentIndex(I);
        EXPECT_EQ(Grab(*Editor, QStringLiteral("TfrmPregnancyEditor-%1").arg(I)), QString())
            << Editor->pgcMain->tabText(I).toStdString();
    }
    // Type clicks in the inspector and looks for a visible editor, so the Delivery page has to be
    // in front again after the loop.
    Editor->pgcMain->setCurrentIndex(0);
    Type(Editor->Rows(QStringLiteral("insDelivery"))->Inspector(),
         Editor->Rows(QStringLiteral("insDelivery"))->RowOf(QStringLiteral("BABYSNAME")),
         QStringLiteral("Zoë Ångström"));
    // Read before the save, because the editor is freed once it has closed.
    const QString Key = Editor->PKValue();
    Click(Editor->bbnSaveAndClose);
    FreeReleased();
    // The new record belongs to patient 1 and is neither past-only, discharged nor deleted. The
    // letters outside ASCII check that the name gets through the service and the database
    // unchanged.
    EXPECT_EQ(Stored(QStringLiteral("SELECT PATIENTID, PASTINFOONLY, DISCHARGED, RECORDDELETED, "
                                    "BABYSNAME FROM CHPRGNCY WHERE PREGNANCYID = '%1'")
                         .arg(Key)),
              QStringLiteral("1|F|F|F|Zoë Ångström"));
    // The cast drops the time of day, so the stored value can be compared with today's day number.
    EXPECT_EQ(Stored(QStringLiteral("SELECT CAST(DATEFIRSTSEEN AS INTEGER) FROM CHPRGNCY1 WHERE "
                                    "PREGNANCYID = '%1'")
                         .arg(Key)),
              Today());
    // Sections the user never touched are stored too, one row each.
    for (const char *Section :
         {"CHPRGNCY2", "CHPRGNCY3", "CHPRGNCY4", "CHPRGNCY5", "CHPRGNCYPOST1", "CHPRGNCYPOST2"})
        EXPECT_EQ(Stored(QStringLiteral("SELECT count(*) FROM %1 WHERE PREGNANCYID = '%2'")
                             .arg(QLatin1String(Section), Key)),
                  QStringLiteral("1"))
            << Section;

    TfrmPregnancyEditor *Past = AddPregnancy(true);
    ASSERT_NE(Past, nullptr);
    EXPECT_EQ(ShownTabs(Past->pgcMain), QStringList{"Delivery"});
    EXPECT_FALSE(Past->grpPregnancyInfo->isVisibleTo(Past));
    EXPECT_EQ(Grab(*Past, QStringLiteral("TfrmPregnancyEditor-past")), QString());
    const QString PastKey = Past->PKValue();
    Click(Past->bbnSaveAndClose);
    FreeReleased();
    // Only the key is passed here, so that the window is past-only again must come from the stored
    // record and not from the argument given when it was added.
    TfrmPregnancyEditor *Reopened = EditPregnancy(PastKey);
    ASSERT_NE(Reopened, nullptr);
    EXPECT_TRUE(Reopened->PastOnly());
    EXPECT_EQ(ShownTabs(Reopened->pgcMain), QStringList{"Delivery"});
    EXPECT_FALSE(Reopened->grpPregnancyInfo->isVisibleTo(Reopened));
    Click(Reopened->bbnClose);
    FreeReleased();

    // Elena's past pregnancy was stored without its sections: opening makes them, saving keeps
    // them.
    const QString Elenas = QStringLiteral("9A000000000000000000000000000003");
    // The check after the save proves something only if the record starts without this section. It
    // also catches an earlier run that did not clean up.
    ASSERT_EQ(
        Stored(
            QStringLiteral("SELECT count(*) FROM CHPRGNCY1 WHERE PREGNANCYID = '%1'").arg(Elenas)),
        QStringLiteral("0"));
    TfrmPregnancyEditor *Old = EditPregnancy(Elenas);
    ASSERT_NE(Old, nullptr);
    // Enter in a memo row starts a new line.
    PregnancyRows::TRowBinding *Delivery = Old->Rows(QStringLiteral("insDelivery"));
    Type(Delivery->Inspector(), Delivery->RowOf(QStringLiteral("PREGNANCYCOMMENTS")),
         QStringLiteral("Long labor.\nHealthy boy."));
    // The comment was the only thing typed, yet all seven sections must be stored along with it.
    Click(Old->bbnSaveAndClose);
    FreeReleased();
    for (const char *Section : {"CHPRGNCY1", "CHPRGNCY2", "CHPRGNCY3", "CHPRGNCY4", "CHPRGNCY5",
                                "CHPRGNCYPOST1", "CHPRGNCYPOST2"})
        EXPECT_EQ(Stored(QStringLiteral("SELECT count(*) FROM %1 WHERE PREGNANCYID = '%2'")
                             .arg(QLatin1String(Section), Elenas)),
                  QStringLiteral("1"))
            << Section;
    EXPECT_EQ(Stored(QStringLiteral("SELECT PREGNANCYCOMMENTS FROM CHPRGNCY WHERE PREGNANCYID = "
                                    "'%1'")
                         .arg(Elenas)),
              QStringLiteral("Long labor.\nHealthy boy."));
    // SetUp leaves 9A records alone, so the sections and the comment are taken off again here.
    // Otherwise the zero asserted above would no longer hold when the test is repeated on the same
    // database.
    for (const char *Table : {"CHPRGNCY1", "CHPRGNCY2", "CHPRGNCY3", "CHPRGNCY4", "CHPRGNCY5",
                              "CHPRGNCYPOST1", "CHPRGNCYPOST2"})
        Exec(QStringLiteral("DELETE FROM %1 WHERE PREGNANCYID = '%2'")
                 .arg(QLatin1String(Table), Elenas));
    Exec(QStringLiteral("UPDATE CHPRGNCY SET PREGNANCYCOMMENTS = NULL WHERE PREGNANCYID = '%1'")
             .arg(Elenas));
}

TEST_F(PregnancyEditor, SigningPostpartumPartOneLocksItsSectionUntilCancelledOrSaved) {
    TfrmPregnancyEditor *Editor = AddPregnancy(false);
    ASSERT_NE(Editor, nullptr);
    const QString Key = Editor->PKValue();
    // Saved without closing, so that the record is on the server before the signature. After the
    // cancel below, the test can then tell a dropped signature from a record that was never
    // stored.
    Click(Editor->bbnSave);
    Editor->pgcMain->setCurrentWidget(Editor->tabPost);
    // The labels are held in an array indexed by the signature's enum value, hence the cast.
    QLabel *Label = Editor->lblSignatures[int(TPregnancySignature::psPostpartum1)];
    EXPECT_EQ(Label->text(), QStringLiteral("Not signed - click here to sign"));
    EXPECT_TRUE(Editor->actContactAdd->isEnabled());
    // No: nothing changes.
    EXPECT_EQ(AnsweredBoxes([&] { QTest::mouseClick(Label, Qt::LeftButton); }, false).size(), 1);
    EXPECT_FALSE(Editor->Signed(TPregnancySignature::psPostpartum1));
    // The second argument is left out, so the question is answered Yes and the signature is made.
    EXPECT_EQ(AnsweredBoxes([&] { QTest::mouseClick(Label, Qt::LeftButton); }),
              QStringList{"Signing postpartum part 1 will make it uneditable from this point on.  "
                          "Are you absolutely sure you want to sign postpartum part 1 for this "
                          "pregnancy?"});
    EXPECT_TRUE(Editor->Signed(TPregnancySignature::psPostpartum1));
    for (QAction *Action :
         {Editor->actContactAdd, Editor->actContactEdit, Editor->actContactDelete})
        EXPECT_FALSE(Action->isEnabled()) << Action->objectName().toStdString();
    // Signing locks more than the rows of the section: the contact actions, the discharge date and
    // both delivery groups go with it.
    EXPECT_FALSE(Editor->dtpDischargeDate->isEnabled());
    EXPECT_EQ(Editor->grpDelivery->title(), QStringLiteral("  Delivery Information (signed)"));
    EXPECT_EQ(Editor->grpPostDelivery->title(),
              QStringLiteral("Postpartum Form Delivery Information (signed)"));
    // The neonatal rows belong to the signed part and are locked, while the labs have a signature
    // of their own and stay open.
    EXPECT_TRUE(Editor->Rows(QStringLiteral("insNeonatal"))->Locked());
    EXPECT_FALSE(Editor->Rows(QStringLiteral("insLabs"))->Locked());
    EXPECT_EQ(Grab(*Editor, QStringLiteral("TfrmPregnancyEditor-signed")), QString());
    // A second click on a signed label asks nothing.
    EXPECT_EQ(AnsweredBoxes([&] { QTest::mouseClick(Label, Qt::LeftButton); }), QStringList());
    // Cancelled: nothing of the signature reached the server.
    Click(Editor->bbnCancel);
    FreeReleased();
    // NULL and 0 both mean unsigned, and coalesce lets one expected value cover the two.
    EXPECT_EQ(Stored(QStringLiteral("SELECT coalesce(SIGNEDUSERID, 0) FROM CHPRGNCYPOST1 WHERE "
                                    "PREGNANCYID = '%1'")
                         .arg(Key)),
              QStringLiteral("0"));

    Editor = EditPregnancy(Key);
    ASSERT_NE(Editor, nullptr);
    // The label has to be fetched again, since the earlier one was freed with its window.
    Label = Editor->lblSignatures[int(TPregnancySignature::psPostpartum1)];
    AnsweredBoxes([&] { QTest::mouseClick(Label, Qt::LeftButton); });
    Click(Editor->bbnSaveAndClose);
    FreeReleased();
    // The user who signed is the administrator, number 1, and the second column is SQLite's 1 for
    // a true comparison: a time was stored with the signature.
    EXPECT_EQ(Stored(QStringLiteral("SELECT SIGNEDUSERID, SIGNEDDATETIME > 0 FROM CHPRGNCYPOST1 "
                                    "WHERE PREGNANCYID = '%1'")
                         .arg(Key)),
              QStringLiteral("1|1"));
    // This window learns of the signature from the server alone. Its label now holds " - " in
    // place of the invitation to sign.
    Editor = EditPregnancy(Key);
    ASSERT_NE(Editor, nullptr);
    EXPECT_TRUE(Editor->Signed(TPregnancySignature::psPostpartum1));
    EXPECT_TRUE(Editor->lblSignatures[int(TPregnancySignature::psPostpartum1)]->text().contains(
        QStringLiteral(" - ")));
    Click(Editor->bbnClose);
    FreeReleased();
}

TEST_F(PregnancyEditor, AChangeToASignedSectionIsRefusedWithTheServersMessage) {
    // Linda's record is signed throughout; a client that skips the window's lock is refused.
    TfrmPregnancyEditor *Editor = EditPregnancy(LindasPregnancy);
    ASSERT_NE(Editor, nullptr);
    EXPECT_TRUE(Editor->Rows(QStringLiteral("insLabs"))->Locked());
    Editor->pgcMain->setCurrentWidget(Editor->tabLabs);
    EXPECT_EQ(Grab(*Editor, QStringLiteral("TfrmPregnancyEditor-Linda")), QString());
    EXPECT_TRUE(Editor->lblSignatures[int(TPregnancySignature::psLabs)]->text().contains(
        QStringLiteral(" - ")));
    // A click on a locked row opens no editor.
    TInspector *Labs = Editor->Rows(QStringLiteral("insLabs"))->Inspector();
    TInspectorRow *Urine =
        Editor->Rows(QStringLiteral("insLabs"))->RowOf(QStringLiteral("ILURINERES"));
    Labs->SetFocusedRow(Urine);
    QTest::mouseClick(Labs->viewport(), Qt::LeftButton, {}, Labs->RowRect(Urine, 1).center());
    EXPECT_FALSE(Labs->Editing());
    // The table is written directly because the locked row takes no typing. SetModified tells the
    // window there is a change to save, as an edit through the row would.
    Editor->tblCHPRGNCY4->Edit();
    Editor->tblCHPRGNCY4->FieldByName(QStringLiteral("ILURINERES"))
        ->SetAsString(QStringLiteral("changed"));
    Editor->tblCHPRGNCY4->Post();
    Editor->SetModified(true);
    // One box with some text is enough here; its wording is the server's and is not pinned down.
    const QStringList Boxes = AnsweredBoxes([&] { Click(Editor->bbnSaveAndClose); });
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_FALSE(Boxes[0].isEmpty());
    FreeReleased();
    // After a refusal the same window is still there with the user's text in it, while the
    // database keeps the old value.
    EXPECT_EQ(Last<TfrmPregnancyEditor>(), Editor) << "the window stays open";
    EXPECT_EQ(Editor->tblCHPRGNCY4->FieldByName(QStringLiteral("ILURINERES"))->AsString(),
              QStringLiteral("changed"));
    EXPECT_NE(Stored(QStringLiteral("SELECT ILURINERES FROM CHPRGNCY4 WHERE PREGNANCYID = '%1'")
                         .arg(LindasPregnancy)),
              QStringLiteral("changed"));
    Click(Editor->bbnCancel);
    AnsweredBoxes([] {});
    FreeReleased();
}

TEST_F(PregnancyEditor, ProblemsAndMedicationsArePulledIntoSixSlotsAndMovedWithTheirDates) {
    // Eight active chronic problems, the second without its diagnosis.
    Exec(QStringLiteral(
        "INSERT INTO ChProb (PROBLEMID, PATIENTID, DIAGNOSISCODEID, ORDERID, PROBLEMCOURSE, "
        "PROBLEMINACTIVE) SELECT printf('9F%030d', DiagnosisCodeID), 1, DiagnosisCodeID, 0, 'C', "
        "'F' FROM (SELECT DiagnosisCodeID FROM DiagCode ORDER BY DiagnosisCodeID LIMIT 7)"));
    // This problem points to a diagnosis code without a name to show, so the pull has to pass over
    // it.
    Exec(QStringLiteral("INSERT INTO ChProb (PROBLEMID, PATIENTID, DIAGNOSISCODEID, ORDERID, "
                        "PROBLEMCOURSE, PROBLEMINACTIVE) VALUES "
                        "('9F000000000000000000000000000000', 1, 987654, 0, 'C', 'F')"));
    // The inner join drops the problem without a diagnosis, and rowid order is the order of
    // insertion. Six of the remaining problems fit, and any after them must be left out.
    const QStringList Expected = Rows(QStringLiteral(
        "SELECT d.DiagnosisCodeName FROM ChProb p JOIN DiagCode d ON d.DiagnosisCodeID = "
        "p.DIAGNOSISCODEID WHERE p.PATIENTID = 1 AND p.PROBLEMCOURSE = 'C' AND "
        "p.PROBLEMINACTIVE = 'F' ORDER BY p.rowid LIMIT 6"));
    // Asserted because the loops below index this list up to its sixth entry.
    ASSERT_EQ(Expected.size(), 6);
    TfrmPregnancyEditor *Editor = AddPregnancy(false);
    ASSERT_NE(Editor, nullptr);
    Editor->pgcMain->setCurrentWidget(Editor->tabProblems);
    // The slots of a new pregnancy are empty, so this first pull overwrites nothing; the second
    // one, below, has to ask.
    ClickToolbarItem(qobject_cast<QToolBar *>(Editor->actPullProblems->parent()),
                     Editor->actPullProblems);
    QStringList Slots;
    for (int Slot = 1; Slot <= 6; ++Slot)
        Slots << Text(Editor->tblCHPRGNCY3, QStringLiteral("PROBLEM%1").arg(Slot));
    EXPECT_EQ(Slots, Expected);

    // Two left: the other slots keep their text, after the question.
    Exec(QStringLiteral("DELETE FROM ChProb WHERE PATIENTID = 1 AND PROBLEMID NOT IN "
                        "(SELECT PROBLEMID FROM ChProb WHERE PATIENTID = 1 AND DIAGNOSISCODEID "
                        "<> 987654 ORDER BY rowid LIMIT 2)"));
    const QStringList Boxes = AnsweredBoxes([&] { Editor->actPullProblems->trigger(); });
    EXPECT_EQ(Boxes, QStringList{"This will overwrite the contents of the problem fields.  Are "
                                 "you sure you want to do this?"});
    // The two problems left are the first two of the list, so slots 1 and 2 are rewritten with the
    // same names. Slots 3 to 6 have no new problem and must not be cleared, so the six expected
    // names still hold.
    for (int Slot = 1; Slot <= 6; ++Slot)
        EXPECT_EQ(Text(Editor->tblCHPRGNCY3, QStringLiteral("PROBLEM%1").arg(Slot)),
                  Expected[Slot - 1]);

    // "Med 1" with only a start date moves down: name, start and end change places.
    PregnancyRows::TRowBinding *Meds = Editor->Rows(QStringLiteral("insMeds"));
    Type(Meds->Inspector(), Meds->RowOf(QStringLiteral("MED1")), QStringLiteral("Folic acid"));
    EXPECT_EQ(Text(Editor->tblCHPRGNCY3, QStringLiteral("MED1")), QStringLiteral("Folic acid"));
    Type(Meds->Inspector(), Meds->RowOf(QStringLiteral("MEDSTART1")), QStringLiteral("03/01/2024"));
    Type(Meds->Inspector(), Meds->RowOf(QStringLiteral("MED2")), QStringLiteral("Ferrous sulfate"));
    Type(Meds->Inspector(), Meds->RowOf(QStringLiteral("MEDSTART2")), QStringLiteral("04/02/2024"));
    Type(Meds->Inspector(), Meds->RowOf(QStringLiteral("MEDEND2")), QStringLiteral("05/03/2024"));
    // The move actions work on the medication that has the focus. The first one can go down but
    // not up.
    Meds->Inspector()->SetFocusedRow(Meds->RowOf(QStringLiteral("MED1")));
    EXPECT_FALSE(Editor->actMedUp->isEnabled());
    EXPECT_TRUE(Editor->actMedDown->isEnabled());
    Editor->actMedDown->trigger();
    TDataSet *Row = Editor->tblCHPRGNCY3;
    // Slot 1 now holds Ferrous sulfate from 04/02/2024 to 05/03/2024, and slot 2 Folic acid from
    // 03/01/2024.
    EXPECT_EQ(Text(Row, QStringLiteral("MED1")), QStringLiteral("Ferrous sulfate"));
    EXPECT_EQ(DateToStr(Row->FieldByName(QStringLiteral("MEDSTART1"))->AsDateTime()),
              DateToStr(EncodeDate(2024, 4, 2)));
    EXPECT_EQ(DateToStr(Row->FieldByName(QStringLiteral("MEDEND1"))->AsDateTime()),
              DateToStr(EncodeDate(2024, 5, 3)));
    EXPECT_EQ(Text(Row, QStringLiteral("MED2")), QStringLiteral("Folic acid"));
    EXPECT_EQ(DateToStr(Row->FieldByName(QStringLiteral("MEDSTART2"))->AsDateTime()),
              DateToStr(EncodeDate(2024, 3, 1)));
    // Folic acid had no end date, so the move has to clear the one slot 2 held. Copying only the
    // filled fields would leave 05/03/2024 behind on the wrong medication.
    EXPECT_TRUE(Row->FieldByName(QStringLiteral("MEDEND2"))->IsNull());
    // The focus went with the medication, now the second.
    EXPECT_TRUE(Editor->actMedUp->isEnabled());
    Click(Editor->bbnCancel);
    AnsweredBoxes([] {});
    FreeReleased();
}

TEST_F(PregnancyEditor, ANewVisitIsDatedFromTheFinalEDDAndNeedsAProvider) {
    TfrmPregnancyEditor *Editor = AddPregnancy(false);
    ASSERT_NE(Editor, nullptr);
    // The final EDD ten days after today's start.
    Editor->tblCHPRGNCY3->Edit();
    // The start is the final EDD less 280 days, here today less 10. A visit dated today is
    // therefore ten days in, or 1 week and 3 days, the "1/3" expected below.
    Editor->tblCHPRGNCY3->FieldByName(QStringLiteral("EUFINALEDD"))
        ->SetAsDateTime(Date() + 280 - 10);
    Editor->tblCHPRGNCY3->Post();
    Editor->pgcMain->setCurrentWidget(Editor->tabProgress);
    // There is no visit yet, so there is nothing to edit.
    EXPECT_FALSE(Editor->actProgressEdit->isEnabled());
    Editor->actProgressAdd->trigger();
    auto *Visit = Last<TfrmPregnancyProgressEditor>();
    ASSERT_NE(Visit, nullptr);
    Show(*Visit);
    EXPECT_EQ(Grab(*Visit, QStringLiteral("TfrmPregnancyProgressEditor")), QString());
    EXPECT_EQ(Value(Visit, "GESTATIONWEEKS") + u'/' + Value(Visit, "GESTATIONDAYS"),
              QStringLiteral("1/3"));
    // Without a provider the balloon shows and the visit stays out of the grid.
    Click(Visit->bbnSaveAndClose);
    EXPECT_EQ(Balloon(Visit), QStringLiteral("There is no provider selected.  Please choose one."));
    EXPECT_EQ(Editor->tblCHPRGNCYDTAIL->RecordCount(), 0);
    // The first provider of the list, chosen with the keys.
    Visit->fraProvider->cbxData->setFocus();
    QTest::keyClick(Visit->fraProvider->cbxData, Qt::Key_Home);
    QTest::keyClick(Visit->fraProvider->cbxData, Qt::Key_Down);
    // Kept to compare with the database once the pregnancy is saved. If the keys chose nobody, the
    // test stops here.
    const QString Doctor = Value(Visit, "DOCTORID");
    ASSERT_FALSE(Doctor.isEmpty());
    FocusAndType(Visit->memComments, QStringLiteral("Fühlt sich gut.\nNo edema."));
    EXPECT_EQ(AnsweredBoxes([&] { Click(Visit->bbnSaveAndClose); }), QStringList());
    EXPECT_EQ(Balloon(Visit), QString());
    FreeReleased();
    // The visit is now a row in the pregnancy editor's own table and has not been sent to the
    // server; the editor counts as modified until it is saved itself.
    ASSERT_EQ(Editor->tblCHPRGNCYDTAIL->RecordCount(), 1);
    EXPECT_FALSE(Text(Editor->tblCHPRGNCYDTAIL, QStringLiteral("FULLNAME")).isEmpty());
    EXPECT_EQ(Text(Editor->tblCHPRGNCYDTAIL, QStringLiteral("PROGRESSCOMMENTS")),
              QStringLiteral("Fühlt sich gut.\nNo edema."));
    EXPECT_TRUE(Editor->actProgressEdit->isEnabled());
    EXPECT_TRUE(Editor->Modified());

    // Editing never recomputes, even with the age cleared.
    Editor->tblCHPRGNCYDTAIL->Edit();
    Editor->tblCHPRGNCYDTAIL->FieldByName(QStringLiteral("GESTATIONWEEKS"))->Clear();
    Editor->tblCHPRGNCYDTAIL->FieldByName(QStringLiteral("GESTATIONDAYS"))->Clear();
    Editor->tblCHPRGNCYDTAIL->Post();
    Editor->actProgressEdit->trigger();
    Visit = Last<TfrmPregnancyProgressEditor>();
    ASSERT_NE(Visit, nullptr);
    EXPECT_EQ(Value(Visit, "GESTATIONWEEKS") + Value(Visit, "GESTATIONDAYS"), QString());
    Click(Visit->bbnClose);
    FreeReleased();

    // An interim contact goes into the editor's grid.
    Editor->pgcMain->setCurrentWidget(Editor->tabPost);
    Editor->actContactAdd->trigger();
    auto *Contact = Last<TfrmPregnancyInterimContactEditor>();
    ASSERT_NE(Contact, nullptr);
    Show(*Contact);
    EXPECT_EQ(Grab(*Contact, QStringLiteral("TfrmPregnancyInterimContactEditor")), QString());
    FocusAndType(Contact->memComments, QStringLiteral("Called about feeding."));
    Click(Contact->bbnSaveAndClose);
    FreeReleased();
    // Like the visit, the contact waits in the editor's table for the pregnancy's own save.
    EXPECT_EQ(Editor->tblCHPRGNCYPOSTDTAIL->RecordCount(), 1);
    const QString Key = Editor->PKValue();
    Click(Editor->bbnSaveAndClose);
    FreeReleased();
    // The one save stored the visit with its provider, and the cleared age went to the database as
    // NULL, which the query shows as 1.
    EXPECT_EQ(Stored(QStringLiteral("SELECT DOCTORID, GESTATIONWEEKS IS NULL FROM CHPRGNCYDTAIL "
                                    "WHERE PREGNANCYID = '%1'")
                         .arg(Key)),
              Doctor + QStringLiteral("|1"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT CONTACTCOMMENTS FROM CHPRGNCYPOSTDTAIL WHERE "
                                    "PREGNANCYID = '%1'")
                         .arg(Key)),
              QStringLiteral("Called about feeding."));
}

TEST_F(PregnancyEditor, TheTabFollowsItsPatientsChangesAndKeepsEachUsersLayout) {
    // The director polls on a session of its own, apart from the one the windows save with, so the
    // tab is told of a change in the same way as another client. It is declared after the session
    // it uses and is therefore destroyed first.
    LocalServerLogin::TSession Poller(*Server);
    ASSERT_TRUE(Poller.LoggedIn);
    TZOLTEventDirector Director;
    Director.SetConnection(Poller.Channel, Poller.Message);
    // A short interval keeps the waits below brief.
    Director.SetPollIntervalInMS(20);
    Director.AddDataTypeID(QStringLiteral("Pregnancies"));
    Director.SetActive(true);

    auto *Tab = TfrmZOLTForm::CreateMDI<TfrmPregnancies>(FOwner.get());
    Tab->resize(900, 400);
    PatientPassRec Patient;
    Patient.PatientID = NewMother;
    Tab->SetPatient(Patient);
    Show(*Tab);
    EXPECT_TRUE(Tab->lblNoPregnancies->isVisibleTo(Tab));
    EXPECT_EQ(Tab->lblNoPregnancies->text(),
              QStringLiteral("There are no pregnancies recorded for this patient."));
    EXPECT_FALSE(Tab->actEdit->isEnabled());
    EXPECT_FALSE(Tab->actDelete->isEnabled());
    EXPECT_TRUE(Tab->actAdd->isEnabled());
    EXPECT_EQ(ShownColumnCaptions(Tab->grdMain),
              (QStringList{"Length of Labor", "Weight", "Sex", "Place of Delivery", "Est Delivery",
                           "Actual Delivery", "Delivery Type", "Anesthesia"}));
    // Showing the group panel and hiding it again must leave the label where it was.
    const QPoint Where = Tab->lblNoPregnancies->pos();
    Tab->actGrouping->trigger();
    EXPECT_TRUE(Tab->grdMain->ShowGroupPanel());
    EXPECT_TRUE(Tab->actGrouping->isChecked());
    Tab->actGrouping->trigger();
    EXPECT_EQ(Tab->lblNoPregnancies->pos(), Where);
    EXPECT_EQ(Grab(*Tab, QStringLiteral("TfrmPregnancies-empty")), QString());

    // A save in another window (as in another client) reaches the tab through the server.
    Tab->actAddCurrent->trigger();
    TfrmPregnancyEditor *Editor = Last<TfrmPregnancyEditor>();
    ASSERT_NE(Editor, nullptr);
    Click(Editor->bbnSaveAndClose);
    FreeReleased();
    // The news arrives by polling, so the test waits for the effect, up to five seconds, instead
    // of checking at once.
    ASSERT_TRUE(WaitFor([&] { return !Tab->lblNoPregnancies->isVisibleTo(Tab); }, 5000));
    EXPECT_TRUE(Tab->actEdit->isEnabled());
    // From here on this local hides the fixture's Rows helper. It is the count that the add and
    // the delete below are measured against.
    const int Rows = Tab->tblPregnancies->RecordCount();

    // Linda's tab does not read again for patient 1's pregnancy.
    auto *Other = TfrmZOLTForm::CreateMDI<TfrmPregnancies>(FOwner.get());
    PatientPassRec Linda;
    Linda.PatientID = 7;
    Other->SetPatient(Linda);
    Show(*Other);
    EXPECT_EQ(Grab(*Other, QStringLiteral("TfrmPregnancies")), QString());
    // Taken after the window has been shown, so its own first reading is already counted.
    const int OtherLoads = Other->Loads();
    Tab->actAddPast->trigger();
    Editor = Last<TfrmPregnancyEditor>();
    ASSERT_NE(Editor, nullptr);
    Click(Editor->bbnSaveAndClose);
    FreeReleased();
    // Waiting for this tab first is what gives the next check its meaning: the change has been
    // delivered by then, so an unchanged count on the other tab means that it passed the news
    // over.
    ASSERT_TRUE(WaitFor([&] { return Tab->tblPregnancies->RecordCount() == Rows + 1; }, 5000));
    EXPECT_EQ(Other->Loads(), OtherLoads);

    // Deleted from the tab, with the question.
    EXPECT_EQ(AnsweredBoxes([&] { Tab->actDelete->trigger(); }),
              QStringList{"Are you sure you want to delete this pregnancy?"});
    // The delete, too, reaches the tab through the server, so the count is waited for.
    ASSERT_TRUE(WaitFor([&] { return Tab->tblPregnancies->RecordCount() == Rows; }, 5000));

    // The administrator's layout: grouped, with the weight column hidden; another user's tab
    // opens as designed.
    Tab->grdMain->ColumnByFieldName(QStringLiteral("BIRTHWEIGHT"))->SetVisible(false);
    Tab->actGrouping->trigger();
    Tab->close();
    delete Tab;
    // No patient is set: the layout has to be in place as soon as the window is created.
    auto *Again = TfrmZOLTForm::CreateMDI<TfrmPregnancies>(FOwner.get());
    EXPECT_TRUE(Again->grdMain->ShowGroupPanel());
    EXPECT_TRUE(Again->actGrouping->isChecked());
    EXPECT_FALSE(Again->grdMain->ColumnByFieldName(QStringLiteral("BIRTHWEIGHT"))->Visible());
    delete Again;
    // Only the client's idea of the user changes; the session stays the administrator's. It is set
    // back at the end, after this user's window is gone, so later tests do not run as user 2.
    Login().UserID = 2;
    auto *Theirs = TfrmZOLTForm::CreateMDI<TfrmPregnancies>(FOwner.get());
    EXPECT_FALSE(Theirs->grdMain->ShowGroupPanel());
    EXPECT_TRUE(Theirs->grdMain->ColumnByFieldName(QStringLiteral("BIRTHWEIGHT"))->Visible());
    delete Theirs;
    Login().UserID = 1;
}

TEST_F(PregnancyEditor, AnInterimContactOpenedAloneSavesThroughTheServiceUnderItsRules) {
    TfrmPregnancyEditor *Editor = AddPregnancy(false);
    ASSERT_NE(Editor, nullptr);
    const QString Key = Editor->PKValue();
    Click(Editor->bbnSaveAndClose);
    FreeReleased();

    auto *Contact = TfrmZOLTForm::CreateMDI<TfrmPregnancyInterimContactEditor>(FOwner.get());
    // No pregnancy editor's table is passed, so the contact has none to wait in and its own Save
    // sends it to the server.
    Contact->Add(Key, nullptr, nullptr);
    Show(*Contact);
    FocusAndType(Contact->memComments, QStringLiteral("Rückruf: Stillen läuft gut."));
    Click(Contact->bbnSaveAndClose);
    FreeReleased();
    // The contact date was never typed; the window fills in today.
    EXPECT_EQ(Stored(QStringLiteral("SELECT CONTACTCOMMENTS, CAST(CONTACTDATE AS INTEGER) FROM "
                                    "CHPRGNCYPOSTDTAIL WHERE PREGNANCYID = '%1'")
                         .arg(Key)),
              QStringLiteral("Rückruf: Stillen läuft gut.|") + Today());

    // Linda's postpartum part 1 is signed: the server refuses, the window stays with its text.
    Contact = TfrmZOLTForm::CreateMDI<TfrmPregnancyInterimContactEditor>(FOwner.get());
    Contact->Add(LindasPregnancy, nullptr, nullptr);
    Show(*Contact);
    FocusAndType(Contact->memComments, QStringLiteral("Late call."));
    // The single box is the refusal. The window must survive FreeReleased with its text, so the
    // user can still copy it.
    EXPECT_EQ(AnsweredBoxes([&] { Click(Contact->bbnSaveAndClose); }).size(), 1);
    FreeReleased();
    EXPECT_EQ(Last<TfrmPregnancyInterimContactEditor>(), Contact);
    EXPECT_EQ(Contact->memComments->toPlainText(), QStringLiteral("Late call."));
    // Counts by the text, because Linda's record already holds a contact of its own.
    EXPECT_EQ(Stored(QStringLiteral("SELECT count(*) FROM CHPRGNCYPOSTDTAIL WHERE PREGNANCYID = "
                                    "'%1' AND CONTACTCOMMENTS = 'Late call.'")
                         .arg(LindasPregnancy)),
              QStringLiteral("0"));
    // The text is still unsaved, so a question raised by the cancel is answered here and cannot
    // hold up the test.
    AnsweredBoxes([&] { Click(Contact->bbnCancel); });
    FreeReleased();
}
