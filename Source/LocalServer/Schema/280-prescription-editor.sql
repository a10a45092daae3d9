-- What the prescription editor reads and writes beside the medication record: the patient of
-- an encounter's education order, the language of an education item, the application's
-- languages, and the cross references that link an education item to a drug of the library
-- (CROSSREFERENCETYPE 'P' patient education, LINKTYPE 'M' a drug; LINKID1 the item, LINKID2
-- the drug).
ALTER TABLE ChOrdEdu ADD COLUMN PATIENTID INTEGER;
UPDATE ChOrdEdu SET PATIENTID = (SELECT PatientID FROM ChEncntr
                                 WHERE ChEncntr.EncounterID = ChOrdEdu.ENCOUNTERID);
-- A language code of the Language list, as the hand-outs store it (capitals).
ALTER TABLE ChPatEdu ADD COLUMN PATIENTEDUCATIONLANG TEXT NOT NULL DEFAULT 'ENG'
    CHECK (length(PATIENTEDUCATIONLANG) <= 3);

CREATE TABLE AppLang (
    LANGUAGEID TEXT PRIMARY KEY,
    LANGUAGENAME TEXT NOT NULL
);
INSERT INTO AppLang (LANGUAGEID, LANGUAGENAME) VALUES
    ('ENG', 'English'),
    ('SPA', 'Spanish');

-- LINKID1 the hand-out; LINKID2 what it is linked to by LINKTYPE: a diagnosis code ('D'), a
-- procedure code ('P'), a drug ID ('M') or a lab test ID ('L').
CREATE TABLE CrossRef (
    CROSSREFERENCEID TEXT PRIMARY KEY CHECK (length(CROSSREFERENCEID) <= 32),
    CROSSREFERENCETYPE TEXT NOT NULL DEFAULT 'P' CHECK (length(CROSSREFERENCETYPE) = 1),
    LINKID1 TEXT NOT NULL CHECK (length(LINKID1) <= 32),
    LINKID2 TEXT NOT NULL CHECK (length(LINKID2) <= 32),
    LINKTYPE TEXT NOT NULL CHECK (LINKTYPE IN ('D', 'P', 'M', 'L'))
);
CREATE INDEX CrossRefLink1 ON CrossRef (CROSSREFERENCETYPE, LINKID1);
CREATE INDEX CrossRefLink2 ON CrossRef (CROSSREFERENCETYPE, LINKTYPE, LINKID2);

INSERT OR IGNORE INTO SchemaTables (TableName, DataID) VALUES
    ('ChOrdEdu', 'Patient Education');
