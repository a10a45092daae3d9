#pragma once

#include "RichText/RVStyle.h"

#include <QByteArray>

class QTextDocument;

// The native stored form of a document (layout in README.md). It carries what RTF cannot:
// merge tokens, item tags, protection flags and the exact style sheet.

// With a dynamic style sheet the sheet is written too; a predefined one is not.
KVRTL_EXPORT QByteArray SaveRVF(const QTextDocument &Doc, const TRVStyle &Style);
// Replaces the document. A written sheet is merged into a dynamic Style (styles alike are
// shared) or mapped onto the closest styles of a predefined one. Raises ERichTextError on a
// damaged or foreign stream; the document and Style are then left as they were.
KVRTL_EXPORT void LoadRVF(QTextDocument &Doc, TRVStyle &Style, const QByteArray &Data);
// True when Data starts like the native form.
KVRTL_EXPORT bool IsRVF(const QByteArray &Data);
