/*
 * Obtains the search-index administration service once, in the constructor, and releases it in the
 * destructor.
 */
#include "SearchIndex.Admin.Svc.Client.h"

#include "KVSvrCore_Intf.h"

#include "RO/Exceptions.h"

KV_DEFINE_CLASS(TSearchIndexAdminSvcClient, TZOLTROSvcClientDataModule)

TSearchIndexAdminSvcClient::TSearchIndexAdminSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner) {
    try {
        // The base's Svc needs its qualifier because the member Svc of this class hides it.
        Svc = TZOLTROSvcClientDataModule::Svc<ISearchIndexAdminSvc>();
    } catch (const EROException &) {
        // No connection yet: the caller finds Svc empty.
    }
}

TSearchIndexAdminSvcClient::~TSearchIndexAdminSvcClient() {
    Svc = nullptr;
}
