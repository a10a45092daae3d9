-- The demo practice's lab orders as the order manager and the requisitions show them, applied
-- after Demo/charts.sql and Demo/labs.sql: Linda's (7) two orders of her sore-throat encounter,
-- the City Lab one finalized and waiting to be released; Thomas (5) finalized today with his
-- requisition printed; Marco (1) released three days ago. Service dates are days before the
-- database was made. The two ordering labs send their orders through the demo lab profile.
-- Statements end with ";" at the end of a line.
INSERT INTO EDIPROFILES (EDIProfileID, EDIProfileName, EDIProfileInactive, EDIPROFILETYPEID)
VALUES ('D0E0D0E0D0E0D0E0D0E0D0E0D0E0D0A1', 'Demo Lab Orders', 'F',
        '130D0F2CED3C4F66B6D104185370D2E2');
UPDATE CHLABS SET EDIPROFILEID = 'D0E0D0E0D0E0D0E0D0E0D0E0D0E0D0A1'
WHERE LABID IN ('1A000000000000000000000000000001', '1A000000000000000000000000000002');
UPDATE CHORDLAB SET SERVICEDATE = floor(julianday('now', 'localtime') - 2415018.5), DOCTORID = 2,
    LOCATIONID = 1, SPECIMENID = 1001, SIGNEDUSERID = 1,
    SIGNEDDATETIME = julianday('now', 'localtime') - 2415018.5
WHERE LABORDERID = '1C000000000000000000000000000001';
UPDATE CHORDLAB SET SERVICEDATE = floor(julianday('now', 'localtime') - 2415018.5), DOCTORID = 2,
    LOCATIONID = 1, SPECIMENID = 1002
WHERE LABORDERID = '1C000000000000000000000000000002';
INSERT INTO CHORDLAB (LABORDERID, PATIENTID, LABID, FASTING, LABORDERCOMMENTS, SERVICEDATE,
                      DOCTORID, LOCATIONID, SPECIMENID, BEENPRINTED, SIGNEDUSERID,
                      SIGNEDDATETIME, RELEASEDUSERID, RELEASEDDATETIME) VALUES
    ('1C000000000000000000000000000003', 1, '1A000000000000000000000000000001', 'T',
     'Fasting since 8 pm', floor(julianday('now', 'localtime', '-3 days') - 2415018.5), 1, 1,
     1003, 'T', 1, julianday('now', 'localtime', '-3 days') - 2415018.5, 1,
     julianday('now', 'localtime', '-3 days') - 2415018.5),
    ('1C000000000000000000000000000004', 5, '1A000000000000000000000000000001', 'F', NULL,
     floor(julianday('now', 'localtime') - 2415018.5), 1, 2, 1004, 'T', 1,
     julianday('now', 'localtime') - 2415018.5, NULL, NULL);
INSERT INTO CHORDLABTEST (LABORDERTESTID, LABORDERID, LABTESTID, STAT) VALUES
    ('1D000000000000000000000000000004', '1C000000000000000000000000000003',
     '1B000000000000000000000000000001', 'F'),
    ('1D000000000000000000000000000005', '1C000000000000000000000000000004',
     '1B000000000000000000000000000002', 'T');
INSERT OR REPLACE INTO AutonumberCounters (TableName, FieldName, LastValue)
VALUES ('CHORDLAB', 'SPECIMENID', 1004);
