-- What the prescription editor reads and writes beside the medication record: the patient of
-- an encounter's education order, the language of an education item, the application's
-- languages, and the cross references that link an education item to a drug of the library
-- (CROSSREFERENCETYPE 'P' patient education, LINKTYPE 'M' a drug; LINKID1 the item, LINKID2
-- the drug).
ALTER TABLE ChOrdEdu ADD COLUMN PATIENTID INTEGER;
UPDATE ChOrdEdu SET PATIENTID = (SELECT PatientID FROM ChEncntr
                                 WHERE ChEncntr.EncounterID = ChOrdEdu.ENCOUNTERID);
ALTER TABLE ChPatEdu ADD COLUMN PATIENTEDUCATIONLANG TEXT;

CREATE TABLE AppLang (
    LANGUAGEID TEXT PRIMARY KEY,
    LANGUAGENAME TEXT NOT NULL
);
INSERT INTO AppLang (LANGUAGEID, LANGUAGENAME) VALUES
    ('EN', 'English'),
    ('ES', 'Spanish');

CREATE TABLE CrossRef (
    CROSSREFERENCEID TEXT PRIMARY KEY,
    CROSSREFERENCETYPE TEXT NOT NULL,
    LINKTYPE TEXT NOT NULL,
    LINKID1 TEXT NOT NULL,
    LINKID2 TEXT NOT NULL
);
CREATE INDEX CrossRefByLink ON CrossRef (CROSSREFERENCETYPE, LINKTYPE, LINKID2);

INSERT OR IGNORE INTO SchemaTables (TableName, DataID) VALUES
    ('ChOrdEdu', 'Patient Education');
