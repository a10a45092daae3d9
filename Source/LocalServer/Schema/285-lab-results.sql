-- Lab results: one details row per result set of one lab test for one patient, as a lab reported
-- it or a user keyed it in, with one reading group of the Lab kind ("L") whose readings carry
-- the values; the readings gain what a lab reports of each value. The lab profiles' own settings
-- (EDIProfilesLab), and the incoming messages the server could not match to one lab, test and
-- patient, kept whole for a person to look at. Dates are day numbers, times day fractions;
-- flags hold 'T' or 'F'; keys are 32 hexadecimal characters.

CREATE TABLE CHLABRESULTDETAILS (
    LABRESULTDETAILSID TEXT NOT NULL PRIMARY KEY CHECK (length(LABRESULTDETAILSID) <= 32),
    LABID TEXT CHECK (length(LABID) <= 32),
    LABTESTID TEXT CHECK (length(LABTESTID) <= 32),
    SPECIMENID TEXT CHECK (length(SPECIMENID) <= 50),
    ACCESSIONID TEXT CHECK (length(ACCESSIONID) <= 50),
    CLIENTACCOUNTID TEXT CHECK (length(CLIENTACCOUNTID) <= 50),
    COLLECTIONDATE DATE,
    COLLECTIONTIME DATE,
    RECEIVEDDATE DATE,
    RECEIVEDTIME DATE,
    SERVICEDATE DATE,
    SERVICETIME DATE,
    REPORTEDDATE DATE,
    REPORTEDTIME DATE,
    DOCTORID INTEGER,
    -- "C" corrected, "F" final, "P" preliminary, "X" cancelled, "I" pending.
    ORDERRESULTSTATUS TEXT CHECK (ORDERRESULTSTATUS IS NULL OR
                                  ORDERRESULTSTATUS IN ('C', 'F', 'P', 'X', 'I')),
    ISABNORMAL TEXT NOT NULL DEFAULT 'F' CHECK (ISABNORMAL IN ('T', 'F')),
    EDIFILEID TEXT CHECK (length(EDIFILEID) <= 32),
    RESULTCOMMENTS TEXT,
    GROUPID TEXT CHECK (length(GROUPID) <= 32),
    ORDERID INTEGER,
    -- As the lab sent them.
    LABSPATIENTID TEXT CHECK (length(LABSPATIENTID) <= 15),
    PATIENTLASTNAME TEXT CHECK (length(PATIENTLASTNAME) <= 25),
    PATIENTFIRSTNAME TEXT CHECK (length(PATIENTFIRSTNAME) <= 15),
    PATIENTMIDDLENAME TEXT CHECK (length(PATIENTMIDDLENAME) <= 15),
    PATIENTBIRTHDATE DATE,
    PATIENTSEX TEXT CHECK (length(PATIENTSEX) <= 1),
    LABSDOCTORID TEXT CHECK (length(LABSDOCTORID) <= 15),
    DOCTORLASTNAME TEXT CHECK (length(DOCTORLASTNAME) <= 25),
    DOCTORFIRSTNAME TEXT CHECK (length(DOCTORFIRSTNAME) <= 15),
    DOCTORMIDDLENAME TEXT CHECK (length(DOCTORMIDDLENAME) <= 15)
);
CREATE INDEX CHLABRESULTDETAILSLab ON CHLABRESULTDETAILS (LABID, COLLECTIONDATE);
CREATE INDEX CHLABRESULTDETAILSFile ON CHLABRESULTDETAILS (EDIFILEID);

-- The sending facility (MSH-4) a lab's result messages carry, by which the server knows them as
-- that lab's; SENDINGFACID is what the practice's own orders to the lab carry.
ALTER TABLE CHLABS ADD COLUMN RESULTSFACILITYID TEXT CHECK (length(RESULTSFACILITYID) <= 20);

-- A result's reading group names it in DETAILID; its document object in OBJMANID.
ALTER TABLE CHREADGP ADD COLUMN OBJMANID TEXT CHECK (length(OBJMANID) <= 32);
CREATE INDEX CHREADGPDetail ON CHREADGP (DETAILID);

ALTER TABLE CHREADVL ADD COLUMN READVALUEDATATYPE TEXT CHECK (length(READVALUEDATATYPE) <= 1);
ALTER TABLE CHREADVL ADD COLUMN UNITTYPE INTEGER;
ALTER TABLE CHREADVL ADD COLUMN REFVALUES TEXT CHECK (length(REFVALUES) <= 30);
-- A code of the lab constants' Abnormal list (HL7 table 0078).
ALTER TABLE CHREADVL ADD COLUMN ABNORMAL TEXT CHECK (length(ABNORMAL) <= 2);
ALTER TABLE CHREADVL ADD COLUMN COMMENTS TEXT;
ALTER TABLE CHREADVL ADD COLUMN UNITTEXT TEXT CHECK (length(UNITTEXT) <= 20);
ALTER TABLE CHREADVL ADD COLUMN LABLOCATIONID TEXT CHECK (length(LABLOCATIONID) <= 32);

-- One row per lab profile. DEFAULTINCOMING with its qualifier ("U" a user) receives the
-- incoming results, filed into INCOMINGOBJECTFOLDERID; COLLDATEONREADINGS 'T' dates the
-- readings by the collection, 'F' by the result.
CREATE TABLE EDIProfilesLab (
    EDIPROFILEID TEXT NOT NULL PRIMARY KEY REFERENCES EDIPROFILES (EDIProfileID)
        ON DELETE CASCADE,
    AUTOBUILDFROMRESULTS TEXT NOT NULL DEFAULT 'F' CHECK (AUTOBUILDFROMRESULTS IN ('T', 'F')),
    DEFAULTINCOMINGQUAL TEXT CHECK (length(DEFAULTINCOMINGQUAL) <= 1),
    DEFAULTINCOMING INTEGER,
    INCOMINGOBJECTFOLDERID TEXT CHECK (length(INCOMINGOBJECTFOLDERID) <= 32),
    COLLDATEONREADINGS TEXT NOT NULL DEFAULT 'F' CHECK (COLLDATEONREADINGS IN ('T', 'F')),
    LABORDERFORMATID TEXT CHECK (length(LABORDERFORMATID) <= 32),
    LABORDERFORMATOPTIONS TEXT
);

-- A message the server would not file: which file it came in, its control ID, why, and the
-- message itself. Written by the server alone.
CREATE TABLE CHLABRESULTUNMATCHED (
    UNMATCHEDID TEXT NOT NULL PRIMARY KEY CHECK (length(UNMATCHEDID) <= 32),
    EDIFILEID TEXT CHECK (length(EDIFILEID) <= 32),
    EDIPROFILEID TEXT CHECK (length(EDIPROFILEID) <= 32),
    MESSAGECONTROLID TEXT,
    REASON TEXT NOT NULL,
    MESSAGETEXT BLOB,
    CREATEDDATE DATE NOT NULL
);
CREATE INDEX CHLABRESULTUNMATCHEDFile ON CHLABRESULTUNMATCHED (EDIFILEID);

INSERT INTO SchemaTables (TableName, DataID) VALUES
    ('CHLABRESULTDETAILS', 'LABRESULT'),
    ('EDIProfilesLab', 'EDIPROFILES');

-- The lab results a lab profile reads, and the lab orders it may write.
INSERT INTO EDIFormatDefs (FormatID, FormatName, IsParser, IsGenerator, EDIDataTypeID,
                           SortOrder, ReaderKind) VALUES
    ('C0D8B5A1E4F2403C9A7B6D5E4F3A2B20', 'HL7 ORU Lab Results', 'T', 'F',
     '130D0F2CED3C4F66B6D104185370D2E2', 20, 'HL7'),
    ('C0D8B5A1E4F2403C9A7B6D5E4F3A2B21', 'HL7 ORM Lab Orders (2.3.1)', 'F', 'T', 'LABORDER', 21,
     ''),
    ('C0D8B5A1E4F2403C9A7B6D5E4F3A2B22', 'HL7 OML Lab Orders (2.5.1)', 'F', 'T', 'LABORDER', 22,
     '');
INSERT INTO EDIOptionDefs (OwnerKind, OwnerID, SortOrder, ID, DisplayText, ParamType, Hint)
VALUES
    ('G', 'C0D8B5A1E4F2403C9A7B6D5E4F3A2B21', 1, 'SENDINGAPPLICATION', 'Sending Application', 0,
     'MSH-3 of each order'),
    ('G', 'C0D8B5A1E4F2403C9A7B6D5E4F3A2B21', 2, 'RECEIVINGFACILITY', 'Receiving Facility', 0,
     'MSH-6 of each order'),
    ('G', 'C0D8B5A1E4F2403C9A7B6D5E4F3A2B22', 1, 'SENDINGAPPLICATION', 'Sending Application', 0,
     'MSH-3 of each order'),
    ('G', 'C0D8B5A1E4F2403C9A7B6D5E4F3A2B22', 2, 'RECEIVINGFACILITY', 'Receiving Facility', 0,
     'MSH-6 of each order'),
    ('G', 'C0D8B5A1E4F2403C9A7B6D5E4F3A2B22', 3, 'INCLUDESPECIMEN', 'Include SPM Segment', 1,
     'Send the specimen of each order');

-- The server now checks the lab results' key: the groups that exist keep what the clients'
-- defaults gave them.
INSERT OR IGNORE INTO GroupPermissions (GroupID, PermissionKey, PermissionValue)
SELECT g.GroupID, 'LABRESULT', 15 FROM UserGroups g WHERE g.IsAdministrator = 0;
