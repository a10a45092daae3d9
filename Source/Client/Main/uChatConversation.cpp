/*
 * Supplies the product's caption, help topic and service client to the inherited conversation
 * window, and a factory function that the other chat windows pass on as their conversation class.
 */
#include "uChatConversation.h"

#include "uChatSvcClient.h"

KV_DEFINE_CLASS(TfrmChatConversation, TfrmZOLTChatConversation)

TfrmChatConversation::TfrmChatConversation(TComponent *AOwner)
    : TfrmZOLTChatConversation(AOwner) {
    SetCaption(QStringLiteral("Chat"));
    SetHelpContext(1402);
}

TfrmChatConversation::~TfrmChatConversation() = default;

TfrmZOLTChatConversation *TfrmChatConversation::New(TComponent *AOwner) {
    return TfrmZOLTForm::Create<TfrmChatConversation>(AOwner);
}

TZOLTChatSvcClient *TfrmChatConversation::NeedSvcClient() {
    return new TChatSvcClient;
}
