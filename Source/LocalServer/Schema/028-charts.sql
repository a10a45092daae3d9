-- The EMR library's tables on this server: the allergy quick list, and the practice's DIRECT
-- mailbox (one row; its password sealed with the installation's key, never handed back).
CREATE TABLE ChAlrgQk (
    ALLERGYQUICKID TEXT NOT NULL PRIMARY KEY,
    ALLERGYTO TEXT,
    -- "D" drug, "F" food, "C" chemical, "O" other.
    ALLERGYTYPE TEXT
);
INSERT INTO SchemaTables (TableName, DataID) VALUES ('ChAlrgQk', 'ALLERGYQUICK');

CREATE TABLE ChDIRECTSettings (
    SETTINGSID INTEGER NOT NULL PRIMARY KEY CHECK (SETTINGSID = 1),
    DIRECTADDRESS TEXT NOT NULL DEFAULT '',
    DIRECTPASSWORD TEXT NOT NULL DEFAULT ''
);
