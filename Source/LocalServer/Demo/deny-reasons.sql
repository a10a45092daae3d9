-- The practice's deny reasons beside the three of the schema, one of them given by the insurance
-- payment on Thomas Brennan's (5) first visit, so that it cannot be deleted. Applied after
-- Demo/account.sql.
INSERT INTO IReasons (INSREASONID, INSREASONNAME, SHOWONREPORTS, INSREASONINACTIVE) VALUES
    (4, 'Benefit maximum reached', 'T', 'F'),
    (5, 'Prior authorization missing', 'F', 'F'),
    (6, 'Duplicate of a paid service', 'T', 'F');

UPDATE SubTrans SET InsReasonID = 1 WHERE SubTransactionID = 1102;

-- Thomas's two visits bill an office visit each, so that their lines show what was done.
UPDATE Treatmnt SET ProcedureCodeID = 9 WHERE TreatmentID = 1101;
UPDATE Treatmnt SET ProcedureCodeID = 8 WHERE TreatmentID = 1102;
