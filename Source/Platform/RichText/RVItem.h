#pragma once

#include "RichText/RVStyle.h"

#include <QByteArray>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QTextListFormat>

class QTextCursor;
class QTextDocument;
class QTextFrame;
class QTextTable;
class QTextBlock;

// Items of a document: text runs, merge tokens, pictures and hyperlinks, each with an integer
// tag. A merge token is one object character carrying its text, style and tag, so nothing can
// be typed into it and nothing typed beside it joins it.

// Registers the token drawing on the document's layout. A document that shows or prints
// tokens needs it once; readers build into a document without a layout, which is faster.
// Without a GUI application (a server, a reader alone) it does nothing.
KVRTL_EXPORT void PrepareDocument(QTextDocument &Doc);
// Replaces Doc's content by Source's (pictures included), not as an undoable step.
KVRTL_EXPORT void ReplaceDocument(QTextDocument &Doc, const QTextDocument &Source);
// Inserts Source's content (pictures included) at the cursor.
KVRTL_EXPORT void InsertDocument(QTextCursor &Cursor, const QTextDocument &Source);

KVRTL_EXPORT int ItemTag(const QTextCharFormat &Format);
KVRTL_EXPORT bool IsToken(const QTextCharFormat &Format);
KVRTL_EXPORT bool IsPicture(const QTextCharFormat &Format);
KVRTL_EXPORT QString TokenText(const QTextCharFormat &Format);

KVRTL_EXPORT QTextCharFormat TokenFormat(const TRVStyle &Style, int StyleNo, int Tag,
                                         const QString &Text);
KVRTL_EXPORT void InsertToken(QTextCursor &Cursor, const TRVStyle &Style, int StyleNo, int Tag,
                              const QString &Text);
// "\n" starts a new paragraph in the cursor's paragraph style; "\t" is a tab.
KVRTL_EXPORT void InsertStyledText(QTextCursor &Cursor, const TRVStyle &Style, int StyleNo,
                                   const QString &Text, int Tag = 0,
                                   const QString &Target = QString());
// A PNG or JPEG picture kept as its own bytes; Size in points (empty: the image's own size).
KVRTL_EXPORT void InsertPicture(QTextCursor &Cursor, const QByteArray &Data, QSizeF Size = {},
                                int Tag = 0);
KVRTL_EXPORT QByteArray PictureData(const QTextDocument &Doc, const QTextCharFormat &Format);
KVRTL_EXPORT void InsertLineBreak(QTextCursor &Cursor);
// The next paragraph starts a new page.
KVRTL_EXPORT void InsertPageBreak(QTextCursor &Cursor, const TRVStyle &Style);

// Lists: paragraphs with a bullet or a number in front; Level from 1.
KVRTL_EXPORT QTextListFormat ListFormat(bool Bullet, int Level = 1);
KVRTL_EXPORT bool IsBulletList(const QTextListFormat &Format);
// What a paragraph of a list shows in front: a bullet, or its number and a full stop; empty
// outside a list.
KVRTL_EXPORT QString ListMarker(const QTextBlock &Block);
// The text a horizontal line gives in plain text.
KVRTL_EXPORT QString HorizontalLineText();

struct TRVTokenInfo {
    int Position;
    int StyleNo;
    int Tag;
    QString Text;
};
// Every token, in document order, tables included.
KVRTL_EXPORT QList<TRVTokenInfo> DocumentTokens(const QTextDocument &Doc);

// Walks a frame's paragraphs and tables in order (cells are frames of their own).
struct TRVFrameVisitor {
    virtual ~TRVFrameVisitor() = default;
    virtual void Paragraph(const QTextBlock &Block) = 0;
    virtual void Table(QTextTable &Table) = 0;
};
KVRTL_EXPORT void VisitFrame(QTextFrame *Frame, TRVFrameVisitor &Visitor);
// A table cell's content goes through the same visitor.
KVRTL_EXPORT void VisitCell(QTextTable &Table, int Row, int Column, TRVFrameVisitor &Visitor);
// Every cell a span does not cover, row by row.
KVRTL_EXPORT void VisitCells(QTextTable &Table, TRVFrameVisitor &Visitor);

// Plain text: paragraphs and line breaks end lines with "\n", tokens give their text,
// pictures nothing, table cells are lines of their own.
KVRTL_EXPORT QString DocumentToPlainText(const QTextDocument &Doc);
// Replaces the document; "\r\n", "\r" and "\n" end paragraphs, all in text style 0.
KVRTL_EXPORT void LoadPlainText(QTextDocument &Doc, const TRVStyle &Style, const QString &Text);
