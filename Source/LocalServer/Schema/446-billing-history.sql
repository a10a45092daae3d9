-- Billing history: one BillHist row per printed statement or sent/printed claim batch, one BillHDt
-- row per charge line it carried. Keys are GUIDs as 32 hex digits. BatchStatus starts "P" for an
-- electronic batch and is moved by the acknowledgement reader, which also fills the FA columns.
-- BillHDt keeps the claim too, so that one batch's own claims can be sent again.

CREATE TABLE BillHist (
    BillingHistoryID TEXT PRIMARY KEY CHECK (length(BillingHistoryID) <= 32),
    BillingHistoryDate DATE,
    BillingHistoryTime TIME,
    BillingHistoryType TEXT CHECK (length(BillingHistoryType) <= 1),
    BatchStatus TEXT CHECK (BatchStatus IS NULL OR BatchStatus IN ('P', 'A', 'R', 'E')),
    EDICount INTEGER NOT NULL DEFAULT 0,
    ClaimProfileID INTEGER,
    ObjManID TEXT CHECK (length(ObjManID) <= 38),
    FAOrigFileName TEXT CHECK (length(FAOrigFileName) <= 255),
    FAObjManID TEXT CHECK (length(FAObjManID) <= 38)
);
CREATE INDEX BillHistEDICount ON BillHist (EDICount);
CREATE INDEX BillHistDate ON BillHist (BillingHistoryDate);

CREATE TABLE BillHDt (
    BillingHistoryDetailID TEXT PRIMARY KEY CHECK (length(BillingHistoryDetailID) <= 32),
    BillingHistoryID TEXT NOT NULL REFERENCES BillHist (BillingHistoryID) ON DELETE CASCADE,
    PatientID INTEGER,
    TransactionID INTEGER,
    SubTransactionID INTEGER NOT NULL DEFAULT 0,
    PatientClaimID INTEGER
);
CREATE INDEX BillHDtHistory ON BillHDt (BillingHistoryID);
CREATE INDEX BillHDtTransaction ON BillHDt (TransactionID);
CREATE INDEX BillHDtClaim ON BillHDt (PatientClaimID);
