#pragma once

#include "KVLibGlobal.h"

#include "RTL/DateTime.h"
#include "RTL/Interfaces.h"
#include "RTL/Objects.h"
#include "RTL/SysUtils.h"

#include <QString>

#include <memory>

class QIODevice;
class QXmlStreamReader;
class TStream;
class TZOLTWhatsNewItem;

// The What's New file is not well-formed or is refused (it may declare no document type).
// Entries whose "Item" closed before the fault have been delivered.
KV_DECLARE_EXCEPTION(EZOLTWhatsNewParseError, Exception, KVLIB_EXPORT)

class KVLIB_EXPORT IZOLTWhatsNewParserCallback : public virtual IInterface {
public:
    KV_INTERFACE_ID("{6E0B6B52-3C1D-4F2E-9A57-1F0D2C7E4B18}")
    // Once for every entry that passes the filters; the entry is freed when this returns (a
    // receiver that keeps it copies it with CopyFrom).
    virtual void ItemParsed(TZOLTWhatsNewItem *Item) = 0;
};

enum class TWhatsNewXMLParent { wnpNone, wnpRoot, wnpBase, wnpItems, wnpItem };
enum class TWhatsNewXMLValue {
    wnvNone,
    wnvXMLVersion,
    wnvID,
    wnvDate,
    wnvChangeType,
    wnvHelpContextID,
    wnvVersion,
    wnvVersionNumber,
    wnvDescription,
    wnvPriority,
    wnvModule
};
enum class TZOLTWhatsNewParserFilterType { ftNone, ftVersion, ftDate };

// Streams the entries of a What's New file to the callback in document order, each as soon as
// its "Item" closes, filtered by version or date range (inclusive; an empty version or a date
// of 0 or less is open) and by module: an entry whose module is set passes only when it occurs
// in ModuleList (case-sensitive); an empty ModuleList passes all. Element names are compared
// exactly as written, prefixes included. Only the first run of text of an element is taken;
// ordinary text has its XML white space (blank, tab, CR, LF) folded, CDATA is taken as it is.
// Each parse starts from a clean state, also after one that failed; a parse started from a
// callback of another raises "parser busy".
class KVLIB_EXPORT TZOLTWhatsNewParser : public TObject {
public:
    explicit TZOLTWhatsNewParser(TInterfacePtr<IZOLTWhatsNewParserCallback> Callback);
    ~TZOLTWhatsNewParser() override;

    void ParseAll(TStream *XMLStream, const QString &ModuleList);
    void ParseAll(const QString &XMLFile, const QString &ModuleList);
    void ParseByVersion(TStream *XMLStream, const QString &FromVersion, const QString &ToVersion,
                        const QString &ModuleList);
    void ParseByVersion(const QString &XMLFile, const QString &FromVersion,
                        const QString &ToVersion, const QString &ModuleList);
    void ParseByDate(TStream *XMLStream, TDateTime FromDate, TDateTime ToDate,
                     const QString &ModuleList);
    void ParseByDate(const QString &XMLFile, TDateTime FromDate, TDateTime ToDate,
                     const QString &ModuleList);

private:
    void Prepare(TZOLTWhatsNewParserFilterType FilterType, const QString &FromVersion,
                 const QString &ToVersion, TDateTime FromDate, TDateTime ToDate,
                 const QString &ModuleList);
    void ParseStream(TStream *XMLStream);
    void ParseFile(const QString &XMLFile);
    void Parse(QIODevice &Device);
    void StartElement(const QString &Name);
    void EndElement(const QString &Name);
    void CharacterData(const QString &Text);
    void StoreValue(const QString &Text);

    std::unique_ptr<TZOLTWhatsNewItem> FCurItem;
    std::unique_ptr<QXmlStreamReader> FXMLParser;
    QString FToVersion;
    QString FFromVersion;
    TDateTime FToVersionDate;
    TDateTime FFromVersionDate;
    QString FModuleList;
    TWhatsNewXMLParent FCurParent = TWhatsNewXMLParent::wnpNone;
    TWhatsNewXMLValue FCurValue = TWhatsNewXMLValue::wnvNone;
    bool FSkipFlag = false;
    TZOLTWhatsNewParserFilterType FFilterType = TZOLTWhatsNewParserFilterType::ftNone;
    TInterfacePtr<IZOLTWhatsNewParserCallback> FCallback;
    bool FBusy = false;
};
