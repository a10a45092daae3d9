#pragma once

#include "KVLibGlobal.h"

#include <QString>

class QWidget;
class TMemoryStream;
class TRichViewEdit;

// Adds the document's pages (8.5 by 11 inches at Form's resolution, 96 without a form) to
// the fax pages the stream holds; every page but the first carries Text at its top left.
KVLIB_EXPORT void RichViewToTiff(const TRichViewEdit &RichView, const QWidget *Form,
                                 TMemoryStream *Stream, const QString &Text);
