-- What the Collection and Credit Balance reports and the estimate printout show, applied after
-- Demo/billing-reports.sql. Money in ten-thousandths, dates as day numbers. Statements end with
-- ";" at the end of a line.
--
-- Claims: Marco's visit 1 (already claimed to Prairie Mutual, claim 4) has its filings in
-- Demo/billing-history.sql; Leo's first visit 2501 claimed to Prairie Mutual (5301, filed electronically) and
-- claimed again after a denial (5302, corrected, filed on paper); Leo's visit 2502 claimed to his
-- secondary company, Lakeside (5303), so that the Alvarez family owes two companies. Margaret's
-- visit 2505 was only ever on a statement (no filing of a claim). Thomas Brennan is sent to
-- collections beside Margaret. Ruth overpaid a records fee (5304) by 10.00: a credit beside her
-- unapplied cash. Leo's estimate 5306 has three lines, one of them pointing at a treatment line
-- that was removed.
UPDATE Patients SET SentToCollections = 'T' WHERE PatientID = 5;

INSERT INTO PatClaim (PatientClaimID, InsuranceOrderID, ClaimStatus, CorrectedClaim) VALUES
    (5301, 1, 'S', 'F'),
    (5302, 1, 'S', 'T'),
    (5303, 2, 'S', 'F');

INSERT INTO Trans (TransactionID, TransactionType, PatientID, TransactionDate,
                   LinkedTransactionID, DetailID, TransactionAmount, DoctorID, LocationID,
                   PostStatus, HasComments, UserID) VALUES
    (5301, 'I', 4, julianday('now', 'localtime', 'start of day', '-120 days') - 2415018.5, 2501,
     5301, -600000, 1, 1, 'P', 'F', 1),
    (5302, 'I', 4, julianday('now', 'localtime', 'start of day', '-60 days') - 2415018.5, 2501,
     5302, -600000, 1, 1, 'P', 'F', 1),
    (5303, 'I', 4, julianday('now', 'localtime', 'start of day', '+1 day') - 2415018.5, 2502,
     5303, -550000, 1, 1, 'P', 'F', 1),
    (5304, 'B', 11, julianday('now', 'localtime', 'start of day', '-40 days') - 2415018.5, 0, 1,
     250000, 2, 1, 'P', 'F', 1),
    (5305, 'P', 11, julianday('now', 'localtime', 'start of day', '-40 days') - 2415018.5, 5304,
     5301, -350000, 2, 1, 'P', 'F', 1),
    (5306, 'V', 4, julianday('now', 'localtime', 'start of day', '-5 days') - 2415018.5, 0, 5306,
     3250000, 1, 1, 'N', 'F', 1);

INSERT INTO Payments (PaymentID, PaymentDate, PaymentType, PaymentNumber, PaymentAmount,
                      PaidBy, PaidByID, UnappliedAmount) VALUES
    (5301, julianday('now', 'localtime', 'start of day', '-40 days') - 2415018.5, 'H', '2290',
     350000, 'P', 11, 0);

INSERT INTO TranPaid (TransactionID, PatientOwes, InsuranceOwes, EmployerOwes) VALUES
    (5304, -100000, 0, 0);

INSERT INTO Visits (VisitID, PatientID, VisitStartDate, VisitRespType) VALUES
    (5306, 4, julianday('now', 'localtime', 'start of day', '-5 days') - 2415018.5, 'I');

INSERT INTO Treatmnt (TreatmentID, VisitID, StartDate, ProcedureCodeID, Quantity, Price,
                      Claim) VALUES
    (5306, 5306, julianday('now', 'localtime', 'start of day', '-5 days') - 2415018.5, 2, 1,
     1500000, 'T'),
    (5307, 5306, julianday('now', 'localtime', 'start of day', '-5 days') - 2415018.5, 3, 2,
     500000, 'T');

INSERT INTO SubTrans (SubTransactionID, TransactionID, TransactionType, DetailID,
                      LinkedSubTransactionID, SubTransactionAmount, SubTransactionDate) VALUES
    (5306, 5306, 'V', 5306, 0, 1500000,
     julianday('now', 'localtime', 'start of day', '-5 days') - 2415018.5),
    (5307, 5306, 'V', 5308, 0, 750000,
     julianday('now', 'localtime', 'start of day', '-5 days') - 2415018.5),
    (5308, 5306, 'V', 5307, 0, 1000000,
     julianday('now', 'localtime', 'start of day', '-5 days') - 2415018.5);

INSERT INTO BillHist (BillingHistoryID, BillingHistoryDate, BillingHistoryTime,
                      BillingHistoryType, BatchStatus) VALUES
    ('C0A1E000000000000000000000005302',
     julianday('now', 'localtime', 'start of day', '-120 days') - 2415018.5, 0.375, 'E', 'R'),
    ('C0A1E000000000000000000000005303',
     julianday('now', 'localtime', 'start of day', '-60 days') - 2415018.5, 0.6, 'P', NULL),
    ('C0A1E000000000000000000000005304',
     julianday('now', 'localtime', 'start of day', '-30 days') - 2415018.5, 0.5, 'S', NULL);

INSERT INTO BillHDt (BillingHistoryDetailID, BillingHistoryID, PatientID, TransactionID,
                     SubTransactionID, PatientClaimID) VALUES
    ('C0A1D000000000000000000000005302', 'C0A1E000000000000000000000005302', 4, 2501, 0,
     5301),
    ('C0A1D000000000000000000000005303', 'C0A1E000000000000000000000005303', 4, 2501, 0,
     5302),
    ('C0A1D000000000000000000000005304', 'C0A1E000000000000000000000005304', 6, 2505, 0,
     NULL);
