-- Feeds for one user and the demo's feed source. A feed with a UserID is that user's alone; one
-- without is every user's. PendingFeeds stands in for the outside source the real server
-- gathers from: each "check for new feeds" of a user publishes the next of them that the user
-- has not had yet, as a feed of the user's own (Feeds.PendingID says which it was).
ALTER TABLE Feeds ADD COLUMN UserID INTEGER REFERENCES Users (UserID) ON DELETE CASCADE;
ALTER TABLE Feeds ADD COLUMN PendingID INTEGER;
CREATE INDEX FeedsByUser ON Feeds (UserID, PendingID);

CREATE TABLE PendingFeeds (
    PendingID INTEGER PRIMARY KEY,
    FeedName TEXT NOT NULL,
    FeedData BLOB NOT NULL,
    FeedFormat TEXT NOT NULL DEFAULT 'RTF'
);

INSERT INTO PendingFeeds (PendingID, FeedName, FeedData, FeedFormat) VALUES
    (1, 'Scheduled maintenance this weekend',
     CAST('{\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0\fs20 {\b Scheduled maintenance}\par The server is updated on Saturday night; please log out by 10 PM.\par}' AS BLOB),
     'RTF'),
    (2, 'New payer rules for electronic claims in the coming quarter',
     CAST('{\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0\fs20 Several payers change their claim rules next quarter. {\i Billing} shows the new edits as warnings first.\par}' AS BLOB),
     'RTF'),
    (3, 'Tips: keyboard shortcuts',
     CAST('{\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0\fs20 Ctrl+F searches the current list; F5 refreshes it.\par}' AS BLOB),
     'RTF');

INSERT INTO WhatsNewItems (UniqueID, ItemDate, ChangeType, HelpJump, HelpContextID, Version,
                           Description, Priority, Module) VALUES
    (6, 46310, 1, '', 0, '5.1.0.0', 'Documents can be filed to several patients at once.', 0, 'KVDocMan'),
    (7, 46318, 3, '', 0, '5.1.0.0', 'Conversions report their progress per table.', 0, 'KVConvert'),
    (8, 46325, 2, '', 0, '5.1.0.1', 'Remittances post adjustments of several claims in one pass.', 1, 'KVBilling'),
    (9, 46332, 1, 'WhatsNew_Growth', 1003, '5.1.0.1', 'Growth charts for children under two.', 0, 'KVCharts'),
    (10, 46339, 2, '', 0, '5.1.0.2', 'Dictations no longer stop after an hour.', 2, 'KVVocalEZ'),
    (11, 46346, 3, '', 0, '5.1.0.2', 'Recall lists open faster.', 1, 'KVSched'),
    (12, 46353, 1, '', 0, '5.1.0.3', 'Orders can be sent to a lab of the practice''s choice.', 0, 'KVBOLD');
