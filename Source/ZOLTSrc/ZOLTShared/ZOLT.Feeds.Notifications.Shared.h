#pragma once

#include "KVCoreGlobal.h"
#include "ZOLT.Notifications.Data.h"

#include <QLatin1StringView>
#include <QString>

// What marks a notification as one of new feeds; the server raises it, the client's handler
// answers it.
struct KVCORE_EXPORT TZOLTFeedsNotificationsConsts {
    static constexpr QLatin1StringView PlugInID{"D8903DCAE8D34AE690E1DBCBD3B96B89"};
};

// The payload of a feed notification: the feed to open.
class KVCORE_EXPORT TZOLTFeedsNotificationsData : public TZOLTNotificationsData {
    KV_CLASS(TZOLTFeedsNotificationsData, TZOLTNotificationsData)

public:
    TZOLTFeedsNotificationsData();
    ~TZOLTFeedsNotificationsData() override;

    QString FeedID() const { return FFeedID; }
    void SetFeedID(const QString &Value) { FFeedID = Value; }

private:
    QString FFeedID;
};
