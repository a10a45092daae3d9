#pragma once

#include "KVLibGlobal.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>

// A typed view of an RSS 2.0 document: each node wraps one element, each list the children of
// one tag in document order, so the order and interleaving of different children play no part.
// Wrappers hold the document, which lives as long as any of them. No element carries a
// namespace.
//
// Absent attributes and single children read as empty or 0 and leave the document as it is;
// setters create what is missing. Numbers and booleans that do not convert raise EConvertError.

class KVLIB_EXPORT TXMLNode {
public:
    explicit TXMLNode(const QDomElement &AElement);
    virtual ~TXMLNode();

    const QDomElement &DOMElement() const { return FElement; }
    QString NodeName() const { return FElement.tagName(); }
    // The element's text.
    QString Text() const;
    void SetText(const QString &Value);

protected:
    QString AttributeText(const QString &Name) const;
    void SetAttributeText(const QString &Name, const QString &Value);
    quint32 AttributeCardinal(const QString &Name) const;
    void SetAttributeCardinal(const QString &Name, quint32 Value);
    // The first child element of that name.
    QString ChildText(const QString &Tag) const;
    void SetChildText(const QString &Tag, const QString &Value);
    quint32 ChildCardinal(const QString &Tag) const;
    void SetChildCardinal(const QString &Tag, quint32 Value);

    QDomDocument FDocument;
    QDomElement FElement;
};

// The children of an owner that carry the item tag, in document order.
class KVLIB_EXPORT TXMLNodeCollection {
public:
    TXMLNodeCollection(const QDomElement &AOwner, const QString &AItemTag);
    virtual ~TXMLNodeCollection();

    int Count() const;
    const QString &ItemTag() const { return FItemTag; }
    // Raises EListError for an index out of range.
    QDomElement Node(int Index) const;
    void Clear();
    void Delete(int Index);
    // The index the element had, or -1 when it is not one of the list's.
    int Remove(const QDomElement &Element);

protected:
    // A new empty element after the owner's last child.
    QDomElement AddElement();
    // A new empty element that becomes the list's element Index (0 to Count).
    QDomElement InsertElement(int Index);

private:
    QDomDocument FDocument;
    QDomElement FOwner;
    QString FItemTag;
};

// Lists of simple values: each element's text is one value.
class KVLIB_EXPORT TXMLStringValueList : public TXMLNodeCollection {
public:
    using TXMLNodeCollection::TXMLNodeCollection;
    ~TXMLStringValueList() override;

    QDomElement Add(const QString &Value);
    QDomElement Insert(int Index, const QString &Value);
    QString Items(int Index) const;
    QString operator[](int Index) const { return Items(Index); }
};

class KVLIB_EXPORT TXMLCardinalValueList : public TXMLNodeCollection {
public:
    using TXMLNodeCollection::TXMLNodeCollection;
    ~TXMLCardinalValueList() override;

    QDomElement Add(quint32 Value);
    QDomElement Insert(int Index, quint32 Value);
    quint32 Items(int Index) const;
    quint32 operator[](int Index) const { return Items(Index); }
};

class TXMLString_List : public TXMLStringValueList {
    using TXMLStringValueList::TXMLStringValueList;
};
class TXMLAnyURIList : public TXMLStringValueList {
    using TXMLStringValueList::TXMLStringValueList;
};
class TXMLLanguageList : public TXMLStringValueList {
    using TXMLStringValueList::TXMLStringValueList;
};
class TXMLEmailAddressList : public TXMLStringValueList {
    using TXMLStringValueList::TXMLStringValueList;
};
// Dates kept as the text the feed holds, unconverted.
class TXMLRfc822FormatDateList : public TXMLStringValueList {
    using TXMLStringValueList::TXMLStringValueList;
};
class TXMLNonNegativeIntegerList : public TXMLCardinalValueList {
    using TXMLCardinalValueList::TXMLCardinalValueList;
};

// Lists of element types: the items come typed.
template <class TItem> class TXMLTypedNodeList : public TXMLNodeCollection {
public:
    using TXMLNodeCollection::TXMLNodeCollection;

    TItem Add() { return TItem(AddElement()); }
    TItem Insert(int Index) { return TItem(InsertElement(Index)); }
    TItem Items(int Index) const { return TItem(Node(Index)); }
    TItem operator[](int Index) const { return Items(Index); }
};

class KVLIB_EXPORT TXMLCategory : public TXMLNode {
public:
    using TXMLNode::TXMLNode;
    QString Domain() const { return AttributeText(QStringLiteral("domain")); }
    void SetDomain(const QString &Value) { SetAttributeText(QStringLiteral("domain"), Value); }
};

class KVLIB_EXPORT TXMLCloud : public TXMLNode {
public:
    using TXMLNode::TXMLNode;
    QString Domain() const { return AttributeText(QStringLiteral("domain")); }
    void SetDomain(const QString &Value) { SetAttributeText(QStringLiteral("domain"), Value); }
    quint32 Port() const { return AttributeCardinal(QStringLiteral("port")); }
    void SetPort(quint32 Value) { SetAttributeCardinal(QStringLiteral("port"), Value); }
    QString Path() const { return AttributeText(QStringLiteral("path")); }
    void SetPath(const QString &Value) { SetAttributeText(QStringLiteral("path"), Value); }
    QString RegisterProcedure() const { return AttributeText(QStringLiteral("registerProcedure")); }
    void SetRegisterProcedure(const QString &Value) {
        SetAttributeText(QStringLiteral("registerProcedure"), Value);
    }
    QString Protocol() const { return AttributeText(QStringLiteral("protocol")); }
    void SetProtocol(const QString &Value) { SetAttributeText(QStringLiteral("protocol"), Value); }
};

class KVLIB_EXPORT TXMLImage : public TXMLNode {
public:
    using TXMLNode::TXMLNode;
    QString Url() const { return ChildText(QStringLiteral("url")); }
    void SetUrl(const QString &Value) { SetChildText(QStringLiteral("url"), Value); }
    QString Title() const { return ChildText(QStringLiteral("title")); }
    void SetTitle(const QString &Value) { SetChildText(QStringLiteral("title"), Value); }
    QString Link() const { return ChildText(QStringLiteral("link")); }
    void SetLink(const QString &Value) { SetChildText(QStringLiteral("link"), Value); }
    quint32 Width() const { return ChildCardinal(QStringLiteral("width")); }
    void SetWidth(quint32 Value) { SetChildCardinal(QStringLiteral("width"), Value); }
    quint32 Height() const { return ChildCardinal(QStringLiteral("height")); }
    void SetHeight(quint32 Value) { SetChildCardinal(QStringLiteral("height"), Value); }
    QString Description() const { return ChildText(QStringLiteral("description")); }
    void SetDescription(const QString &Value) {
        SetChildText(QStringLiteral("description"), Value);
    }
};

class KVLIB_EXPORT TXMLTextInput : public TXMLNode {
public:
    using TXMLNode::TXMLNode;
    QString Title() const { return ChildText(QStringLiteral("title")); }
    void SetTitle(const QString &Value) { SetChildText(QStringLiteral("title"), Value); }
    QString Description() const { return ChildText(QStringLiteral("description")); }
    void SetDescription(const QString &Value) {
        SetChildText(QStringLiteral("description"), Value);
    }
    QString Name() const { return ChildText(QStringLiteral("name")); }
    void SetName(const QString &Value) { SetChildText(QStringLiteral("name"), Value); }
    QString Link() const { return ChildText(QStringLiteral("link")); }
    void SetLink(const QString &Value) { SetChildText(QStringLiteral("link"), Value); }
};

// At once the skipHours element and the list of its hour values.
class KVLIB_EXPORT TXMLSkipHoursList : public TXMLNode, public TXMLCardinalValueList {
public:
    explicit TXMLSkipHoursList(const QDomElement &AElement);
    ~TXMLSkipHoursList() override;
    quint32 Hour(int Index) const { return Items(Index); }
};

// At once the skipDays element and the list of its day values.
class KVLIB_EXPORT TXMLSkipDaysList : public TXMLNode, public TXMLStringValueList {
public:
    explicit TXMLSkipDaysList(const QDomElement &AElement);
    ~TXMLSkipDaysList() override;
    QString Day(int Index) const { return Items(Index); }
};

class KVLIB_EXPORT TXMLEnclosure : public TXMLNode {
public:
    using TXMLNode::TXMLNode;
    QString Url() const { return AttributeText(QStringLiteral("url")); }
    void SetUrl(const QString &Value) { SetAttributeText(QStringLiteral("url"), Value); }
    quint32 Length() const { return AttributeCardinal(QStringLiteral("length")); }
    void SetLength(quint32 Value) { SetAttributeCardinal(QStringLiteral("length"), Value); }
    QString Type_() const { return AttributeText(QStringLiteral("type")); }
    void SetType_(const QString &Value) { SetAttributeText(QStringLiteral("type"), Value); }
};

class KVLIB_EXPORT TXMLGuid : public TXMLNode {
public:
    using TXMLNode::TXMLNode;
    // True when the attribute is absent, as the feed format has it; "true"/"1" and
    // "false"/"0" otherwise. Written as "true" or "false".
    bool IsPermaLink() const;
    void SetIsPermaLink(bool Value);
};

class KVLIB_EXPORT TXMLSource : public TXMLNode {
public:
    using TXMLNode::TXMLNode;
    QString Url() const { return AttributeText(QStringLiteral("url")); }
    void SetUrl(const QString &Value) { SetAttributeText(QStringLiteral("url"), Value); }
};

class TXMLCategoryList : public TXMLTypedNodeList<TXMLCategory> {
    using TXMLTypedNodeList::TXMLTypedNodeList;
};
class TXMLCloudList : public TXMLTypedNodeList<TXMLCloud> {
    using TXMLTypedNodeList::TXMLTypedNodeList;
};
class TXMLImageList : public TXMLTypedNodeList<TXMLImage> {
    using TXMLTypedNodeList::TXMLTypedNodeList;
};
class TXMLTextInputList : public TXMLTypedNodeList<TXMLTextInput> {
    using TXMLTypedNodeList::TXMLTypedNodeList;
};
class TXMLSkipHoursListList : public TXMLTypedNodeList<TXMLSkipHoursList> {
    using TXMLTypedNodeList::TXMLTypedNodeList;
};
class TXMLSkipDaysListList : public TXMLTypedNodeList<TXMLSkipDaysList> {
    using TXMLTypedNodeList::TXMLTypedNodeList;
};
class TXMLEnclosureList : public TXMLTypedNodeList<TXMLEnclosure> {
    using TXMLTypedNodeList::TXMLTypedNodeList;
};
class TXMLGuidList : public TXMLTypedNodeList<TXMLGuid> {
    using TXMLTypedNodeList::TXMLTypedNodeList;
};
class TXMLSourceList : public TXMLTypedNodeList<TXMLSource> {
    using TXMLTypedNodeList::TXMLTypedNodeList;
};

// The lists are made once with the node and handed out as the same objects.
class KVLIB_EXPORT TXMLRssItem : public TXMLNode {
public:
    explicit TXMLRssItem(const QDomElement &AElement);
    ~TXMLRssItem() override;

    TXMLString_List &Title() { return FTitle; }
    TXMLString_List &Description() { return FDescription; }
    TXMLAnyURIList &Link() { return FLink; }
    TXMLEmailAddressList &Author() { return FAuthor; }
    TXMLCategoryList &Category() { return FCategory; }
    TXMLAnyURIList &Comments() { return FComments; }
    TXMLEnclosureList &Enclosure() { return FEnclosure; }
    TXMLGuidList &Guid() { return FGuid; }
    TXMLRfc822FormatDateList &PubDate() { return FPubDate; }
    TXMLSourceList &Source() { return FSource; }

private:
    TXMLString_List FTitle;
    TXMLString_List FDescription;
    TXMLAnyURIList FLink;
    TXMLEmailAddressList FAuthor;
    TXMLCategoryList FCategory;
    TXMLAnyURIList FComments;
    TXMLEnclosureList FEnclosure;
    TXMLGuidList FGuid;
    TXMLRfc822FormatDateList FPubDate;
    TXMLSourceList FSource;
};

class TXMLRssItemList : public TXMLTypedNodeList<TXMLRssItem> {
    using TXMLTypedNodeList::TXMLTypedNodeList;
};

class KVLIB_EXPORT TXMLRssChannel : public TXMLNode {
public:
    explicit TXMLRssChannel(const QDomElement &AElement);
    ~TXMLRssChannel() override;

    TXMLString_List &Title() { return FTitle; }
    TXMLAnyURIList &Link() { return FLink; }
    TXMLString_List &Description() { return FDescription; }
    TXMLLanguageList &Language() { return FLanguage; }
    TXMLString_List &Copyright() { return FCopyright; }
    TXMLEmailAddressList &ManagingEditor() { return FManagingEditor; }
    TXMLEmailAddressList &WebMaster() { return FWebMaster; }
    TXMLRfc822FormatDateList &PubDate() { return FPubDate; }
    TXMLRfc822FormatDateList &LastBuildDate() { return FLastBuildDate; }
    TXMLCategoryList &Category() { return FCategory; }
    TXMLString_List &Generator() { return FGenerator; }
    TXMLAnyURIList &Docs() { return FDocs; }
    TXMLCloudList &Cloud() { return FCloud; }
    TXMLNonNegativeIntegerList &Ttl() { return FTtl; }
    TXMLImageList &Image() { return FImage; }
    TXMLString_List &Rating() { return FRating; }
    TXMLTextInputList &TextInput() { return FTextInput; }
    TXMLSkipHoursListList &SkipHours() { return FSkipHours; }
    TXMLSkipDaysListList &SkipDays() { return FSkipDays; }
    TXMLRssItemList &Item() { return FItem; }

private:
    TXMLString_List FTitle;
    TXMLAnyURIList FLink;
    TXMLString_List FDescription;
    TXMLLanguageList FLanguage;
    TXMLString_List FCopyright;
    TXMLEmailAddressList FManagingEditor;
    TXMLEmailAddressList FWebMaster;
    TXMLRfc822FormatDateList FPubDate;
    TXMLRfc822FormatDateList FLastBuildDate;
    TXMLCategoryList FCategory;
    TXMLString_List FGenerator;
    TXMLAnyURIList FDocs;
    TXMLCloudList FCloud;
    TXMLNonNegativeIntegerList FTtl;
    TXMLImageList FImage;
    TXMLString_List FRating;
    TXMLTextInputList FTextInput;
    TXMLSkipHoursListList FSkipHours;
    TXMLSkipDaysListList FSkipDays;
    TXMLRssItemList FItem;
};

class KVLIB_EXPORT TXMLRss : public TXMLNode {
public:
    using TXMLNode::TXMLNode;

    // The version attribute is not looked at when reading.
    QString Version() const { return AttributeText(QStringLiteral("version")); }
    void SetVersion(const QString &Value) { SetAttributeText(QStringLiteral("version"), Value); }
    bool HasChannel() const;
    // The first channel element, added when there is none (as a new document needs).
    TXMLRssChannel Channel();
};

// The root of a document that holds an RSS text; EZOLTXMLError when the root is not "rss".
KVLIB_EXPORT TXMLRss Getrss(const QDomDocument &Doc);
// Reads the file's bytes, decoded as its declaration says, through the safe XML loader.
KVLIB_EXPORT TXMLRss Loadrss(const QString &FileName);
// A new document (XML 1.0) with an empty rss root.
KVLIB_EXPORT TXMLRss Newrss();
