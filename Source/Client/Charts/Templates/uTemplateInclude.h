#pragma once

#include "RTL/Objects.h"

#include <QString>

class QDomDocument;
class QDomElement;
class TStrings;

// The application messages of note sections and encounters.
namespace EncounterMessages {
// A section of an encounter changed; a TEncounterModified as the first parameter.
inline constexpr int SectionModified = 90;
// An encounter saved or signed; a TGUIDNotifier with its ID, the patient ID second.
inline constexpr int Saved = 114;
// An encounter discarded; a TEncounterModified, the patient ID second.
inline constexpr int Discarded = 115;
} // namespace EncounterMessages

// The application messages of templates and brokers; those with a record carry a TGUIDNotifier
// with its ID.
namespace TemplateMessages {
inline constexpr int TemplateSaved = 86;
// Heard by the templates manager beside 86.
inline constexpr int TemplateChanged = 87;
// A broker saved in its editor, or written by an import (then without a notifier).
inline constexpr int BrokerSaved = 88;
// Heard by the structured template editor beside 88.
inline constexpr int BrokerChanged = 89;
inline constexpr int BrokerInactivated = 50;
} // namespace TemplateMessages

// What messages 90 and 115 carry: made, sent and freed by the sender.
class TEncounterModified : public TObject {
public:
    ~TEncounterModified() override;

    QString EncounterID;
    QString BridgeID;
    QString BridgeType;
};

// "AGY", "VIT", "MED", "PRO" and "CHS": sections filled from other chart data when added. The
// comparison is exact ("agy" is none).
bool IsDropInBrokerType(const QString &BrokerType);

// The logged-in user's ID, -1 without a login.
int TemplateSessionUserID();
// A delete's entry in the user's action log (action 3) when his setting "LogDeletes" is on.
void TemplateLogDelete(const QString &Details);

// The broker classes (HPI, EXM, PLN, FH, SOH, SUH) and the item types (G, T, B, P, D, I, L, M)
// with their captions, in the order the broker editor offers them; both lists are cleared first.
void FillTemplateBrokerClassList(TStrings &Codes, TStrings &Captions);
void FillTemplateItemTypeList(TStrings &Codes, TStrings &Captions);
// Decided on the code's first character, upper-cased; "Unknown" for an empty or other one.
QString TemplateItemTypeCaption(const QString &Code);
// "S", "T" or "Unknown", the same way.
QString TemplateTypeCaption(const QString &Code);

// The names of the template-broker exchange file (".ktm"), version 1. The file is its format:
// the values never change.
namespace TTemplateXMLV1Tags {
inline constexpr char Version1GUID[] = "60F5C7DE1BC846AB908645C5B31F9B7D";
inline constexpr char Root[] = "KelvaroTemplates";
inline constexpr char VersionID[] = "VersionID";
inline constexpr char TemplateBroker[] = "TemplateBroker";
inline constexpr char TemplateBrokerID[] = "ID";
inline constexpr char TemplateBrokerName[] = "Name";
inline constexpr char TemplateBrokerLabel[] = "Label";
inline constexpr char TemplateBrokerType[] = "Type";
inline constexpr char TemplateBrokerClass[] = "Class";
inline constexpr char TemplateBrokerItems[] = "TemplateBrokerItems";
inline constexpr char BrokerItem[] = "Item";
inline constexpr char BrokerItemID[] = "ID";
inline constexpr char BrokerItemParentID[] = "ParentID";
inline constexpr char BrokerItemGroupID[] = "GroupID";
inline constexpr char BrokerItemOrderID[] = "OrderID";
inline constexpr char BrokerItemName[] = "Name";
inline constexpr char BrokerItemType[] = "Type";
inline constexpr char BrokerItemNLBefore[] = "NLBefore";
inline constexpr char BrokerItemNLAfter[] = "NLAfter";
inline constexpr char BrokerItemPosText[] = "PosText";
inline constexpr char BrokerItemNegText[] = "NegText";
inline constexpr char BrokerItemGrammaticText[] = "GrammaticText";
inline constexpr char BrokerItemRenderInParent[] = "RenderInParent";
inline constexpr char BrokerItemCriteriaSex[] = "CriteriaSex";
inline constexpr char BrokerItemHasChild[] = "HasChild";
inline constexpr char BrokerItemListItems[] = "PickListItems";
inline constexpr char ListItem[] = "Item";
inline constexpr char ListItemID[] = "ID";
inline constexpr char ListItemValue[] = "Value";
inline constexpr char ListItemOrderID[] = "OrderID";
} // namespace TTemplateXMLV1Tags

// One broker a file offers.
struct TTemplateBrokerItem {
    QString TemplateBrokerID;
    QString TemplateBrokerName;
};

// Stored as 0, 1, 2.
enum class TImportResultType { irtSuccess, irtWarning, irtFailure };

struct TImportResult {
    TImportResultType ResultType = TImportResultType::irtSuccess;
    QString ResultMessage;
};

// What an import does with a broker whose ID is stored already.
enum class TTemplateImportExistsAction { teaOverwrite, teaCopy, teaSkip };

// An empty document gets the declaration (version "1.0", no encoding), the root and its
// VersionID.
void InitTemplateBrokerXMLDocument(QDomDocument &Doc);
// The one root element; raises "GetTemplateBrokerXMLRootNode: too many instances of
// 'KelvaroTemplates' node ..." when the document holds none or more than one.
QDomElement GetTemplateBrokerXMLRootNode(const QDomDocument &Doc);
// The first TemplateBroker element whose ID is the one given; a null element when none is.
QDomElement FindTemplateBrokerInXML(const QString &TemplateBrokerID, const QDomDocument &Doc);
// A TemplateBroker element whose ID is the one given.
bool TemplateBrokerExistsInXML(const QString &TemplateBrokerID, const QDomDocument &Doc);
// The Name of that broker; raises "RetrieveTemplateBrokerName: no template broker found with
// the specified id!" when there is none.
QString RetrieveTemplateBrokerName(const QString &TemplateBrokerID, const QDomDocument &Doc);
// Whether an active broker has the name, compared in upper case. A broker named in
// ExceptBrokerID does not count (the one an import is writing again under its own ID).
bool TemplateBrokerNameExists(const QString &Name, const QString &ExceptBrokerID = QString());
