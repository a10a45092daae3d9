-- The medication record whole: a prescription, a medication the patient already takes, or a
-- refill. Its quantity is a number (negative: quantity sufficient, QS) and its refills a count
-- (-1: as needed, PRN); both were kept as text. The table with text columns stays, renamed,
-- with its rows; each row is copied with its quantity and refills converted, and a stored text
-- that is no number is kept in ChMedNotConverted, which the server reports in its log.
ALTER TABLE ChMed RENAME TO ChMedTextQuantities;
CREATE TABLE ChMed (
    MEDICATIONID TEXT PRIMARY KEY,
    PATIENTID INTEGER NOT NULL,
    ENCOUNTERID TEXT,
    MEDICATIONNAME TEXT,
    DRUGID TEXT,
    DRUGFORMID TEXT,
    DRUGINSTRUCTIONSID TEXT,
    INSTRUCTIONS TEXT,
    DOSAGEFORM TEXT,
    QUANTITY REAL CHECK (QUANTITY IS NULL OR typeof(QUANTITY) IN ('real', 'integer')),
    QUANTITYUNITS TEXT,
    POTENCYUNITCODE TEXT,
    REFILLS INTEGER CHECK (REFILLS IS NULL OR (typeof(REFILLS) = 'integer' AND REFILLS >= -1)),
    REFILLWARNING DATE,
    REFILLDATE DATE,
    PARENTID TEXT,
    STARTDATE DATE,
    ENDDATE DATE,
    ALLOWSUBSTITUTES TEXT NOT NULL DEFAULT 'F' CHECK (ALLOWSUBSTITUTES IN ('T', 'F')),
    SAMPLESGIVEN TEXT NOT NULL DEFAULT 'F' CHECK (SAMPLESGIVEN IN ('T', 'F')),
    SAMPLESGIVENNUM INTEGER NOT NULL DEFAULT 0,
    CHRONICMEDICATION TEXT NOT NULL DEFAULT 'F' CHECK (CHRONICMEDICATION IN ('T', 'F')),
    MEDICATIONINACTIVE TEXT NOT NULL DEFAULT 'F' CHECK (MEDICATIONINACTIVE IN ('T', 'F')),
    GROUPID TEXT,
    GROUPNAME TEXT,
    DOCTORID INTEGER,
    LOCATIONID INTEGER,
    USERID INTEGER,
    CREATEDDATE DATE,
    CREATEDTIME TIME,
    CANEPRESCRIBE TEXT NOT NULL DEFAULT 'F' CHECK (CANEPRESCRIBE IN ('T', 'F')),
    NOTESTOPHARMACY TEXT,
    BEENPROCESSED TEXT NOT NULL DEFAULT 'F' CHECK (BEENPROCESSED IN ('T', 'F')),
    REFILLRESPONSEID TEXT,
    RXREFERENCENUMBER TEXT,
    REMOVEDATE DATE,
    REMOVEACTUALDATE DATE,
    REMOVEREASON TEXT,
    REMOVEUSERID INTEGER,
    REMOVELIST TEXT NOT NULL DEFAULT 'F' CHECK (REMOVELIST IN ('T', 'F')),
    REMOVEDFROMENCOUNTER TEXT NOT NULL DEFAULT 'F' CHECK (REMOVEDFROMENCOUNTER IN ('T', 'F')),
    -- The RxNorm concept a medication taken over from an exchanged document was named by.
    RXCUI TEXT
);

-- What a stored text is as a number: 'QS' and 'PRN' are the negative marks; the others are
-- read when they are a decimal number (refills: a whole one), else stay unread.
CREATE TABLE ChMedNotConverted (
    MEDICATIONID TEXT NOT NULL,
    COLUMNNAME TEXT NOT NULL,
    STOREDTEXT TEXT,
    -- 'T' once the server's log has named it.
    REPORTED TEXT NOT NULL DEFAULT 'F',
    PRIMARY KEY (MEDICATIONID, COLUMNNAME)
);

-- Each stored text as it reads: 'number', 'qs' or 'prn' (the negative marks), 'null' for none,
-- 'text' for anything else.
INSERT INTO ChMed (MEDICATIONID, PATIENTID, ENCOUNTERID, MEDICATIONNAME, DRUGID, DRUGFORMID,
                   DRUGINSTRUCTIONSID, QUANTITY, QUANTITYUNITS, REFILLS, REFILLDATE, STARTDATE,
                   ENDDATE, SAMPLESGIVEN, SAMPLESGIVENNUM, CHRONICMEDICATION, MEDICATIONINACTIVE,
                   REMOVEDATE, REMOVEDFROMENCOUNTER, BEENPROCESSED)
WITH Texts AS (
    SELECT MEDICATIONID, TRIM(CAST(QUANTITY AS TEXT)) AS Q, TRIM(CAST(REFILLS AS TEXT)) AS R
    FROM ChMedTextQuantities
), Unsigned AS (
    SELECT MEDICATIONID, Q, R,
           CASE WHEN substr(Q, 1, 1) IN ('-', '+') THEN substr(Q, 2) ELSE Q END AS QDigits,
           CASE WHEN substr(R, 1, 1) = '+' THEN substr(R, 2) ELSE R END AS RDigits
    FROM Texts
), Kinds AS (
    SELECT MEDICATIONID, Q, R,
           CASE WHEN Q IS NULL OR Q = '' THEN 'null'
                WHEN upper(Q) = 'QS' THEN 'qs'
                WHEN QDigits <> '' AND QDigits NOT GLOB '*[^0-9.]*' AND QDigits GLOB '*[0-9]*'
                     AND length(QDigits) - length(replace(QDigits, '.', '')) <= 1 THEN 'number'
                ELSE 'text' END AS QKind,
           CASE WHEN R IS NULL OR R = '' THEN 'null'
                WHEN upper(R) = 'PRN' OR R = '-1' THEN 'prn'
                WHEN RDigits <> '' AND RDigits NOT GLOB '*[^0-9]*' AND length(RDigits) <= 5
                     THEN 'number'
                ELSE 'text' END AS RKind
    FROM Unsigned
)
SELECT m.MEDICATIONID, m.PATIENTID, m.ENCOUNTERID, m.MEDICATIONNAME, m.DRUGID, m.DRUGFORMID,
       m.DRUGINSTRUCTIONSID,
       CASE k.QKind WHEN 'number' THEN CAST(k.Q AS REAL) WHEN 'qs' THEN -1.0 ELSE NULL END,
       m.QUANTITYUNITS,
       CASE k.RKind WHEN 'number' THEN CAST(k.R AS INTEGER) WHEN 'prn' THEN -1 ELSE NULL END,
       m.REFILLDATE, m.STARTDATE, m.ENDDATE,
       CASE WHEN m.SAMPLESGIVEN = 'T' THEN 'T' ELSE 'F' END, coalesce(m.SAMPLESGIVENNUM, 0),
       m.CHRONICMEDICATION, m.MEDICATIONINACTIVE, m.REMOVEDATE, m.REMOVEDFROMENCOUNTER,
       -- Rows recorded before these columns were there are taken as handled.
       'T'
FROM ChMedTextQuantities m JOIN Kinds k ON k.MEDICATIONID = m.MEDICATIONID;

INSERT INTO ChMedNotConverted (MEDICATIONID, COLUMNNAME, STOREDTEXT)
SELECT o.MEDICATIONID, 'QUANTITY', TRIM(CAST(o.QUANTITY AS TEXT)) FROM ChMedTextQuantities o
JOIN ChMed n ON n.MEDICATIONID = o.MEDICATIONID
WHERE n.QUANTITY IS NULL AND TRIM(coalesce(CAST(o.QUANTITY AS TEXT), '')) <> ''
UNION ALL
SELECT o.MEDICATIONID, 'REFILLS', TRIM(CAST(o.REFILLS AS TEXT)) FROM ChMedTextQuantities o
JOIN ChMed n ON n.MEDICATIONID = o.MEDICATIONID
WHERE n.REFILLS IS NULL AND TRIM(coalesce(CAST(o.REFILLS AS TEXT), '')) <> '';

CREATE INDEX ChMedRecordPatient ON ChMed (PATIENTID);
CREATE INDEX ChMedRecordEncounter ON ChMed (ENCOUNTERID);

-- The guards of a signed or discarded encounter's plan, as the earlier table had them (its
-- own stay with it).
CREATE TRIGGER ChMedRecordFrozenInsert BEFORE INSERT ON ChMed
WHEN (SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = NEW.ENCOUNTERID) IN ('S', 'D')
BEGIN SELECT RAISE(ABORT, 'This encounter has been signed or discarded: its note cannot be changed.'); END;
CREATE TRIGGER ChMedRecordFrozenDelete BEFORE DELETE ON ChMed
WHEN (SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = OLD.ENCOUNTERID) IN ('S', 'D')
BEGIN SELECT RAISE(ABORT, 'This encounter has been signed or discarded: its note cannot be changed.'); END;
CREATE TRIGGER ChMedRecordFrozenMove BEFORE UPDATE OF MEDICATIONID, ENCOUNTERID, PATIENTID ON ChMed
WHEN (NEW.MEDICATIONID IS NOT OLD.MEDICATIONID OR NEW.ENCOUNTERID IS NOT OLD.ENCOUNTERID OR NEW.PATIENTID IS NOT OLD.PATIENTID)
AND ((SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = OLD.ENCOUNTERID) IN ('S', 'D') OR (SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = NEW.ENCOUNTERID) IN ('S', 'D'))
BEGIN SELECT RAISE(ABORT, 'This encounter has been signed or discarded: its note cannot be changed.'); END;

-- A doctor's saved prescription of one drug, dose and instructions; DIAGNOSISCODE empty: a
-- general one, set: one of that assessment's diagnosis.
CREATE TABLE ChDrQk (
    DRUGQUICKID TEXT PRIMARY KEY,
    DRUGID TEXT,
    DRUGFORMID TEXT,
    DRUGINSTRUCTIONSID TEXT,
    QUANTITY REAL,
    QUANTITYUNITS TEXT,
    POTENCYUNITCODE TEXT,
    REFILLS INTEGER CHECK (REFILLS IS NULL OR REFILLS >= -1),
    CHRONICMEDICATION TEXT NOT NULL DEFAULT 'F' CHECK (CHRONICMEDICATION IN ('T', 'F')),
    ALLOWSUBSTITUTES TEXT NOT NULL DEFAULT 'F' CHECK (ALLOWSUBSTITUTES IN ('T', 'F')),
    DOCTORID INTEGER,
    DIAGNOSISCODE TEXT,
    ENDDATEDAYS INTEGER,
    REFILLDATEDAYS INTEGER
);
CREATE INDEX ChDrQkByDoctor ON ChDrQk (DOCTORID, DIAGNOSISCODE);

-- How a processed prescription went out: DELIVERYTYPE P print, F fax, C call, E ePrescribe.
CREATE TABLE CHMEDTRACK (
    MEDICATIONTRACKID TEXT PRIMARY KEY,
    MEDICATIONID TEXT NOT NULL,
    PHARMACYID TEXT,
    DELIVERYTYPE TEXT CHECK (DELIVERYTYPE IN ('P', 'F', 'C', 'E')),
    TRACKDATE DATE,
    TRACKTIME TIME,
    USERID INTEGER,
    UNIQUEGROUPID INTEGER,
    -- Replaces the pharmacy's name on converted rows.
    LEGACYDESCRIPTION TEXT
);
CREATE INDEX ChMedTrackByMedication ON CHMEDTRACK (MEDICATIONID);

-- The medication review of a patient beside the allergy review.
ALTER TABLE ChAlrgUp ADD COLUMN MEDICATIONUPDATEDATE DATE;
ALTER TABLE ChAlrgUp ADD COLUMN MEDICATIONUPDATETIME TIME;
ALTER TABLE ChAlrgUp ADD COLUMN MEDICATIONUPDATEUSERID INTEGER;

INSERT OR IGNORE INTO SchemaTables (TableName, DataID) VALUES
    ('ChDrQk', 'Medication'),
    ('CHMEDTRACK', 'Medication');
