/*
 * Gives callers typed access to the notifications service, leaving the lookup to the base module's
 * Svc template on every call.
 */
#include "uNotificationsSvcClient.h"

#include "KVSvrCore_Intf.h"

KV_DEFINE_CLASS(TNotificationsSvcClient, TZOLTROSvcClientDataModule)

TNotificationsSvcClient::TNotificationsSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner) {}

TNotificationsSvcClient::~TNotificationsSvcClient() = default;

TInterfacePtr<INotificationsSvc> TNotificationsSvcClient::NotificationsSvc() const {
    return Svc<INotificationsSvc>();
}
