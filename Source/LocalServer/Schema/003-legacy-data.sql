-- The tables behind the client's direct SQL and the legacy routines: the data ID (and, where it
-- is not the primary key, the key) of the tables that raise data-change events, the shared
-- temporary search table, the configuration store, the auto-number counters, the audit log, and
-- the patients.
--
-- Declared types carry the column map: DATE (also DATETIME, TIME, TIMESTAMP) for day numbers
-- since 1899-12-30, MONEY for exact ten-thousandths.

-- KeyFields: the key's fields separated by ';' when it is not the primary key.
CREATE TABLE SchemaTables (
    TableName TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
    DataID TEXT NOT NULL,
    KeyFields TEXT
);

-- One set of chosen rows per TempSearchID (a GUID text), removed by its writer when done.
CREATE TABLE TmpSrch (
    TempSearchID TEXT NOT NULL CHECK (length(TempSearchID) <= 32),
    TempSearchResultID INTEGER,
    TempSearchDataID TEXT CHECK (length(TempSearchDataID) <= 32),
    TempSearchDataID2 TEXT CHECK (length(TempSearchDataID2) <= 32)
);
CREATE INDEX TmpSrchTempSearchID ON TmpSrch (TempSearchID);

-- The settings lists ("Application" 0, "Users" with a user, "Groups" with a group, the
-- permission lists), each one text written whole.
CREATE TABLE ConfigStore (
    ConfigName TEXT NOT NULL COLLATE NOCASE,
    LookupID INTEGER NOT NULL,
    ConfigValue TEXT NOT NULL DEFAULT '',
    ChangedAt DATE,
    PRIMARY KEY (ConfigName, LookupID)
);

-- The last value handed out, per table and key field; a named counter ("EDICOUNT") has the
-- TableName ''.
CREATE TABLE AutonumberCounters (
    TableName TEXT NOT NULL COLLATE NOCASE,
    FieldName TEXT NOT NULL COLLATE NOCASE,
    LastValue INTEGER NOT NULL,
    PRIMARY KEY (TableName, FieldName)
);

CREATE TABLE AuditLog (
    AuditLogID INTEGER PRIMARY KEY,
    LoggedAt DATE NOT NULL,
    Action INTEGER NOT NULL,
    Details TEXT NOT NULL DEFAULT '',
    PatientID INTEGER,
    UserID INTEGER,
    UserName TEXT,
    SessionID TEXT,
    Peer TEXT
);
CREATE INDEX AuditLogPatientID ON AuditLog (PatientID);

-- The patient's name, birth date and provider; later scripts add the rest of the record.
CREATE TABLE Patients (
    PatientID INTEGER PRIMARY KEY,
    ChartNumber TEXT,
    FirstName TEXT NOT NULL DEFAULT '',
    MiddleName TEXT NOT NULL DEFAULT '',
    LastName TEXT NOT NULL DEFAULT '',
    GoByName TEXT NOT NULL DEFAULT '',
    PatientGeneration TEXT NOT NULL DEFAULT '',
    Sex TEXT,
    BirthDate DATE,
    CreatedDate DATE,
    DoctorID INTEGER,
    ResponsiblePatientID INTEGER,
    PatientInactive TEXT NOT NULL DEFAULT 'F' CHECK (PatientInactive IN ('T', 'F'))
);
CREATE INDEX PatientsLastName ON Patients (LastName, FirstName);

INSERT INTO SchemaTables (TableName, DataID) VALUES ('Patients', 'Patients');
