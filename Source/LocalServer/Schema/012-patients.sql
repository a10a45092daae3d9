-- The rest of the patient record, the patients' addresses, phones, employers and employment,
-- their insurance in three levels (coverage periods PatInsHi, their links PatInsLi in billing
-- order 1 to 3, the policies PatIns), balances and classes, and the few columns of visits,
-- encounters and filed documents that tell a patient from a guarantor. The issues that build
-- visits, encounters and documents add their other columns.
--
-- The demo practice's people and their insurance are in Demo/patients.sql.
--
-- An open period or employment has no end date: EndDate is NULL, never 0, so that "IS NULL"
-- on the server and an empty date in the client are the same rule. Flags are 'T'/'F'.

ALTER TABLE Patients ADD COLUMN MailingAddressID INTEGER;
ALTER TABLE Patients ADD COLUMN MainPhoneID INTEGER;
ALTER TABLE Patients ADD COLUMN SocialSecurity TEXT;
ALTER TABLE Patients ADD COLUMN DriversLicense TEXT;
ALTER TABLE Patients ADD COLUMN Deceased TEXT NOT NULL DEFAULT 'F' CHECK (Deceased IN ('T', 'F'));
ALTER TABLE Patients ADD COLUMN MaritalStatus TEXT;
ALTER TABLE Patients ADD COLUMN DeceasedDate DATE;
ALTER TABLE Patients ADD COLUMN FeeScheduleID INTEGER;
ALTER TABLE Patients ADD COLUMN EmergencyContactName TEXT;
ALTER TABLE Patients ADD COLUMN EmergencyContactPhone TEXT;
ALTER TABLE Patients ADD COLUMN EmergencyContactRelation TEXT;

-- Zip codes, phone numbers and social security numbers keep their digits only.
CREATE TABLE PatAddr (
    PatientAddressID INTEGER PRIMARY KEY,
    PatientID INTEGER NOT NULL REFERENCES Patients (PatientID),
    Street TEXT,
    Street2 TEXT,
    City TEXT,
    State TEXT,
    Zipcode TEXT,
    AddressType TEXT
);
CREATE INDEX PatAddrPatient ON PatAddr (PatientID);

CREATE TABLE PatFone (
    PatientPhoneNumberID INTEGER PRIMARY KEY,
    PatientID INTEGER NOT NULL REFERENCES Patients (PatientID),
    PhoneNumber TEXT,
    PhoneType TEXT
);
CREATE INDEX PatFonePatient ON PatFone (PatientID);

CREATE TABLE Employers (
    EmployerID INTEGER PRIMARY KEY,
    EmployerName TEXT NOT NULL,
    PhoneNumber TEXT,
    PhoneExtension TEXT,
    FaxNumber TEXT,
    Street TEXT,
    Street2 TEXT,
    City TEXT,
    State TEXT,
    Zipcode TEXT
);

-- Employer is the employer's name as typed when EmployerID names no row of Employers.
CREATE TABLE PatEmpHi (
    EmploymentHistoryID INTEGER PRIMARY KEY,
    PatientID INTEGER NOT NULL REFERENCES Patients (PatientID),
    StartDate DATE NOT NULL,
    EndDate DATE CHECK (EndDate IS NULL OR EndDate > 0),
    EmploymentStatus TEXT,
    Employer TEXT,
    Occupation TEXT,
    EmployerID INTEGER REFERENCES Employers (EmployerID)
);
CREATE INDEX PatEmpHiPatient ON PatEmpHi (PatientID);

CREATE TABLE PatInsHi (
    PatientInsuranceHistoryID INTEGER PRIMARY KEY,
    PatientID INTEGER NOT NULL REFERENCES Patients (PatientID),
    StartDate DATE NOT NULL,
    EndDate DATE CHECK (EndDate IS NULL OR EndDate > 0)
);
CREATE INDEX PatInsHiPatient ON PatInsHi (PatientID);

-- A policy belongs to its holder (PatientID); family members reach it through links of their
-- own periods, so a policy that is still linked cannot be deleted.
CREATE TABLE PatIns (
    PatientInsuranceID INTEGER PRIMARY KEY,
    PatientID INTEGER NOT NULL REFERENCES Patients (PatientID),
    InsuranceID INTEGER NOT NULL REFERENCES InsComp (INSURANCEID),
    Deductible MONEY NOT NULL DEFAULT 0,
    IsPercent TEXT NOT NULL DEFAULT 'F' CHECK (IsPercent IN ('T', 'F')),
    -- A percentage or an amount, as IsPercent says.
    Copay MONEY NOT NULL DEFAULT 0,
    GroupNumber TEXT,
    ClaimIDNumber TEXT,
    AcceptAssignment TEXT NOT NULL DEFAULT 'T' CHECK (AcceptAssignment IN ('T', 'F')),
    InsuranceCardFront BLOB,
    InsuranceCardBack BLOB,
    HasComments TEXT NOT NULL DEFAULT 'F' CHECK (HasComments IN ('T', 'F')),
    -- Rich text.
    PatientInsuranceComments BLOB
);
CREATE INDEX PatInsPatient ON PatIns (PatientID);

-- The references are checked when the transaction commits: a save writes a new link before the
-- new policy it names.
CREATE TABLE PatInsLi (
    PatientInsuranceLinkID INTEGER PRIMARY KEY,
    PatientInsuranceHistoryID INTEGER NOT NULL
        REFERENCES PatInsHi (PatientInsuranceHistoryID) DEFERRABLE INITIALLY DEFERRED,
    PatientInsuranceID INTEGER NOT NULL
        REFERENCES PatIns (PatientInsuranceID) DEFERRABLE INITIALLY DEFERRED,
    OrderID INTEGER NOT NULL CHECK (OrderID BETWEEN 1 AND 3),
    AutomaticallyBill TEXT NOT NULL DEFAULT 'T' CHECK (AutomaticallyBill IN ('T', 'F')),
    RelationshipToInsured TEXT
);
CREATE INDEX PatInsLiHistory ON PatInsLi (PatientInsuranceHistoryID, OrderID);
CREATE INDEX PatInsLiPolicy ON PatInsLi (PatientInsuranceID);

-- BalanceType 'P' for the patient, 'F' for the family of a responsible patient.
CREATE TABLE Balance (
    PatientID INTEGER NOT NULL REFERENCES Patients (PatientID),
    BalanceType TEXT NOT NULL CHECK (BalanceType IN ('P', 'F')),
    Balance MONEY NOT NULL DEFAULT 0,
    BalanceIns MONEY NOT NULL DEFAULT 0,
    EmployerBalance MONEY NOT NULL DEFAULT 0,
    LastVisitDate DATE,
    PRIMARY KEY (PatientID, BalanceType)
);

CREATE TABLE PatClass (
    PatientClassID INTEGER PRIMARY KEY,
    PatientClassName TEXT NOT NULL
);

-- TransactionType 'V' is a visit.
CREATE TABLE Trans (
    TransactionID INTEGER PRIMARY KEY,
    TransactionType TEXT NOT NULL,
    PatientID INTEGER NOT NULL REFERENCES Patients (PatientID)
);
CREATE INDEX TransPatient ON Trans (PatientID, TransactionType);

CREATE TABLE ChEncntr (
    EncounterID INTEGER PRIMARY KEY,
    PatientID INTEGER NOT NULL REFERENCES Patients (PatientID)
);
CREATE INDEX ChEncntrPatient ON ChEncntr (PatientID);

-- Folders of filed documents; type 2 is a person's patient folder.
CREATE TABLE ObjFld (
    ObjectFolderID INTEGER PRIMARY KEY,
    ObjectFolderType INTEGER NOT NULL
);

-- DetailID is the person the document is filed for.
CREATE TABLE Obj (
    ObjectID INTEGER PRIMARY KEY,
    ObjectFolderID INTEGER NOT NULL REFERENCES ObjFld (ObjectFolderID),
    DetailID INTEGER
);
CREATE INDEX ObjDetail ON Obj (DetailID);
