-- A patient's allergy reviews: who reviewed them when, and whether the patient then had no known
-- drug allergies (NKDA 'T' or 'Y', any case).
CREATE TABLE ChAlrgUp (
    ALLERGYUPDATEID TEXT PRIMARY KEY,
    PATIENTID INTEGER NOT NULL,
    ALLERGYUPDATEDATE DATE,
    NKDA TEXT CHECK (length(NKDA) <= 1),
    USERID INTEGER
);
CREATE INDEX ChAlrgUpPatient ON ChAlrgUp (PATIENTID);
