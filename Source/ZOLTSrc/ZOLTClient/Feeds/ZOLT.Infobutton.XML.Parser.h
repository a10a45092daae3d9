#pragma once

#include "KVLibGlobal.h"

#include "ZOLT.XML.Lib.h"

#include "RTL/DateTime.h"

#include <QString>

// An infobutton answer (an Atom feed) as the viewer shows it.
struct KVLIB_EXPORT ZOLTInfobuttonData {
    QString Title;
    QString SubTitle;
    QString Author;
    // 0 when the feed gives none.
    TDateTime Updated;
    // The last entry's link.
    QString EntryLink;
    // Per entry: its title as a heading, its link as a link showing its address, its summary.
    QString EntryHTML;
};

// Reads the feed as it was sent (no code page in between). The feed comes from outside: the
// titles and links are escaped into the HTML, and a summary keeps only the tags and attributes
// of an allow-list (no scripts, styles, event handlers or frames; links only to http and
// https), everything else shown as text.
class KVLIB_EXPORT ZOLTInfobuttonXMLParser {
public:
    ZOLTInfobuttonXMLParser() = delete;

    // Raises EZOLTXMLError with the reader's message, line and column when the text is not
    // well-formed XML, or has a document type declaration.
    static void Parse(const QString &XMLData, ZOLTInfobuttonData &Data);
    // The summary's markup as the allow-list leaves it.
    static QString SafeHTML(const QString &HTML);
    // Whether a link may be opened in the user's browser: http and https only.
    static bool IsWebLink(const QString &URL);
};
