#pragma once

#include "KVLibGlobal.h"
#include "ZOLT.Notifications.Cache.h"

// The product's notifications cache: each call to the server through a service client made for
// it. Its unit registers it as the globals plug-in of the product globals.
class KVLIB_EXPORT TNotificationsCache : public TZOLTNotificationsCache {
public:
    TNotificationsCache();
    ~TNotificationsCache() override;

protected:
    std::unique_ptr<TZOLTNotificationList> DoGetList() override;
    void DoMarkViewed(const QStringList &NotificationIDs) override;
};
