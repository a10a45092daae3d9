-- The statement working tables: one statement set per StatementID, written by the statement
-- builder and read by the printed statements alone. Money is MONEY, dates day numbers, flags
-- 'T'/'F'. A set is removed from every table at once by StatementSvc's DeleteStatementData.
-- Only the last four digits of a social security number are kept here: statements are mailed.

CREATE TABLE StateInf (
    StateInformationID INTEGER PRIMARY KEY,
    GenerateDate DATE,
    NumberOfStatements INTEGER NOT NULL DEFAULT 0,
    NumberOfBatches INTEGER NOT NULL DEFAULT 0,
    StatementTarget TEXT CHECK (StatementTarget IN ('P', 'E'))
);

CREATE TABLE StateBat (
    StatementID INTEGER NOT NULL,
    StatementBatchID INTEGER NOT NULL,
    NumberOfStatements INTEGER NOT NULL DEFAULT 0,
    BatchDescription TEXT CHECK (length(BatchDescription) <= 200),
    Printed TEXT NOT NULL DEFAULT 'F' CHECK (Printed IN ('T', 'F')),
    StatementType TEXT,
    PRIMARY KEY (StatementID, StatementBatchID)
);

CREATE TABLE StatePat (
    StatementID INTEGER NOT NULL,
    ResponsiblePatientID INTEGER NOT NULL,
    StatementCount INTEGER,
    StatementBatchID INTEGER,
    Street TEXT, Street2 TEXT, City TEXT, State TEXT, Zipcode TEXT,
    PatientBalance MONEY NOT NULL DEFAULT 0,
    InsuranceBalance MONEY NOT NULL DEFAULT 0,
    Aging030 MONEY NOT NULL DEFAULT 0,
    Aging3160 MONEY NOT NULL DEFAULT 0,
    Aging6190 MONEY NOT NULL DEFAULT 0,
    Aging91120 MONEY NOT NULL DEFAULT 0,
    Aging121Plus MONEY NOT NULL DEFAULT 0,
    FirstName TEXT, MiddleName TEXT, LastName TEXT,
    PrintStatement TEXT NOT NULL DEFAULT 'T' CHECK (PrintStatement IN ('T', 'F')),
    ExcludeReason TEXT CHECK (length(ExcludeReason) <= 100),
    LastPatientPaymentDate DATE
);
CREATE INDEX StatePatSet ON StatePat (StatementID, ResponsiblePatientID);

CREATE TABLE StatePa1 (
    StatementID INTEGER NOT NULL,
    ResponsiblePatientID INTEGER NOT NULL,
    PatientID INTEGER NOT NULL,
    FirstName TEXT, MiddleName TEXT, LastName TEXT
);
CREATE INDEX StatePa1Set ON StatePa1 (StatementID, PatientID);

CREATE TABLE StateTr1 (
    StatementID INTEGER NOT NULL,
    TransactionID INTEGER, ResponsiblePatientID INTEGER, PatientID INTEGER,
    LinkedTransactionID INTEGER, OrderID INTEGER, TransactionDate DATE, TransactionType TEXT,
    DoctorID INTEGER, DoctorName TEXT, DetailID INTEGER, PatientName TEXT,
    TransactionAmount MONEY NOT NULL DEFAULT 0,
    ID TEXT CHECK (length(ID) <= 32),
    SocialSecurity TEXT CHECK (length(SocialSecurity) <= 4)
);
CREATE INDEX StateTr1Set ON StateTr1 (StatementID, TransactionID);

CREATE TABLE StateTr2 (
    StatementID INTEGER NOT NULL,
    TransactionID INTEGER, ResponsiblePatientID INTEGER, PatientID INTEGER,
    LinkedTransactionID INTEGER, OrderID INTEGER, TransactionDate DATE, TransactionType TEXT,
    DoctorID INTEGER, DoctorName TEXT, DetailID INTEGER, PatientName TEXT,
    TransactionAmount MONEY NOT NULL DEFAULT 0,
    ID TEXT CHECK (length(ID) <= 32),
    SocialSecurity TEXT CHECK (length(SocialSecurity) <= 4)
);
CREATE INDEX StateTr2Set ON StateTr2 (StatementID, TransactionID);

CREATE TABLE StateDet (
    StatementID INTEGER NOT NULL,
    StatementDetailID INTEGER NOT NULL,
    OrderID INTEGER, ResponsiblePatientID INTEGER, PatientID INTEGER, TransactionID INTEGER,
    TransactionDate DATE, TransactionType TEXT,
    TransactionDescription TEXT CHECK (length(TransactionDescription) <= 100),
    TransactionAmount MONEY NOT NULL DEFAULT 0,
    LinkedTransactionID INTEGER, PatientName TEXT, DoctorID INTEGER, DoctorName TEXT,
    DetailID INTEGER,
    TransactionPrivate TEXT CHECK (TransactionPrivate IN ('T', 'F')),
    SocialSecurity TEXT CHECK (length(SocialSecurity) <= 4),
    ID TEXT CHECK (length(ID) <= 32),
    PRIMARY KEY (StatementID, StatementDetailID)
);

CREATE TABLE StateDia (
    StatementID INTEGER NOT NULL,
    VisitID INTEGER NOT NULL,
    OrderID INTEGER NOT NULL,
    DiagnosisCode TEXT,
    DiagnosisCodeName TEXT
);
CREATE INDEX StateDiaSet ON StateDia (StatementID, VisitID);

CREATE TABLE StatePrc (
    StatementID INTEGER NOT NULL,
    VisitID INTEGER NOT NULL,
    TreatmentID INTEGER NOT NULL,
    Diagnosis TEXT CHECK (length(Diagnosis) <= 8),
    Quantity REAL,
    Price MONEY NOT NULL DEFAULT 0,
    Total MONEY NOT NULL DEFAULT 0,
    ProcedureCode TEXT,
    ProcedureCodeName TEXT
);
CREATE INDEX StatePrcSet ON StatePrc (StatementID, VisitID);

CREATE TABLE StateInR (
    StatementID INTEGER NOT NULL,
    TransactionID INTEGER NOT NULL,
    InsReasonName TEXT,
    InsReasonID INTEGER
);
CREATE INDEX StateInRSet ON StateInR (StatementID, TransactionID);

CREATE TABLE StateEmp (
    StatementID INTEGER NOT NULL,
    StatementCount INTEGER,
    StatementBatchID INTEGER,
    Street TEXT, Street2 TEXT, City TEXT, State TEXT, Zipcode TEXT,
    EmployerBalance MONEY NOT NULL DEFAULT 0,
    Aging030 MONEY NOT NULL DEFAULT 0,
    Aging3160 MONEY NOT NULL DEFAULT 0,
    Aging6190 MONEY NOT NULL DEFAULT 0,
    Aging91120 MONEY NOT NULL DEFAULT 0,
    Aging121Plus MONEY NOT NULL DEFAULT 0,
    EmployerName TEXT,
    PrintStatement TEXT NOT NULL DEFAULT 'T' CHECK (PrintStatement IN ('T', 'F')),
    ExcludeReason TEXT,
    EmployerID TEXT CHECK (length(EmployerID) <= 32)
);
CREATE INDEX StateEmpSet ON StateEmp (StatementID, EmployerID);

-- How printed statements look; the statements read row 1. The messages are rich text.
CREATE TABLE STATESET (
    STATESETID INTEGER PRIMARY KEY,
    SHOWVISITDETAILS TEXT,
    STATEMENTMESSAGE TEXT,
    DUNNING030 TEXT,
    DUNNING3160 TEXT,
    DUNNING6190 TEXT,
    DUNNING91120 TEXT,
    DUNNING121PLUS TEXT,
    SHOWDIAGNOSIS TEXT NOT NULL DEFAULT 'F' CHECK (SHOWDIAGNOSIS IN ('T', 'F')),
    SHOWPROCEDURES TEXT NOT NULL DEFAULT 'F' CHECK (SHOWPROCEDURES IN ('T', 'F')),
    APPLYSTATEMENTCHARGE TEXT,
    STATEMENTCHARGE REAL,
    SHOWPATIENTAGING TEXT NOT NULL DEFAULT 'T' CHECK (SHOWPATIENTAGING IN ('T', 'F')),
    SUPPRESSDUNNINGDAYS INTEGER NOT NULL DEFAULT 0,
    PHONENUMBER TEXT CHECK (length(PHONENUMBER) <= 10)
);
INSERT INTO STATESET (STATESETID, SHOWDIAGNOSIS, SHOWPROCEDURES, SHOWPATIENTAGING,
                      SUPPRESSDUNNINGDAYS)
VALUES (1, 'F', 'T', 'T', 0);
