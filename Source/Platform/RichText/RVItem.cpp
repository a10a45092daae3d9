/*
 * Makes and reads the special content of a document: merge tokens, pictures, links, breaks and
 * list markers. Inserting functions put an item at a cursor and keep its data in the character
 * format, from which the small readers such as TokenText and PictureData take it again. For whole
 * documents, VisitFrame walks paragraphs and tables and calls a visitor; the token collector and
 * the plain text writer are such visitors and enter table cells through VisitCells. Tokens are
 * measured and drawn by the handler that PrepareDocument registers on the layout.
 */
#include "RichText/RVItem.h"

#include "RichText/RVTokenHandler.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCryptographicHash>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

namespace {

QFont TokenFont(const QTextFormat &Format) {
    return Format.toCharFormat().font();
}

} // namespace

// Measured with the layout's paint device, which drawObject uses for its font too, so the space
// reserved fits the text drawn.
QSizeF TRVTokenHandler::intrinsicSize(QTextDocument *Doc, int, const QTextFormat &Format) {
    QFontMetricsF Metrics(TokenFont(Format), Doc->documentLayout()->paintDevice());
    return {Metrics.horizontalAdvance(Format.stringProperty(RVProp::TokenText)),
            Metrics.height()};
}

void TRVTokenHandler::drawObject(QPainter *Painter, const QRectF &Rect, QTextDocument *Doc, int,
                                 const QTextFormat &Format) {
    const QTextCharFormat F = Format.toCharFormat();
    Painter->save();
    if (F.background().style() != Qt::NoBrush)
        Painter->fillRect(Rect, F.background());
    Painter->setFont(QFont(TokenFont(Format), Doc->documentLayout()->paintDevice()));
    Painter->setPen(F.foreground().color());
    Painter->drawText(Rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                      Format.stringProperty(RVProp::TokenText));
    Painter->restore();
}

void PrepareDocument(QTextDocument &Doc) {
    // Without a GUI application nothing is drawn, and a layout would need one.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    auto *Layout = Doc.documentLayout();
    // A second call finds the handler and leaves it, so a document may be prepared again.
    if (Layout->handlerForObject(RVProp::TokenObject))
        return;
    Layout->registerHandler(RVProp::TokenObject, new TRVTokenHandler(Layout));
}

// An untagged format gives 0, which intProperty returns for a missing property.
int ItemTag(const QTextCharFormat &Format) {
    return Format.intProperty(RVProp::Tag);
}

bool IsToken(const QTextCharFormat &Format) {
    return Format.objectType() == RVProp::TokenObject;
}

bool IsPicture(const QTextCharFormat &Format) {
    return Format.isImageFormat();
}

QString TokenText(const QTextCharFormat &Format) {
    return Format.stringProperty(RVProp::TokenText);
}

// Starts from the text style, so a token looks like text of that style; the tag is set even when
// it is 0.
QTextCharFormat TokenFormat(const TRVStyle &Style, int StyleNo, int Tag, const QString &Text) {
    QTextCharFormat F = Style.CharFormat(StyleNo);
    F.setObjectType(RVProp::TokenObject);
    F.setProperty(RVProp::Tag, Tag);
    F.setProperty(RVProp::TokenText, Text);
    return F;
}

void InsertToken(QTextCursor &Cursor, const TRVStyle &Style, int StyleNo, int Tag,
                 const QString &Text) {
    Cursor.insertText(QString(QChar::ObjectReplacementCharacter),
                      TokenFormat(Style, StyleNo, Tag, Text));
}

void InsertStyledText(QTextCursor &Cursor, const TRVStyle &Style, int StyleNo,
                      const QString &Text, int Tag, const QString &Target) {
    QTextCharFormat F = Style.CharFormat(StyleNo);
    if (Tag)
        F.setProperty(RVProp::Tag, Tag);
    if (!Target.isEmpty()) {
        F.setAnchor(true);
        F.setAnchorHref(Target);
    }
    // Splitting "a\n\nb" gives three lines, so two blocks are inserted and the middle one stays
    // empty.
    const QStringList Lines = Text.split(u'\n');
    for (qsizetype I = 0; I < Lines.size(); ++I) {
        // F also becomes the new block's character format, so an empty paragraph keeps the style.
        if (I > 0)
            Cursor.insertBlock(Cursor.blockFormat(), F);
        QString Line = Lines[I];
        // Object characters stand for items only this layer makes.
        Line.replace(QChar::ObjectReplacementCharacter, u' ');
        if (!Line.isEmpty())
            Cursor.insertText(Line, F);
    }
}

void InsertPicture(QTextCursor &Cursor, const QByteArray &Data, QSizeF Size, int Tag) {
    QTextDocument &Doc = *Cursor.document();
    // The name is a hash of the bytes, so the same picture inserted twice shares one resource.
    const QString Name =
        QStringLiteral("kvpic:") +
        QString::fromLatin1(QCryptographicHash::hash(Data, QCryptographicHash::Sha1).toHex());
    Doc.addResource(QTextDocument::ImageResource, QUrl(Name), Data);
    // If the reader cannot tell the image's size either, Size stays empty and the format gets no
    // width or height.
    if (Size.isEmpty()) {
        QBuffer Buffer;
        Buffer.setData(Data);
        QImageReader Reader(&Buffer);
        Size = Reader.size();
    }
    QTextImageFormat F;
    F.setName(Name);
    F.setProperty(RVProp::PictureName, Name);
    if (!Size.isEmpty()) {
        F.setWidth(Size.width());
        F.setHeight(Size.height());
    }
    if (Tag)
        F.setProperty(RVProp::Tag, Tag);
    Cursor.insertImage(F);
}

QByteArray PictureData(const QTextDocument &Doc, const QTextCharFormat &Format) {
    const QVariant V = Doc.resource(QTextDocument::ImageResource,
                                    QUrl(Format.toImageFormat().name()));
    // InsertPicture stores raw bytes; a resource held as something else, such as a QImage, gives
    // an empty array.
    return V.typeId() == QMetaType::QByteArray ? V.toByteArray() : QByteArray();
}

void InsertLineBreak(QTextCursor &Cursor) {
    Cursor.insertText(QString(QChar::LineSeparator));
}

void InsertPageBreak(QTextCursor &Cursor, const TRVStyle &Style) {
    QTextBlockFormat F = Cursor.blockFormat();
    F.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    // The new block copies the current format, so a horizontal line there would be repeated on the
    // new page.
    SetHorizontalLine(F, false);
    Cursor.insertBlock(F, Cursor.charFormat());
}

QTextListFormat ListFormat(bool Bullet, int Level) {
    QTextListFormat F;
    F.setStyle(Bullet ? QTextListFormat::ListDisc : QTextListFormat::ListDecimal);
    F.setIndent(Level);
    if (!Bullet)
        F.setNumberSuffix(QStringLiteral("."));
    return F;
}

bool IsBulletList(const QTextListFormat &Format) {
    const auto S = Format.style();
    return S == QTextListFormat::ListDisc || S == QTextListFormat::ListCircle ||
           S == QTextListFormat::ListSquare;
}

QString ListMarker(const QTextBlock &Block) {
    const QTextList *List = Block.textList();
    if (!List)
        return QString();
    if (IsBulletList(List->format()))
        return QString(QChar(0x2022));
    // itemNumber counts from 0: the third item gives 2 and shows "3.".
    return QString::number(List->itemNumber(Block) + 1) + u'.';
}

QString HorizontalLineText() {
    return QString(20, u'-');
}

namespace {

// The paragraphs and tables from It on: a frame's or a cell's content.
void VisitContent(QTextFrame::iterator It, TRVFrameVisitor &Visitor) {
    // currentFrame is null at a paragraph. A table goes to the visitor, which decides whether to
    // enter its cells; another child frame is walked in place, as if its content stood in the
    // parent.
    for (; !It.atEnd(); ++It) {
        if (QTextFrame *Child = It.currentFrame()) {
            if (auto *Table = qobject_cast<QTextTable *>(Child))
                Visitor.Table(*Table);
            else
                VisitFrame(Child, Visitor);
        } else {
            Visitor.Paragraph(It.currentBlock());
        }
    }
}

} // namespace

void VisitFrame(QTextFrame *Frame, TRVFrameVisitor &Visitor) {
    VisitContent(Frame->begin(), Visitor);
}

void VisitCell(QTextTable &Table, int Row, int Column, TRVFrameVisitor &Visitor) {
    VisitContent(Table.cellAt(Row, Column).begin(), Visitor);
}

void VisitCells(QTextTable &Table, TRVFrameVisitor &Visitor) {
    for (int R = 0; R < Table.rows(); ++R)
        for (int C = 0; C < Table.columns(); ++C) {
            const QTextTableCell Cell = Table.cellAt(R, C);
            // cellAt returns the same cell for every position it spans, so just its top-left one
            // passes. With the top row of a 2 by 2 table merged, (0,1) answers column 0 and is
            // skipped: three visits.
            if (Cell.row() == R && Cell.column() == C)
                VisitCell(Table, R, C, Visitor);
        }
}

namespace {

struct TTokenCollector : TRVFrameVisitor {
    QList<TRVTokenInfo> Tokens;
    void Paragraph(const QTextBlock &Block) override {
        for (auto It = Block.begin(); !It.atEnd(); ++It) {
            const QTextFragment Frag = It.fragment();
            const QTextCharFormat F = Frag.charFormat();
            if (!IsToken(F))
                continue;
            // Neighbouring tokens with equal formats share one fragment: one at position 12 with
            // length 2 gives tokens at 12 and 13.
            for (int I = 0; I < Frag.length(); ++I)
                Tokens.append({Frag.position() + I, TextStyleNo(F), ItemTag(F), TokenText(F)});
        }
    }
    void Table(QTextTable &T) override { VisitCells(T, *this); }
};

struct TPlainTextWriter : TRVFrameVisitor {
    QStringList Lines;
    void Paragraph(const QTextBlock &Block) override {
        QString Line;
        // Length 1 is the paragraph separator alone: a line paragraph that also holds text is
        // written as text.
        if (IsHorizontalLine(Block.blockFormat()) && Block.length() == 1) {
            Lines.append(HorizontalLineText());
            return;
        }
        if (Block.textList())
            Line = ListMarker(Block) + u' ';
        for (auto It = Block.begin(); !It.atEnd(); ++It) {
            const QTextFragment Frag = It.fragment();
            const QTextCharFormat F = Frag.charFormat();
            if (IsToken(F)) {
                for (int I = 0; I < Frag.length(); ++I)
                    Line += TokenText(F);
            } else if (!IsPicture(F)) {
                Line += Frag.text();
            }
        }
        Line.replace(QChar::LineSeparator, u'\n');
        Lines.append(Line);
    }
    void Table(QTextTable &T) override { VisitCells(T, *this); }
};

} // namespace

QList<TRVTokenInfo> DocumentTokens(const QTextDocument &Doc) {
    TTokenCollector Collector;
    VisitFrame(Doc.rootFrame(), Collector);
    return Collector.Tokens;
}

QString DocumentToPlainText(const QTextDocument &Doc) {
    TPlainTextWriter Writer;
    VisitFrame(Doc.rootFrame(), Writer);
    return Writer.Lines.join(u'\n');
}

void InsertDocument(QTextCursor &Cursor, const QTextDocument &Source) {
    // Pictures travel with their bytes.
    QTextDocument &Doc = *Cursor.document();
    // The formats hold just a picture's name, so its bytes are copied as a resource first. Walking
    // the blocks passes through table cells too.
    for (QTextBlock B = Source.begin(); B.isValid(); B = B.next())
        for (auto It = B.begin(); !It.atEnd(); ++It) {
            const QTextCharFormat F = It.fragment().charFormat();
            if (IsPicture(F))
                Doc.addResource(QTextDocument::ImageResource, QUrl(F.toImageFormat().name()),
                                PictureData(Source, F));
        }
    Cursor.insertFragment(QTextDocumentFragment(&Source));
}

// Source must be another document: Doc is emptied before Source is read. Switching undo off also
// drops the history so far; the setting itself is put back at the end.
void ReplaceDocument(QTextDocument &Doc, const QTextDocument &Source) {
    const bool Undo = Doc.isUndoRedoEnabled();
    Doc.setUndoRedoEnabled(false);
    Doc.clear();
    PrepareDocument(Doc);
    QTextCursor C(&Doc);
    C.beginEditBlock();
    InsertDocument(C, Source);
    C.endEditBlock();
    Doc.setUndoRedoEnabled(Undo);
}

void LoadPlainText(QTextDocument &Doc, const TRVStyle &Style, const QString &Text) {
    Doc.clear();
    PrepareDocument(Doc);
    QString Normal = Text;
    // "\r\n" goes first, as replacing "\r" before it would give two breaks. "a\r\nb\rc" becomes
    // "a\nb\nc".
    Normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Normal.replace(u'\r', u'\n');
    QTextCursor C(&Doc);
    // Set before inserting: InsertStyledText gives each further paragraph the current block's
    // format, so style 0 spreads from this one.
    C.setBlockFormat(Style.BlockFormat(0));
    C.setBlockCharFormat(Style.CharFormat(0));
    InsertStyledText(C, Style, 0, Normal);
}
