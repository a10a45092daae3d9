// The text file viewer: 8-bit text shown read-only, one line per line, under the caller's
// caption.

#include "ZOLTEditorTestSupport.h"

#include "uTextFileViewer.h"

#include "UI/RichViewEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace {

// Opens the viewer as its callers do and reads the editor back block by block, which shows how the
// line breaks were understood.
class TextFileViewerTest : public ZOLTEditorTest {
protected:
    TfrmTextFileViewer *NewViewer() {
        return TfrmZOLTForm::Create<TfrmTextFileViewer>(&Application());
    }
    // One string per text block; the block after the last is invalid and ends the loop. An empty
    // document still has one block and gives a single empty string, not an empty list.
    static QStringList Lines(const TRichViewEdit &Edit) {
        QStringList Result;
        for (QTextBlock B = Edit.document()->begin(); B.isValid(); B = B.next())
            Result << B.text();
        return Result;
    }
};

} // namespace

// The editor is made on the first OpenPlainText, so it is null before that. Empty text must still
// create it, read-only and in plain text format.
TEST_F(TextFileViewerTest, EmptyTextOpensAnEmptyReadOnlyEditorUnderTheCaption) {
    TfrmTextFileViewer *Form = NewViewer();
    EXPECT_EQ(Form->Caption(), QString());
    EXPECT_EQ(Form->RichEditSubform(), nullptr);
    Form->OpenPlainText(QByteArray(), QStringLiteral("Claim file 271"), Main);
    EXPECT_EQ(Form->Caption(), QStringLiteral("Claim file 271"));
    ASSERT_NE(Form->RichEditSubform(), nullptr);
    EXPECT_TRUE(Form->RichEditSubform()->IsEmpty());
    EXPECT_TRUE(Form->RichEditSubform()->ReadOnly());
    EXPECT_EQ(Form->RichEditSubform()->Format(), TZOLTRichViewEditSubformFormat::rvfPlainText);
    EXPECT_TRUE(Form->isVisible());
}

TEST_F(TextFileViewerTest, CrLfLinesShowOneByOneAndTheUserCannotChangeThem) {
    TfrmTextFileViewer *Form = NewViewer();
    // The byte DC must show as Ü, and each CR LF must end one line: a second break would add blank
    // lines to the list, and a CR left over would make the texts differ.
    Form->OpenPlainText("ISA*00~\r\nNM1*IL*1*M\xDCLLER~\r\nSE*2~", QStringLiteral("EDI"), Main);
    TRichViewEdit &Edit = *Form->RichEditSubform()->rveMain;
    const QStringList Expected{QStringLiteral("ISA*00~"), QStringLiteral("NM1*IL*1*MÜLLER~"),
                               QStringLiteral("SE*2~")};
    EXPECT_EQ(Lines(Edit), Expected);

    QApplication::setActiveWindow(Form);
    Edit.setFocus();
    // The caret goes to the end so that Backspace would have a character to delete if the editor
    // let it.
    Edit.moveCursor(QTextCursor::End);
    for (QChar C : QStringLiteral("xé")) {
        QKeyEvent Press(QEvent::KeyPress, 0, Qt::NoModifier, QString(C));
        QApplication::sendEvent(&Edit, &Press);
    }
    QTest::keyClick(&Edit, Qt::Key_Backspace);
    QTest::keyClick(&Edit, Qt::Key_Return);
    EXPECT_EQ(Lines(Edit), Expected);
    // The keys must not even set the modified flag, not just leave the text alone.
    EXPECT_FALSE(Form->RichEditSubform()->Modified());

    // Copying still works.
    QApplication::clipboard()->clear();
    QTest::keyClick(&Edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&Edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().split(u'\n'), Expected);

    // Opened again, the same editor shows the new text.
    TfrmZOLTRichViewEditSubform *Editor = Form->RichEditSubform();
    Form->OpenPlainText("second", QStringLiteral("Again"), Main);
    EXPECT_EQ(Form->RichEditSubform(), Editor);
    // Counting the children catches a second editor added beside the first, which the pointer
    // check alone would miss.
    EXPECT_EQ(Form->findChildren<TfrmZOLTRichViewEditSubform *>().size(), 1);
    EXPECT_EQ(Lines(*Editor->rveMain), QStringList(QStringLiteral("second")));
    EXPECT_EQ(Form->Caption(), QStringLiteral("Again"));
}
