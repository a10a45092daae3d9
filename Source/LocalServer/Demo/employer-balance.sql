-- Priya (10) works for Springfield Tool & Die, which owes her employer visit of 01/15/2024;
-- Linda (7) has an authorization and an estimate.
INSERT INTO PatEmpHi (EmploymentHistoryID, PatientID, StartDate, EndDate, EmploymentStatus,
                      Employer, Occupation, EmployerID) VALUES
    (6, 10, julianday('2019-04-01') - 2415018.5, NULL, 'E', 'Springfield Tool & Die', 'Welder',
     1);

-- Linda's (7) referral to the cardiologist: twelve visits and 1,500.00 through 2026, three used.
INSERT INTO PATAUTH (PATAUTHID, PATIENTID, STARTDATE, ENDDATE, REFERDOCTORID, AUTHCODE,
                     PATAUTHDESCRIPTION, VISITSALLOWED, VISITSUSED, VISITSTHRESHOLD,
                     AMOUNTALLOWED, AMOUNTUSED, AMOUNTTHRESHOLD, HASCOMMENTS) VALUES
    ('A0A1A2A3A4A5A6A7A8A9AAABACADAEAF', 7, julianday('2026-01-05') - 2415018.5,
     julianday('2026-12-31') - 2415018.5, 1, 'PA-2026-0147', 'Cardiology follow-up', 12, 3, 2,
     15000000, 3750000, 2500000, 'F');

-- Linda's (7) estimate for an echocardiogram: a non-posting visit of 450.00.
INSERT INTO Visits (VisitID, PatientID, VisitStartDate, VisitRespType, BILLINGDOCTORID) VALUES
    (901, 7, julianday('2026-02-02') - 2415018.5, 'I', 1);
INSERT INTO Treatmnt (TreatmentID, VisitID, StartDate, Quantity, Price, Claim) VALUES
    (901, 901, julianday('2026-02-02') - 2415018.5, 1, 4500000, 'T');
INSERT INTO Trans (TransactionID, TransactionType, PatientID, TransactionDate,
                   LinkedTransactionID, DetailID, TransactionAmount, DoctorID, LocationID,
                   PostStatus, HasComments, UserID) VALUES
    (901, 'V', 7, julianday('2026-02-02') - 2415018.5, 0, 901, 4500000, 1, 1, 'N', 'F', 1);
INSERT INTO SubTrans (SubTransactionID, TransactionID, TransactionType, DetailID,
                      LinkedSubTransactionID, SubTransactionAmount, SubTransactionDate) VALUES
    (901, 901, 'V', 901, 0, 4500000, julianday('2026-02-02') - 2415018.5);
