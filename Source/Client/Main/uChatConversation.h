/*
 * Declares the conversation window that the chat windows open, which differs from its base in its
 * construction and its service client.
 */
#pragma once

#include "uZOLTChatConversation.h"

class TfrmChatConversation : public TfrmZOLTChatConversation {
    Q_OBJECT
    KV_CLASS(TfrmChatConversation, TfrmZOLTChatConversation)

public:
    explicit TfrmChatConversation(TComponent *AOwner);
    ~TfrmChatConversation() override;

    // The class OpenConversation makes: a normal window.
    static TfrmZOLTChatConversation *New(TComponent *AOwner);

protected:
    TZOLTChatSvcClient *NeedSvcClient() override;
};
