-- What the visit audit reports show (Visit Detail, Visits per Insurance, Diagnosis and
-- Procedures by Patient), applied after Demo/top-reports.sql: the visits of
-- Demo/billing-reports.sql get diagnoses and lines that point at them, a prior authorization and
-- a modifier; Dana's visit (no policy in force: "Uninsured") started two days before it was
-- entered, is related to an accident and has a tooth and surface. Dates as day numbers.
-- Statements end with ";" at the end of a line.
UPDATE Visits SET DiagnosisCodeID1 = 306, DiagnosisCodeID2 = 304, DiagnosisCodeID4 = 307,
                  PriorAuthorizationNumber = 'PA-55120'
    WHERE VisitID = 2501;
UPDATE Treatmnt SET Diagnosis1 = 1, Diagnosis4 = 1, ProcedureCodeModifier1 = '25'
    WHERE TreatmentID = 2501;
UPDATE Treatmnt SET Diagnosis2 = 1 WHERE TreatmentID IN (2502, 2503);
UPDATE Visits SET DiagnosisCodeID1 = 306, DiagnosisCodeID2 = 304, ConditionRelatedTo = 'O',
                  ConditionRelatedToDate = julianday('now', 'localtime', 'start of day',
                                                     '-78 days') - 2415018.5,
                  ConditionRelatedToState = 'IL',
                  VisitStartDate = julianday('now', 'localtime', 'start of day', '-77 days')
                                   - 2415018.5
    WHERE VisitID = 2503;
UPDATE Treatmnt SET Diagnosis1 = 1, Diagnosis2 = 1, Tooth = '14', Surface = 'MO'
    WHERE TreatmentID = 2507;
UPDATE Visits SET DiagnosisCodeID1 = 307 WHERE VisitID = 2506;
UPDATE Treatmnt SET Diagnosis1 = 1 WHERE TreatmentID IN (2510, 2511);
