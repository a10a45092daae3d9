/*
 * Publishes FeedID as a property, so the inherited GetAsString and SetAsString carry it as a
 * FEEDID=value line.
 */
#include "ZOLT.Feeds.Notifications.Shared.h"

KV_BEGIN_CLASS(TZOLTFeedsNotificationsData, TZOLTNotificationsData)
    .Property("FeedID", &TZOLTFeedsNotificationsData::FeedID,
              &TZOLTFeedsNotificationsData::SetFeedID);
KV_END_CLASS

TZOLTFeedsNotificationsData::TZOLTFeedsNotificationsData() = default;

TZOLTFeedsNotificationsData::~TZOLTFeedsNotificationsData() = default;
