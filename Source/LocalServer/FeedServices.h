#pragma once

class TLocalServer;

// "ZOLTFeedSvc" (and the core name "FeedSvc"): the feeds of Feeds, published to every user,
// with the calling user's read mark from FeedReads. MarkRead and MarkUnread of a feed that does
// not exist raise; ForceSyncNow returns at once (this server has no outside feed source: its
// feeds are the rows of Feeds).
//
// "ZOLTWhatsNewSvc" (and "WhatsNewSvc"): the release notes of WhatsNewItems in date order.
// A module list is identifiers joined by ","; an item with no module belongs to every list and
// an empty list selects every module. Version and date ranges include both ends; an empty
// version bound, or a date of 0 or less, is open.
void RegisterFeedServices(TLocalServer &server);
