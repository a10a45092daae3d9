/*
 * Creates the client for the service named VitalsSvc and hands that service out typed as
 * IVitalsSvc through the base class.
 */
#include "uVitalSvcClient.h"

#include "KVSvrCharts_Intf.h"

KV_DEFINE_CLASS(TVitalSvcClient, TZOLTROSvcClientDataModule)

TVitalSvcClient::TVitalSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("VitalsSvc")) {}

TVitalSvcClient::~TVitalSvcClient() = default;

TInterfacePtr<IVitalsSvc> TVitalSvcClient::Svc() const {
    return TZOLTROSvcClientDataModule::Svc<IVitalsSvc>();
}
