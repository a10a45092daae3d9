-- The practice's remark codes: the texts of the codes remittances carry on their claims
-- (REMITCR) and lines (RemitsLR), which the remit report prints as its glossary. The code is
-- the key, typed by the user; a few published remark codes come with a new database.
CREATE TABLE REMITREMARKS (
    REMITREMARKCODE TEXT PRIMARY KEY
        CHECK (length(trim(REMITREMARKCODE)) > 0 AND length(REMITREMARKCODE) <= 30),
    REMITREMARKDESC TEXT
);

INSERT INTO REMITREMARKS (REMITREMARKCODE, REMITREMARKDESC) VALUES
    ('M15', 'Separately billed services/tests have been bundled as they are considered '
            || 'components of the same procedure. Separate payment is not allowed.'),
    ('MA01', 'Alert: If you do not agree with what we approved for these services, you may '
             || 'appeal our decision.'),
    ('MA130', 'Your claim contains incomplete and/or invalid information, and no appeal rights '
              || 'are afforded because the claim is unprocessable.'),
    ('N130', 'Consult plan benefit documents/guidelines for information about restrictions for '
             || 'this service.'),
    ('N522', 'Duplicate of a claim processed, or to be processed, as a crossover claim.');

INSERT INTO SchemaTables (TableName, DataID) VALUES ('REMITREMARKS', 'Remit Remarks');
