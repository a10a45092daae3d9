-- What the 837 writer needs of the demo practice, applied after Demo/claims.sql: the doctors'
-- tax numbers and taxonomy codes (their NPIs are Luhn-valid with the 80840 prefix), the main
-- location's nine-digit ZIP code, the payers' place-of-service codes and State Medicaid's payor
-- ID at the clearinghouse, diagnoses on the ready claims' visits, and a dental visit of Adam's
-- (12) on 10/03/2022 - one composite filling on tooth 14, surfaces M, O and D - whose claim
-- waits for the paper profile with his other one. Money in ten-thousandths, dates as day
-- numbers. Statements end with ";" at the end of a line.
UPDATE Doctors SET NPINUMBER = '1306849450', TAXNUMBER = '37-1234567', ISSOCIALSECURITY = 'F',
    TAXONOMYCODE = '207Q00000X', TAXONOMYCODEGROUP = '207Q00000X' WHERE DoctorID = 1;
UPDATE Doctors SET NPINUMBER = '1467503227', TAXNUMBER = '37-7654321', ISSOCIALSECURITY = 'F',
    TAXONOMYCODE = '207R00000X', TAXONOMYCODEGROUP = '207R00000X' WHERE DoctorID = 2;

UPDATE Locations SET ZIPCODE = '627010400' WHERE LOCATIONID = 1;

UPDATE InsComp SET EMCPOSCODECOLLECTIONID = 1 WHERE EMCPOSCODECOLLECTIONID IS NULL;
INSERT INTO INSPAYORIDSLINK (INSURANCEID, INSURANCEPAYORID, PAYORID) VALUES
    (2, '5D8A2C71E0B34F6A9C1D2E3F40516273', 'SKIL0');

UPDATE Visits SET DiagnosisCodeID1 = 1, VisitType = 'M' WHERE VisitID IN (1102, 4631);
UPDATE Treatmnt SET Diagnosis1 = 1 WHERE TreatmentID IN (1102, 4631);
UPDATE Treatmnt SET ProcedureCodeID = 8 WHERE TreatmentID = 4631 AND ProcedureCodeID IS NULL;

INSERT INTO ProcCode (ProcedureCodeID, ProcedureCode, ProcedureCodeName, DefaultPrice, Cost,
                      ClaimByDefault) VALUES
    (4691, 'D2392', 'Resin-based composite, two surfaces, posterior', 1450000, 0, 'T');
INSERT INTO ProcPOS (ProcedureCodeID, POSCodeCollectionID, POSCodeID) VALUES (4691, 1, 5);

INSERT INTO Visits (VisitID, PatientID, VisitStartDate, VisitRespType, VisitType) VALUES
    (4691, 12, julianday('2022-10-03') - 2415018.5, 'I', 'D');

INSERT INTO Treatmnt (TreatmentID, VisitID, StartDate, EndDate, ProcedureCodeID, Quantity, Price,
                      Claim, Tooth, Surface, OralCavity) VALUES
    (4691, 4691, julianday('2022-10-03') - 2415018.5, julianday('2022-10-03') - 2415018.5, 4691,
     1, 1450000, 'T', '14', 'MOD', '1');

INSERT INTO PatClaim (PatientClaimID, InsuranceOrderID, ClaimStatus, CorrectedClaim,
                      VoidedClaim) VALUES
    (4691, 1, 'R', 'F', 'F');

INSERT INTO Trans (TransactionID, TransactionType, PatientID, TransactionDate,
                   LinkedTransactionID, DetailID, TransactionAmount, DoctorID, LocationID,
                   PostStatus, HasComments, UserID) VALUES
    (4691, 'V', 12, julianday('2022-10-03') - 2415018.5, 0, 4691, 1450000, 2, 1, 'P', 'F', 1),
    (4692, 'I', 12, julianday('2022-10-04') - 2415018.5, 4691, 4691, -1450000, 2, 1, 'P', 'F', 1);

INSERT INTO SubTrans (SubTransactionID, TransactionID, TransactionType, DetailID,
                      LinkedSubTransactionID, SubTransactionAmount, SubTransactionDate) VALUES
    (4691, 4691, 'V', 4691, 0, 1450000, julianday('2022-10-03') - 2415018.5),
    (4692, 4692, 'I', 0, 4691, -1450000, julianday('2022-10-04') - 2415018.5);

INSERT INTO SubTPaid (SubTransactionID, PatientOwes, InsuranceOwes, EmployerOwes,
                      InsuranceOrderID, AgingDate) VALUES
    (4691, 0, 1450000, 0, 1, julianday('2022-10-03') - 2415018.5);

INSERT INTO TranPaid (TransactionID, PatientOwes, InsuranceOwes, EmployerOwes) VALUES
    (4691, 0, 1450000, 0);
