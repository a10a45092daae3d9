#pragma once

#include "KVLibGlobal.h"
#include "ZOLT.Notifications.Client.h"

#include "ZOLT.Feeds.Notifications.Shared.h"

#include <QString>

class TfrmZOLTFeedMain;

// A feed window class: makes a window of the class on the feed and shows it.
using TfrmZOLTFeedMainClass = TfrmZOLTFeedMain *(*)(const QString &FeedID);

// "View Feed": the feed window of FeedMainClass on the notification's feed. The payload and the
// class must be there; without them it raises EAssertionFailed.
class KVLIB_EXPORT TZOLTFeedsNotificationsClientActionViewFeed
    : public TZOLTNotificationClientAction {
public:
    static QString ActionDesc();
    void DoExecute(TZOLTNotificationsData *Data, bool &Dismiss) override;

protected:
    virtual TfrmZOLTFeedMainClass FeedMainClass();
};

// The handler of new-feed notifications: the inherited actions, then ViewFeedActionClass.
class KVLIB_EXPORT TZOLTFeedsNotificationsClientHandler : public TZOLTNotificationClientHandler {
public:
    static QString PlugInID();
    static TZOLTNotificationsDataClass NotificationDataClass();

protected:
    void FillActionClassList(TZOLTNotificationClientActionClassList &List) override;
    virtual TZOLTNotificationClientActionClass ViewFeedActionClass();
};
