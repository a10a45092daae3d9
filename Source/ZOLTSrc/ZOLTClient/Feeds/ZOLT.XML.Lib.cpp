/*
 * Reads XML and hands it out in two forms. Feeds go through Qt into a QDomDocument, while
 * transformations and schema checks go through libxml2 and libxslt, whose trees stay inside this
 * code in owning pointers. Both routes refuse a document type declaration with the same reason
 * text. On the libxml2 route ReadDoc comes first, because it also triggers the one-time engine
 * setup that later calls rely on. Engine messages are gathered by callbacks into objects local to
 * the running call and end up in the exceptions raised.
 */
#include "ZOLT.XML.Lib.h"

#include "Log/CodeSite.h"

#include <QXmlStreamReader>

#include <libexslt/exslt.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>

KV_DEFINE_EXCEPTION(EZOLTXMLError)

EZOLTXMLDOMParseError::EZOLTXMLDOMParseError(const TZOLTXMLDOMParseErrorInfo &AXMLDOMParseError)
    : Exception(QStringLiteral("Validation error: %1\r\nLine / Char: %2 / %3\r\nSourceText: %4")
                    .arg(AXMLDOMParseError.Reason)
                    .arg(AXMLDOMParseError.Line)
                    .arg(AXMLDOMParseError.LinePos)
                    .arg(AXMLDOMParseError.SrcText))
    , FXMLDOMParseError(AXMLDOMParseError) {}

EZOLTXMLDOMParseError::~EZOLTXMLDOMParseError() = default;

namespace {

const QString NoDoctype = QStringLiteral("a document type declaration is not accepted");

// -- Qt's reader: the DOM documents

template <class TData> void CheckWithReader(const TData &Data) {
    // Data is a QString or a QByteArray, and the reader's matching constructor decides whether an
    // encoding has to be detected. Namespaces are resolved here by default, so a prefix that was
    // never declared is already an error at this stage.
    QXmlStreamReader Reader(Data);
    // atEnd also turns true after an error, so malformed input ends the loop and is told apart
    // from a normal end only by the hasError test below.
    while (!Reader.atEnd()) {
        switch (Reader.readNext()) {
        case QXmlStreamReader::DTD:
            throw EZOLTXMLError(QStringLiteral("XML parser error: ") + NoDoctype);
        // Predefined entities such as &amp; and character references arrive as ordinary text. What
        // reaches this case is a name that nothing has declared, since declaring one would take
        // the DOCTYPE refused above.
        case QXmlStreamReader::EntityReference:
            throw EZOLTXMLError(QStringLiteral("XML parser error: the entity \"%1\" is not "
                                               "declared")
                                    .arg(Reader.name().toString()));
        default:
            break;
        }
    }
    if (Reader.hasError())
        throw EZOLTXMLError(QStringLiteral("XML parser error: %1 (line %2, column %3)")
                                .arg(Reader.errorString())
                                .arg(Reader.lineNumber())
                                .arg(Reader.columnNumber()));
}

// Parses the data twice: the first pass only checks it, so no DOM is built from input that holds a
// DOCTYPE. The second pass runs without namespace processing, which leaves a prefix as part of the
// tag name, "a:b" for example.
template <class TData> QDomDocument LoadDocument(const TData &Data) {
    CheckWithReader(Data);
    QDomDocument Doc;
    QString Error;
    int Line = 0;
    int Column = 0;
    if (!Doc.setContent(Data, &Error, &Line, &Column))
        throw EZOLTXMLError(QStringLiteral("XML parser error: %1 (line %2, column %3)")
                                .arg(Error)
                                .arg(Line)
                                .arg(Column));
    return Doc;
}

bool IsTextNode(const QDomNode &Node) {
    return Node.isText() || Node.isCDATASection();
}

// False for a node without children as well as for one with two or more, so callers have to test
// for "no children" separately.
bool HasOnlyTextChild(const QDomNode &Node) {
    const QDomNodeList Children = Node.childNodes();
    return Children.count() == 1 && IsTextNode(Children.at(0));
}

// -- libxml2 and libxslt: transformations and schemas

// Nothing is ever fetched: DTDs, external entities, schema imports and style-sheet includes
// all come through this loader.
xmlParserInputPtr RefuseExternal(const char *, const char *, xmlParserCtxtPtr) {
    // A null input makes the load fail; there is no fallback to another loader.
    return nullptr;
}

// Both settings hold for the whole process, so the loader set here also serves other users of the
// same libxml2. ReadDoc calls this on each parse, and call_once makes the later and concurrent
// calls harmless.
void InitEngine() {
    static std::once_flag Once;
    std::call_once(Once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(RefuseExternal);
        exsltRegisterAll();
    });
}

struct TDocFree {
    void operator()(xmlDoc *Doc) const { xmlFreeDoc(Doc); }
};
using TDocPtr = std::unique_ptr<xmlDoc, TDocFree>;

QString LineOf(const QByteArray &Utf8, int Line) {
    const QList<QByteArray> Lines = Utf8.split('\n');
    if (Line < 1 || Line > Lines.size())
        return QString();
    return QString::fromUtf8(Lines.at(Line - 1)).trimmed();
}

// Copies everything out of Error, so the caller may reset or free it afterwards. A null Error
// stands for a failure without details and leaves the line and column at 0.
TZOLTXMLDOMParseErrorInfo InfoOf(const xmlError *Error, const QByteArray &Utf8) {
    TZOLTXMLDOMParseErrorInfo Info;
    if (!Error) {
        Info.Reason = QStringLiteral("the document could not be read");
        return Info;
    }
    Info.Reason = QString::fromUtf8(Error->message ? Error->message : "").trimmed();
    Info.Line = Error->line;
    // For libxml2 int2 holds the column, or 0 when it knows none.
    Info.LinePos = Error->int2;
    Info.SrcText = LineOf(Utf8, Error->line);
    return Info;
}

// Parses text already decoded. A refusal or parse error fills Info and answers null.
TDocPtr ReadDoc(const QByteArray &Utf8, TZOLTXMLDOMParseErrorInfo &Info) {
    InitEngine();
    std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> Ctxt(xmlNewParserCtxt(),
                                                                    xmlFreeParserCtxt);
    if (!Ctxt)
        throw EZOLTXMLError(QStringLiteral("The XML engine could not start"));
    // The explicit "UTF-8" overrides the encoding in the declaration. Text that declares
    // ISO-8859-1 has already been converted by the caller, and following its declaration would
    // garble it. The NOERROR and NOWARNING flags only stop printing; the last error stays readable
    // in the context.
    TDocPtr Doc(xmlCtxtReadMemory(Ctxt.get(), Utf8.constData(), int(Utf8.size()), nullptr, "UTF-8",
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!Doc) {
        Info = InfoOf(xmlCtxtGetLastError(Ctxt.get()), Utf8);
        return nullptr;
    }
    // libxml2 accepts a DOCTYPE, so the refusal happens after a successful parse: any declaration
    // leaves an internal subset on the document. Returning null frees the tree just built.
    if (Doc->intSubset || Doc->extSubset) {
        Info = TZOLTXMLDOMParseErrorInfo();
        Info.Reason = NoDoctype;
        return nullptr;
    }
    return Doc;
}

// Prefix tells the reader of the message which input was at fault, as in "XSL parser error: a
// document type declaration is not accepted". Line and column are dropped here; code that needs
// them calls ReadDoc itself.
TDocPtr ReadDocOrRaise(const QString &Data, const QString &Prefix) {
    TZOLTXMLDOMParseErrorInfo Info;
    TDocPtr Doc = ReadDoc(Data.toUtf8(), Info);
    if (!Doc)
        throw EZOLTXMLError(Prefix + Info.Reason);
    return Doc;
}

// Collects what libxslt reports through its generic error callback.
struct TMessages {
    QStringList Lines;
};

// Context must be a live TMessages. The schema parser uses this callback too, for errors and
// warnings alike. Each call adds at most one entry, blank fragments are skipped, and vsnprintf
// cuts a message after 1023 bytes.
void CollectMessage(void *Context, const char *Format, ...) {
    char Buffer[1024];
    va_list Args;
    va_start(Args, Format);
    std::vsnprintf(Buffer, sizeof Buffer, Format, Args);
    va_end(Args);
    const QString Text = QString::fromUtf8(Buffer).trimmed();
    if (!Text.isEmpty())
        static_cast<TMessages *>(Context)->Lines << Text;
}

// Keeps the engine's first complaint while a document is validated.
void CollectStructured(void *Context, xmlErrorPtr Error) {
    // Code 0 means nothing has been stored yet, so First must start zeroed. The engine's error is
    // valid only during the callback, hence the deep copy, whose strings the owner of First has to
    // release with xmlResetError.
    auto *First = static_cast<xmlError *>(Context);
    if (First->code == 0 && Error) {
        xmlResetError(First);
        xmlCopyError(Error, First);
    }
}

} // namespace

QDomDocument ZOLTXMLLib::XMLFromString(const QString &Data) {
    return LoadDocument(Data);
}

QDomDocument ZOLTXMLLib::XMLFromBytes(const QByteArray &Data) {
    return LoadDocument(Data);
}

QString ZOLTXMLLib::GetSingleNodeListText(const QDomNodeList &NodeColl) {
    if (NodeColl.isEmpty())
        return QString();
    // An element yields the text of all its descendants; another kind of node, such as an
    // attribute, yields its value.
    QString Text = NodeColl.at(0).toElement().isNull() ? NodeColl.at(0).nodeValue()
                                                       : NodeColl.at(0).toElement().text();
    qsizetype Start = 0;
    qsizetype End = Text.size();
    // Strips only code units up to 0x20, so a no-break space survives, which trimmed() would
    // remove. For "\t ab \n" Start stops at 2 and End at 4, leaving "ab"; for blanks alone the two
    // meet and the result is empty.
    while (Start < End && Text.at(Start).unicode() <= 0x20)
        ++Start;
    while (End > Start && Text.at(End - 1).unicode() <= 0x20)
        --End;
    return Text.mid(Start, End - Start);
}

// Node is only the starting point: it is never removed itself, and its own name is not looked up
// in KeepNames.
void ZOLTXMLLib::RemoveEmptyNodes(QDomNode Node, const QStringList &KeepNames) {
    if (Node.hasChildNodes())
        RemoveEmptyNodes(Node.childNodes(), KeepNames);
}

void ZOLTXMLLib::RemoveEmptyNodes(const QDomNodeList &NodeList, const QStringList &KeepNames) {
    // A child list is live and shrinks with each removal. Walking from the end keeps the indexes
    // still to be visited valid.
    for (int I = NodeList.count() - 1; I >= 0; --I) {
        QDomNode Node = NodeList.at(I);
        // Only elements are pruned; text, comments and the like stay as they are.
        if (!Node.isElement() || KeepNames.contains(Node.nodeName()))
            continue;
        if (Node.hasChildNodes() && !HasOnlyTextChild(Node))
            RemoveEmptyNodes(Node.childNodes(), KeepNames);
        // Judged after the children were pruned, so emptiness travels upwards: in <a><b/></a>
        // first b goes, then a, which has no child left. A single text child counts as content
        // unless its text is empty, and blanks are not trimmed for this test. A lone comment is
        // content too, so its element stays.
        bool Keep = Node.hasAttributes();
        if (!Keep && Node.hasChildNodes())
            Keep = !(HasOnlyTextChild(Node) && Node.toElement().text().isEmpty());
        if (!Keep)
            Node.parentNode().removeChild(Node);
    }
}

void ZOLTXMLLib::RemoveEmptyNodes(const QDomDocument &Doc, const QStringList &KeepNames) {
    // Starting below the root is what preserves it: passed on as a child of the document, an empty
    // root would be pruned like any other element. A document without a root is left as it is.
    const QDomElement Root = Doc.documentElement();
    if (!Root.isNull())
        RemoveEmptyNodes(Root.childNodes(), KeepNames);
}

bool ZOLTXMLLib::IsMSXML4Installed() {
    return true;
}

QString ZOLTXMLLib::TransformWithXSL(const QString &XMLData, const QString &XSLData) {
    TDocPtr Doc = ReadDocOrRaise(XMLData, QStringLiteral("XML parser error: "));
    TDocPtr XslDoc = ReadDocOrRaise(XSLData, QStringLiteral("XSL parser error: "));

    TMessages Messages;
    // This handler is global to libxslt and points at a local object. ResetErrors is declared
    // after Messages, so it is destroyed first and takes the handler back on every way out,
    // exceptions included.
    xsltSetGenericErrorFunc(&Messages, CollectMessage);
    struct TResetErrors {
        ~TResetErrors() { xsltSetGenericErrorFunc(nullptr, nullptr); }
    } ResetErrors;

    // The style sheet takes the document over, also when it fails to compile.
    std::unique_ptr<xsltStylesheet, void (*)(xsltStylesheetPtr)> Style(
        xsltParseStylesheetDoc(XslDoc.get()), xsltFreeStylesheet);
    if (!Style)
        throw EZOLTXMLError(QStringLiteral("XSL parser error: ") + Messages.Lines.join(u' '));
    XslDoc.release();

    // The context keeps only a pointer to these preferences. They are declared before it so that
    // they are freed after it.
    std::unique_ptr<xsltSecurityPrefs, void (*)(xsltSecurityPrefsPtr)> Prefs(xsltNewSecurityPrefs(),
                                                                             xsltFreeSecurityPrefs);
    for (const xsltSecurityOption Option :
         {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
          XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
        xsltSetSecurityPrefs(Prefs.get(), Option, xsltSecurityForbid);

    std::unique_ptr<xsltTransformContext, void (*)(xsltTransformContextPtr)> Ctxt(
        xsltNewTransformContext(Style.get(), Doc.get()), xsltFreeTransformContext);
    if (!Ctxt || xsltSetCtxtSecurityPrefs(Prefs.get(), Ctxt.get()) != 0)
        throw EZOLTXMLError(QStringLiteral("The transformation could not be prepared"));
    // Errors during the run go through the context's own handler, not the global one; both fill
    // the same Messages.
    xsltSetTransformErrorFunc(Ctxt.get(), &Messages, CollectMessage);

    TDocPtr Result(
        xsltApplyStylesheetUser(Style.get(), Doc.get(), nullptr, nullptr, nullptr, Ctxt.get()));
    // A result tree alone does not prove success, so the state is checked as well. STOPPED is what
    // xsl:message with terminate="yes" leaves behind.
    if (!Result || Ctxt->state == XSLT_STATE_ERROR || Ctxt->state == XSLT_STATE_STOPPED)
        throw EZOLTXMLError(QStringLiteral("The XSL transformation failed: ") +
                            Messages.Lines.join(u' '));
    xmlChar *Out = nullptr;
    int Size = 0;
    if (xsltSaveResultToString(&Out, &Size, Result.get(), Style.get()) != 0)
        throw EZOLTXMLError(QStringLiteral("The XSL transformation's output could not be made"));
    const QString Text = QString::fromUtf8(reinterpret_cast<const char *>(Out), Size);
    xmlFree(Out);
    return Text;
}

void ZOLTXMLLib::ValidateXMLWithXSD(const QString &XMLData, const QString &XSDData,
                                    const QString &Namespace) {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("ZOLTXMLLib.ValidateXMLWithXSD"));
    const QByteArray XmlUtf8 = XMLData.toUtf8();
    // Logs both texts and the reason, then throws, so control never comes back to the line after a
    // call.
    const auto Fail = [&](const TZOLTXMLDOMParseErrorInfo &Info) {
        CodeSite().SendXML(QStringLiteral("XSD used"), XSDData);
        CodeSite().SendXML(QStringLiteral("XML that failed"), XMLData);
        CodeSite().SendError(Info.Reason);
        throw EZOLTXMLDOMParseError(Info);
    };

    // Faults in the schema itself raise EZOLTXMLError, while faults in the document raise
    // EZOLTXMLDOMParseError with its position. XsdDoc is not owned by the schema parser and must
    // outlive ParserCtxt and Schema, which its earlier declaration ensures.
    TDocPtr XsdDoc = ReadDocOrRaise(XSDData, QStringLiteral("XSD parser error: "));
    const xmlNode *XsdRoot = xmlDocGetRootElement(XsdDoc.get());
    xmlChar *Target = XsdRoot ? xmlGetProp(XsdRoot, BAD_CAST "targetNamespace") : nullptr;
    const QString TargetNamespace =
        Target ? QString::fromUtf8(reinterpret_cast<const char *>(Target)) : QString();
    xmlFree(Target);
    // A schema without a targetNamespace attribute gives a null string, which compares equal to an
    // empty Namespace.
    if (TargetNamespace != Namespace)
        throw EZOLTXMLError(QStringLiteral("The schema's target namespace is \"%1\", not \"%2\"")
                                .arg(TargetNamespace, Namespace));

    TMessages Messages;
    std::unique_ptr<xmlSchemaParserCtxt, void (*)(xmlSchemaParserCtxtPtr)> ParserCtxt(
        xmlSchemaNewDocParserCtxt(XsdDoc.get()), xmlSchemaFreeParserCtxt);
    xmlSchemaSetParserErrors(ParserCtxt.get(), CollectMessage, CollectMessage, &Messages);
    std::unique_ptr<xmlSchema, void (*)(xmlSchemaPtr)> Schema(xmlSchemaParse(ParserCtxt.get()),
                                                              xmlSchemaFree);
    if (!Schema)
        throw EZOLTXMLError(QStringLiteral("XSD parser error: ") + Messages.Lines.join(u' '));

    TZOLTXMLDOMParseErrorInfo Info;
    TDocPtr Doc = ReadDoc(XmlUtf8, Info);
    if (!Doc)
        Fail(Info);

    std::unique_ptr<xmlSchemaValidCtxt, void (*)(xmlSchemaValidCtxtPtr)> ValidCtxt(
        xmlSchemaNewValidCtxt(Schema.get()), xmlSchemaFreeValidCtxt);
    xmlError First{};
    xmlSchemaSetValidStructuredErrors(ValidCtxt.get(), CollectStructured, &First);
    const int Result = xmlSchemaValidateDoc(ValidCtxt.get(), Doc.get());
    // A positive result means the document is invalid, and -1 an internal failure. The latter may
    // come without a stored error, in which case InfoOf gets null and supplies its general reason.
    if (Result != 0) {
        Info = InfoOf(First.code != 0 ? &First : nullptr, XmlUtf8);
        // First has to be released between these two calls: InfoOf still reads its strings, and
        // Fail throws, so nothing after it would run.
        xmlResetError(&First);
        Fail(Info);
    }
}
