/*
 * Reduces an RSS feed from a string, a file or a URL to plain structs. A URL is downloaded to a
 * temporary file and goes on as a file; strings and files are parsed into a DOM that Summarise
 * reads through the ZOLT.RSSXML wrappers.
 */
#include "ZOLT.RSSLib.h"

#include "ZOLT.HTTP.Lib.h"
#include "ZOLT.RSSXML.h"
#include "ZOLT.TempFile.Lib.h"
#include "ZOLT.XML.Lib.h"

#include "RTL/Streams.h"
#include "RTL/SysUtils.h"

#include <QFile>

namespace {

QString FirstValue(const TXMLStringValueList &List) {
    return List.Count() > 0 ? List.Items(0) : QString();
}

ZOLTRSSChannelInfo Summarise(const QDomDocument &Document) {
    TXMLRss Root = Getrss(Document);
    // Must be asked before Channel(), which would add an empty channel to the document instead of
    // failing.
    if (!Root.HasChannel())
        throw EZOLTXMLError(QStringLiteral("The feed has no channel"));
    TXMLRssChannel Channel = Root.Channel();
    ZOLTRSSChannelInfo Info;
    Info.Title = FirstValue(Channel.Title());
    Info.Description = FirstValue(Channel.Description());
    Info.Link = FirstValue(Channel.Link());
    const int Count = Channel.Item().Count();
    Info.Items.reserve(Count);
    for (int I = 0; I < Count; ++I) {
        TXMLRssItem Item = Channel.Item().Items(I);
        Info.Items.append(
            {FirstValue(Item.Title()), FirstValue(Item.Description()), FirstValue(Item.Link())});
    }
    return Info;
}

} // namespace

ZOLTRSSChannelInfo ZOLTRSSLib::ProcessRSSString(const QString &StrData) {
    if (StrData.isEmpty())
        throw Exception(QStringLiteral("Data is empty"));
    return Summarise(ZOLTXMLLib::XMLFromString(StrData));
}

ZOLTRSSChannelInfo ZOLTRSSLib::ProcessRSSFile(const QString &Filename) {
    TMemoryStream Stream;
    Stream.LoadFromFile(Filename);
    // Checked here so that an empty file gives the same error as an empty string, not one from the
    // XML reader.
    if (Stream.Size() == 0)
        throw Exception(QStringLiteral("Data is empty"));
    return Summarise(ZOLTXMLLib::XMLFromBytes(Stream.Bytes()));
}

ZOLTRSSChannelInfo ZOLTRSSLib::ProcessRSSURL(const QString &URL) {
    if (URL.isEmpty())
        throw Exception(QStringLiteral("URL is required"));
    const QString TempFile = ZOLTTempFileLib().MakeTempFile();
    // Declared before the download, so its destructor deletes the file whether Get or the parsing
    // raises or all goes well.
    struct TRemove {
        QString Name;
        ~TRemove() { QFile::remove(Name); }
    } Remove{TempFile};
    ZOLTHTTPLib::Get(URL, TempFile, QString(), QString());
    return ProcessRSSFile(TempFile);
}
