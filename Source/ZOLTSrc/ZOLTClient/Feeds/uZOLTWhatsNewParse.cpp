/*
 * Reads a What's New XML file token by token and hands each finished entry that passes the filters
 * to a callback. The public calls first store the filters through Prepare, then ParseStream or
 * ParseFile opens the source for Parse. Parse drives the reader and feeds StartElement,
 * CharacterData and EndElement, which share the depth in FCurParent, the awaited field in
 * FCurValue, the entry being filled in FCurItem and its rejection in FSkipFlag. Depth is 1 at the
 * root, 3 at an entry and 4 at one of its fields.
 */
#include "uZOLTWhatsNewParse.h"

#include "uZOLTWhatsNewInclude.h"
#include "uZOLTVersionLib.h"

#include "RTL/FormatUtils.h"
#include "RTL/Streams.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <cmath>

KV_DEFINE_EXCEPTION(EZOLTWhatsNewParseError)

namespace {

const QString ParseWhatsNewXML = QStringLiteral("TWhatsNewParser::ParseWhatsNewXML: ");

// The depth is kept in an enum but counted as a number, so it may pass the named values: an
// element inside a field is at level 5.
int LevelOf(TWhatsNewXMLParent Parent) {
    return int(Parent);
}

// Empty text, "12a" and a number beyond qint32 such as 3000000000 all give Default.
qint32 IntegerOr(const QString &Text, qint32 Default) {
    bool Ok = false;
    const qint32 Value = Text.trimmed().toInt(&Ok);
    return Ok ? Value : Default;
}

// Only the four white-space characters of XML are folded; a no-break space or an em space in
// a description is text.
bool IsXMLWhiteSpace(QChar C) {
    return C == u' ' || C == u'\t' || C == u'\r' || C == u'\n';
}

// Leading and trailing white space removed, each inner run of it one blank.
QString FoldedXMLWhiteSpace(QStringView Text) {
    // With " a \n b " the leading blank is dropped because Result is still empty, the middle run
    // becomes one blank written just before b, and the last run stays pending and is never
    // written, which gives "a b".
    QString Result;
    Result.reserve(Text.size());
    bool PendingBlank = false;
    for (const QChar C : Text) {
        if (IsXMLWhiteSpace(C)) {
            PendingBlank = !Result.isEmpty();
            continue;
        }
        if (PendingBlank)
            Result += QLatin1Char(' ');
        PendingBlank = false;
        Result += C;
    }
    return Result;
}

// An unknown name gives wnvNone, which StoreValue ignores, so a file may hold further fields
// without failing.
TWhatsNewXMLValue ValueOf(const QString &Name) {
    const TZOLTWhatsNewXMLItemConsts &Item = WhatsNewXMLConsts.Items.Item;
    if (Name == Item.ID)
        return TWhatsNewXMLValue::wnvID;
    if (Name == Item.Date)
        return TWhatsNewXMLValue::wnvDate;
    if (Name == Item.ChangeType)
        return TWhatsNewXMLValue::wnvChangeType;
    if (Name == Item.HelpContextID)
        return TWhatsNewXMLValue::wnvHelpContextID;
    if (Name == Item.Version)
        return TWhatsNewXMLValue::wnvVersion;
    if (Name == Item.Description)
        return TWhatsNewXMLValue::wnvDescription;
    if (Name == Item.Priority)
        return TWhatsNewXMLValue::wnvPriority;
    if (Name == Item.Module)
        return TWhatsNewXMLValue::wnvModule;
    return TWhatsNewXMLValue::wnvNone;
}

} // namespace

TZOLTWhatsNewParser::TZOLTWhatsNewParser(TInterfacePtr<IZOLTWhatsNewParserCallback> Callback)
    : FXMLParser(std::make_unique<QXmlStreamReader>())
    , FCallback(std::move(Callback)) {}

TZOLTWhatsNewParser::~TZOLTWhatsNewParser() = default;

void TZOLTWhatsNewParser::ParseAll(TStream *XMLStream, const QString &ModuleList) {
    ParseByVersion(XMLStream, QString(), QString(), ModuleList);
}

void TZOLTWhatsNewParser::ParseAll(const QString &XMLFile, const QString &ModuleList) {
    ParseByVersion(XMLFile, QString(), QString(), ModuleList);
}

void TZOLTWhatsNewParser::ParseByVersion(TStream *XMLStream, const QString &FromVersion,
                                         const QString &ToVersion, const QString &ModuleList) {
    // One bound is enough for ftVersion; StoreValue leaves the empty side open. The dates passed
    // here are placeholders that are read only under ftDate, while the module list applies with
    // every filter type.
    Prepare(FromVersion.isEmpty() && ToVersion.isEmpty() ? TZOLTWhatsNewParserFilterType::ftNone
                                                         : TZOLTWhatsNewParserFilterType::ftVersion,
            FromVersion, ToVersion, TDateTime(), TDateTime(), ModuleList);
    ParseStream(XMLStream);
}

void TZOLTWhatsNewParser::ParseByVersion(const QString &XMLFile, const QString &FromVersion,
                                         const QString &ToVersion, const QString &ModuleList) {
    Prepare(FromVersion.isEmpty() && ToVersion.isEmpty() ? TZOLTWhatsNewParserFilterType::ftNone
                                                         : TZOLTWhatsNewParserFilterType::ftVersion,
            FromVersion, ToVersion, TDateTime(), TDateTime(), ModuleList);
    ParseFile(XMLFile);
}

void TZOLTWhatsNewParser::ParseByDate(TStream *XMLStream, TDateTime FromDate, TDateTime ToDate,
                                      const QString &ModuleList) {
    // ftDate is set even when both dates are open; StoreValue then finds no limit to test and
    // rejects nothing by date.
    Prepare(TZOLTWhatsNewParserFilterType::ftDate, QString(), QString(), FromDate, ToDate,
            ModuleList);
    ParseStream(XMLStream);
}

void TZOLTWhatsNewParser::ParseByDate(const QString &XMLFile, TDateTime FromDate, TDateTime ToDate,
                                      const QString &ModuleList) {
    Prepare(TZOLTWhatsNewParserFilterType::ftDate, QString(), QString(), FromDate, ToDate,
            ModuleList);
    ParseFile(XMLFile);
}

void TZOLTWhatsNewParser::Prepare(TZOLTWhatsNewParserFilterType FilterType,
                                  const QString &FromVersion, const QString &ToVersion,
                                  TDateTime FromDate, TDateTime ToDate, const QString &ModuleList) {
    // A callback that starts another parse would reset the reader and the filters under the
    // one it is called from.
    if (FBusy)
        throw Exception(ParseWhatsNewXML + QStringLiteral("parser busy"));
    // Reached only when no parse is running, so a refused call leaves the filters of the running
    // one untouched. All of them are overwritten, so no bound survives from an earlier call.
    FFilterType = FilterType;
    FFromVersion = FromVersion;
    FToVersion = ToVersion;
    FFromVersionDate = FromDate;
    FToVersionDate = ToDate;
    FModuleList = ModuleList;
}

void TZOLTWhatsNewParser::ParseStream(TStream *XMLStream) {
    if (!XMLStream)
        throw Exception(ParseWhatsNewXML + QStringLiteral("stream not passed in!"));
    TStreamIODevice Device(*XMLStream, QIODevice::ReadOnly);
    Parse(Device);
}

void TZOLTWhatsNewParser::ParseFile(const QString &XMLFile) {
    // A directory fails this test just as a missing path does. A file that exists but cannot be
    // opened gets the EFOpenError below instead.
    if (!QFileInfo(XMLFile).isFile())
        throw Exception(ParseWhatsNewXML + QStringLiteral("File \"") + XMLFile +
                        QStringLiteral("\" not found!"));
    QFile File(XMLFile);
    if (!File.open(QIODevice::ReadOnly))
        throw EFOpenError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(XMLFile, File.errorString()));
    Parse(File);
}

void TZOLTWhatsNewParser::Parse(QIODevice &Device) {
    // Set here rather than in Prepare, so that a null stream or a file that cannot be opened does
    // not leave the parser busy for good.
    FBusy = true;
    // Clears FBusy on every way out, exceptions included. It is declared before Release and
    // therefore destroyed after it: the parser counts as idle only once the reader has let go of
    // the device.
    const struct TIdle {
        bool &Busy;
        ~TIdle() { Busy = false; }
    } Idle{FBusy};
    // A parse that ended in an exception can leave a depth, a skip flag and a half-filled entry
    // behind. Without this reset the levels of the next file would be counted from the wrong
    // start.
    FCurParent = TWhatsNewXMLParent::wnpNone;
    FCurValue = TWhatsNewXMLValue::wnvNone;
    FSkipFlag = false;
    FCurItem.reset();
    QXmlStreamReader &Reader = *FXMLParser;
    Reader.clear();
    Reader.setDevice(&Device);
    // Element names are compared as written: "x:Item" is not "Item", and a prefix without a
    // declaration is no error. After setDevice, which turns the processing back on.
    Reader.setNamespaceProcessing(false);
    // Let go of the device when the parse ends, also by an exception; only after the error
    // below is read, as letting go clears it.
    const struct TRelease {
        QXmlStreamReader &R;
        ~TRelease() { R.setDevice(nullptr); }
    } Release{Reader};
    // A reader error makes atEnd true as well, so a broken or cut-off file leaves the loop and is
    // reported by the hasError test after it.
    while (!Reader.atEnd()) {
        switch (Reader.readNext()) {
        case QXmlStreamReader::StartElement:
            StartElement(Reader.qualifiedName().toString());
            break;
        case QXmlStreamReader::EndElement:
            EndElement(Reader.qualifiedName().toString());
            break;
        case QXmlStreamReader::Characters:
            // Text that folds to nothing, such as the line breaks and indents between elements,
            // must not reach CharacterData: a line break ahead of a CDATA section would count as
            // the field's first run, and the section would be lost.
            if (Reader.isCDATA()) {
                CharacterData(Reader.text().toString());
            } else if (const QString Folded = FoldedXMLWhiteSpace(Reader.text());
                       !Folded.isEmpty()) {
                CharacterData(Folded);
            }
            break;
        case QXmlStreamReader::DTD:
            throw EZOLTWhatsNewParseError(ParseWhatsNewXML +
                                          QStringLiteral("a document type declaration is not "
                                                         "accepted"));
        // With document types refused, a file has no way to declare entities of its own, which
        // leaves the five that XML predefines.
        case QXmlStreamReader::EntityReference:
            throw EZOLTWhatsNewParseError(
                ParseWhatsNewXML +
                QStringLiteral("the entity \"%1\" is not declared").arg(Reader.name()));
        default:
            break;
        }
    }
    if (Reader.hasError())
        throw EZOLTWhatsNewParseError(
            ParseWhatsNewXML + QStringLiteral("the file is not well-formed XML: %1 (line %2, "
                                              "column %3)")
                                   .arg(Reader.errorString())
                                   .arg(Reader.lineNumber())
                                   .arg(Reader.columnNumber()));
}

// Levels below an entry's fields go on past wnpItem (the enumeration's type holds them).
void TZOLTWhatsNewParser::StartElement(const QString &Name) {
    // Counted even while an entry is being skipped, because EndElement counts down for every
    // element and recognises the end of the entry by its depth.
    FCurParent = TWhatsNewXMLParent(LevelOf(FCurParent) + 1);
    if (FSkipFlag)
        return;
    switch (LevelOf(FCurParent)) {
    case 2:
        FCurValue = Name == WhatsNewXMLConsts.Version ? TWhatsNewXMLValue::wnvXMLVersion
                                                      : TWhatsNewXMLValue::wnvNone;
        break;
    case 3:
        FCurValue = TWhatsNewXMLValue::wnvNone;
        // Another element at this depth creates no entry; FCurItem is then null, and CharacterData
        // drops the text of its children.
        if (Name == WhatsNewXMLConsts.Items.Item.RootName)
            FCurItem = std::make_unique<TZOLTWhatsNewItem>();
        break;
    case 4:
        FCurValue = ValueOf(Name);
        break;
    default:
        // An element nested in a field ends the wait for that field's text, so text that follows
        // the nested element is not stored.
        FCurValue = TWhatsNewXMLValue::wnvNone;
        break;
    }
}

void TZOLTWhatsNewParser::EndElement(const QString &Name) {
    // FCurParent still holds the depth of the closing element here and is lowered only at the end.
    // The depth test keeps an "Item" nested deeper, say inside a field, from ending the entry.
    if (LevelOf(FCurParent) == 3 && Name == WhatsNewXMLConsts.Items.Item.RootName) {
        // Freed once the callback has had it, also when the callback raises.
        std::unique_ptr<TZOLTWhatsNewItem> Item = std::move(FCurItem);
        // Read and cleared ahead of the callback, so the next entry starts out accepted whatever
        // became of this one.
        const bool Skip = FSkipFlag;
        FSkipFlag = false;
        if (Item && !Skip && FCallback)
            FCallback->ItemParsed(Item.get());
    }
    if (LevelOf(FCurParent) > 0)
        FCurParent = TWhatsNewXMLParent(LevelOf(FCurParent) - 1);
}

void TZOLTWhatsNewParser::CharacterData(const QString &Text) {
    // Storing has to come before the reset below, since StoreValue picks the field by FCurValue.
    if (!FSkipFlag && LevelOf(FCurParent) == 4 && FCurItem)
        StoreValue(Text);
    // Only the first run of text of an element is taken.
    FCurValue = TWhatsNewXMLValue::wnvNone;
}

// Each filter is applied the moment its field arrives, so an entry without that field is not
// tested by it. The first rejection sets FSkipFlag; later fields are then passed over, and
// EndElement frees the entry without calling the callback.
void TZOLTWhatsNewParser::StoreValue(const QString &Text) {
    TZOLTWhatsNewItem &Item = *FCurItem;
    const TZOLTWhatsNewConsts &Consts = ZOLTWhatsNewConsts();
    switch (FCurValue) {
    case TWhatsNewXMLValue::wnvID:
        Item.UniqueID = IntegerOr(Text, -1);
        break;
    case TWhatsNewXMLValue::wnvDate:
        // Dropping the time of day lets the upper limit cover its whole day: 45000.75 becomes
        // 45000, which is not above a ToDate of 45000.
        Item.ItemDate = TDateTime(std::trunc(StrToDate(Text).Value()));
        if (FFilterType == TZOLTWhatsNewParserFilterType::ftDate &&
            ((FFromVersionDate.Value() > 0 && Item.ItemDate.Value() < FFromVersionDate.Value()) ||
             (FToVersionDate.Value() > 0 && Item.ItemDate.Value() > FToVersionDate.Value())))
            FSkipFlag = true;
        break;
    case TWhatsNewXMLValue::wnvChangeType: {
        const auto *Found = Consts.ChangeTypes->GetItemByID(Text);
        // An unlisted letter is no error; the entry is still delivered, marked as unknown.
        Item.ChangeType = Found ? Found->StrongType : TZOLTWhatsNewChangeType::wnctUnknown;
        break;
    }
    case TWhatsNewXMLValue::wnvHelpContextID:
        Item.HelpContextID = IntegerOr(Text, -1);
        break;
    case TWhatsNewXMLValue::wnvVersion:
        Item.Version = Text;
        if (FFilterType == TZOLTWhatsNewParserFilterType::ftVersion &&
            ((!FFromVersion.isEmpty() && ZOLTVersionLib::Compare(Item.Version, FFromVersion) < 0) ||
             (!FToVersion.isEmpty() && ZOLTVersionLib::Compare(Item.Version, FToVersion) > 0)))
            FSkipFlag = true;
        break;
    case TWhatsNewXMLValue::wnvDescription:
        Item.Description = Text;
        break;
    case TWhatsNewXMLValue::wnvPriority: {
        const auto *Found = Consts.Priorities->GetItemByID(Text);
        Item.Priority = Found ? Found->StrongType : TZOLTWhatsNewPriority::wnprNormal;
        break;
    }
    case TWhatsNewXMLValue::wnvModule:
        Item.Module = Text;
        // This looks for the module as a substring of the whole list: with "Mail,Tasks" both
        // "Tasks" and "Task" pass, while "tasks" is rejected.
        if (!FModuleList.isEmpty() && !Item.Module.isEmpty() &&
            !FModuleList.contains(Item.Module, Qt::CaseSensitive))
            FSkipFlag = true;
        break;
    default:
        break;
    }
}
