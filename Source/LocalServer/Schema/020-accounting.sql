-- Accounting: the transactions (charges, payments, adjustments, write-offs and the claim
-- transactions linked to a charge), their lines and what is still owed on them, the visits
-- with their treatments, the claims, payments, adjustments and write-offs, and the few
-- provider columns the charge lists show. Money is MONEY (ten-thousandths, exact), dates are
-- day numbers, flags 'T'/'F'. A reference to no row is 0, as the accounting code writes it.
--
-- The rows of one charge are written in one batch in an order the client chooses (a claim's
-- lines before its transaction, a transaction deleted before its lines), so the accounting
-- tables carry no foreign keys among themselves.
--
-- The demo practice's charges and payments are in Demo/accounting.sql.

-- TransactionType: V visit, B misc charge, P payment, A adjustment, W write-off,
-- I insurance claim, E employer claim. PostStatus: P posting, N non-posting.
ALTER TABLE Trans ADD COLUMN TransactionDate DATE;
ALTER TABLE Trans ADD COLUMN LinkedTransactionID INTEGER NOT NULL DEFAULT 0;
ALTER TABLE Trans ADD COLUMN DetailID INTEGER NOT NULL DEFAULT 0;
ALTER TABLE Trans ADD COLUMN TransactionAmount MONEY NOT NULL DEFAULT 0;
ALTER TABLE Trans ADD COLUMN DoctorID INTEGER;
ALTER TABLE Trans ADD COLUMN LocationID INTEGER;
ALTER TABLE Trans ADD COLUMN PostStatus TEXT NOT NULL DEFAULT 'P' CHECK (PostStatus IN ('P', 'N'));
ALTER TABLE Trans ADD COLUMN HasComments TEXT NOT NULL DEFAULT 'F' CHECK (HasComments IN ('T', 'F'));
ALTER TABLE Trans ADD COLUMN UserID INTEGER;
CREATE INDEX TransLinked ON Trans (LinkedTransactionID);

-- The owed totals of a charge.
CREATE TABLE TranPaid (
    TransactionID INTEGER PRIMARY KEY,
    PatientOwes MONEY NOT NULL DEFAULT 0,
    InsuranceOwes MONEY NOT NULL DEFAULT 0,
    EmployerOwes MONEY NOT NULL DEFAULT 0
);

-- Line items of a transaction. A visit line's DetailID is its Treatmnt row; the lines of a
-- payment, adjustment, write-off or claim name the visit line they apply to.
CREATE TABLE SubTrans (
    SubTransactionID INTEGER PRIMARY KEY,
    TransactionID INTEGER NOT NULL,
    TransactionType TEXT,
    DetailID INTEGER NOT NULL DEFAULT 0,
    LinkedSubTransactionID INTEGER NOT NULL DEFAULT 0,
    SubTransactionAmount MONEY NOT NULL DEFAULT 0,
    SubTransactionDate DATE,
    InsReasonID INTEGER
);
CREATE INDEX SubTransTransaction ON SubTrans (TransactionID);
CREATE INDEX SubTransLinked ON SubTrans (LinkedSubTransactionID);

-- The owed amounts of a visit line. InsuranceOrderID: the billing order that is billed for the
-- line, 0 none, -1 an employer visit.
CREATE TABLE SubTPaid (
    SubTransactionID INTEGER PRIMARY KEY,
    PatientOwes MONEY NOT NULL DEFAULT 0,
    InsuranceOwes MONEY NOT NULL DEFAULT 0,
    EmployerOwes MONEY NOT NULL DEFAULT 0,
    InsuranceOrderID INTEGER NOT NULL DEFAULT 0,
    AgingDate DATE
);

-- VisitRespType: I patient and insurance, E employer.
CREATE TABLE Visits (
    VisitID INTEGER PRIMARY KEY,
    PatientID INTEGER,
    VisitStartDate DATE,
    ConditionRelatedTo TEXT,
    ConditionRelatedToState TEXT,
    ConditionRelatedToDate DATE,
    DiagnosisCodeID1 INTEGER,
    DiagnosisCodeID2 INTEGER,
    DiagnosisCodeID3 INTEGER,
    DiagnosisCodeID4 INTEGER,
    DiagnosisCodeID5 INTEGER,
    DiagnosisCodeID6 INTEGER,
    DiagnosisCodeID7 INTEGER,
    DiagnosisCodeID8 INTEGER,
    DiagnosisCodeID9 INTEGER,
    DiagnosisCodeID10 INTEGER,
    DiagnosisCodeID11 INTEGER,
    DiagnosisCodeID12 INTEGER,
    PriorAuthorizationNumber TEXT,
    ReferredByID INTEGER,
    FacilityID INTEGER,
    LabCharges TEXT NOT NULL DEFAULT 'F' CHECK (LabCharges IN ('T', 'F')),
    LabChargesAmount MONEY NOT NULL DEFAULT 0,
    VisitPrivate TEXT NOT NULL DEFAULT 'F' CHECK (VisitPrivate IN ('T', 'F')),
    SupervisingDoctorID INTEGER,
    DATELASTSEEN DATE,
    PrimaryCareProviderID INTEGER,
    OtherRemarks TEXT,
    ProsthesisInitial TEXT,
    ProsthesisReason TEXT,
    Ortho TEXT NOT NULL DEFAULT 'F' CHECK (Ortho IN ('T', 'F')),
    OrthoMonthsRemain INTEGER,
    RADIOGRAPHS INTEGER,
    OrthoDatePlaced DATE,
    ProsthesisPriorDate DATE,
    VisitType TEXT,
    VisitRespType TEXT NOT NULL DEFAULT 'I' CHECK (VisitRespType IN ('I', 'E')),
    SimilarIllness DATE,
    OrigClaimNum TEXT,
    InitialTreatmentDate DATE,
    BILLINGDOCTORID INTEGER
);

-- The procedures of a visit; Claim 'T' when the line is billed to insurance.
CREATE TABLE Treatmnt (
    TreatmentID INTEGER PRIMARY KEY,
    VisitID INTEGER NOT NULL,
    StartDate DATE,
    EndDate DATE,
    ProcedureCodeID INTEGER,
    ProcedureCodeModifier1 TEXT,
    ProcedureCodeModifier2 TEXT,
    ProcedureCodeModifier3 TEXT,
    ProcedureCodeModifier4 TEXT,
    Diagnosis1 INTEGER,
    Diagnosis2 INTEGER,
    Diagnosis3 INTEGER,
    Diagnosis4 INTEGER,
    Diagnosis5 INTEGER,
    Diagnosis6 INTEGER,
    Diagnosis7 INTEGER,
    Diagnosis8 INTEGER,
    Diagnosis9 INTEGER,
    Diagnosis10 INTEGER,
    Diagnosis11 INTEGER,
    Diagnosis12 INTEGER,
    EPSDT TEXT NOT NULL DEFAULT 'F' CHECK (EPSDT IN ('T', 'F')),
    Quantity REAL NOT NULL DEFAULT 1,
    Price MONEY NOT NULL DEFAULT 0,
    Claim TEXT NOT NULL DEFAULT 'T' CHECK (Claim IN ('T', 'F')),
    UseDefaultTOS TEXT NOT NULL DEFAULT 'T' CHECK (UseDefaultTOS IN ('T', 'F')),
    UseDefaultPOS TEXT NOT NULL DEFAULT 'T' CHECK (UseDefaultPOS IN ('T', 'F')),
    Tooth TEXT,
    Surface TEXT,
    OralCavity TEXT,
    EMG TEXT NOT NULL DEFAULT 'F' CHECK (EMG IN ('T', 'F')),
    MEAREFID TEXT,
    MEAQUAL TEXT,
    MEAVALUE TEXT,
    NDCNumber TEXT,
    NDCQuantityQual TEXT,
    NDCQuantity REAL,
    NDCUnitPrice MONEY
);
CREATE INDEX TreatmntVisit ON Treatmnt (VisitID);

CREATE TABLE TreatmntNotes (
    TreatmentNoteID INTEGER PRIMARY KEY,
    TreatmentID INTEGER NOT NULL,
    VisitID INTEGER,
    TreatmentNote TEXT,
    TreatmentNoteQual TEXT
);
CREATE INDEX TreatmntNotesTreatment ON TreatmntNotes (TreatmentID);

-- The claim behind an insurance claim transaction (its DetailID). ClaimStatus: R ready to
-- send, S sent, H hold, C complete.
CREATE TABLE PatClaim (
    PatientClaimID INTEGER PRIMARY KEY,
    InsuranceOrderID INTEGER NOT NULL DEFAULT 0,
    ClaimStatus TEXT NOT NULL DEFAULT 'R',
    CorrectedClaim TEXT NOT NULL DEFAULT 'F' CHECK (CorrectedClaim IN ('T', 'F')),
    VoidedClaim TEXT NOT NULL DEFAULT 'F' CHECK (VoidedClaim IN ('T', 'F'))
);

-- PaymentType: S cash, H check, C credit card, I insurance, E employer.
CREATE TABLE Payments (
    PaymentID INTEGER PRIMARY KEY,
    PaymentDate DATE,
    PaymentType TEXT NOT NULL,
    PaymentNumber TEXT,
    PaymentBank TEXT,
    PaymentCheckDate DATE,
    PaymentExpiration TEXT,
    PaymentAmount MONEY NOT NULL DEFAULT 0,
    PaymentAuthorization TEXT,
    CreditCardType TEXT,
    PaidBy TEXT,
    PaidByID INTEGER,
    UnappliedAmount MONEY NOT NULL DEFAULT 0,
    PaymentComments TEXT,
    InsurancePaymentType TEXT
);

CREATE TABLE Adjstmnt (
    AdjustmentID INTEGER PRIMARY KEY,
    AdjustmentDescription TEXT
);

-- WriteOffType: I insurance write-off, D bad debt, S small debt.
CREATE TABLE WriteOff (
    WriteOffID INTEGER PRIMARY KEY,
    WriteOffType TEXT,
    WriteOffDescription TEXT
);

-- The lines of a distributed payment; a write-off made with the distribution names it.
CREATE TABLE PayDTail (
    PaymentDetailID INTEGER PRIMARY KEY,
    PaymentID INTEGER,
    LinkedTransactionID INTEGER,
    LinkedWriteOffID INTEGER NOT NULL DEFAULT 0,
    Amount MONEY NOT NULL DEFAULT 0
);
CREATE INDEX PayDTailWriteOff ON PayDTail (LinkedWriteOffID);

CREATE TABLE MiscChrg (
    MiscChargeID INTEGER PRIMARY KEY,
    MiscChargeDescription TEXT
);

-- The providers, as far as the charge lists name them; the practice set-up adds the rest.
CREATE TABLE Doctors (
    DoctorID INTEGER PRIMARY KEY,
    FirstName TEXT NOT NULL DEFAULT '',
    MiddleName TEXT NOT NULL DEFAULT '',
    LastName TEXT NOT NULL DEFAULT '',
    Suffix TEXT NOT NULL DEFAULT '',
    DoctorInactive TEXT NOT NULL DEFAULT 'F' CHECK (DoctorInactive IN ('T', 'F'))
);
