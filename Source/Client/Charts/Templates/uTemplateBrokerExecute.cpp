#include "uTemplateBrokerExecute.h"
#include "uChartsNeighbourWindows.h"
#include "uTemplateInclude.h"

#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTEditor.h"
#include "uZOLTForm.h"
#include "uZOLTMessageBox.h"

#include "DB/DB.h"
#include "RTL/Strings.h"

namespace {

TUserTemplateOpener &UserTemplateOpener() {
    static TUserTemplateOpener Opener;
    return Opener;
}

TTemplateEditOpener &TemplateEditOpener() {
    static TTemplateEditOpener Opener;
    return Opener;
}

} // namespace

void SetTemplateEditOpener(TTemplateEditOpener Opener) {
    TemplateEditOpener() = std::move(Opener);
}

void EditTemplate(const QString &TemplateBrokerID, std::int32_t PatientID,
                  const QString &EncounterID, QWidget *ParentForm, const QString &BrokerType,
                  const QString &BridgeID) {
    if (const TTemplateEditOpener &Opener = TemplateEditOpener()) {
        Opener(TemplateBrokerID, PatientID, EncounterID, ParentForm, BrokerType, BridgeID);
        return;
    }
    ZOLTShowMessage(
        ChartsNeighbourText(TChartsNeighbourKind::nkTemplates, QStringLiteral("Template Editor")));
}

void SetUserTemplateOpener(TUserTemplateOpener Opener) {
    UserTemplateOpener() = std::move(Opener);
}

void AddUserTemplate(const QString &TemplateBrokerID, const QString &EncounterID,
                     std::int32_t PatientID, QWidget *ParentForm, int OrderID,
                     const QString &BrokerClass, const QString &BridgeType) {
    if (const TUserTemplateOpener &Opener = UserTemplateOpener()) {
        Opener(TemplateBrokerID, EncounterID, PatientID, ParentForm, OrderID, BrokerClass,
               BridgeType);
        return;
    }
    ZOLTShowMessage(
        ChartsNeighbourText(TChartsNeighbourKind::nkTemplates, QStringLiteral("User Template")));
}

void AddTemplate(const QString &TemplateBrokerID, const QString &EncounterID,
                 std::int32_t PatientID, QWidget *ParentForm, int OrderID,
                 const QString &BrokerLabel, const QString &BrokerClass, const QString &BrokerType,
                 const QString &BridgeType, TDateTime EncounterDate) {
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
    const auto Set = [&Query](const char *Name) { return Query.ParamByName(QLatin1String(Name)); };
    Set("BRIDGEID")->SetAsString(Row.BridgeID);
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

QString TTemplateBrokerDropInExecute::AddDropInTemplate(
    const QString &TemplateBrokerID, const QString &EncounterID, bool OwnTransaction, QWidget *,
    int OrderID, const QString &BrokerLabel, const QString &BrokerClass, const QString &BrokerType,
    const QString &BridgeType, std::int32_t PatientID, TDateTime EncounterDate,
    std::vector<std::function<void()>> *AfterCommit) {
    TEncounterSectionRow Row;
    Row.BridgeID = ZOLTEditorNewStringID();
    Row.EncounterID = EncounterID;
    Row.PatientID = PatientID;
    Row.BridgeType = BridgeType;
    Row.BridgeDate = EncounterDate;
    Row.OrderID = OrderID;
    Row.BrokerID = TemplateBrokerID;
    Row.BrokerLabel = BrokerLabel;
    Row.BrokerType = BrokerType;
    Row.BrokerClass = BrokerClass;
    const QString &BridgeID = Row.BridgeID;
    const auto Insert = [&Row] { InsertEncounterSection(Row); };
    if (OwnTransaction)
        ZOLTAdminInTransaction(Insert);
    else
        Insert();
    const auto Announce = [EncounterID, BridgeID, BridgeType, PatientID] {
        TEncounterModified Modified;
        Modified.EncounterID = EncounterID;
        Modified.BridgeID = BridgeID;
        Modified.BridgeType = BridgeType;
        AppMessage(nullptr, QString(), EncounterMessages::SectionModified,
                   reinterpret_cast<TZOLTMessageParam>(&Modified), PatientID);
    };
    if (AfterCommit && !OwnTransaction)
        AfterCommit->push_back(Announce);
    else
        Announce();
    return BridgeID;
}
