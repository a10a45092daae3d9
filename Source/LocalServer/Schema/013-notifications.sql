-- The notifications of each user: what the server raised for the user, and whether the user
-- has dismissed it. Times are day numbers (1899-12-30 based); NotificationType 0 is
-- information, 1 needs attention; Data is the payload's NAME=value lines.
CREATE TABLE Notifications (
    NotificationID TEXT NOT NULL PRIMARY KEY,
    UserID INTEGER NOT NULL REFERENCES Users (UserID) ON DELETE CASCADE,
    NotificationMessage TEXT NOT NULL DEFAULT '',
    PlugInID TEXT NOT NULL DEFAULT '',
    NotificationType INTEGER NOT NULL DEFAULT 0 CHECK (NotificationType IN (0, 1)),
    CreatedDateTime REAL NOT NULL,
    UpdatedDateTime REAL NOT NULL,
    Viewed INTEGER NOT NULL DEFAULT 0 CHECK (Viewed IN (0, 1)),
    Data TEXT NOT NULL DEFAULT '',
    Transient INTEGER NOT NULL DEFAULT 0 CHECK (Transient IN (0, 1))
);
CREATE INDEX NotificationsByUser ON Notifications (UserID, UpdatedDateTime);


-- The demo's staff may not call off a shutdown of the server: execute without view.
INSERT INTO GroupPermissions (GroupID, PermissionKey, PermissionValue)
SELECT GroupID, 'SERVERSHUTDOWNCLIENT', 16 FROM UserGroups WHERE IsAdministrator = 0;
