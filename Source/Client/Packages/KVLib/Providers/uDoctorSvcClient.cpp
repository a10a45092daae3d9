/*
 * Binds the client module to the service name "DoctorSvc" and returns its typed interface through
 * the base class's Svc.
 */
#include "uDoctorSvcClient.h"

#include "KVSvrCore_Intf.h"

KV_DEFINE_CLASS(TDoctorSvcClient, TZOLTROSvcClientDataModule)

TDoctorSvcClient::TDoctorSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("DoctorSvc")) {}

TDoctorSvcClient::~TDoctorSvcClient() = default;

TInterfacePtr<IDoctorSvc> TDoctorSvcClient::DoctorSvc() const {
    return Svc<IDoctorSvc>();
}
