/*
 * Moves template brokers between the database tables ChTmpBrk, ChTmpItm and ChTmpLst and an XML
 * document. An export gathers the chosen brokers in one QDomDocument and then puts its bytes in
 * the caller's stream. An import runs in steps: a file is registered and parsed, its brokers are
 * listed under the ID handed out, the chosen ones are written, and the file is unregistered.
 * FImportFile carries the parsed file between those steps, and it holds one file at a time. On the
 * way in, each broker passes through plain TFile structures, so that widths are checked before a
 * row is touched. The class also owns the lookup queries, whose current rows callers read after a
 * lookup.
 */
#include "uTemplateData.h"

#include "uKelvaLookupQuery.h"

#include "uZOLTAdminDataLib.h"
#include "uZOLTForm.h"
#include "uZOLTLib.h"

#include "DB/DB.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QHash>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <array>

KV_DEFINE_CLASS(TdatTemplateData, TComponent)

namespace T = TTemplateXMLV1Tags;

namespace {

// The broker columns the lists carry (all but SYSTEMTEMPLATE).
const QString BrokerListColumns = QStringLiteral(
    "ChTmpBrk.TEMPLATEBROKERID, ChTmpBrk.TEMPLATEBROKERNAME, ChTmpBrk.TEMPLATEBROKERLABEL, "
    "ChTmpBrk.TEMPLATEBROKERTYPE, ChTmpBrk.TEMPLATEBROKERCLASS, ChTmpBrk.TEMPLATEITEMID, "
    "ChTmpBrk.TEMPLATEBROKERINACTIVE, ChTmpBrk.AddLayer");

QString XmlName(const char *Name) {
    return QLatin1String(Name);
}

// Looks at direct children only. A missing child gives a null element, whose text is empty, so
// callers need no check of their own.
QString Text(const QDomElement &Parent, const char *Name) {
    return Parent.firstChildElement(XmlName(Name)).text();
}

// The first child element of each name, found in one pass over the children.
class TChildren {
public:
    // Reading an item asks for fifteen children by name; the map spares a fresh walk over the
    // siblings for each of them. The stored elements are handles into the document, not copies of
    // the nodes.
    explicit TChildren(const QDomElement &Parent) {
        for (QDomElement Child = Parent.firstChildElement(); !Child.isNull();
             Child = Child.nextSiblingElement()) {
            // QHash::insert would replace an earlier entry, so a name already present is left
            // alone. That way a repeated tag resolves to the same element as firstChildElement
            // does in the free Text() above.
            const QString Name = Child.tagName();
            if (!FByName.contains(Name))
                FByName.insert(Name, Child);
        }
    }
    // An unknown name yields a null element. Its text is empty and it has no children, so the
    // readers below and the loops over items and values simply find nothing.
    QDomElement Element(const char *Name) const { return FByName.value(XmlName(Name)); }
    QString Text(const char *Name) const { return Element(Name).text(); }
    // The CDATA sections of the element, joined: a text holding "]]>" was written as two.
    // Plain text beside them is not read.
    QString CData(const char *Name) const {
        // For example, "a]]>b" is stored as the sections "a]]" and ">b", and appending them in
        // document order gives the text back. Line breaks and indentation around the sections are
        // text nodes and so do not leak into the value.
        QString Result;
        const QDomElement Parent = Element(Name);
        for (QDomNode Child = Parent.firstChild(); !Child.isNull(); Child = Child.nextSibling())
            if (Child.isCDATASection())
                Result += Child.toCDATASection().data();
        return Result;
    }
    // The decimal text, 0 when it is no number.
    int Number(const char *Name) const {
        bool Ok = false;
        // " 12 " gives 12; an empty text, "1.5" or a number beyond the range of int gives 0.
        const int Value = Text(Name).trimmed().toInt(&Ok);
        return Ok ? Value : 0;
    }

private:
    QHash<QString, QDomElement> FByName;
};

// A broker of a file as its elements give it; a missing element reads as empty (a number as 0).
struct TFileValue {
    QString ID;
    int OrderID = 0;
    QString Value;
};
struct TFileItem {
    QString ID;
    // Names another item by its ID in the file, or is "-1", which WriteFileBroker stores unchanged
    // even in a copy.
    QString ParentID;
    int GroupID = 0;
    int OrderID = 0;
    QString Name;
    QString Type;
    // This and the other one-character settings are kept as the file's text, not turned into bool,
    // so they reach the table exactly as read once WidthProblem has passed them.
    QString NLBefore;
    QString NLAfter;
    QString PosText;
    QString NegText;
    QString GrammaticText;
    QString RenderInParent;
    QString CriteriaSex;
    QString HasChild;
    std::vector<TFileValue> Values;
};
struct TFileBroker {
    QString ID;
    QString Name;
    QString Label;
    QString Type;
    QString Class;
    // In file order, which need not place a parent before its children.
    std::vector<TFileItem> Items;
};

// Only collects what the elements say. Lengths are judged afterwards by WidthProblem, and IDs are
// replaced, if at all, in WriteFileBroker.
TFileBroker ReadFileBroker(const QDomElement &Element) {
    const TChildren Broker(Element);
    // Filled by position, so this list must keep the member order of TFileBroker: ID, Name, Label,
    // Type, Class, Items.
    TFileBroker Result{Broker.Text(T::TemplateBrokerID),    Broker.Text(T::TemplateBrokerName),
                       Broker.Text(T::TemplateBrokerLabel), Broker.Text(T::TemplateBrokerType),
                       Broker.Text(T::TemplateBrokerClass), {}};
    const QDomElement Items = Broker.Element(T::TemplateBrokerItems);
    for (QDomElement ItemElement = Items.firstChildElement(XmlName(T::BrokerItem));
         !ItemElement.isNull();
         ItemElement = ItemElement.nextSiblingElement(XmlName(T::BrokerItem))) {
        const TChildren Item(ItemElement);
        // The reference is good only until the next emplace_back, which may move the vector's
        // elements. It must not be kept beyond this turn of the loop.
        TFileItem &Row = Result.Items.emplace_back();
        Row.ID = Item.Text(T::BrokerItemID);
        Row.ParentID = Item.Text(T::BrokerItemParentID);
        Row.GroupID = Item.Number(T::BrokerItemGroupID);
        Row.OrderID = Item.Number(T::BrokerItemOrderID);
        Row.Name = Item.Text(T::BrokerItemName);
        Row.Type = Item.Text(T::BrokerItemType);
        Row.NLBefore = Item.Text(T::BrokerItemNLBefore);
        Row.NLAfter = Item.Text(T::BrokerItemNLAfter);
        // These three texts are read from CDATA sections because the export writes them with
        // AddCData. Changing one side alone would make them read back as empty.
        Row.PosText = Item.CData(T::BrokerItemPosText);
        Row.NegText = Item.CData(T::BrokerItemNegText);
        Row.GrammaticText = Item.CData(T::BrokerItemGrammaticText);
        Row.RenderInParent = Item.Text(T::BrokerItemRenderInParent);
        Row.CriteriaSex = Item.Text(T::BrokerItemCriteriaSex);
        Row.HasChild = Item.Text(T::BrokerItemHasChild);
        const QDomElement Values = Item.Element(T::BrokerItemListItems);
        for (QDomElement ValueElement = Values.firstChildElement(XmlName(T::ListItem));
             !ValueElement.isNull();
             ValueElement = ValueElement.nextSiblingElement(XmlName(T::ListItem))) {
            const TChildren Value(ValueElement);
            // Filled by position as well: ID, OrderID, Value.
            Row.Values.push_back({Value.Text(T::ListItemID), Value.Number(T::ListItemOrderID),
                                  Value.Text(T::ListItemValue)});
        }
    }
    return Result;
}

// The element is written even when the value is empty, only without a text node, so an exported
// broker has the same set of tags whatever its data.
void AddText(QDomDocument &Doc, QDomElement &Parent, const char *Name, const QString &Value) {
    QDomElement Element = Doc.createElement(XmlName(Name));
    if (!Value.isEmpty())
        Element.appendChild(Doc.createTextNode(Value));
    Parent.appendChild(Element);
}

// Used for the texts that CData() reads back. A "]]>" inside the value is left whole here and
// split only when WriteNode serialises it.
void AddCData(QDomDocument &Doc, QDomElement &Parent, const char *Name, const QString &Value) {
    QDomElement Element = Doc.createElement(XmlName(Name));
    Element.appendChild(Doc.createCDATASection(Value));
    Parent.appendChild(Element);
}

QString FieldText(const TDataSet &Data, const char *Name) {
    return Data.FieldByName(QLatin1String(Name))->AsString();
}

// Going through AsInteger puts plain decimal digits in the file, the form that TChildren::Number
// accepts.
QString FieldNumber(const TDataSet &Data, const char *Name) {
    return QString::number(Data.FieldByName(QLatin1String(Name))->AsInteger());
}

// Walks the tree depth first and carries over element names, text and CDATA only. Attributes,
// comments and processing instructions are not written, so anything an export has to keep must be
// a child element or text.
void WriteNode(QXmlStreamWriter &Writer, const QDomNode &Node) {
    if (Node.isElement()) {
        const QDomElement Element = Node.toElement();
        Writer.writeStartElement(Element.tagName());
        for (QDomNode Child = Node.firstChild(); !Child.isNull(); Child = Child.nextSibling())
            WriteNode(Writer, Child);
        Writer.writeEndElement();
    } else if (Node.isCDATASection()) {
        // Splits a "]]>" over two sections.
        Writer.writeCDATA(Node.toCDATASection().data());
    } else if (Node.isText()) {
        Writer.writeCharacters(Node.toText().data());
    }
}

const QString RegisterName = QStringLiteral("TdatTemplateData::RegisterImportTemplateBrokerFile: ");

// Because it is declared noreturn and throws, ReadTemplateXML can call it in the middle of a check
// and carry on below as if the check had passed.
[[noreturn]] void RefuseXML(const QString &Reason, qint64 Line, qint64 Column) {
    throw Exception(RegisterName +
                    QStringLiteral("The file is not a template broker file: %1 (line %2, column "
                                   "%3)")
                        .arg(Reason)
                        .arg(Line)
                        .arg(Column));
}

// Well-formed XML without a document type declaration, so no entity can be declared and none is
// expanded; the first fault is named where the parser met it.
QDomDocument ReadTemplateXML(const QByteArray &Bytes) {
    // Recognised by the leading signature bytes: gzip, a zip entry and an empty zip archive.
    // Testing them first gives a clear message instead of a parser error at the first byte. The
    // extension ".ktmz" is accepted at registration, but such a file too is read only when its
    // content is plain XML.
    if (Bytes.startsWith("\x1f\x8b") || Bytes.startsWith("PK\x03\x04") ||
        Bytes.startsWith("PK\x05\x06"))
        throw Exception(
            RegisterName +
            QStringLiteral("The file holds %1-compressed data; template broker files "
                           "are read as plain XML only.")
                .arg(Bytes.startsWith("PK") ? QStringLiteral("zip") : QStringLiteral("gzip")));
    // The prolog alone: a document type declaration is refused where it stands; what is not
    // well-formed, an undeclared entity among it, the document's parser names.
    QXmlStreamReader Reader(Bytes);
    // A document type declaration can stand only before the root element, so the scan ends at the
    // first start tag and the body is not parsed twice. On an invalid token it stops as well and
    // leaves the message to setContent below, which meets the same fault.
    while (!Reader.atEnd()) {
        const QXmlStreamReader::TokenType Token = Reader.readNext();
        if (Token == QXmlStreamReader::DTD)
            RefuseXML(QStringLiteral("a document type declaration is not accepted"),
                      Reader.lineNumber(), Reader.columnNumber());
        if (Token == QXmlStreamReader::StartElement || Token == QXmlStreamReader::Invalid)
            break;
    }
    QDomDocument Doc;
    QString Error;
    int Line = 0;
    int Column = 0;
    // RefuseXML throws, so a document is returned only when the whole content was parsed.
    if (!Doc.setContent(Bytes, &Error, &Line, &Column))
        RefuseXML(Error, Line, Column);
    return Doc;
}

// The result keeps its dot and its letter case: "a.b.ktm" gives ".ktm". Both kinds of slash count,
// so the dot in a folder name is not taken for one: "x.y/file" gives an empty string. With neither
// dot nor slash both positions are -1 and the result is empty too.
QString FileExtension(const QString &FileName) {
    const qsizetype Slash =
        std::max(FileName.lastIndexOf(QLatin1Char('/')), FileName.lastIndexOf(QLatin1Char('\\')));
    const qsizetype Dot = FileName.lastIndexOf(QLatin1Char('.'));
    return Dot > Slash ? FileName.mid(Dot) : QString();
}

// What of a broker the columns of the template tables could not hold whole; empty when all of
// it fits.
QString WidthProblem(const TFileBroker &Broker) {
    // Value is a reference to spare copying each string. It holds because the lists are built
    // inside the call to Check and the strings belong to Broker, which outlives it.
    struct TWidth {
        const QString &Value;
        const char *Name;
        int Width;
    };
    const auto Check = [](const QString &Owner, std::initializer_list<TWidth> Widths) {
        // Reports the first value that is too long and stops. A value of exactly the allowed
        // length passes: a name of 30 characters is accepted, one of 31 is named in the message.
        // Length is counted in QString's UTF-16 units.
        for (const TWidth &W : Widths)
            if (W.Value.size() > W.Width)
                return QStringLiteral("%1: its %2 of %3 characters is longer than the %4 it may "
                                      "have.")
                    .arg(Owner, QLatin1String(W.Name))
                    .arg(W.Value.size())
                    .arg(W.Width);
        return QString();
    };
    QString Problem =
        Check(QStringLiteral("The broker"), {{Broker.ID, T::TemplateBrokerID, 32},
                                             {Broker.Name, T::TemplateBrokerName, 30},
                                             {Broker.Label, T::TemplateBrokerLabel, 30},
                                             {Broker.Type, T::TemplateBrokerType, 3},
                                             {Broker.Class, T::TemplateBrokerClass, 3}});
    for (const TFileItem &Item : Broker.Items) {
        // The first problem found is the one reported, so an item is looked at only while the
        // broker and the items before it fit.
        if (!Problem.isEmpty())
            return Problem;
        // The name is cut for the message because it may itself be the value that is too long.
        const QString Owner = QStringLiteral("the item '%1'").arg(Item.Name.left(50));
        // Dropping the first four characters, "the ", lets the same wording open a sentence: "the
        // item 'Skin'" becomes "The item 'Skin'", while the pick-list message below uses it in
        // lower case after "of".
        Problem = Check(QStringLiteral("The ") + Owner.mid(4),
                        {{Item.ID, T::BrokerItemID, 32},
                         {Item.ParentID, T::BrokerItemParentID, 32},
                         {Item.Name, T::BrokerItemName, 50},
                         {Item.Type, T::BrokerItemType, 1},
                         {Item.NLBefore, T::BrokerItemNLBefore, 1},
                         {Item.NLAfter, T::BrokerItemNLAfter, 1},
                         {Item.RenderInParent, T::BrokerItemRenderInParent, 1},
                         {Item.CriteriaSex, T::BrokerItemCriteriaSex, 1},
                         {Item.HasChild, T::BrokerItemHasChild, 1},
                         {Item.PosText, T::BrokerItemPosText, 50},
                         {Item.NegText, T::BrokerItemNegText, 50},
                         {Item.GrammaticText, T::BrokerItemGrammaticText, 1024}});
        // Once Problem is set the remaining values are passed over, so a later one cannot replace
        // the first message.
        for (const TFileValue &Value : Item.Values)
            if (Problem.isEmpty())
                Problem =
                    Check(QStringLiteral("A pick-list value of ") + Owner,
                          {{Value.ID, T::ListItemID, 32}, {Value.Value, T::ListItemValue, 50}});
    }
    return Problem;
}

// The query belongs to Owner and is freed with it; callers must not delete it.
TZOLTAbstractQuery *Statement(TComponent *Owner, const QString &SQL) {
    auto *Query = new TZOLTAbstractQuery(Owner);
    Query->SQL()->SetText(SQL);
    return Query;
}

void SetText(TZOLTAbstractQuery *Query, const char *Name, const QString &Value) {
    Query->ParamByName(QLatin1String(Name))->SetAsString(Value);
}

void SetNumber(TZOLTAbstractQuery *Query, const char *Name, int Value) {
    Query->ParamByName(QLatin1String(Name))->SetAsInteger(Value);
}

// The name under which the broker is stored: its own, or, when an active broker has it, the
// first free one of base + " #2", " #3" ...; the base is cut to 23 characters and "..." when
// the numbered name would not fit. A broker written again under its own ID replaces itself:
// its stored name is no duplicate.
QString StoredBrokerName(const QString &Name, const QString &BrokerID) {
    // TemplateBrokerNameExists gets the ID as well, so that the broker's own row does not count
    // against it.
    if (!TemplateBrokerNameExists(Name, BrokerID))
        return Name;
    // The 30 is the name width that WidthProblem allows, and the 4 leaves room for a number up to
    // " #99". A name of 26 characters stays whole, 26 + 4 being 30. One of 27 is cut to 23 + 3 =
    // 26, and with " #2" comes to 29.
    const QString Base = Name.size() + 4 > 30 ? Name.left(23) + QStringLiteral("...") : Name;
    for (int Counter = 2;; ++Counter) {
        const QString Candidate = Base + QStringLiteral(" #") + QString::number(Counter);
        if (!TemplateBrokerNameExists(Candidate, BrokerID))
            return Candidate;
    }
}

// The broker's rows through three statements prepared for the write (a copy with new IDs, its
// items keeping their tree, also where an item comes before its parent); the stored name.
QString WriteFileBroker(const TFileBroker &Broker, bool creatingCopy) {
    // Maps each item ID of the file to the ID its copy gets. It lasts for one broker only.
    QHash<QString, QString> NewIDs;
    // Gives the same new ID each time the same file ID is asked for, which is what keeps the tree.
    // If child B comes before its parent A, asking for B's ParentID already creates A's new ID,
    // and A's own row picks up that ID later. Without a copy, IDs pass through unchanged.
    const auto StoredID = [&](const QString &FileID) {
        if (!creatingCopy || FileID == QLatin1String("-1"))
            return FileID;
        // operator[] adds an empty string for an ID not met before, and empty therefore means "no
        // new ID yet". The reference is used at once, before another insertion could move it.
        QString &ID = NewIDs[FileID];
        if (ID.isEmpty())
            ID = ZOLTLib::CreateGUIDAsString(true);
        return ID;
    };
    const QString ID = creatingCopy ? ZOLTLib::CreateGUIDAsString(true) : Broker.ID;
    // For a copy the ID passed is the fresh one, so the original counts as another broker: copying
    // an active "Vitals" that is still stored under that name gives "Vitals #2".
    const QString Name = StoredBrokerName(Broker.Name, ID);
    TComponent Owner;
    // The row is always stored as active ('F'), so overwriting an inactive broker makes it active
    // again. Columns not listed here, SYSTEMTEMPLATE among them, are left to the table.
    TZOLTAbstractQuery *InsertBroker = Statement(
        &Owner, QStringLiteral("INSERT INTO ChTmpBrk (TemplateBrokerID, TemplateBrokerName, "
                               "TemplateBrokerLabel, TemplateBrokerType, TemplateBrokerClass, "
                               "TemplateBrokerInactive) VALUES (:TemplateBrokerID, "
                               ":TemplateBrokerName, :TemplateBrokerLabel, :TemplateBrokerType, "
                               ":TemplateBrokerClass, 'F')"));
    TZOLTAbstractQuery *InsertItem = Statement(
        &Owner,
        QStringLiteral("INSERT INTO ChTmpItm (TemplateItemID, ParentID, TemplateBrokerID, "
                       "TemplateItemName, TemplateItemType, HasChild, OrderID, GroupID, "
                       "CriteriaSex, GrammaticText, PosText, NegText, RenderInParent, "
                       "NewLineAfter, NewLineBefore) VALUES (:TemplateItemID, :ParentID, "
                       ":TemplateBrokerID, :TemplateItemName, :TemplateItemType, :HasChild, "
                       ":OrderID, :GroupID, :CriteriaSex, :GrammaticText, :PosText, :NegText, "
                       ":RenderInParent, :NewLineAfter, :NewLineBefore)"));
    TZOLTAbstractQuery *InsertValue = Statement(
        &Owner, QStringLiteral("INSERT INTO ChTmpLst (TemplateItemListID, TemplateItemID, "
                               "ListValue, OrderID) VALUES (:TemplateItemListID, "
                               ":TemplateItemID, :ListValue, :OrderID)"));
    // Prepared for the whole write, unprepared also when a step raised.
    const std::array<TZOLTAbstractQuery *, 3> Prepared{InsertBroker, InsertItem, InsertValue};
    // Declared after Owner, so it is destroyed first, while the queries that Owner frees still
    // exist. Moving it above Owner would make it reach for freed queries.
    struct TUnprepare {
        const std::array<TZOLTAbstractQuery *, 3> &Queries;
        ~TUnprepare() {
            for (TZOLTAbstractQuery *Query : Queries)
                Query->UnPrepare();
        }
    } Unprepare{Prepared};
    // The guard already stands when this loop starts, so a Prepare that raises halfway still has
    // all three statements unprepared.
    for (TZOLTAbstractQuery *Query : Prepared)
        Query->Prepare();

    SetText(InsertBroker, "TemplateBrokerID", ID);
    SetText(InsertBroker, "TemplateBrokerName", Name);
    SetText(InsertBroker, "TemplateBrokerLabel", Broker.Label);
    SetText(InsertBroker, "TemplateBrokerType", Broker.Type);
    SetText(InsertBroker, "TemplateBrokerClass", Broker.Class);
    InsertBroker->ExecSQL();
    for (const TFileItem &Item : Broker.Items) {
        // Resolved once and used again for the item's pick-list rows, which must point to the
        // stored ID and not to the one in the file.
        const QString ItemID = StoredID(Item.ID);
        SetText(InsertItem, "TemplateItemID", ItemID);
        SetText(InsertItem, "ParentID", StoredID(Item.ParentID));
        SetText(InsertItem, "TemplateBrokerID", ID);
        SetText(InsertItem, "TemplateItemName", Item.Name);
        SetText(InsertItem, "TemplateItemType", Item.Type);
        SetText(InsertItem, "HasChild", Item.HasChild);
        SetNumber(InsertItem, "OrderID", Item.OrderID);
        SetNumber(InsertItem, "GroupID", Item.GroupID);
        SetText(InsertItem, "CriteriaSex", Item.CriteriaSex);
        SetText(InsertItem, "GrammaticText", Item.GrammaticText);
        SetText(InsertItem, "PosText", Item.PosText);
        SetText(InsertItem, "NegText", Item.NegText);
        SetText(InsertItem, "RenderInParent", Item.RenderInParent);
        SetText(InsertItem, "NewLineAfter", Item.NLAfter);
        SetText(InsertItem, "NewLineBefore", Item.NLBefore);
        InsertItem->ExecSQL();
        for (const TFileValue &Value : Item.Values) {
            // No other row written here refers to a pick-list value, so a copy takes a fresh ID
            // without entering it in NewIDs.
            SetText(InsertValue, "TemplateItemListID",
                    creatingCopy ? ZOLTLib::CreateGUIDAsString(true) : Value.ID);
            SetText(InsertValue, "TemplateItemID", ItemID);
            SetText(InsertValue, "ListValue", Value.Value);
            SetNumber(InsertValue, "OrderID", Value.OrderID);
            InsertValue->ExecSQL();
        }
    }
    // The caller compares this with the name in the file to learn whether the broker was renamed.
    return Name;
}

} // namespace

// The queries are created with this object as owner. Each has one parameter, and its name must
// match the one that the Lookup method below passes.
TdatTemplateData::TdatTemplateData(TComponent *AOwner)
    : TComponent(AOwner) {
    // Selects every column because ImportTemplateBrokers reads SYSTEMTEMPLATE from this row, which
    // BrokerListColumns leaves out.
    qryTemplateBroker = KelvaLookup::NewQuery(
        this, "qryTemplateBroker",
        QStringLiteral("SELECT * FROM ChTmpBrk WHERE TEMPLATEBROKERID = :TemplateBrokerID"));
    // The order comes from the link table ChTmp2Bk, so one broker can stand at different places in
    // different templates. Inactive brokers are included here, unlike in the query by class below.
    qryTemplateBrokersByTemplate = KelvaLookup::NewQuery(
        this, "qryTemplateBrokersByTemplate",
        QStringLiteral("SELECT ") + BrokerListColumns +
            QStringLiteral(", ChTmp2Bk.ORDERID FROM ChTmp2Bk INNER JOIN ChTmpBrk ON "
                           "ChTmpBrk.TEMPLATEBROKERID = ChTmp2Bk.TEMPLATEBROKERID WHERE "
                           "ChTmp2Bk.TEMPLATEID = :TemplateID ORDER BY ChTmp2Bk.ORDERID"));
    qryTemplateBrokerByClass = KelvaLookup::NewQuery(
        this, "qryTemplateBrokerByClass",
        QStringLiteral("SELECT ") + BrokerListColumns +
            QStringLiteral(" FROM ChTmpBrk WHERE TEMPLATEBROKERCLASS = :TemplateBrokerClass AND "
                           "TemplateBrokerInactive = 'F' ORDER BY TemplateBrokerName"));
    qryTemplateItem = KelvaLookup::NewQuery(
        this, "qryTemplateItem",
        QStringLiteral("SELECT TEMPLATEITEMID, PARENTID, TEMPLATEBROKERID, TEMPLATEITEMNAME, "
                       "TEMPLATEITEMTYPE, TEMPLATEITEMREQUIRED, HASCHILD, ORDERID, GROUPID, "
                       "GRAMMATICTEXT, RENDERINPARENT, NEWLINEBEFORE, NEWLINEAFTER, POSTEXT, "
                       "NEGTEXT FROM ChTmpItm WHERE TEMPLATEITEMID = :TemplateItemID"));
    qryTemplateValuesByBridge = KelvaLookup::NewQuery(
        this, "qryTemplateValuesByBridge",
        QStringLiteral("SELECT * FROM ChTmpVal WHERE BRIDGEID = :BridgeID ORDER BY BRIDGEID, "
                       "ORDERID"));
}

TdatTemplateData::~TdatTemplateData() {
    // Passing the file's own ID makes the call always release it; without a file the empty ID is
    // not looked at.
    UnregisterImportTemplateBrokerFile(FImportFile ? FImportFile->ImportID : QString());
}

// The row found stays current in qryTemplateBroker, where the caller reads its fields until the
// next lookup on that query. ImportTemplateBrokers takes the result as "this broker exists".
bool TdatTemplateData::LookupTemplateBroker(const QString &TemplateBrokerID) {
    return KelvaLookup::Again(qryTemplateBroker, QStringLiteral("TemplateBrokerID"),
                              Variant(TemplateBrokerID));
}

bool TdatTemplateData::LookupTemplateBrokersByTemplate(const QString &TemplateID) {
    return KelvaLookup::Again(qryTemplateBrokersByTemplate, QStringLiteral("TemplateID"),
                              Variant(TemplateID));
}

bool TdatTemplateData::LookupTemplateBrokerByClass(const QString &TemplateBrokerClass) {
    return KelvaLookup::Again(qryTemplateBrokerByClass, QStringLiteral("TemplateBrokerClass"),
                              Variant(TemplateBrokerClass));
}

bool TdatTemplateData::LookupTemplateItem(const QString &TemplateItemID) {
    return KelvaLookup::Again(qryTemplateItem, QStringLiteral("TemplateItemID"),
                              Variant(TemplateItemID));
}

bool TdatTemplateData::LookupTemplateValuesByBridge(const QString &BridgeID) {
    return KelvaLookup::Again(qryTemplateValuesByBridge, QStringLiteral("BridgeID"),
                              Variant(BridgeID));
}

// -- export -----------------------------------------------------------------------------------

void TdatTemplateData::ExportTemplateBrokers(const QStringList &TemplateBrokerIDList,
                                             TMemoryStream *DataStream) {
    if (!DataStream)
        throw Exception(
            QStringLiteral("TdatTemplateData::ExportTemplates: DataStream not defined!"));
    // One document collects all the brokers, so they share a single root.
    QDomDocument Doc;
    for (const QString &ID : TemplateBrokerIDList)
        WriteTemplateBrokerToXML(ID, Doc);
    // The stream is emptied only after every broker has been read. An unknown ID raises earlier
    // and leaves the stream's old content in place. An empty ID list leaves an empty stream.
    DataStream->Clear();
    DataStream->WriteBytes(TemplateBrokerXMLBytes(Doc));
    // Back to the start, so that the caller can read or save from the first byte without moving
    // the position.
    DataStream->SetPosition(0);
}

void TdatTemplateData::WriteTemplateBrokerToXML(const QString &TemplateBrokerID,
                                                QDomDocument &Doc) {
    // The first broker written sets up the document; later calls with the same document only add
    // to it.
    if (!Doc.hasChildNodes())
        InitTemplateBrokerXMLDocument(Doc);
    // An ID that occurs twice in the caller's list is exported once.
    if (TemplateBrokerExistsInXML(TemplateBrokerID, Doc))
        return;
    TZOLTAbstractQuery Broker;
    Broker.SQL()->SetText(
        QStringLiteral("SELECT * FROM ChTmpBrk WHERE TemplateBrokerID = :TemplateBrokerID"));
    SetText(&Broker, "TemplateBrokerID", TemplateBrokerID);
    // The broker's existence is settled before an element is made for it, so a missing one leaves
    // no half-written broker in the document.
    Broker.Open();
    if (Broker.Eof())
        throw Exception(QStringLiteral("TdatTemplateData::WriteTemplateBrokerToXML: Template ID ") +
                        TemplateBrokerID + QStringLiteral(" does not exist in the database!"));
    // The broker's pick lists in one read, by item, each in OrderID, ListValue order.
    QHash<QString, QList<QStringList>> Values;
    {
        TZOLTAbstractQuery List;
        List.SQL()->SetText(QStringLiteral(
            "SELECT ChTmpLst.TemplateItemID, ChTmpLst.TemplateItemListID, ChTmpLst.OrderID, "
            "ChTmpLst.ListValue FROM ChTmpLst INNER JOIN ChTmpItm ON ChTmpItm.TemplateItemID = "
            "ChTmpLst.TemplateItemID WHERE ChTmpItm.TemplateBrokerID = :TemplateBrokerID ORDER BY "
            "ChTmpLst.OrderID, ChTmpLst.ListValue"));
        SetText(&List, "TemplateBrokerID", TemplateBrokerID);
        // The rows arrive sorted over the whole broker, not item by item, but appending keeps
        // their relative order, so each item's own list comes out sorted. The three strings are
        // stored as ID, OrderID, ListValue and are read by those positions below.
        for (List.Open(); !List.Eof(); List.Next())
            Values[FieldText(List, "TemplateItemID")].append({FieldText(List, "TemplateItemListID"),
                                                              FieldNumber(List, "OrderID"),
                                                              FieldText(List, "ListValue")});
    }
    QDomElement Root = GetTemplateBrokerXMLRootNode(Doc);
    QDomElement Element = Doc.createElement(XmlName(T::TemplateBroker));
    // Appended while still empty. QDomElement is a handle to the node, so what is added to it
    // afterwards lands in the document; the items and values below rely on the same.
    Root.appendChild(Element);
    AddText(Doc, Element, T::TemplateBrokerID, FieldText(Broker, "TEMPLATEBROKERID"));
    AddText(Doc, Element, T::TemplateBrokerName, FieldText(Broker, "TEMPLATEBROKERNAME"));
    AddText(Doc, Element, T::TemplateBrokerLabel, FieldText(Broker, "TEMPLATEBROKERLABEL"));
    AddText(Doc, Element, T::TemplateBrokerType, FieldText(Broker, "TEMPLATEBROKERTYPE"));
    AddText(Doc, Element, T::TemplateBrokerClass, FieldText(Broker, "TEMPLATEBROKERCLASS"));
    QDomElement ItemsElement = Doc.createElement(XmlName(T::TemplateBrokerItems));
    Element.appendChild(ItemsElement);
    TZOLTAbstractQuery Items;
    // Sorting by ParentID keeps siblings together in their order but does not put parents before
    // children. The import therefore has to accept items in any sequence.
    Items.SQL()->SetText(QStringLiteral("SELECT * FROM ChTmpItm WHERE TemplateBrokerID = "
                                        ":TemplateBrokerID ORDER BY ParentID, OrderID"));
    SetText(&Items, "TemplateBrokerID", TemplateBrokerID);
    for (Items.Open(); !Items.Eof(); Items.Next()) {
        QDomElement Item = Doc.createElement(XmlName(T::BrokerItem));
        ItemsElement.appendChild(Item);
        const QString ItemID = FieldText(Items, "TEMPLATEITEMID");
        AddText(Doc, Item, T::BrokerItemID, ItemID);
        AddText(Doc, Item, T::BrokerItemParentID, FieldText(Items, "PARENTID"));
        AddText(Doc, Item, T::BrokerItemGroupID, FieldNumber(Items, "GROUPID"));
        AddText(Doc, Item, T::BrokerItemOrderID, FieldNumber(Items, "ORDERID"));
        AddText(Doc, Item, T::BrokerItemName, FieldText(Items, "TEMPLATEITEMNAME"));
        AddText(Doc, Item, T::BrokerItemType, FieldText(Items, "TEMPLATEITEMTYPE"));
        AddText(Doc, Item, T::BrokerItemNLBefore, FieldText(Items, "NEWLINEBEFORE"));
        AddText(Doc, Item, T::BrokerItemNLAfter, FieldText(Items, "NEWLINEAFTER"));
        AddCData(Doc, Item, T::BrokerItemPosText, FieldText(Items, "POSTEXT"));
        AddCData(Doc, Item, T::BrokerItemNegText, FieldText(Items, "NEGTEXT"));
        AddCData(Doc, Item, T::BrokerItemGrammaticText, FieldText(Items, "GRAMMATICTEXT"));
        AddText(Doc, Item, T::BrokerItemRenderInParent, FieldText(Items, "RENDERINPARENT"));
        AddText(Doc, Item, T::BrokerItemCriteriaSex, FieldText(Items, "CRITERIASEX"));
        AddText(Doc, Item, T::BrokerItemHasChild, FieldText(Items, "HASCHILD"));
        QDomElement List = Doc.createElement(XmlName(T::BrokerItemListItems));
        Item.appendChild(List);
        // An item without pick-list rows has no entry in the hash; value() then returns an empty
        // list, and the list element stays in the file without children.
        for (const QStringList &Value : Values.value(ItemID)) {
            QDomElement ListItem = Doc.createElement(XmlName(T::ListItem));
            List.appendChild(ListItem);
            AddText(Doc, ListItem, T::ListItemID, Value[0]);
            AddText(Doc, ListItem, T::ListItemOrderID, Value[1]);
            AddText(Doc, ListItem, T::ListItemValue, Value[2]);
        }
    }
}

QByteArray TdatTemplateData::TemplateBrokerXMLBytes(const QDomDocument &Doc) {
    // Returns no bytes at all for an empty document, not a lone declaration.
    if (!Doc.hasChildNodes())
        return QByteArray();
    QByteArray Body;
    // The writer produces UTF-8 by default, which is also what an XML reader assumes when the
    // declaration names no encoding.
    QXmlStreamWriter Writer(&Body);
    Writer.setAutoFormatting(true);
    Writer.setAutoFormattingIndent(2);
    // writeStartDocument is not called, and WriteNode passes over a declaration held in the
    // document, so the one added by hand at the end is the only one.
    for (QDomNode Node = Doc.firstChild(); !Node.isNull(); Node = Node.nextSibling())
        WriteNode(Writer, Node);
    // Puts the root on the line after the declaration without leaving a blank line when the writer
    // has already begun with a line break.
    if (!Body.startsWith('\n'))
        Body.prepend('\n');
    // The declaration by hand: the stream writer's own names an encoding.
    return QByteArrayLiteral("<?xml version=\"1.0\"?>") + Body + '\n';
}

// -- import -----------------------------------------------------------------------------------

QString TdatTemplateData::RegisterImportTemplateBrokerFile(TMemoryStream &S,
                                                           const QString &FileName) {
    // The earlier file is let go before the new one is examined, so its ID stops working even when
    // this registration fails.
    FImportFile.reset();
    auto File = std::make_unique<TImportFile>();
    File->FileName = FileName;
    File->FileExt = FileExtension(FileName);
    // Compared in exact letter case, dot included: ".ktm" passes, ".KTM" does not.
    if (File->FileExt != QLatin1String(".ktm") && File->FileExt != QLatin1String(".ktmz"))
        throw Exception(RegisterName +
                        QStringLiteral("Import file of an unknown file type!  Extension = '") +
                        File->FileExt + QStringLiteral("'"));
    // Raises on anything unreadable. The file is still held by the local pointer then, so nothing
    // is left registered.
    File->XML = ReadTemplateXML(S.Bytes());
    // The version is only recorded here. A file of another version registers without complaint and
    // then shows an empty list in RetrieveImportTemplateBrokerList.
    File->VersionID = Text(GetTemplateBrokerXMLRootNode(File->XML), T::VersionID);
    File->ImportID = ZOLTLib::CreateGUIDAsString(true);
    FImportFile = std::move(File);
    return FImportFile->ImportID;
}

// True means that no file is registered afterwards, also when there was none before. False means
// that the ID belongs to some other registration, which stays as it is.
bool TdatTemplateData::UnregisterImportTemplateBrokerFile(const QString &RegFileID) {
    if (!FImportFile)
        return true;
    if (!FImportFile->ImportID.isEmpty() && FImportFile->ImportID != RegFileID)
        return false;
    FImportFile.reset();
    return true;
}

void TdatTemplateData::RetrieveImportTemplateBrokerList(
    const QString &RegFileID, std::vector<TTemplateBrokerItem> *TemplateBrokerList) {
    if (!TemplateBrokerList)
        throw Exception(QStringLiteral("TdatTemplateData::RetrieveImportTemplateBrokerList: "
                                       "TemplateBrokerList is not defined!"));
    // Cleared before the checks, so an outdated ID, no file or another file version gives an empty
    // list and no exception, never the entries of an earlier call.
    TemplateBrokerList->clear();
    if (!FImportFile || FImportFile->ImportID != RegFileID ||
        FImportFile->VersionID != QLatin1String(T::Version1GUID))
        return;
    const QDomElement Root = GetTemplateBrokerXMLRootNode(FImportFile->XML);
    for (QDomElement Broker = Root.firstChildElement(XmlName(T::TemplateBroker)); !Broker.isNull();
         Broker = Broker.nextSiblingElement(XmlName(T::TemplateBroker)))
        if (Broker.hasChildNodes())
            TemplateBrokerList->push_back(
                {Text(Broker, T::TemplateBrokerID), Text(Broker, T::TemplateBrokerName)});
}

// Works on whichever file is registered now and takes no registration ID. Results, when given,
// gets one entry per ID in the order of the list; entries already in it are kept.
void TdatTemplateData::ImportTemplateBrokers(const QStringList *TemplateBrokerIDList,
                                             TTemplateImportExistsAction existsOperation,
                                             std::vector<TImportResult> *Results) {
    if (!TemplateBrokerIDList)
        throw Exception(QStringLiteral(
            "TdatTemplateData::ImportTemplateBrokers: TemplateBrokerIDList not defined!"));
    // Copying a QDomDocument shares the parsed tree, so this costs little and also keeps the tree
    // alive for the whole loop.
    const QDomDocument Doc = FImportFile ? FImportFile->XML : QDomDocument();
    for (const QString &ID : *TemplateBrokerIDList) {
        const bool Exists = LookupTemplateBroker(ID);
        // Exists is tested first because the field is meaningful only when the lookup has found a
        // row.
        const bool System =
            Exists && FieldText(*qryTemplateBroker, "SYSTEMTEMPLATE") == QLatin1String("T");
        // The name as the file has it; it is used in the messages and compared with the stored
        // name after the write.
        const QString Name = RetrieveTemplateBrokerName(ID, Doc);
        const QString Quoted = QStringLiteral("Template broker '") + Name + QStringLiteral("'");
        TImportResult Result;
        bool Write = false;
        bool Copy = false;
        bool Overwrite = false;
        // The order of the cases matters: the system test comes before the chosen action, so an
        // existing system broker is neither overwritten nor copied. With any action other than
        // overwrite or copy, an existing broker is skipped.
        if (!Exists) {
            Write = true;
            Result = {TImportResultType::irtSuccess, Quoted + QStringLiteral(" added.")};
        } else if (System) {
            Result = {TImportResultType::irtFailure,
                      Quoted + QStringLiteral(" skipped.  The template broker already exists and "
                                              "is a system template, preventing it from "
                                              "modification.")};
        } else if (existsOperation == TTemplateImportExistsAction::teaOverwrite) {
            Write = Overwrite = true;
            Result = {TImportResultType::irtWarning, Quoted + QStringLiteral(" overwritten.")};
        } else if (existsOperation == TTemplateImportExistsAction::teaCopy) {
            Write = Copy = true;
            Result = {TImportResultType::irtWarning,
                      Quoted + QStringLiteral(" has had a copy created.")};
        } else {
            Result = {TImportResultType::irtFailure, Quoted + QStringLiteral(" skipped.")};
        }
        if (Write) {
            // Read and measured before the transaction begins, so a broker that does not fit costs
            // nothing: under overwrite the stored one remains, and the result decided above is
            // replaced by a failure.
            const TFileBroker Broker = ReadFileBroker(FindTemplateBrokerInXML(ID, Doc));
            const QString Problem = WidthProblem(Broker);
            if (!Problem.isEmpty()) {
                Result = {TImportResultType::irtFailure,
                          Quoted + QStringLiteral(" not imported.  ") + Problem};
            } else {
                // Each broker has a transaction of its own, so those committed earlier stay when a
                // later one raises. The exception leaves the loop, and the remaining IDs are then
                // not tried.
                TZOLTTransaction Transaction;
                // The old rows must go first, because the new ones are inserted under the same
                // broker ID. Sharing the transaction with the insert keeps the two steps together.
                if (Overwrite)
                    RemoveTemplateBrokerFromDB(ID);
                const QString Stored = WriteFileBroker(Broker, Copy);
                // If "Vitals" was taken and "Vitals #2" was stored, the sentence is added and a
                // plain success becomes a warning; an overwrite or a copy is a warning already.
                if (Stored != Name) {
                    Result.ResultMessage +=
                        QStringLiteral("  The broker's name was found to be a duplicate, so it "
                                       "has been renamed to '") +
                        Stored + QStringLiteral("' to avoid confusion.");
                    if (Result.ResultType == TImportResultType::irtSuccess)
                        Result.ResultType = TImportResultType::irtWarning;
                }
                Transaction.Commit();
                // Heard once the rows are stored: open lists refresh and find them.
                AppMessage(this, QString(), TemplateMessages::BrokerSaved, 0, 0);
            }
        }
        if (Results)
            Results->push_back(Result);
    }
}

// Returns the stored name, or an empty string when the document has no such broker. It neither
// checks widths nor removes existing rows: without creatingCopy the file's own IDs are inserted,
// so a caller replacing a broker has to call RemoveTemplateBrokerFromDB first.
QString TdatTemplateData::WriteTemplateBrokerToDB(const QString &BrokerID,
                                                  const QDomDocument &xmlObj, bool creatingCopy) {
    const QDomElement Broker = FindTemplateBrokerInXML(BrokerID, xmlObj);
    if (Broker.isNull())
        return QString();
    const QString Name = WriteFileBroker(ReadFileBroker(Broker), creatingCopy);
    // Inside an open transaction the message is held back, since listeners would look for rows not
    // yet committed. Sending it after the commit is then up to whoever opened the transaction.
    if (!DefaultTrans() || !DefaultTrans()->InTransaction())
        AppMessage(this, QString(), TemplateMessages::BrokerSaved, 0, 0);
    return Name;
}

// Opens no transaction itself; a caller that needs all three deletes or none must have one open,
// as ImportTemplateBrokers does. The links in ChTmp2Bk are not touched, so templates still refer
// to the broker's ID when it is written again.
void TdatTemplateData::RemoveTemplateBrokerFromDB(const QString &BrokerID) {
    // The pick-list rows must go first: they are found through ChTmpItm, and once the items are
    // deleted the subquery would match nothing and leave those rows behind.
    for (const QString &SQL :
         {QStringLiteral("DELETE FROM ChTmpLst WHERE TemplateItemID IN (SELECT TemplateItemID FROM "
                         "ChTmpItm WHERE TemplateBrokerID = :TemplateBrokerID)"),
          QStringLiteral("DELETE FROM ChTmpBrk WHERE TemplateBrokerID = :TemplateBrokerID"),
          QStringLiteral("DELETE FROM ChTmpItm WHERE TemplateBrokerID = :TemplateBrokerID")}) {
        TZOLTAbstractQuery Query;
        Query.SQL()->SetText(SQL);
        SetText(&Query, "TemplateBrokerID", BrokerID);
        Query.ExecSQL();
    }
}
