-- The billing codes of the practice: procedure types, the columns of a procedure its editor
-- keeps, fee schedules with one fee per procedure, the place- and type-of-service code
-- collections with the code each procedure (and each visit line) takes in every collection, the
-- allowable amount per insurance company and procedure, and procedure batches.
--
-- Flags are 'T' and 'F'. Fees are MONEY (ten-thousandths); an allowable is whole cents.

ALTER TABLE ProcCode ADD COLUMN REQUIRESMAMMOGRAPHYNUM TEXT NOT NULL DEFAULT 'F'
    CHECK (REQUIRESMAMMOGRAPHYNUM IN ('T', 'F'));
ALTER TABLE ProcCode ADD COLUMN REVENUECODE TEXT CHECK (length(REVENUECODE) <= 4);
ALTER TABLE ProcCode ADD COLUMN EMCODE TEXT NOT NULL DEFAULT 'F' CHECK (EMCODE IN ('T', 'F'));
CREATE INDEX ProcCodeProcedureCodeName ON ProcCode (ProcedureCodeName);

CREATE TABLE ProcType (
    PROCTYPEID TEXT PRIMARY KEY CHECK (length(PROCTYPEID) <= 32),
    PROCTYPENAME TEXT NOT NULL CHECK (length(PROCTYPENAME) <= 50),
    PROCTYPEINACTIVE TEXT NOT NULL DEFAULT 'F' CHECK (PROCTYPEINACTIVE IN ('T', 'F'))
);

CREATE TABLE FeeSched (
    FeeScheduleID INTEGER PRIMARY KEY,
    FeeScheduleName TEXT NOT NULL CHECK (length(FeeScheduleName) <= 30),
    FeeScheduleInactive TEXT NOT NULL DEFAULT 'F' CHECK (FeeScheduleInactive IN ('T', 'F'))
);

CREATE TABLE ProcFees (
    FeeScheduleID INTEGER NOT NULL REFERENCES FeeSched (FeeScheduleID) ON DELETE CASCADE,
    ProcedureCodeID INTEGER NOT NULL REFERENCES ProcCode (ProcedureCodeID),
    ProcedureFee MONEY NOT NULL DEFAULT 0,
    PRIMARY KEY (FeeScheduleID, ProcedureCodeID)
);
CREATE INDEX ProcFeesProcedure ON ProcFees (ProcedureCodeID);

CREATE TABLE POSColl (
    POSCODECOLLECTIONID INTEGER PRIMARY KEY,
    POSCODECOLLECTIONNAME TEXT NOT NULL CHECK (length(POSCODECOLLECTIONNAME) <= 50),
    POSCODECOLLECTIONINACTIVE TEXT NOT NULL DEFAULT 'F'
        CHECK (POSCODECOLLECTIONINACTIVE IN ('T', 'F'))
);

CREATE TABLE POSCodes (
    POSCODEID INTEGER PRIMARY KEY,
    POSCODECOLLECTIONID INTEGER NOT NULL REFERENCES POSColl (POSCODECOLLECTIONID)
        ON DELETE CASCADE,
    POSCODE TEXT NOT NULL CHECK (length(POSCODE) <= 2),
    POSCODENAME TEXT NOT NULL CHECK (length(POSCODENAME) <= 40),
    DEFAULTCODE TEXT NOT NULL DEFAULT 'F' CHECK (DEFAULTCODE IN ('T', 'F')),
    POSCODEINACTIVE TEXT NOT NULL DEFAULT 'F' CHECK (POSCODEINACTIVE IN ('T', 'F'))
);
CREATE INDEX POSCodesCollection ON POSCodes (POSCODECOLLECTIONID);

CREATE TABLE TOSColl (
    TOSCODECOLLECTIONID INTEGER PRIMARY KEY,
    TOSCODECOLLECTIONNAME TEXT NOT NULL CHECK (length(TOSCODECOLLECTIONNAME) <= 50),
    TOSCODECOLLECTIONINACTIVE TEXT NOT NULL DEFAULT 'F'
        CHECK (TOSCODECOLLECTIONINACTIVE IN ('T', 'F'))
);

CREATE TABLE TOSCodes (
    TOSCODEID INTEGER PRIMARY KEY,
    TOSCODECOLLECTIONID INTEGER NOT NULL REFERENCES TOSColl (TOSCODECOLLECTIONID)
        ON DELETE CASCADE,
    TOSCODE TEXT NOT NULL CHECK (length(TOSCODE) <= 1),
    TOSCODENAME TEXT NOT NULL CHECK (length(TOSCODENAME) <= 40),
    DEFAULTCODE TEXT NOT NULL DEFAULT 'F' CHECK (DEFAULTCODE IN ('T', 'F')),
    TOSCODEINACTIVE TEXT NOT NULL DEFAULT 'F' CHECK (TOSCODEINACTIVE IN ('T', 'F'))
);
CREATE INDEX TOSCodesCollection ON TOSCodes (TOSCODECOLLECTIONID);

CREATE TABLE ProcPOS (
    ProcedureCodeID INTEGER NOT NULL REFERENCES ProcCode (ProcedureCodeID),
    POSCodeCollectionID INTEGER NOT NULL REFERENCES POSColl (POSCODECOLLECTIONID)
        ON DELETE CASCADE,
    POSCodeID INTEGER NOT NULL,
    PRIMARY KEY (ProcedureCodeID, POSCodeCollectionID)
);

CREATE TABLE ProcTOS (
    ProcedureCodeID INTEGER NOT NULL REFERENCES ProcCode (ProcedureCodeID),
    TOSCodeCollectionID INTEGER NOT NULL REFERENCES TOSColl (TOSCODECOLLECTIONID)
        ON DELETE CASCADE,
    TOSCodeID INTEGER NOT NULL,
    PRIMARY KEY (ProcedureCodeID, TOSCodeCollectionID)
);

-- The code a visit line takes in a collection, where it differs from its procedure's.
CREATE TABLE TreatPOS (
    TreatmentID INTEGER NOT NULL,
    POSCodeCollectionID INTEGER NOT NULL,
    POSCodeID INTEGER NOT NULL,
    PRIMARY KEY (TreatmentID, POSCodeCollectionID)
);

CREATE TABLE TreatTOS (
    TreatmentID INTEGER NOT NULL,
    TOSCodeCollectionID INTEGER NOT NULL,
    TOSCodeID INTEGER NOT NULL,
    PRIMARY KEY (TreatmentID, TOSCodeCollectionID)
);

CREATE TABLE Allwabl (
    INSURANCEID INTEGER NOT NULL,
    PROCEDURECODEID INTEGER NOT NULL,
    ALLOWABLEAMOUNT INTEGER NOT NULL DEFAULT 0,
    LASTUPDATED DATETIME,
    PRIMARY KEY (INSURANCEID, PROCEDURECODEID)
);

CREATE TABLE ProcBtch (
    PROCEDUREBATCHID INTEGER PRIMARY KEY,
    PROCEDUREBATCHNAME TEXT NOT NULL CHECK (length(PROCEDUREBATCHNAME) <= 30)
);

INSERT INTO SchemaTables (TableName, DataID, KeyFields) VALUES
    ('ProcCode', 'Procedure Codes', NULL),
    ('ProcType', 'Procedure Types', NULL),
    ('FeeSched', 'FEESCHEDULES', NULL),
    ('POSColl', 'POS Codes', NULL),
    ('TOSColl', 'TOS Codes', NULL);

INSERT INTO ProcType (PROCTYPEID, PROCTYPENAME) VALUES
    ('6D1C4C1B5F2A4E0F9B1E2A3C4D5E6F70', 'Evaluation and Management'),
    ('6D1C4C1B5F2A4E0F9B1E2A3C4D5E6F71', 'Laboratory'),
    ('6D1C4C1B5F2A4E0F9B1E2A3C4D5E6F72', 'Radiology'),
    ('6D1C4C1B5F2A4E0F9B1E2A3C4D5E6F73', 'Supplies and Drugs');

-- A few HCPCS Level II codes beside the demo codes, one of them no longer used.
INSERT INTO ProcCode (ProcedureCodeID, ProcedureCode, ProcedureCodeName, DefaultPrice, Cost,
                      LabProcedure, ProcedureCodeInactive, PROCTYPEID) VALUES
    (33, 'A4253', 'Blood glucose test strips, per 50', 400000, 150000, 'F', 'F',
     '6D1C4C1B5F2A4E0F9B1E2A3C4D5E6F73'),
    (34, 'A4550', 'Surgical trays', 250000, 80000, 'F', 'F', '6D1C4C1B5F2A4E0F9B1E2A3C4D5E6F73'),
    (35, 'E0114', 'Crutches, underarm, other than wood, pair', 900000, 400000, 'F', 'F',
     '6D1C4C1B5F2A4E0F9B1E2A3C4D5E6F73'),
    (36, 'G0008', 'Administration of influenza virus vaccine', 250000, 0, 'F', 'F', NULL),
    (37, 'J1100', 'Injection, dexamethasone sodium phosphate, 1 mg', 150000, 20000, 'F', 'F',
     '6D1C4C1B5F2A4E0F9B1E2A3C4D5E6F73'),
    (38, 'J3420', 'Injection, vitamin B-12 cyanocobalamin, up to 1000 mcg', 200000, 30000, 'F',
     'F', '6D1C4C1B5F2A4E0F9B1E2A3C4D5E6F73'),
    (39, 'L3908', 'Wrist hand orthosis, wrist extension control cock-up', 800000, 350000, 'F',
     'F', NULL),
    (40, 'Q0091', 'Screening Papanicolaou smear, obtaining and preparing', 450000, 0, 'F', 'T',
     NULL);
UPDATE ProcCode SET PROCTYPEID = '6D1C4C1B5F2A4E0F9B1E2A3C4D5E6F70', EMCODE = 'T'
    WHERE ProcedureCodeID BETWEEN 1 AND 12;
UPDATE ProcCode SET PROCTYPEID = '6D1C4C1B5F2A4E0F9B1E2A3C4D5E6F71'
    WHERE LabProcedure = 'T';
UPDATE ProcCode SET PROCTYPEID = '6D1C4C1B5F2A4E0F9B1E2A3C4D5E6F72'
    WHERE ProcedureCodeID IN (25, 26);

-- Fee schedule 1 holds every active code at its default price, 2 a payer's contract at 80 %.
INSERT INTO FeeSched (FeeScheduleID, FeeScheduleName, FeeScheduleInactive) VALUES
    (1, 'Standard', 'F'),
    (2, 'Contract Rates', 'F'),
    (3, 'Old Rates 2019', 'T');
INSERT INTO ProcFees (FeeScheduleID, ProcedureCodeID, ProcedureFee)
    SELECT 1, ProcedureCodeID, DefaultPrice FROM ProcCode WHERE ProcedureCodeInactive = 'F';
INSERT INTO ProcFees (FeeScheduleID, ProcedureCodeID, ProcedureFee)
    SELECT 2, ProcedureCodeID, (DefaultPrice * 8 / 1000) * 100 FROM ProcCode
    WHERE ProcedureCodeInactive = 'F';

-- The CMS place-of-service codes; the claims of every demo payer use this collection.
INSERT INTO POSColl (POSCODECOLLECTIONID, POSCODECOLLECTIONNAME) VALUES
    (1, 'CMS Place of Service');
INSERT INTO POSCodes (POSCODEID, POSCODECOLLECTIONID, POSCODE, POSCODENAME, DEFAULTCODE) VALUES
    (1, 1, '02', 'Telehealth Provided Other than in Home', 'F'),
    (2, 1, '03', 'School', 'F'),
    (3, 1, '04', 'Homeless Shelter', 'F'),
    (4, 1, '10', 'Telehealth Provided in Home', 'F'),
    (5, 1, '11', 'Office', 'T'),
    (6, 1, '12', 'Home', 'F'),
    (7, 1, '13', 'Assisted Living Facility', 'F'),
    (8, 1, '15', 'Mobile Unit', 'F'),
    (9, 1, '19', 'Off Campus-Outpatient Hospital', 'F'),
    (10, 1, '20', 'Urgent Care Facility', 'F'),
    (11, 1, '21', 'Inpatient Hospital', 'F'),
    (12, 1, '22', 'On Campus-Outpatient Hospital', 'F'),
    (13, 1, '23', 'Emergency Room - Hospital', 'F'),
    (14, 1, '24', 'Ambulatory Surgical Center', 'F'),
    (15, 1, '31', 'Skilled Nursing Facility', 'F'),
    (16, 1, '32', 'Nursing Facility', 'F'),
    (17, 1, '49', 'Independent Clinic', 'F'),
    (18, 1, '50', 'Federally Qualified Health Center', 'F'),
    (19, 1, '71', 'Public Health Clinic', 'F'),
    (20, 1, '72', 'Rural Health Clinic', 'F'),
    (21, 1, '81', 'Independent Laboratory', 'F'),
    (22, 1, '99', 'Other Place of Service', 'F');

INSERT INTO TOSColl (TOSCODECOLLECTIONID, TOSCODECOLLECTIONNAME) VALUES
    (1, 'Standard Type of Service');
INSERT INTO TOSCodes (TOSCODEID, TOSCODECOLLECTIONID, TOSCODE, TOSCODENAME, DEFAULTCODE) VALUES
    (1, 1, '1', 'Medical Care', 'T'),
    (2, 1, '2', 'Surgery', 'F'),
    (3, 1, '4', 'Diagnostic Radiology', 'F'),
    (4, 1, '5', 'Diagnostic Laboratory', 'F'),
    (5, 1, '9', 'Other Medical Items or Services', 'F'),
    (6, 1, 'J', 'Durable Medical Equipment', 'F');

-- Every demo code at the office, with its type of service.
INSERT INTO ProcPOS (ProcedureCodeID, POSCodeCollectionID, POSCodeID)
    SELECT ProcedureCodeID, 1, 5 FROM ProcCode;
INSERT INTO ProcTOS (ProcedureCodeID, TOSCodeCollectionID, TOSCodeID)
    SELECT ProcedureCodeID, 1, CASE
        WHEN LabProcedure = 'T' THEN 4
        WHEN ProcedureCodeID IN (25, 26) THEN 3
        WHEN ProcedureCodeID IN (27, 28, 29) THEN 2
        WHEN ProcedureCode LIKE 'E%' THEN 6
        WHEN ProcedureCode LIKE 'A%' OR ProcedureCode LIKE 'J%' OR ProcedureCode LIKE 'L%' THEN 5
        ELSE 1 END
    FROM ProcCode;

INSERT INTO ProcBtch (PROCEDUREBATCHID, PROCEDUREBATCHNAME) VALUES
    (1, 'New Patient Visits'),
    (2, 'Annual Physical'),
    (3, 'Diabetes Follow-up');
