-- The administrators' group (1) and the administrator (user 1), as the user administration
-- windows keep them, kept by the database whoever writes: group 1 keeps the administrators'
-- rights and stays, user 1 stays active, keeps his name (to the letter) and his group, and at
-- least one active user keeps the administrators' rights. Which sessions may make a group one of
-- administrators the server decides where it runs the clients' SQL.

CREATE TRIGGER UserGroupsAdministratorsKeepTheirRights BEFORE UPDATE OF IsAdministrator ON UserGroups
WHEN OLD.GroupID = 1 AND NEW.IsAdministrator = 0
BEGIN
    SELECT RAISE(ABORT, 'The administrators group keeps the administrators'' rights');
END;

CREATE TRIGGER UserGroupsAdministratorsKeepTheirID BEFORE UPDATE OF GroupID ON UserGroups
WHEN OLD.GroupID = 1 AND NEW.GroupID <> 1
BEGIN
    SELECT RAISE(ABORT, 'The administrators group keeps its ID');
END;

CREATE TRIGGER UserGroupsAdministratorsStay BEFORE DELETE ON UserGroups
WHEN OLD.GroupID = 1
BEGIN
    SELECT RAISE(ABORT, 'The administrators group cannot be removed');
END;

CREATE TRIGGER UsersAdministratorStaysActive BEFORE UPDATE OF UserInactive ON Users
WHEN OLD.UserID = 1 AND NEW.UserInactive <> 'F'
BEGIN
    SELECT RAISE(ABORT, 'The administrator stays active');
END;

CREATE TRIGGER UsersAdministratorKeepsHisName BEFORE UPDATE OF UserName ON Users
WHEN OLD.UserID = 1 AND NEW.UserName IS NOT OLD.UserName COLLATE BINARY
BEGIN
    SELECT RAISE(ABORT, 'The administrator keeps his user name');
END;

CREATE TRIGGER UsersAdministratorKeepsHisGroup BEFORE UPDATE OF GroupID ON Users
WHEN OLD.UserID = 1 AND NEW.GroupID <> 1
BEGIN
    SELECT RAISE(ABORT, 'The administrator stays in the administrators group');
END;

CREATE TRIGGER UsersAdministratorKeepsHisID BEFORE UPDATE OF UserID ON Users
WHEN OLD.UserID = 1 AND NEW.UserID <> 1
BEGIN
    SELECT RAISE(ABORT, 'The administrator keeps his user ID');
END;

CREATE TRIGGER UsersAdministratorStays BEFORE DELETE ON Users
WHEN OLD.UserID = 1
BEGIN
    SELECT RAISE(ABORT, 'The administrator cannot be removed');
END;

-- The users who hold the administrators' rights and may log in. After a change, so that the
-- rows tell what is left, at least one of them stays; a database that has no administrator yet
-- (before its first users) is left alone.
CREATE VIEW ActiveAdministrators AS
SELECT u.UserID FROM Users u JOIN UserGroups g ON g.GroupID = u.GroupID
WHERE u.UserInactive = 'F' AND g.IsAdministrator <> 0;

CREATE TRIGGER UsersLastAdministratorStaysOnUpdate AFTER UPDATE OF UserInactive, GroupID ON Users
WHEN (SELECT IsAdministrator FROM UserGroups WHERE GroupID = OLD.GroupID) <> 0
 AND NOT EXISTS (SELECT 1 FROM ActiveAdministrators)
BEGIN
    SELECT RAISE(ABORT, 'The last active administrator cannot be removed');
END;

CREATE TRIGGER UsersLastAdministratorStaysOnDelete AFTER DELETE ON Users
WHEN (SELECT IsAdministrator FROM UserGroups WHERE GroupID = OLD.GroupID) <> 0
 AND NOT EXISTS (SELECT 1 FROM ActiveAdministrators)
BEGIN
    SELECT RAISE(ABORT, 'The last active administrator cannot be removed');
END;

CREATE TRIGGER UserGroupsLastAdministratorStays AFTER UPDATE OF IsAdministrator ON UserGroups
WHEN OLD.IsAdministrator <> 0 AND NEW.IsAdministrator = 0
 AND EXISTS (SELECT 1 FROM Users WHERE GroupID = NEW.GroupID AND UserInactive = 'F')
 AND NOT EXISTS (SELECT 1 FROM ActiveAdministrators)
BEGIN
    SELECT RAISE(ABORT, 'The last active administrator cannot be removed');
END;
