-- EDI profiles: one row per profile, its incoming formats, and the rows of the main program's
-- two profile types. Token values stay as the EDI client agent reads them (Name=Value lines).

CREATE TABLE EDIPROFILES (
    EDIProfileID TEXT PRIMARY KEY CHECK (length(EDIProfileID) = 32),
    EDIProfileName TEXT NOT NULL CHECK (trim(EDIProfileName) <> '' AND
                                        length(EDIProfileName) <= 30),
    EDIProfileInactive TEXT NOT NULL DEFAULT 'F' CHECK (EDIProfileInactive IN ('T', 'F')),
    EDIPROFILETYPEID TEXT NOT NULL CHECK (length(EDIPROFILETYPEID) <= 32),
    EDIPROFILESCRIPT TEXT,
    EDIPROFILETOKENVALS TEXT,
    LISTENERPLUGINID TEXT CHECK (length(LISTENERPLUGINID) <= 32),
    LISTENERPLUGINOPTIONS TEXT
);

CREATE TABLE EDIProfileDetails (
    EDIPROFILEDETAILID TEXT PRIMARY KEY CHECK (length(EDIPROFILEDETAILID) = 32),
    EDIPROFILEID TEXT NOT NULL REFERENCES EDIPROFILES (EDIProfileID) ON DELETE CASCADE,
    FORMATID TEXT NOT NULL CHECK (length(FORMATID) <= 32),
    FORMATOPTIONS TEXT
);
CREATE INDEX EDIProfileDetailsProfile ON EDIProfileDetails (EDIPROFILEID);

CREATE TABLE EDIPROFILESELIGIBILITY (
    EDIPROFILEID TEXT PRIMARY KEY REFERENCES EDIPROFILES (EDIProfileID) ON DELETE CASCADE,
    FORMATID TEXT CHECK (length(FORMATID) <= 32),
    FORMATOPTIONS TEXT,
    INSURANCEPAYORID TEXT CHECK (length(INSURANCEPAYORID) <= 32)
);

CREATE TABLE EDIPROFILESDEMOSYNC (
    EDIPROFILEID TEXT PRIMARY KEY REFERENCES EDIPROFILES (EDIProfileID) ON DELETE CASCADE,
    LASTUPDATE DATETIME,
    FORMATID TEXT CHECK (length(FORMATID) <= 32),
    FORMATOPTIONS TEXT
);

INSERT INTO SchemaTables (TableName, DataID, KeyFields) VALUES
    ('EDIPROFILES', 'EDIPROFILES', NULL),
    ('EDIProfileDetails', 'EDIPROFILES', 'EDIPROFILEID'),
    ('EDIPROFILESELIGIBILITY', 'EDIPROFILES', NULL),
    ('EDIPROFILESDEMOSYNC', 'EDIPROFILES', NULL);

-- What the server offers the profile editors: the interchange formats it parses (incoming)
-- and generates (outgoing), the listeners of the EDI client agent, and their options. An empty
-- EDIDataTypeID serves every profile type.
CREATE TABLE EDIFormatDefs (
    FormatID TEXT PRIMARY KEY CHECK (length(FormatID) <= 32),
    FormatName TEXT NOT NULL,
    IsParser TEXT NOT NULL CHECK (IsParser IN ('T', 'F')),
    IsGenerator TEXT NOT NULL CHECK (IsGenerator IN ('T', 'F')),
    EDIDataTypeID TEXT NOT NULL DEFAULT '',
    SortOrder INTEGER NOT NULL
);

CREATE TABLE EDIListenerDefs (
    ListenerID TEXT PRIMARY KEY CHECK (length(ListenerID) <= 32),
    ListenerName TEXT NOT NULL,
    SortOrder INTEGER NOT NULL
);

-- OwnerKind: 'P' a format as parser, 'G' a format as generator, 'L' a listener. ParamType is
-- the ordinal of TZOLTParamCollItemTypeRO.
CREATE TABLE EDIOptionDefs (
    OwnerKind TEXT NOT NULL CHECK (OwnerKind IN ('P', 'G', 'L')),
    OwnerID TEXT NOT NULL,
    SortOrder INTEGER NOT NULL,
    ID TEXT NOT NULL,
    DisplayText TEXT NOT NULL,
    ParamType INTEGER NOT NULL DEFAULT 0,
    Hint TEXT NOT NULL DEFAULT '',
    ChoiceValues TEXT NOT NULL DEFAULT '',
    ChoiceDescs TEXT NOT NULL DEFAULT '',
    Required TEXT NOT NULL DEFAULT 'F' CHECK (Required IN ('T', 'F')),
    PRIMARY KEY (OwnerKind, OwnerID, ID)
);

INSERT INTO EDIFormatDefs (FormatID, FormatName, IsParser, IsGenerator, EDIDataTypeID,
                           SortOrder) VALUES
    ('C0D8B5A1E4F2403C9A7B6D5E4F3A2B10', 'X12 271 Eligibility Response', 'T', 'F', '', 1),
    ('C0D8B5A1E4F2403C9A7B6D5E4F3A2B11', 'X12 999 Acknowledgment', 'T', 'F', '', 2),
    ('C0D8B5A1E4F2403C9A7B6D5E4F3A2B12', 'HL7 ADT Demographics', 'T', 'T', '', 3),
    ('C0D8B5A1E4F2403C9A7B6D5E4F3A2B13', 'X12 270 Eligibility Inquiry', 'F', 'T', '', 4);

INSERT INTO EDIListenerDefs (ListenerID, ListenerName, SortOrder) VALUES
    ('D1E9C6B2F5A3414DAB8C7E6F5A4B3C20', 'Folder Watcher', 1),
    ('D1E9C6B2F5A3414DAB8C7E6F5A4B3C21', 'TCP Listener', 2);

INSERT INTO EDIOptionDefs (OwnerKind, OwnerID, SortOrder, ID, DisplayText, ParamType, Hint,
                           ChoiceValues, ChoiceDescs, Required) VALUES
    ('P', 'C0D8B5A1E4F2403C9A7B6D5E4F3A2B10', 1, 'MATCHBY', 'Match Patients By', 2, '',
     'ID,NAME', 'Member ID,Name and Birth Date', 'T'),
    ('P', 'C0D8B5A1E4F2403C9A7B6D5E4F3A2B10', 2, 'KEEPFILES', 'Keep Processed Files', 1, '', '',
     '', 'F'),
    ('P', 'C0D8B5A1E4F2403C9A7B6D5E4F3A2B12', 1, 'UPDATEADDRESS', 'Update Addresses', 1, '', '',
     '', 'F'),
    ('G', 'C0D8B5A1E4F2403C9A7B6D5E4F3A2B13', 1, 'SUBMITTERID', 'Submitter ID', 0, '', '', '',
     'T'),
    ('G', 'C0D8B5A1E4F2403C9A7B6D5E4F3A2B13', 2, 'TESTMODE', 'Test Mode', 1, '', '', '', 'F'),
    ('G', 'C0D8B5A1E4F2403C9A7B6D5E4F3A2B12', 1, 'SENDINGFACILITY', 'Sending Facility', 0, '',
     '', '', 'F'),
    ('L', 'D1E9C6B2F5A3414DAB8C7E6F5A4B3C20', 1, 'FOLDER', 'Folder', 0, '', '', '', 'T'),
    ('L', 'D1E9C6B2F5A3414DAB8C7E6F5A4B3C20', 2, 'INTERVAL', 'Poll Interval (Seconds)', 3, '',
     '', '', 'F'),
    ('L', 'D1E9C6B2F5A3414DAB8C7E6F5A4B3C21', 1, 'PORT', 'Port', 3, '', '', '', 'T');

-- Every time the profiles' configuration changes, the agents fetch theirs again.
CREATE TABLE EDIClientConfigVersion (
    Version INTEGER NOT NULL
);
INSERT INTO EDIClientConfigVersion (Version) VALUES (0);

-- Profiles are set up by administrators; other groups see them.
INSERT INTO GroupPermissions (GroupID, PermissionKey, PermissionValue)
SELECT GroupID, 'EDIPROFILES', 1 FROM UserGroups WHERE IsAdministrator = 0;
