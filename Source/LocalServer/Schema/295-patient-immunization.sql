-- A patient's immunization registry settings: the current VFC eligibility ("0" to "6"), the
-- publicity code ("U", "A" to "L") and the protection code ("U", "P", "N") of the vaccine code
-- tables; one row per patient, made by the first save of the settings.

CREATE TABLE CHPATIENTIMMUNIZATION (
    PATIENTID INTEGER PRIMARY KEY REFERENCES Patients (PatientID),
    VFCELIGIBILITY TEXT,
    PUBLICITY TEXT,
    PROTECTION TEXT
);

INSERT OR IGNORE INTO SchemaTables (TableName, DataID) VALUES
    ('CHPATIENTIMMUNIZATION', 'PATIENTIMMUNIZATION');

-- The server checks these keys now: the groups that exist keep what the clients' defaults gave
-- them.
INSERT OR IGNORE INTO GroupPermissions (GroupID, PermissionKey, PermissionValue)
WITH Defaults (PermissionKey, PermissionValue) AS (VALUES
    ('PATIENTIMMUNIZATION', 15), ('VACCINATIONLIST', 15), ('ALBLUECARD', 17))
SELECT g.GroupID, d.PermissionKey, d.PermissionValue FROM UserGroups g, Defaults d
WHERE g.IsAdministrator = 0;
