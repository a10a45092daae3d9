-- Referring locations (practices, clinics, hospital departments outside the practice) and the
-- referring providers working at each, with their referral numbers. A location or provider is
-- made inactive, never removed while anything names it.
CREATE TABLE ReferLoc (
    REFERLOCATIONID INTEGER PRIMARY KEY,
    REFERLOCATIONNAME TEXT NOT NULL CHECK (length(REFERLOCATIONNAME) <= 100),
    REFERLOCATIONINACTIVE TEXT NOT NULL DEFAULT 'F' CHECK (REFERLOCATIONINACTIVE IN ('T', 'F')),
    PHONENUMBER TEXT CHECK (length(PHONENUMBER) <= 10),
    PHONEEXTENSION TEXT CHECK (length(PHONEEXTENSION) <= 8),
    FAXNUMBER TEXT CHECK (length(FAXNUMBER) <= 10),
    STREET TEXT CHECK (length(STREET) <= 40),
    STREET2 TEXT CHECK (length(STREET2) <= 25),
    CITY TEXT CHECK (length(CITY) <= 25),
    STATE TEXT CHECK (length(STATE) <= 2),
    ZIPCODE TEXT CHECK (length(ZIPCODE) <= 9),
    DIRECTADDRESS TEXT CHECK (length(DIRECTADDRESS) <= 100),
    OFFICEDIRECTIONS TEXT,
    OFFICEMAP BLOB,
    REFERLOCATIONCOMMENTS TEXT
);

CREATE TABLE ReferDoc (
    REFERDOCTORID INTEGER PRIMARY KEY,
    REFERLOCATIONID INTEGER NOT NULL REFERENCES ReferLoc (REFERLOCATIONID),
    NAMEPREFIX TEXT CHECK (length(NAMEPREFIX) <= 10),
    FIRSTNAME TEXT NOT NULL CHECK (length(FIRSTNAME) <= 15),
    MIDDLENAME TEXT CHECK (length(MIDDLENAME) <= 15),
    LASTNAME TEXT NOT NULL CHECK (length(LASTNAME) <= 20),
    NAMESUFFIX TEXT CHECK (length(NAMESUFFIX) <= 10),
    NAMEALIAS TEXT CHECK (length(NAMEALIAS) <= 15),
    REFERFIELD TEXT CHECK (length(REFERFIELD) <= 35),
    REFERTYPE TEXT CHECK (length(REFERTYPE) <= 1),
    REFERDOCTORINACTIVE TEXT NOT NULL DEFAULT 'F' CHECK (REFERDOCTORINACTIVE IN ('T', 'F')),
    NPINUMBER TEXT CHECK (length(NPINUMBER) <= 10),
    REFERDOCTORCOMMENTS TEXT
);
CREATE INDEX ReferDocLocation ON ReferDoc (REFERLOCATIONID);

CREATE TABLE RefrNumT (
    ReferNumberTypeID INTEGER PRIMARY KEY,
    ReferNumberTypeName TEXT CHECK (length(ReferNumberTypeName) <= 50),
    IdentifierType TEXT CHECK (length(IdentifierType) <= 2)
);

CREATE TABLE RefrNum (
    ReferNumberID INTEGER PRIMARY KEY,
    ReferNumberTypeID INTEGER NOT NULL REFERENCES RefrNumT (ReferNumberTypeID),
    ReferDoctorID INTEGER NOT NULL REFERENCES ReferDoc (REFERDOCTORID) ON DELETE CASCADE,
    ReferNumber TEXT CHECK (length(ReferNumber) <= 30)
);
CREATE INDEX RefrNumDoctor ON RefrNum (ReferDoctorID, ReferNumberTypeID);

INSERT INTO SchemaTables (TableName, DataID) VALUES
    ('ReferLoc', 'REFERRALLOCATION'),
    ('ReferDoc', 'Referral Doctors');

INSERT INTO RefrNumT (ReferNumberTypeID, ReferNumberTypeName, IdentifierType) VALUES
    (1, 'State License', '0B'), (2, 'UPIN', '1G');

-- Two locations of the demo practice's neighbourhood, one with a nine-digit zip code, and a
-- location nobody works at yet.
INSERT INTO ReferLoc (REFERLOCATIONID, REFERLOCATIONNAME, PHONENUMBER, FAXNUMBER, STREET, CITY,
                      STATE, ZIPCODE) VALUES
    (1, 'Lakeside Cardiology Group', '5555550500', '5555550501', '40 Lake Shore Drive',
     'Springfield', 'IL', '627011234'),
    (2, 'Prairie Orthopedic Clinic', '5555550600', NULL, '2200 Wabash Avenue', 'Springfield',
     'IL', '62704'),
    (3, 'Capital Imaging Center', '5555550700', '5555550701', '9 Capitol Avenue', 'Springfield',
     'IL', '62701');
INSERT INTO ReferDoc (REFERDOCTORID, REFERLOCATIONID, NAMEPREFIX, FIRSTNAME, MIDDLENAME,
                      LASTNAME, NAMESUFFIX, REFERFIELD, NPINUMBER) VALUES
    (1, 1, 'Dr.', 'Helen', 'R', 'Ostrowski', 'MD', 'Cardiology', '1902837465'),
    (2, 1, NULL, 'Marcus', NULL, 'Bell', 'DO', 'Cardiology', NULL),
    (3, 2, 'Dr.', 'Priya', NULL, 'Raman', 'MD', 'Orthopedics', '1487562930');
INSERT INTO RefrNum (ReferNumberID, ReferNumberTypeID, ReferDoctorID, ReferNumber) VALUES
    (1, 1, 1, '036-112233');
