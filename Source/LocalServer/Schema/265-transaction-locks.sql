-- The day the transactions were last locked through, kept by the transaction service alone (one
-- row, LockID 1). Which rows are locked is each Trans row's TransactionLocked.
CREATE TABLE TransLockedThrough (
    LockID INTEGER PRIMARY KEY CHECK (LockID = 1),
    LockedThroughDate DATE NOT NULL,
    UserID INTEGER,
    LockedAt DATETIME
);

-- The guard of a locked transaction's detail rows (a visit's treatments, an adjustment) finds
-- the locked Trans row by its detail key on every write of such a row.
CREATE INDEX TransLockedByDetail ON Trans (DetailID, TransactionType) WHERE TransactionLocked = 'T';
