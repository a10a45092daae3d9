#pragma once

#include "uZOLTChatSvcClient.h"

// The chat client on the product's service ("ChatSvc").
class TChatSvcClient : public TZOLTChatSvcClient {
    KV_CLASS(TChatSvcClient, TZOLTChatSvcClient)

public:
    explicit TChatSvcClient(TComponent *AOwner = nullptr);
    ~TChatSvcClient() override;
};
