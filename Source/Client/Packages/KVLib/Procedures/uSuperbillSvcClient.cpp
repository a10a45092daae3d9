/*
 * Binds a remote-service data module to the service name "SuperbillSvc" and hands out that
 * service's interface, typed as ISuperbillSvc, on request.
 */
#include "uSuperbillSvcClient.h"

#include "KVSvrCore_Intf.h"

KV_DEFINE_CLASS(TSuperbillSvcClient, TZOLTROSvcClientDataModule)

TSuperbillSvcClient::TSuperbillSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("SuperbillSvc")) {}

TSuperbillSvcClient::~TSuperbillSvcClient() = default;

TInterfacePtr<ISuperbillSvc> TSuperbillSvcClient::SuperbillSvc() const {
    return Svc<ISuperbillSvc>();
}
