-- What the visit editor bills with: fourteen billable diagnosis codes (the demo's only rows of
-- their codes) and Marco Alvarez (1) on the standard fee schedule. Dates are day numbers.
INSERT INTO DiagCode (DiagnosisCodeID, DiagnosisCode, DiagnosisCodeName, CodeType,
                      DiagnosisCodeBillable, DiagnosisCodeInactive) VALUES
    (301, 'R50.9', 'Fever, unspecified', '10', 'T', 'F'),
    (302, 'R53.83', 'Other fatigue', '10', 'T', 'F'),
    (303, 'R42', 'Dizziness and giddiness', '10', 'T', 'F'),
    (304, 'R11.0', 'Nausea', '10', 'T', 'F'),
    (305, 'R19.7', 'Diarrhea, unspecified', '10', 'T', 'F'),
    (306, 'M25.561', 'Pain in right knee', '10', 'T', 'F'),
    (307, 'M54.2', 'Cervicalgia', '10', 'T', 'F'),
    (308, 'J30.9', 'Allergic rhinitis, unspecified', '10', 'T', 'F'),
    (309, 'L70.0', 'Acne vulgaris', '10', 'T', 'F'),
    (310, 'B35.1', 'Tinea unguium', '10', 'T', 'F'),
    (311, 'H52.4', 'Presbyopia', '10', 'T', 'F'),
    (312, 'E55.9', 'Vitamin D deficiency, unspecified', '10', 'T', 'F'),
    (313, 'Z71.3', 'Dietary counseling and surveillance', '10', 'T', 'F'),
    (314, 'Z13.1', 'Encounter for screening for diabetes mellitus', '10', 'T', 'F');

UPDATE Patients SET FeeScheduleID = 1 WHERE PatientID = 1;
