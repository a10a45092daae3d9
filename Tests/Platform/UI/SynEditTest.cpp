/*
 * Exercises a plain text editor with line numbers, search and pluggable syntax highlighters,
 * through key and mouse events as well as direct calls. Each test gets its own shown and focused
 * editor, loads text into it and reads back the caret, the selection, the clipboard or the
 * colouring. Caret lines and columns count from 1, while the blocks and positions given to the
 * highlighter checks count from 0. Those checks read the formats from the text layout, where a Qt
 * syntax highlighter leaves them.
 */
#include "UiTestUtil.h"

#include "QStringPrinting.h"

#include "UI/SynEdit.h"

#include <QClipboard>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

// Holds the editor under test. Type sends the letter in the event's text with key code 0, so that
// ß or é arrive too; control keys go through Key.
class SynEdit : public ::testing::Test {
protected:
    void SetUp() override {
        ShowActive(Edit);
        Edit.setFocus();
    }
    void Key(int K, Qt::KeyboardModifiers M = Qt::NoModifier) {
        QTest::keyClick(&Edit, Qt::Key(K), M);
    }
    void Type(const QString &Text) {
        for (QChar C : Text) {
            QKeyEvent Press(QEvent::KeyPress, 0, Qt::NoModifier, QString(C));
            QApplication::sendEvent(&Edit, &Press);
        }
    }
    TSynEdit Edit;
};

// The format the highlighter gave the character at Position of block Block.
QTextCharFormat FormatAt(const TSynEdit &Edit, int Block, int Position) {
    const QTextBlock B = Edit.document()->findBlockByNumber(Block);
    // A highlighter's formats are laid over the text and are not part of the document's own
    // character formats, so a QTextCursor would not report them.
    for (const QTextLayout::FormatRange &R : B.layout()->formats())
        if (Position >= R.start && Position < R.start + R.length)
            return R.format;
    // A character without highlighting gets an empty format.
    return {};
}

} // namespace

TEST_F(SynEdit, ReadOnlyTextTakesNoTypingButTheCaretSelectionAndCopyWork) {
    const QString Text = QStringLiteral("Größe 1\r\nzweite Zeile ü\r\n");
    // Set before the text is loaded, which shows that read-only refuses the user's keys but not
    // SetText.
    Edit.SetReadOnly(true);
    Edit.SetText(Text);
    Type(QStringLiteral("xé"));
    Key(Qt::Key_Delete);
    // Line ends are read as CR LF and given back as LF alone.
    EXPECT_EQ(Edit.Text(), QStringLiteral("Größe 1\nzweite Zeile ü\n"));

    QStringList Status;
    Edit.OnStatusChange = [&] { Status << Edit.CaretXYText(); };
    Key(Qt::Key_Down);
    Key(Qt::Key_End);
    EXPECT_EQ(Edit.CaretXYText(), QStringLiteral("2:15"));
    EXPECT_EQ(Status.last(), QStringLiteral("2:15"));

    // Empties the clipboard, so the text found below can only come from this copy.
    QApplication::clipboard()->clear();
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Größe 1\nzweite Zeile ü\n"));

    // Shift and the arrows select part of a line; the commands copy that.
    Key(Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 5; ++i)
        Key(Qt::Key_Right, Qt::ShiftModifier);
    Edit.CopyToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Größe"));
}

TEST_F(SynEdit, AMouseClickPutsTheCaretAndTheGutterMakesRoomForTheLineNumbers) {
    QStringList Lines;
    for (int i = 1; i <= 12; ++i)
        Lines << QStringLiteral("line %1").arg(i);
    Edit.SetText(Lines.join(u'\n'));
    const int Narrow = Edit.GutterWidth();
    // The text area starts at or right of the gutter's edge, so the numbers do not cover the text.
    EXPECT_GE(Edit.viewport()->geometry().left(), Narrow);

    QTextCursor Third(Edit.document()->findBlockByNumber(2));
    Third.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 4);
    const QPoint At = Edit.cursorRect(Third).center();
    QTest::mouseClick(Edit.viewport(), Qt::LeftButton, Qt::NoModifier, At);
    EXPECT_EQ(Edit.CaretY(), 3);
    EXPECT_EQ(Edit.CaretX(), 5);

    Lines.clear();
    for (int i = 1; i <= 12000; ++i)
        Lines << QString::number(i);
    Edit.SetText(Lines.join(u'\n'));
    EXPECT_GT(Edit.GutterWidth(), Narrow) << "five digits need more room than three";
    EXPECT_GE(Edit.viewport()->geometry().left(), Edit.GutterWidth());
    Edit.SetGutterVisible(false);
    EXPECT_EQ(Edit.GutterWidth(), 0);
}

TEST_F(SynEdit, SearchGoesForwardFromTheCaretIgnoringCase) {
    Edit.SetReadOnly(true);
    Edit.SetText(QStringLiteral("Alpha beta\nBETA gamma\nÄrger ärger"));
    ASSERT_TRUE(Edit.SearchForward(QStringLiteral("beta")));
    // "beta" fills columns 7 to 10 and the caret ends up behind it, in column 11. The next search
    // goes on from there and does not find the same word again.
    EXPECT_EQ(Edit.CaretXYText(), QStringLiteral("1:11"));
    ASSERT_TRUE(Edit.SearchForward(QStringLiteral("beta")));
    EXPECT_EQ(Edit.textCursor().selectedText(), QStringLiteral("BETA"));
    EXPECT_FALSE(Edit.SearchForward(QStringLiteral("beta")));
    EXPECT_EQ(Edit.textCursor().selectedText(), QStringLiteral("BETA")) << "the caret stays";
    ASSERT_TRUE(Edit.SearchForward(QStringLiteral("ärger")));
    // Ignoring case holds for letters outside ASCII too, so the capitalised word, which comes
    // first, is the match.
    EXPECT_EQ(Edit.textCursor().selectedText(), QStringLiteral("Ärger"));
    // An empty search text finds nothing, rather than matching at the caret.
    EXPECT_FALSE(Edit.SearchForward(QString()));
}

TEST_F(SynEdit, SpecialCharactersStayShownAcrossLoads) {
    Edit.SetShowSpecialChars(true);
    // Reads the flags from the document at each call, and both must be set for the answer to be
    // true.
    const auto Shown = [&] {
        const QTextOption::Flags F = Edit.document()->defaultTextOption().flags();
        return F.testFlag(QTextOption::ShowTabsAndSpaces) &&
               F.testFlag(QTextOption::ShowLineAndParagraphSeparators);
    };
    EXPECT_TRUE(Shown());
    Edit.SetText(QStringLiteral("a\tb c\n"));
    EXPECT_TRUE(Shown());
    Edit.SetShowSpecialChars(false);
    EXPECT_FALSE(Shown());
}

TEST_F(SynEdit, TheXMLHighlighterFollowsCommentsAndValuesOverLines) {
    TSynXMLSyn Syn;
    // The highlighter lives on the test's stack and is handed over by address, so the editor must
    // not delete it.
    Edit.SetHighlighter(&Syn);
    Edit.SetText(QStringLiteral("<?xml version=\"1.0\"?>\n"
                                "<a b=\"x\ny\">t &amp; <!-- one\ntwo --> u</a>"));
    using K = TSynXMLSyn::TTokenKind;
    const auto Is = [&](int Block, int Pos, K Kind) {
        // Compares the text colour alone, so two kinds drawn in one colour would count as the
        // same.
        return FormatAt(Edit, Block, Pos).foreground() == Syn.FormatOf(Kind).foreground();
    };
    EXPECT_TRUE(Is(0, 3, K::tkProcessing));
    EXPECT_TRUE(Is(1, 1, K::tkElement));
    EXPECT_TRUE(Is(1, 3, K::tkAttribute));
    EXPECT_TRUE(Is(1, 6, K::tkValue));
    EXPECT_TRUE(Is(2, 0, K::tkValue)) << "the value goes on on the next line";
    EXPECT_TRUE(Is(2, 5, K::tkEntity));
    EXPECT_TRUE(Is(3, 1, K::tkComment)) << "so does the comment";
    // The comment closes at position 6 of "two --> u</a>", so the u at 8 is text again and the
    // slash at 10 a symbol.
    EXPECT_FALSE(Is(3, 8, K::tkComment));
    EXPECT_TRUE(Is(3, 10, K::tkSymbol));

    Edit.SetHighlighterEnabled(false);
    // Switching off detaches the highlighter from the document but does not forget it: switching
    // on attaches the same one again.
    EXPECT_EQ(Syn.document(), nullptr);
    Edit.SetHighlighterEnabled(true);
    EXPECT_EQ(Syn.document(), Edit.document());
}

TEST_F(SynEdit, TheSQLHighlighterKnowsKeyWordsInAnyCaseStringsAndCommentsOverLines) {
    TSynSQLSyn Syn;
    Edit.SetHighlighter(&Syn);
    Edit.SetText(QStringLiteral("select Name, 'it''s\nstill' FROM t -- note\n"
                                "/* one\ntwo */ WHERE x = 42 AND \"Größe\" <> 1"));
    using K = TSynSQLSyn::TTokenKind;
    const auto Is = [&](int Block, int Pos, K Kind) {
        // Compares the whole format, so weight and slant count as well as colour.
        return FormatAt(Edit, Block, Pos) == Syn.FormatOf(Kind);
    };
    EXPECT_TRUE(Is(0, 0, K::tkKey));
    EXPECT_TRUE(Is(0, 7, K::tkText)) << "a name is no key word";
    // The string opens at 13 and is still open at the end of the line, doubled quote included.
    EXPECT_TRUE(Is(0, 14, K::tkString));
    EXPECT_TRUE(Is(1, 2, K::tkString)) << "the string goes on on the next line";
    EXPECT_TRUE(Is(1, 7, K::tkKey));
    EXPECT_TRUE(Is(1, 18, K::tkComment));
    EXPECT_TRUE(Is(3, 1, K::tkComment)) << "so does the block comment";
    EXPECT_TRUE(Is(3, 7, K::tkKey));
    EXPECT_TRUE(Is(3, 17, K::tkNumber));
    EXPECT_TRUE(Is(3, 26, K::tkIdentifier));
}

TEST_F(SynEdit, ThePascalHighlighterKnowsItsThreeCommentsAndKeepsTheStateOverLines) {
    TSynPasSyn Syn;
    Edit.SetHighlighter(&Syn);
    Edit.SetText(QStringLiteral("Begin // Größe\n{ a\nb } x := 'it''s'; (* c\nd *) END;"));
    using K = TSynPasSyn::TTokenKind;
    const auto Is = [&](int Block, int Pos, K Kind) {
        return FormatAt(Edit, Block, Pos) == Syn.FormatOf(Kind);
    };
    EXPECT_TRUE(Is(0, 0, K::tkKey));
    EXPECT_TRUE(Is(0, 9, K::tkComment));
    EXPECT_TRUE(Is(1, 2, K::tkComment));
    EXPECT_TRUE(Is(2, 0, K::tkComment)) << "the brace comment runs on";
    // The brace closes at 2, so the x at 4 is plain text again.
    EXPECT_TRUE(Is(2, 4, K::tkText));
    EXPECT_TRUE(Is(2, 12, K::tkString)) << "a doubled quote stays in the string";
    // The second block comment opens at the end of the line before and closes at 3, which frees
    // END at 5 to be a key word.
    EXPECT_TRUE(Is(3, 1, K::tkComment));
    EXPECT_TRUE(Is(3, 5, K::tkKey));
}
