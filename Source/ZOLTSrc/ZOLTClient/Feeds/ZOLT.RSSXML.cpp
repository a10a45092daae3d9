/*
 * Gives typed access to an RSS document held in a QDom tree. The wrappers keep no copies of the
 * data: each holds an element handle, or an owner element and a child tag, and looks up the tree
 * at every call. Changes through one wrapper are therefore seen at once by others on the same
 * element, and indexes shift as children come and go. Getrss, Loadrss and Newrss give the root
 * wrapper, from which the channel and its lists are reached.
 */
#include "ZOLT.RSSXML.h"

#include "ZOLT.XML.Lib.h"

#include "RTL/Streams.h"
#include "RTL/SysUtils.h"

namespace {

// Empty text counts as 0, so a missing child or attribute reads as 0. Anything else must be a
// number once trimmed: " 60 " gives 60, while "-1", a lone space or 4294967296, one above the
// largest quint32, raises EConvertError.
quint32 ToCardinal(const QString &Text) {
    if (Text.isEmpty())
        return 0;
    bool Ok = false;
    const quint32 Value = Text.trimmed().toUInt(&Ok);
    if (!Ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid unsigned integer").arg(Text));
    return Value;
}

QDomElement FirstChild(const QDomElement &Element, const QString &Tag) {
    return Element.firstChildElement(Tag);
}

// Removes every child node, nested elements and comments included, before adding the text. An
// empty Value leaves the element without any child node.
void ReplaceText(QDomDocument &Doc, QDomElement &Element, const QString &Value) {
    while (Element.hasChildNodes())
        Element.removeChild(Element.firstChild());
    if (!Value.isEmpty())
        Element.appendChild(Doc.createTextNode(Value));
}

// The new element E with Text as its content.
QDomElement WithText(QDomElement E, const QString &Text) {
    // E is passed by value, but a QDomElement is a handle to a shared node, so the element in the
    // tree gets the text. It is appended, which is why E has to be new.
    E.appendChild(E.ownerDocument().createTextNode(Text));
    return E;
}

} // namespace

// -- TXMLNode

TXMLNode::TXMLNode(const QDomElement &AElement)
    : FDocument(AElement.ownerDocument())
    , FElement(AElement) {}

TXMLNode::~TXMLNode() = default;

QString TXMLNode::Text() const {
    return FElement.text();
}

void TXMLNode::SetText(const QString &Value) {
    ReplaceText(FDocument, FElement, Value);
}

QString TXMLNode::AttributeText(const QString &Name) const {
    return FElement.attribute(Name);
}

void TXMLNode::SetAttributeText(const QString &Name, const QString &Value) {
    FElement.setAttribute(Name, Value);
}

// A missing attribute and an empty one both read as 0; use the element itself to tell them apart.
quint32 TXMLNode::AttributeCardinal(const QString &Name) const {
    return ToCardinal(AttributeText(Name));
}

void TXMLNode::SetAttributeCardinal(const QString &Name, quint32 Value) {
    SetAttributeText(Name, QString::number(Value));
}

QString TXMLNode::ChildText(const QString &Tag) const {
    return FirstChild(FElement, Tag).text();
}

// Changes the first child with this tag and leaves later ones alone. A missing child is added
// behind all others, even when Value is empty.
void TXMLNode::SetChildText(const QString &Tag, const QString &Value) {
    QDomElement Child = FirstChild(FElement, Tag);
    if (Child.isNull())
        Child = FElement.appendChild(FDocument.createElement(Tag)).toElement();
    ReplaceText(FDocument, Child, Value);
}

quint32 TXMLNode::ChildCardinal(const QString &Tag) const {
    return ToCardinal(ChildText(Tag));
}

void TXMLNode::SetChildCardinal(const QString &Tag, quint32 Value) {
    SetChildText(Tag, QString::number(Value));
}

// -- TXMLNodeCollection

TXMLNodeCollection::TXMLNodeCollection(const QDomElement &AOwner, const QString &AItemTag)
    : FDocument(AOwner.ownerDocument())
    , FOwner(AOwner)
    , FItemTag(AItemTag) {}

TXMLNodeCollection::~TXMLNodeCollection() = default;

// Counts on each call by walking the siblings. Only direct children with the item tag count; other
// elements between them are skipped.
int TXMLNodeCollection::Count() const {
    int Result = 0;
    for (QDomElement E = FOwner.firstChildElement(FItemTag); !E.isNull();
         E = E.nextSiblingElement(FItemTag))
        ++Result;
    return Result;
}

// Walks from the first match, so the cost grows with Index. A negative index skips the walk, one
// past the end runs out of it, and both reach the same error.
QDomElement TXMLNodeCollection::Node(int Index) const {
    int I = 0;
    if (Index >= 0)
        for (QDomElement E = FOwner.firstChildElement(FItemTag); !E.isNull();
             E = E.nextSiblingElement(FItemTag), ++I)
            if (I == Index)
                return E;
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

// Goes from the last to the first because each removal moves the later items down. Counting up
// with three items would remove 0 and 1, then fail on 2 with a single item left. Children with
// other tags stay.
void TXMLNodeCollection::Clear() {
    for (int I = Count() - 1; I >= 0; --I)
        Delete(I);
}

void TXMLNodeCollection::Delete(int Index) {
    FOwner.removeChild(Node(Index));
}

// Compares nodes by identity, so an element with equal content does not match. The result is the
// index the element had, or -1 when it is not in this list.
int TXMLNodeCollection::Remove(const QDomElement &Element) {
    int I = 0;
    for (QDomElement E = FOwner.firstChildElement(FItemTag); !E.isNull();
         E = E.nextSiblingElement(FItemTag), ++I)
        if (E == Element) {
            FOwner.removeChild(E);
            return I;
        }
    return -1;
}

// Appends behind all children of the owner, whatever their tags, so the new item need not stand
// next to the existing ones.
QDomElement TXMLNodeCollection::AddElement() {
    return FOwner.appendChild(FDocument.createElement(FItemTag)).toElement();
}

// Index may equal the count, which means behind the last item. In an owner holding title, item,
// item, link, index 2 puts the new element between the second item and link, where AddElement
// would put it after link.
QDomElement TXMLNodeCollection::InsertElement(int Index) {
    const int N = Count();
    if (Index < 0 || Index > N)
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    QDomElement New = FDocument.createElement(FItemTag);
    if (Index == N) {
        // Without any item there is no neighbour to insert beside, so the new element goes to the
        // end of the owner.
        if (N == 0)
            return FOwner.appendChild(New).toElement();
        return FOwner.insertAfter(New, Node(N - 1)).toElement();
    }
    return FOwner.insertBefore(New, Node(Index)).toElement();
}

// -- simple-value lists

TXMLStringValueList::~TXMLStringValueList() = default;

QDomElement TXMLStringValueList::Add(const QString &Value) {
    return WithText(AddElement(), Value);
}

QDomElement TXMLStringValueList::Insert(int Index, const QString &Value) {
    return WithText(InsertElement(Index), Value);
}

QString TXMLStringValueList::Items(int Index) const {
    return Node(Index).text();
}

TXMLCardinalValueList::~TXMLCardinalValueList() = default;

QDomElement TXMLCardinalValueList::Add(quint32 Value) {
    return WithText(AddElement(), QString::number(Value));
}

QDomElement TXMLCardinalValueList::Insert(int Index, quint32 Value) {
    return WithText(InsertElement(Index), QString::number(Value));
}

// An empty element reads as 0; text that is not an unsigned number raises EConvertError when it is
// read, not when the document is loaded.
quint32 TXMLCardinalValueList::Items(int Index) const {
    return ToCardinal(Node(Index).text());
}

// -- element types

TXMLSkipHoursList::TXMLSkipHoursList(const QDomElement &AElement)
    : TXMLNode(AElement)
    , TXMLCardinalValueList(AElement, QStringLiteral("hour")) {}

TXMLSkipHoursList::~TXMLSkipHoursList() = default;

// Both bases wrap the same element: TXMLNode for its own text and attributes, the list for its
// "day" children.
TXMLSkipDaysList::TXMLSkipDaysList(const QDomElement &AElement)
    : TXMLNode(AElement)
    , TXMLStringValueList(AElement, QStringLiteral("day")) {}

TXMLSkipDaysList::~TXMLSkipDaysList() = default;

// A missing attribute means true, the default RSS gives it. One that is present has to hold true,
// false, 1 or 0, in any case and with spaces around it allowed; an empty value raises.
bool TXMLGuid::IsPermaLink() const {
    if (!FElement.hasAttribute(QStringLiteral("isPermaLink")))
        return true;
    const QString Text = AttributeText(QStringLiteral("isPermaLink")).trimmed();
    if (Text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || Text == u"1")
        return true;
    if (Text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || Text == u"0")
        return false;
    throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(Text));
}

void TXMLGuid::SetIsPermaLink(bool Value) {
    SetAttributeText(QStringLiteral("isPermaLink"),
                     Value ? QStringLiteral("true") : QStringLiteral("false"));
}

// Each member is tied to the item element and one child tag. The collection base only stores
// these, so a child that is absent gives a count of 0 and no error.
TXMLRssItem::TXMLRssItem(const QDomElement &AElement)
    : TXMLNode(AElement)
    , FTitle(AElement, QStringLiteral("title"))
    , FDescription(AElement, QStringLiteral("description"))
    , FLink(AElement, QStringLiteral("link"))
    , FAuthor(AElement, QStringLiteral("author"))
    , FCategory(AElement, QStringLiteral("category"))
    , FComments(AElement, QStringLiteral("comments"))
    , FEnclosure(AElement, QStringLiteral("enclosure"))
    , FGuid(AElement, QStringLiteral("guid"))
    , FPubDate(AElement, QStringLiteral("pubDate"))
    , FSource(AElement, QStringLiteral("source")) {}

TXMLRssItem::~TXMLRssItem() = default;

// Tags that normally occur once, such as title, are bound by tag like the repeated ones, so
// callers have to check for an empty list before asking for the first value.
TXMLRssChannel::TXMLRssChannel(const QDomElement &AElement)
    : TXMLNode(AElement)
    , FTitle(AElement, QStringLiteral("title"))
    , FLink(AElement, QStringLiteral("link"))
    , FDescription(AElement, QStringLiteral("description"))
    , FLanguage(AElement, QStringLiteral("language"))
    , FCopyright(AElement, QStringLiteral("copyright"))
    , FManagingEditor(AElement, QStringLiteral("managingEditor"))
    , FWebMaster(AElement, QStringLiteral("webMaster"))
    , FPubDate(AElement, QStringLiteral("pubDate"))
    , FLastBuildDate(AElement, QStringLiteral("lastBuildDate"))
    , FCategory(AElement, QStringLiteral("category"))
    , FGenerator(AElement, QStringLiteral("generator"))
    , FDocs(AElement, QStringLiteral("docs"))
    , FCloud(AElement, QStringLiteral("cloud"))
    , FTtl(AElement, QStringLiteral("ttl"))
    , FImage(AElement, QStringLiteral("image"))
    , FRating(AElement, QStringLiteral("rating"))
    , FTextInput(AElement, QStringLiteral("textInput"))
    , FSkipHours(AElement, QStringLiteral("skipHours"))
    , FSkipDays(AElement, QStringLiteral("skipDays"))
    , FItem(AElement, QStringLiteral("item")) {}

TXMLRssChannel::~TXMLRssChannel() = default;

bool TXMLRss::HasChannel() const {
    return !FirstChild(FElement, QStringLiteral("channel")).isNull();
}

// Adds a missing channel to the document, so even a caller that only reads can change it.
// HasChannel looks without adding.
TXMLRssChannel TXMLRss::Channel() {
    QDomElement Channel = FirstChild(FElement, QStringLiteral("channel"));
    if (Channel.isNull())
        Channel =
            FElement.appendChild(FDocument.createElement(QStringLiteral("channel"))).toElement();
    return TXMLRssChannel(Channel);
}

// -- entry points

TXMLRss Getrss(const QDomDocument &Doc) {
    // An empty document has a null root with an empty name, which fails the test below as well.
    // The name must match exactly, so "RSS" is refused.
    const QDomElement Root = Doc.documentElement();
    if (Root.tagName() != u"rss")
        throw EZOLTXMLError(QStringLiteral("The document's root element is \"%1\", not \"rss\"")
                                .arg(Root.tagName()));
    return TXMLRss(Root);
}

TXMLRss Loadrss(const QString &FileName) {
    TMemoryStream Stream;
    Stream.LoadFromFile(FileName);
    // The raw bytes are passed on, leaving the choice of character encoding to the XML library.
    return Getrss(ZOLTXMLLib::XMLFromBytes(Stream.Bytes()));
}

TXMLRss Newrss() {
    QDomDocument Doc;
    // The XML declaration has to be the document's first node, so it is added before the root.
    Doc.appendChild(
        Doc.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\"")));
    Doc.appendChild(Doc.createElement(QStringLiteral("rss")));
    // The wrapper keeps its own handle to the document, so the tree outlives the local Doc. The
    // root has no attributes or children yet; Channel() adds the channel on first use.
    return TXMLRss(Doc.documentElement());
}
