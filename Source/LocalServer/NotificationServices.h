#pragma once

#include "RTL/DateTime.h"

#include <QString>

class TLocalServer;

// "NotificationsSvc": the notifications of the session's user, kept in Notifications.
// - GetNotificationList: the user's own, the latest change first.
// - NotificationsViewed: marks those of the IDs that are the user's own and not yet viewed
//   (another user's IDs are passed over), then raises "ZOLTNotificationsEvt" NotificationViewed
//   for each to the user's sessions, so that every workstation of the user shows it viewed.
// - CreateTestNotifications, for administrators: one information and one needs-attention
//   notification for the caller.
void RegisterNotificationServices(TLocalServer &server);

// One notification as other server code raises it.
struct TLocalNotification {
    QString Message;
    QString PlugInID;
    bool NeedsAttention = false;
    // The payload's NAME=value lines.
    QString Data;
    bool Transient = false;
};

// For the other services of the same server. Each change is committed before the event that
// tells of it is raised to the user's sessions that registered "ZOLTNotificationsEvt".
namespace LocalNotifications {

// Stores a notification for the user and raises NotificationAdded; its ID. Raises EROException
// for a user that does not exist.
QString Add(TLocalServer &server, qint32 userID, const TLocalNotification &notification);
// The user's notification of the same plug-in that is not yet viewed takes the new message and
// payload (NotificationUpdated), or a new one is added; its ID.
QString AddOrUpdate(TLocalServer &server, qint32 userID, const TLocalNotification &notification);

// Every active user hears of a scheduled (or moved) shutdown and of its cancellation.
void ShutdownScheduled(TLocalServer &server, TDateTime when, qint32 byUserID, const QString &by);
void ShutdownCanceled(TLocalServer &server, const QString &by);

} // namespace LocalNotifications
