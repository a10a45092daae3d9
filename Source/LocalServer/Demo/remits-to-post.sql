-- A remittance waiting to be posted, applied after Demo/collection-reports.sql: Prairie Mutual's
-- electronic payment, two days ago, of Leo Alvarez's (4) corrected claim 5302 for the first line
-- of his visit 2501 (line 2501, 99202, 100.00): 48.00 paid, 12.00 coinsurance, 40.00 over the
-- contracted amount, remark N130. The 835 it came in is kept in the object store under
-- OBJMANID (the demo practice's set-up writes it). Amounts in whole cents, dates as day numbers.
INSERT INTO Remits (REMITID, REMITDATE, REMITDATERECEIVED, REMITAMOUNT, REMITCHECKNUMBER,
                    REMITCHECKDATE, PAYOR, PAYERSTREET, PAYERCITY, PAYERSTATE, PAYERZIPCODE,
                    PAYEE, PAYEESTREET, PAYEECITY, PAYEESTATE, PAYEEZIPCODE, ORIGINALFILENAME,
                    REMITSTATUS, OBJMANID, EFT, CLAIMPROFILEID) VALUES
    ('5E1A0C7B3D2F4A8E9B6C1D0E2F3A6B01',
     julianday('now', 'localtime', 'start of day', '-2 days') - 2415018.5,
     julianday('now', 'localtime', 'start of day', '-1 day') - 2415018.5, 4800, 'EFT7730415',
     julianday('now', 'localtime', 'start of day', '-3 days') - 2415018.5,
     'Prairie Mutual Health', '1200 Commerce Drive', 'Springfield', 'IL', '62704',
     'Kelvaro Family Practice', '410 Main Street', 'Springfield', 'IL', '62701',
     'ERA-PRAIRIE.835', 'U', '5E1A0C7B3D2F4A8E9B6C1D0E2F3A6F01', 'T', 2);

INSERT INTO RemitsCL (REMITCLAIMID, REMITID, PATIENTID, TRANSACTIONID, DOCTORID, CLAIMDATE,
                      CLAIMAMOUNT, PAYMENTAMOUNT, PATIENTRESPAMOUNT, WRITEOFFAMOUNT, PATIENTNAME,
                      CLAIMIDNUMBER, HICQUALIFIER, HIC, REMITCLAIMSTATUS, CLAIMSTATUSCODE,
                      CLAIMCONTROLNUMBER) VALUES
    ('5E1A0C7B3D2F4A8E9B6C1D0E2F3A6C01', '5E1A0C7B3D2F4A8E9B6C1D0E2F3A6B01', 4, 5302, 1,
     julianday('now', 'localtime', 'start of day', '-121 days') - 2415018.5, 10000, 4800, 1200,
     4000, 'Alvarez, Leo', 'PMH4471200', 'MI', 'PMH4471200', 'U', '1', '25114400871');

INSERT INTO RemitsLI (REMITLINEITEMID, REMITCLAIMID, LINEITEMCONTROLNUMBER, PROCEDURECODE,
                      QUANTITY, POSCODE, SERVICEFROMDATE, SERVICETODATE, SUBMITTEDAMOUNT,
                      PAYMENTAMOUNT, PATIENTRESPAMOUNT, WRITEOFFAMOUNT) VALUES
    ('5E1A0C7B3D2F4A8E9B6C1D0E2F3A6D01', '5E1A0C7B3D2F4A8E9B6C1D0E2F3A6C01', 2501, '99202', 1,
     '11', julianday('now', 'localtime', 'start of day', '-121 days') - 2415018.5,
     julianday('now', 'localtime', 'start of day', '-121 days') - 2415018.5, 10000, 4800, 1200,
     4000);

INSERT INTO RemitsAdj (REMITADJUSTMENTID, DETAILTYPE, DETAILID, GROUPCODE, ADJUSTMENTCODE,
                       ADJUSTMENTAMOUNT) VALUES
    ('5E1A0C7B3D2F4A8E9B6C1D0E2F3A6E01', 'L', '5E1A0C7B3D2F4A8E9B6C1D0E2F3A6D01', 'PR', '2', 1200),
    ('5E1A0C7B3D2F4A8E9B6C1D0E2F3A6E02', 'L', '5E1A0C7B3D2F4A8E9B6C1D0E2F3A6D01', 'CO', '45', 4000);

INSERT INTO REMITCR (REMITCLAIMID, REMITREMARKCODE) VALUES
    ('5E1A0C7B3D2F4A8E9B6C1D0E2F3A6C01', 'N130');
