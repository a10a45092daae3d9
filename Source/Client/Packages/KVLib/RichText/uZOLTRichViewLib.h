#pragma once

#include "KVLibGlobal.h"

#include <QString>

class QTextDocument;
class TRichViewEdit;
class TRVStyle;

// Class-level helpers for rich-text documents.
class KVLIB_EXPORT ZOLTRichViewLib {
public:
    // Through the native form, styles included.
    static void CopyRichViewViaStreams(const TRichViewEdit &RVSrc, TRichViewEdit &RVDest);
    // No content at all.
    static bool IsEmpty(const QTextDocument &RichView);
    // No content, or one empty line in text style 0.
    static bool IsEmpty(const TRichViewEdit &RichViewEdit);
    // The first style with exactly that name; -1 when none.
    static int FindTextStyle(const TRVStyle &Style, const QString &Name);
    // The styles travel with the document: readers add or merge what they need.
    static void SetToDynamicStyles(TRichViewEdit &RV);
    // A fixed sheet: readers map onto the closest styles, the native form writes none.
    static void SetToPredefinedStyles(TRichViewEdit &RV);
    static void StyleAssign(const TRVStyle &SrcStyle, TRVStyle &DestStyle);
};
