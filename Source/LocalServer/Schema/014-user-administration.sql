-- User administration: the names the client's administration windows use for groups, users,
-- roles and the groups' permission records.
--
-- Groups are kept in UserGroups (the login reads it); Groups is a view of it that the client
-- may write. The permission records (DBCONFIG) are the legacy SQL executor's own view of
-- ConfigStore and GroupPermissions: it translates the records to and from the stored values,
-- which needs the encryption the clients use, so it is made on the executor's connection and
-- not here. Passwords stay in UserPasswords as hashes: Users.UserPassword is only there for the
-- SQL that names it, is never filled, and reads as NULL.

ALTER TABLE Users ADD COLUMN UserPassword BLOB;
ALTER TABLE Users ADD COLUMN UserType TEXT NOT NULL DEFAULT '';
ALTER TABLE Users ADD COLUMN EmailSetID INTEGER;
ALTER TABLE Users ADD COLUMN EMERGENCYACCESSAVAILABLE TEXT NOT NULL DEFAULT 'F'
    CHECK (EMERGENCYACCESSAVAILABLE IN ('T', 'F'));

CREATE TRIGGER UsersPasswordNeverStored BEFORE INSERT ON Users
WHEN NEW.UserPassword IS NOT NULL
BEGIN
    SELECT RAISE(ABORT, 'A password is set with the password operation, never in Users');
END;

CREATE VIEW Groups AS SELECT GroupID, GroupName FROM UserGroups;

CREATE TRIGGER GroupsInsert INSTEAD OF INSERT ON Groups
BEGIN
    INSERT INTO UserGroups (GroupID, GroupName) VALUES (NEW.GroupID, NEW.GroupName);
END;

CREATE TRIGGER GroupsUpdate INSTEAD OF UPDATE ON Groups
BEGIN
    UPDATE UserGroups SET GroupID = NEW.GroupID, GroupName = NEW.GroupName
    WHERE GroupID = OLD.GroupID;
END;

CREATE TRIGGER GroupsDelete INSTEAD OF DELETE ON Groups
BEGIN
    DELETE FROM UserGroups WHERE GroupID = OLD.GroupID;
END;

CREATE TABLE Roles (
    ROLEID INTEGER PRIMARY KEY,
    ROLENAME TEXT NOT NULL DEFAULT ''
);

CREATE TABLE USER2ROLE (
    UserID INTEGER NOT NULL REFERENCES Users (UserID) ON DELETE CASCADE,
    RoleID INTEGER NOT NULL REFERENCES Roles (ROLEID) ON DELETE CASCADE,
    PRIMARY KEY (UserID, RoleID)
);

CREATE TABLE EmailSet (
    EMAILSETID INTEGER PRIMARY KEY,
    EMAILADDRESS TEXT NOT NULL DEFAULT '',
    POPHOST TEXT,
    POPPORT INTEGER,
    POPUSERNAME TEXT,
    POPPASSWORD TEXT,
    SMTPHOST TEXT,
    SMTPPORT INTEGER,
    SMTPUSERNAME TEXT,
    SMTPPASSWORD TEXT,
    SMTPREQUIRESAUTH TEXT NOT NULL DEFAULT 'F' CHECK (SMTPREQUIRESAUTH IN ('T', 'F'))
);

INSERT OR IGNORE INTO SchemaTables (TableName, DataID) VALUES
    ('Roles', 'ROLES'),
    ('USER2ROLE', 'USER2ROLE');

-- The shortest password the password operation accepts.
INSERT INTO ServerInfo (Name, Value) VALUES ('PasswordMinLength', '8');
