-- Claim profiles are the "Claim Profiles" records (their log entries and events).
INSERT OR IGNORE INTO SchemaTables (TableName, DataID) VALUES ('ClmProfl', 'Claim Profiles');
-- How many transmissions the profile has made in all.
ALTER TABLE ClmProfl ADD COLUMN TOTALSUBMISSIONNUMBER INTEGER;

-- Who set which transmission script when (its SHA-256: the text may hold a login); written by
-- the server's triggers only.
CREATE TABLE ClmProflScriptLog (
    ClmProflScriptLogID INTEGER PRIMARY KEY,
    ChangedAt REAL NOT NULL,
    UserID INTEGER,
    ClaimProfileID INTEGER NOT NULL,
    ScriptSHA256 TEXT NOT NULL
);

-- The outgoing claim format of an EDI profile of type "Claim" (at most one row a profile).
CREATE TABLE EDIPROFILESCLAIM (
    EDIPROFILEID TEXT PRIMARY KEY REFERENCES EDIPROFILES (EDIProfileID) ON DELETE CASCADE,
    CLAIMFORMATID TEXT CHECK (length(CLAIMFORMATID) <= 32),
    CLAIMFORMATOPTIONS TEXT
);
INSERT INTO SchemaTables (TableName, DataID, KeyFields) VALUES
    ('EDIPROFILESCLAIM', 'EDIPROFILES', NULL);

-- The 837 claim file the server generates for Claim EDI profiles, with the writer's parameters.
INSERT INTO EDIFormatDefs (FormatID, FormatName, IsParser, IsGenerator, EDIDataTypeID,
                           SortOrder) VALUES
    ('549E4FFDC764461281EEB8CE4F2F659A', 'ANSI X12 837 5010', 'F', 'T',
     '58EFA555E64E47A180FF88157085BEE1', 10);

INSERT INTO EDIOptionDefs (OwnerKind, OwnerID, SortOrder, ID, DisplayText, ParamType,
                           ChoiceValues, ChoiceDescs) VALUES
    ('G', '549E4FFDC764461281EEB8CE4F2F659A', 1, 'FILENAME', 'Claim File Name', 0, '', ''),
    ('G', '549E4FFDC764461281EEB8CE4F2F659A', 2, 'COMPFILENAME', 'Compressed Claim File Name', 0, '', ''),
    ('G', '549E4FFDC764461281EEB8CE4F2F659A', 3, 'AUTHORIZATIONINFO', 'Authorization Information', 0, '', ''),
    ('G', '549E4FFDC764461281EEB8CE4F2F659A', 4, 'INTERCHANGESENDERIDQUAL', 'Interchange Sender ID Qualifier', 0, '', ''),
    ('G', '549E4FFDC764461281EEB8CE4F2F659A', 5, 'INTERCHANGESENDERID', 'Interchange Sender ID', 0, '', ''),
    ('G', '549E4FFDC764461281EEB8CE4F2F659A', 6, 'INTERCHANGERECEIVERIDQUAL', 'Interchange Receiver ID Qualifier', 0, '', ''),
    ('G', '549E4FFDC764461281EEB8CE4F2F659A', 7, 'INTERCHANGERECEIVERID', 'Interchange Receiver ID', 0, '', ''),
    ('G', '549E4FFDC764461281EEB8CE4F2F659A', 8, 'APPLICATIONSENDERSCODE', 'Application Sender''s Code', 0, '', ''),
    ('G', '549E4FFDC764461281EEB8CE4F2F659A', 9, 'APPLICATIONRECEIVERSCODE', 'Application Receiver''s Code', 0, '', ''),
    ('G', '549E4FFDC764461281EEB8CE4F2F659A', 10, 'SECURITYINFO', 'Security Information', 0, '', ''),
    ('G', '549E4FFDC764461281EEB8CE4F2F659A', 11, 'SUBMITTERNAME', 'Submitter Name', 0, '', ''),
    ('G', '549E4FFDC764461281EEB8CE4F2F659A', 12, 'SUBMITTERID', 'Submitter Identifier', 0, '', ''),
    ('G', '549E4FFDC764461281EEB8CE4F2F659A', 13, 'RECEIVERNAME', 'Receiver Name', 0, '', ''),
    ('G', '549E4FFDC764461281EEB8CE4F2F659A', 14, 'RECEIVERID', 'Receiver Identifier', 0, '', ''),
    ('G', '549E4FFDC764461281EEB8CE4F2F659A', 15, 'SUBELEMENTSEPARATOR', 'Sub Element Separator', 0, '', ''),
    ('G', '549E4FFDC764461281EEB8CE4F2F659A', 16, 'UPPERCASE', 'All Uppercase', 1, '', ''),
    ('G', '549E4FFDC764461281EEB8CE4F2F659A', 17, 'EDICONTACTNAME', 'EDI Contact Name', 0, '', ''),
    ('G', '549E4FFDC764461281EEB8CE4F2F659A', 18, 'EDICONTACTPHONE', 'EDI Contact Phone Number', 0, '', ''),
    ('G', '549E4FFDC764461281EEB8CE4F2F659A', 19, 'REQUIRESTAXONOMY', 'Requires Taxonomy Codes', 1, '', ''),
    ('G', '549E4FFDC764461281EEB8CE4F2F659A', 20, 'REQUIRESTOSCODES', 'Requires TOS Codes', 1, '', ''),
    ('G', '549E4FFDC764461281EEB8CE4F2F659A', 21, 'ONLYPRIMARY', 'Primary payors only', 1, '', ''),
    ('G', '549E4FFDC764461281EEB8CE4F2F659A', 22, 'REQUIRES2310B', 'Requires 2310B Rendering Information', 1, '', ''),
    ('G', '549E4FFDC764461281EEB8CE4F2F659A', 23, 'IDFOR2010AA', 'Use Group Number in loop 2010', 1, '', ''),
    ('G', '549E4FFDC764461281EEB8CE4F2F659A', 24, 'USENPI', 'Identification to use', 2, 'O,B,L', 'NPI only,NPI and legacy,Legacy only'),
    ('G', '549E4FFDC764461281EEB8CE4F2F659A', 25, 'USEOFFICENAMEASGROUPNAME', 'Use office name as group name', 1, '', ''),
    ('G', '549E4FFDC764461281EEB8CE4F2F659A', 26, 'SECINFOPOS', 'Secondary Other Payor Information Position', 2, 'L,C,B', 'Line level,Claim level,Both'),
    ('G', '549E4FFDC764461281EEB8CE4F2F659A', 27, 'PROCNOTES', 'Record that should hold procedure notes', 2, 'N,S', 'NTE,SV1'),
    ('G', '549E4FFDC764461281EEB8CE4F2F659A', 28, 'ADMITDISCHARGEINPATIENTONLY', 'Use admit/discharge dates on inpatient only', 1, '', '');

-- The demo practice's electronic profile sends 837 files to the clearinghouse group; its
-- password token is sealed when the server first opens the file. A third profile, used by no
-- company and retired (so no selection list offers it), can be deleted outright.
UPDATE ClmProfl SET CLAIMFORMAT = '549E4FFDC764461281EEB8CE4F2F659A', CLAIMCOMPRESSION = '',
    CLAIMPARAMS = 'FILENAME=claims.837' || char(13) || char(10) || 'SUBMITTERNAME=Kelva Family Practice',
    CLAIMPROFILETEST = 'F', RETRIEVEAUDITTRAILS = 'F', RETRIEVEREMITS = 'F',
    AUDITTRAILFORMAT = '5BB8A021C5F344CE945D9B27563DAC63', REMITFORMAT = '541AD1C5D51F4C9F8ABFD2658DCC5EEA',
    TOTALSUBMISSIONNUMBER = 1, DAYSUBMISSIONNUMBER = 1, DAYSUBMISSIONSEED = 1,
    SUBMISSIONDAYDATE = 46020, INSURANCEPAYORID = '5D8A2C71E0B34F6A9C1D2E3F40516273',
    COMMSCRIPT = 'begin' || char(10) || '  LOG.Information(''Connecting to {HOST} as {USER}'');' ||
        char(10) || '  if not SFTP.Connect(''{HOST}'', ''{USER}'', ''{PWD}'', true) then' || char(10) ||
        '    LOG.Error(''Could not connect'');' || char(10) || 'end.',
    COMMTOKENVALS = 'HOST=sftp.clearinghouse.test' || char(13) || char(10) || 'USER=kelva' ||
        char(13) || char(10) || 'PWD=Demo-Secret-1'
WHERE CLAIMPROFILEID = 2;
UPDATE ClmProfl SET CLAIMPROFILEINTERFACE = 'UB04', CLAIMPROFILETEST = 'F',
    TOTALSUBMISSIONNUMBER = 1, DAYSUBMISSIONNUMBER = 1, DAYSUBMISSIONSEED = 1,
    SUBMISSIONDAYDATE = 46020, RETRIEVEAUDITTRAILS = 'F', RETRIEVEREMITS = 'F'
WHERE CLAIMPROFILEID = 1;
INSERT INTO ClmProfl (CLAIMPROFILEID, CLAIMPROFILENAME, FORMATTYPE, PAPERBASED,
                      CLAIMPROFILEINTERFACE, CLAIMPROFILETEST, CLAIMPROFILEINACTIVE,
                      TOTALSUBMISSIONNUMBER, DAYSUBMISSIONNUMBER, DAYSUBMISSIONSEED,
                      SUBMISSIONDAYDATE, RETRIEVEAUDITTRAILS, RETRIEVEREMITS) VALUES
    (3, 'Blue Cross Paper', 'P', 'T', 'UB04', 'F', 'T', 1, 1, 1, 46020, 'F', 'F');
