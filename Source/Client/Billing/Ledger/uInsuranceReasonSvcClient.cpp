/*
 * Binds the client data module to the service name "InsuranceReasonSvc" and asks the base for the
 * typed interface anew on each call.
 */
#include "uInsuranceReasonSvcClient.h"

#include "KVSvrBilling_Intf.h"

KV_DEFINE_CLASS(TInsuranceReasonSvcClient, TZOLTROSvcClientDataModule)

TInsuranceReasonSvcClient::TInsuranceReasonSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("InsuranceReasonSvc")) {}

TInsuranceReasonSvcClient::~TInsuranceReasonSvcClient() = default;

TInterfacePtr<IInsuranceReasonSvc> TInsuranceReasonSvcClient::InsuranceReasonSvc() const {
    return Svc<IInsuranceReasonSvc>();
}
