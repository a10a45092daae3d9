#include "uDataMiningCriteriaXML.h"

#include "ZOLT.XML.Lib.h"
#include "uZOLTFastXMLWriter.h"

#include <QDomDocument>
#include <QDomElement>
#include <QXmlStreamReader>

namespace {

const QString DataMiningTag = QStringLiteral("DATAMINING");
const QString CriteriaListTag = QStringLiteral("CRITERIALIST");
const QString NameTag = QStringLiteral("NAME");
const QString CriteriaTag = QStringLiteral("CRITERIA");
const QString UniqueIDTag = QStringLiteral("UNIQUEID");
const QString PlugInItemIdxTag = QStringLiteral("PLUGINITEMIDX");
const QString DisplayTextTag = QStringLiteral("DISPLAYTEXT");
const QString CriteriaDataTag = QStringLiteral("CRITERIADATA");

// The same declaration goes out as the template had it: no encoding, so readers take UTF-8.
// The formatted writer puts the CR LF before the document element.
const QString Declaration = QStringLiteral("<?xml version=\"1.0\"?>");
// Written every time, whatever the set is called; readers ignore it.
const QString ListName = QStringLiteral("This a test of the name");

void WriteColumns(TZOLTFastXMLWriter &Writer, const IDataMiningCriteriaNode &Node) {
    Writer.WriteFullElement(UniqueIDTag, Node.UniqueIdx(), true);
    Writer.WriteFullElement(PlugInItemIdxTag, Node.PlugInItemIdx(), true);
    Writer.WriteFullElement(DisplayTextTag, Node.DisplayText(), true);
}

void WriteCriteriaElement(TZOLTFastXMLWriter &Writer, const IDataMiningCriteriaNode &Node) {
    Writer.WriteTagOpen(CriteriaTag);
    WriteColumns(Writer, Node);
    for (int I = 0; I < Node.ChildCount(); ++I) {
        const IDataMiningCriteriaNode *Child = Node.Child(I);
        if (!Child)
            continue;
        switch (Child->Kind()) {
        case TDataMiningCriteriaNodeKind::cnkBranch:
            WriteCriteriaElement(Writer, *Child);
            break;
        case TDataMiningCriteriaNodeKind::cnkCriteria:
            // Children that a drop put under a criteria are neither mined nor written.
            Writer.WriteTagOpen(CriteriaTag);
            WriteColumns(Writer, *Child);
            Writer.WriteFullElement(CriteriaDataTag, Writer.CreateCDATA(Child->CriteriaText()),
                                    false);
            Writer.WriteTagClose(CriteriaTag);
            break;
        case TDataMiningCriteriaNodeKind::cnkOther:
            break;
        }
    }
    Writer.WriteTagClose(CriteriaTag);
}

// Far beyond any tree a person builds. A deeper document is refused before it is parsed: the
// time to read one grows with the square of its depth.
constexpr int MaxCriteriaDepth = 256;

void CheckCriteriaDepth(const QByteArray &Data) {
    QXmlStreamReader Reader(Data);
    int Depth = 0;
    while (!Reader.atEnd()) {
        const QXmlStreamReader::TokenType Token = Reader.readNext();
        if (Token == QXmlStreamReader::StartElement && Reader.name() == CriteriaTag) {
            if (++Depth > MaxCriteriaDepth)
                throw EZOLTXMLError(
                    QStringLiteral("The criteria are nested more than %1 levels deep.")
                        .arg(MaxCriteriaDepth));
        } else if (Token == QXmlStreamReader::EndElement && Reader.name() == CriteriaTag) {
            --Depth;
        }
    }
    // A document the reader cannot read is refused by the parser with its own error.
}

QDomElement FirstChild(const QDomElement &Parent, const QString &Name) {
    return Parent.firstChildElement(Name);
}

void ReadCriteriaElement(const QDomElement &Element, IDataMiningCriteriaNode *Parent,
                         IDataMiningCriteriaTree &Tree) {
    const QDomElement PlugInItemIdx = FirstChild(Element, PlugInItemIdxTag);
    if (PlugInItemIdx.isNull())
        return;
    IDataMiningCriteriaNode *Node = Tree.AddCriteriaNode(Parent, PlugInItemIdx.text());
    if (!Node)
        return;
    const QDomElement UniqueID = FirstChild(Element, UniqueIDTag);
    if (!UniqueID.isNull())
        Tree.SetUniqueIdx(Node, UniqueID.text());
    const QDomElement DisplayText = FirstChild(Element, DisplayTextTag);
    if (!DisplayText.isNull())
        Tree.SetDisplayText(Node, DisplayText.text());
    if (Node->Kind() == TDataMiningCriteriaNodeKind::cnkCriteria)
        Tree.SetCriteriaText(Node, FirstChild(Element, CriteriaDataTag).text());
    for (QDomElement Child = FirstChild(Element, CriteriaTag); !Child.isNull();
         Child = Child.nextSiblingElement(CriteriaTag))
        ReadCriteriaElement(Child, Node, Tree);
}

} // namespace

IDataMiningCriteriaNode::~IDataMiningCriteriaNode() = default;
IDataMiningCriteriaTree::~IDataMiningCriteriaTree() = default;

QByteArray BuildCriteriaXML(const IDataMiningCriteriaTree &Tree) {
    TZOLTFastXMLWriterString Writer(true);
    Writer.Write(Declaration);
    Writer.WriteTagOpen(DataMiningTag);
    Writer.WriteTagOpen(CriteriaListTag);
    Writer.WriteFullElement(NameTag, ListName, true);
    if (const IDataMiningCriteriaNode *Root = Tree.RootNode())
        WriteCriteriaElement(Writer, *Root);
    Writer.WriteTagClose(CriteriaListTag);
    Writer.WriteTagClose(DataMiningTag);
    return Writer.Output().toUtf8();
}

void LoadCriteriaFromXML(const QByteArray &Data, IDataMiningCriteriaTree &Tree) {
    // Parsed in full first: a refused document leaves the tree as it was.
    CheckCriteriaDepth(Data);
    const QDomDocument Doc = ZOLTXMLLib::XMLFromBytes(Data);
    Tree.ClearCriteria();
    const QDomElement Root = Doc.documentElement();
    if (Root.tagName() == DataMiningTag) {
        for (QDomElement List = FirstChild(Root, CriteriaListTag); !List.isNull();
             List = List.nextSiblingElement(CriteriaListTag))
            for (QDomElement Criteria = FirstChild(List, CriteriaTag); !Criteria.isNull();
                 Criteria = Criteria.nextSiblingElement(CriteriaTag))
                ReadCriteriaElement(Criteria, nullptr, Tree);
    }
    Tree.CriteriaLoaded();
}
