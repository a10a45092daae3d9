// The EDI viewer window and frame driven as a user drives them: files of each kind, the record
// tree and field grid, the raw view's commands, the clipboard, scrubbing and broken files.

#include "ZOLTEditorTestSupport.h"

#include "uZOLTEDIViewer.h"
#include "uZOLTEDIViewerFrame.h"

#include "ZOLT.TempFile.Lib.h"

#include "UI/SynEdit.h"
#include "UI/TreeList.h"

#include "RTL/CodePage.h"
#include "RTL/Streams.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A resource that won't open fails the test through EXPECT_TRUE but doesn't stop it: the caller
// then goes on with empty data, so look at this failure first when later ones seem odd. The tests
// count on the contents: 23 segments, one to a line, from ISA to IEA, with the member's NM1 as
// number 12 and the MSG as number 20.
QByteArray Fixture271() {
    QFile F(QStringLiteral(":/X12/271.x12"));
    EXPECT_TRUE(F.open(QIODevice::ReadOnly));
    return F.readAll();
}

// Data is taken by value, so the caller's bytes stay as they are. Each occurrence of Line is cut,
// and the line break after it remains. If Line doesn't occur, the data comes back whole, and a
// test built on it would then check an undamaged file.
QByteArray Without(QByteArray Data, const QByteArray &Line) {
    return Data.replace(Line, QByteArray());
}

// An AB50 request: the password "SECRET12" in columns 31 to 38.
QByteArray AB50Request() {
    // Columns, counted from 1: the first 13 are the header, SUBMITTR takes 14 to 21, nine blanks
    // fill 22 to 30, and the password starts at 31. The text is padded to 86 characters, the
    // number the first six digits give, and the line break comes on top of that.
    return QByteArray("000086AB50001SUBMITTR         SECRET12").leftJustified(86, ' ') + "\r\n";
}

// -- a format of composites only: "CMP:" lines, four elements of two components each

class TCompositeFile : public TZOLTFlatFile {
public:
    // The two marks that split a record: '*' between elements and '~' at its end. The third, ':'
    // between components, is set on each field in ParseLines.
    TCompositeFile() {
        Delimiter = '*';
        Terminator = '~';
    }

protected:
    // Makes one record per line of Data. Clear comes first, so that a second parse doesn't add to
    // the first one's records. A line with BOOM throws after the lines before it have become
    // records; the failed-parse test needs just this half-filled state, to prove that none of it
    // stays in the viewer.
    void ParseLines(TStrings &Data, IZOLTFlatFileCallback *) override {
        Clear();
        for (int i = 0; i < Data.Count(); ++i) {
            if (Data.Get(i).contains(QLatin1String("BOOM")))
                throw Exception(QStringLiteral("value rejected"));
            auto Record = TClaimRecord::Create(this);
            Record->ClaimRecordType = TClaimRecordType::crtVariable;
            Record->ClaimRecordName = QStringLiteral("CMP");
            // The elements are numbered from 1 here, while the grid counts them from 0: E1 is
            // shown in rows 0.0 and 0.1. The first element also holds the record's name, so
            // "CMP:1" splits into Left "CMP" and Right "1".
            for (int e = 1; e <= 4; ++e) {
                TClaimField *Field = Record->AddNewField(e, QStringLiteral("E%1").arg(e), 0, 80);
                Field->SubClaimFieldDelimiter = ':';
                Field->AddNewSubField(1, QStringLiteral("Left"), 0, 40);
                Field->AddNewSubField(2, QStringLiteral("Right"), 0, 40);
            }
            // The viewer holds the lines as Unicode strings, so they are turned back into single
            // bytes here. An é must come out as the one byte E9 for the grid to show it again.
            Record->SetClaimRecordData(StringToWindows1252(Data.Get(i)));
            // The record is handed over by move, so the loop must not touch it after this call.
            AddRecord(std::move(Record));
        }
    }
};

// Ties the composite file class to a name and a raw view kind, so that autodetection can choose
// it. The name "Composites" ends up in the viewer's message "File format autodetected as:
// Composites", which a test compares word for word.
class TCompositeFormat : public TZOLTEDIViewerFormatWrapper {
public:
    TCompositeFormat()
        : TZOLTEDIViewerFormatWrapper(ZOLTFlatFileClass<TCompositeFile>(),
                                      TZOLTEDIViewerRawViewerFormat::rvfPlainText,
                                      QStringLiteral("Composites")) {}
    // Looks at the first line alone. The count is checked before Get(0), so an empty text is
    // refused instead of read past its end. As later lines don't matter, "CMP:1*a~" followed by a
    // BOOM line is still taken for this format and then fails in the parse.
    bool IsDataThisClaimFile(TStrings &Lines) const override {
        return Lines.Count() > 0 && Lines.Get(0).startsWith(QLatin1String("CMP:"));
    }
};

// A namespace-scope object, so the format is registered during static initialisation, before a
// test of this file runs. The lambda makes a new wrapper on each call, and the caller owns it.
const TZOLTEDIViewerFormatRegistrar
    CompositeRegistrar(TZOLTEDIViewerFormatRegistrar::ModuleOrder,
                       {[] { return std::make_unique<TCompositeFormat>(); }});

// The open dialog answers what the test chose.
class TTestEDIViewer : public TfrmZOLTEDIViewer {
public:
    using TfrmZOLTEDIViewer::TfrmZOLTEDIViewer;
    // Full path the next Open File returns. Empty stands for a cancelled dialog.
    QString Chosen;

protected:
    QString PromptForFileName() override { return Chosen; }
};

// Shared ground for the viewer tests. A test makes a viewer with NewViewer, loads text straight
// into its frame or through a file made by Write, acts with Click, Type and SelectRecord, and
// reads the outcome as plain strings through Messages and FieldRows. Dir is a new folder for each
// test and goes with it, so file names may repeat between tests.
class EDIViewerTest : public ZOLTEditorTest {
protected:
    void SetUp() override {
        ZOLTEditorTest::SetUp();
        ASSERT_TRUE(Dir.isValid());
    }
    // Opens the viewer with no data, the state a user gets before loading a file. The cast gives
    // the null pointer the stream's type, so the call can only mean the Open that takes a stream.
    // The form is created on Application, so tests don't delete it.
    TfrmZOLTEDIViewer *NewViewer() {
        auto *Form = TfrmZOLTForm::CreateMDISizeable<TfrmZOLTEDIViewer>(&Application());
        Form->Open(static_cast<TMemoryStream *>(nullptr), Main);
        return Form;
    }
    // The QFile goes out of scope on return, which closes it and flushes the bytes, so the path
    // can be loaded at once. WriteOnly truncates: writing doc.xml twice in one test leaves just
    // the second contents.
    QString Write(const QString &Name, const QByteArray &Data) {
        const QString Path = Dir.filePath(Name);
        QFile F(Path);
        EXPECT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(Data);
        return Path;
    }
    // Gives the message list as text, top row first, with the severity put in front. Severity is
    // read from the item's UserRole, which must be 0, 1 or 2 as it indexes Kinds: 2 gives "error:
    // Record 23: ...", and 0 gives the bare text.
    static QStringList Messages(const TfraZOLTEDIViewerFrame &F) {
        QStringList Result;
        for (int i = 0; i < F.lvMessages->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *Item = F.lvMessages->topLevelItem(i);
            static const char *Kinds[] = {"", "warning: ", "error: "};
            Result << QLatin1String(Kinds[Item->data(0, Qt::UserRole).toInt()]) + Item->text(0);
        }
        return Result;
    }
    // One string per grid row, "index|name|value", such as "3|Name Last or Organization Name|DOE".
    // All three cells of a row must exist, since item() returns null for a cell that was never
    // set.
    static QStringList FieldRows(const TfraZOLTEDIViewerFrame &F) {
        QStringList Rows;
        for (int r = 0; r < F.grdFields->rowCount(); ++r)
            Rows << F.grdFields->item(r, 0)->text() + QLatin1Char('|') +
                        F.grdFields->item(r, 1)->text() + QLatin1Char('|') +
                        F.grdFields->item(r, 2)->text();
        return Rows;
    }
    // Tab 0 is the record view and tab 1 the raw view. The record tab is hidden, not disabled,
    // when a text has no records to show.
    static bool RecordViewShown(const TfraZOLTEDIViewerFrame &F) {
        return F.pgcMain->isTabVisible(0);
    }
    // Keys go where a user's would: the main window active, the viewer in front.
    void Activate(TfrmZOLTEDIViewer &Form) {
        // Qt gives keyboard focus to widgets of the active window, so without this step setFocus
        // would not take effect and QApplication::focusWidget() could not be relied on. Call it
        // before any test step that reads the focus. The result of the wait is dropped on purpose;
        // a window that stays inactive shows up in the checks that follow.
        QWidget *Top = Main->window();
        QApplication::setActiveWindow(Top);
        (void)QTest::qWaitForWindowActive(Top);
        Form.activateWindow();
        Form.raise();
    }
    // Clicks the tool button instead of triggering the action, so the toolbar's wiring is tested
    // too and a disabled button stays without effect. The action must be on Bar, because
    // widgetForAction returns null for one that isn't.
    static void Click(QToolBar *Bar, QAction *Action) {
        QTest::mouseClick(Bar->widgetForAction(Action), Qt::LeftButton);
    }
    // Key presses as a keyboard layout sends them, non-ASCII letters included.
    static void Type(QWidget *Target, const QString &Text) {
        // Sends one press and release per UTF-16 unit, with key code 0 and the character as the
        // event's text, which is what edit widgets insert. Letters such as ö and ß are one unit
        // each; a character outside the basic plane would arrive as two halves.
        for (QChar C : Text) {
            QKeyEvent Press(QEvent::KeyPress, 0, Qt::NoModifier, QString(C));
            QApplication::sendEvent(Target, &Press);
            QKeyEvent Release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(C));
            QApplication::sendEvent(Target, &Release);
        }
    }
    // Selecting the old number first makes the typed digits replace it; without that, 12 typed
    // after 1 could become 112. The jump happens on Return. Number counts from 1, as the box does.
    static void SelectRecord(TfraZOLTEDIViewerFrame &F, int Number) {
        F.edtRecordNumber->setFocus();
        F.edtRecordNumber->selectAll();
        QTest::keyClicks(F.edtRecordNumber, QString::number(Number));
        QTest::keyClick(F.edtRecordNumber, Qt::Key_Return);
    }
    QTemporaryDir Dir;
};

const QString AutodetectFailed = QStringLiteral("File format could not be autodetected");
const QString Damaged = QStringLiteral("The file is incomplete or damaged");
// Holds the "warning: " that Messages puts in front of severity 1. The two texts above have no
// prefix: one is a plain message, and the other is read from the status bar.
const QString XMLWarning = QStringLiteral(
    "warning: Raw View data has been formatted and likely modified from the actual stored data.  "
    "Click Revert button to restore actual data.");

} // namespace

// Loads four files one after another into the same viewer, so each case also proves that tabs,
// buttons, messages and status of the file before it are replaced. The order counts: the checks
// after the loop use the state the last, broken file leaves behind.
TEST_F(EDIViewerTest, EachKindOfFileShowsItsViewsMessagesAndScrub) {
    const QByteArray XML =
        "<?xml version=\"1.0\"?>\n<root><a  x='1'>t\xC3\xBC</a><!--c--></root>\n";
    // The whole fixture has 23 segments with IEA last. Without it 22 remain, and the expected
    // error names record 23, the place where IEA should stand.
    const QByteArray Broken = Without(Fixture271(), "IEA*1*000000001~");
    const struct {
        const char *Name;
        QByteArray Data;
        bool RecordView;
        bool Scrub;
        bool FormatXML;
        QStringList Messages;
        QString Status;
    } Cases[] = {
        {"unknown.txt", "hello\nw\xF6rld\tx\n", false, false, false, {AutodetectFailed}, {}},
        {"doc.xml", XML, false, false, true, {AutodetectFailed, XMLWarning}, {}},
        {"271.x12",
         Fixture271(),
         true,
         true,
         false,
         {QStringLiteral("File format autodetected as: ANSI X12 5010 271")},
         {}},
        {"no-iea.x12",
         Broken,
         true,
         false,
         false,
         {QStringLiteral("error: Record 23: Segment 23 at offset 645: Missing IEA"),
          QStringLiteral("File format autodetected as: ANSI X12 5010 271")},
         Damaged},
    };
    TfrmZOLTEDIViewer *Form = NewViewer();
    TfraZOLTEDIViewerFrame &F = *Form->fraViewer;
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        ASSERT_TRUE(F.LoadFromFile(Write(QLatin1String(C.Name), C.Data)));
        EXPECT_EQ(RecordViewShown(F), C.RecordView);
        // With the record tab hidden the raw view must be in front, or the user would see an empty
        // window.
        if (!C.RecordView)
            EXPECT_EQ(F.pgcMain->currentIndex(), 1);
        EXPECT_EQ(Form->itmScrub->isEnabled(), C.Scrub);
        EXPECT_EQ(F.itmFormatXML->isEnabled(), C.FormatXML);
        EXPECT_EQ(F.itmRevert->isEnabled(), C.FormatXML);
        EXPECT_EQ(F.synRaw->HighlighterEnabled(), C.FormatXML);
        EXPECT_EQ(Messages(F), C.Messages);
        EXPECT_EQ(F.stbRecords->currentMessage(), C.Status);
        // XML is left out because its raw text is laid out anew on loading. For the plain file the
        // byte F6 must come back as ö.
        if (!C.RecordView && !C.FormatXML)
            EXPECT_EQ(F.RawText(), Windows1252ToString(C.Data)) << "the text unchanged";
        if (C.RecordView) {
            EXPECT_GT(F.RecordRowCount(), 10);
            EXPECT_FALSE(F.grdFields->isHidden());
        }
    }

    // The broken file's error stands first, in red; no copy can be made of it.
    const QTreeWidgetItem *Error = F.lvMessages->topLevelItem(0);
    // Row 0 is the error although the autodetect message is in the list too: the fault goes above
    // the news of the format.
    EXPECT_EQ(Error->foreground(0).color(), QColor(Qt::red));
    TMemoryStream Out;
    // The scrub must refuse before it writes: the stream's size of 0 shows that no half-made copy
    // gets out.
    EXPECT_THROW(F.Scrub(&Out), EAssertionFailed);
    EXPECT_EQ(Out.Size(), 0);

    // The XML file: indented, and Revert brings back the bytes as they were.
    ASSERT_TRUE(F.LoadFromFile(Write(QStringLiteral("doc.xml"), XML)));
    // Two things show here. The formatter has put the attribute in double quotes, dropped the
    // extra blank and indented the line. The bytes C3 BC, one ü in UTF-8, appear as the two
    // characters Ã and ¼.
    EXPECT_TRUE(F.RawText().contains(QStringLiteral("\n  <a x=\"1\">tÃ¼</a>")));
    Click(F.tbrRawView, F.itmRevert);
    // Builds the expected text from the UTF-8 reading, then swaps the one ü for the two characters
    // its bytes make in Windows-1252. The rest of the XML is ASCII and the same in both.
    EXPECT_EQ(F.RawText(),
              QString::fromUtf8(XML).replace(QStringLiteral("ü"), QStringLiteral("Ã¼")))
        << "Windows-1252, as the file is read without a byte-order mark";
    EXPECT_FALSE(F.itmRevert->isEnabled());
    EXPECT_EQ(Messages(F).last(),
              QStringLiteral("Raw View data has been reverted to original data."));
    // Format and Revert can be used in turn: formatting again enables Revert and brings back the
    // warning as the newest message.
    Click(F.tbrRawView, F.itmFormatXML);
    EXPECT_TRUE(F.itmRevert->isEnabled());
    EXPECT_EQ(Messages(F).last(), XMLWarning);

    // A declared entity is not expanded: the text stays as it is.
    ASSERT_TRUE(
        F.LoadFromString("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e \"boom\">]><r>&e;</r>"));
    // Finding "&e;" proves that the reference was kept, and the missing "boom</r>" that its value
    // was not put in its place. Revert stays disabled because the text was not reformatted, so
    // there is nothing to go back to.
    EXPECT_TRUE(F.RawText().contains(QStringLiteral("&e;")));
    EXPECT_FALSE(F.RawText().contains(QStringLiteral("boom</r>")));
    EXPECT_FALSE(F.itmRevert->isEnabled());
}

// The scrub starts from the toolbar and its result is looked for among the open forms, as the
// click returns nothing. The name must be in the first window beforehand, or its absence from the
// second would prove nothing.
TEST_F(EDIViewerTest, TheScrubbedCopyOpensInASecondWindowAndTheFirstIsUnchanged) {
    TfrmZOLTEDIViewer *First = NewViewer();
    ASSERT_TRUE(First->fraViewer->LoadFromFile(Write(QStringLiteral("271.x12"), Fixture271())));
    const QString Before = First->fraViewer->RawText();
    ASSERT_TRUE(Before.contains(QStringLiteral("DOE*JOHN")));
    Click(First->tbrEDIViewer, First->itmScrub);

    TfrmZOLTEDIViewer *Second = nullptr;
    // FormList holds guarded pointers, which may have become null; dynamic_cast turns null into
    // null, so such an entry is passed over like a form of another class.
    for (const QPointer<TForm> &Form : Screen().FormList())
        if (auto *V = dynamic_cast<TfrmZOLTEDIViewer *>(Form.data()); V && V != First)
            Second = V;
    ASSERT_NE(Second, nullptr);
    EXPECT_EQ(Second->FormShowStyle, First->FormShowStyle);
    EXPECT_EQ(Messages(*Second->fraViewer).first(),
              QStringLiteral("File format autodetected as: ANSI X12 5010 271"));
    EXPECT_FALSE(Second->fraViewer->RawText().contains(QStringLiteral("DOE*JOHN")));
    // The copy is a sound file of the same format, so it can be scrubbed in turn.
    EXPECT_TRUE(Second->itmScrub->isEnabled());
    EXPECT_EQ(First->fraViewer->RawText(), Before);
}

// Covers both ways of moving: the record box drives the tree, the raw value line and the grid, and
// keys or clicks move within the grid. The steps build on each other, since each starts from the
// record and cell the one before left.
TEST_F(EDIViewerTest, TheRecordBoxTheTreeAndTheGridFollowEachOther) {
    TfrmZOLTEDIViewer *Form = NewViewer();
    TfraZOLTEDIViewerFrame &F = *Form->fraViewer;
    Activate(*Form);
    ASSERT_TRUE(F.LoadFromString(Fixture271()));
    EXPECT_EQ(F.edtRecordNumber->text(), QStringLiteral("1"));
    EXPECT_EQ(F.lblRecordCount->text(), QStringLiteral("of 23"));

    SelectRecord(F, 12);
    EXPECT_EQ(F.tlRecords->FocusedNode()->Strings(0), QStringLiteral("NM1: DOE"));
    EXPECT_EQ(F.edtRawValue->text(), QStringLiteral("NM1*IL*1*DOE*JOHN*Q***MI*W123456789~"));
    // Row 0 is the segment's name, so the row number equals the element's place: in NM1*IL*1*DOE
    // the third element after NM1 is DOE.
    EXPECT_EQ(FieldRows(F).at(3), QStringLiteral("3|Name Last or Organization Name|DOE"));
    SelectRecord(F, 1);
    EXPECT_EQ(F.tlRecords->FocusedNode()->Strings(0), QStringLiteral("ISA"));
    EXPECT_EQ(F.edtRecordNumber->text(), QStringLiteral("1"));
    // The file has 23 records, so 99 finds none and the tree must stay on record 1, where the step
    // before put it.
    SelectRecord(F, 99);
    EXPECT_EQ(F.tlRecords->FocusedNode()->Strings(0), QStringLiteral("ISA")) << "no such record";

    // Keys and clicks move between value cells only.
    F.grdFields->setFocus();
    // On entry the current cell is in the name column; the first Tab moves to the value cell of
    // the same row, not to the next row.
    EXPECT_EQ(F.grdFields->currentColumn(), 1);
    const auto At = [&] {
        return QStringLiteral("%1,%2")
            .arg(F.grdFields->currentRow())
            .arg(F.grdFields->currentColumn());
    };
    // Each line starts at the cell where the last one ended. Left from 1,2 goes up to 0,2 instead
    // of into the name column, and Home stays at 0,2. Changing or adding a line shifts the cells
    // expected after it.
    const struct {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        const char *Then;
    } Keys[] = {
        {Qt::Key_Tab, Qt::NoModifier, "0,2"},    {Qt::Key_Tab, Qt::NoModifier, "1,2"},
        {Qt::Key_Tab, Qt::ShiftModifier, "0,2"}, {Qt::Key_Down, Qt::NoModifier, "1,2"},
        {Qt::Key_Left, Qt::NoModifier, "0,2"},   {Qt::Key_Home, Qt::NoModifier, "0,2"},
        {Qt::Key_Return, Qt::NoModifier, "1,2"},
    };
    for (const auto &K : Keys) {
        QTest::keyClick(F.grdFields, K.Key, K.Modifiers);
        EXPECT_EQ(At(), QLatin1String(K.Then)) << int(K.Key);
    }
    // The click lands in column 0 of row 3, but the current cell must become the value cell, 3,2.
    // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
    // grid itself.
    const QRect Cell = F.grdFields->visualItemRect(F.grdFields->item(3, 0));
    QTest::mouseClick(F.grdFields->viewport(), Qt::LeftButton, Qt::NoModifier, Cell.center());
    EXPECT_EQ(At(), QStringLiteral("3,2"));

    // A value typed in the grid stays there; the file is not changed.
    const QByteArray Record = F.FlatFile()->ClaimRecord(0)->ClaimRecordData();
    // F2 opens an editor that takes the focus, so the typing goes to the focus widget, not to the
    // grid. This needs the window made active at the start of the test.
    QTest::keyClick(F.grdFields, Qt::Key_F2);
    Type(QApplication::focusWidget(), QStringLiteral("Größe"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The delegate commits on a queued call.
    QCoreApplication::processEvents();
    EXPECT_EQ(F.grdFields->item(3, 2)->text(), QStringLiteral("Größe"));
    EXPECT_EQ(F.FlatFile()->ClaimRecord(0)->ClaimRecordData(), Record);

    // Expand All from the tree's menu opens every level.
    F.itmCollapseAll->trigger();
    EXPECT_FALSE(F.tlRecords->TopNode()->Expanded());
    F.itmExpandAll->trigger();
    EXPECT_TRUE(F.tlRecords->FocusedNode()->IsVisible());
}

TEST_F(EDIViewerTest, ACompositeOnlyRecordShowsSubFieldRowsOnlyAndAFailedParseLeavesNothing) {
    TfrmZOLTEDIViewer *Form = NewViewer();
    TfraZOLTEDIViewerFrame &F = *Form->fraViewer;
    ASSERT_TRUE(F.LoadFromString("CMP:1*a:b*c:d*\xE9:f~\r\n"));
    // The record is split at '*' and each part at ':', which makes 4 x 2 = 8 rows, numbered
    // element.component from 0: "a:b" is the second element and gives 1.0 and 1.1. There is no row
    // for a whole element, such as "1|E2|a:b". The byte E9 must show as é.
    EXPECT_EQ(FieldRows(F),
              (QStringList{u"0.0|E1->Left|CMP"_s, u"0.1|E1->Right|1"_s, u"1.0|E2->Left|a"_s,
                           u"1.1|E2->Right|b"_s, u"2.0|E3->Left|c"_s, u"2.1|E3->Right|d"_s,
                           u"3.0|E4->Left|é"_s, u"3.1|E4->Right|f"_s}));
    EXPECT_EQ(F.edtRawValue->selectedText(), QString()) << "delimited: nothing selected";

    // A parse that fails outright leaves nothing of the file to show or to scrub.
    ASSERT_TRUE(F.LoadFromString(Fixture271()));
    // Scrub has to be enabled here, so that finding it disabled below can be put down to the
    // failed parse.
    ASSERT_TRUE(Form->itmScrub->isEnabled());
    // The first line picks the Composites format and becomes a record, the second one throws. The
    // exception reaches the caller, and neither the 271 loaded before nor that first record may be
    // left.
    EXPECT_THROW(F.LoadFromString("CMP:1*a~\r\nBOOM~\r\n"), Exception);
    EXPECT_FALSE(Form->itmScrub->isEnabled());
    EXPECT_EQ(F.FlatFile(), nullptr);
    EXPECT_EQ(F.RecordRowCount(), 0);
    EXPECT_EQ(F.RawText(), QString());
    // Detection comes before the parse, so its message is the one thing that remains.
    EXPECT_EQ(Messages(F), QStringList(QStringLiteral("File format autodetected as: Composites")));
}

// The password is looked for in each place that shows data: the grid, the raw value line and the
// raw view. In all three it must be masked with as many stars as it has characters, or the columns
// after it would shift.
TEST_F(EDIViewerTest, APasswordNeverShowsAndAFixedFieldSelectsItsColumns) {
    TfrmZOLTEDIViewer *Form = NewViewer();
    TfraZOLTEDIViewerFrame &F = *Form->fraViewer;
    Activate(*Form);
    ASSERT_TRUE(F.LoadFromString(AB50Request()));
    EXPECT_EQ(Messages(F).first(),
              QStringLiteral("File format autodetected as: AL BCBS Eligibility File (AB50): "
                             "Summary Plan Description Request (SPD)"));
    EXPECT_FALSE(FieldRows(F).join(u'\n').contains(QStringLiteral("SECRET")));
    EXPECT_TRUE(FieldRows(F).contains(QStringLiteral("5|Password|********")));
    EXPECT_FALSE(F.edtRawValue->text().contains(QStringLiteral("SECRET")));
    EXPECT_FALSE(F.RawText().contains(QStringLiteral("SECRET")));
    EXPECT_TRUE(F.RawText().contains(QStringLiteral("SUBMITTR         ********")));

    // The password's row selects columns 31 to 38 of the record.
    F.grdFields->setCurrentCell(5, 2);
    EXPECT_EQ(F.edtRawValue->selectedText(), QStringLiteral("********"));
    EXPECT_EQ(F.lblLengthValue->text(), QStringLiteral("86"));
    // Start counts from 0 and End is the position just after the field, so columns 31 to 38 read
    // 30 and 38, and the length is 38 - 30 = 8.
    EXPECT_EQ(F.lblStartValue->text(), QStringLiteral("30"));
    EXPECT_EQ(F.lblEndValue->text(), QStringLiteral("38"));
    EXPECT_EQ(F.lblLenValue->text(), QStringLiteral("8"));
    // A key in the raw value line moves the selection and the labels follow.
    F.edtRawValue->setFocus();
    // Shift+Right takes in one more character, so the length goes from 8 to 9, while the position
    // label keeps to the selection's start at 30.
    QTest::keyClick(F.edtRawValue, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(F.lblLenValue->text(), QStringLiteral("9"));
    EXPECT_EQ(F.lblCurPosValue->text(), QStringLiteral("30"));
}

// Checks that opening from a stream leaves no file behind, by listing the temporary folders before
// and after. Both the system's folder and the library's own default are turned to a private one
// first.
TEST_F(EDIViewerTest, AStreamIsLoadedFromMemoryAndAValueLongerThan255IsShownWhole) {
    // Private temporary folders, so that tests running beside this one cannot change them.
    QTemporaryDir Private;
    ASSERT_TRUE(Private.isValid());
    // qgetenv gives a null array for a variable that isn't set and an empty one for a variable set
    // to nothing. The restore below needs that difference to put back the exact state.
    const QByteArray OldTmp = qgetenv("TMPDIR");
    const QString OldDefault = ZOLTTempFileLib().DefaultTempPath();
    qputenv("TMPDIR", QFile::encodeName(Private.path()));
    ZOLTTempFileLib().SetDefaultTempPath(Private.path());
    // Declared after Private, so it runs before Private deletes its folder, and the process never
    // goes on with a temporary path that is gone. It also runs when an ASSERT leaves the test
    // early.
    const auto Restore = qScopeGuard([&] {
        ZOLTTempFileLib().SetDefaultTempPath(OldDefault);
        if (OldTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", OldTmp);
    });
    // Read after the switch above, so both entries name the private folder and not the shared
    // ones.
    const QStringList Folders{QDir::tempPath(), ZOLTTempFileLib().DefaultTempPath()};
    const auto Entries = [&] {
        QStringList All;
        // Hidden entries and folders are listed too, so that a temporary file with a leading dot
        // would be noticed.
        for (const QString &Folder : Folders)
            All << QDir(Folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        return All;
    };
    // 300 characters, well over 255, so a value cut at that length would differ from the expected
    // row.
    const QString Long = QString(300, QLatin1Char('X'));
    const QByteArray Data =
        Fixture271().replace("MSG*DEDUCTIBLE MET~", "MSG*" + Long.toLatin1() + "~");
    const QStringList Before = Entries();
    TMemoryStream Stream;
    Stream.WriteBuffer(Data.constData(), Data.size());
    auto *Form = TfrmZOLTEDIViewer::OpenNewWithStream(&Stream, TZOLTFormShowStyle::fssMDI, Main);
    EXPECT_EQ(Entries(), Before) << "nothing written to the temporary folders";
    EXPECT_EQ(Form->FormStyle(), TFormStyle::fsMDIChild);
    TfraZOLTEDIViewerFrame &F = *Form->fraViewer;
    // Record 20 is the MSG segment; its row 1 is the text put in above.
    SelectRecord(F, 20);
    EXPECT_EQ(FieldRows(F).at(1), QStringLiteral("1|Free-Form Message Text|") + Long);
}

// Runs the ways of loading in a chain on one viewer: empty, then the 271 from the clipboard, then
// plain words, then a file that doesn't exist. Each block counts on what the one before left
// loaded. The answerer replies to message boxes with the listed buttons and keeps their texts in
// Shown as "title|text".
TEST_F(EDIViewerTest, AnEmptyViewerTheClipboardAndAMissingFile) {
    TfrmZOLTEDIViewer *Form = NewViewer();
    TfraZOLTEDIViewerFrame &F = *Form->fraViewer;
    EXPECT_EQ(F.pgcMain->currentIndex(), 0);
    EXPECT_TRUE(RecordViewShown(F));
    EXPECT_EQ(F.lvMessages->topLevelItemCount(), 0);
    EXPECT_FALSE(Form->itmScrub->isEnabled());
    EXPECT_FALSE(F.pnlRawValue->isVisibleTo(&F));
    EXPECT_TRUE(F.SoundOn());
    EXPECT_NE(F.ClassInfo().FindProperty(QStringLiteral("SoundOn")), nullptr);

    {
        // Nothing loaded: no question; an empty clipboard has nothing to give.
        TMessageBoxAnswerer Answers({mrOk});
        QApplication::clipboard()->clear();
        Click(Form->tbrEDIViewer, Form->itmOpenClipboard);
        EXPECT_EQ(Answers.Shown, QStringList(u"Problem|There is no data in text format "
                                             "available to load from the clipboard."_s));
    }
    {
        // The failed try before left the viewer empty, so there is still nothing to lose and no
        // question may come up; hence the empty list of answers.
        TMessageBoxAnswerer Answers({});
        QApplication::clipboard()->setText(QString::fromLatin1(Fixture271()));
        Click(Form->tbrEDIViewer, Form->itmOpenClipboard);
        EXPECT_TRUE(Answers.Shown.isEmpty());
        EXPECT_TRUE(Form->itmScrub->isEnabled());
    }
    {
        // A file is loaded: No keeps it.
        TMessageBoxAnswerer Answers({mrNo});
        QApplication::clipboard()->setText(QStringLiteral("plain words"));
        EXPECT_FALSE(F.LoadFromClipboard());
        ASSERT_EQ(Answers.Shown.size(), 1);
        EXPECT_TRUE(Answers.Shown.first().startsWith(
            u"Confirm|Are you sure you wish to load the contents of the "
            "clipboard into the EDI Viewer?  This will clear the current contents."_s));
        // The record tab tells which text is loaded: the plain words from the clipboard would have
        // hidden it, so the 271 is still there.
        EXPECT_TRUE(RecordViewShown(F));
    }
    {
        TMessageBoxAnswerer Answers({mrYes});
        EXPECT_TRUE(F.LoadFromClipboard());
        EXPECT_EQ(F.RawText(), QStringLiteral("plain words"));
    }
    {
        // The toolbar's Open File loads the chosen file; a cancelled dialog changes nothing.
        auto *Opener = TfrmZOLTForm::CreateMDISizeable<TTestEDIViewer>(&Application());
        Opener->Chosen = Write(QStringLiteral("open.txt"), "opened");
        Click(Opener->tbrEDIViewer, Opener->itmOpenFile);
        EXPECT_EQ(Opener->fraViewer->RawText(), QStringLiteral("opened"));
        Opener->Chosen.clear();
        Click(Opener->tbrEDIViewer, Opener->itmOpenFile);
        EXPECT_EQ(Opener->fraViewer->RawText(), QStringLiteral("opened"));
    }
    {
        TMessageBoxAnswerer Answers({mrOk});
        const QString Before = F.RawText();
        EXPECT_FALSE(F.LoadFromFile(Dir.filePath(QStringLiteral("missing.x12"))));
        EXPECT_EQ(Answers.Shown,
                  QStringList(u"Error|You have specified "
                              "an invalid file path.  Please choose another path and try "
                              "again."_s));
        EXPECT_EQ(F.RawText(), Before);
        // The one message is still that of the plain words; the failed load neither clears the
        // list nor adds to it.
        EXPECT_EQ(F.lvMessages->topLevelItemCount(), 1);
    }
}

// Follows the raw view by keyboard and by toolbar. The find step needs the real focus: Ctrl+F must
// move it to the find box, or the text would be typed into the wrong place.
TEST_F(EDIViewerTest, TheRawViewFindsShowsTheCaretAndTheSpecialCharacters) {
    TfrmZOLTEDIViewer *Form = NewViewer();
    TfraZOLTEDIViewerFrame &F = *Form->fraViewer;
    Activate(*Form);
    ASSERT_TRUE(F.LoadFromString(Fixture271()));
    F.pgcMain->setCurrentIndex(1);
    F.synRaw->setFocus();
    QTest::keyClick(F.synRaw, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), F.edtFind);
    // Lower case finds DOE, so the search ignores case, and the star is matched as a plain
    // character, not as a wildcard.
    QTest::keyClicks(F.edtFind, QStringLiteral("doe*"));
    QTest::keyClick(F.edtFind, Qt::Key_Return);
    EXPECT_EQ(F.synRaw->textCursor().selectedText(), QStringLiteral("DOE*"));
    EXPECT_EQ(F.lblCaret->text(), QStringLiteral("12:14"));

    Click(F.tbrRawView, F.itmShowSpecialChars);
    EXPECT_TRUE(F.itmShowSpecialChars->isChecked());
    EXPECT_TRUE(F.synRaw->ShowSpecialChars());
    // Compares the order as well as the contents of the popup menu, so a new action has to be
    // added here at its place.
    EXPECT_EQ(F.popRaw->actions(), (QList<QAction *>{F.itmSelectAll, F.itmCopy, F.itmFormatXML,
                                                     F.itmShowSpecialChars, F.itmRevert}));
    // Emptied first, so that the text found below can only have come from the Copy click.
    QApplication::clipboard()->clear();
    Click(F.tbrRawView, F.itmSelectAll);
    Click(F.tbrRawView, F.itmCopy);
    EXPECT_EQ(QApplication::clipboard()->text(), F.RawText());
}

// A file that ends in mid-segment must still show what was read. Both cases expect the same
// picture: the error on top, the records up to the cut, and the last of them marked in tree,
// tooltip and icon.
TEST_F(EDIViewerTest, ACutOffFileShowsItsErrorAndTheRecordsReadSoFarMarked) {
    TfrmZOLTEDIViewer *Form = NewViewer();
    TfraZOLTEDIViewerFrame &F = *Form->fraViewer;
    Activate(*Form);
    const QByteArray X12 = Fixture271();
    // Records counts the cut segment too: MSH, EVN, PID and PV1 make 4. The X12 text keeps eight
    // characters from "MSG*" on, which leaves "MSG*DEDU" as record 20 without its '~'.
    const struct {
        const char *Name;
        QByteArray Data;
        int Records;
        QString Reason;
        QString LastRow;
        QString LastText;
    } Cases[] = {
        {"HL7 cut inside its last segment",
         "MSH|^~\\&|KELVA|CLINIC|HIS|HOSP|202501021230||ADT^A04|MSG00001|P|2.3\r"
         "EVN|A04|202501021230\rPID|1||12345^^^MRN||DOE^JOHN^Q||19700115|M\rPV1|1|O|CLI",
         4, u"The file ends inside a segment"_s, u"PV1"_s, u"PV1|1|O|CLI"_s},
        {"X12 cut inside a segment", X12.left(X12.indexOf("MSG*") + 8), 20,
         u"Missing segment terminator"_s, u"MSG"_s, u"MSG*DEDU"_s},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        ASSERT_TRUE(F.LoadFromString(C.Data));
        // The reader's message first, in red; the status says the file is not whole.
        const QString Error = Messages(F).first();
        // One arg call fills both %1 marks, so the record and segment numbers must be equal. The
        // offset is left unchecked between the start and the end of the text.
        EXPECT_TRUE(Error.startsWith(
            QStringLiteral("error: Record %1: Segment %1 at offset ").arg(C.Records)))
            << Error.toStdString();
        EXPECT_TRUE(Error.endsWith(C.Reason)) << Error.toStdString();
        EXPECT_EQ(F.stbRecords->currentMessage(), Damaged);
        EXPECT_FALSE(Form->itmScrub->isEnabled());

        // Every record read is there; the one the fault was met at is marked.
        EXPECT_EQ(F.RecordRowCount(), C.Records);
        EXPECT_EQ(F.lblRecordCount->text(), QStringLiteral("of %1").arg(C.Records));
        TZOLTEDIViewerRecordModel &Model = *F.tlRecords->RecordModel();
        // Rows count from 0 and records from 1, so for 20 records the marked one is row 19. The
        // others are checked too, since a mark on a sound record would mislead.
        for (int Row = 0; Row < C.Records; ++Row)
            EXPECT_EQ(Model.IsMarked(Row), Row == C.Records - 1) << Row;
        SelectRecord(F, C.Records);
        TZOLTEDIViewerRecordNode *Last = F.tlRecords->FocusedNode();
        ASSERT_NE(Last, nullptr);
        EXPECT_EQ(Last->Strings(0), C.LastRow);
        // The faulty record may lie under closed parents; choosing it by number has to open them.
        EXPECT_TRUE(Last->IsVisible());
        const QModelIndex Index = F.tlRecords->currentIndex();
        EXPECT_EQ(Index.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
        EXPECT_TRUE(Index.data(Qt::ToolTipRole).toString().endsWith(C.Reason));
        EXPECT_FALSE(Index.data(Qt::DecorationRole).isNull());
        EXPECT_EQ(F.edtRawValue->text(), C.LastText);
    }
}

// Guards the loading in portions: the tree starts with part of its rows, yet counting, jumping to
// a record and the raw text have to cover the whole file from the start.
TEST_F(EDIViewerTest, ALargeFileShowsItsFirstRowsAndTheRestWhenAskedFor) {
    // The fixture's set a thousand times over, each with its own control number.
    const QByteArray X12 = Fixture271();
    // From the first ST up to, but not including, GE: the 19 segments of one transaction set with
    // their line breaks.
    const QByteArray Set = X12.mid(X12.indexOf("ST*"), X12.indexOf("GE*") - X12.indexOf("ST*"));
    constexpr int Sets = 1000;
    QByteArray Data = X12.left(X12.indexOf("ST*"));
    // Puts the set's own number in place of each "*0001", so the set's opening and closing
    // segments still agree: set 7 gets *0007 and the last one *1000.
    for (int s = 1; s <= Sets; ++s)
        Data +=
            QByteArray(Set).replace("*0001", "*" + QByteArray::number(s).rightJustified(4, '0'));
    // GE states how many sets the group holds, so it is written anew with 1000; the fixture's own
    // GE would not match the count.
    Data += "GE*" + QByteArray::number(Sets) + "*1~\r\nIEA*1*000000001~\r\n";
    // ISA, GS, GE and IEA are the 4; with 19 for each set that makes 19004. One set gives 23, the
    // size of the plain fixture.
    const int Records = 4 + Sets * 19;

    TfrmZOLTEDIViewer *Form = NewViewer();
    TfraZOLTEDIViewerFrame &F = *Form->fraViewer;
    Activate(*Form);
    ASSERT_TRUE(F.LoadFromString(Data));
    EXPECT_EQ(Messages(F), QStringList(u"File format autodetected as: ANSI X12 5010 271"_s));
    EXPECT_EQ(F.RecordRowCount(), Records);
    EXPECT_EQ(F.lblRecordCount->text(), QStringLiteral("of %1").arg(Records));
    // The view holds the first rows of the top level (the envelope and four rows a set); the
    // rest wait until they are wanted.
    TZOLTEDIViewerRecordModel &Model = *F.tlRecords->RecordModel();
    EXPECT_LT(Model.rowCount(), 4 + Sets * 4);
    EXPECT_TRUE(Model.canFetchMore(QModelIndex()));

    // The last set's member, three levels down, by its number.
    const int Member = 2 + (Sets - 1) * 19 + 9 + 1;
    // At this point the top-level rows around the record may not have been fetched yet, so the
    // jump has to bring them in itself.
    SelectRecord(F, Member);
    ASSERT_NE(F.tlRecords->FocusedNode(), nullptr);
    EXPECT_EQ(F.tlRecords->FocusedNode()->Strings(0), QStringLiteral("NM1: DOE"));
    EXPECT_TRUE(F.tlRecords->FocusedNode()->IsVisible());
    EXPECT_EQ(F.edtRecordNumber->text(), QString::number(Member));
    EXPECT_EQ(F.edtRawValue->text(), QStringLiteral("NM1*IL*1*DOE*JOHN*Q***MI*W123456789~"));
    // Scrolling to the end brings the last rows.
    for (int i = 0; i < 20 && Model.canFetchMore(QModelIndex()); ++i) {
        F.tlRecords->scrollToBottom();
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(Model.canFetchMore(QModelIndex()));
    EXPECT_EQ(Model.index(Model.rowCount() - 1, 0).data().toString(), QStringLiteral("IEA"));
    // The raw view is not loaded in portions: each of the 1000 sets is in its text.
    EXPECT_EQ(F.RawText().count(QStringLiteral("ST*271*")), Sets);
}
