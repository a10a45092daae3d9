/*
 * Ties the RefillSvc data module to its typed service interface and releases that interface on
 * destruction.
 */
#include "uRefillSvcClient.h"

#include "KVSvrCharts_Intf.h"

KV_DEFINE_CLASS(TRefillSvcClient, TZOLTROSvcClientDataModule)

TRefillSvcClient::TRefillSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("RefillSvc"))
    , Svc(TZOLTROSvcClientDataModule::Svc<IRefillSvc>()) {}

TRefillSvcClient::~TRefillSvcClient() {
    // Released before the base destructor runs, while the module that supplied it still exists.
    Svc = nullptr;
}
