-- The demo practice's providers, charges and payments, applied after Demo/patients.sql (whose
-- transactions 1 and 2 this completes). The owed figures are the ones the accounting update
-- computes, so recomputing a demo charge changes nothing. Money in ten-thousandths, dates as
-- day numbers. Statements end with ";" at the end of a line.
--
-- Marco (1): visit 1 on 02/12/2024 with two procedures, 120.00 and 80.00, both billed to his
-- primary insurance; a copay of 20.00 by check on the second; the primary claim of 180.00 is
-- sent. Ruth (11): 50.00 cash not yet applied to a charge. Linda (7): a records fee of 35.00.
-- Priya (10): an employer visit of 90.00 billed to her employer.
INSERT INTO Doctors (DoctorID, FirstName, MiddleName, LastName, NAMESUFFIX) VALUES
    (1, 'Helen', 'R', 'Whitfield', 'MD'),
    (2, 'Samuel', '', 'Okoye', 'DO');

INSERT INTO Visits (VisitID, PatientID, VisitStartDate, VisitRespType, BILLINGDOCTORID) VALUES
    (1, 1, julianday('2024-02-12') - 2415018.5, 'I', 1),
    (2, 10, julianday('2024-01-15') - 2415018.5, 'E', 2);

INSERT INTO Treatmnt (TreatmentID, VisitID, StartDate, Quantity, Price, Claim) VALUES
    (1, 1, julianday('2024-02-12') - 2415018.5, 1, 1200000, 'T'),
    (2, 1, julianday('2024-02-12') - 2415018.5, 1, 800000, 'T'),
    (3, 2, julianday('2024-01-15') - 2415018.5, 1, 900000, 'F');

INSERT INTO Payments (PaymentID, PaymentDate, PaymentType, PaymentNumber, PaymentAmount,
                      PaidBy, PaidByID, UnappliedAmount) VALUES
    (1, julianday('2024-02-12') - 2415018.5, 'H', '1043', 200000, 'P', 1, 0),
    (2, julianday('2024-03-01') - 2415018.5, 'S', '', 500000, 'P', 11, 500000);

INSERT INTO MiscChrg (MiscChargeID, MiscChargeDescription) VALUES
    (1, 'Copy of medical records');

INSERT INTO PatClaim (PatientClaimID, InsuranceOrderID, ClaimStatus, CorrectedClaim) VALUES
    (1, 1, 'S', 'F');

UPDATE Trans SET TransactionDate = julianday('2024-02-12') - 2415018.5, LinkedTransactionID = 0,
    DetailID = 1, TransactionAmount = 2000000, DoctorID = 1, LocationID = 1, PostStatus = 'P',
    UserID = 1
WHERE TransactionID = 1;
UPDATE Trans SET TransactionDate = julianday('2024-03-01') - 2415018.5, LinkedTransactionID = 0,
    DetailID = 2, TransactionAmount = -500000, DoctorID = 1, LocationID = 1, PostStatus = 'P',
    UserID = 1
WHERE TransactionID = 2;

INSERT INTO Trans (TransactionID, TransactionType, PatientID, TransactionDate,
                   LinkedTransactionID, DetailID, TransactionAmount, DoctorID, LocationID,
                   PostStatus, HasComments, UserID) VALUES
    (3, 'P', 1, julianday('2024-02-12') - 2415018.5, 1, 1, -200000, 1, 1, 'P', 'F', 1),
    (4, 'I', 1, julianday('2024-02-13') - 2415018.5, 1, 1, -1800000, 1, 1, 'P', 'F', 1),
    (5, 'B', 7, julianday('2023-11-20') - 2415018.5, 0, 1, 350000, 2, 1, 'P', 'F', 1),
    (6, 'V', 10, julianday('2024-01-15') - 2415018.5, 0, 2, 900000, 2, 1, 'P', 'F', 1),
    (7, 'E', 10, julianday('2024-01-16') - 2415018.5, 6, 0, -900000, 2, 1, 'P', 'F', 1);

INSERT INTO SubTrans (SubTransactionID, TransactionID, TransactionType, DetailID,
                      LinkedSubTransactionID, SubTransactionAmount, SubTransactionDate) VALUES
    (1, 1, 'V', 1, 0, 1200000, julianday('2024-02-12') - 2415018.5),
    (2, 1, 'V', 2, 0, 800000, julianday('2024-02-12') - 2415018.5),
    (3, 3, 'P', 0, 2, -200000, julianday('2024-02-12') - 2415018.5),
    (4, 4, 'I', 0, 1, -1200000, julianday('2024-02-13') - 2415018.5),
    (5, 4, 'I', 0, 2, -600000, julianday('2024-02-13') - 2415018.5),
    (6, 6, 'V', 3, 0, 900000, julianday('2024-01-15') - 2415018.5),
    (7, 7, 'E', 0, 6, -900000, julianday('2024-01-16') - 2415018.5);

INSERT INTO SubTPaid (SubTransactionID, PatientOwes, InsuranceOwes, EmployerOwes,
                      InsuranceOrderID, AgingDate) VALUES
    (1, 0, 1200000, 0, 1, julianday('2024-02-12') - 2415018.5),
    (2, 0, 600000, 0, 1, julianday('2024-02-12') - 2415018.5),
    (6, 0, 0, 900000, -1, julianday('2024-01-15') - 2415018.5);

INSERT INTO TranPaid (TransactionID, PatientOwes, InsuranceOwes, EmployerOwes) VALUES
    (1, 0, 1800000, 0),
    (5, 350000, 0, 0),
    (6, 0, 0, 900000);
