/*
 * Serves the template windows with shared lookups: captions for codes, the exchange document, a
 * name check in ChTmpBrk, and the logged-in user. The XML functions build on one another: the name
 * lookup and the existence test both go through the search by ID, which first demands the right
 * root element, so a foreign document raises in each of them. No state is kept here; documents and
 * lists belong to the caller, and the login is read afresh from the global object.
 */
#include "uTemplateInclude.h"

#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"

#include "DB/DB.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QDomDocument>

#include <iterator>

TEncounterModified::~TEncounterModified() = default;

namespace {

struct TCodeCaption {
    const char *Code;
    const char *Caption;
};

const TCodeCaption BrokerClasses[] = {
    {"HPI", "History: Illness"},
    {"EXM", "Exam"},
    {"PLN", "Plan"},
    {"FH", "History: Family"},
    {"SOH", "History: Social"},
    {"SUH", "History: Past Medical"},
};

const TCodeCaption ItemTypes[] = {
    {"G", "Group Header"}, {"T", "Text"},   {"B", "Yes/No"},    {"P", "Negative/Positive For"},
    {"D", "Date"},         {"I", "Number"}, {"L", "Pick List"}, {"M", "Memo"},
};

// The array comes by reference so that N is deduced, and a row added to a table needs no count
// adjusted. Both lists grow in the same pass, so equal indexes belong together: index 2 of the
// classes is "PLN" and "Plan".
template <std::size_t N>
void FillCodes(const TCodeCaption (&Table)[N], TStrings &Codes, TStrings &Captions) {
    Codes.Clear();
    Captions.Clear();
    for (const TCodeCaption &Row : Table) {
        Codes.Add(QLatin1String(Row.Code));
        Captions.Add(QLatin1String(Row.Caption));
    }
}

QChar FirstUpper(const QString &Code) {
    return Code.isEmpty() ? QChar() : Code.at(0).toUpper();
}

QString TagName(const char *Name) {
    return QLatin1String(Name);
}

} // namespace

bool IsDropInBrokerType(const QString &BrokerType) {
    for (const char *Type : {"AGY", "VIT", "MED", "PRO", "CHS"})
        if (BrokerType == QLatin1String(Type))
            return true;
    return false;
}

void FillTemplateBrokerClassList(TStrings &Codes, TStrings &Captions) {
    FillCodes(BrokerClasses, Codes, Captions);
}

void FillTemplateItemTypeList(TStrings &Codes, TStrings &Captions) {
    FillCodes(ItemTypes, Codes, Captions);
}

QString TemplateItemTypeCaption(const QString &Code) {
    const QChar First = FirstUpper(Code);
    // Comparing one letter is enough only while every item type starts with a different one.
    // "list" becomes L and gives "Pick List"; the null test keeps an empty code from matching.
    for (const TCodeCaption &Row : ItemTypes)
        if (!First.isNull() && First == QLatin1Char(Row.Code[0]))
            return QLatin1String(Row.Caption);
    return QStringLiteral("Unknown");
}

QString TemplateTypeCaption(const QString &Code) {
    const QChar First = FirstUpper(Code);
    if (First == QLatin1Char('S'))
        return QStringLiteral("S");
    if (First == QLatin1Char('T'))
        return QStringLiteral("T");
    return QStringLiteral("Unknown");
}

void InitTemplateBrokerXMLDocument(QDomDocument &Doc) {
    // The declaration has to be appended before the root, because XML allows it only at the very
    // start.
    Doc.appendChild(
        Doc.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\"")));
    QDomElement Root = Doc.createElement(TagName(TTemplateXMLV1Tags::Root));
    Doc.appendChild(Root);
    QDomElement Version = Doc.createElement(TagName(TTemplateXMLV1Tags::VersionID));
    Version.appendChild(Doc.createTextNode(TagName(TTemplateXMLV1Tags::Version1GUID)));
    Root.appendChild(Version);
}

QDomElement GetTemplateBrokerXMLRootNode(const QDomDocument &Doc) {
    const QString Root = TagName(TTemplateXMLV1Tags::Root);
    const QDomElement Element = Doc.documentElement();
    // A document holds one top-level element at most: it must be the root.
    if (Element.isNull() || Element.tagName() != Root)
        throw Exception(QStringLiteral("GetTemplateBrokerXMLRootNode: too many instances of '") +
                        Root +
                        QStringLiteral("' node in referenced xml object, or xml object was not "
                                       "properly setup!"));
    return Element;
}

QDomElement FindTemplateBrokerInXML(const QString &TemplateBrokerID, const QDomDocument &Doc) {
    const QDomElement Root = GetTemplateBrokerXMLRootNode(Doc);
    // Only direct children of the root are walked, so the ID of a broker's item, which bears the
    // same tag, is not taken for the broker's own. A broker without an ID element reads as an
    // empty ID.
    for (QDomElement Broker = Root.firstChildElement(TagName(TTemplateXMLV1Tags::TemplateBroker));
         !Broker.isNull();
         Broker = Broker.nextSiblingElement(TagName(TTemplateXMLV1Tags::TemplateBroker)))
        if (Broker.firstChildElement(TagName(TTemplateXMLV1Tags::TemplateBrokerID)).text() ==
            TemplateBrokerID)
            return Broker;
    return QDomElement();
}

bool TemplateBrokerExistsInXML(const QString &TemplateBrokerID, const QDomDocument &Doc) {
    return !FindTemplateBrokerInXML(TemplateBrokerID, Doc).isNull();
}

QString RetrieveTemplateBrokerName(const QString &TemplateBrokerID, const QDomDocument &Doc) {
    const QDomElement Broker = FindTemplateBrokerInXML(TemplateBrokerID, Doc);
    if (Broker.isNull())
        throw Exception(QStringLiteral(
            "RetrieveTemplateBrokerName: no template broker found with the specified id!"));
    // Only a missing broker raises; one without a Name element gives an empty string.
    return Broker.firstChildElement(TagName(TTemplateXMLV1Tags::TemplateBrokerName)).text();
}

bool TemplateBrokerNameExists(const QString &Name, const QString &ExceptBrokerID) {
    TZOLTAbstractQuery Query;
    QString SQL = QStringLiteral("SELECT TemplateBrokerID FROM ChTmpBrk WHERE "
                                 "UPPER(TemplateBrokerName) = :Name AND TemplateBrokerInactive = "
                                 "'F'");
    // The condition and its parameter below depend on the same test and must stay in step, or the
    // query would name a parameter that is never set.
    if (!ExceptBrokerID.isEmpty())
        SQL += QStringLiteral(" AND TemplateBrokerID <> :ExceptID");
    Query.SQL()->SetText(SQL);
    Query.ParamByName(QStringLiteral("Name"))->SetAsString(Name.toUpper());
    if (!ExceptBrokerID.isEmpty())
        Query.ParamByName(QStringLiteral("ExceptID"))->SetAsString(ExceptBrokerID);
    Query.Open();
    return !Query.Eof();
}

int TemplateSessionUserID() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals && Globals->Login ? Globals->Login->UserID : -1;
}

void TemplateLogDelete(const QString &Details) {
    TZOLTGlobals *Globals = ZOLTGlobals();
    TZOLTLogin *Login = Globals ? Globals->Login.get() : nullptr;
    if (!Login)
        return;
    // Stays false when reading the setting raises an Exception, so the failed lookup does not
    // reach the caller and no entry is written.
    bool LogDeletes = false;
    try {
        LogDeletes = Login->LookUpItem(QStringLiteral("LogDeletes"))->AsBoolean();
    } catch (const Exception &) {
    }
    if (LogDeletes)
        if (TZOLTLogging *Log = Login->Log())
            Log->AddLogEntry(3, Login->UserName, 0, Details);
}
