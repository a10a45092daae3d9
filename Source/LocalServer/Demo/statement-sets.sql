-- Two statement sets as the statement options window lists them, generated three and ten days
-- before the demo database was made (numbers 21 and 22, clear of the print's demo set). Set 21
-- (patients) has two batches: the Alvarez and Brennan families, then Dana Okafor with the
-- Kowalski family excluded by hand. Set 22 (employers) bills Springfield Tool & Die for Priya
-- Raman's employer visit. Money in ten-thousandths; the lines
-- copy the ledger's rows.
INSERT INTO StateInf (StateInformationID, GenerateDate, NumberOfStatements, NumberOfBatches,
                      StatementTarget) VALUES
    (21, julianday(date('now', '-3 days')) - 2415018.5, 4, 2, 'P'),
    (22, julianday(date('now', '-10 days')) - 2415018.5, 1, 1, 'E');

INSERT INTO StateBat (StatementID, StatementBatchID, NumberOfStatements, BatchDescription,
                      Printed) VALUES
    (21, 1, 2, 'Alvarez, Marco Antonio - Brennan, Thomas J', 'F'),
    (21, 2, 2, 'Kowalski, Ruth - Okafor, Dana', 'F'),
    (22, 1, 1, 'Springfield Tool & Die - Springfield Tool & Die', 'F');

INSERT INTO StatePat (StatementID, ResponsiblePatientID, StatementCount, StatementBatchID, Street,
                      Street2, City, State, Zipcode, PatientBalance, InsuranceBalance, Aging030,
                      Aging3160, Aging6190, Aging91120, Aging121Plus, FirstName, MiddleName,
                      LastName, PrintStatement, ExcludeReason, LastPatientPaymentDate) VALUES
    (21, 1, 1, 1, '14 Maple Street', '', 'Springfield', 'IL', '627040014', 5000000, 0, 0, 0, 0,
     5000000, 0, 'Marco', 'Antonio', 'Alvarez', 'T', NULL, julianday('2024-02-12') - 2415018.5),
    (21, 5, 2, 1, '902 Oak Avenue', 'Apt 3', 'Springfield', 'IL', '62702', 2150000, 0, 0, 0, 0,
     0, 2150000, 'Thomas', 'J', 'Brennan', 'T', NULL, julianday('2024-07-01') - 2415018.5),
    (21, 11, 3, 2, '8 Cedar Way', '', 'Springfield', 'IL', '62703', 500000, 0, 0, 0, 0, 0,
     500000, 'Ruth', '', 'Kowalski', 'F', 'Manually excluded', julianday('2024-03-01') - 2415018.5),
    (21, 9, 4, 2, '3 River Court', '', 'Peoria', 'IL', '61602', 1200000, 1200000, 0, 0, 1200000,
     0, 0, 'Dana', '', 'Okafor', 'T', NULL, NULL),
    (22, 10, 1, NULL, '120 Elm Road', '', 'Decatur', 'IL', '62521', 0, 0, 0, 0, 0, 0, 0, 'Priya',
     '', 'Raman', 'T', NULL, NULL);

INSERT INTO StatePa1 (StatementID, ResponsiblePatientID, PatientID, FirstName, MiddleName,
                      LastName) VALUES
    (21, 1, 1, 'Marco', 'Antonio', 'Alvarez'), (21, 1, 4, 'Leo', '', 'Alvarez'),
    (21, 5, 5, 'Thomas', 'J', 'Brennan'), (21, 5, 6, 'Margaret', '', 'Brennan'),
    (21, 11, 11, 'Ruth', '', 'Kowalski'), (21, 9, 9, 'Dana', '', 'Okafor');

INSERT INTO StateDet (StatementID, StatementDetailID, OrderID, ResponsiblePatientID, PatientID,
                      TransactionID, TransactionDate, TransactionType, TransactionDescription,
                      TransactionAmount, LinkedTransactionID, PatientName, DoctorID, DoctorName,
                      DetailID, TransactionPrivate, SocialSecurity, ID) VALUES
    (21, 1, 1, 1, 4, 2501, julianday('2026-08-30') - 2415018.5, 'V',
     'Office Visit with Helen Whitfield', 5000000, 0, 'Leo Alvarez', 1, 'Helen Whitfield', 2501,
     'F', NULL, NULL),
    (21, 2, 1, 5, 5, 1101, julianday('2024-04-08') - 2415018.5, 'V',
     'Office Visit with Helen Whitfield', 1500000, 0, 'Thomas Brennan', 1, 'Helen Whitfield',
     1101, 'F', NULL, NULL),
    (21, 3, 1, 5, 5, 1104, julianday('2024-05-06') - 2415018.5, 'P', 'Patient Payment - Check',
     -900000, 1101, 'Thomas Brennan', 1, 'Helen Whitfield', 1101, 'F', NULL, NULL),
    (21, 4, 1, 5, 5, 1105, julianday('2024-05-06') - 2415018.5, 'A', 'Adjustment',
     -450000, 1101, 'Thomas Brennan', 1, 'Helen Whitfield', 1101, 'F', NULL, NULL),
    (21, 5, 2, 5, 6, 2505, julianday('2026-08-01') - 2415018.5, 'V',
     'Office Visit with Helen Whitfield', 2000000, 0, 'Margaret Brennan', 1, 'Helen Whitfield',
     2505, 'F', NULL, NULL),
    (21, 6, 1, 11, 11, 2, julianday('2024-03-01') - 2415018.5, 'P', 'Previous Account Balance',
     500000, 0, 'Ruth Kowalski', 0, '', 0, 'F', NULL, NULL),
    (21, 7, 1, 9, 9, 2503, julianday('2026-10-15') - 2415018.5, 'V',
     'Office Visit with Helen Whitfield', 1200000, 0, 'Dana Okafor', 1, 'Helen Whitfield', 2503,
     'F', NULL, NULL),
    (22, 1, 1, 10, 10, 6, julianday('2024-01-15') - 2415018.5, 'V',
     'Office Visit with Samuel Okoye', 900000, 6, 'Priya Raman', 2, 'Samuel Okoye', 2, 'F',
     '3456', '1');

INSERT INTO StatePrc (StatementID, VisitID, TreatmentID, Diagnosis, Quantity, Price, Total,
                      ProcedureCode, ProcedureCodeName)
SELECT s.StatementID, t.VisitID, t.TreatmentID, 'A', t.Quantity, t.Price, t.Price * t.Quantity,
       p.ProcedureCode, p.ProcedureCodeName
FROM (SELECT 21 AS StatementID, 2501 AS VisitID UNION ALL SELECT 21, 1101 UNION ALL SELECT 21, 2505
      UNION ALL SELECT 21, 2503 UNION ALL SELECT 22, 2) s
JOIN Treatmnt t ON t.VisitID = s.VisitID
LEFT JOIN ProcCode p ON p.ProcedureCodeID = t.ProcedureCodeID;

INSERT INTO StateEmp (StatementID, StatementCount, StatementBatchID, Street, Street2, City, State,
                      Zipcode, EmployerBalance, EmployerName, PrintStatement, EmployerID) VALUES
    (22, 1, 1, '400 Industrial Parkway', '', 'Springfield', 'IL', '62707', 900000,
     'Springfield Tool & Die', 'T', '1');
