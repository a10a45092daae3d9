-- The orders editor's quick list (one per user, optionally grouped) and the procedure code and
-- description an order keeps when its procedure comes from the search.
CREATE TABLE ChProcQk (
    PROCEDUREQUICKID TEXT PRIMARY KEY,
    PROCEDURECODEID INTEGER NOT NULL,
    USERID INTEGER NOT NULL,
    ORDERID INTEGER NOT NULL DEFAULT 0,
    GROUPNAME VARCHAR(30)
);
CREATE INDEX ChProcQkUser ON ChProcQk (USERID, ORDERID);

ALTER TABLE ChOrder ADD COLUMN PROCEDURECODE VARCHAR(15);
ALTER TABLE ChOrder ADD COLUMN PROCEDURECODENAME VARCHAR(50);

