-- Paper claims on the CMS-1500, applied after Demo/claims.sql. Marco Alvarez (1), whose wife's
-- Lakeside policy backs his Prairie Mutual one, had a long visit on 09/15/2025: seven charge
-- lines, so his claim goes on to a second page. He paid every line at the desk (his first line
-- less 10.00 written off) and files the claim on paper to be reimbursed, so nothing of them is
-- owed. The visit names the initial treatment date and the cardiologist who referred him. His
-- visit of 10/06/2025, paid too, was billed again as a corrected claim of the payer's original
-- claim number. Both claims are on hold for the CMS-1500 profile (printed from the account, not
-- sent with the ready ones). The visits fall after the periods the other reports' tests count.
-- Money in ten-thousandths, dates as day numbers. Statements end with ";" at the end of a line.
INSERT INTO Visits (VisitID, PatientID, VisitStartDate, VisitRespType, DiagnosisCodeID1,
                    DiagnosisCodeID2, DiagnosisCodeID3, PriorAuthorizationNumber, ReferredByID,
                    InitialTreatmentDate, BILLINGDOCTORID) VALUES
    (4701, 1, julianday('2025-09-15') - 2415018.5, 'I', 6, 1, 8, 'PA-20250915', 1,
     julianday('2025-09-01') - 2415018.5, 1);
INSERT INTO Visits (VisitID, PatientID, VisitStartDate, VisitRespType, DiagnosisCodeID1,
                    OrigClaimNum, ConditionRelatedTo, ConditionRelatedToDate, BILLINGDOCTORID)
VALUES
    (4711, 1, julianday('2025-10-06') - 2415018.5, 'I', 10, 'PMH2025100600731', 'O',
     julianday('2025-10-03') - 2415018.5, 1);

INSERT INTO Treatmnt (TreatmentID, VisitID, StartDate, EndDate, ProcedureCodeID,
                      ProcedureCodeModifier1, Diagnosis1, Diagnosis2, Diagnosis3, Quantity,
                      Price, Claim) VALUES
    (4701, 4701, julianday('2025-09-15') - 2415018.5, julianday('2025-09-15') - 2415018.5, 9,
     '25', 1, 2, 0, 1, 1100000, 'T'),
    (4702, 4701, julianday('2025-09-15') - 2415018.5, julianday('2025-09-15') - 2415018.5, 16,
     NULL, 1, 0, 0, 1, 400000, 'T'),
    (4703, 4701, julianday('2025-09-15') - 2415018.5, julianday('2025-09-15') - 2415018.5, 18,
     NULL, 2, 0, 0, 1, 150000, 'T'),
    (4704, 4701, julianday('2025-09-15') - 2415018.5, julianday('2025-09-15') - 2415018.5, 19,
     NULL, 2, 0, 0, 1, 350000, 'T'),
    (4705, 4701, julianday('2025-09-15') - 2415018.5, julianday('2025-09-15') - 2415018.5, 20,
     NULL, 1, 0, 0, 1, 300000, 'T'),
    (4706, 4701, julianday('2025-09-15') - 2415018.5, julianday('2025-09-15') - 2415018.5, 21,
     NULL, 2, 0, 0, 1, 250000, 'T'),
    (4707, 4701, julianday('2025-09-15') - 2415018.5, julianday('2025-09-15') - 2415018.5, 31,
     NULL, 1, 0, 1, 2, 300000, 'T'),
    (4711, 4711, julianday('2025-10-06') - 2415018.5, julianday('2025-10-06') - 2415018.5, 26,
     'RT', 1, 0, 0, 1, 750000, 'T');

INSERT INTO PatClaim (PatientClaimID, InsuranceOrderID, ClaimStatus, CorrectedClaim,
                      VoidedClaim) VALUES
    (4701, 1, 'H', 'F', 'F'),
    (4711, 1, 'H', 'T', 'F');

INSERT INTO Payments (PaymentID, PaymentDate, PaymentType, PaymentNumber, PaymentCheckDate,
                      PaymentAmount, PaidBy, PaidByID, UnappliedAmount) VALUES
    (4701, julianday('2025-09-15') - 2415018.5, 'H', '1042', julianday('2025-09-15') - 2415018.5,
     3050000, 'P', 1, 0),
    (4702, julianday('2025-10-06') - 2415018.5, 'H', '1057', julianday('2025-10-06') - 2415018.5,
     750000, 'P', 1, 0);

INSERT INTO WriteOff (WriteOffID, WriteOffType, WriteOffDescription) VALUES
    (4701, 'S', 'Courtesy discount');

INSERT INTO Trans (TransactionID, TransactionType, PatientID, TransactionDate,
                   LinkedTransactionID, DetailID, TransactionAmount, DoctorID, LocationID,
                   PostStatus, HasComments, UserID) VALUES
    (4701, 'V', 1, julianday('2025-09-15') - 2415018.5, 0, 4701, 3150000, 1, 1, 'P', 'F', 1),
    (4708, 'I', 1, julianday('2025-09-16') - 2415018.5, 4701, 4701, -3150000, 1, 1, 'P', 'F', 1),
    (4709, 'P', 1, julianday('2025-09-15') - 2415018.5, 4701, 4701, -3050000, 1, 1, 'P', 'F', 1),
    (4710, 'W', 1, julianday('2025-09-15') - 2415018.5, 4701, 4701, -100000, 1, 1, 'P', 'F', 1),
    (4711, 'V', 1, julianday('2025-10-06') - 2415018.5, 0, 4711, 750000, 1, 1, 'P', 'F', 1),
    (4712, 'I', 1, julianday('2025-10-07') - 2415018.5, 4711, 4711, -750000, 1, 1, 'P', 'F', 1),
    (4713, 'P', 1, julianday('2025-10-06') - 2415018.5, 4711, 4702, -750000, 1, 1, 'P', 'F', 1);

INSERT INTO SubTrans (SubTransactionID, TransactionID, TransactionType, DetailID,
                      LinkedSubTransactionID, SubTransactionAmount, SubTransactionDate) VALUES
    (4701, 4701, 'V', 4701, 0, 1100000, julianday('2025-09-15') - 2415018.5),
    (4702, 4701, 'V', 4702, 0, 400000, julianday('2025-09-15') - 2415018.5),
    (4703, 4701, 'V', 4703, 0, 150000, julianday('2025-09-15') - 2415018.5),
    (4704, 4701, 'V', 4704, 0, 350000, julianday('2025-09-15') - 2415018.5),
    (4705, 4701, 'V', 4705, 0, 300000, julianday('2025-09-15') - 2415018.5),
    (4706, 4701, 'V', 4706, 0, 250000, julianday('2025-09-15') - 2415018.5),
    (4707, 4701, 'V', 4707, 0, 600000, julianday('2025-09-15') - 2415018.5),
    (4708, 4709, 'P', 0, 4701, -1000000, julianday('2025-09-15') - 2415018.5),
    (4709, 4710, 'W', 0, 4701, -100000, julianday('2025-09-15') - 2415018.5),
    (4711, 4711, 'V', 4711, 0, 750000, julianday('2025-10-06') - 2415018.5),
    (4712, 4709, 'P', 0, 4702, -400000, julianday('2025-09-15') - 2415018.5),
    (4713, 4709, 'P', 0, 4703, -150000, julianday('2025-09-15') - 2415018.5),
    (4714, 4709, 'P', 0, 4704, -350000, julianday('2025-09-15') - 2415018.5),
    (4715, 4709, 'P', 0, 4705, -300000, julianday('2025-09-15') - 2415018.5),
    (4716, 4709, 'P', 0, 4706, -250000, julianday('2025-09-15') - 2415018.5),
    (4717, 4709, 'P', 0, 4707, -600000, julianday('2025-09-15') - 2415018.5),
    (4718, 4713, 'P', 0, 4711, -750000, julianday('2025-10-06') - 2415018.5);

INSERT INTO PayDTail (PaymentDetailID, PaymentID, LinkedTransactionID, LinkedWriteOffID, Amount)
VALUES (4701, 4701, 4701, 4710, 3050000),
       (4702, 4702, 4711, 0, 750000);

INSERT INTO SubTPaid (SubTransactionID, PatientOwes, InsuranceOwes, EmployerOwes,
                      InsuranceOrderID, AgingDate) VALUES
    (4701, 0, 0, 0, 1, julianday('2025-09-15') - 2415018.5),
    (4702, 0, 0, 0, 1, julianday('2025-09-15') - 2415018.5),
    (4703, 0, 0, 0, 1, julianday('2025-09-15') - 2415018.5),
    (4704, 0, 0, 0, 1, julianday('2025-09-15') - 2415018.5),
    (4705, 0, 0, 0, 1, julianday('2025-09-15') - 2415018.5),
    (4706, 0, 0, 0, 1, julianday('2025-09-15') - 2415018.5),
    (4707, 0, 0, 0, 1, julianday('2025-09-15') - 2415018.5),
    (4711, 0, 0, 0, 1, julianday('2025-10-06') - 2415018.5);

INSERT INTO TranPaid (TransactionID, PatientOwes, InsuranceOwes, EmployerOwes) VALUES
    (4701, 0, 0, 0),
    (4711, 0, 0, 0);
