-- The permission values of each group: the client's "PERMISSION" list of the group, one row per
-- key. A key without a row keeps the default that the client registers for it.
CREATE TABLE GroupPermissions (
    GroupID INTEGER NOT NULL REFERENCES UserGroups (GroupID) ON DELETE CASCADE,
    PermissionKey TEXT NOT NULL,
    PermissionValue INTEGER NOT NULL,
    ChangedAt DATE,
    PRIMARY KEY (GroupID, PermissionKey)
);

-- The staff of the demo practice do not administer groups and users: the execute bit without
-- view.
INSERT INTO GroupPermissions (GroupID, PermissionKey, PermissionValue)
SELECT GroupID, 'Configure - Groups and Users', 16 FROM UserGroups WHERE IsAdministrator = 0;
