#pragma once

#include "ZOLT.Feeds.Notifications.Client.h"

// "View Feed" opens the product's feed window.
class TFeedsNotificationsClientActionViewFeed : public TZOLTFeedsNotificationsClientActionViewFeed {
protected:
    TfrmZOLTFeedMainClass FeedMainClass() override;
};

// The product's handler of new-feed notifications, registered while the program runs.
class TFeedsNotificationsClientHandler : public TZOLTFeedsNotificationsClientHandler {
protected:
    TZOLTNotificationClientActionClass ViewFeedActionClass() override;
};
