-- The chat's user groups, shared by every user. A user without a row in ChatUserGroups is in
-- the uncategorized group, which has no row: its ID and name are the server's constants, so it
-- can be neither renamed nor deleted. Deleting a group moves its users back there. Presence
-- and typing are the live sessions' and are never stored.
CREATE TABLE ChatGroups (
    GroupID TEXT NOT NULL PRIMARY KEY,
    GroupName TEXT NOT NULL
);

CREATE TABLE ChatUserGroups (
    UserID INTEGER NOT NULL PRIMARY KEY REFERENCES Users (UserID) ON DELETE CASCADE,
    GroupID TEXT NOT NULL REFERENCES ChatGroups (GroupID) ON DELETE CASCADE
);
