-- What routing a prescription leaves behind beside its CHMEDTRACK row: an electronic one waits
-- in the outbox for the network's sender (STATUS 'Q' queued), a faxed one with its pharmacy's
-- number for the fax queue.
CREATE TABLE CHPRESCRIPTIONOUTBOX (
    OUTBOXID TEXT PRIMARY KEY CHECK (length(OUTBOXID) = 32),
    MEDICATIONID TEXT NOT NULL,
    PHARMACYID TEXT NOT NULL,
    ROUTE TEXT NOT NULL CHECK (ROUTE IN ('E', 'F')),
    FAXNUMBER TEXT,
    STATUS TEXT NOT NULL DEFAULT 'Q',
    CREATEDDATE DATE,
    USERID INTEGER
);
CREATE INDEX ChPrescriptionOutboxByMedication ON CHPRESCRIPTIONOUTBOX (MEDICATIONID);
INSERT OR IGNORE INTO SchemaTables (TableName, DataID) VALUES
    ('CHPRESCRIPTIONOUTBOX', 'Medications');
