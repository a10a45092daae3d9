-- The demo practice's traffic with the e-prescribing network. Renewal requests, as the network
-- brought them to the demo ePrescribing profile: today Corner Drug asks Dr. Okoye (2) to renew
-- Priya's (10) metformin (3 refills dispensed) and Mail Rx Service to renew her hydrocodone
-- rinse, a compound with a controlled substance that cannot be approved electronically;
-- yesterday's request for Linda (7) was approved. Dr. Okoye's NPI names him in the network's
-- messages. Statements end with ";" at the end of a line.
UPDATE Doctors SET NPINUMBER = '1467503221' WHERE DoctorID = 2 AND COALESCE(NPINUMBER, '') = '';
INSERT INTO CHREFILLREQUEST (REFILLREQUESTID, MESSAGEID, EDIPROFILEID, SENTDATETIME, PATIENTID,
                             DOCTORID, LOCATIONID, PHARMACYID, RXREFERENCENUMBER,
                             PRESCRIBERORDERNUMBER, DISPDESCRIPTION, DISPDIRECTIONS, DISPQTY,
                             DISPPOTENCYUNITNAME, DISPREFILLSQTYQUAL, DISPREFILLS,
                             DISPWRITTENDATE, DISPSUBSALLOWED, DISPNOTE, DISPNDC,
                             PRESDESCRIPTION, PRESDIRECTIONS, PRESQTY, PRESPOTENCYUNITNAME,
                             PRESREFILLSQTYQUAL, PRESREFILLS, PRESWRITTENDATE, PRESSUBSALLOWED,
                             PRESNOTE)
VALUES ('RF000000000000000000000000000001', 'CD-RENEW-20001', 'D0E0D0E0D0E0D0E0D0E0D0E0D0E0D010',
        julianday('now', 'localtime', 'start of day', '+8 hours', '+40 minutes') - 2415018.5, 10,
        2, 0, 'A1B2C3D4E5F60718293A4B5C6D7E8F01', 'CD-778812', 'E1000000000000000000000000000004',
        'Metformin 500 mg tablet', 'Take 1 tablet by mouth twice daily with meals', 60,
        'Tablet', 'R', 3, julianday('2024-03-01') - 2415018.5, 'T', 'Last fill picked up on time',
        '10000030310', 'Metformin 500 mg tablet', 'Take 1 tablet by mouth twice daily with meals',
        60, 'Tablet', 'R', 3, julianday('2024-03-01') - 2415018.5, 'T', NULL),
       ('RF000000000000000000000000000002', 'MR-RENEW-551', 'D0E0D0E0D0E0D0E0D0E0D0E0D0E0D010',
        julianday('now', 'localtime', 'start of day', '+10 hours', '+5 minutes') - 2415018.5, 10,
        2, 0, 'A1B2C3D4E5F60718293A4B5C6D7E8F02', 'MR-40021', 'E1000000000000000000000000000005',
        'Hydrocodone and acetaminophen oral rinse', 'Swish 5 mL in the mouth for 1 minute and spit',
        100, 'Milliliter', 'N', NULL, julianday('2024-03-01') - 2415018.5, 'F', NULL,
        '10000050601', 'Hydrocodone and acetaminophen oral rinse',
        'Swish 5 mL in the mouth for 1 minute and spit', 100, 'Milliliter', 'N', NULL,
        julianday('2024-03-01') - 2415018.5, 'F', 'Patient prefers a flavored rinse');
INSERT INTO CHREFILLREQUEST (REFILLREQUESTID, MESSAGEID, EDIPROFILEID, SENTDATETIME, PATIENTID,
                             DOCTORID, PHARMACYID, DISPDESCRIPTION, DISPDIRECTIONS, DISPQTY,
                             DISPPOTENCYUNITNAME, DISPREFILLSQTYQUAL, DISPREFILLS,
                             DISPSUBSALLOWED, STATUS, REFILLRESPONSEID, RESPONSEACTION,
                             REQREFILLQUANTITY, NEWREFILLQUANTITY, RESPONSEDOCTORID,
                             RESPONDEDDATETIME)
VALUES ('RF000000000000000000000000000003', 'CD-RENEW-19874', 'D0E0D0E0D0E0D0E0D0E0D0E0D0E0D010',
        julianday('now', 'localtime', 'start of day', '-1 day', '+15 hours') - 2415018.5, 7, 2,
        'A1B2C3D4E5F60718293A4B5C6D7E8F01', 'Atorvastatin 20 mg tablet',
        'Take 1 tablet by mouth at bedtime', 30, 'Tablet', 'R', 2, 'T', 'C',
        'RS000000000000000000000000000003', 0, 2, 2, 2,
        julianday('now', 'localtime', 'start of day', '-1 day', '+16 hours') - 2415018.5);
-- The demo agent runs the ePrescribing profile too, so the network's files reach it.
INSERT INTO EDIClientProfiles (EDICLIENTID, EDIPROFILEID, EDIPROFILEINTERVAL) VALUES
    ('D0E0D0E0D0E0D0E0D0E0D0E0D0E0C001', 'D0E0D0E0D0E0D0E0D0E0D0E0D0E0D010', 300);
-- Dr. Okoye's medication history request for Priya over this year, still pending, and Linda's
-- over all dates, answered; a prescription benefits request for each, Linda's answered.
INSERT INTO CHMEDHXREQUEST (MEDICATIONHISTORYREQUESTID, PATIENTID, DOCTORID, ALLDATES, STARTDATE,
                            ENDDATE, CONSENTTYPE, REQUESTDATE, USERID, MESSAGEID,
                            MEDICATIONHISTORYRESPONSEID)
VALUES ('MH000000000000000000000000000001', 10, 2, 'F',
        julianday('now', 'localtime', 'start of year') - 2415018.5,
        julianday('now', 'localtime', 'start of day') - 2415018.5, 'Y',
        julianday('now', 'localtime', '-2 hours') - 2415018.5, 1, 'MH-DEMO-1', NULL),
       ('MH000000000000000000000000000002', 7, 2, 'T', NULL, NULL, 'P',
        julianday('now', 'localtime', '-3 days') - 2415018.5, 1, 'MH-DEMO-2',
        'MR000000000000000000000000000002');
INSERT INTO CHMEDHXRESPONSE (MEDICATIONHISTORYRESPONSEID, MEDICATIONHISTORYREQUESTID,
                             RESPONSEDATE, RESPONSEDATA)
VALUES ('MR000000000000000000000000000002', 'MH000000000000000000000000000002',
        julianday('now', 'localtime', '-3 days', '+1 hour') - 2415018.5,
        CAST('<?xml version="1.0"?><Message xmlns="http://www.ncpdp.org/schema/SCRIPT"><Header>' ||
             '<RelatesToMessageID>MH-DEMO-2</RelatesToMessageID></Header><Body>' ||
             '<RxHistoryResponse/></Body></Message>' AS BLOB));
INSERT INTO CHRXBENEFITREQUEST (PRESCRIPTIONBENEFITREQUESTID, PATIENTID, DOCTORID, REQUESTDATE,
                                USERID, TRACENUMBER, PRESCRIPTIONBENEFITRESPONSEID)
VALUES ('PB000000000000000000000000000001', 10, 2,
        julianday('now', 'localtime', '-1 hours') - 2415018.5, 1, '100000001', NULL),
       ('PB000000000000000000000000000002', 7, 1,
        julianday('now', 'localtime', '-2 days') - 2415018.5, 1, '100000002',
        'PR000000000000000000000000000002');
INSERT INTO CHRXBENEFITRESPONSE (PRESCRIPTIONBENEFITRESPONSEID, PRESCRIPTIONBENEFITREQUESTID,
                                 RESPONSEDATE, RESPONSEDATA)
VALUES ('PR000000000000000000000000000002', 'PB000000000000000000000000000002',
        julianday('now', 'localtime', '-2 days', '+1 hour') - 2415018.5,
        CAST('ISA*00*          *00*          *ZZ*RXBENEFIT      *ZZ*KELVADEMO01    *' ||
             '261227*1015*^*00501*000000002*0*P*:~GS*HB*RXBENEFIT*KELVADEMO01*20261227*1015*2*' ||
             'X*005010X279A1~ST*271*0001*005010X279A1~BHT*0022*11*100000002*20261227*1015~' ||
             'HL*1**20*1~NM1*PR*2*PBM*****PI*RXBENEFIT~HL*2*1*21*1~NM1*1P*1*Whitfield*Helen~' ||
             'HL*3*2*22*0~TRN*2*100000002*9KELVADEMO~NM1*IL*1*Chen*Linda~' ||
             'EB*1*IND*88**Prairie Health Plan~SE*11*0001~GE*1*2~IEA*1*000000002~' AS BLOB));
