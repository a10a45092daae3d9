/*
 * Binds the client module to the service name "FacilitiesSvc" and returns its typed interface
 * through the base class's Svc.
 */
#include "uFacilitiesSvcClient.h"

#include "KVSvrCore_Intf.h"

KV_DEFINE_CLASS(TFacilitiesSvcClient, TZOLTROSvcClientDataModule)

TFacilitiesSvcClient::TFacilitiesSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("FacilitiesSvc")) {}

TFacilitiesSvcClient::~TFacilitiesSvcClient() = default;

TInterfacePtr<IFacilitiesSvc> TFacilitiesSvcClient::FacilitiesSvc() const {
    return Svc<IFacilitiesSvc>();
}
