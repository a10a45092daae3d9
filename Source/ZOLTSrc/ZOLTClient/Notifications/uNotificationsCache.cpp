/*
 * Supplies the notifications cache with its two server calls, fetching the list and marking IDs as
 * viewed, and registers the class through a static object.
 */
#include "uNotificationsCache.h"

#include "uKelvaAppGlobals.h"
#include "uNotificationsSvcClient.h"

#include "KVSvrCore_Intf.h"

TNotificationsCache::TNotificationsCache() = default;

TNotificationsCache::~TNotificationsCache() = default;

std::unique_ptr<TZOLTNotificationList> TNotificationsCache::DoGetList() {
    TNotificationsSvcClient Client;
    return Client.NotificationsSvc()->GetNotificationList();
}

void TNotificationsCache::DoMarkViewed(const QStringList &NotificationIDs) {
    TZOLTStringArray IDs;
    for (const QString &ID : NotificationIDs)
        IDs.Add(ID);
    TNotificationsSvcClient Client;
    Client.NotificationsSvc()->NotificationsViewed(&IDs);
}

namespace {

const struct TNotificationsCacheRegistrar {
    TNotificationsCacheRegistrar() {
        SetKelvaNotificationsCacheClass(&ZOLTGlobalsPlugInClassOf<TNotificationsCache>);
    }
    // Clears the registration when the unit's statics are destroyed, so the globals do not keep a
    // pointer to a function in an unloaded library.
    ~TNotificationsCacheRegistrar() { SetKelvaNotificationsCacheClass(nullptr); }
} NotificationsCacheRegistrar;

} // namespace
