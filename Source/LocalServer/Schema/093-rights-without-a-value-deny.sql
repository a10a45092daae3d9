-- The server denies what no value grants, for every key it checks (the execute bit included):
-- a group that was never given a value for a key holds nothing of it, whatever default the
-- clients register. The groups that exist now keep what those defaults gave them for the keys
-- the server checks, except signing and unsigning encounters: an administrator gives those to
-- the groups of the providers who sign.
INSERT OR IGNORE INTO GroupPermissions (GroupID, PermissionKey, PermissionValue)
WITH Defaults (PermissionKey, PermissionValue) AS (VALUES
    ('Contacts', 15), ('DROPDOWN', 15), ('Data Mining Criteria', 15), ('Data Mining Result', 15),
    ('Diagnosis Codes', 15), ('ELIGREQ', 15), ('EMPLOYERS', 15), ('FEESCHEDULES', 15),
    ('Facilites', 15), ('IMGREPFOLDER', 15), ('Insurance Groups', 15),
    ('Insurance Companies', 15), ('Locations', 15), ('Mail Merge Templates', 15),
    ('PATIENTMESSAGE', 15), ('PAYORIDGROUP', 15), ('PHARMACYMASTER', 15), ('POS Codes', 15),
    ('TOS Codes', 15), ('PatientPharmacy', 15), ('Patients', 15), ('PATIENTCLASS', 15),
    ('PATIENTREFERRALSOURCE', 15), ('Pharmacies', 15), ('Procedure Codes', 15),
    ('Procedure Types', 15), ('Providers', 15), ('REFERRALLOCATION', 15),
    ('Referral Doctors', 15), ('Superbills - Add/Edit', 15), ('Units of Measure', 15),
    ('WEBCONNECTOR', 15), ('WEBPATIENT', 15), ('ZOLTWORKFLOWITEM', 15), ('Zipcodes', 15),
    ('Patient Alerts', 15), ('ENCMMSELECTCRITERIA', 15), ('Encounters', 15),
    ('Patient Education', 15), ('CHAT', 17), ('ELIGIBILITYRESPONSE', 17))
SELECT g.GroupID, d.PermissionKey, d.PermissionValue FROM UserGroups g, Defaults d
WHERE g.IsAdministrator = 0;
