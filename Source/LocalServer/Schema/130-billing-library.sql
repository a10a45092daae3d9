-- The billing library: the default NDC entries of a procedure code, which a treatment line takes
-- as its drug, quantity and price; and the billing right the library's tables are read with.
-- NDCNUMBER is the 11-digit code (5-4-2) without dashes; NDCQUANTITYQUAL the unit qualifier
-- (F2 international unit, GR gram, ME milligram, ML millilitre, UN unit). The demo presets are
-- in Demo/billing.sql.
CREATE TABLE PROCNDC (
    PROCEDURENDCID VARCHAR(32) PRIMARY KEY,
    PROCEDURECODEID INTEGER NOT NULL REFERENCES ProcCode (ProcedureCodeID) ON DELETE CASCADE,
    NDCNAME VARCHAR(50),
    NDCNUMBER VARCHAR(11),
    NDCQUANTITYQUAL VARCHAR(2),
    NDCQUANTITY REAL,
    NDCUNITPRICE REAL
);
CREATE INDEX PROCNDCProcedure ON PROCNDC (PROCEDURECODEID);

-- The server reads a patient's past visits with the billing module's "Transactions" right,
-- which the groups that exist keep as the module's default gives it.
INSERT OR IGNORE INTO GroupPermissions (GroupID, PermissionKey, PermissionValue)
SELECT GroupID, 'Transactions', 15 FROM UserGroups WHERE IsAdministrator = 0;
