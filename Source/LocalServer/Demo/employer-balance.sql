-- Priya (10) works for Springfield Tool & Die, which owes her employer visit of 01/15/2024.
INSERT INTO PatEmpHi (EmploymentHistoryID, PatientID, StartDate, EndDate, EmploymentStatus,
                      Employer, Occupation, EmployerID) VALUES
    (6, 10, julianday('2019-04-01') - 2415018.5, NULL, 'E', 'Springfield Tool & Die', 'Welder',
     1);

-- Marco's (1) referral to the cardiologist: twelve visits and 1,500.00 through 2026, three used.
INSERT INTO PATAUTH (PATAUTHID, PATIENTID, STARTDATE, ENDDATE, REFERDOCTORID, AUTHCODE,
                     PATAUTHDESCRIPTION, VISITSALLOWED, VISITSUSED, VISITSTHRESHOLD,
                     AMOUNTALLOWED, AMOUNTUSED, AMOUNTTHRESHOLD, HASCOMMENTS) VALUES
    ('A0A1A2A3A4A5A6A7A8A9AAABACADAEAF', 1, julianday('2026-01-05') - 2415018.5,
     julianday('2026-12-31') - 2415018.5, 1, 'PA-2026-0147', 'Cardiology follow-up', 12, 3, 2,
     15000000, 3750000, 2500000, 'F');
