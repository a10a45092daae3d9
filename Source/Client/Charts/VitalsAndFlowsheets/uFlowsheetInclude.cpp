/*
 * Fixes the service name and interface type on the generic client module, so callers need name
 * neither to reach the service.
 */
#include "uFlowsheetInclude.h"

#include "KVSvrCharts_Intf.h"

KV_DEFINE_CLASS(TFlowsheetSvcClient, TZOLTROSvcClientDataModule)

TFlowsheetSvcClient::TFlowsheetSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("FlowsheetSvc")) {}

TFlowsheetSvcClient::~TFlowsheetSvcClient() = default;

TInterfacePtr<IFlowsheetSvc> TFlowsheetSvcClient::Svc() const {
    return TZOLTROSvcClientDataModule::Svc<IFlowsheetSvc>();
}
