-- A removed allergy keeps its row: the day it was removed and the user who removed it.
ALTER TABLE CHALRG ADD COLUMN REMOVEDATE DATE;
ALTER TABLE CHALRG ADD COLUMN REMOVEUSERID INTEGER;
-- The time of day of the last review, beside its date.
ALTER TABLE ChAlrgUp ADD COLUMN ALLERGYUPDATETIME TIME;

-- An allergy belongs to a patient on file.
CREATE TRIGGER ChAlrgPatientInsert BEFORE INSERT ON CHALRG
WHEN NOT EXISTS (SELECT 1 FROM Patients WHERE PatientID = NEW.PATIENTID)
BEGIN SELECT RAISE(ABORT, 'The allergy''s patient does not exist.'); END;

CREATE TRIGGER ChAlrgPatientUpdate BEFORE UPDATE OF PATIENTID ON CHALRG
WHEN NOT EXISTS (SELECT 1 FROM Patients WHERE PatientID = NEW.PATIENTID)
BEGIN SELECT RAISE(ABORT, 'The allergy''s patient does not exist.'); END;

-- "No known drug allergies" and a drug allergy on the list contradict each other, whoever writes
-- the rows: the flag is refused while an active drug allergy is listed, and listing one clears
-- the flag in the same transaction. NKDA is true as 'T' or 'Y' in any case.
CREATE TRIGGER ChAlrgUpNKDAInsert BEFORE INSERT ON ChAlrgUp
WHEN upper(substr(coalesce(NEW.NKDA, ''), 1, 1)) IN ('T', 'Y')
 AND EXISTS (SELECT 1 FROM CHALRG WHERE PATIENTID = NEW.PATIENTID AND ALLERGYTYPE = 'D'
             AND ALLERGYINACTIVE = 'F')
BEGIN SELECT RAISE(ABORT, 'This patient has at least one drug allergy listed.  Please remove their drug allergies then select ''NKDA'' again.'); END;

CREATE TRIGGER ChAlrgUpNKDAUpdate BEFORE UPDATE OF NKDA, PATIENTID ON ChAlrgUp
WHEN upper(substr(coalesce(NEW.NKDA, ''), 1, 1)) IN ('T', 'Y')
 AND EXISTS (SELECT 1 FROM CHALRG WHERE PATIENTID = NEW.PATIENTID AND ALLERGYTYPE = 'D'
             AND ALLERGYINACTIVE = 'F')
BEGIN SELECT RAISE(ABORT, 'This patient has at least one drug allergy listed.  Please remove their drug allergies then select ''NKDA'' again.'); END;

CREATE TRIGGER ChAlrgDrugInsertClearsNKDA AFTER INSERT ON CHALRG
WHEN NEW.ALLERGYTYPE = 'D' AND NEW.ALLERGYINACTIVE = 'F'
BEGIN
    UPDATE ChAlrgUp SET NKDA = 'F' WHERE PATIENTID = NEW.PATIENTID
        AND upper(substr(coalesce(NKDA, ''), 1, 1)) IN ('T', 'Y');
END;

CREATE TRIGGER ChAlrgDrugUpdateClearsNKDA AFTER UPDATE OF ALLERGYTYPE, ALLERGYINACTIVE, PATIENTID
ON CHALRG
WHEN NEW.ALLERGYTYPE = 'D' AND NEW.ALLERGYINACTIVE = 'F'
BEGIN
    UPDATE ChAlrgUp SET NKDA = 'F' WHERE PATIENTID = NEW.PATIENTID
        AND upper(substr(coalesce(NKDA, ''), 1, 1)) IN ('T', 'Y');
END;

-- A patient has one review row: the windows read the first they find.
CREATE TRIGGER ChAlrgUpOnePerPatient BEFORE INSERT ON ChAlrgUp
WHEN EXISTS (SELECT 1 FROM ChAlrgUp WHERE PATIENTID = NEW.PATIENTID)
BEGIN SELECT RAISE(ABORT, 'The patient''s allergies have a review already.'); END;

-- A flag stored against a drug allergy listed before these rules said what is not so.
UPDATE ChAlrgUp SET NKDA = 'F'
WHERE upper(substr(coalesce(NKDA, ''), 1, 1)) IN ('T', 'Y')
  AND EXISTS (SELECT 1 FROM CHALRG WHERE CHALRG.PATIENTID = ChAlrgUp.PATIENTID
              AND ALLERGYTYPE = 'D' AND ALLERGYINACTIVE = 'F');
