/*
 * Ties a service client module to the service name "AuthorizationSvc" and asks Svc for its typed
 * interface on each call, keeping none itself.
 */
#include "uAuthorizationSvcClient.h"

#include "KVSvrBilling_Intf.h"

KV_DEFINE_CLASS(TAuthorizationSvcClient, TZOLTROSvcClientDataModule)

TAuthorizationSvcClient::TAuthorizationSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("AuthorizationSvc")) {}

TAuthorizationSvcClient::~TAuthorizationSvcClient() = default;

TInterfacePtr<IAuthorizationSvc> TAuthorizationSvcClient::AuthorizationSvc() const {
    return Svc<IAuthorizationSvc>();
}
