-- Recent claim batches of Thomas Brennan's (5) visits for the sent-claims manager, applied after
-- Demo/billing-history.sql and dated from today so that its default month shows them: file 1002
-- sent his claims 1101 (now complete) and 1102 of the 04/08/2024 visit and was accepted (its 837
-- and 999 are stored in the object manager); file 1003 sent claim 1103 of the 06/17/2024 visit
-- and waits for its acknowledgement (no file kept); claim 1104 of that visit went on paper.
-- Each detail row names the claim it carried. Times are parts of a day.
INSERT INTO BillHist (BillingHistoryID, BillingHistoryDate, BillingHistoryTime,
                      BillingHistoryType, BatchStatus, EDICount, ClaimProfileID, ObjManID,
                      FAOrigFileName, FAObjManID) VALUES
    ('D0C1A0E1000000000000000000000004',
     julianday('now', 'localtime', 'start of day', '-6 days') - 2415018.5, 0.40625, 'E', 'A',
     1002, 2, 'D0C1A0E1F0000000000000000000004A', 'ack-1002.999',
     'D0C1A0E1F0000000000000000000004B'),
    ('D0C1A0E1000000000000000000000005',
     julianday('now', 'localtime', 'start of day', '-2 days') - 2415018.5, 0.5, 'E', 'P', 1003, 2,
     '', NULL, NULL),
    ('D0C1A0E1000000000000000000000006',
     julianday('now', 'localtime', 'start of day', '-1 days') - 2415018.5, 0.625, 'P', 'A', 0, 1,
     '', NULL, NULL);

INSERT INTO BillHDt (BillingHistoryDetailID, BillingHistoryID, PatientID, TransactionID,
                     SubTransactionID, PatientClaimID) VALUES
    ('D0C1A0E1D00000000000000000000041', 'D0C1A0E1000000000000000000000004', 5, 1101, 1101, 1102),
    ('D0C1A0E1D00000000000000000000042', 'D0C1A0E1000000000000000000000004', 5, 1101, 1101, 1101),
    ('D0C1A0E1D00000000000000000000051', 'D0C1A0E1000000000000000000000005', 5, 1107, 1105, 1103),
    ('D0C1A0E1D00000000000000000000061', 'D0C1A0E1000000000000000000000006', 5, 1107, 1105, 1104);
