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

QString Text(const QDomElement &Parent, const char *Name) {
    return Parent.firstChildElement(XmlName(Name)).text();
}

// The CDATA sections of the element, joined: a text holding "]]>" was written as two.
// Plain text beside them is not read.
QString CDataText(const QDomElement &Parent, const char *Name) {
    QString Result;
    const QDomElement Element = Parent.firstChildElement(XmlName(Name));
    for (QDomNode Child = Element.firstChild(); !Child.isNull(); Child = Child.nextSibling())
        if (Child.isCDATASection())
            Result += Child.toCDATASection().data();
    return Result;
}

int Number(const QDomElement &Parent, const char *Name) {
    bool Ok = false;
    const int Value = Text(Parent, Name).trimmed().toInt(&Ok);
    return Ok ? Value : 0;
}

void AddText(QDomDocument &Doc, QDomElement &Parent, const char *Name, const QString &Value) {
    QDomElement Element = Doc.createElement(XmlName(Name));
    if (!Value.isEmpty())
        Element.appendChild(Doc.createTextNode(Value));
    Parent.appendChild(Element);
}

void AddCData(QDomDocument &Doc, QDomElement &Parent, const char *Name, const QString &Value) {
    QDomElement Element = Doc.createElement(XmlName(Name));
    Element.appendChild(Doc.createCDATASection(Value));
    Parent.appendChild(Element);
}

QString FieldText(const TDataSet &Data, const char *Name) {
    return Data.FieldByName(QLatin1String(Name))->AsString();
}

QString FieldNumber(const TDataSet &Data, const char *Name) {
    return QString::number(Data.FieldByName(QLatin1String(Name))->AsInteger());
}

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
    if (Bytes.startsWith("\x1f\x8b") || Bytes.startsWith("PK\x03\x04") ||
        Bytes.startsWith("PK\x05\x06"))
        throw Exception(
            RegisterName +
            QStringLiteral("The file holds %1-compressed data; template broker files "
                           "are read as plain XML only.")
                .arg(Bytes.startsWith("PK") ? QStringLiteral("zip") : QStringLiteral("gzip")));
    QXmlStreamReader Reader(Bytes);
    while (!Reader.atEnd()) {
        const QXmlStreamReader::TokenType Token = Reader.readNext();
        if (Token == QXmlStreamReader::DTD)
            RefuseXML(QStringLiteral("a document type declaration is not accepted"),
                      Reader.lineNumber(), Reader.columnNumber());
        if (Token == QXmlStreamReader::EntityReference)
            RefuseXML(QStringLiteral("the entity \"%1\" is not declared").arg(Reader.name()),
                      Reader.lineNumber(), Reader.columnNumber());
    }
    if (Reader.hasError())
        RefuseXML(Reader.errorString(), Reader.lineNumber(), Reader.columnNumber());
    QDomDocument Doc;
    QString Error;
    int Line = 0;
    int Column = 0;
    if (!Doc.setContent(Bytes, &Error, &Line, &Column))
        RefuseXML(Error, Line, Column);
    return Doc;
}

QString FileExtension(const QString &FileName) {
    const qsizetype Slash =
        std::max(FileName.lastIndexOf(QLatin1Char('/')), FileName.lastIndexOf(QLatin1Char('\\')));
    const qsizetype Dot = FileName.lastIndexOf(QLatin1Char('.'));
    return Dot > Slash ? FileName.mid(Dot) : QString();
}

// What of a broker element the columns of the template tables could not hold whole; empty when
// all of it fits.
QString WidthProblem(const QDomElement &Broker) {
    struct TWidth {
        const char *Tag;
        int Width;
    };
    const auto Check = [](const QString &Owner, const QString &Value, const char *Name,
                          int Width) -> QString {
        if (Value.size() <= Width)
            return QString();
        return QStringLiteral("%1: its %2 of %3 characters is longer than the %4 it may have.")
            .arg(Owner, QLatin1String(Name))
            .arg(Value.size())
            .arg(Width);
    };
    for (const TWidth &W : {TWidth{T::TemplateBrokerID, 32}, TWidth{T::TemplateBrokerName, 30},
                            TWidth{T::TemplateBrokerLabel, 30}, TWidth{T::TemplateBrokerType, 3},
                            TWidth{T::TemplateBrokerClass, 3}}) {
        const QString Problem =
            Check(QStringLiteral("The broker"), Text(Broker, W.Tag), W.Tag, W.Width);
        if (!Problem.isEmpty())
            return Problem;
    }
    const QDomElement Items = Broker.firstChildElement(XmlName(T::TemplateBrokerItems));
    for (QDomElement Item = Items.firstChildElement(XmlName(T::BrokerItem)); !Item.isNull();
         Item = Item.nextSiblingElement(XmlName(T::BrokerItem))) {
        const QString Owner =
            QStringLiteral("The item '%1'").arg(Text(Item, T::BrokerItemName).left(50));
        for (const TWidth &W :
             {TWidth{T::BrokerItemID, 32}, TWidth{T::BrokerItemParentID, 32},
              TWidth{T::BrokerItemName, 50}, TWidth{T::BrokerItemType, 1},
              TWidth{T::BrokerItemNLBefore, 1}, TWidth{T::BrokerItemNLAfter, 1},
              TWidth{T::BrokerItemRenderInParent, 1}, TWidth{T::BrokerItemCriteriaSex, 1},
              TWidth{T::BrokerItemHasChild, 1}}) {
            const QString Problem = Check(Owner, Text(Item, W.Tag), W.Tag, W.Width);
            if (!Problem.isEmpty())
                return Problem;
        }
        for (const TWidth &W : {TWidth{T::BrokerItemPosText, 50}, TWidth{T::BrokerItemNegText, 50},
                                TWidth{T::BrokerItemGrammaticText, 1024}}) {
            const QString Problem = Check(Owner, CDataText(Item, W.Tag), W.Tag, W.Width);
            if (!Problem.isEmpty())
                return Problem;
        }
        const QDomElement Values = Item.firstChildElement(XmlName(T::BrokerItemListItems));
        for (QDomElement Value = Values.firstChildElement(XmlName(T::ListItem)); !Value.isNull();
             Value = Value.nextSiblingElement(XmlName(T::ListItem)))
            for (const TWidth &W : {TWidth{T::ListItemID, 32}, TWidth{T::ListItemValue, 50}}) {
                const QString Problem =
                    Check(QStringLiteral("A pick-list value of the ") + Owner.mid(4),
                          Text(Value, W.Tag), W.Tag, W.Width);
                if (!Problem.isEmpty())
                    return Problem;
            }
    }
    return QString();
}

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

} // namespace

TdatTemplateData::TdatTemplateData(TComponent *AOwner)
    : TComponent(AOwner) {
    qryTemplateBroker = KelvaLookup::NewQuery(
        this, "qryTemplateBroker",
        QStringLiteral("SELECT * FROM ChTmpBrk WHERE TEMPLATEBROKERID = :TemplateBrokerID"));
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
    UnregisterImportTemplateBrokerFile(FImportFile ? FImportFile->ImportID : QString());
}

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
    QDomDocument Doc;
    for (const QString &ID : TemplateBrokerIDList)
        WriteTemplateBrokerToXML(ID, Doc);
    DataStream->Clear();
    DataStream->WriteBytes(TemplateBrokerXMLBytes(Doc));
    DataStream->SetPosition(0);
}

void TdatTemplateData::WriteTemplateBrokerToXML(const QString &TemplateBrokerID,
                                                QDomDocument &Doc) {
    if (!Doc.hasChildNodes())
        InitTemplateBrokerXMLDocument(Doc);
    if (TemplateBrokerExistsInXML(TemplateBrokerID, Doc))
        return;
    TZOLTAbstractQuery Broker;
    Broker.SQL()->SetText(
        QStringLiteral("SELECT * FROM ChTmpBrk WHERE TemplateBrokerID = :TemplateBrokerID"));
    SetText(&Broker, "TemplateBrokerID", TemplateBrokerID);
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
        for (List.Open(); !List.Eof(); List.Next())
            Values[FieldText(List, "TemplateItemID")].append({FieldText(List, "TemplateItemListID"),
                                                              FieldNumber(List, "OrderID"),
                                                              FieldText(List, "ListValue")});
    }
    QDomElement Root = GetTemplateBrokerXMLRootNode(Doc);
    QDomElement Element = Doc.createElement(XmlName(T::TemplateBroker));
    Root.appendChild(Element);
    AddText(Doc, Element, T::TemplateBrokerID, FieldText(Broker, "TEMPLATEBROKERID"));
    AddText(Doc, Element, T::TemplateBrokerName, FieldText(Broker, "TEMPLATEBROKERNAME"));
    AddText(Doc, Element, T::TemplateBrokerLabel, FieldText(Broker, "TEMPLATEBROKERLABEL"));
    AddText(Doc, Element, T::TemplateBrokerType, FieldText(Broker, "TEMPLATEBROKERTYPE"));
    AddText(Doc, Element, T::TemplateBrokerClass, FieldText(Broker, "TEMPLATEBROKERCLASS"));
    QDomElement ItemsElement = Doc.createElement(XmlName(T::TemplateBrokerItems));
    Element.appendChild(ItemsElement);
    TZOLTAbstractQuery Items;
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
    if (!Doc.hasChildNodes())
        return QByteArray();
    QByteArray Body;
    QXmlStreamWriter Writer(&Body);
    Writer.setAutoFormatting(true);
    Writer.setAutoFormattingIndent(2);
    for (QDomNode Node = Doc.firstChild(); !Node.isNull(); Node = Node.nextSibling())
        WriteNode(Writer, Node);
    if (!Body.startsWith('\n'))
        Body.prepend('\n');
    // The declaration by hand: the stream writer's own names an encoding.
    return QByteArrayLiteral("<?xml version=\"1.0\"?>") + Body + '\n';
}

// -- import -----------------------------------------------------------------------------------

QString TdatTemplateData::RegisterImportTemplateBrokerFile(TMemoryStream &S,
                                                           const QString &FileName) {
    FImportFile.reset();
    auto File = std::make_unique<TImportFile>();
    File->FileName = FileName;
    File->FileExt = FileExtension(FileName);
    if (File->FileExt != QLatin1String(".ktm") && File->FileExt != QLatin1String(".ktmz"))
        throw Exception(RegisterName +
                        QStringLiteral("Import file of an unknown file type!  Extension = '") +
                        File->FileExt + QStringLiteral("'"));
    File->XML = ReadTemplateXML(S.Bytes());
    File->VersionID = Text(GetTemplateBrokerXMLRootNode(File->XML), T::VersionID);
    File->ImportID = ZOLTLib::CreateGUIDAsString(true);
    FImportFile = std::move(File);
    return FImportFile->ImportID;
}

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

void TdatTemplateData::ImportTemplateBrokers(const QStringList *TemplateBrokerIDList,
                                             TTemplateImportExistsAction existsOperation,
                                             std::vector<TImportResult> *Results) {
    if (!TemplateBrokerIDList)
        throw Exception(QStringLiteral(
            "TdatTemplateData::ImportTemplateBrokers: TemplateBrokerIDList not defined!"));
    const QDomDocument Doc = FImportFile ? FImportFile->XML : QDomDocument();
    for (const QString &ID : *TemplateBrokerIDList) {
        const bool Exists = LookupTemplateBroker(ID);
        const bool System =
            Exists && FieldText(*qryTemplateBroker, "SYSTEMTEMPLATE") == QLatin1String("T");
        const QString Name = RetrieveTemplateBrokerName(ID, Doc);
        const QString Quoted = QStringLiteral("Template broker '") + Name + QStringLiteral("'");
        TImportResult Result;
        bool Write = false;
        bool Copy = false;
        bool Overwrite = false;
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
            const QString Problem = WidthProblem(FindTemplateBrokerInXML(ID, Doc));
            if (!Problem.isEmpty()) {
                Result = {TImportResultType::irtFailure,
                          Quoted + QStringLiteral(" not imported.  ") + Problem};
            } else {
                TZOLTTransaction Transaction;
                if (Overwrite)
                    RemoveTemplateBrokerFromDB(ID);
                const QString Stored = WriteTemplateBrokerToDB(ID, Doc, Copy);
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

QString TdatTemplateData::StoredBrokerName(const QString &Name, const QString &BrokerID) const {
    if (!TemplateBrokerNameExists(Name, BrokerID))
        return Name;
    const QString Base = Name.size() + 4 > 30 ? Name.left(23) + QStringLiteral("...") : Name;
    for (int Counter = 2;; ++Counter) {
        const QString Candidate = Base + QStringLiteral(" #") + QString::number(Counter);
        if (!TemplateBrokerNameExists(Candidate, BrokerID))
            return Candidate;
    }
}

QString TdatTemplateData::WriteTemplateBrokerToDB(const QString &BrokerID,
                                                  const QDomDocument &xmlObj, bool creatingCopy) {
    QHash<QString, QString> NewIDs;
    const auto StoredID = [&](const QString &FileID) {
        if (!creatingCopy || FileID == QLatin1String("-1"))
            return FileID;
        QString &ID = NewIDs[FileID];
        if (ID.isEmpty())
            ID = ZOLTLib::CreateGUIDAsString(true);
        return ID;
    };
    const QDomElement Broker = FindTemplateBrokerInXML(BrokerID, xmlObj);
    if (Broker.isNull())
        return QString();
    const QString ID = creatingCopy ? ZOLTLib::CreateGUIDAsString(true) : BrokerID;
    // Writing a broker again under its own ID replaces it: its stored name is no duplicate.
    const QString Name = StoredBrokerName(Text(Broker, T::TemplateBrokerName), ID);
    TComponent Owner;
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
    struct TUnprepare {
        const std::array<TZOLTAbstractQuery *, 3> &Queries;
        ~TUnprepare() {
            for (TZOLTAbstractQuery *Query : Queries)
                Query->UnPrepare();
        }
    } Unprepare{Prepared};
    for (TZOLTAbstractQuery *Query : Prepared)
        Query->Prepare();

    SetText(InsertBroker, "TemplateBrokerID", ID);
    SetText(InsertBroker, "TemplateBrokerName", Name);
    SetText(InsertBroker, "TemplateBrokerLabel", Text(Broker, T::TemplateBrokerLabel));
    SetText(InsertBroker, "TemplateBrokerType", Text(Broker, T::TemplateBrokerType));
    SetText(InsertBroker, "TemplateBrokerClass", Text(Broker, T::TemplateBrokerClass));
    InsertBroker->ExecSQL();

    const QDomElement Items = Broker.firstChildElement(XmlName(T::TemplateBrokerItems));
    for (QDomElement Item = Items.firstChildElement(XmlName(T::BrokerItem)); !Item.isNull();
         Item = Item.nextSiblingElement(XmlName(T::BrokerItem))) {
        const QString ItemID = StoredID(Text(Item, T::BrokerItemID));
        SetText(InsertItem, "TemplateItemID", ItemID);
        SetText(InsertItem, "ParentID", StoredID(Text(Item, T::BrokerItemParentID)));
        SetText(InsertItem, "TemplateBrokerID", ID);
        SetText(InsertItem, "TemplateItemName", Text(Item, T::BrokerItemName));
        SetText(InsertItem, "TemplateItemType", Text(Item, T::BrokerItemType));
        SetText(InsertItem, "HasChild", Text(Item, T::BrokerItemHasChild));
        SetNumber(InsertItem, "OrderID", Number(Item, T::BrokerItemOrderID));
        SetNumber(InsertItem, "GroupID", Number(Item, T::BrokerItemGroupID));
        SetText(InsertItem, "CriteriaSex", Text(Item, T::BrokerItemCriteriaSex));
        SetText(InsertItem, "GrammaticText", CDataText(Item, T::BrokerItemGrammaticText));
        SetText(InsertItem, "PosText", CDataText(Item, T::BrokerItemPosText));
        SetText(InsertItem, "NegText", CDataText(Item, T::BrokerItemNegText));
        SetText(InsertItem, "RenderInParent", Text(Item, T::BrokerItemRenderInParent));
        SetText(InsertItem, "NewLineAfter", Text(Item, T::BrokerItemNLAfter));
        SetText(InsertItem, "NewLineBefore", Text(Item, T::BrokerItemNLBefore));
        InsertItem->ExecSQL();
        const QDomElement Values = Item.firstChildElement(XmlName(T::BrokerItemListItems));
        for (QDomElement Value = Values.firstChildElement(XmlName(T::ListItem)); !Value.isNull();
             Value = Value.nextSiblingElement(XmlName(T::ListItem))) {
            SetText(InsertValue, "TemplateItemListID",
                    creatingCopy ? ZOLTLib::CreateGUIDAsString(true) : Text(Value, T::ListItemID));
            SetText(InsertValue, "TemplateItemID", ItemID);
            SetText(InsertValue, "ListValue", Text(Value, T::ListItemValue));
            SetNumber(InsertValue, "OrderID", Number(Value, T::ListItemOrderID));
            InsertValue->ExecSQL();
        }
    }
    if (!DefaultTrans() || !DefaultTrans()->InTransaction())
        AppMessage(this, QString(), TemplateMessages::BrokerSaved, 0, 0);
    return Name;
}

void TdatTemplateData::RemoveTemplateBrokerFromDB(const QString &BrokerID) {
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
