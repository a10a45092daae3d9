-- The demo practice's billing library data, applied after Demo/accounting.sql: the procedures
-- and diagnoses of the demo visits, which the past procedures and diagnoses lists show, and the
-- NDC presets of the injectable drugs and vaccines. Statements end with ";" at the end of a line.
--
-- Marco (1), 02/12/2024: a moderate office visit and spirometry for his asthma, with a cough
-- and a sinusitis. Priya (10), 01/15/2024: a low-complexity visit for her hypertension.
UPDATE Treatmnt SET ProcedureCodeID = 9 WHERE TreatmentID = 1;
UPDATE Treatmnt SET ProcedureCodeID = 17 WHERE TreatmentID = 2;
UPDATE Treatmnt SET ProcedureCodeID = 8 WHERE TreatmentID = 3;
UPDATE Visits SET DiagnosisCodeID1 = 13, DiagnosisCodeID2 = 15, DiagnosisCodeID3 = 18
WHERE VisitID = 1;
UPDATE Visits SET DiagnosisCodeID1 = 6 WHERE VisitID = 2;

-- Unit prices in ten-thousandths of a dollar.
INSERT INTO PROCNDC (PROCEDURENDCID, PROCEDURECODEID, NDCNAME, NDCNUMBER, NDCQUANTITYQUAL,
                     NDCQUANTITY, NDCUNITPRICE) VALUES
    ('D1000000000000000000000000000001', 37, 'Dexamethasone 4 mg/mL vial', '63323016501', 'ML',
     1, 23500),
    ('D1000000000000000000000000000002', 37, 'Dexamethasone 10 mg/mL vial', '00641036721', 'ML',
     1, 41000),
    ('D1000000000000000000000000000003', 38, 'Cyanocobalamin 1000 mcg/mL', '00517003125', 'ML', 1,
     18500),
    ('D1000000000000000000000000000004', 14, 'Influenza vaccine 0.5 mL syringe', '49281042150',
     'UN', 1, 185000),
    ('D1000000000000000000000000000005', 15, 'Tdap vaccine 0.5 mL syringe', '58160084211', 'UN',
     1, 427500);
