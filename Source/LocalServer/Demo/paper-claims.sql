-- Paper claims on the CMS-1500, applied after Demo/claims.sql, for a household of their own so
-- that no other account changes: Zoë Haddad (6901), insured by Prairie Mutual and, through her
-- husband Karim (6902), by Lakeside. She had a long visit on 09/15/2025: seven charge lines, so
-- her claim goes on to a second page; its first line was paid 20.00 at the desk and 10.00 of it
-- written off. The visit names the initial treatment date and the cardiologist who referred her.
-- Her visit of 10/06/2025 was billed again as a corrected claim of the payer's original claim
-- number. Both claims wait for the CMS-1500 profile. Money in ten-thousandths, dates as day
-- numbers. Statements end with ";" at the end of a line.
INSERT INTO Patients (PatientID, ChartNumber, FirstName, MiddleName, LastName, GoByName, Sex,
                      BirthDate, CreatedDate, DoctorID, ResponsiblePatientID, MaritalStatus,
                      MailingAddressID, MainPhoneID) VALUES
    (6901, 'HAD001', 'Zoë', 'Rania', 'Haddad', '', 'F', julianday('1984-06-22') - 2415018.5,
     julianday('2023-01-09') - 2415018.5, 1, 6901, 'M', 6901, 6901),
    (6902, 'HAD002', 'Karim', '', 'Haddad', '', 'M', julianday('1981-02-03') - 2415018.5,
     julianday('2023-01-09') - 2415018.5, 1, 6901, 'M', 6901, 6901);

INSERT INTO PatAddr (PatientAddressID, PatientID, Street, Street2, City, State, Zipcode,
                     AddressType) VALUES
    (6901, 6901, '27 Linden Avenue', '', 'Springfield', 'IL', '62704', 'Home');

INSERT INTO PatFone (PatientPhoneNumberID, PatientID, PhoneNumber, PhoneType) VALUES
    (6901, 6901, '2175550171', 'Home');

INSERT INTO PatIns (PatientInsuranceID, PatientID, InsuranceID, Deductible, IsPercent, Copay,
                    GroupNumber, ClaimIDNumber, AcceptAssignment, HasComments) VALUES
    (6901, 6901, 3, 1000000, 'F', 200000, 'ENG-2210', 'PMH610220984', 'T', 'F'),
    (6902, 6902, 4, 500000, 'F', 150000, 'LHP-0777', 'LH450066118', 'T', 'F');

INSERT INTO PatInsHi (PatientInsuranceHistoryID, PatientID, StartDate, EndDate) VALUES
    (6901, 6901, julianday('2023-01-01') - 2415018.5, NULL);

INSERT INTO PatInsLi (PatientInsuranceLinkID, PatientInsuranceHistoryID, PatientInsuranceID,
                      OrderID, AutomaticallyBill, RelationshipToInsured) VALUES
    (6901, 6901, 6901, 1, 'T', 'L'),
    (6902, 6901, 6902, 2, 'T', 'S');

INSERT INTO Visits (VisitID, PatientID, VisitStartDate, VisitRespType, DiagnosisCodeID1,
                    DiagnosisCodeID2, DiagnosisCodeID3, PriorAuthorizationNumber, ReferredByID,
                    InitialTreatmentDate, BILLINGDOCTORID) VALUES
    (4701, 6901, julianday('2025-09-15') - 2415018.5, 'I', 6, 1, 8, 'PA-20250915', 1,
     julianday('2025-09-01') - 2415018.5, 1);
INSERT INTO Visits (VisitID, PatientID, VisitStartDate, VisitRespType, DiagnosisCodeID1,
                    OrigClaimNum, ConditionRelatedTo, ConditionRelatedToDate, BILLINGDOCTORID)
VALUES
    (4711, 6901, julianday('2025-10-06') - 2415018.5, 'I', 10, 'PMH2025100600731', 'O',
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
    (4701, 1, 'R', 'F', 'F'),
    (4711, 1, 'R', 'T', 'F');

INSERT INTO Payments (PaymentID, PaymentDate, PaymentType, PaymentNumber, PaymentCheckDate,
                      PaymentAmount, PaidBy, PaidByID, UnappliedAmount) VALUES
    (4701, julianday('2025-09-15') - 2415018.5, 'H', '1042', julianday('2025-09-15') - 2415018.5,
     200000, 'P', 6901, 0);

INSERT INTO WriteOff (WriteOffID, WriteOffType, WriteOffDescription) VALUES
    (4701, 'S', 'Courtesy discount');

INSERT INTO Trans (TransactionID, TransactionType, PatientID, TransactionDate,
                   LinkedTransactionID, DetailID, TransactionAmount, DoctorID, LocationID,
                   PostStatus, HasComments, UserID) VALUES
    (4701, 'V', 6901, julianday('2025-09-15') - 2415018.5, 0, 4701, 3150000, 1, 1, 'P', 'F', 1),
    (4708, 'I', 6901, julianday('2025-09-16') - 2415018.5, 4701, 4701, -3150000, 1, 1, 'P', 'F', 1),
    (4709, 'P', 6901, julianday('2025-09-15') - 2415018.5, 4701, 4701, -200000, 1, 1, 'P', 'F', 1),
    (4710, 'W', 6901, julianday('2025-09-15') - 2415018.5, 4701, 4701, -100000, 1, 1, 'P', 'F', 1),
    (4711, 'V', 6901, julianday('2025-10-06') - 2415018.5, 0, 4711, 750000, 1, 1, 'P', 'F', 1),
    (4712, 'I', 6901, julianday('2025-10-07') - 2415018.5, 4711, 4711, -750000, 1, 1, 'P', 'F', 1);

INSERT INTO SubTrans (SubTransactionID, TransactionID, TransactionType, DetailID,
                      LinkedSubTransactionID, SubTransactionAmount, SubTransactionDate) VALUES
    (4701, 4701, 'V', 4701, 0, 1100000, julianday('2025-09-15') - 2415018.5),
    (4702, 4701, 'V', 4702, 0, 400000, julianday('2025-09-15') - 2415018.5),
    (4703, 4701, 'V', 4703, 0, 150000, julianday('2025-09-15') - 2415018.5),
    (4704, 4701, 'V', 4704, 0, 350000, julianday('2025-09-15') - 2415018.5),
    (4705, 4701, 'V', 4705, 0, 300000, julianday('2025-09-15') - 2415018.5),
    (4706, 4701, 'V', 4706, 0, 250000, julianday('2025-09-15') - 2415018.5),
    (4707, 4701, 'V', 4707, 0, 600000, julianday('2025-09-15') - 2415018.5),
    (4708, 4709, 'P', 0, 4701, -200000, julianday('2025-09-15') - 2415018.5),
    (4709, 4710, 'W', 0, 4701, -100000, julianday('2025-09-15') - 2415018.5),
    (4711, 4711, 'V', 4711, 0, 750000, julianday('2025-10-06') - 2415018.5);

INSERT INTO PayDTail (PaymentDetailID, PaymentID, LinkedTransactionID, LinkedWriteOffID, Amount)
VALUES (4701, 4701, 4701, 4710, 200000);

INSERT INTO SubTPaid (SubTransactionID, PatientOwes, InsuranceOwes, EmployerOwes,
                      InsuranceOrderID, AgingDate) VALUES
    (4701, 0, 800000, 0, 1, julianday('2025-09-15') - 2415018.5),
    (4702, 0, 400000, 0, 1, julianday('2025-09-15') - 2415018.5),
    (4703, 0, 150000, 0, 1, julianday('2025-09-15') - 2415018.5),
    (4704, 0, 350000, 0, 1, julianday('2025-09-15') - 2415018.5),
    (4705, 0, 300000, 0, 1, julianday('2025-09-15') - 2415018.5),
    (4706, 0, 250000, 0, 1, julianday('2025-09-15') - 2415018.5),
    (4707, 0, 600000, 0, 1, julianday('2025-09-15') - 2415018.5),
    (4711, 0, 750000, 0, 1, julianday('2025-10-06') - 2415018.5);

INSERT INTO TranPaid (TransactionID, PatientOwes, InsuranceOwes, EmployerOwes) VALUES
    (4701, 0, 2850000, 0),
    (4711, 0, 750000, 0);

INSERT INTO Balance (PatientID, BalanceType, Balance, BalanceIns, EmployerBalance, LastVisitDate)
VALUES
    (6901, 'P', 0, 3600000, 0, julianday('2025-10-06') - 2415018.5),
    (6901, 'F', 0, 3600000, 0, julianday('2025-10-06') - 2415018.5),
    (6902, 'P', 0, 0, 0, NULL);
