/*
 * Adds a "View Feed" action to feed notifications. The handler lists the action's class after the
 * inherited ones; when run, the action takes the feed ID from the notification's data and hands it
 * to the function from FeedMainClass, which opens the window.
 */
#include "ZOLT.Feeds.Notifications.Client.h"

#include "RTL/SysUtils.h"

// TZOLTFeedsNotificationsClientActionViewFeed

QString TZOLTFeedsNotificationsClientActionViewFeed::ActionDesc() {
    return QStringLiteral("View Feed");
}

// Names no window, so DoExecute raises unless a derived action overrides this. The derived action
// is put in the list by overriding ViewFeedActionClass.
TfrmZOLTFeedMainClass TZOLTFeedsNotificationsClientActionViewFeed::FeedMainClass() {
    return nullptr;
}

void TZOLTFeedsNotificationsClientActionViewFeed::DoExecute(TZOLTNotificationsData *Data, bool &) {
    // The cast gives null for missing data as well as for data of another type, so one check
    // covers both.
    auto *Feed = dynamic_cast<TZOLTFeedsNotificationsData *>(Data);
    if (!Feed)
        throw EAssertionFailed(
            QStringLiteral("The data of a feed notification is a TZOLTFeedsNotificationsData"));
    const TfrmZOLTFeedMainClass Open = FeedMainClass();
    if (!Open)
        throw EAssertionFailed(QStringLiteral("The feed action has no feed window class"));
    Open(Feed->FeedID());
}

// TZOLTFeedsNotificationsClientHandler

QString TZOLTFeedsNotificationsClientHandler::PlugInID() {
    return QString(TZOLTFeedsNotificationsConsts::PlugInID);
}

TZOLTNotificationsDataClass TZOLTFeedsNotificationsClientHandler::NotificationDataClass() {
    return &ZOLTNotificationsDataClassOf<TZOLTFeedsNotificationsData>;
}

void TZOLTFeedsNotificationsClientHandler::FillActionClassList(
    TZOLTNotificationClientActionClassList &List) {
    // The inherited actions go in first, which places View Feed after them.
    TZOLTNotificationClientHandler::FillActionClassList(List);
    List.Add(ViewFeedActionClass());
}

TZOLTNotificationClientActionClass TZOLTFeedsNotificationsClientHandler::ViewFeedActionClass() {
    return ZOLTNotificationClientActionClassOf<TZOLTFeedsNotificationsClientActionViewFeed>();
}
