/*
 * Exercises the rich text subform and the pieces around it as a user would: text is typed, toolbar
 * buttons and menu entries are clicked, modal windows are filled in from a timer, and the outcome
 * is read from the document, its styles, the saved streams or a printed PDF. One fixture binds the
 * form to a memo field. The other opens it as a mail merge template with a host, where each token
 * in the text carries a number that must match one item in the form's list, and saving splits the
 * document into a text stream and a side XML. Helpers between the tests replace mouse, keyboard
 * and modal handling. The spelling folders and the rich text globals are shared by the whole run.
 */
#include "uRichViewEditSubform.h"
#include "uZOLTRichViewEditSubform.h"

#include "FaxTestSupport.h"
#include "QStringPrinting.h"
#include "TestImages.h"
#include "TestLogFile.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/Streams.h"
#include "RTL/SysUtils.h"
#include "Spell/Spell.h"
#include "UI/RichViewEdit.h"

#include "uZOLTMailMergeItemRender.h"
#include "uZOLTRichViewEditor.h"
#include "uZOLTRichViewGlobals.h"
#include "uZOLTRichViewLib.h"
#include "ZOLTEditorTestSupport.h"

#include "KelButton.h"
#include "uZOLTParamCollection.h"

#include "RichText/RVItem.h"
#include "RichText/RVNative.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QFile>
#include <QtEndian>
#include <QMenu>
#include <QPdfWriter>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QMimeData>
#include <QTextBlock>
#include <QTextTable>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QToolButton>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Fmt = TZOLTRichViewEditSubformFormat;

// Types the text as key presses, letters beyond ASCII included.
void Type(QWidget *W, const QString &Text) {
    // Each character travels as the event's text under Key_unknown, so code that looks at the key
    // code sees no real key. Where the key itself matters, as with Space, Return or Backspace, the
    // tests use Key instead. Characters outside the basic plane would arrive as two halves.
    for (const QChar C : Text) {
        QKeyEvent Press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(C));
        QKeyEvent Release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(C));
        QApplication::sendEvent(W, &Press);
        QApplication::sendEvent(W, &Release);
    }
}

void Key(QWidget *W, Qt::Key K, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
    QTest::keyClick(W, K, Mods);
}

// A list's lines joined by "|".
QString Lines(const TStrings &List) {
    QStringList L;
    for (int I = 0; I < List.Count(); ++I)
        L << List.Strings(I);
    return L.join(u'|');
}

void Fill(TMemoryStream &S, const QByteArray &Bytes) {
    // Clearing first matters when a stream is filled again: shorter content would otherwise leave
    // the tail of the old one behind.
    S.Clear();
    S.WriteBytes(Bytes);
}

// Live spelling reads the user's word lists: the tests' own live in a folder of their own.
class TSpellFolders : public ::testing::Environment {
public:
    // Starts from the default setup and changes only the folders and the user name, so everything
    // else about spelling stays as the program has it. It runs before the first test and therefore
    // before any editor checks a word.
    void SetUp() override {
        TSpellSetup S = DefaultSpellSetup();
        S.ConfigFolder = Dir.filePath(QStringLiteral("config"));
        S.DataFolder = Dir.filePath(QStringLiteral("data"));
        S.UserName = QStringLiteral("tester");
        SetDefaultSpellSetup(S);
    }
    QTemporaryDir Dir;
};
// The environment has to be registered before the tests are run, which the initialisation of a
// global does. GoogleTest takes over the object and deletes it at the end, and the temporary
// folder goes with it, so nothing else may delete it.
const auto *const SpellFolders = ::testing::AddGlobalTestEnvironment(new TSpellFolders);

// One record with a memo field.
class RichViewEditSubformDB : public ::testing::Test {
protected:
    // The record is posted at once. The dataset therefore rests in browse state with an empty
    // memo, and a later dsEdit can only come from the form under test.
    void SetUp() override {
        Data.FieldDefs().Add(QStringLiteral("COMMENTS"), TFieldType::ftMemo);
        Data.CreateDataSet();
        Data.Append();
        Data.Post();
    }
    // Edit and Post are paired here so that the dataset is back in browse state before a form is
    // opened on the field.
    void Store(const QString &Text) {
        Data.Edit();
        Field()->SetAsString(Text);
        Data.Post();
    }
    TBlobField *Field() {
        return static_cast<TBlobField *>(Data.FieldByName(QStringLiteral("COMMENTS")));
    }
    TfrmRichViewEditSubform *Open(Fmt Format) {
        return TfrmRichViewEditSubform::CreateForDB(&Host, Field(), Format, nullptr, nullptr, false,
                                                    false);
    }
    // Members are destroyed in reverse order, so Host and the forms parented to it go first, while
    // the dataset and the field they point at still exist. Swapping the two declarations would
    // turn that round.
    TMemDataSet Data;
    QWidget Host;
};

// A host that knows user variables, and a template in design mode with a data field and a user
// variable to offer.
class THost : public TInterfacedObject,
              public IZOLTObjectEditorCallback,
              public IZOLTMailMergeUserVariableIntf {
    KV_INTERFACES(TInterfacedObject, IZOLTObjectEditorCallback, IZOLTMailMergeUserVariableIntf)

public:
    // For the second of two pages the middle text is "Seite 2/2". The page test looks for exactly
    // these strings to tell the host's lines from a document's own header.
    void GetHeader(TObject *, int Page, int Pages, QString &L, QString &C, QString &R) override {
        L = QStringLiteral("Kopfzeile Ω");
        C = QStringLiteral("Seite %1/%2").arg(Page).arg(Pages);
        R.clear();
    }
    void GetFooter(TObject *, int, int, QString &L, QString &, QString &) override {
        L = QStringLiteral("Fußzeile");
    }
    void OnModified(TObject *) override { ++Changes; }
    // The returned text becomes the ID of the pasted variable's item. Offered keeps the names in
    // the order of the calls, so a test can count how often the host was asked.
    QString AddToUserVariables(TZOLTMailMergeUserVariable *V) override {
        Offered << V->UserVariableName;
        return QStringLiteral("UV-HERE");
    }
    // The result points at a member that the next call overwrites, so a caller has to use or copy
    // it before asking again. It stays the host's and is not the caller's to delete.
    TZOLTMailMergeUserVariable *GetUserVariableInfo(const QString &ID) override {
        Variable.UserVariableID = ID;
        Variable.UserVariableName = QStringLiteral("Anrede");
        Variable.UserVariableDefaultValue = QStringLiteral("Sehr geehrte");
        return &Variable;
    }
    int Changes = 0;
    QStringList Offered;
    TZOLTMailMergeUserVariable Variable;
};

class RichViewEditSubformDesign : public ::testing::Test {
protected:
    void SetUp() override {
        Host = NewInterfaced<THost>();
        // The host is counted by reference. HostRef holds it for the length of the test, while the
        // plain pointer is there to read Changes and Offered.
        HostRef = Host;
        // The two items cover both kinds and both places: a data field inside a group and a user
        // variable without one. They are added before Design, which hands the list to the form to
        // build its menu from.
        Add(QStringLiteral("PAT_FIRST"), QStringLiteral("First Name"), QStringLiteral("Patient"),
            TZOLTMailMergeItemType::sitData);
        Add(QStringLiteral("UV1"), QStringLiteral("Anrede"), QString(),
            TZOLTMailMergeItemType::sitUser);
        F = Design();
    }
    // Used for the fixture's own form and again for second and third editors in the same window.
    // All of them share the host and the item list, so documents can be moved between templates
    // that know the same fields.
    TfrmRichViewEditSubform *Design() {
        auto *Form =
            TfrmRichViewEditSubform::CreateNonDB(&Window, Fmt::rvfRVF, nullptr, Host, false, false);
        Form->SetMailMergeMode(TZOLTMailMergeSupportMode::mmoDesign);
        Form->AddMMItems(&Items);
        return Form;
    }
    void Add(const QString &ID, const QString &Name, const QString &Group,
             TZOLTMailMergeItemType Type) {
        auto *Item = new TZOLTMailMergeItem;
        Item->MailMergeItemID = ID;
        Item->MailMergeItemName = Name;
        Item->GroupName = Group;
        Item->MailMergeItemType = Type;
        Items.Add(Item);
    }
    // The "Add Data Field" menu entry of that caption, wherever it is nested.
    static QAction *Entry(TfrmZOLTRichViewEditSubform *Form, const QString &Caption) {
        // Actions that open a submenu are passed over, so a group with the same caption as a field
        // is not returned. Without a match the result is null, and most callers trigger it
        // unchecked, so the caption has to exist.
        for (QAction *A : Form->itmAddDataField->findChildren<QAction *>())
            if (A->text() == Caption && !A->menu())
                return A;
        return nullptr;
    }
    // A token's tag is the UniqueID of its item. The numbers come in document order, not sorted,
    // which lets a test say which token has which ID.
    static QList<int> Tags(const TfrmZOLTRichViewEditSubform *Form) {
        QList<int> T;
        for (const TRVTokenInfo &I : DocumentTokens(*Form->rveMain->document()))
            T << I.Tag;
        return T;
    }
    // Sorted, because the item list need not follow the order of the tokens in the text.
    static QList<int> ItemIDs(const TZOLTMailMergeInsertedItemList &List) {
        QList<int> T;
        for (const TZOLTMailMergeInsertedItem *I : List)
            T << I->UniqueID;
        std::sort(T.begin(), T.end());
        return T;
    }
    // Every token has its own item and no two share an ID.
    static void ExpectUnique(const TfrmZOLTRichViewEditSubform *Form) {
        // Equal sorted lists mean that there is neither a token without an item nor an item
        // without a token. After sorting, duplicates stand side by side: 10000, 10001, 10000
        // becomes 10000, 10000, 10001, and adjacent_find reports the pair. NextID has to lie above
        // the highest tag, or the next insertion would repeat one.
        QList<int> T = Tags(Form);
        std::sort(T.begin(), T.end());
        EXPECT_EQ(T, ItemIDs(Form->DocMMItems()));
        EXPECT_EQ(std::adjacent_find(T.begin(), T.end()), T.end()) << ::testing::PrintToString(T);
        if (!T.isEmpty())
            EXPECT_GT(Form->NextID(), T.last());
    }
    QWidget Window;
    TZOLTMailMergeItemList Items;
    THost *Host = nullptr;
    TInterfacePtr<IZOLTObjectEditorCallback> HostRef;
    TfrmRichViewEditSubform *F = nullptr;
};

} // namespace

TEST(RichViewEditSubform, AReadOnlyPlainTextFromStreamsShowsAndKeepsItsText) {
    QWidget Host;
    // The fifth argument makes the form read-only. The mail merge mode is left as it is created,
    // which is what the check on the side stream further down depends on.
    auto *F = TfrmRichViewEditSubform::CreateNonDB(&Host, Fmt::rvfPlainText, nullptr, nullptr, true,
                                                   false);
    const QString Text = QStringLiteral("Zürich café – Œuvre\nzweite Zeile");
    TMemoryStream S1;
    Fill(S1, Text.toUtf8());
    F->LoadFromStreams(&S1, nullptr);
    EXPECT_EQ(F->rveMain->PlainText(), Text);
    EXPECT_TRUE(F->rveMain->isReadOnly());
    EXPECT_FALSE(F->tbrFonts->isVisibleTo(F));
    EXPECT_FALSE(F->actPaste->isVisible());
    EXPECT_TRUE(F->actCopy->isVisible());
    Type(F->rveMain, QStringLiteral("ß"));
    Key(F->rveMain, Qt::Key_Backspace);
    EXPECT_EQ(F->rveMain->PlainText(), Text) << "read-only";
    EXPECT_FALSE(F->Modified());
    // 10000 is the first ID a form hands out; loading plain text uses none up.
    EXPECT_EQ(F->NextID(), 10000);
    EXPECT_EQ(F->DocMMItems().Count(), 0);
    TMemoryStream Out, Side;
    // The side stream is given content beforehand, because an empty one could not show whether
    // SaveToStreams had left it alone or cleared it.
    Fill(Side, "kept");
    F->SaveToStreams(&Out, &Side, true);
    EXPECT_EQ(QString::fromUtf8(Out.Bytes()), Text);
    EXPECT_EQ(Side.Bytes(), QByteArray("kept"))
        << "outside design mode the side stream is left alone";
}

TEST_F(RichViewEditSubformDB, CreationRefusesAMissingFieldAndTheNativeFormInAMemo) {
    const struct {
        TBlobField *Field;
        Fmt Format;
        const char *Message;
    } Cases[] = {{nullptr, Fmt::rvfRTF, "Field is not assigned!"},
                 {Field(), Fmt::rvfRVF, "RVF format requires a TBlobField."}};
    for (const auto &C : Cases) {
        try {
            TfrmRichViewEditSubform::CreateForDB(&Host, C.Field, C.Format, nullptr, nullptr, false,
                                                 false);
            ADD_FAILURE() << C.Message;
        } catch (const Exception &E) {
            EXPECT_EQ(E.Message(), QLatin1String(C.Message));
        }
    }
    // A refused creation must not leave a half-built form behind as a child of the host widget.
    EXPECT_TRUE(Host.findChildren<TfrmZOLTRichViewEditSubform *>().isEmpty());
}

TEST_F(RichViewEditSubformDB, APlainTextMemoKeepsWhatIsTypedIntoIt) {
    Store(QStringLiteral("Grüße"));
    auto *F = Open(Fmt::rvfPlainText);
    EXPECT_FALSE(F->Modified());
    F->rveMain->moveCursor(QTextCursor::End);
    Type(F->rveMain, QStringLiteral(" – naïve"));
    EXPECT_TRUE(F->Modified());
    F->SaveToField();
    // SaveToField puts the record into edit state and writes the field, but does not post. Posting
    // is left to whoever owns the dataset.
    EXPECT_EQ(Data.State(), TDataSetState::dsEdit);
    EXPECT_EQ(Field()->AsString(), QStringLiteral("Grüße – naïve"));
    EXPECT_FALSE(F->Modified());
}

TEST_F(RichViewEditSubformDB, AnUneditedDocumentIsNeverWrittenBack) {
    // A destination the layer skips would be lost by a rewrite.
    const QString Stored = QStringLiteral(
        R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}{\*\company Acme}{\info{\author Anna}}\f0 Call Mr. M\u252?ller\par})");
    Store(Stored);
    auto *F = Open(Fmt::rvfRTF);
    EXPECT_EQ(F->rveMain->PlainText(), QStringLiteral("Call Mr. Müller"));
    // Nothing has been typed, so the save must return before it touches the dataset: it stays in
    // browse state and the memo keeps its exact characters.
    F->SaveToField();
    EXPECT_EQ(Data.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Field()->AsString(), Stored);

    F->rveMain->moveCursor(QTextCursor::End);
    // One typed character is enough to have the whole document written anew. From here on only the
    // text is compared, since the RTF is now the form's own.
    Type(F->rveMain, QStringLiteral(" ✓"));
    F->SaveToField();
    EXPECT_TRUE(Field()->AsString().startsWith(QStringLiteral("{\\rtf")));
    EXPECT_EQ(RichTextToPlainText(Field()->AsString()), QStringLiteral("Call Mr. Müller ✓"));

    // Emptied comments leave no text behind.
    F->rveMain->selectAll();
    Key(F->rveMain, Qt::Key_Delete);
    EXPECT_TRUE(F->IsEmpty());
    F->SaveToField();
    // An emptied document is stored as null and not as RTF without text, so a query for records
    // with comments does not find it.
    EXPECT_TRUE(Field()->IsNull());
}

TEST_F(RichViewEditSubformDesign, InsertedTokensTakeIDsFrom10000AndLiveThroughUndo) {
    QAction *First = Entry(F, QStringLiteral("First Name"));
    ASSERT_TRUE(First);
    // The first menu found below the action is the "Patient" group. The entry's parent shows that
    // it was placed in there and not at the top level.
    EXPECT_EQ(First->parent(), F->itmAddDataField->findChild<QMenu *>()) << "under its group";
    Type(F->rveMain, QStringLiteral("Liebe "));
    First->trigger();
    Entry(F, QStringLiteral("Anrede"))->trigger();
    // The brackets show the kind of token: a data field appears as <First Name>, a user variable
    // as {Anrede}.
    EXPECT_EQ(F->rveMain->PlainText(), QStringLiteral("Liebe <First Name>{Anrede}"));
    EXPECT_EQ(Tags(F), (QList<int>{10000, 10001}));
    EXPECT_EQ(ItemIDs(F->DocMMItems()), (QList<int>{10000, 10001}));
    EXPECT_EQ(F->DocMMItems().FindByUniqueID(10001)->MailMergeItemType,
              TZOLTMailMergeItemType::sitUser);
    EXPECT_GT(Host->Changes, 0);

    // A token is deleted as a whole by one Backspace. Its item is not freed but moves to the undo
    // list, since undo may need it again.
    Key(F->rveMain, Qt::Key_Backspace);
    EXPECT_EQ(ItemIDs(F->DocMMItems()), QList<int>{10000});
    EXPECT_EQ(ItemIDs(F->DocMMItemsUndo()), QList<int>{10001});
    Key(F->rveMain, Qt::Key_Z, Qt::ControlModifier);
    // The token returns with its old number, so the item has to move back from the undo list with
    // the same ID; a fresh item would leave the tag pointing at nothing.
    EXPECT_EQ(ItemIDs(F->DocMMItems()), (QList<int>{10000, 10001})) << "undo brings it back";
    EXPECT_EQ(F->DocMMItemsUndo().Count(), 0);

    Key(F->rveMain, Qt::Key_Backspace);
    // Once the history is cleared nothing can bring the token back, so the item waiting for it is
    // released as well.
    F->rveMain->ClearUndo();
    EXPECT_EQ(ItemIDs(F->DocMMItems()), QList<int>{10000});
    EXPECT_EQ(F->DocMMItemsUndo().Count(), 0) << "a forgotten history frees the item";
    Entry(F, QStringLiteral("First Name"))->trigger();
    // The next token gets 10002, although 10001 is free again after its item was released. IDs
    // handed out are not used a second time.
    EXPECT_EQ(Tags(F), (QList<int>{10000, 10002}));
}

TEST_F(RichViewEditSubformDesign, CopiesPastedHereAndElsewhereKeepEveryIDUnique) {
    Type(F->rveMain, QStringLiteral("Grüß "));
    Entry(F, QStringLiteral("First Name"))->trigger();
    Type(F->rveMain, QStringLiteral(", "));
    Entry(F, QStringLiteral("Anrede"))->trigger();
    Key(F->rveMain, Qt::Key_A, Qt::ControlModifier);
    Key(F->rveMain, Qt::Key_C, Qt::ControlModifier);
    // Copying tokens puts a format of its own on the clipboard beside the text. It carries the
    // items, without which the pasted tags would have nothing to refer to.
    const QMimeData *Clip = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(Clip->hasFormat(QLatin1String(ZOLTMailMergeItemsClipboardFormat)));
    // Copying alone does not involve the host. It is asked about a user variable only when the
    // copy is pasted.
    EXPECT_TRUE(Host->Offered.isEmpty());

    // Twice into the same document: the copies are renumbered, the originals keep theirs.
    Key(F->rveMain, Qt::Key_End, Qt::ControlModifier);
    // The caret was moved to the end first, because the selection left by Ctrl+A would otherwise
    // be replaced by the paste.
    Key(F->rveMain, Qt::Key_V, Qt::ControlModifier);
    Key(F->rveMain, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(F->rveMain->PlainText(),
              QStringLiteral("Grüß <First Name>, {Anrede}Grüß <First Name>, {Anrede}"
                             "Grüß <First Name>, {Anrede}"));
    // The first two tags belong to the original text and must not change; only the pasted copies
    // get new numbers.
    EXPECT_EQ(Tags(F).mid(0, 2), (QList<int>{10000, 10001}));
    ExpectUnique(F);
    // Three copies of the text with two tokens each give six items. Each paste offered its one
    // variable to the host, hence the name twice.
    EXPECT_EQ(F->DocMMItems().Count(), 6);
    EXPECT_EQ(Host->Offered, (QStringList{"Anrede", "Anrede"}));
    EXPECT_EQ(F->DocMMItems().FindByUniqueID(Tags(F).last())->MailMergeItemID,
              QStringLiteral("UV-HERE"))
        << "the host's ID for the pasted variable";

    // Undone and pasted again: the IDs on the undo list stay taken.
    Key(F->rveMain, Qt::Key_Z, Qt::ControlModifier);
    // Undo takes back the second paste as a whole, so both of its items move to the undo list
    // together.
    EXPECT_EQ(F->DocMMItemsUndo().Count(), 2);
    Key(F->rveMain, Qt::Key_V, Qt::ControlModifier);
    ExpectUnique(F);
    // An ID still waiting on the undo list counts as used. If a paste took it, two items could
    // answer to one tag as soon as the history was stepped through.
    for (const TZOLTMailMergeInsertedItem *Kept : F->DocMMItemsUndo())
        EXPECT_FALSE(F->DocMMItems().FindByUniqueID(Kept->UniqueID));

    // Into another template: free IDs are kept, and its own next IDs pass them.
    TfrmRichViewEditSubform *Other = Design();
    Key(Other->rveMain, Qt::Key_V, Qt::ControlModifier);
    // In a fresh template both IDs are free, so the copy keeps 10000 and 10001. The second paste
    // finds them taken and has to renumber.
    EXPECT_EQ(Tags(Other), (QList<int>{10000, 10001}));
    Key(Other->rveMain, Qt::Key_V, Qt::ControlModifier);
    ExpectUnique(Other);
    // The insertion draws its number from the form's own counter, which must have moved past the
    // pasted IDs although the form had not handed them out itself.
    Entry(Other, QStringLiteral("First Name"))->trigger();
    ExpectUnique(Other);
}

TEST_F(RichViewEditSubformDesign, MergingReplacesEveryTokenByItsValue) {
    // Dear <First Name>, | {Anrede} | a token inside a table in a table | one without a value.
    Type(F->rveMain, QStringLiteral("Dear "));
    Entry(F, QStringLiteral("First Name"))->trigger();
    Type(F->rveMain, QStringLiteral("!"));
    Key(F->rveMain, Qt::Key_Return);
    Entry(F, QStringLiteral("Anrede"))->trigger();
    QTextCursor C = F->rveMain->textCursor();
    QTextTable *Outer = C.insertTable(1, 2);
    QTextCursor Inner = Outer->cellAt(0, 1).firstCursorPosition();
    QTextTable *Nested = Inner.insertTable(1, 1);
    // The caret is placed in the inner cell before inserting, so that the third token lies two
    // tables deep and a merge that walked only the top-level text would miss it.
    F->rveMain->setTextCursor(Nested->cellAt(0, 0).firstCursorPosition());
    Entry(F, QStringLiteral("First Name"))->trigger();
    F->rveMain->moveCursor(QTextCursor::End);
    Entry(F, QStringLiteral("First Name"))->trigger();
    // The form is still in design mode, where a merge is refused. The first attempt shows that it
    // throws, the second reads the message.
    EXPECT_THROW(
        {
            TZOLTMailMergeValueList None;
            F->MergeValues(None);
        },
        Exception);
    try {
        TZOLTMailMergeValueList None;
        F->MergeValues(None);
    } catch (const Exception &E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Not in proper mail merge mode!"));
    }

    // The template as a template editor keeps it, opened for a merge.
    TMemoryStream S1, S2;
    // The last argument asks for the side XML too. Without it the second form would get tokens but
    // no items to resolve them.
    F->SaveToStreams(&S1, &S2, true);
    auto *M =
        TfrmRichViewEditSubform::CreateNonDB(&Window, Fmt::rvfRVF, nullptr, nullptr, false, false);
    M->SetMailMergeMode(TZOLTMailMergeSupportMode::mmoExecute);
    M->LoadFromStreams(&S1, &S2);
    TZOLTMailMergeValueList Values;
    M->GetValuesNeeded(Values);
    // There is one value for each token, not for each field: three of the four tokens stand for
    // PAT_FIRST and can be given different texts. They come in document order, so 0 is the
    // greeting, 1 the user variable, 2 the nested cell and 3 the end.
    ASSERT_EQ(Values.Count(), 4);
    EXPECT_EQ(Values[0]->MailMergeItemID, QStringLiteral("PAT_FIRST"));
    EXPECT_EQ(Values[1]->MailMergeItemType, TZOLTMailMergeItemType::sitUser);
    // Both kinds of line end are used in one value, and each has to start a new paragraph without
    // leaving a stray carriage return.
    Values[0]->StrValue = QStringLiteral("Zoë\r\nJosé\nÅsa");
    QTextDocument Part;
    TRVStyle Style;
    LoadPlainText(Part, Style, QStringLiteral("Sehr geehrte"));
    // A user variable can hold formatted text, so its value goes in as a native document through
    // the stream instead of through StrValue.
    Values[1]->Stream->WriteBytes(SaveRVF(Part, Style));
    Values[2]->StrValue = QStringLiteral("Verschachtelt");
    // The last token is left without a value on purpose. The merge does not fail over it but
    // writes <INVALID!> in its place.
    Values.Remove(Values[3]);
    M->MergeValues(Values);

    const QTextDocument &Doc = *M->rveMain->document();
    EXPECT_TRUE(DocumentTokens(Doc).isEmpty());
    // After "Sehr geehrte" come the empty first cell and the empty paragraph above the nested
    // table, then its text, then the empty paragraph below it, and last the paragraph after the
    // outer table. That accounts for the empty lines.
    EXPECT_EQ(M->rveMain->PlainText().toStdString(),
              std::string("Dear Zoë\nJosé\nÅsa!\nSehr geehrte\n\n\nVerschachtelt\n\n<INVALID!>"))
        << "cells and the paragraphs around tables are lines of their own";
    for (const char *Line : {"Zoë", "José", "Åsa"}) {
        const QTextCursor At = Doc.find(QString::fromUtf8(Line));
        ASSERT_FALSE(At.isNull()) << Line;
        // The look is found through the style number kept in the character format. A value of
        // several lines has to carry the token's style on every line, not only on the first.
        const TFontInfo &Look = M->rveMain->Style().TextStyle(TextStyleNo(At.charFormat()));
        EXPECT_EQ(Look.StyleName, QStringLiteral("Mail Merge Item")) << Line;
        EXPECT_TRUE(Look.Protection & rvprModifyProtect) << Line << " is in the token's style";
    }
    EXPECT_EQ(Doc.find(QStringLiteral("José")).block().text(), QStringLiteral("José"))
        << "later lines are paragraphs of their own";

    TMemoryStream Merged1, Merged2;
    M->SaveMergedToStreams(Merged1, Merged2);
    // After a merge no tokens remain, so the side stream must not list items for them.
    EXPECT_FALSE(Merged2.Bytes().contains("MailMergeItems"));
    EXPECT_THROW(M->SaveMergedTiffToStream(Merged1), Exception);
}

// -- the side XML

namespace {

QByteArray Kept(const char *Name) {
    QFile F(QStringLiteral(KV_SOURCE_DIR "/Tests/Fixtures/RichText/SideXML/") +
            QLatin1String(Name));
    // A missing fixture comes back as a text with its name, so the failed comparison says which
    // file was not found instead of showing an empty value.
    if (!F.open(QIODevice::ReadOnly))
        return QByteArray("missing fixture ") + Name;
    return F.readAll();
}

QByteArray HeaderRVF(const QString &Text) {
    // Gives the bytes of a one-style native document with this text, for use as a header or as a
    // body that loads.
    QTextDocument Doc;
    TRVStyle Style;
    LoadPlainText(Doc, Style, Text);
    return SaveRVF(Doc, Style);
}

// Builds a side XML with a single item 10000 and a next ID of 10001. Type is written as it is
// given, so a test can also pass a kind that the reader has to refuse.
QByteArray SideWithOneItem(const char *ItemID, const char *Type) {
    return QByteArray("<?xml version=\"1.0\"?><RichViewEditRoot><Version>1</Version><NextID>10001"
                      "</NextID><MailMergeItems><MailMergeItem><UniqueID>10000</UniqueID>"
                      "<MailMergeItemID>") +
           ItemID + "</MailMergeItemID><MailMergeItemType>" + Type +
           "</MailMergeItemType></MailMergeItem></MailMergeItems></RichViewEditRoot>";
}

} // namespace

TEST_F(RichViewEditSubformDesign, TheSideXMLIsWrittenAsTheKeptFilesHaveItAndReadBack) {
    // Created before the first save, so that the log holds everything this test causes.
    TTestLogFile Log;
    TMemoryStream S1, S2;
    F->SaveToStreams(&S1, &S2, true);
    EXPECT_EQ(S2.Bytes(), Kept("NewTemplate.xml"));

    Entry(F, QStringLiteral("First Name"))->trigger();
    Entry(F, QStringLiteral("Anrede"))->trigger();
    // The values contain an equals sign and an umlaut themselves. Only the first equals sign
    // separates name and value, and the rest has to survive writing and reading.
    F->DocMMItems()[0]->Options->Add(QStringLiteral("Format=a=b"));
    F->DocMMItems()[0]->Options->Add(QStringLiteral("Case=Größe"));
    F->SetOptions(QStringLiteral("LEFTMARGIN=0.75\nTOPMARGIN=1\nCUSTOM=x=y"));
    TZOLTRichViewEditHeaderFooterObj &First = F->HeaderFooter(0);
    // The header is filled through its two streams, text in the first and its own side XML in the
    // second, the same pair that the document itself is saved as.
    First.Stream1.WriteBytes(HeaderRVF(QStringLiteral("Praxis Dr. Müller")));
    First.Stream2.WriteBytes(SideWithOneItem("PAT_FIRST", "D"));
    F->SaveToStreams(&S1, &S2, true);
    EXPECT_EQ(S2.Bytes(), Kept("Template.xml"));
    // Written with false, the XML leaves out the items and the headers' side XML, as a merged
    // document has no tokens left to describe.
    F->WriteXML(false);
    EXPECT_EQ(F->XMLText(), Kept("Merged.xml")) << "no items and no header side XML";

    TfrmRichViewEditSubform *G = Design();
    G->LoadFromStreams(&S1, &S2);
    EXPECT_EQ(ItemIDs(G->DocMMItems()), (QList<int>{10000, 10001}));
    EXPECT_EQ(Lines(*G->DocMMItems()[0]->Options), QStringLiteral("Format=a=b|Case=Größe"));
    EXPECT_EQ(G->DocMMItems()[1]->MailMergeItemType, TZOLTMailMergeItemType::sitUser);
    EXPECT_EQ(G->NextID(), 10002);
    EXPECT_EQ(G->Options().Values(QStringLiteral("CUSTOM")), QStringLiteral("x=y"));
    // 0.75 inch is 19.05 mm and becomes 19; 1 inch is 25.4 and becomes 25. No right margin was
    // given, so that one keeps its default of 20.
    EXPECT_EQ(G->PrintComponent().LeftMarginMM, 19);
    EXPECT_EQ(G->PrintComponent().TopMarginMM, 25);
    EXPECT_EQ(G->PrintComponent().RightMarginMM, 20);
    EXPECT_EQ(G->HeaderFooter(0).Stream1.Bytes(), First.Stream1.Bytes());
    EXPECT_EQ(G->HeaderFooter(0).RichViewEdit->PlainText(), QStringLiteral("Praxis Dr. Müller"));
    // A header has an item list of its own. Its item also carries the number 10000, which does not
    // clash with the document's because the lists are separate.
    ASSERT_EQ(G->HeaderFooter(0).DocMMItems.Count(), 1);
    EXPECT_EQ(G->HeaderFooter(0).DocMMItems[0]->MailMergeItemID, QStringLiteral("PAT_FIRST"));
    EXPECT_EQ(G->rveMain->PlainText(), QStringLiteral("<First Name>{Anrede}"));
    // A template kept while headers were in the first stored form still reads.
    TfrmRichViewEditSubform *Old = Design();
    TMemoryStream OldSide;
    Fill(OldSide, Kept("OldTemplate.xml"));
    Old->LoadFromStreams(&S1, &OldSide);
    EXPECT_EQ(Old->HeaderFooter(0).RichViewEdit->PlainText(), QStringLiteral("Praxis Dr. Müller"));
    EXPECT_EQ(Old->HeaderFooter(0).DocMMItems.Count(), 1);

    // The log counts; what the documents say stays out of it.
    const QByteArray Logged = Log.ReadAll();
    // The counts match what was put in: two tokens, the three options set above and the one header
    // that was filled.
    EXPECT_TRUE(Logged.contains("2 merge items, 3 options, 1 headers")) << Logged.constData();
    for (const char *Secret : {"PAT_FIRST", "Größe", "x=y", "CDATA"})
        EXPECT_FALSE(Logged.contains(Secret)) << Secret;
}

TEST_F(RichViewEditSubformDesign, ReadingTheSideXMLFallsBackWhereItMust) {
    const QByteArray Head = "<?xml version=\"1.0\"?><RichViewEditRoot>";
    const QByteArray Item = "<MailMergeItems><MailMergeItem><UniqueID>10005</UniqueID>"
                            "<MailMergeItemID>PAT_FIRST</MailMergeItemID></MailMergeItem>"
                            "</MailMergeItems>";
    // Each case gives an XML and what the form must hold after reading it. A stored next ID of
    // 9000, below the first one of 10000, yields 15000, while one that is unreadable or absent
    // yields 10000. A type that is not one of the two headers, here FOOTER, is passed over.
    const struct {
        QByteArray Xml;
        int NextID;
        const char *Options;
        double LeftMM;
        int Items;
        bool Header;
    } Cases[] = {
        {Head + "<Version>1</Version><NextID>9000</NextID></RichViewEditRoot>", 15000, "", 20, 0,
         false},
        {Head + "<Version>1</Version><NextID>abc</NextID></RichViewEditRoot>", 10000, "", 20, 0,
         false},
        {Head + "<Version>1</Version></RichViewEditRoot>", 10000, "", 20, 0, false},
        // Without a version the options go, items and headers stay.
        {Head + "<NextID>10006</NextID>" + Item +
             "<Options><Name>LEFTMARGIN</Name><Value>1</Value></Options><HeadersFooters>"
             "<HeaderFooter><Type>FIRSTPAGEHEADER</Type><Data1><![CDATA[" +
             HeaderRVF(QStringLiteral("Kopf")).toBase64() +
             "]]></Data1></HeaderFooter></HeadersFooters></RichViewEditRoot>",
         10006, "", 20, 1, true},
        // A later option overwrites an earlier one, an empty value is none.
        {Head + "<Version>1</Version><Options><Name>LEFTMARGIN</Name><Value>2</Value></Options>"
                "<Options><Name>LEFTMARGIN</Name><Value>1</Value></Options><Options><Name>"
                "EMPTY</Name><Value></Value></Options></RichViewEditRoot>",
         10000, "LEFTMARGIN=1", 25, 0, false},
        {Head +
             "<Version>1</Version><HeadersFooters><HeaderFooter><Type>FOOTER</Type><Data1>"
             "<![CDATA[" +
             HeaderRVF(QStringLiteral("Fuß")).toBase64() +
             "]]></Data1></HeaderFooter></HeadersFooters></RichViewEditRoot>",
         10000, "", 20, 0, false},
    };
    for (const auto &C : Cases) {
        TMemoryStream S1, S2;
        Fill(S2, C.Xml);
        // The same form reads all the cases in turn. Options, items and headers of one case must
        // therefore be gone before the next, or the later counts would be off.
        F->LoadFromStreams(&S1, &S2);
        EXPECT_EQ(F->NextID(), C.NextID) << C.Xml.constData();
        EXPECT_EQ(Lines(F->Options()), QLatin1String(C.Options)) << C.Xml.constData();
        // In the case with two left margins the later one, 1 inch, wins and gives 25. Without a
        // usable option the margin is back at 20.
        EXPECT_EQ(F->PrintComponent().LeftMarginMM, C.LeftMM) << C.Xml.constData();
        EXPECT_EQ(F->DocMMItems().Count(), C.Items) << C.Xml.constData();
        // Index 0 is the first page's header and index 2 that of the other pages; either one
        // holding data counts as a header.
        EXPECT_EQ(F->HeaderFooter(0).Stream1.Size() > 0 || F->HeaderFooter(2).Stream1.Size() > 0,
                  C.Header)
            << C.Xml.constData();
    }
}

TEST_F(RichViewEditSubformDesign, ARefusedSideXMLChangesNothing) {
    Type(F->rveMain, QStringLiteral("bleibt "));
    Entry(F, QStringLiteral("First Name"))->trigger();
    const struct {
        QByteArray Xml;
        const char *Message;
    } Cases[] = {
        {SideWithOneItem("PAT_FIRST", "X"), "\"X\" is not a merge item kind; a merge item is "
                                            "\"D\" (data field) or \"U\" (user variable)."},
        {"<?xml version=\"1.0\"?><RichViewEditRoot><MailMergeItems><MailMergeItem><UniqueID>zehn"
         "</UniqueID></MailMergeItem></MailMergeItems></RichViewEditRoot>",
         "'zehn' is not a valid integer value"},
        {"<RichViewEditRoot><Version>", nullptr},
    };
    // The text stream holds a valid new document each time. If the form loaded it before it had
    // checked the XML, "neu" would replace the old text, so the XML has to be read completely
    // first.
    for (const auto &C : Cases) {
        TMemoryStream S1, S2;
        Fill(S1, HeaderRVF(QStringLiteral("neu")));
        Fill(S2, C.Xml);
        try {
            F->LoadFromStreams(&S1, &S2);
            ADD_FAILURE() << C.Xml.constData();
        } catch (const Exception &E) {
            // A null message means that only the refusal matters, as the wording for broken XML is
            // not fixed here.
            if (C.Message)
                EXPECT_EQ(E.Message(), QString::fromUtf8(C.Message));
        }
        // Text, items and next ID are all compared, because a refusal halfway through could have
        // changed one of them and left tags without items.
        EXPECT_EQ(F->rveMain->PlainText(), QStringLiteral("bleibt <First Name>"));
        EXPECT_EQ(ItemIDs(F->DocMMItems()), QList<int>{10000});
        EXPECT_EQ(F->NextID(), 10001);
    }
}

TEST_F(RichViewEditSubformDesign, TwoDocumentsInTurnLeaveOnlyTheSecondsHeaderItems) {
    // Data1 holds the header's text and Data2 its side XML, both in Base64, since a native
    // document may contain bytes that XML does not allow.
    auto Document = [](const char *ItemID) {
        return QByteArray("<?xml version=\"1.0\"?><RichViewEditRoot><Version>1</Version>"
                          "<HeadersFooters><HeaderFooter><Type>OTHERPAGESHEADER</Type><Data1>"
                          "<![CDATA[") +
               HeaderRVF(QStringLiteral("Folgeseite")).toBase64() + "]]></Data1><Data2><![CDATA[" +
               SideWithOneItem(ItemID, "U").toBase64() +
               "]]></Data2></HeaderFooter></HeadersFooters></RichViewEditRoot>";
    };
    for (const char *ID : {"UV1", "UV2"}) {
        TMemoryStream S1, S2;
        Fill(S2, Document(ID));
        F->LoadFromStreams(&S1, &S2);
    }
    const TZOLTMailMergeInsertedItemList &Other = F->HeaderFooter(2).DocMMItems;
    // A single item shows that the second load emptied the header's list before filling it. Had it
    // only added, UV1 would still be there.
    ASSERT_EQ(Other.Count(), 1);
    EXPECT_EQ(Other[0]->MailMergeItemID, QStringLiteral("UV2"));
    EXPECT_EQ(Other[0]->MailMergeItemType, TZOLTMailMergeItemType::sitUser);
}

TEST_F(RichViewEditSubformDesign, MarginsAreWholeMillimetresOfTheInchesTyped) {
    // Covers a whole value, one that is no number, a fraction and one left out. "abc" is treated
    // like a missing margin and gives the default 20, while 0.5 inch is 12.7 mm and becomes 13.
    F->SetOptions(QStringLiteral("LEFTMARGIN=1\nRIGHTMARGIN=abc\nTOPMARGIN=0.5"));
    EXPECT_EQ(F->PrintComponent().LeftMarginMM, 25);
    EXPECT_EQ(F->PrintComponent().RightMarginMM, 20);
    EXPECT_EQ(F->PrintComponent().TopMarginMM, 13);
    EXPECT_EQ(F->PrintComponent().BottomMarginMM, 20);
    TZOLTParamCollection Values;
    F->GetOptions(Values);
    ASSERT_EQ(Values.Count(), 6);
    EXPECT_EQ(Values.ItemByID(QStringLiteral("LEFTMARGIN"))->Value(), QStringLiteral("1"));
    // A margin without an option is offered as 0.75, although the print margin stays at 20. Stored
    // as an option, 0.75 would give 19, so the two defaults are not conversions of each other.
    EXPECT_EQ(Values.ItemByID(QStringLiteral("BOTTOMMARGIN"))->Value(), QStringLiteral("0.75"));
    EXPECT_EQ(Values.Items(5)->DisplayText, QStringLiteral("Subsequent Page Header"));
    // The custom type marks an entry that is edited in a window of its own rather than as a plain
    // value.
    EXPECT_EQ(Values.Items(5)->ParamType, TZOLTParamCollItemType::pctCustom);
}

TEST(RichViewEditMMClipboard, TheBlockCarriesItsLengthAndIsCheckedOnReading) {
    TZOLTRichViewEditMMClipboard Holder;
    TZOLTMailMergeInsertedItem *Item = Holder.MMItems()->Add();
    Item->UniqueID = 10007;
    Item->MailMergeItemID = QStringLiteral("UV9");
    Item->MailMergeItemType = TZOLTMailMergeItemType::sitUser;
    Item->Options->Add(QStringLiteral("Format=Ä=B"));
    Holder.MMUserVariableDefinitions()->Add()->UserVariableName = QStringLiteral("Grußformel");
    const QByteArray Block = Holder.SaveToBlock();
    // The first four bytes hold the number of bytes after them, low byte first: a block of 104
    // bytes starts with 100.
    EXPECT_EQ(qFromLittleEndian<quint32>(Block.constData()), quint32(Block.size() - 4));

    TZOLTRichViewEditMMClipboard Read;
    Read.LoadFromBlock(Block);
    ASSERT_EQ(Read.MMItems()->Count(), 1);
    EXPECT_EQ(Read.MMItems()->Item(0)->UniqueID, 10007);
    EXPECT_EQ(Read.MMItems()->Item(0)->MailMergeItemType, TZOLTMailMergeItemType::sitUser);
    EXPECT_EQ(Lines(*Read.MMItems()->Item(0)->Options), QStringLiteral("Format=Ä=B"));
    EXPECT_EQ(Read.MMUserVariableDefinitions()->FindItemByVariableID(QString())->UserVariableName,
              QStringLiteral("Grußformel"));
    EXPECT_FALSE(Read.MMUserVariableDefinitions()->FindItemByVariableID(QStringLiteral("x")));

    QByteArray Long = Block;
    // The length now claims the size of the whole block, four bytes more than really follow.
    qToLittleEndian<quint32>(quint32(Block.size()), Long.data());
    // The bad blocks are one cut by a byte, one that promises too much, and one too short to hold
    // even the length.
    for (const QByteArray &Bad : {Block.left(Block.size() - 1), Long, Block.left(3)}) {
        EXPECT_THROW(Read.LoadFromBlock(Bad), EReadError);
        // The block has to be checked before the old lists are cleared, so that a failed read
        // leaves the holder usable.
        EXPECT_EQ(Read.MMItems()->Count(), 1) << "left as it was";
    }
}

// -- pages

namespace {

// The text of each page of what the subform prints, through pdftotext.
QStringList PrintedPages(TfrmZOLTRichViewEditSubform &Form) {
    QTemporaryDir Dir;
    const QString Pdf = Dir.filePath(QStringLiteral("pages.pdf"));
    {
        // The writer's block ends before the file is read, because the PDF is only complete once
        // the writer is gone. The folder is deleted on return, so the texts are extracted before
        // that.
        QPdfWriter Writer(Pdf);
        Writer.setResolution(300);
        Form.PrintTo(Writer);
    }
    return PdfPageTexts(Pdf);
}

} // namespace

TEST_F(RichViewEditSubformDesign, PagesCarryTheHostsLinesOrTheDocumentsOwnHeaders) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    Type(F->rveMain, QStringLiteral("Erste Seite"));
    // A page break of its own gives two pages whatever fonts are installed, so the "1/2" and "2/2"
    // from the host can be foretold.
    F->rveMain->InsertPageBreak();
    Type(F->rveMain, QStringLiteral("Zweite Seite"));
    QStringList Pages = PrintedPages(*F);
    ASSERT_EQ(Pages.size(), 2);
    EXPECT_TRUE(Pages[0].contains(QStringLiteral("Kopfzeile Ω"))) << Pages[0].toStdString();
    EXPECT_TRUE(Pages[0].contains(QStringLiteral("Seite 1/2"))) << Pages[0].toStdString();
    EXPECT_TRUE(Pages[0].contains(QStringLiteral("Fußzeile"))) << Pages[0].toStdString();
    EXPECT_TRUE(Pages[1].contains(QStringLiteral("Seite 2/2"))) << Pages[1].toStdString();
    EXPECT_TRUE(Pages[1].contains(QStringLiteral("Zweite Seite"))) << Pages[1].toStdString();

    // A first-page header only: the host's lines give way, and later pages have no header.
    TZOLTRichViewEditHeaderFooterObj &First = F->HeaderFooter(0);
    First.Stream1.WriteBytes(HeaderRVF(QStringLiteral("Praxis Dr. Ærø")));
    // The printout uses the header's editor, which loading would fill from the stream. Here the
    // stream is set by hand, so the editor has to be loaded by hand as well.
    First.RichViewEdit->LoadRVF(First.Stream1.Bytes());
    Pages = PrintedPages(*F);
    ASSERT_EQ(Pages.size(), 2);
    EXPECT_TRUE(Pages[0].contains(QStringLiteral("Praxis Dr. Ærø"))) << Pages[0].toStdString();
    EXPECT_TRUE(Pages[0].indexOf(QStringLiteral("Praxis")) <
                Pages[0].indexOf(QStringLiteral("Erste Seite")))
        << "above the text";
    // One header of its own is enough to switch off the host's header and footer for the whole
    // document, also on the second page, which has no header.
    for (const QString &Page : Pages)
        EXPECT_FALSE(Page.contains(QStringLiteral("Kopfzeile")) ||
                     Page.contains(QStringLiteral("Fußzeile")))
            << Page.toStdString();
    EXPECT_FALSE(Pages[1].contains(QStringLiteral("Praxis"))) << Pages[1].toStdString();
}

TEST_F(RichViewEditSubformDesign, SavedAsAFileTheSideXMLGoesBesideIt) {
    QTemporaryDir Dir;
    Type(F->rveMain, QStringLiteral("Brief an "));
    Entry(F, QStringLiteral("First Name"))->trigger();
    const QString Name = Dir.filePath(QStringLiteral("brief.rvf"));
    F->SaveFileAs(Name);
    // The side file has the document's name with its extension replaced by XML in capitals, which
    // matters where file names are case-sensitive.
    EXPECT_TRUE(QFile::exists(Dir.filePath(QStringLiteral("brief.XML"))));
    TfrmRichViewEditSubform *G = Design();
    G->OpenFile(Name);
    // Opening a file replaces what the form held, so the form counts as modified and the content
    // will be saved.
    EXPECT_TRUE(G->Modified());
    EXPECT_EQ(G->CurrentDocument(), Name);
    EXPECT_EQ(G->rveMain->PlainText(), QStringLiteral("Brief an <First Name>"));
    EXPECT_EQ(ItemIDs(G->DocMMItems()), QList<int>{10000});
    EXPECT_EQ(G->NextID(), 10001);

    // "New" asks first.
    TMessageBoxAnswerer Answers({mrNo, mrYes});
    G->actNew->trigger();
    EXPECT_FALSE(G->IsEmpty());
    G->actNew->trigger();
    EXPECT_TRUE(G->IsEmpty());
    EXPECT_EQ(G->DocMMItems().Count(), 0);
    EXPECT_EQ(Answers.Shown.size(), 2);
}

// -- the renderers and the editor window

namespace {

class TInserted : public TInterfacedObject, public IZOLTMailMergeItemRenderCallbackIntf {
    KV_INTERFACES(TInterfacedObject, IZOLTMailMergeItemRenderCallbackIntf)

public:
    // Only notes the name, so a test can see which entry was chosen and that a choice arrived
    // once.
    void InsertMailMergeItem(TZOLTMailMergeItem *Item) override {
        Names << Item->MailMergeItemName;
    }
    QStringList Names;
};

QStringList Captions(const QMenu &Menu) {
    QStringList C;
    // A submenu is shown in square brackets, so one list tells groups and plain entries apart.
    for (QAction *A : Menu.actions())
        C << (A->menu() ? QStringLiteral("[") + A->text() + QStringLiteral("]") : A->text());
    return C;
}

} // namespace

TEST(MailMergeItemRender, GroupsNestByTheirLinesInTheMenuAndTheTree) {
    TZOLTMailMergeItemList Items;
    // The lines of a group name are the levels of nesting: "Patient\nKonto" puts Saldo into Konto
    // inside Patient, and an empty name puts Datum at the top.
    for (auto [Name, Group] : {std::pair{"Vorname", "Patient"},
                               std::pair{"Saldo", "Patient\nKonto"}, std::pair{"Datum", ""}}) {
        auto *I = new TZOLTMailMergeItem;
        I->MailMergeItemName = QString::fromUtf8(Name);
        I->GroupName = QString::fromUtf8(Group);
        Items.Add(I);
    }
    auto *Callback = NewInterfaced<TInserted>();
    // Keeps the counted callback alive for both renderers; the plain pointer is used to read the
    // names afterwards.
    TInterfacePtr<IZOLTMailMergeItemRenderCallbackIntf> Keep(Callback);

    QMenu Root;
    TZOLTMailMergeItemRenderTBX Menu(&Items, &Root, Callback);
    Menu.Render();
    ASSERT_EQ(Captions(Root), (QStringList{"[Patient]", "Datum"}));
    QMenu &Patient = *Root.actions()[0]->menu();
    ASSERT_EQ(Captions(Patient), (QStringList{"Vorname", "[Konto]"}));
    EXPECT_EQ(Captions(*Patient.actions()[1]->menu()), QStringList{"Saldo"});
    Patient.actions()[1]->menu()->actions()[0]->trigger();
    EXPECT_EQ(Callback->Names, QStringList{"Saldo"});
    TZOLTMailMergeItemList None;
    // Rendering again with an empty list has to remove the old entries, and a menu with nothing to
    // offer is disabled.
    Menu.SetItems(&None);
    Menu.Render();
    EXPECT_FALSE(Root.isEnabled());

    std::unique_ptr<TfrmZOLTMailMergeItemRenderPopupList> Tree(
        TfrmZOLTMailMergeItemRenderPopupList::Create(&Items, Callback, nullptr));
    Tree->Render();
    EXPECT_EQ(Tree->windowTitle(), QStringLiteral("Mail Merge Items"));
    QTreeWidget &T = *Tree->tlsItems;
    ASSERT_EQ(T.topLevelItemCount(), 2);
    QTreeWidgetItem *Group = T.topLevelItem(0);
    // The second column marks the kind of node: T for a group and F for an item, joined here to
    // the caption so that one comparison covers both.
    EXPECT_EQ(Group->text(0) + Group->text(1), QStringLiteral("PatientT"));
    ASSERT_EQ(Group->childCount(), 2);
    EXPECT_EQ(Group->child(1)->text(0), QStringLiteral("Konto"));
    EXPECT_EQ(Group->child(1)->child(0)->text(0) + Group->child(1)->child(0)->text(1),
              QStringLiteral("SaldoF"));
    T.setCurrentItem(Group);
    // Return inserts the current node only if it is an item; the list of names must stay as the
    // menu left it.
    QTest::keyClick(&T, Qt::Key_Return);
    EXPECT_EQ(Callback->Names, QStringList{"Saldo"}) << "a group inserts nothing";
    T.setCurrentItem(Group->child(0));
    QTest::keyClick(&T, Qt::Key_Return);
    EXPECT_EQ(Callback->Names, (QStringList{"Saldo", "Vorname"}));
}

TEST(RichViewEditor, EditsAPairOfStreamsAndWritesThemBackOnOk) {
    TZOLTMailMergeItemList Items;
    auto *I = new TZOLTMailMergeItem;
    I->MailMergeItemID = QStringLiteral("PAT_LAST");
    I->MailMergeItemName = QStringLiteral("Nachname");
    Items.Add(I);
    TMemoryStream S1, S2;
    // The window deletes itself when it is closed, and the QPointer shows that without touching
    // the dead object.
    QPointer<TfrmZOLTRichViewEditor> E(
        TfrmZOLTForm::Create<TfrmZOLTRichViewEditor>(nullptr, TZOLTRichViewEditSubformClass{}));
    E->EditViaStreams(&S1, &S2, QStringLiteral("Edit First Page Header"), Fmt::rvfPlainText, &Items,
                      nullptr, nullptr);
    EXPECT_EQ(E->windowTitle(), QStringLiteral("Edit First Page Header"));
    TfrmZOLTRichViewEditSubform *Sub = E->Message();
    // Plain text was asked for in the call above, but it is overridden, since tokens and their
    // items could not be kept in it.
    EXPECT_EQ(Sub->Format(), Fmt::rvfRVF) << "streams are always the native form";
    EXPECT_EQ(Sub->MailMergeMode(), TZOLTMailMergeSupportMode::mmoDesign);
    Type(Sub->rveMain, QStringLiteral("Kopf für "));
    Sub->itmAddDataField->actions()[0]->trigger();
    QTest::mouseClick(E->bbnOk, Qt::LeftButton);
    // No event loop runs in this test, so the deletion requested by closing has to be carried out
    // by hand. After this line Sub must not be used any more.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(E);
    ASSERT_TRUE(IsRVF(S1.Bytes()));
    EXPECT_TRUE(S2.Bytes().contains("<MailMergeItemID>PAT_LAST</MailMergeItemID>"));
    QTextDocument Doc;
    TRVStyle Style;
    LoadRVF(Doc, Style, S1.Bytes());
    EXPECT_EQ(DocumentToPlainText(Doc), QStringLiteral("Kopf für <Nachname>"));
}

TEST_F(RichViewEditSubformDesign, TheFirstPageHeaderIsEditedInItsOwnWindow) {
    TZOLTParamCollection Options;
    F->GetOptions(Options);
    // The count may already be above zero from setting up, so only its growth across the edit says
    // something.
    const int Before = Host->Changes;
    // The header window is modal: it is typed into and confirmed as it opens.
    QTimer::singleShot(0, [] {
        auto *Window = dynamic_cast<TfrmZOLTRichViewEditor *>(QApplication::activeModalWidget());
        ASSERT_TRUE(Window);
        EXPECT_EQ(Window->windowTitle(), QStringLiteral("Edit First Page Header"));
        Type(Window->Message()->rveMain, QStringLiteral("Praxis für "));
        // The field lies in a group, so the path goes through the first entry's submenu. The
        // header editor was given the same items as the main form.
        Window->Message()->itmAddDataField->actions()[0]->menu()->actions()[0]->trigger();
        QTest::mouseClick(Window->bbnOk, Qt::LeftButton);
    });
    // The call blocks in the header window's own event loop until OK is clicked by the timer. Only
    // then is the header stored, so the checks can follow directly.
    EXPECT_TRUE(F->ParamCollCustomItemExecute(Options.ItemByID(QStringLiteral("FIRSTPAGEHEADER"))));
    const TZOLTRichViewEditHeaderFooterObj &First = F->HeaderFooter(0);
    EXPECT_EQ(First.RichViewEdit->PlainText(), QStringLiteral("Praxis für <First Name>"));
    ASSERT_EQ(First.DocMMItems.Count(), 1);
    EXPECT_EQ(First.DocMMItems[0]->MailMergeItemID, QStringLiteral("PAT_FIRST"));
    EXPECT_GT(Host->Changes, Before);
    EXPECT_TRUE(F->HasExtHeadersFooters());
    // Margins are plain values without a window, so the call declines them and leaves them to the
    // ordinary editing.
    EXPECT_FALSE(F->ParamCollCustomItemExecute(Options.ItemByID(QStringLiteral("LEFTMARGIN"))));

    // Its tokens are merged with the header's group.
    TZOLTMailMergeValueList Values;
    F->GetValuesNeeded(Values);
    ASSERT_EQ(Values.Count(), 1);
    // The document's text and its headers are told apart by this number; the first page's header
    // has 1.
    EXPECT_EQ(Values[0]->GroupID, 1);
}

TEST_F(RichViewEditSubformDesign, TheFontBoxesApplyWhatIsTypedAndRefuseTheRest) {
    Type(F->rveMain, QStringLiteral("Größer"));
    F->rveMain->selectAll();
    QLineEdit *Size = F->cbxFontSize->lineEdit();
    Size->selectAll();
    QTest::keyClicks(Size, QStringLiteral("14"));
    QTest::keyClick(Size, Qt::Key_Return);
    // Moving to the end drops the selection, so the current style is that of the last letter and
    // not of a range.
    F->rveMain->moveCursor(QTextCursor::End);
    EXPECT_EQ(F->rveMain->Style().TextStyle(F->rveMain->CurTextStyleNo()).Size, 14);
    EXPECT_EQ(F->cbxFontSize->currentText(), QStringLiteral("14"));
    F->rveMain->selectAll();
    Size->selectAll();
    // Text that is no number must not be taken as size 0 or empty the style. The size set before
    // has to remain.
    QTest::keyClicks(Size, QStringLiteral("groß"));
    QTest::keyClick(Size, Qt::Key_Return);
    F->rveMain->moveCursor(QTextCursor::End);
    EXPECT_EQ(F->rveMain->Style().TextStyle(F->rveMain->CurTextStyleNo()).Size, 14)
        << "not a number: nothing changes";
    F->rveMain->selectAll();
    F->actBold->trigger();
    F->rveMain->moveCursor(QTextCursor::End);
    EXPECT_TRUE(F->rveMain->Style().TextStyle(F->rveMain->CurTextStyleNo()).Bold);
}

TEST(ZOLTRichViewLib, StylesByNameAndEmptyDocuments) {
    TRVStyle Style;
    TFontInfo Heading;
    Heading.StyleName = QStringLiteral("Überschrift");
    Style.TextStyles.push_back(Heading);
    Heading.Bold = true;
    Style.TextStyles.push_back(Heading);
    EXPECT_EQ(ZOLTRichViewLib::FindTextStyle(Style, QStringLiteral("Überschrift")), 1);
    // Names are matched by exact case, so the small ü finds nothing, which is reported as -1.
    EXPECT_EQ(ZOLTRichViewLib::FindTextStyle(Style, QStringLiteral("überschrift")), -1);

    TRichViewEdit Source, Copy;
    EXPECT_TRUE(ZOLTRichViewLib::IsEmpty(Source));
    Source.InsertText(QStringLiteral("Inhalt"));
    ZOLTRichViewLib::CopyRichViewViaStreams(Source, Copy);
    EXPECT_EQ(Copy.PlainText(), QStringLiteral("Inhalt"));
    EXPECT_FALSE(ZOLTRichViewLib::IsEmpty(*Copy.document()));
    // Switches the copy to a fixed set of styles; it acts on the editor's style object and not on
    // the text.
    ZOLTRichViewLib::SetToPredefinedStyles(Copy);
    EXPECT_EQ(Copy.Style().StyleMode, TRVStyleMode::rvsmPredefined);
}

namespace {
// Clicks the toolbar button of an action with the mouse.
void ClickAction(QToolBar *Bar, QAction *A) {
    QWidget *Button = Bar->widgetForAction(A);
    // A button that does not fit on its bar is hidden, and a click on it would be lost without
    // notice. The name in the message shows which one it was.
    ASSERT_TRUE(Button && Button->isVisible()) << qPrintable(A->objectName());
    QTest::mouseClick(Button, Qt::LeftButton);
}

// A check box takes clicks on its indicator and caption only.
void ClickBox(QCheckBox *Box) {
    // By default the click would go to the centre, which is empty space if the box is wider than
    // its caption. Six pixels from the left it meets the indicator.
    QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(6, Box->height() / 2));
}

// Replaces a spin box's text by typing, then Enter.
void Retype(QAbstractSpinBox *Box, const QString &Text) {
    // Selecting everything first makes the typing replace the old value. In the dialogs the
    // closing Enter also confirms the window, so there this has to be the last step.
    Box->setFocus();
    Box->selectAll();
    Type(Box, Text);
    Key(Box, Qt::Key_Return);
}

template <class T> T *In(QWidget *W, const char *Name) {
    // A missing child is reported with its name but does not end the test by itself: the caller
    // still gets null.
    T *Child = W->findChild<T *>(QLatin1String(Name));
    EXPECT_TRUE(Child) << Name;
    return Child;
}

// Runs Fill on the modal window as it opens.
template <class F> void WhenModal(F Fill) {
    // Has to be called before the click that opens the window, because that click does not return
    // until the window is closed. The timer fires inside the window's own event loop, and Fill has
    // to close the window or the test would wait on it.
    QTimer::singleShot(0, [Fill] {
        QWidget *W = QApplication::activeModalWidget();
        ASSERT_TRUE(W);
        Fill(W);
    });
}

void Activate(QWidget &Window) {
    // Wide enough for every toolbar button to be on its bar.
    Window.resize(1800, 700);
    Window.show();
    Window.activateWindow();
    // Focus and keyboard shortcuts work only in an active window, and activation takes the window
    // system some time, so it is waited for.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
}
// A native-form editor in an active window, the caret in it.
TfrmRichViewEditSubform *ShownEditor(QWidget &Window) {
    auto *F =
        TfrmRichViewEditSubform::CreateNonDB(&Window, Fmt::rvfRVF, nullptr, nullptr, false, false);
    // The form is created before its window is shown, so it is shown along with it; focus is set
    // last, once the window is active.
    Activate(Window);
    F->rveMain->setFocus();
    return F;
}
} // namespace

TEST_F(RichViewEditSubformDesign, FindFindNextAndReplaceLeaveTokensAloneAndUndoAsOneStep) {
    Activate(Window);
    F->rveMain->setFocus();
    Type(F->rveMain, QStringLiteral("Grüße an "));
    Entry(F, QStringLiteral("First Name"))->trigger();
    Type(F->rveMain, QStringLiteral(", grüße Jürgen"));
    // The search starts at the caret, so it is put at the top to have the first word found first.
    Key(F->rveMain, Qt::Key_Home, Qt::ControlModifier);

    Key(F->rveMain, Qt::Key_F, Qt::ControlModifier);
    // The window may not exist before it is first asked for, hence the test for null. It is not
    // modal: the editor keeps taking keys while it is open.
    ASSERT_TRUE(F->dlgFind && F->dlgFind->isVisible());
    EXPECT_EQ(F->dlgFind->windowTitle(), QStringLiteral("Find"));
    EXPECT_FALSE(In<QWidget>(F->dlgFind, "btnReplaceAll")->isVisible());
    auto *What = In<QLineEdit>(F->dlgFind, "edtFindWhat");
    Type(What, QStringLiteral("grüße"));
    Key(What, Qt::Key_Return);
    QTextCursor C = F->rveMain->textCursor();
    // Typed in small letters, the search finds the capitalised word, as case does not count until
    // the box is ticked.
    EXPECT_EQ(C.selectedText(), QStringLiteral("Grüße"));
    EXPECT_EQ(C.selectionStart(), 0);
    Key(F->rveMain, Qt::Key_F3);
    EXPECT_EQ(F->rveMain->textCursor().selectedText(), QStringLiteral("grüße"));
    const int Second = F->rveMain->textCursor().selectionStart();
    Key(F->rveMain, Qt::Key_F3);
    // After the last hit the search does not start over from the top: the selection stays where it
    // is and the status line says that nothing was found.
    EXPECT_EQ(F->rveMain->textCursor().selectionStart(), Second);
    EXPECT_EQ(In<QLabel>(F->dlgFind, "lblStatus")->text(),
              QStringLiteral("The search string \"grüße\" was not found."));

    // Match case finds the second only; a token's text is never found.
    ClickBox(In<QCheckBox>(F->dlgFind, "chkMatchCase"));
    Key(F->rveMain, Qt::Key_Home, Qt::ControlModifier);
    Key(F->rveMain, Qt::Key_F3);
    EXPECT_EQ(F->rveMain->textCursor().selectionStart(), Second);
    What->setText(QStringLiteral("First"));
    Key(F->rveMain, Qt::Key_Home, Qt::ControlModifier);
    Key(F->rveMain, Qt::Key_F3);
    // "First" occurs only inside the token <First Name>, so finding nothing shows that tokens are
    // left out of the search.
    EXPECT_FALSE(F->rveMain->textCursor().hasSelection());
    // The box is cleared again, because the replacement below has to meet both spellings.
    ClickBox(In<QCheckBox>(F->dlgFind, "chkMatchCase"));

    const QString Before = F->rveMain->PlainText();
    Key(F->rveMain, Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(F->dlgFind->windowTitle(), QStringLiteral("Replace"));
    What->setText(QStringLiteral("grüße"));
    Type(In<QLineEdit>(F->dlgFind, "edtReplaceWith"), QStringLiteral("Grüezi"));
    QTest::mouseClick(In<QPushButton>(F->dlgFind, "btnReplaceAll"), Qt::LeftButton);
    EXPECT_EQ(In<QLabel>(F->dlgFind, "lblStatus")->text(),
              QStringLiteral("2 replacement(s) made."));
    EXPECT_EQ(F->rveMain->PlainText(), QStringLiteral("Grüezi an <First Name>, Grüezi Jürgen"));
    EXPECT_EQ(Tags(F), QList<int>{10000});
    ExpectUnique(F);
    QTextCursor Run(F->rveMain->document());
    // Position 2 lies within the first replaced word. Style 0 shows that it kept the look of the
    // surrounding text.
    Run.setPosition(2);
    EXPECT_EQ(TextStyleNo(Run.charFormat()), 0);

    // One replacement at a time: the found text is replaced and the next one selected.
    Key(F->rveMain, Qt::Key_Z, Qt::ControlModifier);
    // A single Ctrl+Z takes back both replacements, so Replace All has to be recorded as one step.
    EXPECT_EQ(F->rveMain->PlainText(), Before);
    EXPECT_EQ(Tags(F), QList<int>{10000});
    Key(F->rveMain, Qt::Key_Home, Qt::ControlModifier);
    QTest::mouseClick(In<QPushButton>(F->dlgFind, "btnFindNext"), Qt::LeftButton);
    // Find Next selects the first hit and Replace changes just that one, then moves on, so the
    // second word is still old but already selected.
    QTest::mouseClick(In<QPushButton>(F->dlgFind, "btnReplace"), Qt::LeftButton);
    EXPECT_EQ(F->rveMain->PlainText(), QStringLiteral("Grüezi an <First Name>, grüße Jürgen"));
    EXPECT_EQ(F->rveMain->textCursor().selectedText(), QStringLiteral("grüße"));
}

TEST(RichViewEditSubform, AReadOnlyDocumentCanBeSearchedButNotReplaced) {
    QWidget Window;
    auto *F = TfrmRichViewEditSubform::CreateNonDB(&Window, Fmt::rvfPlainText, nullptr, nullptr,
                                                   true, false);
    TMemoryStream S;
    Fill(S, QStringLiteral("Ärztin Ärztin").toUtf8());
    F->LoadFromStreams(&S, nullptr);
    Activate(Window);
    F->rveMain->setFocus();
    EXPECT_FALSE(F->tbrInsert->isVisible());
    EXPECT_TRUE(F->tbrSearch->isVisible());
    Key(F->rveMain, Qt::Key_H, Qt::ControlModifier);
    // The shortcut for replacing does nothing in a read-only form, while the one for finding still
    // opens the window.
    EXPECT_FALSE(F->dlgFind && F->dlgFind->isVisible());
    Key(F->rveMain, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(F->dlgFind && F->dlgFind->isVisible());
    EXPECT_FALSE(In<QWidget>(F->dlgFind, "edtReplaceWith")->isVisible());
    Type(In<QLineEdit>(F->dlgFind, "edtFindWhat"), QStringLiteral("ärztin"));
    F->rveMain->moveCursor(QTextCursor::Start);
    Key(F->rveMain, Qt::Key_F3);
    Key(F->rveMain, Qt::Key_F3);
    // The first word has six letters and a blank follows, so the second hit starts at 7.
    EXPECT_EQ(F->rveMain->textCursor().selectionStart(), 7);
    // Called directly, past the disabled buttons, the replacement must refuse by itself and report
    // 0.
    EXPECT_EQ(F->rveMain->ReplaceAll(QStringLiteral("Ärztin"), QStringLiteral("x"), 0), 0);
    EXPECT_EQ(F->rveMain->PlainText(), QStringLiteral("Ärztin Ärztin"));
    EXPECT_FALSE(F->Modified());
}

TEST_F(RichViewEditSubformDesign, TheInsertAndColourButtonsInsertWhatTheirWindowsSay) {
    Activate(Window);
    F->rveMain->setFocus();
    Type(F->rveMain, QStringLiteral("Preis "));
    WhenModal([](QWidget *W) {
        EXPECT_EQ(W->objectName(), QStringLiteral("dlgSymbol"));
        // Clicking a symbol both inserts it and closes the window, so nothing else has to confirm
        // it.
        for (QToolButton *B : W->findChildren<QToolButton *>())
            if (B->text() == QStringLiteral("€"))
                QTest::mouseClick(B, Qt::LeftButton);
    });
    ClickAction(F->tbrInsert, F->actInsertSymbol);
    EXPECT_EQ(F->rveMain->PlainText(), QStringLiteral("Preis €"));

    Key(F->rveMain, Qt::Key_Return);
    WhenModal([](QWidget *W) {
        Type(In<QLineEdit>(W, "edtLinkText"), QStringLiteral("Übersicht"));
        Type(In<QLineEdit>(W, "edtLinkTarget"), QStringLiteral("https://example.org/ü"));
        Key(In<QLineEdit>(W, "edtLinkTarget"), Qt::Key_Return);
    });
    ClickAction(F->tbrInsert, F->actInsertHyperlink);
    QTextCursor Link(F->rveMain->document());
    // A cursor's character format is that of the letter before it, so two places into the
    // paragraph is surely within the link.
    Link.setPosition(F->rveMain->document()->findBlockByNumber(1).position() + 2);
    EXPECT_EQ(Link.charFormat().anchorHref(), QStringLiteral("https://example.org/ü"));
    EXPECT_EQ(F->rveMain->document()->findBlockByNumber(1).text(), QStringLiteral("Übersicht"));

    // Colour: the button is down while the picker is open; what is typed next is red.
    Key(F->rveMain, Qt::Key_Return);
    bool CheckedWhileOpen = false;
    // Captures by reference are valid here, as the click below does not return before the colour
    // window is closed.
    QTimer::singleShot(0, [&] {
        auto *Picker = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(Picker);
        CheckedWhileOpen = F->actTextColor->isChecked();
        Picker->setCurrentColor(Qt::red);
        Picker->accept();
    });
    ClickAction(F->tbrColor, F->actTextColor);
    EXPECT_TRUE(CheckedWhileOpen);
    // The button is down only while the window is open; it shows no lasting state of the text.
    EXPECT_FALSE(F->actTextColor->isChecked());
    Type(F->rveMain, QStringLiteral("rot"));
    EXPECT_EQ(F->rveMain->Style().TextStyle(F->rveMain->CurTextStyleNo()).Color, QColor(Qt::red));

    WhenModal([](QWidget *W) {
        In<QSpinBox>(W, "spnRows")->setValue(3);
        // One number is set and the other typed, and the Enter after it confirms the window with
        // both.
        Retype(In<QSpinBox>(W, "spnColumns"), QStringLiteral("4"));
    });
    ClickAction(F->tbrInsert, F->actInsertTable);
    // After the insertion the caret stands in the first cell, so text and token land there, which
    // is where the reloaded table is searched for them.
    Type(F->rveMain, QStringLiteral("Größe"));
    Entry(F, QStringLiteral("First Name"))->trigger();

    // The table, its text and its token survive the native form.
    TMemoryStream S1, S2;
    F->SaveToStreams(&S1, &S2, true);
    auto *G =
        TfrmRichViewEditSubform::CreateNonDB(&Window, Fmt::rvfRVF, nullptr, nullptr, false, false);
    G->LoadFromStreams(&S1, &S2);
    QTextTable *T = nullptr;
    // The root's child frames need not all be tables, so the first one that is a table is taken.
    // If there is none, T stays null and the assertion below reports it.
    for (QTextFrame *Child : G->rveMain->document()->rootFrame()->childFrames())
        if ((T = qobject_cast<QTextTable *>(Child)))
            break;
    ASSERT_TRUE(T);
    EXPECT_EQ(T->rows(), 3);
    EXPECT_EQ(T->columns(), 4);
    QTextCursor Cell = T->cellAt(0, 0).firstCursorPosition();
    Cell.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    // The cell holds the word followed by the token, so only the first five letters are compared.
    EXPECT_EQ(Cell.selectedText().left(5), QStringLiteral("Größe"));
    EXPECT_EQ(Tags(G), QList<int>{10000});
    const QTextCursor Red = G->rveMain->document()->find(QStringLiteral("rot"));
    ASSERT_FALSE(Red.isNull());
    EXPECT_EQ(G->rveMain->Style().TextStyle(TextStyleNo(Red.charFormat())).Color, QColor(Qt::red));
}

TEST(RichViewEditSubform, TheRulerShowsWhenAskedForUnlessTheUIIsMinimal) {
    QWidget Window;
    Window.resize(600, 400);
    auto *F =
        TfrmRichViewEditSubform::CreateNonDB(&Window, Fmt::rvfRVF, nullptr, nullptr, false, true);
    auto *Plain =
        TfrmRichViewEditSubform::CreateNonDB(&Window, Fmt::rvfRVF, nullptr, nullptr, false, false);
    Window.show();
    EXPECT_TRUE(F->rulMain->isVisible());
    EXPECT_FALSE(Plain->rulMain->isVisible());
    // The minimal UI hides the ruler whatever the other setting says. Afterwards the ruler is
    // switched off on its own, to see that this works without it too.
    F->SetMinimalUI(true);
    EXPECT_FALSE(F->rulMain->isVisible());
    F->SetMinimalUI(false);
    F->SetShowRuler(false);
    EXPECT_FALSE(F->rulMain->isVisible());
    // Going into design mode brings up the ruler even in a form created without one.
    Plain->SetMailMergeMode(TZOLTMailMergeSupportMode::mmoDesign);
    EXPECT_TRUE(Plain->rulMain->isVisible());

    // The marks follow the caret's paragraph.
    Plain->rveMain->setFocus();
    Type(Plain->rveMain, QStringLiteral("Überweisung"));
    // The three marks are the left indent, the first line and the right indent, in this order, as
    // positions on the ruler.
    const QList<int> Flush = Plain->rulMain->IndentMarks();
    ASSERT_EQ(Flush.size(), 3);
    EXPECT_LT(Flush[0], Flush[2]);
    QTextBlockFormat Indented;
    Indented.setLeftMargin(36);
    Plain->rveMain->textCursor().mergeBlockFormat(Indented);
    // The format is changed through a copy of the cursor, so the caret is moved to have the ruler
    // look at its paragraph again.
    Key(Plain->rveMain, Qt::Key_Left);
    EXPECT_GT(Plain->rulMain->IndentMarks()[0], Flush[0]);
}

TEST(RichViewEditSubform, AWordEndedByABlankOrDelimiterIsAutoCorrected) {
    // The correction is entered in the shared rich text globals and not in the editor, and the
    // form below picks it up from there.
    ZOLTRichViewGlobals().splchkRichView().AddAutoCorrect(QStringLiteral("Strasse"),
                                                          QStringLiteral("Straße"));
    QWidget Window;
    auto *F = ShownEditor(Window);
    // The same word three times shows that a correction does not end the checking. Hauptstrasse
    // contains the entry but is another word and has to stay.
    for (const QString &Word : {QStringLiteral("Strasse"), QStringLiteral("Strasse"),
                                QStringLiteral("Strasse"), QStringLiteral("Hauptstrasse")}) {
        Type(F->rveMain, Word);
        Key(F->rveMain, Qt::Key_Space);
    }
    Type(F->rveMain, QStringLiteral("Strasse"));
    // The comma needs both its key code and its text, which Type does not give it, to arrive like
    // a real key press.
    QKeyEvent Comma(QEvent::KeyPress, Qt::Key_Comma, Qt::NoModifier, QStringLiteral(","));
    QApplication::sendEvent(F->rveMain, &Comma);
    // Nothing ends this last word, so it stays uncorrected in the expected text.
    Type(F->rveMain, QStringLiteral("Strasse"));
    EXPECT_EQ(F->rveMain->PlainText(),
              QStringLiteral("Straße Straße Straße Hauptstrasse Straße,Strasse"));
}

TEST(RichViewEditSubform, AnAddressTypedBeforeSpaceEnterOrTabBecomesALink) {
    QWidget Window;
    auto *F = ShownEditor(Window);
    // Each address is ended by another key, Space, Return and Tab, as each of them has to trigger
    // the check.
    Type(F->rveMain, QStringLiteral("Siehe www.praxis-müller.de"));
    Key(F->rveMain, Qt::Key_Space);
    // The full stop closes the sentence and must stay outside the link, so the link ends at "org".
    Type(F->rveMain, QStringLiteral("oder mailto:empfang@example.org."));
    Key(F->rveMain, Qt::Key_Return);
    Type(F->rveMain, QStringLiteral("über https://x"));
    Key(F->rveMain, Qt::Key_Tab);
    Type(F->rveMain, QStringLiteral("ende"));
    Key(F->rveMain, Qt::Key_Space);
    EXPECT_EQ(F->rveMain->PlainText(),
              QStringLiteral("Siehe www.praxis-müller.de oder mailto:empfang@example.org.\n"
                             "über https://x\tende "));
    QStringList Links;
    for (QTextBlock B = F->rveMain->document()->begin(); B.isValid(); B = B.next())
        for (auto It = B.begin(); !It.atEnd(); ++It)
            if (It.fragment().charFormat().isAnchor())
                Links << It.fragment().text() + u'=' + It.fragment().charFormat().anchorHref();
    EXPECT_EQ(Links,
              (QStringList{QStringLiteral("www.praxis-müller.de=http://www.praxis-müller.de"),
                           QStringLiteral("mailto:empfang@example.org=mailto:empfang@example.org"),
                           QStringLiteral("https://x=https://x")}));
    // The links' look is hypertext; what follows them is not.
    const QTextCursor After = F->rveMain->document()->find(QStringLiteral("oder"));
    // Text typed after a link must not go on in its look, so the word following it is checked for
    // the missing Jump.
    EXPECT_FALSE(F->rveMain->Style().TextStyle(TextStyleNo(After.charFormat())).Jump);
    const QTextCursor Link = F->rveMain->document()->find(QStringLiteral("praxis"));
    EXPECT_TRUE(F->rveMain->Style().TextStyle(TextStyleNo(Link.charFormat())).Jump);
}

TEST(RichViewEditSubform, TheParagraphWindowSetsTheCaretsParagraphStyle) {
    QWidget Window;
    auto *F = ShownEditor(Window);
    Type(F->rveMain, QStringLiteral("Befund"));
    Key(F->rveMain, Qt::Key_Return);
    Type(F->rveMain, QStringLiteral("Lunge frei, Herz rhythmisch"));
    WhenModal([](QWidget *W) {
        EXPECT_EQ(W->objectName(), QStringLiteral("dlgParagraph"));
        // The fourth entry of the list stands for justified text, as the check on the alignment
        // confirms.
        In<QComboBox>(W, "cbxAlignment")->setCurrentIndex(3);
        QDoubleSpinBox *Left = In<QDoubleSpinBox>(W, "spnLeftIndent");
        Left->setFocus();
        Left->selectAll();
        Type(Left, QStringLiteral("18"));
        In<QDoubleSpinBox>(W, "spnSpaceAfter")->setValue(6);
        // Enter in the spin box takes over the typed 18 and confirms the window, so the space
        // after the paragraph has to be set before it.
        Key(Left, Qt::Key_Return);
    });
    ClickAction(F->tbrParagraph, F->actParagraph);
    const TParaInfo &Info = F->rveMain->Style().ParaStyle(F->rveMain->CurParaStyleNo());
    EXPECT_EQ(Info.Alignment, TRVAlignment::rvaJustify);
    EXPECT_EQ(Info.LeftIndent, 18);
    EXPECT_EQ(Info.SpaceAfter, 6);
    // The first paragraph keeps style 0, so the window has changed only the caret's paragraph and
    // not a style both of them use.
    EXPECT_EQ(ParaStyleNo(F->rveMain->document()->firstBlock().blockFormat()), 0);

    // Special characters show and hide; the text stays as it is.
    const QString Text = F->rveMain->PlainText();
    ClickAction(F->tbrParagraph, F->actShowSpecialCharacters);
    // Switching on is checked by the flag for blanks, switching off by the one for paragraph
    // marks, so both flags have to follow the button.
    EXPECT_TRUE(F->rveMain->document()->defaultTextOption().flags() &
                QTextOption::ShowTabsAndSpaces);
    ClickAction(F->tbrParagraph, F->actShowSpecialCharacters);
    EXPECT_FALSE(F->rveMain->document()->defaultTextOption().flags() &
                 QTextOption::ShowLineAndParagraphSeparators);
    EXPECT_EQ(F->rveMain->PlainText(), Text);

    // Cancel changes nothing.
    const int Before = F->rveMain->CurParaStyleNo();
    WhenModal([](QWidget *W) {
        In<QDoubleSpinBox>(W, "spnLeftIndent")->setValue(99);
        // Escape has to discard the 99 entered before it; the unchanged style number shows that no
        // new style was applied.
        Key(W, Qt::Key_Escape);
    });
    ClickAction(F->tbrParagraph, F->actParagraph);
    EXPECT_EQ(F->rveMain->CurParaStyleNo(), Before);
}

namespace {
// The caret paragraph's style.
const TParaInfo &CurPara(TfrmZOLTRichViewEditSubform *F) {
    // Looked up anew at each call, because a formatting command can give the paragraph another
    // style number.
    return F->rveMain->Style().ParaStyle(F->rveMain->CurParaStyleNo());
}

// Picks Color in the colour window the next click opens; whether Action was down meanwhile.
void PickColor(TfrmZOLTRichViewEditSubform *F, QAction *Action, QColor Color, bool &Checked) {
    // Everything but Checked is copied into the timer. The reference to Checked holds because the
    // click below returns only after the colour window is closed.
    QTimer::singleShot(0, [=, &Checked] {
        auto *Picker = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(Picker);
        Checked = Action->isChecked();
        Picker->setCurrentColor(Color);
        Picker->accept();
    });
    ClickAction(F->tbrColor, Action);
}
} // namespace

TEST(RichViewEditSubform, ParagraphButtonsSetSpacingListsLinesShadingAndIndents) {
    QWidget Window;
    auto *F = ShownEditor(Window);
    Type(F->rveMain, QStringLiteral("Befund ä"));
    EXPECT_TRUE(F->actLineSpacing100->isChecked());
    ClickAction(F->tbrParagraph, F->actLineSpacing150);
    // The second of the alignment buttons centres the paragraph.
    ClickAction(F->tbrParagraph, F->actAlignments[1]);
    EXPECT_EQ(CurPara(F).LineSpacing, 150);
    EXPECT_EQ(CurPara(F).Alignment, TRVAlignment::rvaCenter);
    EXPECT_TRUE(F->actLineSpacing150->isChecked());
    EXPECT_FALSE(F->actLineSpacing100->isChecked());

    bool Down = false;
    PickColor(F, F->actParaColor, QColor(255, 240, 200), Down);
    EXPECT_TRUE(Down);
    EXPECT_FALSE(F->actParaColor->isChecked());
    EXPECT_EQ(CurPara(F).BackColor, QColor(255, 240, 200));
    EXPECT_EQ(CurPara(F).LineSpacing, 150) << "shading keeps the spacing";

    // A list goes on with Enter; a second click on its button ends it for the selection.
    Key(F->rveMain, Qt::Key_Return);
    // The new paragraph is set to single spacing for itself. The first one keeps its 150, which
    // the reloaded documents are checked for at the end.
    ClickAction(F->tbrParagraph, F->actLineSpacing100);
    ClickAction(F->tbrParagraph, F->actBullets);
    EXPECT_TRUE(F->actBullets->isChecked());
    Type(F->rveMain, QStringLiteral("Knie"));
    Key(F->rveMain, Qt::Key_Return);
    Type(F->rveMain, QStringLiteral("Hüfte"));
    EXPECT_EQ(F->rveMain->PlainText(), QStringLiteral("Befund ä\n• Knie\n• Hüfte"));
    // Extends the selection over both list items, so that numbering changes the two together and
    // not only the one with the caret.
    Key(F->rveMain, Qt::Key_Up, Qt::ShiftModifier);
    ClickAction(F->tbrParagraph, F->actNumbering);
    EXPECT_EQ(F->rveMain->PlainText(), QStringLiteral("Befund ä\n1. Knie\n2. Hüfte"));
    EXPECT_TRUE(F->actNumbering->isChecked());
    EXPECT_FALSE(F->actBullets->isChecked());
    Key(F->rveMain, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(F->rveMain->PlainText(), QStringLiteral("Befund ä\n• Knie\n• Hüfte"));
    // Drops the selection with the caret in the last item. The click on the active button now ends
    // the list for this paragraph alone.
    Key(F->rveMain, Qt::Key_Down);
    ClickAction(F->tbrParagraph, F->actBullets);
    EXPECT_EQ(F->rveMain->PlainText(), QStringLiteral("Befund ä\n• Knie\nHüfte"));
    EXPECT_FALSE(F->actBullets->isChecked());

    // The indent buttons move the left indent half an inch, never below the margin.
    ClickAction(F->tbrParagraph, F->actIndent);
    ClickAction(F->tbrParagraph, F->actIndent);
    // Half an inch is 36 points, so two steps make 72. Three steps back pass through 36 and 0, and
    // the third has to stop there.
    EXPECT_EQ(CurPara(F).LeftIndent, 72);
    for (int I = 0; I < 3; ++I)
        ClickAction(F->tbrParagraph, F->actOutdent);
    EXPECT_EQ(CurPara(F).LeftIndent, 0);

    // A line is a paragraph of its own; typing and Enter on it go on after it.
    Key(F->rveMain, Qt::Key_End);
    ClickAction(F->tbrInsert, F->actInsertHorizontalLine);
    Type(F->rveMain, QStringLiteral("Ende"));
    // In plain text a line is written as a row of dashes, which is also how the later comparison
    // of the reloaded text sees it.
    EXPECT_EQ(F->rveMain->PlainText(),
              QStringLiteral("Befund ä\n• Knie\nHüfte\n--------------------\nEnde"));
    EXPECT_FALSE(IsHorizontalLine(F->rveMain->textCursor().blockFormat()));
    Key(F->rveMain, Qt::Key_Up);
    ASSERT_TRUE(IsHorizontalLine(F->rveMain->textCursor().blockFormat()));
    // Enter on the line must open a paragraph below it rather than split the line or repeat it.
    Key(F->rveMain, Qt::Key_Return);
    Type(F->rveMain, QStringLiteral("Zwischen"));
    EXPECT_EQ(F->rveMain->PlainText(),
              QStringLiteral("Befund ä\n• Knie\nHüfte\n--------------------\nZwischen\nEnde"));
    EXPECT_TRUE(F->Modified());

    // All of it survives the native form and RTF.
    for (Fmt Format : {Fmt::rvfRVF, Fmt::rvfRTF}) {
        // The same document is saved in each of the two forms, so the format is switched on the
        // form itself and the reader is created to match.
        F->SetFormat(Format);
        TMemoryStream S1;
        F->SaveToStreams(&S1, nullptr, false);
        auto *G = TfrmRichViewEditSubform::CreateNonDB(&Window, Format, nullptr, nullptr, false,
                                                       false);
        G->LoadFromStreams(&S1, nullptr);
        EXPECT_EQ(G->rveMain->PlainText(), F->rveMain->PlainText());
        const QTextBlock First = G->rveMain->document()->firstBlock();
        const TParaInfo &P = G->rveMain->Style().ParaStyle(ParaStyleNo(First.blockFormat()));
        EXPECT_EQ(P.LineSpacing, 150);
        EXPECT_EQ(P.BackColor, QColor(255, 240, 200));
        EXPECT_EQ(P.Alignment, TRVAlignment::rvaCenter);
        // The reader is a child of the window and would otherwise stay there beside the next one.
        delete G;
    }
}

TEST(RichViewEditSubform, ReadOnlyPutsTheSearchBarRightAfterTheEditBar) {
    QWidget Window;
    auto *F = ShownEditor(Window);
    // While editing, the search bar stands in a lower row than the file bar; the read-only form
    // has room for it in the first row.
    EXPECT_GT(F->tbrSearch->y(), F->tbrFile->y());
    F->SetReadOnly(true);
    // Moved toolbars are laid out by posted events, so these are processed before positions are
    // read.
    QApplication::processEvents();
    EXPECT_EQ(F->tbrEdit->y(), F->tbrFile->y());
    EXPECT_EQ(F->tbrSearch->y(), F->tbrFile->y());
    EXPECT_GE(F->tbrEdit->x(), F->tbrFile->geometry().right());
    EXPECT_GE(F->tbrSearch->x(), F->tbrEdit->geometry().right());
    // Being to the right is not enough: the gap has to be small, so that no hidden bar leaves a
    // hole between the two.
    EXPECT_LT(F->tbrSearch->x() - F->tbrEdit->geometry().right(), 20);
    F->SetReadOnly(false);
    QApplication::processEvents();
    EXPECT_GT(F->tbrSearch->y(), F->tbrFile->y());
}

TEST(RichViewEditSubform, TheRulerShowsThePageMarginsAndItsMarksSetTheIndents) {
    QWidget Window;
    auto *F =
        TfrmRichViewEditSubform::CreateNonDB(&Window, Fmt::rvfRVF, nullptr, nullptr, false, true);
    Activate(Window);
    F->rveMain->setFocus();
    Type(F->rveMain, QStringLiteral("Überweisung"));
    F->SetOptions(QStringLiteral("LEFTMARGIN=1\nRIGHTMARGIN=0.5"));
    EXPECT_EQ(F->rulMain->LeftMarginMM(), 25);
    EXPECT_EQ(F->rulMain->RightMarginMM(), 13);
    const QList<int> Edges = F->rulMain->MarginEdges();
    // The paper is 215.9 mm wide, that is 8.5 inches. Less the margins of 25 and 13 mm, 177.9 mm
    // remain, at 96 dots to the inch 672.4 pixels, rounded to 672.
    EXPECT_EQ(Edges[1] - Edges[0], int(std::lround((215.9 - 38) / 25.4 * 96)));
    EXPECT_EQ(F->rulMain->IndentMarks()[2], Edges[1]);

    // The page setup window sets the options, the print margins and the ruler.
    WhenModal([](QWidget *W) {
        EXPECT_EQ(W->objectName(), QStringLiteral("dlgPageSetup"));
        auto *Left = In<QDoubleSpinBox>(W, "spnLeftMargin");
        // The window shows the margin in force, 25 mm or 0.984 inch, and not the 1 that was set as
        // an option. The tolerance allows for two decimals.
        EXPECT_NEAR(Left->value(), 25 / 25.4, 0.005);
        Retype(Left, QStringLiteral("1.5"));
    });
    // The flag is cleared first, so that it can only be the page setup that sets it again.
    F->SetModified(false);
    ClickAction(F->tbrFile, F->actPageSetup);
    EXPECT_EQ(F->Options().Values(QStringLiteral("LEFTMARGIN")), QStringLiteral("1.5"));
    // 1.5 inches are 38.1 mm, kept as 38, while the option keeps the text as it was typed.
    EXPECT_EQ(F->PrintComponent().LeftMarginMM, 38);
    EXPECT_EQ(F->rulMain->LeftMarginMM(), 38);
    EXPECT_TRUE(F->Modified());

    // Dragging the left mark 48 pixels indents the paragraph by 36 points; the first-line
    // mark at the top sets the first line.
    const QList<int> Marks = F->rulMain->IndentMarks();
    const int Bottom = F->rulMain->height() - 2;
    // The left mark is taken at the bottom edge of the ruler and the first-line mark at the top,
    // as the height decides which one a press gets when both stand at the same place.
    QTest::mousePress(F->rulMain, Qt::LeftButton, {}, QPoint(Marks[0], Bottom));
    QTest::mouseMove(F->rulMain, QPoint(Marks[0] + 24, Bottom));
    QTest::mouseMove(F->rulMain, QPoint(Marks[0] + 48, Bottom));
    QTest::mouseRelease(F->rulMain, Qt::LeftButton, {}, QPoint(Marks[0] + 48, Bottom));
    // At 96 dots to the inch 48 pixels are half an inch, or 36 points; the 24 pixels of the second
    // drag make 18.
    EXPECT_EQ(CurPara(F).LeftIndent, 36);
    EXPECT_EQ(F->rulMain->IndentMarks()[0], Marks[0] + 48);
    const int FirstAt = F->rulMain->IndentMarks()[1];
    QTest::mousePress(F->rulMain, Qt::LeftButton, {}, QPoint(FirstAt, 2));
    QTest::mouseMove(F->rulMain, QPoint(FirstAt + 24, 2));
    QTest::mouseRelease(F->rulMain, Qt::LeftButton, {}, QPoint(FirstAt + 24, 2));
    // The first line is kept relative to the left indent, so moving its mark leaves the left
    // indent at 36.
    EXPECT_EQ(CurPara(F).FirstIndent, 18);
    EXPECT_EQ(CurPara(F).LeftIndent, 36);
    // Undo takes the indents back.
    F->rveMain->setFocus();
    // Each drag counts as one step whatever number of mouse moves it took, so two undos remove
    // both indents and leave the typed text.
    Key(F->rveMain, Qt::Key_Z, Qt::ControlModifier);
    Key(F->rveMain, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(CurPara(F).LeftIndent, 0);
    EXPECT_EQ(F->rveMain->PlainText(), QStringLiteral("Überweisung"));
}

TEST(RichViewEditSubform, ThePreviewShowsWherePagesWillBreakUntilTheTextChanges) {
    QWidget Window;
    auto *F = ShownEditor(Window);
    QStringList Lines;
    for (int I = 0; I < 120; ++I)
        Lines << QStringLiteral("Zeile %1 über den Verlauf").arg(I);
    TMemoryStream S;
    Fill(S, Lines.join(u'\n').toUtf8());
    // The format is set before loading, since it decides how the bytes in the stream are read.
    F->SetFormat(Fmt::rvfPlainText);
    F->LoadFromStreams(&S, nullptr);
    // A letter page at 96 dots to the inch.
    const int Pages = F->ShowSoftPageBreaks(QSize(816, 1056), 96);
    ASSERT_GE(Pages, 2);
    const QList<int> Breaks = F->rveMain->SoftPageBreaks();
    // A break stands between two pages, so there is one fewer than there are pages.
    ASSERT_EQ(Breaks.size(), Pages - 1);
    EXPECT_GT(Breaks[0], 20);
    EXPECT_LT(Breaks[0], 80);
    // The preview window itself formats and shows them too.
    F->rveMain->SetSoftPageBreaks({});
    // The window is closed through its reject slot by name, queued so that the timer's own call
    // has returned before it runs.
    WhenModal([](QWidget *W) { QMetaObject::invokeMethod(W, "reject", Qt::QueuedConnection); });
    F->actPrintPreview->trigger();
    EXPECT_FALSE(F->rveMain->SoftPageBreaks().isEmpty());
    Type(F->rveMain, QStringLiteral("x"));
    // A single letter can move every later break, so all of them go at the first change.
    EXPECT_TRUE(F->rveMain->SoftPageBreaks().isEmpty());
}

TEST(RichViewEditSubform, TheThesaurusReplacesTheWordAtTheCaretInItsOwnLook) {
    if (ZOLTRichViewGlobals().splchkRichView().Thesaurus(QStringLiteral("happy")).isEmpty())
        GTEST_SKIP() << "no thesaurus installed";
    QWidget Window;
    auto *F = ShownEditor(Window);
    Type(F->rveMain, QStringLiteral("Ein "));
    ClickAction(F->tbrFonts, F->actBold);
    Type(F->rveMain, QStringLiteral("happy"));
    ClickAction(F->tbrFonts, F->actBold);
    Type(F->rveMain, QStringLiteral(" Tag – schön"));
    // " Tag – schön" has 12 characters, so 14 steps to the left put the caret between "hap" and
    // "py", inside the word and not at its edge.
    for (int I = 0; I < 14; ++I)
        Key(F->rveMain, Qt::Key_Left);
    QString Chosen;
    WhenModal([&Chosen](QWidget *W) {
        EXPECT_EQ(In<QLineEdit>(W, "edtLookUp")->text(), QStringLiteral("happy"));
        auto *Synonyms = In<QListWidget>(W, "lstSynonyms");
        ASSERT_GT(Synonyms->count(), 0);
        QListWidgetItem *Last = Synonyms->item(Synonyms->count() - 1);
        // Clicking a synonym has to copy it into the replacement box, from where the Replace
        // button takes it.
        QTest::mouseClick(Synonyms->viewport(), Qt::LeftButton, {},
                          Synonyms->visualItemRect(Last).center());
        Chosen = Last->text();
        EXPECT_EQ(In<QLineEdit>(W, "edtReplaceWith")->text(), Chosen);
        QTest::mouseClick(In<QPushButton>(W, "btnReplace"), Qt::LeftButton);
    });
    // Returns once the thesaurus window is closed, so Chosen is filled in by then.
    ClickAction(F->tbrTools, F->actThesaurus);
    ASSERT_FALSE(Chosen.isEmpty());
    EXPECT_EQ(F->rveMain->PlainText(), QStringLiteral("Ein %1 Tag – schön").arg(Chosen));
    const QTextCursor Found = F->rveMain->document()->find(Chosen);
    ASSERT_FALSE(Found.isNull());
    // The new word has to be bold like the old one, although the text on both sides of it is not.
    EXPECT_TRUE(F->rveMain->Style().TextStyle(TextStyleNo(Found.charFormat())).Bold);

    // A word it does not know says so, and leaves the text alone.
    Key(F->rveMain, Qt::Key_End);
    QString Status;
    WhenModal([&Status](QWidget *W) {
        Status = In<QLabel>(W, "lblStatus")->text();
        // Without a meaning there is nothing to replace, but the button still closes the window.
        QTest::mouseClick(In<QPushButton>(W, "btnReplace"), Qt::LeftButton);
    });
    ClickAction(F->tbrTools, F->actThesaurus);
    EXPECT_EQ(Status, QStringLiteral("No meanings were found for \"schön\"."));
    EXPECT_EQ(F->rveMain->PlainText(), QStringLiteral("Ein %1 Tag – schön").arg(Chosen));
}

TEST(RichViewEditSubform, FontButtonsChangeEachRunAndTheTableMenuWorksOnTheCaretsTable) {
    QWidget Window;
    auto *F = ShownEditor(Window);
    ClickAction(F->tbrFonts, F->actBold);
    Type(F->rveMain, QStringLiteral("Fett "));
    ClickAction(F->tbrFonts, F->actBold);
    Type(F->rveMain, QStringLiteral("dünn"));
    Key(F->rveMain, Qt::Key_A, Qt::ControlModifier);
    // Two steps up and one down leave both runs one step larger, at 11, so growing and shrinking
    // are seen to work in the same steps.
    ClickAction(F->tbrFonts, F->actFontGrow);
    ClickAction(F->tbrFonts, F->actFontGrow);
    ClickAction(F->tbrFonts, F->actFontShrink);
    ClickAction(F->tbrFonts, F->actOverline);
    ClickAction(F->tbrFonts, F->actAllCaps);
    // Gives a copy of the style, so the result stays valid even if later commands add styles.
    auto LookOf = [F](const QString &Word) {
        const QTextCursor At = F->rveMain->document()->find(Word);
        return F->rveMain->Style().TextStyle(TextStyleNo(At.charFormat()));
    };
    for (const QString &Word : {QStringLiteral("Fett"), QStringLiteral("dünn")}) {
        EXPECT_EQ(LookOf(Word).Size, 11) << qPrintable(Word);
        EXPECT_TRUE(LookOf(Word).Overline) << qPrintable(Word);
        EXPECT_TRUE(LookOf(Word).AllCaps) << qPrintable(Word);
    }
    // The buttons were applied to both runs at once. Each has to keep its own weight, so they may
    // not simply be given one common style.
    EXPECT_TRUE(LookOf(QStringLiteral("Fett")).Bold);
    EXPECT_FALSE(LookOf(QStringLiteral("dünn")).Bold);
    EXPECT_EQ(F->cbxFontSize->currentText(), QStringLiteral("11"));
    EXPECT_TRUE(F->actOverline->isChecked());

    // The table menu: only in a table do its entries do anything.
    Key(F->rveMain, Qt::Key_End, Qt::ControlModifier);
    Key(F->rveMain, Qt::Key_Return);
    // Confirms the window with the values it opens with. The table has two rows and two columns
    // then, as the counts after one insertion each show.
    WhenModal([](QWidget *W) { Key(In<QSpinBox>(W, "spnColumns"), Qt::Key_Return); });
    ClickAction(F->tbrInsert, F->actInsertTable);
    Type(F->rveMain, QStringLiteral("Zelle"));
    auto Choose = [F](const char *Name) {
        QAction *Wanted = F->mnuTable->findChild<QAction *>(QLatin1String(Name));
        ASSERT_TRUE(Wanted) << Name;
        bool Enabled = false;
        // The timer is set before the click, because the open menu holds the program in its own
        // event loop. Whether the entry is enabled is noted while the menu is open and checked
        // after it has closed.
        QTimer::singleShot(0, [&] {
            auto *Menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_TRUE(Menu);
            Enabled = Wanted->isEnabled();
            QTest::mouseClick(Menu, Qt::LeftButton, {}, Menu->actionGeometry(Wanted).center());
            // If the entry did not close the menu, it is closed here, or the click that opened it
            // would not return.
            if (QApplication::activePopupWidget())
                Menu->close();
        });
        ClickAction(F->tbrInsert, F->mnuTable->menuAction());
        QApplication::processEvents();
        EXPECT_TRUE(Enabled) << Name;
    };
    Choose("actTableInsertRowBelow");
    Choose("actTableInsertColumnRight");
    QTextTable *T = F->rveMain->CurTable();
    ASSERT_TRUE(T);
    EXPECT_EQ(T->rows(), 3);
    EXPECT_EQ(T->columns(), 3);
    Choose("actTableDeleteColumns");
    // The table keeps its object when a column goes, so T can be asked again after the menu has
    // changed it.
    EXPECT_EQ(T->columns(), 2);
    EXPECT_TRUE(F->Modified());
}

TEST(RichViewEditSubform, TheContextMenuOffersSpellingSuggestionsAndTheSubformsActions) {
    QWidget Window;
    auto *F = ShownEditor(Window);
    Type(F->rveMain, QStringLiteral("Wir recieve "));
    const QTextCursor Wrong = F->rveMain->document()->find(QStringLiteral("recieve"));
    ASSERT_TRUE(F->rveMain->IsMisspelledAt(Wrong.selectionStart()));
    QRect At = F->rveMain->cursorRect(Wrong);
    QStringList Entries;
    // The menu blocks the event sent below until an entry is chosen, so its entries are read and
    // the first one clicked from a timer.
    QTimer::singleShot(0, [&] {
        auto *Menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_TRUE(Menu);
        for (QAction *A : Menu->actions())
            Entries << A->text();
        QAction *Right = Menu->actions().value(0);
        ASSERT_TRUE(Right);
        QTest::mouseClick(Menu, Qt::LeftButton, {}, Menu->actionGeometry(Right).center());
    });
    // The cursor from find stands at the end of the word, so its rectangle lies just behind the
    // last letter. Four pixels to the left the click falls on the word itself.
    const QPoint Pos = At.center() - QPoint(4, 0);
    QContextMenuEvent Event(QContextMenuEvent::Mouse, Pos, F->rveMain->viewport()->mapToGlobal(Pos));
    // The event goes to the viewport, since the position is given in its coordinates; the global
    // one decides where the menu opens.
    QApplication::sendEvent(F->rveMain->viewport(), &Event);
    ASSERT_FALSE(Entries.isEmpty());
    EXPECT_EQ(Entries[0], QStringLiteral("receive"));
    EXPECT_TRUE(Entries.contains(F->actParagraph->text()));
    EXPECT_TRUE(Entries.contains(F->actThesaurus->text()));
    EXPECT_EQ(F->rveMain->PlainText(), QStringLiteral("Wir receive "));

    // The paragraph window sets the line spacing too.
    WhenModal([](QWidget *W) {
        Retype(In<QDoubleSpinBox>(W, "spnLineSpacing"), QStringLiteral("200"));
    });
    // The spacing set by number in the window has to show on the toolbar button for 200 as well.
    ClickAction(F->tbrParagraph, F->actParagraph);
    EXPECT_EQ(CurPara(F).LineSpacing, 200);
    EXPECT_TRUE(F->actLineSpacing200->isChecked());
}

TEST(RichViewEditSubform, ObjectPropertiesSizeAPictureAndFrameATable) {
    QWidget Window;
    auto *F = ShownEditor(Window);
    Type(F->rveMain, QStringLiteral("Bild: "));
    F->rveMain->InsertPicture(EncodedImage(QSize(40, 20), Qt::blue));
    WhenModal([](QWidget *W) {
        EXPECT_EQ(W->objectName(), QStringLiteral("dlgPicture"));
        // The window opens with the picture's own width, which shows that it found the picture
        // beside the caret.
        EXPECT_EQ(In<QDoubleSpinBox>(W, "spnWidth")->value(), 40);
        Retype(In<QDoubleSpinBox>(W, "spnWidth"), QStringLiteral("80"));
    });
    ClickAction(F->tbrFonts, F->actObjectProperties);
    TMemoryStream S;
    F->SaveToStreams(&S, nullptr, false);
    auto *G = TfrmRichViewEditSubform::CreateNonDB(&Window, Fmt::rvfRVF, nullptr, nullptr, false,
                                                   false);
    G->LoadFromStreams(&S, nullptr);
    QTextCursor At(G->rveMain->document());
    // "Bild: " takes six places and the picture the seventh. Position 7 is right after it, where
    // the cursor gives the picture's format.
    At.setPosition(7);
    ASSERT_TRUE(IsPicture(At.charFormat()));
    EXPECT_EQ(At.charFormat().toImageFormat().width(), 80);
    // The height stays at 20 although the width was doubled, so the two are set independently.
    EXPECT_EQ(At.charFormat().toImageFormat().height(), 20);

    Key(F->rveMain, Qt::Key_Return);
    WhenModal([](QWidget *W) { Key(In<QSpinBox>(W, "spnColumns"), Qt::Key_Return); });
    ClickAction(F->tbrInsert, F->actInsertTable);
    WhenModal([](QWidget *W) {
        EXPECT_EQ(W->objectName(), QStringLiteral("dlgTable"));
        Retype(In<QDoubleSpinBox>(W, "spnBorder"), QStringLiteral("3"));
    });
    // The same button opens the table's window this time, because the caret now stands in a cell
    // and not beside a picture.
    ClickAction(F->tbrFonts, F->actObjectProperties);
    ASSERT_TRUE(F->rveMain->CurTable());
    EXPECT_EQ(F->rveMain->CurTable()->format().border(), 3);
}
