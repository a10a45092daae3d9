/*
 * Gives access to the select-data service: the constructor passes the service name to the base
 * data module, whose Svc template yields the typed interface.
 */
#include "uZOLTSelectDataSvcClient.h"

#include "ZOLTServerSharedLib_Intf.h"

KV_DEFINE_CLASS(TZOLTSelectDataSvcClient, TZOLTROSvcClientDataModule)

TZOLTSelectDataSvcClient::TZOLTSelectDataSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QLatin1String(ServiceName)) {}

TZOLTSelectDataSvcClient::~TZOLTSelectDataSvcClient() = default;

TInterfacePtr<IZOLTSelectDataSvc> TZOLTSelectDataSvcClient::ZOLTSelectDataSvc() const {
    return Svc<IZOLTSelectDataSvc>();
}
