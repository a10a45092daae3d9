-- What the drug checks compare a patient's drugs against: pairs of RxNorm concepts that
-- interact (the lower code first, so that a pair is stored once), a drug's interactions with
-- foods, and the name of the data's source that the warnings name. SEVERITY is 0 severe,
-- 1 moderate, 2 minor.
CREATE TABLE CHDRUGINTERACTION (
    RXCUI1 TEXT NOT NULL,
    RXCUI2 TEXT NOT NULL,
    SEVERITY INTEGER NOT NULL CHECK (SEVERITY IN (0, 1, 2)),
    TITLE TEXT NOT NULL,
    DESCRIPTION TEXT NOT NULL,
    CHECK (RXCUI1 < RXCUI2),
    PRIMARY KEY (RXCUI1, RXCUI2)
) WITHOUT ROWID;

CREATE TABLE CHDRUGFOODINTERACTION (
    RXCUI TEXT NOT NULL,
    FOOD TEXT NOT NULL,
    SEVERITY INTEGER NOT NULL CHECK (SEVERITY IN (0, 1, 2)),
    TITLE TEXT NOT NULL,
    DESCRIPTION TEXT NOT NULL,
    PRIMARY KEY (RXCUI, FOOD)
) WITHOUT ROWID;

-- One row at most: empty, the database holds no interaction data.
CREATE TABLE CHDRUGINTERACTIONSOURCE (
    ONEROW INTEGER PRIMARY KEY CHECK (ONEROW = 1),
    SOURCENAME TEXT NOT NULL
);

INSERT OR IGNORE INTO SchemaTables (TableName, DataID) VALUES
    ('CHDRUGINTERACTION', 'Drugs'),
    ('CHDRUGFOODINTERACTION', 'Drugs'),
    ('CHDRUGINTERACTIONSOURCE', 'Drugs');
