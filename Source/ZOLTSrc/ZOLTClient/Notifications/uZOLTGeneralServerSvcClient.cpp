/*
 * Gives callers typed access to the general server service; each call asks the base module's Svc
 * template for the interface again.
 */
#include "uZOLTGeneralServerSvcClient.h"

#include "ZOLTServerSharedLib_Intf.h"

KV_DEFINE_CLASS(TZOLTGeneralServerSvcClient, TZOLTROSvcClientDataModule)

TZOLTGeneralServerSvcClient::TZOLTGeneralServerSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner) {}

TZOLTGeneralServerSvcClient::~TZOLTGeneralServerSvcClient() = default;

TInterfacePtr<IZOLTGeneralServerSvc> TZOLTGeneralServerSvcClient::GeneralServerSvc() const {
    return Svc<IZOLTGeneralServerSvc>();
}
