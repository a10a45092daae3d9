#pragma once

#include "KVLibGlobal.h"
#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class ISearchIndexAdminSvc;

// The client of the server's search-index administration ("SearchIndexAdminSvc"): the word
// indexes it keeps and their rebuild. The service is cast on create and dropped on destroy.
class KVLIB_EXPORT TSearchIndexAdminSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TSearchIndexAdminSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TSearchIndexAdminSvcClient(TComponent *AOwner = nullptr);
    ~TSearchIndexAdminSvcClient() override;

    // Empty while no connection was set when the client was made.
    TInterfacePtr<ISearchIndexAdminSvc> Svc;
};

// The diagnosis codes' word index, which the diagnosis editor rebuilds after adding a code.
inline constexpr const char *DiagnosisSearchIndexID = "E4841FDB217846E09F5EE1D409AAC4FE";
