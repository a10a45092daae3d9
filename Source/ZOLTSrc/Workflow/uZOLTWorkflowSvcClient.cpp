/*
 * Describes workflow records to the rest of the program and provides the client for their service.
 * The client hands the service name to its base class, whose typed accessor then yields the proxy.
 * The record description is built once, on first use, and a registrar object at the end passes it
 * to the registry during static initialization.
 */
#include "uZOLTWorkflowSvcClient.h"

#include "uKelvaRecordKind.h"

#include "ZOLTServerWorkflowLib_Intf.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TZOLTWorkflowSvcClient, TZOLTROSvcClientDataModule)

TZOLTWorkflowSvcClient::TZOLTWorkflowSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("ZOLTWorkflowSvc")) {}

TZOLTWorkflowSvcClient::~TZOLTWorkflowSvcClient() = default;

TInterfacePtr<IZOLTWorkflowSvc> TZOLTWorkflowSvcClient::ZOLTWorkflowSvc() const {
    return Svc<IZOLTWorkflowSvc>();
}

QString ZOLTWorkflowInclude::DataID() {
    return QStringLiteral("ZOLTWORKFLOWITEM");
}

// The function-local static is built on the first call, so the registrar below can use it during
// initialization, and callers share one object.
const TKelvaRecordKind &ZOLTWorkflowRecordKind() {
    static const TKelvaRecordKind Kind = [] {
        TKelvaRecordKind K;
        K.DataID = ZOLTWorkflowInclude::DataID();
        K.DisplayName = QCoreApplication::translate("uZOLTWorkflowSvcClient", "Workflow");
        K.ServiceName = QStringLiteral("ZOLTWorkflowSvc");
        K.KeyField = QStringLiteral("WORKFLOWID");
        K.EditorTable = QStringLiteral("WorkflowEditor");
        K.ManagerCaption =
            QCoreApplication::translate("uZOLTWorkflowSvcClient", "Workflow Manager");
        K.ManagerTable = QStringLiteral("WorkflowManager");
        // KeyField and ActiveField name columns of this list; rename a column in both places.
        K.ManagerFields = {{QStringLiteral("WORKFLOWID"), TFieldType::ftString, 32, {}},
                           {QStringLiteral("WORKFLOWNAME"), TFieldType::ftString, 50, {}},
                           {QStringLiteral("WORKFLOWINACTIVE"), TFieldType::ftString, 1, {}}};
        K.ActiveField = QStringLiteral("WORKFLOWINACTIVE");
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

namespace {
// The data ID "Workflow" and its modify permission.
const TKelvaRecordKindRegistrar WorkflowKindRegistrar(ZOLTWorkflowRecordKind());
} // namespace
