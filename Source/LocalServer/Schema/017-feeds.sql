-- Feeds the server publishes to every user, with each user's read mark, and the release notes
-- (What's New). Times are day numbers (1899-12-30 based). FeedData is what the feeds window
-- loads whole; FeedFormat names its format. ChangeType and Priority hold the ordinals of the
-- contract's enumerations (change: 0 unknown, 1 new, 2 fix, 3 improved; priority: 0 normal,
-- 1 high, 2 critical). Version has four dot-separated numbers.
CREATE TABLE Feeds (
    FeedID TEXT NOT NULL PRIMARY KEY,
    FeedName TEXT NOT NULL,
    PublishDateTime REAL NOT NULL,
    FeedData BLOB NOT NULL DEFAULT x'',
    FeedFormat TEXT NOT NULL DEFAULT 'RTF'
);

CREATE TABLE FeedReads (
    FeedID TEXT NOT NULL REFERENCES Feeds (FeedID) ON DELETE CASCADE,
    UserID INTEGER NOT NULL REFERENCES Users (UserID) ON DELETE CASCADE,
    PRIMARY KEY (FeedID, UserID)
);

CREATE TABLE WhatsNewItems (
    UniqueID INTEGER PRIMARY KEY,
    ItemDate REAL NOT NULL,
    ChangeType INTEGER NOT NULL DEFAULT 0 CHECK (ChangeType BETWEEN 0 AND 3),
    HelpJump TEXT NOT NULL DEFAULT '',
    HelpContextID INTEGER NOT NULL DEFAULT 0,
    Version TEXT NOT NULL,
    Description TEXT NOT NULL,
    Priority INTEGER NOT NULL DEFAULT 0 CHECK (Priority BETWEEN 0 AND 2),
    Module TEXT NOT NULL DEFAULT ''
);
CREATE INDEX WhatsNewItemsByDate ON WhatsNewItems (ItemDate);

INSERT INTO Feeds (FeedID, FeedName, PublishDateTime, FeedData, FeedFormat) VALUES
    ('{5B0E8F0A-1D7C-4C55-9E3B-3A1F2B6C7D01}', 'Welcome to Kelva', 46034.375,
     CAST('{\rtf1\ansi Welcome to Kelva. New feeds arrive here and as notifications.\par}' AS BLOB),
     'RTF'),
    ('{5B0E8F0A-1D7C-4C55-9E3B-3A1F2B6C7D02}', 'Spring release notes', 46132.5,
     CAST('{\rtf1\ansi The spring release brings faster searches and scanning.\par}' AS BLOB),
     'RTF'),
    ('{5B0E8F0A-1D7C-4C55-9E3B-3A1F2B6C7D03}', 'Holiday office hours', 46346.25,
     CAST('{\rtf1\ansi Support keeps shorter hours over the holidays.\par}' AS BLOB), 'RTF');

INSERT INTO WhatsNewItems (UniqueID, ItemDate, ChangeType, HelpJump, HelpContextID, Version,
                           Description, Priority, Module) VALUES
    (1, 45910, 1, 'WhatsNew_Scanning', 1001, '5.0.0.100', 'Scanning of ID cards and full pages.', 0, ''),
    (2, 46034, 2, '', 0, '5.0.1.0', 'Appointments no longer overlap after a time-zone change.', 1, 'KVSched'),
    (3, 46083, 3, '', 0, '5.0.2.0', 'Claims open faster.', 0, 'KVBilling'),
    (4, 46188, 1, 'WhatsNew_Feeds', 1002, '5.0.3.0', 'Feeds from the practice''s server.', 0, ''),
    (5, 46300, 2, '', 0, '5.0.4.0', 'Chart notes keep their signature after printing.', 2, 'KVCharts');
