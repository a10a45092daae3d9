-- Claims ready to send, applied after Demo/account.sql. Adam (12) had a visit on 09/19/2022 with
-- one procedure of 75.00, billed to his State Medicaid policy: its claim waits for the paper
-- profile, as the insurer has no electronic one. Thomas's (5) claim 1103 at Medicare, which has
-- one, waits for the electronic profile. The owed figures are the ones the accounting update
-- computes. Money in ten-thousandths, dates as day numbers. Statements end with ";" at the end
-- of a line.
INSERT INTO Visits (VisitID, PatientID, VisitStartDate, VisitRespType) VALUES
    (4631, 12, julianday('2022-09-19') - 2415018.5, 'I');

INSERT INTO Treatmnt (TreatmentID, VisitID, StartDate, Quantity, Price, Claim) VALUES
    (4631, 4631, julianday('2022-09-19') - 2415018.5, 1, 750000, 'T');

INSERT INTO PatClaim (PatientClaimID, InsuranceOrderID, ClaimStatus, CorrectedClaim,
                      VoidedClaim) VALUES
    (4631, 1, 'R', 'F', 'F');

INSERT INTO Trans (TransactionID, TransactionType, PatientID, TransactionDate,
                   LinkedTransactionID, DetailID, TransactionAmount, DoctorID, LocationID,
                   PostStatus, HasComments, UserID) VALUES
    (4631, 'V', 12, julianday('2022-09-19') - 2415018.5, 0, 4631, 750000, 2, 1, 'P', 'F', 1),
    (4632, 'I', 12, julianday('2022-09-20') - 2415018.5, 4631, 4631, -750000, 2, 1, 'P', 'F', 1);

INSERT INTO SubTrans (SubTransactionID, TransactionID, TransactionType, DetailID,
                      LinkedSubTransactionID, SubTransactionAmount, SubTransactionDate) VALUES
    (4631, 4631, 'V', 4631, 0, 750000, julianday('2022-09-19') - 2415018.5),
    (4632, 4632, 'I', 0, 4631, -750000, julianday('2022-09-20') - 2415018.5);

INSERT INTO SubTPaid (SubTransactionID, PatientOwes, InsuranceOwes, EmployerOwes,
                      InsuranceOrderID, AgingDate) VALUES
    (4631, 0, 750000, 0, 1, julianday('2022-09-19') - 2415018.5);

INSERT INTO TranPaid (TransactionID, PatientOwes, InsuranceOwes, EmployerOwes) VALUES
    (4631, 0, 750000, 0);
