-- Priya (10) works for Springfield Tool & Die, which owes her employer visit of 01/15/2024.
INSERT INTO PatEmpHi (EmploymentHistoryID, PatientID, StartDate, EndDate, EmploymentStatus,
                      Employer, Occupation, EmployerID) VALUES
    (6, 10, julianday('2019-04-01') - 2415018.5, NULL, 'E', 'Springfield Tool & Die', 'Welder',
     1);
