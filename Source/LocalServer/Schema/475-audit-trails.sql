-- Audit trails: one AuditTrl row per payer or clearinghouse report on a claim batch, one AuditTCL
-- row per claim it reports, one AuditTLI row per service line. Keys are GUIDs of 32 hexadecimal
-- digits; amounts are MONEY; dates day numbers; flags 'T' or 'F'. AuditTrailStatus: U
-- unprocessed, P processed. ClaimCorrected is set from the audit-trail manager.
CREATE TABLE AuditTrl (
    AuditTrailID TEXT PRIMARY KEY CHECK (length(AuditTrailID) <= 32),
    ClaimProfileID INTEGER,
    BatchAccepted TEXT NOT NULL DEFAULT 'T' CHECK (BatchAccepted IN ('T', 'F')),
    AuditTrailDate DATE,
    AuditTrailDateReceived DATE,
    AcceptedClaims INTEGER,
    RejectedClaims INTEGER,
    AcceptedAmount MONEY,
    RejectedAmount MONEY,
    OriginalFileName TEXT CHECK (length(OriginalFileName) <= 255),
    ObjManID TEXT CHECK (length(ObjManID) <= 38),
    AuditTrailMessage TEXT,
    PlainText TEXT NOT NULL DEFAULT 'F' CHECK (PlainText IN ('T', 'F')),
    AuditTrailStatus TEXT NOT NULL DEFAULT 'U' CHECK (AuditTrailStatus IN ('U', 'P'))
);
CREATE INDEX AuditTrlDate ON AuditTrl (AuditTrailDate);

CREATE TABLE AuditTCL (
    AuditTrailClaimID TEXT PRIMARY KEY CHECK (length(AuditTrailClaimID) <= 32),
    AuditTrailID TEXT NOT NULL REFERENCES AuditTrl (AuditTrailID) ON DELETE CASCADE,
    PatientID INTEGER,
    ClaimAccepted TEXT NOT NULL DEFAULT 'F' CHECK (ClaimAccepted IN ('T', 'F')),
    ClaimAmount MONEY,
    ClaimMessage TEXT,
    ClaimCorrected TEXT NOT NULL DEFAULT 'F' CHECK (ClaimCorrected IN ('T', 'F'))
);
CREATE INDEX AuditTCLTrail ON AuditTCL (AuditTrailID);

-- A text report's reader may store a line before any claim (AuditTrailClaimID empty), so the
-- owner is not a foreign key.
CREATE TABLE AuditTLI (
    AuditTrailLineItemID TEXT PRIMARY KEY CHECK (length(AuditTrailLineItemID) <= 32),
    AuditTrailClaimID TEXT,
    ServiceDateStart DATE,
    ServiceDateEnd DATE,
    ProcedureCode TEXT CHECK (length(ProcedureCode) <= 48),
    LineItemCharges MONEY,
    LineItemMessage TEXT
);
CREATE INDEX AuditTLIClaim ON AuditTLI (AuditTrailClaimID);

INSERT INTO SchemaTables (TableName, DataID) VALUES
    ('AuditTrl', 'Audit Trials'),
    ('AuditTCL', 'Audit Trials'),
    ('AuditTLI', 'Audit Trials');
