-- A patient statement set of the demo practice as the statement builder leaves it, ready to be
-- previewed and printed: set 1 of 07/15/2024, batch 1 the Brennan family (Thomas, 5), batch 2
-- the Alvarez family (Marco, 1). Its lines are those of their ledgers (Demo/account.sql,
-- Demo/accounting.sql); claim rows are left off. Money in ten-thousandths, dates as day numbers.
-- Statements end with ";" at the end of a line.
INSERT INTO StateInf (StateInformationID, GenerateDate, NumberOfStatements, NumberOfBatches,
                      StatementTarget) VALUES
    (1, julianday('2024-07-15 09:30') - 2415018.5, 2, 2, 'P');

INSERT INTO StateBat (StatementID, StatementBatchID, NumberOfStatements, BatchDescription,
                      Printed) VALUES
    (1, 1, 1, 'Brennan, Thomas J - Brennan, Thomas J', 'F'),
    (1, 2, 1, 'Alvarez, Marco Antonio - Alvarez, Marco Antonio', 'F');

INSERT INTO StatePat (StatementID, ResponsiblePatientID, StatementCount, StatementBatchID, Street,
                      Street2, City, State, Zipcode, PatientBalance, InsuranceBalance, Aging030,
                      Aging3160, Aging6190, Aging91120, Aging121Plus, FirstName, MiddleName,
                      LastName, PrintStatement, LastPatientPaymentDate) VALUES
    (1, 5, 1, 1, '902 Oak Avenue', 'Apt 3', 'Springfield', 'IL', '62702', 900000, 950000, 0,
     800000, 0, 0, 100000, 'Thomas', 'J', 'Brennan', 'T', julianday('2024-07-01') - 2415018.5),
    (1, 1, 2, 2, '14 Maple Street', '', 'Springfield', 'IL', '627040014', 1800000, 0, 0, 0, 0,
     0, 1800000, 'Marco', 'Antonio', 'Alvarez', 'T', julianday('2024-02-12') - 2415018.5);

INSERT INTO StatePa1 (StatementID, ResponsiblePatientID, PatientID, FirstName, MiddleName,
                      LastName) VALUES
    (1, 5, 5, 'Thomas', 'J', 'Brennan'),
    (1, 5, 6, 'Margaret', '', 'Brennan'),
    (1, 1, 1, 'Marco', 'Antonio', 'Alvarez'),
    (1, 1, 2, 'Elena', '', 'Alvarez');

INSERT INTO StateDet (StatementID, StatementDetailID, OrderID, ResponsiblePatientID, PatientID,
                      TransactionID, TransactionDate, TransactionType, TransactionDescription,
                      TransactionAmount, LinkedTransactionID, PatientName, DoctorID, DoctorName,
                      DetailID, TransactionPrivate) VALUES
    (1, 1, 1, 5, 5, 1101, julianday('2024-04-08') - 2415018.5, 'V',
     'Visit with Helen R Whitfield, MD', 1500000, 1101, 'Brennan, Thomas J', 1,
     'Helen R Whitfield, MD', 1101, NULL),
    (1, 2, 2, 5, 5, 1107, julianday('2024-06-17') - 2415018.5, 'V',
     'Visit with Samuel Okoye, DO', 950000, 1107, 'Brennan, Thomas J', 2, 'Samuel Okoye, DO',
     1102, NULL),
    (1, 3, 3, 5, 5, 1110, julianday('2024-06-24') - 2415018.5, 'B',
     'Charge - Missed appointment fee', 250000, 1110, 'Brennan, Thomas J', 2, 'Samuel Okoye, DO',
     1101, NULL),
    (1, 4, -1, 5, 5, 1112, julianday('2024-07-01') - 2415018.5, 'P', 'Payment - Check #2210',
     -400000, 0, 'Brennan, Thomas J', 2, 'Samuel Okoye, DO', 1102, NULL),
    (1, 5, 1, 5, 5, 1104, julianday('2024-05-06') - 2415018.5, 'P',
     'Payment - Insurance: Medicare', -900000, 1101, 'Brennan, Thomas J', 1,
     'Helen R Whitfield, MD', 1101, 'F'),
    (1, 6, 1, 5, 5, 1105, julianday('2024-05-06') - 2415018.5, 'A',
     'Adjustment - Contractual adjustment', -450000, 1101, 'Brennan, Thomas J', 1,
     'Helen R Whitfield, MD', 1101, 'F'),
    (1, 7, 1, 5, 5, 1106, julianday('2024-05-20') - 2415018.5, 'W', 'Write Off - Small balance',
     -50000, 1101, 'Brennan, Thomas J', 1, 'Helen R Whitfield, MD', 1101, 'F'),
    (1, 8, 4, 1, 1, 1, julianday('2024-02-12') - 2415018.5, 'V',
     'Visit with Helen R Whitfield, MD', 2000000, 1, 'Alvarez, Marco Antonio', 1,
     'Helen R Whitfield, MD', 1, NULL),
    (1, 9, 4, 1, 1, 3, julianday('2024-02-12') - 2415018.5, 'P', 'Payment - Check #1043',
     -200000, 1, 'Alvarez, Marco Antonio', 1, 'Helen R Whitfield, MD', 1, 'F');

INSERT INTO StateDia (StatementID, VisitID, OrderID, DiagnosisCode, DiagnosisCodeName) VALUES
    (1, 1101, 1, 'I10', 'Essential (primary) hypertension'),
    (1, 1101, 2, 'E78.5', 'Hyperlipidemia, unspecified'),
    (1, 1102, 1, 'M54.50', 'Low back pain, unspecified'),
    (1, 1, 1, 'J06.9', 'Acute upper respiratory infection, unspecified');

INSERT INTO StatePrc (StatementID, VisitID, TreatmentID, Diagnosis, Quantity, Price, Total,
                      ProcedureCode, ProcedureCodeName) VALUES
    (1, 1101, 1101, 'A B', 1, 1500000, 1500000, '99214', 'Office visit, established, moderate'),
    (1, 1102, 1102, 'A', 1, 950000, 950000, '99213', 'Office visit, established, low'),
    (1, 1, 1, 'A', 1, 1200000, 1200000, '99213', 'Office visit, established, low'),
    (1, 1, 2, 'A', 1, 800000, 800000, '87880', 'Strep test, rapid');

INSERT INTO StateInR (StatementID, TransactionID, InsReasonName, InsReasonID) VALUES
    (1, 1104, 'Deductible applied', 1);
