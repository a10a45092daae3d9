#pragma once

#include "RichText/RVStyle.h"

#include <QByteArray>
#include <QString>

class QTextDocument;

// RTF, how documents meet other programs: the subset letters use (fonts, colours, the style
// sheet, character and paragraph formatting, \uN and \'hh in Windows-1252, tabs, line and page
// breaks, tables, nested ones included, PNG and JPEG pictures, hyperlink fields). Unknown
// destinations are skipped. Tokens are written as protected text.

KVRTL_EXPORT QByteArray SaveRTF(const QTextDocument &Doc, const TRVStyle &Style);
// Replaces the document; a dynamic Style gets the styles the text needs, a predefined one
// lends its closest. Raises ERichTextError when the text is not RTF or passes the reader's
// caps (nesting, counts, sizes); the document and Style are then left as they were.
KVRTL_EXPORT void LoadRTF(QTextDocument &Doc, TRVStyle &Style, const QByteArray &Data);
KVRTL_EXPORT bool IsRTF(const QByteArray &Data);
// The readable text of an RTF text, as DocumentToPlainText gives it.
KVRTL_EXPORT QString RTFToPlainText(const QByteArray &Data);
