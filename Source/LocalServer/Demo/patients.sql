-- The demo practice's patients, families and insurance, for a new database (see
-- PatientDemoPractice.h); its policies refer to the insurance companies 1 to 5 of
-- 011-insurance.sql. Dates are day numbers since 1899-12-30 (julianday 2415018.5), money is in
-- ten-thousandths. Families: the Alvarez family (Marco responsible for Elena, Sofia and Leo),
-- the Brennans (Thomas for Margaret), the Chens (Linda for Noah), and Ruth Kowalski, a
-- guarantor who is no patient, for Adam. Statements end with ";" at the end of a line.
INSERT INTO Patients (PatientID, ChartNumber, FirstName, MiddleName, LastName, GoByName, Sex,
                      BirthDate, CreatedDate, DoctorID, ResponsiblePatientID, MaritalStatus,
                      SocialSecurity, MailingAddressID, MainPhoneID) VALUES
    (1, 'ALV001', 'Marco', 'Antonio', 'Alvarez', '', 'M', julianday('1978-03-14') - 2415018.5,
     julianday('2019-05-02') - 2415018.5, 1, 1, 'M', '123456789', 1, 1),
    (2, 'ALV002', 'Elena', '', 'Alvarez', 'Lena', 'F', julianday('1980-07-02') - 2415018.5,
     julianday('2019-05-02') - 2415018.5, 1, 1, 'M', '234567891', 1, 2),
    (3, 'ALV003', 'Sofia', 'Isabel', 'Alvarez', '', 'F', julianday('2012-09-20') - 2415018.5,
     julianday('2019-05-02') - 2415018.5, 1, 1, 'S', NULL, 1, NULL),
    (4, 'ALV004', 'Leo', '', 'Alvarez', '', 'M', julianday('2016-02-29') - 2415018.5,
     julianday('2019-05-02') - 2415018.5, 1, 1, 'S', NULL, 1, NULL),
    (5, 'BRE001', 'Thomas', 'J', 'Brennan', 'Tom', 'M', julianday('1955-11-30') - 2415018.5,
     julianday('2018-01-15') - 2415018.5, 1, 5, 'M', '345678912', 2, 3),
    (6, '', 'Margaret', '', 'Brennan', 'Peggy', 'F', julianday('1957-04-18') - 2415018.5,
     julianday('2018-01-15') - 2415018.5, 1, 5, 'M', '456789123', 2, 3),
    (7, 'CHE001', 'Linda', 'Mei', 'Chen', '', 'F', julianday('1988-01-05') - 2415018.5,
     julianday('2020-10-09') - 2415018.5, 2, 7, 'L', '567891234', 3, 4),
    (8, 'CHE002', 'Noah', '', 'Chen', '', 'M', julianday('2023-06-11') - 2415018.5,
     julianday('2023-06-12') - 2415018.5, 2, 7, 'S', NULL, 3, NULL),
    (9, 'OKA001', 'Dana', '', 'Okafor', '', 'F', julianday('1992-12-01') - 2415018.5,
     julianday('2021-01-04') - 2415018.5, 2, 9, 'S', '678912345', 4, 5),
    (10, 'RAM001', 'Priya', '', 'Raman', '', 'F', julianday('1969-05-23') - 2415018.5,
     julianday('2022-03-01') - 2415018.5, 2, 10, 'W', '789123456', 5, 6),
    (11, '', 'Ruth', 'Ann', 'Kowalski', '', 'F', julianday('1961-08-08') - 2415018.5,
     julianday('2022-08-20') - 2415018.5, NULL, 11, 'D', '891234567', 6, 7),
    (12, 'KOW001', 'Adam', '', 'Kowalski', '', 'M', julianday('2007-10-31') - 2415018.5,
     julianday('2022-08-20') - 2415018.5, 2, 11, 'S', NULL, 6, NULL);

-- Without a birth date, and inactive: a record half entered.
INSERT INTO Patients (PatientID, FirstName, LastName, Sex, PatientInactive) VALUES
    (13, 'Unnamed', 'Walk-In', 'U', 'T');

INSERT INTO PatAddr (PatientAddressID, PatientID, Street, Street2, City, State, Zipcode,
                     AddressType) VALUES
    (1, 1, '14 Maple Street', '', 'Springfield', 'IL', '627040014', 'Home'),
    (2, 5, '902 Oak Avenue', 'Apt 3', 'Springfield', 'IL', '62702', 'Home'),
    (3, 7, '55 Birch Lane', '', 'Chatham', 'IL', '62629', 'Home'),
    (4, 9, '3 River Court', '', 'Peoria', 'IL', '61602', 'Home'),
    (5, 10, '120 Elm Road', '', 'Decatur', 'IL', '62521', 'Home'),
    (6, 11, '8 Cedar Way', '', 'Springfield', 'IL', '62703', 'Home'),
    (7, 1, 'PO Box 77', '', 'Springfield', 'IL', '62705', 'Billing');

INSERT INTO PatFone (PatientPhoneNumberID, PatientID, PhoneNumber, PhoneType) VALUES
    (1, 1, '2175550110', 'Home'),
    (2, 2, '2175550111', 'Cell'),
    (3, 5, '2175550120', 'Home'),
    (4, 7, '2175550130', 'Home'),
    (5, 9, '3095550140', 'Cell'),
    (6, 10, '2175550150', 'Home'),
    (7, 11, '2175550160', 'Home'),
    (8, 1, '2175550199', 'Work'),
    (9, 7, '2175550131', 'Mobile - work cell'),
    (10, 2, '2175550112', 'Home');

INSERT INTO Employers (EmployerID, EmployerName, PhoneNumber, PhoneExtension, FaxNumber, Street,
                       Street2, City, State, Zipcode) VALUES
    (1, 'Springfield Tool & Die', '2175550300', '12', '2175550301', '400 Industrial Parkway', '',
     'Springfield', 'IL', '62707'),
    (2, 'County School District', '2175550400', '', '', '1 Education Drive', '', 'Springfield',
     'IL', '62704');

INSERT INTO PatEmpHi (EmploymentHistoryID, PatientID, StartDate, EndDate, EmploymentStatus,
                      Employer, Occupation, EmployerID) VALUES
    (1, 1, julianday('2010-06-01') - 2415018.5, NULL, 'E', 'Springfield Tool & Die', 'Machinist',
     1),
    (2, 2, julianday('2015-08-15') - 2415018.5, julianday('2021-06-30') - 2415018.5, 'E',
     'County School District', 'Teacher', 2),
    (3, 2, julianday('2021-07-01') - 2415018.5, NULL, 'E', 'Alvarez Bakery', 'Owner', NULL),
    (4, 3, julianday('2018-08-20') - 2415018.5, NULL, 'F', '', 'Student', NULL),
    (5, 5, julianday('1980-01-01') - 2415018.5, julianday('2020-11-30') - 2415018.5, 'R', '',
     'Electrician', NULL);

-- Policies: Marco's (Prairie Mutual) covers his children; Elena's (Lakeside HMO) is second for
-- the family; Thomas and Margaret each have Medicare (a percentage copay); Linda's covers Noah;
-- Dana changed plans mid-2021; Ruth's policy covers Adam.
INSERT INTO PatIns (PatientInsuranceID, PatientID, InsuranceID, Deductible, IsPercent, Copay,
                    GroupNumber, ClaimIDNumber, AcceptAssignment, HasComments) VALUES
    (1, 1, 3, 5000000, 'F', 250000, 'STD-4410', 'PMH123456789', 'T', 'F'),
    (2, 2, 4, 2500000, 'F', 150000, 'LHP-0042', 'LH987654321', 'T', 'F'),
    (3, 5, 1, 2260000, 'T', 200000, '', '1EG4TE5MK72', 'T', 'F'),
    (4, 6, 1, 2260000, 'T', 200000, '', '2FH5UF6NL83', 'T', 'F'),
    (5, 7, 3, 5000000, 'F', 300000, 'EDU-7700', 'PMH555000111', 'T', 'F'),
    (6, 9, 3, 1000000, 'F', 200000, 'SML-0101', 'PMH200300400', 'T', 'F'),
    (7, 9, 4, 1000000, 'F', 100000, 'LHP-0909', 'LH111222333', 'F', 'F'),
    (8, 11, 2, 0, 'F', 0, '', 'MCD44556677', 'T', 'F');

-- Periods: Dana's two meet (one ends 06/30/2021, the next starts 07/01/2021); Thomas had none
-- from 01/01/2020 to 02/29/2020; the others are open.
INSERT INTO PatInsHi (PatientInsuranceHistoryID, PatientID, StartDate, EndDate) VALUES
    (1, 1, julianday('2019-05-01') - 2415018.5, NULL),
    (2, 2, julianday('2019-05-01') - 2415018.5, NULL),
    (3, 3, julianday('2019-05-01') - 2415018.5, NULL),
    (4, 4, julianday('2019-05-01') - 2415018.5, NULL),
    (5, 5, julianday('2018-01-01') - 2415018.5, julianday('2019-12-31') - 2415018.5),
    (6, 5, julianday('2020-03-01') - 2415018.5, NULL),
    (7, 6, julianday('2018-01-01') - 2415018.5, NULL),
    (8, 7, julianday('2020-10-01') - 2415018.5, NULL),
    (9, 8, julianday('2023-06-11') - 2415018.5, NULL),
    (10, 9, julianday('2021-01-01') - 2415018.5, julianday('2021-06-30') - 2415018.5),
    (11, 9, julianday('2021-07-01') - 2415018.5, julianday('2021-12-31') - 2415018.5),
    (12, 12, julianday('2022-08-01') - 2415018.5, NULL);

INSERT INTO PatInsLi (PatientInsuranceLinkID, PatientInsuranceHistoryID, PatientInsuranceID,
                      OrderID, AutomaticallyBill, RelationshipToInsured) VALUES
    (1, 1, 1, 1, 'T', 'L'),
    (2, 1, 2, 2, 'T', 'S'),
    (3, 2, 2, 1, 'T', 'L'),
    (4, 2, 1, 2, 'T', 'S'),
    (5, 3, 1, 1, 'T', 'C'),
    (6, 3, 2, 2, 'T', 'C'),
    (7, 4, 1, 1, 'T', 'C'),
    (8, 4, 2, 2, 'F', 'C'),
    (9, 5, 3, 1, 'T', 'L'),
    (10, 6, 3, 1, 'T', 'L'),
    (11, 7, 4, 1, 'T', 'L'),
    (12, 8, 5, 1, 'T', 'L'),
    (13, 9, 5, 1, 'T', 'C'),
    (14, 10, 6, 1, 'T', 'L'),
    (15, 11, 7, 1, 'T', 'L'),
    (16, 12, 8, 1, 'T', 'C');

INSERT INTO Balance (PatientID, BalanceType, Balance, BalanceIns, EmployerBalance,
                     LastVisitDate) VALUES
    (1, 'P', 450000, 1200000, 0, julianday('2024-02-12') - 2415018.5),
    (1, 'F', 975000, 2350000, 0, julianday('2024-03-05') - 2415018.5),
    (7, 'P', 0, 800000, 0, julianday('2023-11-20') - 2415018.5);

INSERT INTO PatClass (PatientClassID, PatientClassName) VALUES
    (1, 'Regular'),
    (2, 'Sliding Fee');

INSERT INTO Trans (TransactionID, TransactionType, PatientID) VALUES
    (1, 'V', 1),
    (2, 'P', 11);

INSERT INTO ChEncntr (EncounterID, PatientID) VALUES (1, 7);

INSERT INTO ObjFld (ObjectFolderID, ObjectFolderName, ObjectFolderType, OrderID) VALUES
    ('1', 'Patient Documents', 2, 0),
    ('2', 'Unfiled', 1, 0);
INSERT INTO Obj (ObjectID, ObjectFolderID, DetailID, ObjectStatus, ObjectName) VALUES
    ('1', '1', 10, 'N', 'Referral letter'),
    ('2', '2', 11, 'S', 'Insurance card');
