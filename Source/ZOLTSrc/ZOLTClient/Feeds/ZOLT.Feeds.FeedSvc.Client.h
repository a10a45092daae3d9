#pragma once

#include "KVLibGlobal.h"
#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class IZOLTFeedSvc;

// The client of "ZOLTFeedSvc": the logged-in user's feeds, their read marks and the server's
// check for new ones.
class KVLIB_EXPORT TZOLTFeedSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TZOLTFeedSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TZOLTFeedSvcClient(TComponent *AOwner = nullptr);
    ~TZOLTFeedSvcClient() override;

    // On the session's current channel and message (EROException without a connection).
    TInterfacePtr<IZOLTFeedSvc> Svc() const;
};
