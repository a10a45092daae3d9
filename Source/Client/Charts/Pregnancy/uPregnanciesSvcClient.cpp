/*
 * Ties the client module to the "PregnanciesSvc" service and drops the typed interface before the
 * base class is destroyed.
 */
#include "uPregnanciesSvcClient.h"

#include "KVSvrCharts_Intf.h"

KV_DEFINE_CLASS(TPregnanciesSvcClient, TZOLTROSvcClientDataModule)

TPregnanciesSvcClient::TPregnanciesSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("PregnanciesSvc"))
    , PregnanciesSvc(TZOLTROSvcClientDataModule::Svc<IPregnanciesSvc>()) {}

TPregnanciesSvcClient::~TPregnanciesSvcClient() {
    PregnanciesSvc.reset();
}
