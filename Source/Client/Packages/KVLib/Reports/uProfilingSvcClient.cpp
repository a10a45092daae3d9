/*
 * Gives access to the profiling service; the interface is requested anew on each ProfilingSvc
 * call, and this class caches nothing.
 */
#include "uProfilingSvcClient.h"

#include "KVSvrCore_Intf.h"

KV_DEFINE_CLASS(TProfilingSvcClient, TZOLTROSvcClientDataModule)

TProfilingSvcClient::TProfilingSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner) {}

TProfilingSvcClient::~TProfilingSvcClient() = default;

TInterfacePtr<IProfilingSvc> TProfilingSvcClient::ProfilingSvc() const {
    return Svc<IProfilingSvc>();
}
