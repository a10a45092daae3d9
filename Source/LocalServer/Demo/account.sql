-- Thomas Brennan's (5) account, applied after Demo/accounting.sql: two visits and a fee, with
-- claims in every status (one corrected, one voided), a payment by his insurance, an
-- adjustment with a comment and a write-off under the first visit, a write-off and a check not
-- applied to any charge. The first visit is locked. Money in ten-thousandths, dates as day
-- numbers. Statements end with ";" at the end of a line.
-- The visits name no billing provider (their transactions do), so the practice's measures and
-- stored balances stay as the other demo scripts make them.
INSERT INTO Visits (VisitID, PatientID, VisitStartDate, VisitRespType) VALUES
    (1101, 5, julianday('2024-04-08') - 2415018.5, 'I'),
    (1102, 5, julianday('2024-06-17') - 2415018.5, 'I');

INSERT INTO Treatmnt (TreatmentID, VisitID, StartDate, Quantity, Price, Claim) VALUES
    (1101, 1101, julianday('2024-04-08') - 2415018.5, 1, 1500000, 'T'),
    (1102, 1102, julianday('2024-06-17') - 2415018.5, 1, 950000, 'T');

INSERT INTO PatClaim (PatientClaimID, InsuranceOrderID, ClaimStatus, CorrectedClaim,
                      VoidedClaim) VALUES
    (1101, 1, 'C', 'F', 'T'),
    (1102, 1, 'S', 'T', 'F'),
    (1103, 1, 'R', 'F', 'F'),
    (1104, 1, 'H', 'F', 'F');

INSERT INTO Payments (PaymentID, PaymentDate, PaymentType, PaymentNumber, PaymentCheckDate,
                      PaymentAmount, PaidBy, PaidByID, UnappliedAmount) VALUES
    (1101, julianday('2024-05-06') - 2415018.5, 'I', 'EFT-88120',
     julianday('2024-05-03') - 2415018.5, 900000, 'C', 1, 0),
    (1102, julianday('2024-07-01') - 2415018.5, 'H', '2210', julianday('2024-06-28') - 2415018.5,
     400000, 'P', 5, 400000);

INSERT INTO Adjstmnt (AdjustmentID, AdjustmentDescription) VALUES
    (1101, 'Contractual adjustment');

INSERT INTO WriteOff (WriteOffID, WriteOffType, WriteOffDescription) VALUES
    (1101, 'S', 'Small balance'),
    (1102, 'D', 'Courtesy discount');

INSERT INTO MiscChrg (MiscChargeID, MiscChargeDescription) VALUES
    (1101, 'Missed appointment fee');

INSERT INTO Trans (TransactionID, TransactionType, PatientID, TransactionDate,
                   LinkedTransactionID, DetailID, TransactionAmount, DoctorID, LocationID,
                   PostStatus, HasComments, UserID, TransactionLocked) VALUES
    (1101, 'V', 5, julianday('2024-04-08') - 2415018.5, 0, 1101, 1500000, 1, 1, 'P', 'F', 1, 'T'),
    (1102, 'I', 5, julianday('2024-04-09') - 2415018.5, 1101, 1101, -1500000, 1, 1, 'P', 'F', 1, 'F'),
    (1103, 'I', 5, julianday('2024-04-20') - 2415018.5, 1101, 1102, -1500000, 1, 1, 'P', 'F', 1, 'F'),
    (1104, 'P', 5, julianday('2024-05-06') - 2415018.5, 1101, 1101, -900000, 1, 1, 'P', 'F', 1, 'F'),
    (1105, 'A', 5, julianday('2024-05-06') - 2415018.5, 1101, 1101, -450000, 1, 1, 'P', 'T', 1, 'F'),
    (1106, 'W', 5, julianday('2024-05-20') - 2415018.5, 1101, 1101, -50000, 1, 1, 'P', 'F', 1, 'F'),
    (1107, 'V', 5, julianday('2024-06-17') - 2415018.5, 0, 1102, 950000, 2, 1, 'P', 'F', 1, 'F'),
    (1108, 'I', 5, julianday('2024-06-18') - 2415018.5, 1107, 1103, -950000, 2, 1, 'P', 'F', 1, 'F'),
    (1109, 'I', 5, julianday('2024-06-18') - 2415018.5, 1107, 1104, -950000, 2, 1, 'P', 'F', 1, 'F'),
    (1110, 'B', 5, julianday('2024-06-24') - 2415018.5, 0, 1101, 250000, 2, 1, 'P', 'F', 1, 'F'),
    (1111, 'W', 5, julianday('2024-03-15') - 2415018.5, 0, 1102, -100000, 1, 1, 'P', 'F', 1, 'F'),
    (1112, 'P', 5, julianday('2024-07-01') - 2415018.5, 0, 1102, -400000, 2, 1, 'P', 'F', 1, 'F');

INSERT INTO SubTrans (SubTransactionID, TransactionID, TransactionType, DetailID,
                      LinkedSubTransactionID, SubTransactionAmount, SubTransactionDate) VALUES
    (1101, 1101, 'V', 1101, 0, 1500000, julianday('2024-04-08') - 2415018.5),
    (1102, 1104, 'P', 0, 1101, -900000, julianday('2024-05-06') - 2415018.5),
    (1103, 1105, 'A', 0, 1101, -450000, julianday('2024-05-06') - 2415018.5),
    (1104, 1106, 'W', 0, 1101, -50000, julianday('2024-05-20') - 2415018.5),
    (1105, 1107, 'V', 1102, 0, 950000, julianday('2024-06-17') - 2415018.5),
    (1106, 1108, 'I', 0, 1105, -950000, julianday('2024-06-18') - 2415018.5);

INSERT INTO SubTPaid (SubTransactionID, PatientOwes, InsuranceOwes, EmployerOwes,
                      InsuranceOrderID, AgingDate) VALUES
    (1101, 100000, 0, 0, 1, julianday('2024-04-08') - 2415018.5),
    (1105, 0, 950000, 0, 1, julianday('2024-06-17') - 2415018.5);

INSERT INTO TranPaid (TransactionID, PatientOwes, InsuranceOwes, EmployerOwes) VALUES
    (1101, 100000, 0, 0),
    (1107, 0, 950000, 0),
    (1110, 250000, 0, 0);
