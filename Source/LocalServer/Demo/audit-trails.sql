-- The electronic claim profile (2) reads its clearinghouse's 277CA acknowledgements. One
-- unprocessed 277CA audit trail for the batch that carried the demo's two sent claims: Marco
-- Alvarez's (1) claim of 200.00 accepted, Thomas Brennan's (5) claim of 150.00 rejected with
-- the reasons the clearinghouse gave and its one line. Money in ten-thousandths, dates as day
-- numbers.
UPDATE ClmProfl SET AUDITTRAILFORMAT = '5BB8A021C5F344CE945D9B27563DAC63' WHERE CLAIMPROFILEID = 2;

INSERT INTO AuditTrl (AuditTrailID, ClaimProfileID, BatchAccepted, AuditTrailDate,
                      AuditTrailDateReceived, AcceptedClaims, RejectedClaims, AcceptedAmount,
                      RejectedAmount, OriginalFileName, AuditTrailMessage, PlainText,
                      AuditTrailStatus) VALUES
    ('7A3C0E5B9D1F4B6A8C2E4F6A8B0C1D01', 2, 'T', julianday('2024-02-14') - 2415018.5,
     julianday('2024-02-15') - 2415018.5, 1, 1, 2000000, 1500000, 'CA-20240214.277', NULL, 'F',
     'U');

INSERT INTO AuditTCL (AuditTrailClaimID, AuditTrailID, PatientID, ClaimAccepted, ClaimAmount,
                      ClaimMessage, ClaimCorrected) VALUES
    ('7A3C0E5B9D1F4B6A8C2E4F6A8B0C1E01', '7A3C0E5B9D1F4B6A8C2E4F6A8B0C1D01', 1, 'T', 2000000,
     NULL, 'F'),
    ('7A3C0E5B9D1F4B6A8C2E4F6A8B0C1E02', '7A3C0E5B9D1F4B6A8C2E4F6A8B0C1D01', 5, 'F', 1500000,
     'A7: Rejected for Invalid Information - The claim/encounter has invalid '
     || 'information as specified in the Status details and has been rejected.' || char(13)
     || char(10) || '21: Missing or invalid information. Note: At least one other status code '
     || 'is required to identify the missing or invalid information.', 'F');

INSERT INTO AuditTLI (AuditTrailLineItemID, AuditTrailClaimID, ServiceDateStart, ServiceDateEnd,
                      ProcedureCode, LineItemCharges, LineItemMessage) VALUES
    ('7A3C0E5B9D1F4B6A8C2E4F6A8B0C1F01', '7A3C0E5B9D1F4B6A8C2E4F6A8B0C1E02',
     julianday('2024-02-12') - 2415018.5, julianday('2024-02-12') - 2415018.5, '99213', 1500000,
     'Entity''s National Provider Identifier (NPI).');
