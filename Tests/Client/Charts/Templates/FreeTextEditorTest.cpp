// The free-text and image section editors against the local server with the demo practice,
// driven with keys, clicks and the clipboard: the text kept as plain lines in a zip object, its
// place among the sections, the Quick menu of the user's quick free texts, live spelling marks
// as hunspell judges, and an image section that moves only its own patient's sections.
#include "ChartsSuite.h"

#include "KeyTyping.h"
#include "UiTestSupport.h"
#include "WindowAudit.h"

#include "uTemplateBrokerExecute.h"
#include "uTemplateInclude.h"
#include "uTemplateItemTextEditor.h"

#include "uObjectManagerInclude.h"
#include "uZOLTSpellForm.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTDatabaseObjectManagerLegacyIntf.h"
#include "uZOLTEditorBase.h"
#include "uZOLTMessageInclude.h"

#include "LocalObjectStore.h"

#include "DB/DBClient.h"
#include "RTL/Streams.h"
#include "UI/DBCtrls.h"
#include "UI/RichViewEdit.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// An open encounter of Dana's (9) with history sections at 1, 2 and 3; the same positions in
// the social history of Dana and of Linda (7).
const QString Visit = QStringLiteral("FT000000000000000000000000000001");
constexpr int Dana = 9;
constexpr int Linda = 7;

// SetUp runs these in array order before each test, deletes first, so rows left by an earlier run
// can't clash with the inserts. The first delete also catches sections the editors saved under IDs
// of their own, through their owner or through the SOH class of patients 7 and 9. Without it the
// exact order lists the tests compare would hold extra rows.
const char *const FixtureSql[] = {
    "DELETE FROM ChBridge WHERE OWNERID = 'FT000000000000000000000000000001' OR BRIDGEID LIKE "
    "'FT%' OR (TEMPLATEBROKERCLASS = 'SOH' AND PATIENTID IN (7, 9))",
    "DELETE FROM ChEncntr WHERE EncounterID = 'FT000000000000000000000000000001'",
    // The user's quick free texts are the fixture's alone, the demo's gone.
    "DELETE FROM QuickFreeTexts WHERE QUICKFREETEXTID LIKE 'FQ%' OR USERID = 1",
    "INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERDATE, ENCOUNTERSTATUS, "
    "ENCOUNTERNAME) VALUES ('FT000000000000000000000000000001', 9, 45400, 'N', 'Recheck')",
    "INSERT INTO ChBridge (BRIDGEID, OWNERID, PATIENTID, BRIDGETYPE, TEMPLATEBROKERTYPE, "
    "TEMPLATEBROKERLABEL, TEMPLATEBROKERCLASS, ORDERID) VALUES "
    "('FTE1', 'FT000000000000000000000000000001', 9, '', 'USR', 'One', 'HPI', 1), "
    "('FTE2', 'FT000000000000000000000000000001', 9, '', 'USR', 'Two', 'HPI', 2), "
    "('FTE3', 'FT000000000000000000000000000001', 9, '', 'USR', 'Three', 'HPI', 3), "
    "('FTX1', 'FT000000000000000000000000000001', 9, '', 'USR', 'Exam', 'EXM', 2), "
    "('FTD1', '', 9, 'SH', 'USR', 'Smoking', 'SOH', 1), "
    "('FTD2', '', 9, 'SH', 'USR', 'Alcohol', 'SOH', 2), "
    "('FTL1', '', 7, 'SH', 'USR', 'Smoking', 'SOH', 1), "
    "('FTL2', '', 7, 'SH', 'USR', 'Alcohol', 'SOH', 2), "
    "('FTL3', '', 7, 'SH', 'USR', 'Diet', 'SOH', 3)",
    // The administrator's quick free texts (one without a label) and another user's.
    "INSERT INTO QuickFreeTexts (QUICKFREETEXTID, QUICKFREETEXTNAME, TEMPLATEBROKERLABEL, "
    "USERID) VALUES ('FQ1', 'Normal exam', 'Exam', 1), ('FQ2', 'Allergy talk', '', 1), "
    "('FQ3', 'Someone else''s', 'X', 2)",
};

// The demo practice is started once for the suite, while the rows, the object manager and the
// editors belong to a single test. Tests may therefore run in any order, as long as each takes its
// sections from the fixture above.
class FreeTextEditors : public TChartsObjManSuite {
protected:
    static void SetUpTestSuite() {
        TChartsObjManSuite::SetUpTestSuite();
        ASSERT_TRUE(StartDemoPractice({}));
    }
    // The order matters: the session comes before the statements and the object manager, and the
    // quick free texts are stored last because StoreText works through ObjMan.
    void SetUp() override {
        TChartsObjManSuite::SetUp();
        UseAdminSession({"Patients", "Encounters"});
        for (const char *Sql : FixtureSql)
            Exec(QLatin1String(Sql));
        // Fills ObjMan, which StoreText dereferences without a check.
        ZOLTGlobals()->NeedLegacyObjManIntf(ObjMan);
        // The label and owner of a quick free text are in its table row, its text is an object
        // under the same ID. FQ3 gets no text, since it belongs to user 2 and no test opens it.
        StoreText(QStringLiteral("FQ1"), QStringLiteral("Lungs clear.\nHeart regular."));
        StoreText(QStringLiteral("FQ2"), QStringLiteral("Discussed the allergy plan."));
    }
    void TearDown() override {
        // A test may have installed callbacks that capture its local variables by reference. They
        // are taken out here, because those locals are gone once the test body has ended.
        SetQuickFreeTextWindows({});
        // A failed assertion leaves the test early with its windows still open, so they are
        // removed here by type. A null QPointer gives a null cast and is passed over.
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (dynamic_cast<TfrmTemplateItemTextEditor *>(Form.data()) ||
                dynamic_cast<TfrmTemplateImageEditor *>(Form.data()))
                delete Form.data();
        // The interface is let go before the base class takes down what the test ran on.
        ObjMan.reset();
        TChartsObjManSuite::TearDown();
    }

    // Stores Text as UTF-8 under ID, marked as plain text with Pkzip compression, which is how the
    // editors are expected to find a quick free text.
    void StoreText(const QString &ID, const QString &Text) {
        const QByteArray Bytes = Text.toUtf8();
        TMemoryStream Stream;
        Stream.Write(Bytes.constData(), Bytes.size());
        // Writing leaves the position at the end, so the stream is rewound before it is handed
        // over.
        Stream.SetPosition(0);
        ObjMan->EditObject(ID, &Stream, nullptr, TObjectManagerConstsDataType::PlainText,
                           TObjectManagerConstsCompression::Pkzip);
    }
    // Opens a new, still unsaved section meant for place OrderID. Nothing reaches the database
    // until a test presses one of the save buttons, so tests that only look at the window leave
    // the section order as the fixture set it.
    TfrmTemplateItemTextEditor *AddFreeText(const QString &Owner, int PatientID, int OrderID,
                                            const QString &Class, const QString &BridgeType = {}) {
        auto *Editor = TfrmZOLTForm::CreateMDI<TfrmTemplateItemTextEditor>(FOwner.get());
        // Add takes the bridge type before the class, the other way round from this helper, which
        // keeps the bridge type last so that it can default to empty. Both are strings, so a swap
        // would still compile.
        Editor->Add(Owner, PatientID, OrderID, BridgeType, Class, nullptr);
        ShowAtOwnSize(*Editor);
        return Editor;
    }
    // Shown and active at the size the window gives itself.
    static void ShowAtOwnSize(QWidget &Window) {
        // The window has to be active for typed keys and focus to reach its edits. The result of
        // the wait is dropped, so a window that is slow to become active doesn't fail here but in
        // the checks that follow.
        Window.show();
        QApplication::setActiveWindow(&Window);
        (void)QTest::qWaitForWindowActive(&Window);
    }
    // "ID order" of the sections of the owner, patient and class, by position.
    static QStringList Orders(const QString &Owner, int PatientID, const char *Class) {
        // For the fixture's HPI sections this gives "FTE1 1", "FTE2 2", "FTE3 3". The ID is the
        // second sort key, so two sections sharing a place still come in a fixed order and show up
        // as a repeated number. An empty owner selects the history sections that belong to the
        // patient alone.
        return Rows(QStringLiteral("SELECT BRIDGEID || ' ' || ORDERID FROM ChBridge WHERE "
                                   "OWNERID = '%1' AND PATIENTID = %2 AND TEMPLATEBROKERCLASS = "
                                   "'%3' ORDER BY ORDERID, BRIDGEID")
                        .arg(Owner)
                        .arg(PatientID)
                        .arg(QLatin1String(Class)));
    }
    // The entries of the Quick menu above its separator.
    static QStringList QuickEntries(TfrmTemplateItemTextEditor *Editor) {
        QStringList Shown;
        // Reads the menu itself rather than QuickItems, so the tests see the names and the order a
        // user sees. Without a separator all actions would be returned.
        for (QAction *A : Editor->mnuQuick->actions()) {
            if (A->isSeparator())
                break;
            Shown << A->text();
        }
        return Shown;
    }

    // Set in SetUp and released in TearDown, so it is valid only while a test runs.
    TInterfacePtr<IZOLTObjMan> ObjMan;
};

} // namespace

// Follows one section through its whole life: refused while empty, pasted and typed, saved at
// place 2, saved again, read from the stored file and reopened. Each stage builds on the one
// before, so the ASSERT checks stop the test where later stages would have nothing to work on.
TEST_F(FreeTextEditors, PastedBoldComesBackPlainFromAZipOfPlainLinesInItsPlace) {
    TfrmTemplateItemTextEditor *Editor = AddFreeText(Visit, Dana, 2, QStringLiteral("HPI"));
    EXPECT_EQ(Editor->windowTitle(), QStringLiteral("Add New Free Text"));
    // An empty text is refused at the edit.
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_EQ(Balloon(Editor), QStringLiteral("There must be some free text in order to save this "
                                              "in the note.  Please enter some text, or cancel "
                                              "if no text should be entered."));
    FocusAndType(Editor->edtDescription, QStringLiteral("Verlauf"));
    // The clipboard takes ownership in setMimeData, so this object is never deleted here.
    auto *Rich = new QMimeData;
    // Both formats are offered, so the edit has the choice between the bold RTF and the plain
    // text. With plain text alone the check for bold after the paste could not hold.
    Rich->setData(QStringLiteral("text/rtf"),
                  QByteArrayLiteral("{\\rtf1\\ansi {\\b Fieber} seit gestern}"));
    Rich->setText(QStringLiteral("Fieber seit gestern"));
    QGuiApplication::clipboard()->setMimeData(Rich);
    Editor->rveText->setFocus();
    QTest::keyClick(Editor->rveText, Qt::Key_V, Qt::ControlModifier);
    // Looks at the first run of characters in the first line, the word "Fieber". Bold here shows
    // that the plain result further down comes from saving and not from the paste.
    ASSERT_TRUE(
        Editor->rveText->document()->firstBlock().begin().fragment().charFormat().font().bold())
        << "the paste kept its bold in the edit";
    QTest::keyClick(Editor->rveText, Qt::Key_Return);
    TypeKeys(Editor->rveText, QStringLiteral("Übelkeit"));
    EXPECT_TRUE(Editor->Modified());
    // The key exists before the first save, and the row and the stored object are looked up under
    // it afterwards.
    const QString ID = Editor->PKValue();
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    ASSERT_FALSE(Editor->Modified());

    // The new section at 2; the encounter's others of the class from 2 on one place down.
    EXPECT_EQ(Orders(Visit, Dana, "HPI"),
              QStringList({"FTE1 1", ID + QStringLiteral(" 2"), "FTE2 3", "FTE3 4"}));
    // FTX1 has the same owner, patient and place 2 but another class, so a shift that ignored the
    // class would move it to 3.
    EXPECT_EQ(Orders(Visit, Dana, "EXM"), QStringList({"FTX1 2"}));
    // In SQL a NULL operand makes the whole concatenation NULL. COALESCE turns a missing broker ID
    // into an empty string, so the row reads "TXT|Verlauf|" either way.
    EXPECT_EQ(Rows(QStringLiteral("SELECT TEMPLATEBROKERTYPE || '|' || TEMPLATEBROKERLABEL || '|' "
                                  "|| COALESCE(TEMPLATEBROKERID, '') FROM ChBridge WHERE BRIDGEID "
                                  "= '%1'")
                       .arg(ID)),
              QStringList({"TXT|Verlauf|"}));
    // A second save of the same section moves nothing.
    TypeKeys(Editor->rveText, QStringLiteral("!"));
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_EQ(Orders(Visit, Dana, "HPI").size(), 4);
    // Index 2 is the third section. Had the second save shifted again, FTE2 would be at 4 here.
    EXPECT_EQ(Orders(Visit, Dana, "HPI")[2], QStringLiteral("FTE2 3"));

    // What the object manager keeps: a zip whose one entry data.dat is the plain lines.
    const QStringList Part =
        Rows(QStringLiteral("SELECT ObjCompID || '|' || StoredFile FROM ObjManParts p JOIN "
                            "ObjManObjects o ON o.ObjManID = p.ObjManID WHERE p.ObjManID = '%1' "
                            "AND o.ObjTypeID = 12")
                 .arg(ID));
    // Exactly one part is expected even after two saves, so the second save must have replaced the
    // first text and not added to it.
    ASSERT_EQ(Part.size(), 1);
    ASSERT_TRUE(Part[0].startsWith(QStringLiteral("1|")));
    // Each row is "component|file". The check above fixed the first two characters as "1|", so
    // mid(2) leaves the file name, which is looked up in the store folder belonging to this
    // server's database.
    const QString Stored =
        LocalObjectStoreFolderOf(Server->DatabaseFile()) + QLatin1Char('/') + Part[0].mid(2);
    QProcess Unzip;
    // The -p option writes the entry alone to standard output, without file names or messages, so
    // the output can be compared byte for byte. An outside program reads the zip, which keeps the
    // check independent of the code that wrote it.
    Unzip.start(QStringLiteral("unzip"),
                {QStringLiteral("-p"), Stored, QStringLiteral("data.dat")});
    // Also false when unzip can't be started, so the test needs that program installed.
    ASSERT_TRUE(Unzip.waitForFinished(10000));
    EXPECT_EQ(QString::fromUtf8(Unzip.readAllStandardOutput()),
              QStringLiteral("Fieber seit gestern\nÜbelkeit!"));

    // Reopened as the note's panel opens it: the same text, nothing bold.
    Editor->close();
    // Lets the closed editor really go away, so that Last below can only find the reopened one.
    // Editor must not be used after this point.
    FreeReleased();
    // "TXT" is the type the save wrote into the row, and it leads back to the free text editor
    // with ID as the section to load.
    EditTemplate(QString(), Dana, Visit, nullptr, QStringLiteral("TXT"), ID);
    auto *Reopened = Last<TfrmTemplateItemTextEditor>();
    ASSERT_NE(Reopened, nullptr);
    EXPECT_EQ(Reopened->windowTitle(), QStringLiteral("Edit Free Text"));
    EXPECT_EQ(Reopened->rveText->PlainText(), QStringLiteral("Fieber seit gestern\nÜbelkeit!"));
    EXPECT_FALSE(
        Reopened->rveText->document()->firstBlock().begin().fragment().charFormat().font().bold());
    EXPECT_EQ(Reopened->edtDescription->text(), QStringLiteral("Verlauf"));
    // Loading the text and the description must not count as a change by the user.
    EXPECT_FALSE(Reopened->Modified());
}

// Checks that a refused save leaves no half-done work: neither a new row nor shifted neighbours in
// the database, and no loss of what the user typed.
TEST_F(FreeTextEditors, AWriteTheServerRefusesMovesNothingAndKeepsTheWindowAndItsText) {
    // The demo's signed visit of Linda's.
    const QString Signed = QStringLiteral("C0000000000000000000000000000001");
    // The order is read before the attempt and compared afterwards, so the test doesn't depend on
    // which sections the demo visit holds.
    const QStringList Before = Orders(Signed, Linda, "HPI");
    // Has to exist before the save is clicked, as it collects the messages of exceptions raised
    // from then on.
    TCaughtExceptions Caught;
    // Place 1 is the front of the list, so a shift that outlived the refusal would show in the
    // comparison with Before.
    TfrmTemplateItemTextEditor *Editor = AddFreeText(Signed, Linda, 1, QStringLiteral("HPI"));
    FocusAndType(Editor->rveText, QStringLiteral("Nachtrag"));
    const QString ID = Editor->PKValue();
    QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
    // Had the window been released in spite of the error, it would be gone after this call, and
    // the check for the same editor below would fail.
    FreeReleased();
    ASSERT_EQ(Caught.Messages.size(), 1);
    EXPECT_TRUE(Caught.Messages[0].contains(QStringLiteral("signed or discarded")))
        << Caught.Messages[0].toStdString();
    EXPECT_EQ(Last<TfrmTemplateItemTextEditor>(), Editor);
    EXPECT_TRUE(Editor->Modified());
    EXPECT_EQ(Editor->rveText->PlainText(), QStringLiteral("Nachtrag"));
    EXPECT_EQ(Orders(Signed, Linda, "HPI"), Before);
    EXPECT_TRUE(
        Rows(QStringLiteral("SELECT 1 FROM ChBridge WHERE BRIDGEID = '%1'").arg(ID)).isEmpty());
}

// The menu's Paste drops the formatting at once, unlike Ctrl+V, which keeps the bold in the edit
// until the text is saved.
TEST_F(FreeTextEditors, TheContextMenuPastesAndCopiesPlainText) {
    TfrmTemplateItemTextEditor *Editor = AddFreeText(Visit, Dana, 4, QStringLiteral("HPI"));
    auto *Rich = new QMimeData;
    Rich->setData(QStringLiteral("text/rtf"),
                  QByteArrayLiteral("{\\rtf1\\ansi {\\b Kopfschmerz}}"));
    Rich->setText(QStringLiteral("Kopfschmerz"));
    QGuiApplication::clipboard()->setMimeData(Rich);
    const QPoint At = Editor->rveText->viewport()->rect().center();
    QContextMenuEvent Right(QContextMenuEvent::Mouse, At,
                            Editor->rveText->viewport()->mapToGlobal(At));
    // The event is sent straight to the viewport, the widget that receives mouse input in a
    // scrolling edit. The call returns with the menu still open, so its actions can be used from
    // here.
    QApplication::sendEvent(Editor->rveText->viewport(), &Right);
    ASSERT_TRUE(Editor->popText->isVisible());
    // Finds an entry by its exact caption and gives null when there is none. The cast on the last
    // return is needed because both returns must have the same type for the lambda's result to be
    // deduced.
    const auto Item = [&](const char *Text) {
        for (QAction *A : Editor->popText->actions())
            if (A->text() == QLatin1String(Text))
                return A;
        return static_cast<QAction *>(nullptr);
    };
    ASSERT_NE(Item("Paste"), nullptr);
    Item("Paste")->trigger();
    // Triggering an action from code doesn't close the menu as a click would.
    Editor->popText->close();
    EXPECT_EQ(Editor->rveText->PlainText(), QStringLiteral("Kopfschmerz"));
    EXPECT_FALSE(
        Editor->rveText->document()->firstBlock().begin().fragment().charFormat().font().bold());
    Item("Select All")->trigger();
    Item("Copy")->trigger();
    // The clipboard held RTF from the start of the test, so its absence shows that Copy replaced
    // the contents with plain text only.
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("text/rtf")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Kopfschmerz"));
}

// QuickItems follows the order of the menu, so index 0 is "Allergy talk" and index 1 "Normal exam"
// until the menu is rebuilt.
TEST_F(FreeTextEditors, TheQuickMenuOffersTheUsersOwnTextsAndFillsTheEditWithTheirLabels) {
    TfrmTemplateItemTextEditor *Editor = AddFreeText(Visit, Dana, 4, QStringLiteral("HPI"));
    // The fixture has three quick free texts, but FQ3 belongs to user 2 and is not counted for the
    // administrator.
    EXPECT_EQ(Editor->mnuQuick->title(), QStringLiteral("Quick (2)"));
    EXPECT_EQ(QuickEntries(Editor), QStringList({"Allergy talk", "Normal exam"}));
    EXPECT_TRUE(Editor->actManageQuicks->isVisible());

    // Into the empty edit without a question; its label with it.
    EXPECT_TRUE(AnsweredBoxes([&] { Editor->QuickItems[1]->trigger(); }).isEmpty());
    EXPECT_EQ(Editor->rveText->PlainText(), QStringLiteral("Lungs clear.\nHeart regular."));
    EXPECT_EQ(Editor->edtDescription->text(), QStringLiteral("Exam"));
    // Over text only when the user agrees; a quick free text without a label keeps the label.
    const QString Question = QStringLiteral("Are you sure that you want to overwrite the current "
                                            "free text with that from the quick free text?");
    // The false makes AnsweredBoxes decline the question, and without it the question is accepted.
    // It returns the texts of the boxes that came up, so an empty list means nothing was asked.
    EXPECT_EQ(AnsweredBoxes([&] { Editor->QuickItems[0]->trigger(); }, false),
              QStringList({Question}));
    EXPECT_EQ(Editor->rveText->PlainText(), QStringLiteral("Lungs clear.\nHeart regular."));
    EXPECT_EQ(AnsweredBoxes([&] { Editor->QuickItems[0]->trigger(); }), QStringList({Question}));
    EXPECT_EQ(Editor->rveText->PlainText(), QStringLiteral("Discussed the allergy plan."));
    // FQ2 has an empty label, so the "Exam" that came with FQ1 stays.
    EXPECT_EQ(Editor->edtDescription->text(), QStringLiteral("Exam"));

    // The current text offered as a new quick free text under the description.
    QStringList Offered;
    // Two callbacks stand in for the windows that add and manage quick free texts. Both write to
    // Offered, so a single list shows what was passed and in which order.
    SetQuickFreeTextWindows({[&](TMemoryStream &Text, const QString &Label, QWidget *Parent) {
                                 Offered << QString::fromUtf8(Text.Bytes()) + u'|' + Label;
                                 EXPECT_EQ(Parent, Editor);
                             },
                             [&](int UserID, QWidget *) { Offered << QString::number(UserID); }});
    Editor->actAddAsQuick->trigger();
    Editor->actManageQuicks->trigger();
    EXPECT_EQ(Offered, QStringList({"Discussed the allergy plan.|Exam", "1"}));

    // One deleted elsewhere: its message rebuilds the menu of the open editor.
    Exec(QStringLiteral("DELETE FROM QuickFreeTexts WHERE QUICKFREETEXTID = 'FQ2'"));
    TGUIDNotifier Deleted;
    Deleted.ID = QStringLiteral("FQ2");
    // The message carries the address of a local notifier, so it must be handled before Deleted
    // goes out of scope. The menu is checked directly afterwards, without running the event loop.
    AppMessage(nullptr, QString(), 155, reinterpret_cast<TZOLTMessageParam>(&Deleted), 0);
    EXPECT_EQ(QuickEntries(Editor), QStringList({"Normal exam"}));
    EXPECT_EQ(Editor->mnuQuick->title(), QStringLiteral("Quick (1)"));
    // After the rebuild index 0 means "Normal exam", which was at index 1 before.
    EXPECT_EQ(AnsweredBoxes([&] { Editor->QuickItems[0]->trigger(); }), QStringList({Question}));
    EXPECT_EQ(Editor->rveText->PlainText(), QStringLiteral("Lungs clear.\nHeart regular."));

    // An empty edit is no quick free text.
    Editor->rveText->selectAll();
    QTest::keyClick(Editor->rveText, Qt::Key_Delete);
    // Emptied first, so that anything found below can only come from this last trigger.
    Offered.clear();
    Editor->actAddAsQuick->trigger();
    EXPECT_TRUE(Offered.isEmpty());
    EXPECT_EQ(Balloon(Editor), QStringLiteral("There must be some free text in order to save "
                                              "this as a quick free text."));
}

// Runs the hunspell program on the same text as the edit and expects the same words in the same
// order, so no list of misspellings has to be kept here.
TEST_F(FreeTextEditors, TheEditMarksTheWordsHunspellRefusesAndF7OpensTheSpellingDialog) {
    TfrmTemplateItemTextEditor *Editor = AddFreeText(Visit, Dana, 4, QStringLiteral("HPI"));
    const QString Text =
        QStringLiteral("Pateint reports tachycardia and dyspnea, no hepatomegaly; fevr since "
                       "Monday, takes metoprolol daily");
    FocusAndType(Editor->rveText, Text);
    QProcess Hunspell;
    // The -l option prints just the words refused, one to a line. The comma adds a second
    // dictionary to the first, and a word known to either one passes. The marks can agree only if
    // the edit judges by equivalent dictionaries.
    Hunspell.start(QStringLiteral("hunspell"),
                   {QStringLiteral("-l"), QStringLiteral("-d"),
                    QStringLiteral("/usr/share/hunspell/en_US,/usr/share/hunspell/en_med_glut")});
    Hunspell.write(Text.toUtf8());
    // Hunspell reads until its input ends. With the channel left open it would go on waiting and
    // the wait below would time out.
    Hunspell.closeWriteChannel();
    ASSERT_TRUE(Hunspell.waitForFinished(10000));
    const QStringList Refused =
        QString::fromUtf8(Hunspell.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Two empty lists would be equal as well, so the comparison counts only if hunspell refused
    // something.
    ASSERT_FALSE(Refused.isEmpty());
    QStringList Marked;
    // Splits at everything but plain letters, which suits this text. A word with an apostrophe or
    // an umlaut would be cut in pieces and no longer match hunspell's list.
    static const QRegularExpression Word(QStringLiteral("[A-Za-z]+"));
    for (auto It = Word.globalMatch(Text); It.hasNext();) {
        const QRegularExpressionMatch M = It.next();
        // One past the start is a position inside the word: "Pateint" starts at 0 and is asked
        // about at 1. The shortest word here, "no", has two letters, so the position stays within
        // it.
        if (Editor->rveText->IsMisspelledAt(int(M.capturedStart()) + 1))
            Marked << M.captured();
    }
    EXPECT_EQ(Marked, Refused);

    QTest::keyClick(Editor->rveText, Qt::Key_F7);
    QTest::qWait(20);
    TfrmZOLTSpellForm *Dialog = nullptr;
    // The list of top-level widgets includes hidden ones, so only a visible dialog counts as
    // opened by the key.
    for (QWidget *Window : QApplication::topLevelWidgets())
        if (auto *Found = qobject_cast<TfrmZOLTSpellForm *>(Window); Found && Found->isVisible())
            Dialog = Found;
    ASSERT_NE(Dialog, nullptr) << "F7 checks the text";
    Dialog->close();
}

// Dana's and Linda's history sections share the empty owner and the class SOH and differ only in
// the patient. A shift that looked at owner and class alone would push Linda's three down too.
TEST_F(FreeTextEditors, AnImageSectionMovesOnlyItsOwnPatientsSections) {
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmTemplateImageEditor>(FOwner.get());
    Editor->Add(QString(), Dana, 1, QStringLiteral("SH"), QStringLiteral("SOH"), nullptr);
    ShowAtOwnSize(*Editor);
    EXPECT_EQ(Editor->windowTitle(), QStringLiteral("Add New Image"));
    const QString ID = Editor->PKValue();
    // Saved without a picture being loaded, so an image section, unlike a free text, is accepted
    // while empty.
    QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
    FreeReleased();
    // The new section takes place 1, so FTD1 goes from 1 to 2 and FTD2 from 2 to 3.
    EXPECT_EQ(Orders(QString(), Dana, "SOH"),
              QStringList({ID + QStringLiteral(" 1"), "FTD1 2", "FTD2 3"}));
    EXPECT_EQ(Orders(QString(), Linda, "SOH"), QStringList({"FTL1 1", "FTL2 2", "FTL3 3"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT TEMPLATEBROKERTYPE || BRIDGETYPE FROM ChBridge WHERE "
                                  "BRIDGEID = '%1'")
                       .arg(ID)),
              QStringList({"IMGSH"}));
    // Reopened and saved again: nothing moves.
    EditTemplate(QString(), Dana, QString(), nullptr, QStringLiteral("IMG"), ID);
    auto *Reopened = Last<TfrmTemplateImageEditor>();
    ASSERT_NE(Reopened, nullptr);
    // Nothing was changed after reopening, so the flag is set by hand to give the save something
    // to write.
    Reopened->SetModified(true);
    QTest::mouseClick(Reopened->bbnSaveAndClose, Qt::LeftButton);
    FreeReleased();
    EXPECT_EQ(Orders(QString(), Dana, "SOH"),
              QStringList({ID + QStringLiteral(" 1"), "FTD1 2", "FTD2 3"}));
}

// Each window as a user opens it; its picture goes to templates/ beside this program.
TEST_F(FreeTextEditors, TheWindowsOpenWhole) {
    // The path is relative to the working directory. mkpath also succeeds when the folder is
    // already there.
    QDir().mkpath(QStringLiteral("templates"));
    TfrmTemplateItemTextEditor *Editor = AddFreeText(Visit, Dana, 4, QStringLiteral("HPI"));
    FocusAndType(Editor->rveText, QStringLiteral("Patient feels better, no fevr."));
    QTest::qWait(20);
    // An empty list means that no faults were found in the texts the window shows. The result of
    // saving the picture is not checked, so a folder that can't be written to doesn't fail the
    // test.
    EXPECT_EQ(WindowTextFaults(*Editor), QStringList());
    Editor->grab().save(QStringLiteral("templates/TfrmTemplateItemTextEditor.png"));
}
