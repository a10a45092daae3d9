/*
 * Drives a rich text editor with synthetic key events and direct calls, then compares its plain
 * text, tokens, style numbers and a log of item actions with literal values. Input goes in through
 * the fixture's key helpers, and the editor answers through a callback that appends lines such as
 * "inserted 10000" to the log. Undo, redo and clipboard state carry over from step to step, so the
 * order of steps within a test is part of what it checks. Positions count from 0, and a cursor's
 * character format describes the character before it, so character n is read at position n + 1.
 */
#include "UiTestUtil.h"

#include "QStringPrinting.h"

#include "RichText/RVItem.h"
#include "UI/RichViewEdit.h"

#include <QClipboard>
#include <QMimeData>
#include <QTextBlock>
#include <QTextTable>

#include <gtest/gtest.h>

namespace {

// An editor with the letter sheet (style 1 is the protected token style) and a log of the
// item actions.
class RichViewEdit : public ::testing::Test {
protected:
    void SetUp() override {
        // The two pushed styles get the numbers 1 and 2, because the sheet already holds a style 0
        // for plain text. The tests use these numbers as literals, so a style pushed earlier or in
        // between would shift them.
        TRVStyle S;
        TFontInfo Token;
        Token.StyleName = QStringLiteral("Mail Merge Item");
        Token.Protection = rvprModifyProtect | rvprConcateProtect | rvprDoNotAutoSwitch;
        S.TextStyles.push_back(Token);
        TFontInfo Bold;
        Bold.StyleName = QStringLiteral("Heading");
        Bold.Bold = true;
        S.TextStyles.push_back(Bold);
        Edit.SetStyle(S);
        Edit.OnItemAction = [this](TRVItemAction A, int Tag) {
            // The action's integer value picks the name, so this order must follow the enum, and a
            // new action needs its name here before it can be logged.
            static const char *Names[] = {"inserted", "moved", "destroyed"};
            Actions << QStringLiteral("%1 %2").arg(QLatin1String(Names[int(A)])).arg(Tag);
        };
        // Qt gives a widget the keyboard focus only while its window is active, so showing comes
        // before setFocus.
        ShowActive(Edit);
        Edit.setFocus();
    }
    void Key(int K, Qt::KeyboardModifiers M = Qt::NoModifier) {
        QTest::keyClick(&Edit, Qt::Key(K), M);
    }
    // Key presses as a keyboard layout sends them, non-ASCII letters included.
    void Type(const QString &Text, QWidget *Target = nullptr) {
        for (QChar C : Text) {
            // The letter travels in the event's text and the key code stays 0, which works for
            // letters such as é that a plain key code would not describe. Tab is the exception: it
            // gets its real code, so that it arrives as the Tab key.
            QKeyEvent Press(QEvent::KeyPress, C == u'\t' ? Qt::Key_Tab : 0, Qt::NoModifier,
                            QString(C));
            QApplication::sendEvent(Target ? Target : &Edit, &Press);
            QKeyEvent Release(QEvent::KeyRelease, Press.key(), Qt::NoModifier, QString(C));
            QApplication::sendEvent(Target ? Target : &Edit, &Release);
        }
    }
    void Keys(QKeySequence::StandardKey Which) {
        // A standard key can have several bindings on a platform. This takes the first one, so the
        // tests follow the platform's own shortcut for undo, copy and the rest instead of naming
        // Ctrl combinations.
        const QKeyCombination C = QKeySequence(Which)[0];
        QTest::keyClick(&Edit, C.key(), C.keyboardModifiers());
    }
    // Reads the tokens from the document anew on each call, so a list kept across an edit is out
    // of date.
    QList<TRVTokenInfo> Tokens() const { return DocumentTokens(*Edit.document()); }
    TRichViewEdit Edit;
    QStringList Actions;
};

} // namespace

TEST_F(RichViewEdit, TypingBesideATokenLeavesItWhole) {
    Type(QStringLiteral("Dear "));
    Edit.InsertToken(QStringLiteral("<Name>"), 1, 10000);
    Type(QStringLiteral("\u00e9t\u00e9"));
    Key(Qt::Key_Left);
    Key(Qt::Key_Left);
    Key(Qt::Key_Left);
    // The first three steps pass the three typed letters and this fourth one passes the whole
    // token, which puts the caret at position 5, between "Dear " and "<Name>". If the caret could
    // stop inside the token, the x below would land in its text.
    Key(Qt::Key_Left);
    Type(QStringLiteral("x"));
    Key(Qt::Key_Tab);
    EXPECT_EQ(Edit.PlainText(), QStringLiteral("Dear x\t<Name>\u00e9t\u00e9"));
    const auto T = Tokens();
    ASSERT_EQ(T.size(), 1);
    EXPECT_EQ(T[0].Tag, 10000);
    EXPECT_EQ(T[0].Text, QStringLiteral("<Name>"));
    // Typed text takes a usable style, never the token's.
    QTextCursor C(Edit.document());
    // characterCount includes the closing paragraph mark, so one less is the end of the text: 16
    // characters here, position 16, and the format read is that of the last é.
    C.setPosition(Edit.document()->characterCount() - 1);
    EXPECT_EQ(TextStyleNo(C.charFormat()), 0);
    EXPECT_FALSE(IsToken(C.charFormat()));
    // One entry proves that typing on both sides of the token neither removed nor reinserted it.
    EXPECT_EQ(Actions, QStringList{QStringLiteral("inserted 10000")});
}

TEST_F(RichViewEdit, DeletingUndoingAndRedoingATokenTellsWhereItWent) {
    Type(QStringLiteral("To "));
    Edit.InsertToken(QStringLiteral("<Name>"), 1, 10000);
    // Drops the entry of the insertion, so the log below starts with the deletion.
    Actions.clear();
    // One Backspace takes the whole token, not its closing bracket alone. The token is then held
    // by the undo list, which the log calls "moved"; undo logs "inserted" and redo "moved" again.
    Key(Qt::Key_Backspace);
    EXPECT_TRUE(Tokens().isEmpty());
    Keys(QKeySequence::Undo);
    ASSERT_EQ(Tokens().size(), 1);
    Keys(QKeySequence::Redo);
    EXPECT_TRUE(Tokens().isEmpty());
    EXPECT_EQ(Actions, (QStringList{QStringLiteral("moved 10000"), QStringLiteral("inserted 10000"),
                                    QStringLiteral("moved 10000")}));
    Actions.clear();
    // With the undo list gone nothing can bring the token back, and this is the moment it counts
    // as destroyed.
    Edit.ClearUndo();
    EXPECT_EQ(Actions, QStringList{QStringLiteral("destroyed 10000")});
}

TEST_F(RichViewEdit, ATokenOnlyARedoCouldBringBackIsDestroyedByANewEdit) {
    Edit.InsertToken(QStringLiteral("<Name>"), 1, 10001);
    Keys(QKeySequence::Undo);
    // After the undo the token exists only for a redo. Typing discards the redo steps, and the
    // token with them, so the log ends with "destroyed".
    Type(QStringLiteral("a"));
    EXPECT_EQ(Actions, (QStringList{QStringLiteral("inserted 10001"), QStringLiteral("moved 10001"),
                                    QStringLiteral("destroyed 10001")}));
}

TEST_F(RichViewEdit, ATokenOnTheUndoListOutlivesNewEditsUntilCleared) {
    Edit.InsertToken(QStringLiteral("<Date>"), 1, 10002);
    Key(Qt::Key_Backspace);
    // In contrast to a token held for redo, this one sits on the undo list, which new typing
    // extends rather than discards. No "destroyed" may appear yet.
    Type(QStringLiteral("bc"));
    EXPECT_EQ(Actions,
              (QStringList{QStringLiteral("inserted 10002"), QStringLiteral("moved 10002")}));
    Actions.clear();
    // Clear empties the undo list along with the text, so the token held there is destroyed.
    Edit.Clear();
    EXPECT_EQ(Actions, QStringList{QStringLiteral("destroyed 10002")});
    EXPECT_EQ(Edit.PlainText(), QString());
}

TEST_F(RichViewEdit, CopyAndPasteKeepTheTag) {
    Type(QStringLiteral("Hi "));
    Edit.InsertToken(QStringLiteral("<Name>"), 1, 10000);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    // The first step to the left selects the whole token and the second adds the space before it,
    // which gives the seven characters " <Name>" on the clipboard.
    Key(Qt::Key_Left, Qt::ShiftModifier);
    Keys(QKeySequence::Copy);
    const QMimeData *Data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(Data);
    EXPECT_TRUE(Data->hasFormat(TRichViewEdit::RVFMimeType));
    EXPECT_EQ(Data->text(), QStringLiteral(" <Name>"));
    // Drops the selection and puts the caret at the end. Without it the paste would replace the
    // very text that was copied, and one token would be left instead of two.
    Key(Qt::Key_End);
    Keys(QKeySequence::Paste);
    auto T = Tokens();
    ASSERT_EQ(T.size(), 2);
    EXPECT_EQ(T[1].Tag, 10000);
    EXPECT_EQ(Edit.PlainText(), QStringLiteral("Hi <Name> <Name>"));

    // Into another editor, its sheet gets the token's style.
    TRichViewEdit Other;
    ShowActive(Other);
    Other.setFocus();
    // Keys sends to the fixture's editor, so the shortcut for the second editor is built here by
    // hand.
    const QKeyCombination Paste = QKeySequence(QKeySequence::Paste)[0];
    QTest::keyClick(&Other, Paste.key(), Paste.keyboardModifiers());
    T = DocumentTokens(*Other.document());
    ASSERT_EQ(T.size(), 1);
    EXPECT_EQ(T[0].Tag, 10000);
    // The token's style number counts in the second editor's own sheet and need not be 1, so the
    // style is compared by name.
    EXPECT_EQ(Other.Style().TextStyle(T[0].StyleNo).StyleName, QStringLiteral("Mail Merge Item"));

    // Cut moves it to the undo list.
    Actions.clear();
    Edit.selectAll();
    Keys(QKeySequence::Cut);
    // The text holds the original and the pasted token, both with tag 10000, and each is logged
    // for itself.
    EXPECT_EQ(Actions, (QStringList{QStringLiteral("moved 10000"), QStringLiteral("moved 10000")}));
}

TEST_F(RichViewEdit, ProtectedTextIsKeptAndPastedRtfAndTextAreRead) {
    Edit.InsertText(QStringLiteral("ab"));
    Edit.selectAll();
    // Style 1 carries the protection flags, so from here on "ab" can be neither deleted nor typed
    // into.
    Edit.ApplyTextStyle(1);
    Key(Qt::Key_End);
    Key(Qt::Key_Backspace);
    // Puts the caret between a and b, where both neighbours are protected and the x has to be
    // refused.
    Key(Qt::Key_Left);
    Type(QStringLiteral("x"));
    EXPECT_EQ(Edit.PlainText(), QStringLiteral("ab"));

    // Protection stops the keys but not Clear: the pasted text below stands alone, without "ab".
    Edit.Clear();
    auto *Rtf = new QMimeData; // the clipboard takes it
    // The first of the two spaces after \b0 only ends the control word and the second is text, so
    // the result is "Bold plain" with a single space.
    Rtf->setData(QStringLiteral("text/rtf"),
                 "{\\rtf1{\\fonttbl{\\f0 Courier;}}\\f0\\b Bold\\b0  plain}");
    QApplication::clipboard()->setMimeData(Rtf);
    Keys(QKeySequence::Paste);
    EXPECT_EQ(Edit.PlainText(), QStringLiteral("Bold plain"));
    QTextCursor C(Edit.document());
    // Position 1 reads the format of the B, the first character of the bold run.
    C.setPosition(1);
    EXPECT_EQ(Edit.Style().TextStyle(TextStyleNo(C.charFormat())).FontName,
              QStringLiteral("Courier"));
    EXPECT_TRUE(Edit.Style().TextStyle(TextStyleNo(C.charFormat())).Bold);
}

TEST_F(RichViewEdit, TheFontBoxesFollowTheCurrentStyle) {
    int Changes = 0;
    Edit.OnCurTextStyleChanged = [&] { ++Changes; };
    Type(QStringLiteral("plain"));
    Edit.SetCurTextStyleNo(2);
    Type(QStringLiteral("BOLD"));
    // Choosing style 2 counts once. Typing in the style that is already current adds nothing,
    // before or after the choice.
    EXPECT_EQ(Changes, 1);
    Key(Qt::Key_Home);
    EXPECT_EQ(Edit.CurTextStyleNo(), 0);
    EXPECT_EQ(Changes, 2);
    Key(Qt::Key_End);
    EXPECT_EQ(Edit.CurTextStyleNo(), 2);
    // Nothing is selected, so this changes the style for text typed next. The new style builds on
    // the current style 2, which is why it is still bold below.
    Edit.ApplyFontName(QStringLiteral("Courier New"));
    const int Added = Edit.CurTextStyleNo();
    EXPECT_EQ(Edit.Style().TextStyle(Added).FontName, QStringLiteral("Courier New"));
    EXPECT_TRUE(Edit.Style().TextStyle(Added).Bold);
}

TEST_F(RichViewEdit, MisspelledWordsAreMarkedAndReadOnlyRefusesTyping) {
    Edit.SetWordAcceptable([](const QString &W) { return W != QLatin1String("teh"); });
    Type(QStringLiteral("see teh caf\u00e9's menu"));
    // In "see teh" the e of "teh" is at 5 and the middle e of "see" is at 1. Position 10 is the f
    // of the accented word, which the predicate accepts.
    EXPECT_TRUE(Edit.IsMisspelledAt(5));
    EXPECT_FALSE(Edit.IsMisspelledAt(1));
    EXPECT_FALSE(Edit.IsMisspelledAt(10));
    const QByteArray Stored = Edit.SaveRVF();
    // Loads the editor's own output back, so the second save must match the first byte for byte.
    Edit.LoadRVF(Stored);
    EXPECT_EQ(Edit.SaveRVF(), Stored) << "the marks never reach the stored form";
    Edit.setReadOnly(true);
    Type(QStringLiteral("more"));
    EXPECT_EQ(Edit.PlainText(), QStringLiteral("see teh caf\u00e9's menu"));
}

TEST_F(RichViewEdit, SearchOptionsAndReplacingInTheRunsOwnStyle) {
    Type(QStringLiteral("Öl öl ölig "));
    Edit.InsertToken(QStringLiteral("<öl>"), 1, 10000);
    const struct {
        int Options;
        int From;
        QList<int> Starts;
    } Cases[] = {{0, 0, {0, 3, 6}},
                 {rvsoMatchCase, 0, {3, 6}},
                 {rvsoWholeWord, 0, {0, 3}},
                 {rvsoUp | rvsoMatchCase, 10, {6, 3}}};
    for (const auto &Case : Cases) {
        QTextCursor C(Edit.document());
        C.setPosition(Case.From);
        // The search starts from the caret, so each case sets its own starting point.
        Edit.setTextCursor(C);
        QList<int> Starts;
        // Each hit becomes the selection, from which the next search goes on. The loop ends
        // because the search stops at the end of the text and does not wrap round.
        while (Edit.SearchText(QStringLiteral("öl"), Case.Options))
            Starts << Edit.textCursor().selectionStart();
        EXPECT_EQ(Starts, Case.Starts) << Case.Options;
    }
    // Bold runs stay bold; the token is not text and keeps its tag.
    QTextCursor C(Edit.document());
    C.setPosition(3);
    C.setPosition(5, QTextCursor::KeepAnchor);
    Edit.setTextCursor(C);
    Edit.ApplyTextStyle(2);
    // Both whole words are replaced although the selection covers just the second, so neither the
    // caret nor the selection limits the call.
    EXPECT_EQ(Edit.ReplaceAll(QStringLiteral("öl"), QStringLiteral("Wasser"), rvsoWholeWord), 2);
    EXPECT_EQ(Edit.PlainText(), QStringLiteral("Wasser Wasser ölig <öl>"));
    // The second "Wasser" starts at 7, so position 8 reads its first letter, which took the place
    // of bold text. Position 2 reads the first word, which was plain.
    C.setPosition(8);
    EXPECT_EQ(TextStyleNo(C.charFormat()), 2);
    C.setPosition(2);
    EXPECT_EQ(TextStyleNo(C.charFormat()), 0);
    EXPECT_EQ(Tokens().size(), 1);
    // A single undo takes back both replacements, so the whole call is one step.
    Edit.Undo();
    EXPECT_EQ(Edit.PlainText(), QStringLiteral("Öl öl ölig <öl>"));
    EXPECT_EQ(Actions, QStringList{QStringLiteral("inserted 10000")});
}

TEST_F(RichViewEdit, RestylingASelectionKeepsEachRunsOwnLook) {
    Type(QStringLiteral("Kopf "));
    Edit.selectAll();
    Edit.ApplyTextStyle(2); // bold heading
    Key(Qt::Key_End);
    // The caret stands behind bold text; without this line "Text " would continue in style 2 and
    // there would be no plain run to compare.
    Edit.SetCurTextStyleNo(0);
    Type(QStringLiteral("Text "));
    Edit.InsertToken(QStringLiteral("<Name>"), 1, 10000);
    Edit.selectAll();
    Edit.ApplyFontSize(14);
    // Works on the size just set, 14 + 1 = 15, in both runs.
    Edit.GrowFont(1);
    Edit.ApplyFontName(QStringLiteral("Courier"));
    auto LookAt = [this](int Position) {
        QTextCursor C(Edit.document());
        // Character 0 is the K of the heading and 6 the e of "Text ", so the two numbers used
        // below fall inside different runs.
        C.setPosition(Position + 1);
        return Edit.Style().TextStyle(TextStyleNo(C.charFormat()));
    };
    EXPECT_TRUE(LookAt(0).Bold) << "the heading stays bold";
    EXPECT_FALSE(LookAt(6).Bold);
    for (int At : {0, 6}) {
        EXPECT_EQ(LookAt(At).Size, 15);
        EXPECT_EQ(LookAt(At).FontName, QStringLiteral("Courier"));
    }
    EXPECT_EQ(Tokens()[0].StyleNo, 1) << "a token keeps its own style";
    // Takes back the font name alone. The size stays 15, so the earlier two changes are steps of
    // their own.
    Keys(QKeySequence::Undo);
    EXPECT_EQ(LookAt(0).FontName, QStringLiteral("Arial"));
    EXPECT_EQ(LookAt(0).Size, 15) << "each change is one step";
}

TEST_F(RichViewEdit, ListsAndLinesTravelThroughTheClipboard) {
    Type(QStringLiteral("Größe"));
    Edit.ToggleList(false);
    Key(Qt::Key_Return);
    Type(QStringLiteral("Gewicht"));
    Key(Qt::Key_Return);
    // Return has opened an empty third item; toggling again takes it out of the list, so the line
    // that follows is not numbered.
    Edit.ToggleList(false);
    Edit.InsertHorizontalLine();
    Edit.selectAll();
    Keys(QKeySequence::Copy);
    // Leaves the selection, so that "Ende" is typed after the copied text and not over it.
    Key(Qt::Key_End, Qt::ControlModifier);
    Type(QStringLiteral("Ende"));
    Key(Qt::Key_Return);
    Keys(QKeySequence::Paste);
    // A pasted list starts a list of its own.
    EXPECT_EQ(Edit.PlainText().split(u'\n', Qt::SkipEmptyParts),
              QStringLiteral("1. Größe|2. Gewicht|--------------------|Ende|1. Größe|2. Gewicht|"
                             "--------------------")
                  .split(u'|'));
}

TEST_F(RichViewEdit, TableRowsColumnsAndCellsChangeAsOneStepEach) {
    Edit.InsertTable(2, 2);
    Type(QStringLiteral("a1"));
    // The pointer is used until the table is deleted at the end, and must not be touched after
    // that.
    QTextTable *T = Edit.CurTable();
    ASSERT_TRUE(T);
    EXPECT_TRUE(Edit.TableInsertRows(true));
    EXPECT_TRUE(Edit.TableInsertColumns(false));
    EXPECT_EQ(T->rows(), 3);
    EXPECT_EQ(T->columns(), 3);
    // The new row went below the caret's cell and the new column to its left, so "a1" moved from
    // column 0 to column 1 and stayed in row 0.
    EXPECT_EQ(T->cellAt(0, 1).firstCursorPosition().block().text(), QStringLiteral("a1"));
    // New cells are in the editor's styles, numbered against its sheet.
    EXPECT_TRUE(T->cellAt(1, 0).firstCursorPosition().blockFormat().hasProperty(RVProp::ParaNo));
    EXPECT_FALSE(Edit.TableMergeCells()) << "one cell is nothing to merge";
    QTextCursor Cells = T->cellAt(0, 0).firstCursorPosition();
    // A selection from the first to the third cell of row 0 makes the merged cell span three
    // columns.
    Cells.setPosition(T->cellAt(0, 2).firstCursorPosition().position(), QTextCursor::KeepAnchor);
    Edit.setTextCursor(Cells);
    EXPECT_TRUE(Edit.TableMergeCells());
    EXPECT_EQ(T->cellAt(0, 0).columnSpan(), 3);
    Edit.setTextCursor(T->cellAt(0, 0).firstCursorPosition());
    EXPECT_TRUE(Edit.TableSplitCell());
    EXPECT_EQ(T->cellAt(0, 0).columnSpan(), 1);
    // Undoes the split and leaves the merge in place, so the span is back at 3 and not at 1.
    Keys(QKeySequence::Undo);
    EXPECT_EQ(T->cellAt(0, 0).columnSpan(), 3);
    Edit.setTextCursor(T->cellAt(2, 0).firstCursorPosition());
    EXPECT_TRUE(Edit.TableDeleteRows());
    EXPECT_EQ(T->rows(), 2);
    Edit.setTextCursor(T->cellAt(1, 1).firstCursorPosition());
    EXPECT_TRUE(Edit.TableDeleteColumns());
    EXPECT_EQ(T->columns(), 2);
    // Every row: the table goes, and nothing is left to change.
    QTextCursor All = T->cellAt(0, 0).firstCursorPosition();
    All.setPosition(T->cellAt(1, 1).lastCursorPosition().position(), QTextCursor::KeepAnchor);
    Edit.setTextCursor(All);
    EXPECT_TRUE(Edit.TableDeleteRows());
    EXPECT_FALSE(Edit.CurTable());
    // With the table gone the caret is in no table, and the command answers false instead of
    // changing something.
    EXPECT_FALSE(Edit.TableInsertRows(true));
}
