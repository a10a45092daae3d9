#pragma once

#include "RichText/RVItem.h"
#include "RichText/RVStyle.h"

#include "TestImages.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

// A small PNG picture.
inline QByteArray TestPicture(QColor Color = Qt::red) {
    return EncodedImage(QSize(4, 3), Color);
}

inline QByteArray Fixture(const QString &Name) {
    QFile F(QStringLiteral(":/RichText/") + Name);
    F.open(QIODevice::ReadOnly);
    return F.readAll();
}

// The letter sheet: normal, heading, a protected token style and a link style.
inline TRVStyle LetterStyle() {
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
    Centered.Tabs = {36, 72.5};
    S.ParaStyles.push_back(Centered);
    return S;
}

// A document with every construct: styled runs with tags, tokens, a link, a picture, tabs,
// line and page breaks, non-ASCII text, and a table with a span and a nested table.
inline void MakeEveryConstruct(QTextDocument &Doc, const TRVStyle &S, bool WithTokens = true) {
    QTextCursor C(&Doc);
    C.setBlockFormat(S.BlockFormat(1));
    InsertStyledText(C, S, 1, QStringLiteral("Caf\u00e9 \u20ac notes"));
    C.insertBlock(S.BlockFormat(0));
    InsertStyledText(C, S, 0, QStringLiteral("Dear\t"), 7);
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
    const int SpacedNo = int(S.ParaStyles.size() - 1);
    QTextCursor C(&Doc);
    C.setBlockFormat(S.BlockFormat(SpacedNo));
    InsertStyledText(C, S, 0, QStringLiteral("Anamnese \u00fcber"));
    QTextBlockFormat Line = S.BlockFormat(0);
    SetHorizontalLine(Line, true);
    C.insertBlock(Line);
    C.insertBlock(S.BlockFormat(0));
    InsertStyledText(C, S, 0, QStringLiteral("bullet a"));
    C.createList(ListFormat(true));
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

