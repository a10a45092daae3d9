-- What the insurance company editor adds to the companies of 011: the eligibility EDI profile
-- a company is checked with, the payor ID groups (each company's payor IDs in INSPAYORIDSLINK
-- name one of them), and the rule that a company stays while patients' policies name it.

-- The EDI profile's ID (32 hexadecimal digits); NULL or '' for none.
ALTER TABLE InsComp ADD COLUMN ELIGIBILITYEDIPROFILEID TEXT;

-- A payor ID group: the receiver (a clearinghouse, a lab, an eligibility service) under whose
-- identifiers the companies' payor IDs are kept.
CREATE TABLE INSPAYORIDS (
    INSURANCEPAYORID TEXT PRIMARY KEY CHECK (length(INSURANCEPAYORID) = 32),
    INSURANCEPAYORIDNAME TEXT NOT NULL CHECK (length(INSURANCEPAYORIDNAME) <= 30),
    INSURANCEPAYORIDINACTIVE TEXT NOT NULL DEFAULT 'F'
        CHECK (INSURANCEPAYORIDINACTIVE IN ('T', 'F'))
);

-- Every path that deletes a company (the service's DeleteInsurance, a Data Abstract delta, a
-- client's SQL) meets this one rule and its message, not a bare foreign-key failure.
CREATE TRIGGER InsCompInUse BEFORE DELETE ON InsComp
WHEN EXISTS (SELECT 1 FROM PatIns WHERE PatIns.InsuranceID = OLD.INSURANCEID)
BEGIN
    SELECT RAISE(ABORT, 'The insurance company cannot be deleted: patients'' policies refer to it.');
END;

-- The demo practice's two groups; the first is the one the demo payor IDs of 011 name.
INSERT INTO INSPAYORIDS (INSURANCEPAYORID, INSURANCEPAYORIDNAME, INSURANCEPAYORIDINACTIVE)
VALUES ('5D8A2C71E0B34F6A9C1D2E3F40516273', 'Clearinghouse', 'F'),
       ('9B0E64A7C2D14E8F8A3B5C6D7E8F9012', 'Eligibility Service', 'F');

INSERT OR IGNORE INTO SchemaTables (TableName, DataID) VALUES ('INSPAYORIDS', 'PAYORIDGROUP');
