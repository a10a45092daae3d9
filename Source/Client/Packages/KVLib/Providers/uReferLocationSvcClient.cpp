/*
 * Ties the client module to the service name "ReferLocationSvc" and hands out that service through
 * its typed interface, using the base class's lookup.
 */
#include "uReferLocationSvcClient.h"

#include "KVSvrCore_Intf.h"

KV_DEFINE_CLASS(TReferLocationSvcClient, TZOLTROSvcClientDataModule)

TReferLocationSvcClient::TReferLocationSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("ReferLocationSvc")) {}

TReferLocationSvcClient::~TReferLocationSvcClient() = default;

TInterfacePtr<IReferLocationSvc> TReferLocationSvcClient::ReferLocationSvc() const {
    return Svc<IReferLocationSvc>();
}
