/*
 * Ties the inherited chat client to the service named "ChatSvc".
 */
#include "uChatSvcClient.h"

KV_DEFINE_CLASS(TChatSvcClient, TZOLTChatSvcClient)

TChatSvcClient::TChatSvcClient(TComponent *AOwner)
    : TZOLTChatSvcClient(AOwner, QStringLiteral("ChatSvc")) {}

TChatSvcClient::~TChatSvcClient() = default;
