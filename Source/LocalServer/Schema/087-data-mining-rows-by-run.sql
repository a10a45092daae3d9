-- The result rows of a run in one tree keyed by run and patient: a run writes and drops tens
-- of thousands of them at a time, and every reader asks for a run's rows or its patients. A
-- result ID names its row within the run, as the run's values refer to it. The columns keep
-- their order; the table keyed by result ID stays, renamed, with its rows.
ALTER TABLE DatMinRS RENAME TO DatMinRSByResult;
CREATE TABLE DatMinRS (
    DataMiningResultID TEXT NOT NULL CHECK (length(DataMiningResultID) = 32),
    DataMiningID TEXT NOT NULL,
    PatientID INTEGER NOT NULL,
    PRIMARY KEY (DataMiningID, PatientID, DataMiningResultID)
) WITHOUT ROWID;
INSERT INTO DatMinRS (DataMiningResultID, DataMiningID, PatientID)
    SELECT DataMiningResultID, DataMiningID, PatientID FROM DatMinRSByResult;
