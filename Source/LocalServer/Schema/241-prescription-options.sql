-- The practice's text printed at the bottom of every prescription; one row at most, none until
-- it is first saved.
CREATE TABLE CHPRESCRIPTIONOPTIONS (
    ONEROW INTEGER PRIMARY KEY CHECK (ONEROW = 1),
    ALLPROVIDERSTEXT TEXT NOT NULL DEFAULT '' CHECK (length(ALLPROVIDERSTEXT) <= 1024)
);
INSERT OR IGNORE INTO SchemaTables (TableName, DataID) VALUES
    ('CHPRESCRIPTIONOPTIONS', 'PRESCRIPTIONSETTINGS');
