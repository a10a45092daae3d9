-- Claims to a second and a third payer, with what the payers before them posted, applied after
-- Demo/claim-files.sql. Each payer's figures add up as the 837 guide balances them: a line's
-- charge is its paid amount plus its adjustment codes. Money in ten-thousandths, dates as day
-- numbers. Statements end with ";" at the end of a line.
--
-- Lakeside gets its payor ID at the clearinghouse (Prairie Mutual has one).
--
-- Marco (1), visit of 01/06/2025: 100.00 and 40.00 billed to his secondary, Elena's Lakeside
-- HMO, after Prairie Mutual paid 60.00 and 30.00 (check of 01/20/2025), wrote off 30.00 and
-- 5.00 (CO 45) and left him PR 1 10.00 and PR 2 5.00.
-- Leo (4), visit of 02/03/2025: a tertiary claim of 80.00 to his own State Medicaid policy
-- after Prairie Mutual paid 50.00 (CO 45 10.00 written off, PR 1 20.00) and Lakeside paid 15.00
-- (OA 23 60.00, PR 2 5.00).
-- Linda (7), visit of 03/10/2025: she holds both her policies, the second a supplemental plan of
-- Prairie Mutual; 100.00 billed to it after her primary paid 70.00 in two checks (31 March and
-- 14 April), wrote off CO 45 20.00 with the first and left her PR 3 10.00 with the second.
INSERT INTO INSPAYORIDSLINK (INSURANCEID, INSURANCEPAYORID, PAYORID)
    SELECT c.INSURANCEID, '5D8A2C71E0B34F6A9C1D2E3F40516273', c.PAYORID FROM InsComp c
    WHERE c.INSURANCEID IN (3, 4) AND NOT EXISTS (SELECT 1 FROM INSPAYORIDSLINK l WHERE
        l.INSURANCEID = c.INSURANCEID AND l.INSURANCEPAYORID = '5D8A2C71E0B34F6A9C1D2E3F40516273');

INSERT INTO PatIns (PatientInsuranceID, PatientID, InsuranceID, Deductible, IsPercent, Copay,
                    GroupNumber, ClaimIDNumber, AcceptAssignment, HasComments) VALUES
    (9131, 4, 2, 0, 'F', 0, '', 'MCD33445566', 'T', 'F'),
    (9141, 7, 3, 0, 'F', 0, 'EDU-7701', 'PMH777000222', 'T', 'F');
-- Leo's own policy came with 2025: a new period with his parents' policies and it third.
UPDATE PatInsHi SET EndDate = julianday('2024-12-31') - 2415018.5
WHERE PatientInsuranceHistoryID = 4;
INSERT INTO PatInsHi (PatientInsuranceHistoryID, PatientID, StartDate, EndDate) VALUES
    (9131, 4, julianday('2025-01-01') - 2415018.5, NULL);
INSERT INTO PatInsLi (PatientInsuranceLinkID, PatientInsuranceHistoryID, PatientInsuranceID,
                      OrderID, AutomaticallyBill, RelationshipToInsured) VALUES
    (91311, 9131, 1, 1, 'T', 'C'),
    (91312, 9131, 2, 2, 'F', 'C'),
    (91313, 9131, 9131, 3, 'T', 'L'),
    (9141, 8, 9141, 2, 'T', 'L');

INSERT INTO Visits (VisitID, PatientID, VisitStartDate, VisitRespType, VisitType,
                    DiagnosisCodeID1) VALUES
    (9121, 1, julianday('2025-01-06') - 2415018.5, 'I', 'M', 1),
    (9131, 4, julianday('2025-02-03') - 2415018.5, 'I', 'M', 1),
    (9141, 7, julianday('2025-03-10') - 2415018.5, 'I', 'M', 1);
INSERT INTO Treatmnt (TreatmentID, VisitID, StartDate, EndDate, ProcedureCodeID, Quantity, Price,
                      Claim, Diagnosis1) VALUES
    (91211, 9121, julianday('2025-01-06') - 2415018.5, julianday('2025-01-06') - 2415018.5, 8, 1,
     1000000, 'T', 1),
    (91212, 9121, julianday('2025-01-06') - 2415018.5, julianday('2025-01-06') - 2415018.5, 7, 1,
     400000, 'T', 1),
    (91311, 9131, julianday('2025-02-03') - 2415018.5, julianday('2025-02-03') - 2415018.5, 8, 1,
     800000, 'T', 1),
    (91411, 9141, julianday('2025-03-10') - 2415018.5, julianday('2025-03-10') - 2415018.5, 9, 1,
     1000000, 'T', 1);

INSERT INTO PatClaim (PatientClaimID, InsuranceOrderID, ClaimStatus, CorrectedClaim,
                      VoidedClaim) VALUES
    (9122, 2, 'R', 'F', 'F'),
    (9132, 3, 'R', 'F', 'F'),
    (9142, 2, 'R', 'F', 'F');

-- The visits (V), their claims (I), the payments' distributions (P) and write-offs (W).
INSERT INTO Trans (TransactionID, TransactionType, PatientID, TransactionDate,
                   LinkedTransactionID, DetailID, TransactionAmount, DoctorID, LocationID,
                   PostStatus, HasComments, UserID) VALUES
    (9121, 'V', 1, julianday('2025-01-06') - 2415018.5, 0, 9121, 1400000, 1, 1, 'P', 'F', 1),
    (9123, 'P', 1, julianday('2025-01-22') - 2415018.5, 9121, 9121, -900000, 1, 1, 'P', 'F', 1),
    (9124, 'W', 1, julianday('2025-01-22') - 2415018.5, 9121, 9121, -350000, 1, 1, 'P', 'F', 1),
    (9122, 'I', 1, julianday('2025-01-23') - 2415018.5, 9121, 9122, -150000, 1, 1, 'P', 'F', 1),
    (9131, 'V', 4, julianday('2025-02-03') - 2415018.5, 0, 9131, 800000, 1, 1, 'P', 'F', 1),
    (9133, 'P', 4, julianday('2025-02-19') - 2415018.5, 9131, 9131, -500000, 1, 1, 'P', 'F', 1),
    (9134, 'W', 4, julianday('2025-02-19') - 2415018.5, 9131, 9132, -100000, 1, 1, 'P', 'F', 1),
    (9135, 'P', 4, julianday('2025-03-06') - 2415018.5, 9131, 9132, -150000, 1, 1, 'P', 'F', 1),
    (9132, 'I', 4, julianday('2025-03-07') - 2415018.5, 9131, 9132, -50000, 1, 1, 'P', 'F', 1),
    (9141, 'V', 7, julianday('2025-03-10') - 2415018.5, 0, 9141, 1000000, 2, 1, 'P', 'F', 1),
    (9143, 'P', 7, julianday('2025-04-01') - 2415018.5, 9141, 9141, -400000, 2, 1, 'P', 'F', 1),
    (9144, 'W', 7, julianday('2025-04-01') - 2415018.5, 9141, 9141, -200000, 2, 1, 'P', 'F', 1),
    (9145, 'P', 7, julianday('2025-04-15') - 2415018.5, 9141, 9142, -300000, 2, 1, 'P', 'F', 1),
    (9142, 'I', 7, julianday('2025-04-16') - 2415018.5, 9141, 9142, -100000, 2, 1, 'P', 'F', 1);

INSERT INTO WriteOff (WriteOffID, WriteOffType) VALUES
    (9121, 'I'),
    (9132, 'I'),
    (9141, 'I');

INSERT INTO Payments (PaymentID, PaymentDate, PaymentType, PaymentNumber, PaymentCheckDate,
                      PaymentAmount, PaidBy, PaidByID, UnappliedAmount, InsurancePaymentType)
VALUES
    (9121, julianday('2025-01-22') - 2415018.5, 'I', '700311', julianday('2025-01-20') - 2415018.5,
     900000, 'C', 3, 0, 'H'),
    (9131, julianday('2025-02-19') - 2415018.5, 'I', '700412', julianday('2025-02-17') - 2415018.5,
     500000, 'C', 3, 0, 'H'),
    (9132, julianday('2025-03-06') - 2415018.5, 'I', '88120', julianday('2025-03-04') - 2415018.5,
     150000, 'C', 4, 0, 'H'),
    (9141, julianday('2025-04-01') - 2415018.5, 'I', '700606', julianday('2025-03-31') - 2415018.5,
     400000, 'C', 3, 0, 'H'),
    (9142, julianday('2025-04-15') - 2415018.5, 'I', '700620', julianday('2025-04-14') - 2415018.5,
     300000, 'C', 3, 0, 'H');

INSERT INTO SubTrans (SubTransactionID, TransactionID, TransactionType, DetailID,
                      LinkedSubTransactionID, SubTransactionAmount, SubTransactionDate) VALUES
    (91211, 9121, 'V', 91211, 0, 1000000, julianday('2025-01-06') - 2415018.5),
    (91212, 9121, 'V', 91212, 0, 400000, julianday('2025-01-06') - 2415018.5),
    (91231, 9123, 'P', 0, 91211, -600000, julianday('2025-01-22') - 2415018.5),
    (91232, 9123, 'P', 0, 91212, -300000, julianday('2025-01-22') - 2415018.5),
    (91241, 9124, 'W', 0, 91211, -300000, julianday('2025-01-22') - 2415018.5),
    (91242, 9124, 'W', 0, 91212, -50000, julianday('2025-01-22') - 2415018.5),
    (91221, 9122, 'I', 0, 91211, -100000, julianday('2025-01-23') - 2415018.5),
    (91222, 9122, 'I', 0, 91212, -50000, julianday('2025-01-23') - 2415018.5),
    (91311, 9131, 'V', 91311, 0, 800000, julianday('2025-02-03') - 2415018.5),
    (91331, 9133, 'P', 0, 91311, -500000, julianday('2025-02-19') - 2415018.5),
    (91341, 9134, 'W', 0, 91311, -100000, julianday('2025-02-19') - 2415018.5),
    (91351, 9135, 'P', 0, 91311, -150000, julianday('2025-03-06') - 2415018.5),
    (91321, 9132, 'I', 0, 91311, -50000, julianday('2025-03-07') - 2415018.5),
    (91411, 9141, 'V', 91411, 0, 1000000, julianday('2025-03-10') - 2415018.5),
    (91431, 9143, 'P', 0, 91411, -400000, julianday('2025-04-01') - 2415018.5),
    (91441, 9144, 'W', 0, 91411, -200000, julianday('2025-04-01') - 2415018.5),
    (91451, 9145, 'P', 0, 91411, -300000, julianday('2025-04-15') - 2415018.5),
    (91421, 9142, 'I', 0, 91411, -100000, julianday('2025-04-16') - 2415018.5);

INSERT INTO PayDTail (PaymentID, LinkedTransactionID, LinkedWriteOffID, Amount, TransactionID)
VALUES
    (9121, 9121, 9124, 900000, 9123),
    (9131, 9131, 9134, 500000, 9133),
    (9141, 9141, 9144, 400000, 9143);

INSERT INTO PayInsAdj (INSURANCEADJUSTMENTCODEID, GROUPCODE, TRANSACTIONID,
                       LINKEDSUBTRANSACTIONID, ADJUSTMENTCODE, ADJUSTMENTAMOUNT) VALUES
    ('91230000000000000000000000000001', 'PR', 9123, 91211, '1', 100000),
    ('91230000000000000000000000000002', 'CO', 9123, 91211, '45', 300000),
    ('91230000000000000000000000000003', 'PR', 9123, 91212, '2', 50000),
    ('91230000000000000000000000000004', 'CO', 9123, 91212, '45', 50000),
    ('91330000000000000000000000000001', 'CO', 9133, 91311, '45', 100000),
    ('91330000000000000000000000000002', 'PR', 9133, 91311, '1', 200000),
    ('91350000000000000000000000000001', 'OA', 9135, 91311, '23', 600000),
    ('91350000000000000000000000000002', 'PR', 9135, 91311, '2', 50000),
    ('91430000000000000000000000000001', 'CO', 9143, 91411, '45', 200000),
    ('91450000000000000000000000000001', 'PR', 9145, 91411, '3', 100000);

-- What is owed now: Marco 10.00 and 5.00 at Lakeside, Leo 5.00 at Medicaid, Linda 10.00 at
-- her supplemental plan.
INSERT INTO SubTPaid (SubTransactionID, PatientOwes, InsuranceOwes, EmployerOwes,
                      InsuranceOrderID, AgingDate) VALUES
    (91211, 0, 100000, 0, 2, julianday('2025-01-06') - 2415018.5),
    (91212, 0, 50000, 0, 2, julianday('2025-01-06') - 2415018.5),
    (91311, 0, 50000, 0, 3, julianday('2025-02-03') - 2415018.5),
    (91411, 0, 100000, 0, 2, julianday('2025-03-10') - 2415018.5);
INSERT INTO TranPaid (TransactionID, PatientOwes, InsuranceOwes, EmployerOwes) VALUES
    (9121, 0, 150000, 0),
    (9131, 0, 50000, 0),
    (9141, 0, 100000, 0);
