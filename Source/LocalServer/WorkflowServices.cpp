#include "WorkflowServices.h"

#include "LocalServer.h"
#include "LocalSql.h"
#include "RecordKindServices.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "ZOLTServerWorkflowLib_Intf.h"
#include "uZOLTWorkflowDefinition.h"

#include "RO/Exceptions.h"
#include "RTL/SysUtils.h"

#include <QSet>
#include <QSqlQuery>
#include <QVariant>

namespace {

const QString DataID = QStringLiteral("ZOLTWORKFLOWITEM");

std::shared_ptr<const TDAServiceSchema> WorkflowSchema(const QString &ServiceName) {
    auto schema = std::make_shared<TDAServiceSchema>();
    schema->ServiceName = ServiceName;
    const auto Fields = [] {
        std::vector<TDAServerField> F = {
            ServerField("WORKFLOWID", TDADataType::datString, 32, true),
            ServerField("WORKFLOWNAME", TDADataType::datString, 50),
            ServerField("WORKFLOWINACTIVE", TDADataType::datString, 1)};
        F[0].Caption = QStringLiteral("Workflow ID");
        F[1].Caption = QStringLiteral("Workflow Name");
        F[2].Caption = QStringLiteral("Workflow Inactive");
        return F;
    };

    TDAServerTable editor;
    editor.Name = QStringLiteral("WorkflowEditor");
    editor.Source =
        QStringLiteral("SELECT WORKFLOWID, WORKFLOWNAME, WORKFLOWINACTIVE FROM Workflows "
                       "WHERE WORKFLOWID = :WORKFLOWID");
    editor.UpdateTable = QStringLiteral("Workflows");
    editor.KeyFields = {QStringLiteral("WORKFLOWID")};
    editor.Fields = Fields();
    editor.Rules.push_back([](TDARuleRow &row) {
        if (row.ChangeType() == TDAChangeType::ctDelete || !row.HasField("WORKFLOWINACTIVE"))
            return;
        const QString Value = row.Value(QStringLiteral("WORKFLOWINACTIVE")).AsString();
        if (Value != QLatin1String("T") && Value != QLatin1String("F"))
            row.AddIssue(QStringLiteral("WORKFLOWINACTIVE"),
                         QStringLiteral("Workflow Inactive must be T or F."));
    });
    schema->Tables.push_back(editor);

    TDAServerTable manager;
    manager.Name = QStringLiteral("WorkflowManager");
    manager.Source = QStringLiteral("Workflows");
    manager.UpdateTable = QStringLiteral("Workflows");
    manager.KeyFields = {QStringLiteral("WORKFLOWID")};
    manager.Fields = Fields();
    schema->Tables.push_back(manager);
    return schema;
}

TLocalRecordKind MakeKind(const QString &ServiceName) {
    TLocalRecordKind kind;
    kind.DataID = DataID;
    kind.PermissionKey = DataID;
    kind.Schema = WorkflowSchema(ServiceName);
    return kind;
}

const TLocalRecordKind &FrameworkKind() {
    static const TLocalRecordKind Kind = MakeKind(QStringLiteral("ZOLTWorkflowSvc"));
    return Kind;
}

const TLocalRecordKind &ProductKind() {
    static const TLocalRecordKind Kind = MakeKind(QStringLiteral("WorkflowSvc"));
    return Kind;
}

std::unique_ptr<TROBinaryMemoryStream> StreamOf(TComponent *Component) {
    return std::make_unique<TROBinaryMemoryStream>(ZOLTWorkflowWriteComponent(Component));
}

// A definition sent by a client; anything else is refused before it is stored or checked.
void ReadDefinition(TROBinaryMemoryStream *Data, TZOLTWorkflowDefinition &Definition) {
    if (!Data || Data->Size() == 0)
        throw EROException(QStringLiteral("No workflow definition was sent."));
    try {
        ZOLTWorkflowReadComponent(Data->Bytes(), &Definition);
    } catch (const Exception &E) {
        throw EROException(QStringLiteral("The workflow definition cannot be read: ") +
                           E.Message());
    }
}

template <class TServiceImpl>
class TWorkflowService final : public TRecordKindService<TServiceImpl> {
    using TBase = TRecordKindService<TServiceImpl>;

public:
    using TBase::TBase;

    std::unique_ptr<TROBinaryMemoryStream> GetAvailableObjects() override {
        TZOLTWorkflowAvailableObjects Objects;
        FillWorkflowCatalogue(Objects);
        return StreamOf(&Objects);
    }

    void DeleteWorkflow(const QString &WorkflowID) override {
        this->CheckPermission(8);
        LocalSqlRun(Database(), QStringLiteral("DELETE FROM Workflows WHERE WORKFLOWID = ?"),
                    {WorkflowID});
    }

    std::unique_ptr<TROBinaryMemoryStream> GetDefinition(const QString &WorkflowID) override {
        TZOLTWorkflowDefinition Definition;
        QSqlQuery Query = LocalSqlRun(
            Database(),
            QStringLiteral("SELECT WORKFLOWNAME, DEFINITION FROM Workflows WHERE WORKFLOWID = ?"),
            {WorkflowID});
        if (Query.next()) {
            ZOLTWorkflowReadComponent(Query.value(1).toByteArray(), &Definition);
            Definition.WorkflowName = Query.value(0).toString();
        }
        // The record's, whatever an older stream said.
        Definition.WorkflowID = WorkflowID;
        return StreamOf(&Definition);
    }

    void SetDefinition(TROBinaryMemoryStream *DefinitionData) override {
        this->CheckPermission(4);
        TZOLTWorkflowDefinition Definition;
        ReadDefinition(DefinitionData, Definition);
        if (Definition.WorkflowID.isEmpty())
            throw EROException(QStringLiteral("The workflow definition has no workflow ID."));
        // Stored as written again here, so only what the server understood is kept.
        const QByteArray Stored = ZOLTWorkflowWriteComponent(&Definition);
        QSqlQuery Query = LocalSqlRun(
            Database(), QStringLiteral("UPDATE Workflows SET DEFINITION = ? WHERE WORKFLOWID = ?"),
            {Stored, Definition.WorkflowID});
        if (Query.numRowsAffected() == 0)
            throw EROException(
                QStringLiteral("The workflow %1 does not exist.").arg(Definition.WorkflowID));
    }

    std::unique_ptr<TROBinaryMemoryStream>
    ValidateDefinition(TROBinaryMemoryStream *DefinitionData) override {
        TZOLTWorkflowDefinition Definition;
        ReadDefinition(DefinitionData, Definition);
        TZOLTWorkflowAvailableObjects Catalogue;
        FillWorkflowCatalogue(Catalogue);
        TZOLTWorkflowDefinitionValidatorResults Results;
        ValidateWorkflowDefinition(Definition, Catalogue, Results);
        return StreamOf(&Results);
    }

private:
    QSqlDatabase Database() const { return this->Server().Database().Database(); }
};

template <class TItem, class TList> TItem *AddItem(TList *List, const char *ID, const char *Name) {
    TItem *Item = List->Add();
    Item->ID = QLatin1String(ID);
    Item->Name = QLatin1String(Name);
    return Item;
}

QString TypeName(TZOLTWorkflowDefinitionObjType Type) {
    return ZOLTWorkflowDefinitionObjTypeInfo().Name(int(Type));
}

} // namespace

void FillWorkflowCatalogue(TZOLTWorkflowAvailableObjects &Objects) {
    auto *Lab = AddItem<TZOLTWorkflowAvailableTrigger>(Objects.Triggers(), "LABRESULTINCOMING",
                                                       "Lab result received");
    AddItem<TZOLTWorkflowAvailableVariableExposed>(Lab->VariablesExposed(), "PATIENTID", "Patient");
    AddItem<TZOLTWorkflowAvailableVariableExposed>(Lab->VariablesExposed(), "ABNORMAL", "Abnormal");
    auto *CheckIn = AddItem<TZOLTWorkflowAvailableTrigger>(Objects.Triggers(), "PATIENTCHECKIN",
                                                           "Patient checked in");
    AddItem<TZOLTWorkflowAvailableVariableExposed>(CheckIn->VariablesExposed(), "PATIENTID",
                                                   "Patient");

    auto *Task =
        AddItem<TZOLTWorkflowAvailableAction>(Objects.Actions(), "CREATETASK", "Create a task");
    Task->Target = TZOLTWorkflowAvailableActionRunAt::wastServer;
    AddItem<TZOLTWorkflowAvailableVariableAccepted>(Task->VariablesAccepted(), "USERID", "User")
        ->Required = true;
    AddItem<TZOLTWorkflowAvailableVariableAccepted>(Task->VariablesAccepted(), "MESSAGE",
                                                    "Message");
    auto *Notify =
        AddItem<TZOLTWorkflowAvailableAction>(Objects.Actions(), "NOTIFYUSER", "Notify a user");
    Notify->Target = TZOLTWorkflowAvailableActionRunAt::wastServer;
    AddItem<TZOLTWorkflowAvailableVariableAccepted>(Notify->VariablesAccepted(), "USERID", "User")
        ->Required = true;
    auto *Letter =
        AddItem<TZOLTWorkflowAvailableAction>(Objects.Actions(), "PRINTLETTER", "Print a letter");
    Letter->Target = TZOLTWorkflowAvailableActionRunAt::wastClient;
    Letter->Options = QStringLiteral("Template=Welcome");

    AddItem<TZOLTWorkflowAvailableFlowControl>(Objects.FlowControl(), "IFABNORMAL",
                                               "If the result is abnormal");
    AddItem<TZOLTWorkflowAvailableFlowControl>(Objects.FlowControl(), "IFNEWPATIENT",
                                               "If the patient is new");

    AddItem<TZOLTWorkflowAvailableEndPoint>(Objects.EndPoints(), "END", "End");
    AddItem<TZOLTWorkflowAvailableEndPoint>(Objects.EndPoints(), "ENDCOMPLETE", "Mark complete");
}

void ValidateWorkflowDefinition(const TZOLTWorkflowDefinition &Definition,
                                const TZOLTWorkflowAvailableObjects &Catalogue,
                                TZOLTWorkflowDefinitionValidatorResults &Results) {
    using TType = TZOLTWorkflowDefinitionObjType;
    TZOLTWorkflowDefinitionValidatorIssueList &Errors = *Results.Errors();
    TZOLTWorkflowDefinitionValidatorIssueList &Warnings = *Results.Warnings();
    const TZOLTWorkflowDefinitionObjectList &Objects = *Definition.Objects();
    const TZOLTWorkflowDefinitionLinkList &Links = *Definition.Links();

    bool HasTrigger = false;
    bool HasEndPoint = false;
    QSet<QString> IDs;
    QSet<QString> Linked;
    for (int I = 0; I < Links.Count(); ++I) {
        Linked.insert(Links.GetItem(I)->ObjectID1);
        Linked.insert(Links.GetItem(I)->ObjectID2);
    }
    for (int I = 0; I < Objects.Count(); ++I) {
        const TZOLTWorkflowDefinitionObject *Object = Objects.GetItem(I);
        HasTrigger = HasTrigger || Object->ObjectType == TType::otTrigger;
        HasEndPoint = HasEndPoint || Object->ObjectType == TType::otEndPoint;
        if (IDs.contains(Object->ID))
            Errors.Add(QStringLiteral("DUPLICATEID"),
                       QStringLiteral("Another object has the ID %1.").arg(Object->ID), QString(),
                       Object->ID);
        IDs.insert(Object->ID);
        TType Kind = TType::otTrigger;
        if (!Catalogue.FindByID(Object->DefinitionID, &Kind) || Kind != Object->ObjectType)
            Errors.Add(QStringLiteral("UNKNOWNOBJECT"),
                       QStringLiteral("The server offers no %1 \"%2\".")
                           .arg(TypeName(Object->ObjectType), Object->DefinitionID),
                       QString(), Object->ID);
        if (!Linked.contains(Object->ID))
            Warnings.Add(QStringLiteral("NOLINKS"),
                         QStringLiteral("The object is not linked to any other."), QString(),
                         Object->ID);
    }
    if (!HasTrigger)
        Errors.Add(QStringLiteral("NOTRIGGER"), QStringLiteral("The workflow has no trigger."),
                   QString(), QString());
    if (!HasEndPoint)
        Warnings.Add(QStringLiteral("NOENDPOINT"), QStringLiteral("The workflow has no end point."),
                     QString(), QString());

    for (int I = 0; I < Links.Count(); ++I) {
        const TZOLTWorkflowDefinitionLink *Link = Links.GetItem(I);
        const QString LinkID = QString::number(I);
        const TZOLTWorkflowDefinitionObject *From = Objects.FindObjectByID(Link->ObjectID1);
        const TZOLTWorkflowDefinitionObject *To = Objects.FindObjectByID(Link->ObjectID2);
        if (!From || !To) {
            const QString Missing = !From ? Link->ObjectID1 : Link->ObjectID2;
            Errors.Add(QStringLiteral("MISSINGOBJECT"),
                       QStringLiteral("The link leads to the object %1, which does not exist.")
                           .arg(Missing),
                       LinkID, Missing);
            continue;
        }
        if (From == To)
            Errors.Add(QStringLiteral("SELFLINK"),
                       QStringLiteral("The link joins an object to itself."), LinkID, From->ID);
        if (From->ObjectType == TType::otEndPoint)
            Errors.Add(QStringLiteral("ENDPOINTOUTGOING"),
                       QStringLiteral("An end point cannot lead to another object."), LinkID,
                       From->ID);
        if (To->ObjectType == TType::otTrigger)
            Errors.Add(QStringLiteral("TRIGGERINCOMING"),
                       QStringLiteral("Nothing can lead into a trigger."), LinkID, To->ID);
    }
}

void RegisterWorkflowServices(TLocalServer &server) {
    RegisterRecordKind(server, FrameworkKind(),
                       RecordKindServiceFactory<TWorkflowService<TZOLTWorkflowSvc_ServiceImpl>>());
    RegisterRecordKind(server, ProductKind(),
                       RecordKindServiceFactory<TWorkflowService<TWorkflowSvc_ServiceImpl>>());
}
