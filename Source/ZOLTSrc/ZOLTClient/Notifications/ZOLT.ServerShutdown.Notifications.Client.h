#pragma once

#include "KVLibGlobal.h"
#include "ZOLT.Notifications.Client.h"

#include "ZOLT.ServerShutdown.Notifications.Shared.h"

#include <QString>

// The handler of the server's shutdown notices: "Cancel Shutdown". Cancellation notices have
// no handler, so they offer nothing but "Dismiss".
class KVLIB_EXPORT TZOLTServerShutdownNotificationsClientHandler
    : public TZOLTNotificationClientHandler {
public:
    static QString PlugInID();
    static TZOLTNotificationsDataClass NotificationDataClass();

protected:
    void FillActionClassList(TZOLTNotificationClientActionClassList &List) override;
};

// Cancels the scheduled shutdown through a general server client made for the call; leaves
// the notice for the user to dismiss. Raises EAssertionFailed for another payload.
class KVLIB_EXPORT TZOLTServerShutdownNotificationsClientActionCancelShutdown
    : public TZOLTNotificationClientAction {
public:
    static QString ActionDesc();
    void DoExecute(TZOLTNotificationsData *Data, bool &Dismiss) override;
};
