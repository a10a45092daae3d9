/*
 * Binds a client module to the insurance service by name and hands out its typed interface through
 * the base class.
 */
#include "uInsuranceSvcClient.h"

#include "KVSvrCore_Intf.h"

KV_DEFINE_CLASS(TInsuranceSvcClient, TZOLTROSvcClientDataModule)

TInsuranceSvcClient::TInsuranceSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("InsuranceSvc")) {}

TInsuranceSvcClient::~TInsuranceSvcClient() = default;

TInterfacePtr<IInsuranceSvc> TInsuranceSvcClient::InsuranceSvc() const {
    return Svc<IInsuranceSvc>();
}
