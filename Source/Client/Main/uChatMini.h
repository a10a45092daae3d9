/*
 * Declares the small chat window, whose overrides choose the main window, service client and
 * conversation class its base uses.
 */
#pragma once

#include "uZOLTChatMini.h"

class TfrmChatMini : public TfrmZOLTChatMini {
    Q_OBJECT
    KV_CLASS(TfrmChatMini, TfrmZOLTChatMini)

public:
    explicit TfrmChatMini(TComponent *AOwner);
    ~TfrmChatMini() override;

    QAction *itmHelp = nullptr;

protected:
    void OpenChat() override;
    TZOLTChatSvcClient *NeedSvcClient() override;
    TZOLTChatConversationClass NeedConversationClass() override;
};
