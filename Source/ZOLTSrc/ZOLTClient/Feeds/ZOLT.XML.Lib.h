#pragma once

#include "KVLibGlobal.h"

#include "RTL/SysUtils.h"

#include <QByteArray>
#include <QDomDocument>
#include <QString>
#include <QStringList>

// XML from outside (feeds, release notes, style sheets, schemas) is read one way only: no
// document type declaration is accepted, so no entity can be declared and nothing is loaded
// from outside; no network access; transformations may read or write no file.

// XML that is not well-formed, is refused, or cannot be transformed.
KV_DECLARE_EXCEPTION(EZOLTXMLError, Exception, KVLIB_EXPORT)

// What the XML engine says of a document it rejects.
struct TZOLTXMLDOMParseErrorInfo {
    QString Reason;
    int Line = 0;
    int LinePos = 0;
    QString SrcText;
};

// A document that fails its schema. The message is built from the engine's error.
class KVLIB_EXPORT EZOLTXMLDOMParseError : public Exception {
public:
    explicit EZOLTXMLDOMParseError(const TZOLTXMLDOMParseErrorInfo &AXMLDOMParseError);
    ~EZOLTXMLDOMParseError() override;
    KV_EXCEPTION_CLASS(EZOLTXMLDOMParseError)

    const TZOLTXMLDOMParseErrorInfo &XMLDOMParseError() const { return FXMLDOMParseError; }

private:
    TZOLTXMLDOMParseErrorInfo FXMLDOMParseError;
};

class KVLIB_EXPORT ZOLTXMLLib {
public:
    ZOLTXMLLib() = delete;

    // Text already decoded; an encoding in its declaration is not looked at.
    static QDomDocument XMLFromString(const QString &Data);
    // Bytes decoded as their byte-order mark or declaration says (UTF-8 when neither does).
    static QDomDocument XMLFromBytes(const QByteArray &Data);

    // Empty when the list has no node, else the first node's text without surrounding blanks
    // and control characters.
    static QString GetSingleNodeListText(const QDomNodeList &NodeColl);

    // Prunes empty elements, children before their parent, from the last to the first. An
    // element is kept when it has an attribute or content; one named in KeepNames (exactly) is
    // left alone with all it holds. On a document the root element itself stays.
    static void RemoveEmptyNodes(QDomNode Node, const QStringList &KeepNames = {});
    static void RemoveEmptyNodes(const QDomNodeList &NodeList, const QStringList &KeepNames = {});
    static void RemoveEmptyNodes(const QDomDocument &Doc, const QStringList &KeepNames = {});

    // The XML routines here need no separately installed engine: always true.
    static bool IsMSXML4Installed();

    // The output of XSLData applied to XMLData. "XML parser error: " or "XSL parser error: "
    // and the reason when either is refused or not well-formed; a style sheet that tries to
    // read or write a file or reach the network fails the transformation.
    static QString TransformWithXSL(const QString &XMLData, const QString &XSLData);

    // Returns when XMLData is valid against XSDData, whose target namespace must be Namespace;
    // EZOLTXMLDOMParseError otherwise.
    static void ValidateXMLWithXSD(const QString &XMLData, const QString &XSDData,
                                   const QString &Namespace);
};
