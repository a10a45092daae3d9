#pragma once

#include "KVLibGlobal.h"

#include <QList>
#include <QString>

struct ZOLTRSSItemInfo {
    QString Title;
    QString Description;
    QString Link;
};

struct ZOLTRSSChannelInfo {
    QString Title;
    QString Description;
    QString Link;
    QList<ZOLTRSSItemInfo> Items; // in document order
};

// A feed reduced to its channel's and items' first title, description and link (empty when a
// list has none; texts as they are). The version the feed declares is not looked at.
class KVLIB_EXPORT ZOLTRSSLib {
public:
    ZOLTRSSLib() = delete;

    // "Data is empty" for no text; EZOLTXMLError for XML that is refused or not well-formed,
    // a root other than "rss" or no channel.
    static ZOLTRSSChannelInfo ProcessRSSString(const QString &StrData);
    // The file's bytes, decoded as the feed's declaration says.
    static ZOLTRSSChannelInfo ProcessRSSFile(const QString &Filename);
    // Downloaded into a temporary file, which is deleted in every case.
    static ZOLTRSSChannelInfo ProcessRSSURL(const QString &URL);
};
