-- What the billing reports show on any day the demo practice is opened, applied after
-- Demo/accounting.sql: charges of every age counted back from today (the aging report's five
-- buckets), one dated tomorrow, a credit, insurance owed with no policy in force, a
-- miscellaneous charge with insurance owed, a patient sent to collections, and today's
-- transactions of every kind for the daysheet: a visit paid in cash, by check, by credit card,
-- by insurance (EFT, check, card) and by an employer, an adjustment, a write-off, a records fee
-- and a check not yet applied. Providers 1 and 2. Money in ten-thousandths, dates as day
-- numbers. Statements end with ";" at the end of a line.
--
-- Leo (4, Prairie Mutual through his father): visit 2501 from 121 days ago, whose five lines
-- age from today to 121 days; visit 2502 dated tomorrow. Dana (9, whose policies ended in
-- 2021): visit 2503 with insurance owed and a credit line. Linda (7): fee 2504 with insurance
-- owed. Margaret (6, in collections): visit 2505 from 150 days ago. Noah (8): today's visit
-- 2506 and what paid it; Dana's check 2514 is unapplied.
UPDATE Patients SET SentToCollections = 'T' WHERE PatientID = 6;

INSERT INTO Visits (VisitID, PatientID, VisitStartDate, VisitRespType, ReferredByID,
                    FacilityID) VALUES
    (2501, 4, julianday('now', 'localtime', 'start of day', '-121 days') - 2415018.5, 'I', NULL,
     NULL),
    (2502, 4, julianday('now', 'localtime', 'start of day', '+1 day') - 2415018.5, 'I', NULL,
     NULL),
    (2503, 9, julianday('now', 'localtime', 'start of day', '-75 days') - 2415018.5, 'I', NULL,
     NULL),
    (2505, 6, julianday('now', 'localtime', 'start of day', '-150 days') - 2415018.5, 'I', NULL,
     NULL),
    (2506, 8, julianday('now', 'localtime', 'start of day') - 2415018.5, 'I', 2, 1);

INSERT INTO Treatmnt (TreatmentID, VisitID, StartDate, ProcedureCodeID, Quantity, Price,
                      Claim) VALUES
    (2501, 2501, julianday('now', 'localtime', 'start of day', '-121 days') - 2415018.5, 2, 1,
     1000000, 'T'),
    (2502, 2501, julianday('now', 'localtime', 'start of day', '-121 days') - 2415018.5, 3, 1,
     1000000, 'T'),
    (2503, 2501, julianday('now', 'localtime', 'start of day', '-121 days') - 2415018.5, 2, 1,
     1000000, 'T'),
    (2504, 2501, julianday('now', 'localtime', 'start of day', '-121 days') - 2415018.5, 3, 1,
     1000000, 'T'),
    (2505, 2501, julianday('now', 'localtime', 'start of day', '-121 days') - 2415018.5, 2, 1,
     1000000, 'T'),
    (2506, 2502, julianday('now', 'localtime', 'start of day', '+1 day') - 2415018.5, 2, 1,
     800000, 'T'),
    (2507, 2503, julianday('now', 'localtime', 'start of day', '-75 days') - 2415018.5, 3, 1,
     1200000, 'T'),
    (2508, 2503, julianday('now', 'localtime', 'start of day', '-75 days') - 2415018.5, 2, 1,
     0, 'F'),
    (2509, 2505, julianday('now', 'localtime', 'start of day', '-150 days') - 2415018.5, 3, 1,
     2000000, 'F'),
    (2510, 2506, julianday('now', 'localtime', 'start of day') - 2415018.5, 2, 1, 1200000, 'T'),
    (2511, 2506, julianday('now', 'localtime', 'start of day') - 2415018.5, 3, 1, 1100000, 'T');

INSERT INTO Payments (PaymentID, PaymentDate, PaymentType, PaymentNumber, PaymentAuthorization,
                      PaymentAmount, PaidBy, PaidByID, UnappliedAmount,
                      InsurancePaymentType) VALUES
    (2501, julianday('now', 'localtime', 'start of day') - 2415018.5, 'S', '', NULL, 100000,
     'P', 8, 0, NULL),
    (2502, julianday('now', 'localtime', 'start of day') - 2415018.5, 'H', '5512', NULL, 200000,
     'P', 8, 0, NULL),
    (2503, julianday('now', 'localtime', 'start of day') - 2415018.5, 'C', '4111111111111111',
     'A7Q2', 150000, 'P', 8, 0, NULL),
    (2504, julianday('now', 'localtime', 'start of day') - 2415018.5, 'I', 'EFT-20931', NULL,
     600000, 'C', 3, 0, 'E'),
    (2505, julianday('now', 'localtime', 'start of day') - 2415018.5, 'I', '778812', NULL,
     400000, 'C', 3, 0, 'H'),
    (2506, julianday('now', 'localtime', 'start of day') - 2415018.5, 'I', '5500', NULL, 250000,
     'C', 3, 0, 'C'),
    (2507, julianday('now', 'localtime', 'start of day') - 2415018.5, 'E', '', NULL, 50000, 'E',
     2, 0, NULL),
    (2508, julianday('now', 'localtime', 'start of day') - 2415018.5, 'H', '6001', NULL, 300000,
     'P', 9, 300000, NULL);

INSERT INTO Adjstmnt (AdjustmentID, AdjustmentDescription) VALUES
    (2501, 'Prompt-pay discount');

INSERT INTO WriteOff (WriteOffID, WriteOffType, WriteOffDescription) VALUES
    (2501, 'S', 'Small balance');

INSERT INTO MiscChrg (MiscChargeID, MiscChargeDescription) VALUES
    (2501, 'Form completion fee'),
    (2502, 'Copy of medical records');

INSERT INTO Trans (TransactionID, TransactionType, PatientID, TransactionDate,
                   LinkedTransactionID, DetailID, TransactionAmount, DoctorID, LocationID,
                   PostStatus, HasComments, UserID) VALUES
    (2501, 'V', 4, julianday('now', 'localtime', 'start of day', '-121 days') - 2415018.5, 0,
     2501, 5000000, 1, 1, 'P', 'F', 1),
    (2502, 'V', 4, julianday('now', 'localtime', 'start of day', '+1 day') - 2415018.5, 0, 2502,
     800000, 1, 1, 'P', 'F', 1),
    (2503, 'V', 9, julianday('now', 'localtime', 'start of day', '-75 days') - 2415018.5, 0,
     2503, 1200000, 2, 1, 'P', 'F', 1),
    (2504, 'B', 7, julianday('now', 'localtime', 'start of day', '-10 days') - 2415018.5, 0,
     2501, 420000, 2, 1, 'P', 'F', 1),
    (2505, 'V', 6, julianday('now', 'localtime', 'start of day', '-150 days') - 2415018.5, 0,
     2505, 2000000, 2, 1, 'P', 'F', 1),
    (2506, 'V', 8, julianday('now', 'localtime', 'start of day') - 2415018.5, 0, 2506, 2300000,
     2, 1, 'P', 'F', 1),
    (2507, 'P', 8, julianday('now', 'localtime', 'start of day') - 2415018.5, 2506, 2501,
     -100000, 2, 1, 'P', 'F', 1),
    (2508, 'P', 8, julianday('now', 'localtime', 'start of day') - 2415018.5, 2506, 2502,
     -200000, 2, 1, 'P', 'F', 1),
    (2509, 'P', 8, julianday('now', 'localtime', 'start of day') - 2415018.5, 2506, 2503,
     -150000, 2, 1, 'P', 'F', 1),
    (2510, 'P', 8, julianday('now', 'localtime', 'start of day') - 2415018.5, 2506, 2504,
     -600000, 2, 1, 'P', 'F', 1),
    (2511, 'P', 8, julianday('now', 'localtime', 'start of day') - 2415018.5, 2506, 2505,
     -400000, 2, 1, 'P', 'F', 1),
    (2512, 'P', 8, julianday('now', 'localtime', 'start of day') - 2415018.5, 2506, 2506,
     -250000, 2, 1, 'P', 'F', 1),
    (2513, 'P', 8, julianday('now', 'localtime', 'start of day') - 2415018.5, 2506, 2507,
     -50000, 2, 1, 'P', 'F', 1),
    (2514, 'P', 9, julianday('now', 'localtime', 'start of day') - 2415018.5, 0, 2508, -300000,
     2, 1, 'P', 'F', 1),
    (2515, 'A', 8, julianday('now', 'localtime', 'start of day') - 2415018.5, 2506, 2501,
     -50000, 2, 1, 'P', 'F', 1),
    (2516, 'W', 8, julianday('now', 'localtime', 'start of day') - 2415018.5, 2506, 2501,
     -75000, 2, 1, 'P', 'F', 1),
    (2517, 'B', 4, julianday('now', 'localtime', 'start of day') - 2415018.5, 0, 2502, 180000,
     1, 1, 'P', 'F', 1);

INSERT INTO SubTrans (SubTransactionID, TransactionID, TransactionType, DetailID,
                      LinkedSubTransactionID, SubTransactionAmount, SubTransactionDate) VALUES
    (2501, 2501, 'V', 2501, 0, 1000000,
     julianday('now', 'localtime', 'start of day', '-121 days') - 2415018.5),
    (2502, 2501, 'V', 2502, 0, 1000000,
     julianday('now', 'localtime', 'start of day', '-121 days') - 2415018.5),
    (2503, 2501, 'V', 2503, 0, 1000000,
     julianday('now', 'localtime', 'start of day', '-121 days') - 2415018.5),
    (2504, 2501, 'V', 2504, 0, 1000000,
     julianday('now', 'localtime', 'start of day', '-121 days') - 2415018.5),
    (2505, 2501, 'V', 2505, 0, 1000000,
     julianday('now', 'localtime', 'start of day', '-121 days') - 2415018.5),
    (2506, 2502, 'V', 2506, 0, 800000,
     julianday('now', 'localtime', 'start of day', '+1 day') - 2415018.5),
    (2507, 2503, 'V', 2507, 0, 1200000,
     julianday('now', 'localtime', 'start of day', '-75 days') - 2415018.5),
    (2508, 2503, 'V', 2508, 0, 0,
     julianday('now', 'localtime', 'start of day', '-75 days') - 2415018.5),
    (2509, 2505, 'V', 2509, 0, 2000000,
     julianday('now', 'localtime', 'start of day', '-150 days') - 2415018.5),
    (2510, 2506, 'V', 2510, 0, 1200000, julianday('now', 'localtime', 'start of day') - 2415018.5),
    (2511, 2506, 'V', 2511, 0, 1100000, julianday('now', 'localtime', 'start of day') - 2415018.5),
    (2512, 2507, 'P', 0, 2511, -100000, julianday('now', 'localtime', 'start of day') - 2415018.5),
    (2513, 2508, 'P', 0, 2511, -200000, julianday('now', 'localtime', 'start of day') - 2415018.5),
    (2514, 2509, 'P', 0, 2511, -150000, julianday('now', 'localtime', 'start of day') - 2415018.5),
    (2515, 2510, 'P', 0, 2510, -600000, julianday('now', 'localtime', 'start of day') - 2415018.5),
    (2516, 2511, 'P', 0, 2510, -400000, julianday('now', 'localtime', 'start of day') - 2415018.5),
    (2517, 2512, 'P', 0, 2510, -200000, julianday('now', 'localtime', 'start of day') - 2415018.5),
    (2518, 2512, 'P', 0, 2511, -50000, julianday('now', 'localtime', 'start of day') - 2415018.5),
    (2519, 2513, 'P', 0, 2511, -50000, julianday('now', 'localtime', 'start of day') - 2415018.5),
    (2520, 2515, 'A', 0, 2511, -50000, julianday('now', 'localtime', 'start of day') - 2415018.5),
    (2521, 2516, 'W', 0, 2511, -75000, julianday('now', 'localtime', 'start of day') - 2415018.5);

-- Leo's first visit: the lines' aging dates run today, 30, 31, 120 and 121 days back; the
-- first line also owes his insurance. Dana's second line is a credit.
INSERT INTO SubTPaid (SubTransactionID, PatientOwes, InsuranceOwes, EmployerOwes,
                      InsuranceOrderID, AgingDate) VALUES
    (2501, 100000, 600000, 0, 1, julianday('now', 'localtime', 'start of day') - 2415018.5),
    (2502, 200000, 0, 0, 1, julianday('now', 'localtime', 'start of day', '-30 days') - 2415018.5),
    (2503, 300000, 0, 0, 1, julianday('now', 'localtime', 'start of day', '-31 days') - 2415018.5),
    (2504, 400000, 0, 0, 1,
     julianday('now', 'localtime', 'start of day', '-120 days') - 2415018.5),
    (2505, 500000, 0, 0, 1,
     julianday('now', 'localtime', 'start of day', '-121 days') - 2415018.5),
    (2506, 250000, 550000, 0, 1,
     julianday('now', 'localtime', 'start of day', '+1 day') - 2415018.5),
    (2507, 200000, 850000, 0, 1,
     julianday('now', 'localtime', 'start of day', '-75 days') - 2415018.5),
    (2508, -150000, 0, 0, 1,
     julianday('now', 'localtime', 'start of day', '-75 days') - 2415018.5),
    (2509, 2000000, 0, 0, 1,
     julianday('now', 'localtime', 'start of day', '-150 days') - 2415018.5),
    (2510, 0, 0, 0, 1, julianday('now', 'localtime', 'start of day') - 2415018.5),
    (2511, 125000, 300000, 0, 1, julianday('now', 'localtime', 'start of day') - 2415018.5);

INSERT INTO TranPaid (TransactionID, PatientOwes, InsuranceOwes, EmployerOwes) VALUES
    (2501, 1500000, 600000, 0),
    (2502, 250000, 550000, 0),
    (2503, 50000, 850000, 0),
    (2504, 120000, 300000, 0),
    (2505, 2000000, 0, 0),
    (2506, 125000, 300000, 0),
    (2517, 180000, 0, 0);
