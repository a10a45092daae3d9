/*
 * Drives the mail merge expression editor form through its real widgets and checks what ends up in
 * the expression behind it. Each test opens the form on a shared expression, whose text holds
 * tokens such as {Nachname} and whose TokenToItems list gives the tags of those tokens in text
 * order. A tag is the UniqueID of an inserted item, which in turn names a data field by its
 * MailMergeItemID. Edits live in the form until OK writes text, tags and items back together;
 * Cancel drops them.
 */
#include "uMailMergeExpressionEditor.h"
#include "uZOLTMailMergeInclude.h"

#include "QStringPrinting.h"
#include "RichTextTyping.h"

#include "RichText/RVItem.h"
#include "RTL/Strings.h"
#include "UI/Forms.h"
#include "UI/RichViewEdit.h"

#include "KelButton.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class TTextExpression : public TZOLTMailMergeInsertedExpression {
public:
    void SetExpressionText(const QString &Text) override { FText = Text; }
    QString GetExpressionText() const override { return FText; }
    std::unique_ptr<TZOLTMailMergeInsertedExpression> Create() const override {
        return std::make_unique<TTextExpression>();
    }

private:
    QString FText;
};

// Stands in for the owning document: it hands out consecutive IDs from 20000, well apart from the
// 10001 the tests preset, and counts the change notifications.
class TDocument : public TInterfacedObject, public IZOLTMailMergeEditorIntf {
    KV_INTERFACES(TInterfacedObject, IZOLTMailMergeEditorIntf)

public:
    void OptionsModified(TObject *) override { ++Modified; }
    int GetNextID() override { return NextID++; }
    int NextID = 20000;
    int Modified = 0;
};

class MailMergeExpressionEditor : public ::testing::Test {
protected:
    void SetUp() override {
        Doc = NewInterfaced<TDocument>();
        // Doc is a plain pointer for reading the counters; DocRef holds the interface reference
        // for as long as the fixture lives.
        DocRef = Doc;
        for (const auto &[ID, Name] : {std::pair{"PAT_LAST", "Nachname"}, {"PAT_CITY", "Ort"}}) {
            auto *Item = new TZOLTMailMergeItem;
            Item->MailMergeItemID = QLatin1String(ID);
            Item->MailMergeItemName = QLatin1String(Name);
            MMItems.Add(Item);
        }
    }
    // Replaces the text and tags but leaves Expr.Items alone, so a test that needs an existing
    // item must add it before calling this.
    TfrmMailMergeExpressionEditor *Open(const QString &Text, const QStringList &TokenToItems) {
        Expr.SetExpressionText(Text);
        Expr.TokenToItems->Clear();
        for (const QString &L : TokenToItems)
            Expr.TokenToItems->Add(L);
        Editor = TfrmZOLTForm::Create<TfrmMailMergeExpressionEditor>(nullptr);
        Editor->Open(&Expr, &MMItems, Doc, nullptr);
        return Editor;
    }
    QList<int> Tags() const {
        QList<int> T;
        for (const TRVTokenInfo &I : DocumentTokens(*Editor->rveMain->document()))
            T << I.Tag;
        return T;
    }
    // No event loop runs here, so the form's deferred deletion is carried out by hand; only then
    // does the QPointer Editor turn null.
    void Close() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Index follows the order of MMItems: 0 is PAT_LAST, 1 is PAT_CITY. A failed ASSERT leaves
    // only this helper, and the calling test carries on.
    void AddItem(int Index) {
        auto *Entry = Editor->itmAddDataField->actions().value(Index);
        ASSERT_NE(Entry, nullptr);
        Entry->trigger();
    }

    TTextExpression Expr;
    TZOLTMailMergeItemList MMItems;
    TDocument *Doc = nullptr;
    TInterfacePtr<IZOLTMailMergeEditorIntf> DocRef;
    QPointer<TfrmMailMergeExpressionEditor> Editor;
};

} // namespace

TEST_F(MailMergeExpressionEditor, LinesOpenAsTextAndTaggedTokens) {
    struct Case {
        QString Text;
        QStringList TokenToItems;
        QString Shown;
        QList<int> Tags;
    };
    const QList<Case> Cases = {
        {QStringLiteral("{Nachname},"),
         {QStringLiteral("10001")},
         QStringLiteral("{Nachname},"),
         {10001}},
        {QStringLiteral("x"), {}, QStringLiteral("x"), {}},
        {QStringLiteral("Frau {Nachname}\n\n{Ort} ßü"),
         {QStringLiteral("7")},
         QStringLiteral("Frau {Nachname}\n\n{Ort} ßü"),
         {7, 0}},
        {QStringLiteral("{A} {B} {C}"),
         {QStringLiteral("3"), QStringLiteral("keine Zahl")},
         QStringLiteral("{A} {B} {C}"),
         {3, 0, 0}},
    };
    for (const Case &C : Cases) {
        TfrmMailMergeExpressionEditor *E = Open(C.Text, C.TokenToItems);
        EXPECT_EQ(E->Caption(), QStringLiteral("Expression Editor"));
        EXPECT_EQ(E->rveMain->PlainText(), C.Shown);
        EXPECT_EQ(Tags(), C.Tags) << C.Text.toStdString();
        for (const TRVTokenInfo &T : DocumentTokens(*E->rveMain->document()))
            EXPECT_EQ(T.StyleNo, 1);
        delete E;
    }
}

TEST_F(MailMergeExpressionEditor, OkStoresTheTextTheTagsAndTheItems) {
    TfrmMailMergeExpressionEditor *E = Open(QStringLiteral("An "), {});
    E->rveMain->setFocus();
    E->rveMain->moveCursor(QTextCursor::End);
    AddItem(0);
    TypeText(E->rveMain, QStringLiteral(" in "));
    AddItem(1);
    EXPECT_EQ(E->Items().Count(), 2);
    QTest::mouseClick(E->bbnOk, Qt::LeftButton);
    Close();
    EXPECT_FALSE(Editor);
    EXPECT_EQ(Expr.GetExpressionText(), QStringLiteral("An {Nachname} in {Ort}"));
    // The two insertions drew 20000 and 20001 from the document, and the tags are stored in the
    // order of the tokens in the text.
    EXPECT_EQ(Expr.TokenToItems->CommaText(), QStringLiteral("20000,20001"));
    ASSERT_EQ(Expr.Items->Count(), 2);
    EXPECT_EQ(Expr.Items->Items(0)->MailMergeItemID, QStringLiteral("PAT_LAST"));
    EXPECT_EQ(Expr.Items->Items(1)->UniqueID, 20001);
    // Two insertions and some typing still notify the document once.
    EXPECT_EQ(Doc->Modified, 1);
}

TEST_F(MailMergeExpressionEditor, CancelLeavesTheExpressionAsItWas) {
    auto *Kept = new TZOLTMailMergeInsertedItem;
    Kept->UniqueID = 10001;
    Kept->MailMergeItemID = QStringLiteral("PAT_LAST");
    // Must happen before Open, so that the token tagged 10001 has an item to belong to.
    Expr.Items->Add(Kept);
    TfrmMailMergeExpressionEditor *E =
        Open(QStringLiteral("{Nachname}"), {QStringLiteral("10001")});
    E->rveMain->moveCursor(QTextCursor::End);
    AddItem(0);
    AddItem(1);
    // Taking the first token away and back again keeps its item.
    E->rveMain->moveCursor(QTextCursor::Start);
    QTest::keyClick(E->rveMain, Qt::Key_Delete);
    // One kept item plus two added make 3; deleting the first token leaves 2, and undo brings the
    // count back to 3.
    EXPECT_EQ(E->Items().Count(), 2);
    E->rveMain->Undo();
    EXPECT_EQ(E->Items().Count(), 3);
    QTest::mouseClick(E->bbnCancel, Qt::LeftButton);
    Close();
    EXPECT_FALSE(Editor);
    EXPECT_EQ(Expr.GetExpressionText(), QStringLiteral("{Nachname}"));
    EXPECT_EQ(Expr.TokenToItems->CommaText(), QStringLiteral("10001"));
    ASSERT_EQ(Expr.Items->Count(), 1);
    // The same pointer, not just an equal item: the form's insertions and deletions never reached
    // the expression's own list.
    EXPECT_EQ(Expr.Items->Items(0), Kept);
    EXPECT_EQ(Doc->Modified, 0);
}

TEST_F(MailMergeExpressionEditor, PropertiesAreOfferedForAnItemWithAnOptionEditor) {
    // Only PAT_LAST gets an options ID; PAT_CITY stays without one and serves as the
    // counterexample at the end.
    MMItems.Items(0)->MailMergeItemOptionsUIID = QStringLiteral("DateFormat");
    auto *Kept = new TZOLTMailMergeInsertedItem;
    Kept->UniqueID = 10001;
    Kept->MailMergeItemID = QStringLiteral("PAT_LAST");
    Expr.Items->Add(Kept);
    TfrmMailMergeExpressionEditor *E =
        Open(QStringLiteral("Frau {Nachname}"), {QStringLiteral("10001")});
    QTest::keyClick(E->rveMain, Qt::Key_End);
    EXPECT_TRUE(E->itmProperties->isEnabled()) << "the caret just after the token";
    QTest::keyClick(E->rveMain, Qt::Key_Home);
    EXPECT_FALSE(E->itmProperties->isEnabled());
    QTest::keyClick(E->rveMain, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_TRUE(E->itmProperties->isEnabled()) << "the token in the selection";
    AddItem(1);
    EXPECT_FALSE(E->itmProperties->isEnabled()) << "an item without an option editor";
    delete E;
}
