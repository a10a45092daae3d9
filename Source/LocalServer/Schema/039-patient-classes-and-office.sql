-- Patient classes are keyed by 32-digit GUID text, as patients refer to them and as the
-- class editor makes new ones. The numbered table stays, renamed, with its rows; the classes
-- move over with their numbers as text.
ALTER TABLE PatClass RENAME TO PatClassNumbered;
CREATE TABLE PatClass (
    PatientClassID TEXT PRIMARY KEY CHECK (length(PatientClassID) <= 32),
    PatientClassName TEXT NOT NULL CHECK (length(PatientClassName) <= 30)
);
INSERT INTO PatClass (PatientClassID, PatientClassName)
    SELECT CAST(PatientClassID AS TEXT), PatientClassName FROM PatClassNumbered;

-- Their changes raise the events that the editors and managers of each follow.
INSERT OR IGNORE INTO SchemaTables (TableName, DataID) VALUES
    ('PatClass', 'PATIENTCLASS'),
    ('PATREFSRC', 'PATIENTREFERRALSOURCE'),
    ('ProvNumT', 'PROVIDERNUMBERTYPES');

-- An office stored anew counts as saved, as an updated one does.
CREATE TRIGGER OfficeVerifiedOnInsert AFTER INSERT ON Office
BEGIN
    UPDATE InitialSetupSteps SET IsComplete = 1 WHERE PlugInID = 'VERIFYOFFICEINFO';
END;
