#include "uRichViewEditSubform.h"
#include "uZOLTRichViewEditSubform.h"

#include "QStringPrinting.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/Streams.h"
#include "RTL/SysUtils.h"
#include "UI/RichViewEdit.h"

#include "uZOLTMailMergeItemRender.h"
#include "uZOLTParamCollection.h"

#include "RichText/RVItem.h"
#include "RichText/RVNative.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextTable>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QToolBar>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using Fmt = TZOLTRichViewEditSubformFormat;

// Types the text as key presses, letters beyond ASCII included.
void Type(QWidget *W, const QString &Text) {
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

void Fill(TMemoryStream &S, const QByteArray &Bytes) {
    S.Clear();
    S.WriteBytes(Bytes);
}

// One record with a memo field.
class RichViewEditSubformDB : public ::testing::Test {
protected:
    void SetUp() override {
        Data.FieldDefs().Add(QStringLiteral("COMMENTS"), TFieldType::ftMemo);
        Data.CreateDataSet();
        Data.Append();
        Data.Post();
    }
    void Store(const QString &Text) {
        Data.Edit();
        Field()->SetAsString(Text);
        Data.Post();
    }
    TBlobField *Field() { return static_cast<TBlobField *>(Data.FieldByName(QStringLiteral("COMMENTS"))); }
    TfrmRichViewEditSubform *Open(Fmt Format) {
        return TfrmRichViewEditSubform::CreateForDB(&Host, Field(), Format, nullptr, nullptr, false,
                                                    false);
    }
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
    void GetHeader(TObject *, int Page, int Pages, QString &L, QString &C, QString &R) override {
        L = QStringLiteral("Kopfzeile Ω");
        C = QStringLiteral("Seite %1/%2").arg(Page).arg(Pages);
        R.clear();
    }
    void GetFooter(TObject *, int, int, QString &L, QString &, QString &) override {
        L = QStringLiteral("Fußzeile");
    }
    void OnModified(TObject *) override { ++Changes; }
    QString AddToUserVariables(TZOLTMailMergeUserVariable *V) override {
        Offered << V->UserVariableName;
        return QStringLiteral("UV-HERE");
    }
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
        HostRef = Host;
        Add(QStringLiteral("PAT_FIRST"), QStringLiteral("First Name"), QStringLiteral("Patient"),
            TZOLTMailMergeItemType::sitData);
        Add(QStringLiteral("UV1"), QStringLiteral("Anrede"), QString(),
            TZOLTMailMergeItemType::sitUser);
        F = Design();
    }
    TfrmRichViewEditSubform *Design() {
        auto *Form = TfrmRichViewEditSubform::CreateNonDB(&Window, Fmt::rvfRVF, nullptr, Host,
                                                          false, false);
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
        for (QAction *A : Form->itmAddDataField->findChildren<QAction *>())
            if (A->text() == Caption && !A->menu())
                return A;
        return nullptr;
    }
    static QList<int> Tags(const TfrmZOLTRichViewEditSubform *Form) {
        QList<int> T;
        for (const TRVTokenInfo &I : DocumentTokens(*Form->rveMain->document()))
            T << I.Tag;
        return T;
    }
    static QList<int> ItemIDs(const TZOLTMailMergeInsertedItemList &List) {
        QList<int> T;
        for (const TZOLTMailMergeInsertedItem *I : List)
            T << I->UniqueID;
        std::sort(T.begin(), T.end());
        return T;
    }
    // Every token has its own item and no two share an ID.
    static void ExpectUnique(const TfrmZOLTRichViewEditSubform *Form) {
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
    auto *F = TfrmRichViewEditSubform::CreateNonDB(&Host, Fmt::rvfPlainText, nullptr, nullptr,
                                                   true, false);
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
    EXPECT_EQ(F->NextID(), 10000);
    EXPECT_EQ(F->DocMMItems().Count(), 0);
    TMemoryStream Out, Side;
    Fill(Side, "kept");
    F->SaveToStreams(&Out, &Side, true);
    EXPECT_EQ(QString::fromUtf8(Out.Bytes()), Text);
    EXPECT_EQ(Side.Bytes(), QByteArray("kept")) << "outside design mode the side stream is left alone";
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
    F->SaveToField();
    EXPECT_EQ(Data.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Field()->AsString(), Stored);

    F->rveMain->moveCursor(QTextCursor::End);
    Type(F->rveMain, QStringLiteral(" ✓"));
    F->SaveToField();
    EXPECT_TRUE(Field()->AsString().startsWith(QStringLiteral("{\\rtf")));
    EXPECT_EQ(RichTextToPlainText(Field()->AsString()), QStringLiteral("Call Mr. Müller ✓"));

    // Emptied comments leave no text behind.
    F->rveMain->selectAll();
    Key(F->rveMain, Qt::Key_Delete);
    EXPECT_TRUE(F->IsEmpty());
    F->SaveToField();
    EXPECT_TRUE(Field()->IsNull());
}

TEST_F(RichViewEditSubformDesign, InsertedTokensTakeIDsFrom10000AndLiveThroughUndo) {
    QAction *First = Entry(F, QStringLiteral("First Name"));
    ASSERT_TRUE(First);
    EXPECT_EQ(First->parent(), F->itmAddDataField->findChild<QMenu *>()) << "under its group";
    Type(F->rveMain, QStringLiteral("Liebe "));
    First->trigger();
    Entry(F, QStringLiteral("Anrede"))->trigger();
    EXPECT_EQ(F->rveMain->PlainText(), QStringLiteral("Liebe <First Name>{Anrede}"));
    EXPECT_EQ(Tags(F), (QList<int>{10000, 10001}));
    EXPECT_EQ(ItemIDs(F->DocMMItems()), (QList<int>{10000, 10001}));
    EXPECT_EQ(F->DocMMItems().FindByUniqueID(10001)->MailMergeItemType,
              TZOLTMailMergeItemType::sitUser);
    EXPECT_GT(Host->Changes, 0);

    Key(F->rveMain, Qt::Key_Backspace);
    EXPECT_EQ(ItemIDs(F->DocMMItems()), QList<int>{10000});
    EXPECT_EQ(ItemIDs(F->DocMMItemsUndo()), QList<int>{10001});
    Key(F->rveMain, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ItemIDs(F->DocMMItems()), (QList<int>{10000, 10001})) << "undo brings it back";
    EXPECT_EQ(F->DocMMItemsUndo().Count(), 0);

    Key(F->rveMain, Qt::Key_Backspace);
    F->rveMain->ClearUndo();
    EXPECT_EQ(ItemIDs(F->DocMMItems()), QList<int>{10000});
    EXPECT_EQ(F->DocMMItemsUndo().Count(), 0) << "a forgotten history frees the item";
    Entry(F, QStringLiteral("First Name"))->trigger();
    EXPECT_EQ(Tags(F), (QList<int>{10000, 10002}));
}

TEST_F(RichViewEditSubformDesign, CopiesPastedHereAndElsewhereKeepEveryIDUnique) {
    Type(F->rveMain, QStringLiteral("Grüß "));
    Entry(F, QStringLiteral("First Name"))->trigger();
    Type(F->rveMain, QStringLiteral(", "));
    Entry(F, QStringLiteral("Anrede"))->trigger();
    Key(F->rveMain, Qt::Key_A, Qt::ControlModifier);
    Key(F->rveMain, Qt::Key_C, Qt::ControlModifier);
    const QMimeData *Clip = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(Clip->hasFormat(QLatin1String(ZOLTMailMergeItemsClipboardFormat)));
    EXPECT_TRUE(Host->Offered.isEmpty());

    // Twice into the same document: the copies are renumbered, the originals keep theirs.
    Key(F->rveMain, Qt::Key_End, Qt::ControlModifier);
    Key(F->rveMain, Qt::Key_V, Qt::ControlModifier);
    Key(F->rveMain, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(F->rveMain->PlainText(),
              QStringLiteral("Grüß <First Name>, {Anrede}Grüß <First Name>, {Anrede}"
                             "Grüß <First Name>, {Anrede}"));
    EXPECT_EQ(Tags(F).mid(0, 2), (QList<int>{10000, 10001}));
    ExpectUnique(F);
    EXPECT_EQ(F->DocMMItems().Count(), 6);
    EXPECT_EQ(Host->Offered, (QStringList{"Anrede", "Anrede"}));
    EXPECT_EQ(F->DocMMItems().FindByUniqueID(Tags(F).last())->MailMergeItemID,
              QStringLiteral("UV-HERE"))
        << "the host's ID for the pasted variable";

    // Undone and pasted again: the IDs on the undo list stay taken.
    Key(F->rveMain, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(F->DocMMItemsUndo().Count(), 2);
    Key(F->rveMain, Qt::Key_V, Qt::ControlModifier);
    ExpectUnique(F);
    for (const TZOLTMailMergeInsertedItem *Kept : F->DocMMItemsUndo())
        EXPECT_FALSE(F->DocMMItems().FindByUniqueID(Kept->UniqueID));

    // Into another template: free IDs are kept, and its own next IDs pass them.
    TfrmRichViewEditSubform *Other = Design();
    Key(Other->rveMain, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Tags(Other), (QList<int>{10000, 10001}));
    Key(Other->rveMain, Qt::Key_V, Qt::ControlModifier);
    ExpectUnique(Other);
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
    F->rveMain->setTextCursor(Nested->cellAt(0, 0).firstCursorPosition());
    Entry(F, QStringLiteral("First Name"))->trigger();
    F->rveMain->moveCursor(QTextCursor::End);
    Entry(F, QStringLiteral("First Name"))->trigger();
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
    F->SaveToStreams(&S1, &S2, true);
    auto *M = TfrmRichViewEditSubform::CreateNonDB(&Window, Fmt::rvfRVF, nullptr, nullptr, false,
                                                   false);
    M->SetMailMergeMode(TZOLTMailMergeSupportMode::mmoExecute);
    M->LoadFromStreams(&S1, &S2);
    TZOLTMailMergeValueList Values;
    M->GetValuesNeeded(Values);
    ASSERT_EQ(Values.Count(), 4);
    EXPECT_EQ(Values[0]->MailMergeItemID, QStringLiteral("PAT_FIRST"));
    EXPECT_EQ(Values[1]->MailMergeItemType, TZOLTMailMergeItemType::sitUser);
    Values[0]->StrValue = QStringLiteral("Zoë\r\nJosé\nÅsa");
    QTextDocument Part;
    TRVStyle Style;
    LoadPlainText(Part, Style, QStringLiteral("Sehr geehrte"));
    Values[1]->Stream->WriteBytes(SaveRVF(Part, Style));
    Values[2]->StrValue = QStringLiteral("Verschachtelt");
    Values.Remove(Values[3]);
    M->MergeValues(Values);

    const QTextDocument &Doc = *M->rveMain->document();
    EXPECT_TRUE(DocumentTokens(Doc).isEmpty());
    EXPECT_EQ(M->rveMain->PlainText().toStdString(),
              std::string("Dear Zoë\nJosé\nÅsa!\nSehr geehrte\n\n\nVerschachtelt\n\n<INVALID!>"))
        << "cells and the paragraphs around tables are lines of their own";
    for (const char *Line : {"Zoë", "José", "Åsa"}) {
        const QTextCursor At = Doc.find(QString::fromUtf8(Line));
        ASSERT_FALSE(At.isNull()) << Line;
        const TFontInfo &Look = M->rveMain->Style().TextStyle(TextStyleNo(At.charFormat()));
        EXPECT_EQ(Look.StyleName, QStringLiteral("Mail Merge Item")) << Line;
        EXPECT_TRUE(Look.Protection & rvprModifyProtect) << Line << " is in the token's style";
    }
    EXPECT_EQ(Doc.find(QStringLiteral("José")).block().text(), QStringLiteral("José"))
        << "later lines are paragraphs of their own";

    TMemoryStream Merged1, Merged2;
    M->SaveMergedToStreams(Merged1, Merged2);
    EXPECT_FALSE(Merged2.Bytes().contains("MailMergeItems"));
    EXPECT_THROW(M->SaveMergedTiffToStream(Merged1), Exception);
}
