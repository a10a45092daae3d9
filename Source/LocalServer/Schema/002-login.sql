-- Users, their groups and passwords, the practice's locations, and what the session services
-- record. The administrator of a new database is made by the server, which alone can make its
-- password.
CREATE TABLE LOCATIONS (
    LOCATIONID INTEGER PRIMARY KEY,
    LOCATIONNAME TEXT NOT NULL,
    LOCATIONINACTIVE TEXT NOT NULL DEFAULT 'F' CHECK (LOCATIONINACTIVE IN ('T', 'F')),
    PHONENUMBER TEXT,
    FAXNUMBER TEXT,
    STREET TEXT,
    STREET2 TEXT,
    CITY TEXT,
    STATE TEXT,
    ZIPCODE TEXT,
    PHONEEXTENSION TEXT,
    HASCOMMENTS TEXT NOT NULL DEFAULT 'F' CHECK (HASCOMMENTS IN ('T', 'F')),
    LOCATIONCOMMENTS TEXT,
    DEFAULTAREACODE TEXT
);
INSERT INTO LOCATIONS (LOCATIONID, LOCATIONNAME, PHONENUMBER, FAXNUMBER, STREET, CITY, STATE,
                       ZIPCODE, DEFAULTAREACODE)
VALUES (1, 'Main Location', '5555550100', '5555550101', '100 Main Street', 'Springfield', 'IL',
        '62701', '555');
INSERT INTO LOCATIONS (LOCATIONID, LOCATIONNAME, PHONENUMBER, STREET, CITY, STATE, ZIPCODE,
                       DEFAULTAREACODE)
VALUES (2, 'North Clinic', '5555550200', '20 North Avenue', 'Springfield', 'IL', '62702', '555');

CREATE TABLE UserGroups (
    GroupID INTEGER PRIMARY KEY,
    GroupName TEXT NOT NULL UNIQUE COLLATE NOCASE,
    -- Members may run the server's diagnostics.
    IsAdministrator INTEGER NOT NULL DEFAULT 0,
    -- Members may switch emergency access on for their session.
    AllowEmergencyAccess INTEGER NOT NULL DEFAULT 0
);
INSERT INTO UserGroups (GroupID, GroupName, IsAdministrator, AllowEmergencyAccess)
VALUES (1, 'Administrators', 1, 1);
INSERT INTO UserGroups (GroupID, GroupName) VALUES (2, 'Staff');

-- What the legacy SQL reads of a user (UserName, FirstName, ..., DetailID: the linked provider).
CREATE TABLE Users (
    UserID INTEGER PRIMARY KEY,
    UserName TEXT NOT NULL UNIQUE COLLATE NOCASE,
    GroupID INTEGER NOT NULL REFERENCES UserGroups (GroupID),
    NamePrefix TEXT NOT NULL DEFAULT '',
    FirstName TEXT NOT NULL DEFAULT '',
    MiddleName TEXT NOT NULL DEFAULT '',
    LastName TEXT NOT NULL DEFAULT '',
    NameSuffix TEXT NOT NULL DEFAULT '',
    LocationID INTEGER REFERENCES LOCATIONS (LOCATIONID),
    DetailID INTEGER NOT NULL DEFAULT 0,
    UserInactive TEXT NOT NULL DEFAULT 'F' CHECK (UserInactive IN ('T', 'F'))
);

-- Apart from Users, so that nothing reading users reads a hash. Hash is PBKDF2-HMAC-SHA256 of
-- the password's UTF-8 with Salt and Iterations; ChangedAt is a day number (1899-12-30 based).
CREATE TABLE UserPasswords (
    UserID INTEGER PRIMARY KEY REFERENCES Users (UserID) ON DELETE CASCADE,
    Algorithm TEXT NOT NULL,
    Iterations INTEGER NOT NULL CHECK (Iterations > 0),
    Salt BLOB NOT NULL,
    Hash BLOB NOT NULL,
    ChangedAt REAL NOT NULL,
    MustChange INTEGER NOT NULL DEFAULT 0
);

-- The first-run set-up steps the server offers, in OrderID order.
CREATE TABLE InitialSetupSteps (
    PlugInID TEXT NOT NULL PRIMARY KEY,
    PlugInName TEXT NOT NULL,
    PlugInDescription TEXT NOT NULL DEFAULT '',
    HelpContextID INTEGER NOT NULL DEFAULT 0,
    IsComplete INTEGER NOT NULL DEFAULT 0,
    OrderID INTEGER NOT NULL DEFAULT 0
);
INSERT INTO InitialSetupSteps (PlugInID, PlugInName, PlugInDescription, OrderID)
VALUES ('DatabaseCheck', 'Check the database',
        'Checks that the practice database is whole and ready for use.', 1);

-- Moments at which users reported the system as slow.
CREATE TABLE PerformanceIssues (
    PerformanceIssueID INTEGER PRIMARY KEY,
    ReportedAt REAL NOT NULL,
    UserID INTEGER,
    UserName TEXT
);

INSERT INTO ServerInfo (Name, Value) VALUES ('CustomerID', '');
