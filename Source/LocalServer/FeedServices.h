#pragma once

class TLocalServer;

// "ZOLTFeedSvc" (and the core name "FeedSvc"): the feeds of Feeds that are every user's or the
// caller's own, with the calling user's read mark from FeedReads. MarkRead, MarkUnread and
// GetFeed of a feed that does not exist, or is another user's, raise. ForceSyncNow publishes to
// the caller the next feed of PendingFeeds (the demo's stand-in for an outside source) that the
// caller has not had, then raises the feed notification with its ID; with none left it does
// nothing.
//
// "ZOLTWhatsNewSvc" (and "WhatsNewSvc"): the release notes of WhatsNewItems in date order.
// A module list is identifiers joined by ","; an item with no module belongs to every list and
// an empty list selects every module. Version and date ranges include both ends; an empty
// version bound, or a date of 0 or less, is open.
void RegisterFeedServices(TLocalServer &server);
