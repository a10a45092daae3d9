/*
 * Leads the feed notification's view action to TfrmFeedMain: the handler names the action class,
 * and the action names the function that opens the window. A static registrar makes the handler
 * known.
 */
#include "Feeds.Notifications.Client.h"

#include "Feeds.Main.h"

TfrmZOLTFeedMainClass TFeedsNotificationsClientActionViewFeed::FeedMainClass() {
    return &TfrmFeedMain::OpenToFeed;
}

TZOLTNotificationClientActionClass TFeedsNotificationsClientHandler::ViewFeedActionClass() {
    return ZOLTNotificationClientActionClassOf<TFeedsNotificationsClientActionViewFeed>();
}

namespace {

const TZOLTNotificationClientHandlerRegistrar
    FeedsHandlerRegistrar(ZOLTNotificationClientHandlerClassOf<TFeedsNotificationsClientHandler>());

} // namespace
