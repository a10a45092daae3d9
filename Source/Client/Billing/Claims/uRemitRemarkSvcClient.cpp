/*
 * Ties a data module to the server's "RemitRemarkSvc" by name; the base class's Svc lookup
 * supplies the typed interface on request.
 */
#include "uRemitRemarkSvcClient.h"

#include "KVSvrBilling_Intf.h"

KV_DEFINE_CLASS(TRemitRemarkSvcClient, TZOLTROSvcClientDataModule)

TRemitRemarkSvcClient::TRemitRemarkSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("RemitRemarkSvc")) {}

TRemitRemarkSvcClient::~TRemitRemarkSvcClient() = default;

TInterfacePtr<IRemitRemarkSvc> TRemitRemarkSvcClient::RemitRemarkSvc() const {
    return Svc<IRemitRemarkSvc>();
}
