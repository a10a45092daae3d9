/*
 * Routes the making and reopening of encounter sections by the broker's type code. New sections
 * come in through AddTemplate, which hands "USR" to AddUserTemplate and drop-in types to
 * TTemplateBrokerDropInExecute; existing ones come in through EditTemplate, which opens the user
 * template editor or calls an editor registered at run time. The replaceable opener and the
 * registered editors live in two function-local statics, so a registration counts only for calls
 * made after it. InsertEncounterSection stands apart from this routing and writes one ChBridge row
 * through bound parameters.
 */
#include "uTemplateBrokerExecute.h"
#include "uChartsNeighbourWindows.h"
#include "uTemplateInclude.h"
#include "uUserTemplate.h"

#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTEditor.h"
#include "uZOLTForm.h"
#include "uZOLTMessageBox.h"

#include "DB/DB.h"
#include "Log/CodeSite.h"
#include "RTL/Strings.h"
#include "UI/Forms.h"

#include <map>

namespace {

// Built on first use, so another unit may set the opener during static initialisation. The
// reference matters: SetUserTemplateOpener assigns through it.
TUserTemplateOpener &UserTemplateOpener() {
    static TUserTemplateOpener Opener;
    return Opener;
}

// Keyed by the exact, case-sensitive broker type. An entry is never an empty function, because
// SetTemplateSectionEditor erases instead of storing one.
std::map<QString, TTemplateSectionEditor> &SectionEditors() {
    static std::map<QString, TTemplateSectionEditor> Editors;
    return Editors;
}

// The section editors of other subsystems, by broker type, with the subsystem that brings each.
struct TSectionEditorStandIn {
    const char *BrokerType;
    TChartsNeighbourKind Kind;
    const char *Title;
};
// Also the list of types EditTemplate looks up: an editor registered under a type that has no row
// here is never called, since the loop finds no match for it.
const TSectionEditorStandIn SectionEditorStandIns[] = {
    {"VIT", TChartsNeighbourKind::nkOrders, "Vitals Editor"},
    {"EDU", TChartsNeighbourKind::nkOrders, "Patient Education"},
    {"TXT", TChartsNeighbourKind::nkTemplates, "Free Text Editor"},
    {"IMG", TChartsNeighbourKind::nkTemplates, "Image Editor"},
};

} // namespace

void SetTemplateSectionEditor(const QString &BrokerType, TTemplateSectionEditor Editor) {
    // An empty std::function tests false. Erasing then, even for a type that was never set, lets
    // EditTemplate call whatever it finds without testing it again.
    if (Editor)
        SectionEditors()[BrokerType] = std::move(Editor);
    else
        SectionEditors().erase(BrokerType);
}

void EditTemplate(const QString &TemplateBrokerID, std::int32_t PatientID,
                  const QString &EncounterID, QWidget *ParentForm, const QString &BrokerType,
                  const QString &BridgeID) {
    // Decided before the registered editors, so one registered as "USR" has no effect. The editor
    // gets just the section's BridgeID and the parent; the other IDs go unused on this path.
    if (BrokerType == QLatin1String("USR")) {
        auto *Editor = TfrmZOLTForm::CreateMDI<TfrmUserTemplate>(&Application());
        Editor->Edit(BridgeID, ParentForm);
        return;
    }
    for (const TSectionEditorStandIn &StandIn : SectionEditorStandIns) {
        if (BrokerType != QLatin1String(StandIn.BrokerType))
            continue;
        const auto Found = SectionEditors().find(BrokerType);
        // With no editor registered the user gets a message naming the editor's title, and nothing
        // is opened.
        if (Found == SectionEditors().end()) {
            ZOLTShowMessage(ChartsNeighbourText(StandIn.Kind, QLatin1String(StandIn.Title)));
            return;
        }
        TTemplateSectionEdit Section;
        Section.TemplateBrokerID = TemplateBrokerID;
        Section.PatientID = PatientID;
        Section.EncounterID = EncounterID;
        Section.BridgeID = BridgeID;
        Section.ParentForm = ParentForm;
        // A copy: the editor may set another one while it runs.
        const TTemplateSectionEditor Editor = Found->second;
        Editor(Section);
        return;
    }
}

void SetUserTemplateOpener(TUserTemplateOpener Opener) {
    UserTemplateOpener() = std::move(Opener);
}

void AddUserTemplate(const QString &TemplateBrokerID, const QString &EncounterID,
                     std::int32_t PatientID, QWidget *ParentForm, int OrderID,
                     const QString &BrokerClass, const QString &BridgeType) {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("AddUserTemplate"));
    // An empty opener tests false and leads on to the real editor. A set one replaces it entirely,
    // so no form is created.
    if (const TUserTemplateOpener &Opener = UserTemplateOpener()) {
        Opener(TemplateBrokerID, EncounterID, PatientID, ParentForm, OrderID, BrokerClass,
               BridgeType);
        return;
    }
    auto *Editor = TfrmZOLTForm::CreateMDISizeable<TfrmUserTemplate>(&Application());
    // Add takes BridgeType before BrokerClass, the reverse of this function's own order. Both are
    // strings, so a swap would compile unnoticed.
    Editor->Add(TemplateBrokerID, EncounterID, PatientID, BridgeType, BrokerClass, OrderID,
                ParentForm);
}

void TestTemplateBroker(const QString &TemplateBrokerID, QWidget *ParentForm) {
    // Goes through AddUserTemplate, so a set opener receives broker tests as well.
    AddUserTemplate(TemplateBrokerID, QStringLiteral("TEST"), -1, ParentForm, 0, QString(),
                    QString());
}

void AddTemplate(const QString &TemplateBrokerID, const QString &EncounterID,
                 std::int32_t PatientID, QWidget *ParentForm, int OrderID,
                 const QString &BrokerLabel, const QString &BrokerClass, const QString &BrokerType,
                 const QString &BridgeType, TDateTime EncounterDate) {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("AddTemplate"));
    // "USR" is settled before the drop-in test. The drop-in call passes true for OwnTransaction
    // and no AfterCommit list, so it must not be made as part of a caller's transaction; the new
    // section's ID is dropped.
    if (BrokerType == QLatin1String("USR"))
        AddUserTemplate(TemplateBrokerID, EncounterID, PatientID, ParentForm, OrderID, BrokerClass,
                        BridgeType);
    else if (IsDropInBrokerType(BrokerType))
        TTemplateBrokerDropInExecute::AddDropInTemplate(
            TemplateBrokerID, EncounterID, true, ParentForm, OrderID, BrokerLabel, BrokerClass,
            BrokerType, BridgeType, PatientID, EncounterDate);
}

void InsertEncounterSection(const TEncounterSectionRow &Row) {
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral(
        "INSERT INTO ChBridge (BRIDGEID, OWNERID, PATIENTID, BRIDGETYPE, BRIDGESTATUS, "
        "BRIDGEDATE, ORDERID, TEMPLATEBROKERID, TEMPLATEBROKERNAME, TEMPLATEBROKERLABEL, "
        "TEMPLATEBROKERTYPE, TEMPLATEBROKERCLASS) VALUES (:BRIDGEID, :OWNERID, :PATIENTID, "
        ":BRIDGETYPE, '', :BRIDGEDATE, :ORDERID, :TEMPLATEBROKERID, :TEMPLATEBROKERNAME, "
        ":TEMPLATEBROKERLABEL, :TEMPLATEBROKERTYPE, :TEMPLATEBROKERCLASS)"));
    // Each name must match a placeholder in the statement above. Eleven are bound for twelve
    // columns, because BRIDGESTATUS is a literal in the SQL and has no field in the row.
    const auto Set = [&Query](const char *Name) { return Query.ParamByName(QLatin1String(Name)); };
    Set("BRIDGEID")->SetAsString(Row.BridgeID);
    // The encounter is the section's owner: its ID goes into OWNERID, there being no encounter
    // column in this statement.
    Set("OWNERID")->SetAsString(Row.EncounterID);
    Set("PATIENTID")->SetAsInteger(Row.PatientID);
    Set("BRIDGETYPE")->SetAsString(Row.BridgeType);
    Set("BRIDGEDATE")->SetAsDateTime(Row.BridgeDate);
    Set("ORDERID")->SetAsInteger(Row.OrderID);
    Set("TEMPLATEBROKERID")->SetAsString(Row.BrokerID);
    Set("TEMPLATEBROKERNAME")->SetAsString(Row.BrokerName);
    Set("TEMPLATEBROKERLABEL")->SetAsString(Row.BrokerLabel);
    Set("TEMPLATEBROKERTYPE")->SetAsString(Row.BrokerType);
    Set("TEMPLATEBROKERCLASS")->SetAsString(Row.BrokerClass);
    Query.ExecSQL();
}
