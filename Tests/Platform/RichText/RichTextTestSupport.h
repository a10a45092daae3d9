/*
 * Builds sample rich text documents for tests and turns the table formats of a document into text
 * that can be compared. LetterStyle makes the style sheet, and the functions that fill a document
 * refer to its styles by index, so the order in which styles are appended matters. They write
 * through a QTextCursor into the document passed in. MakeParagraphConstructs also appends a style
 * to the sheet it is given, so that sheet differs from a fresh LetterStyle afterwards.
 * DescribeTableFormats only reads: it walks the frames and returns one line per table and cell.
 */
#pragma once

#include "RichText/RVItem.h"
#include "RichText/RVStyle.h"

#include "TestImages.h"

#include <QBuffer>
#include <QColor>
#include <QDebug>
#include <QFile>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <functional>

// A small PNG picture.
inline QByteArray TestPicture(QColor Color = Qt::red) {
    return EncodedImage(QSize(4, 3), Color);
}

inline QByteArray Fixture(const QString &Name) {
    // The ":/" prefix reads from the resources compiled into the program, so fixtures do not
    // depend on the working directory.
    QFile F(QStringLiteral(":/RichText/") + Name);
    F.open(QIODevice::ReadOnly);
    return F.readAll();
}

// The letter sheet: normal, heading, a protected token style and a link style.
inline TRVStyle LetterStyle() {
    // Styles are appended after the normal one at index 0, which makes Heading text style 1, the
    // token 2 and the link 3, and Centered paragraph style 1. MakeEveryConstruct passes these
    // numbers as literals, so a new style belongs at the end.
    TRVStyle S;
    TFontInfo Heading;
    Heading.StyleName = QStringLiteral("Heading");
    Heading.Bold = true;
    Heading.Color = Qt::blue;
    Heading.Size = 14;
    S.TextStyles.push_back(Heading);
    TFontInfo Token;
    Token.StyleName = QStringLiteral("Mail Merge Item");
    Token.BackColor = QColor(255, 255, 192);
    Token.Protection = rvprModifyProtect | rvprConcateProtect | rvprDoNotAutoSwitch;
    S.TextStyles.push_back(Token);
    TFontInfo Jump;
    Jump.StyleName = QStringLiteral("Jump 1");
    Jump.Underline = true;
    Jump.Color = Qt::darkGreen;
    Jump.Jump = true;
    S.TextStyles.push_back(Jump);
    TParaInfo Centered;
    Centered.StyleName = QStringLiteral("Centered");
    Centered.Alignment = TRVAlignment::rvaCenter;
    Centered.SpaceAfter = 6;
    // One whole and one fractional position, so a conversion that rounds to integers shows up.
    Centered.Tabs = {36, 72.5};
    S.ParaStyles.push_back(Centered);
    return S;
}

// A document with every construct: styled runs with tags, tokens, a link, a picture, tabs,
// line and page breaks, non-ASCII text, and a table with a span and a nested table.
inline void MakeEveryConstruct(QTextDocument &Doc, const TRVStyle &S, bool WithTokens = true) {
    QTextCursor C(&Doc);
    // Formats the block that a new document already has; inserting one here would leave an empty
    // paragraph at the top.
    C.setBlockFormat(S.BlockFormat(1));
    InsertStyledText(C, S, 1, QStringLiteral("Caf\u00e9 \u20ac notes"));
    C.insertBlock(S.BlockFormat(0));
    InsertStyledText(C, S, 0, QStringLiteral("Dear\t"), 7);
    // WithTokens set to false drops both tokens: the greeting then runs from the tab straight into
    // ", see ", and cell (1, 0) stays empty.
    if (WithTokens)
        InsertToken(C, S, 2, 10000, QStringLiteral("<Patient Name>"));
    InsertStyledText(C, S, 0, QStringLiteral(", see "));
    InsertStyledText(C, S, 3, QStringLiteral("the portal"), 0,
                     QStringLiteral("https://example.org/p?a=1&b=\"2\""));
    InsertLineBreak(C);
    InsertStyledText(C, S, 0, QStringLiteral("\u03b1\u03b2 {braces} \\ end"));
    InsertPicture(C, TestPicture(), QSizeF(40, 30), 5);
    InsertPageBreak(C, S);
    InsertStyledText(C, S, 0, QStringLiteral("After the break"));
    C.insertBlock(S.BlockFormat(0));
    QTextTableFormat TF;
    TF.setBorder(1);
    TF.setCellPadding(2);
    QTextTable *T = C.insertTable(2, 3, TF);
    // Joins columns 1 and 2 of the first row, leaving two cells there and three in the second row.
    // Cell (1, 1) gets no text, which keeps an empty cell in the sample.
    T->mergeCells(0, 1, 1, 2);
    QTextCursor Cell = T->cellAt(0, 0).firstCursorPosition();
    InsertStyledText(Cell, S, 1, QStringLiteral("Head"));
    Cell = T->cellAt(0, 1).firstCursorPosition();
    InsertStyledText(Cell, S, 0, QStringLiteral("Wide\nTwo lines"));
    Cell = T->cellAt(1, 0).firstCursorPosition();
    if (WithTokens)
        InsertToken(Cell, S, 2, 10001, QStringLiteral("{Visit Date}"));
    Cell = T->cellAt(1, 2).firstCursorPosition();
    QTextTable *Inner = Cell.insertTable(1, 2, TF);
    QTextCursor InnerCell = Inner->cellAt(0, 1).firstCursorPosition();
    InsertStyledText(InnerCell, S, 0, QStringLiteral("inner"));
    // insertTable leaves C inside the table's first cell. The end of the document is the block Qt
    // keeps after a table; without this move the closing line would land in the cell.
    C.movePosition(QTextCursor::End);
    InsertStyledText(C, S, 0, QStringLiteral("Sincerely"));
}

// Paragraph properties beyond alignment and indents: a style with 1.5 line spacing and a
// background, a horizontal line, a bullet list, a numbered list that goes on past a plain
// paragraph, a second numbered list, and a bullet list in a table cell. Returns the plain
// text it reads as.
inline QString MakeParagraphConstructs(QTextDocument &Doc, TRVStyle &S) {
    TParaInfo Spaced;
    Spaced.StyleName = QStringLiteral("Spaced");
    Spaced.LineSpacing = 150;
    Spaced.BackColor = QColor(255, 240, 200);
    S.ParaStyles.push_back(Spaced);
    // Taken from the size after the push, so it holds for a sheet of any length: with the two
    // paragraph styles of LetterStyle, Spaced becomes number 2.
    const int SpacedNo = int(S.ParaStyles.size() - 1);
    QTextCursor C(&Doc);
    C.setBlockFormat(S.BlockFormat(SpacedNo));
    InsertStyledText(C, S, 0, QStringLiteral("Anamnese \u00fcber"));
    QTextBlockFormat Line = S.BlockFormat(0);
    SetHorizontalLine(Line, true);
    C.insertBlock(Line);
    // A format is passed again because insertBlock without one would copy the horizontal line to
    // this paragraph.
    C.insertBlock(S.BlockFormat(0));
    InsertStyledText(C, S, 0, QStringLiteral("bullet a"));
    C.createList(ListFormat(true));
    // insertBlock without a format copies the current block format, list membership included, so
    // this paragraph becomes the second bullet. Passing S.BlockFormat(0) below is what leaves the
    // list.
    C.insertBlock();
    InsertStyledText(C, S, 0, QStringLiteral("bullet b"));
    C.insertBlock(S.BlockFormat(0));
    InsertStyledText(C, S, 0, QStringLiteral("number c"));
    QTextList *Numbers = C.createList(ListFormat(false));
    C.insertBlock();
    InsertStyledText(C, S, 0, QStringLiteral("number d"));
    C.insertBlock(S.BlockFormat(SpacedNo));
    InsertStyledText(C, S, 0, QStringLiteral("plain x"));
    C.insertBlock(S.BlockFormat(0));
    InsertStyledText(C, S, 0, QStringLiteral("number e"));
    // Adding to the existing list object continues its count past the plain paragraph: c and d are
    // 1 and 2, so e is 3. The createList call after f starts a separate list, which is why f reads
    // 1 again.
    Numbers->add(C.block());
    C.insertBlock(S.BlockFormat(0));
    InsertStyledText(C, S, 0, QStringLiteral("number f"));
    C.createList(ListFormat(false));
    QTextTable *T = C.insertTable(1, 1);
    QTextCursor Cell = T->cellAt(0, 0).firstCursorPosition();
    Cell.setBlockFormat(S.BlockFormat(0));
    InsertStyledText(Cell, S, 0, QStringLiteral("cell bullet"));
    Cell.createList(ListFormat(true));
    return QStringLiteral("Anamnese \u00fcber\n--------------------\n\u2022 bullet a\n"
                          "\u2022 bullet b\n1. number c\n2. number d\nplain x\n3. number e\n"
                          "1. number f\n\u2022 cell bullet\n");
}

// A table as a note makes them: borders of width 0 in the page's colour, padding 2, spacing 1,
// the whole width with a narrow first column; then a plain one with another border colour
// and a cell of its own borders and background. Added at the end of Doc.
inline void MakeFormattedTables(QTextDocument &Doc, const TRVStyle &S) {
    const QBrush Page(QColor(255, 250, 230));
    QTextCursor C(&Doc);
    C.movePosition(QTextCursor::End);
    // An empty document already offers a block to write in; otherwise "Plan" would be joined to
    // the last paragraph.
    if (!Doc.isEmpty())
        C.insertBlock(S.BlockFormat(0));
    InsertStyledText(C, S, 0, QStringLiteral("Plan"));
    QTextTableFormat TF;
    TF.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    TF.setBorderBrush(Page);
    TF.setBorder(0);
    TF.setBorderCollapse(false);
    TF.setCellPadding(2);
    TF.setCellSpacing(1);
    TF.setBackground(Page);
    TF.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    TF.setColumnWidthConstraints(
        {QTextLength(QTextLength::FixedLength, 15), QTextLength(QTextLength::VariableLength, 0)});
    QTextTableCellFormat Cells;
    Cells.setBorder(0);
    Cells.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    Cells.setBorderBrush(Page);
    Cells.setPadding(2);
    QTextTable *T = C.insertTable(2, 2, TF);
    for (int R = 0; R < 2; ++R)
        for (int Col = 0; Col < 2; ++Col) {
            T->cellAt(R, Col).setFormat(Cells);
            QTextCursor Cell = T->cellAt(R, Col).firstCursorPosition();
            InsertStyledText(
                Cell, S, 0, Col ? QStringLiteral("Rest \u00e9") : QStringLiteral("%1)").arg(R + 1));
        }
    // Leaves the first table, in whose first cell the second would otherwise be nested.
    C.movePosition(QTextCursor::End);
    QTextTableFormat Plain;
    Plain.setBorder(1.5);
    Plain.setBorderBrush(QColor(10, 20, 30));
    Plain.setBorderStyle(QTextFrameFormat::BorderStyle_Dashed);
    Plain.setCellPadding(3);
    // One column of each length kind. After the merge below, the wide cell covers the fixed and
    // the variable column.
    Plain.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 30),
                                     QTextLength(QTextLength::FixedLength, 72),
                                     QTextLength(QTextLength::VariableLength, 0)});
    QTextTable *P = C.insertTable(1, 3, Plain);
    P->mergeCells(0, 1, 1, 2);
    QTextTableCellFormat Own;
    // The sides are set unevenly on purpose of comparison: width on two, colour on one, style on
    // another. Mixing up sides, or writing a value for an unset one, then changes the description.
    Own.setTopBorder(2);
    Own.setBottomBorder(0.5);
    Own.setLeftBorderBrush(Qt::red);
    Own.setRightBorderStyle(QTextFrameFormat::BorderStyle_Dotted);
    Own.setLeftPadding(4);
    Own.setBackground(QColor(200, 220, 240));
    P->cellAt(0, 1).setFormat(Own);
    QTextCursor Cell = P->cellAt(0, 1).firstCursorPosition();
    InsertStyledText(Cell, S, 0, QStringLiteral("wide"));
    C.movePosition(QTextCursor::End);
    InsertStyledText(C, S, 0, QStringLiteral("End"));
}

// Every property of every table and cell format, in document order: what a reader made of
// the stored tables.
inline QString DescribeTableFormats(const QTextDocument &Doc) {
    QString Out;
    // Writes the rest of one line as key=value pairs. The QMap yields its keys in ascending order,
    // so equal formats give equal text; keys are printed in hexadecimal.
    const auto Props = [&Out](const QTextFormat &F) {
        const QMap<int, QVariant> All = F.properties();
        for (auto It = All.begin(); It != All.end(); ++It) {
            // Object numbers follow the order a document was built in.
            if (It.key() == QTextFormat::ObjectIndex)
                continue;
            QString Value;
            // Qt's debug text of a length leaves out its value.
            const auto Length = [](const QVariant &V) {
                const QTextLength L = V.value<QTextLength>();
                return QStringLiteral("length(%1, %2)").arg(int(L.type())).arg(L.rawValue());
            };
            if (It.value().metaType() == QMetaType::fromType<QTextLength>()) {
                Value = Length(It.value());
            } else if (It.key() == QTextFormat::TableColumnWidthConstraints) {
                // The widths are a list of lengths, joined without a separator: a fixed 15
                // followed by a variable column reads "length(1, 15)length(0, 0)".
                for (const QVariant &V : It.value().toList())
                    Value += Length(V);
            } else {
                QDebug(&Value).nospace() << It.value();
            }
            Out += QStringLiteral(" %1=%2").arg(It.key(), 0, 16).arg(Value);
        }
        Out += u'\n';
    };
    // A std::function, because the lambda calls itself. Child frames are visited after the cell
    // loop, so a nested table follows all cells of its outer table. Frames that are not tables add
    // no text but are still searched.
    std::function<void(QTextFrame *)> Walk = [&](QTextFrame *Frame) {
        for (QTextFrame *Child : Frame->childFrames()) {
            if (auto *T = qobject_cast<QTextTable *>(Child)) {
                Out += QStringLiteral("table %1x%2").arg(T->rows()).arg(T->columns());
                Props(T->format());
                for (int R = 0; R < T->rows(); ++R)
                    for (int C = 0; C < T->columns(); ++C) {
                        const QTextTableCell Cell = T->cellAt(R, C);
                        // cellAt returns the spanning cell for each position it covers. With
                        // columns 1 and 2 of row 0 merged, (0, 2) gives the cell at (0, 1) and is
                        // skipped, so a cell is described once.
                        if (Cell.row() != R || Cell.column() != C)
                            continue;
                        Out += QStringLiteral(" cell %1,%2").arg(R).arg(C);
                        Props(Cell.format());
                    }
            }
            Walk(Child);
        }
    };
    Walk(Doc.rootFrame());
    return Out;
}
