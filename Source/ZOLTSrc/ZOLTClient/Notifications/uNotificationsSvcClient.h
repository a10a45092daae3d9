#pragma once

#include "KVLibGlobal.h"
#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class INotificationsSvc;

// The client of the core library's "NotificationsSvc": the user's notifications and their
// dismissal.
class KVLIB_EXPORT TNotificationsSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TNotificationsSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TNotificationsSvcClient(TComponent *AOwner = nullptr);
    ~TNotificationsSvcClient() override;

    // On the session's current channel and message (EROException without a connection).
    TInterfacePtr<INotificationsSvc> NotificationsSvc() const;
};
