-- The demo practice's renewal requests, as the network brought them to the demo ePrescribing
-- profile: today Corner Drug asks Dr. Okoye (2) to renew Priya's (10) metformin (3 refills
-- dispensed) and Mail Rx Service to renew her hydrocodone rinse, a compound with a controlled
-- substance that cannot be approved electronically; yesterday's request for Linda (7) was
-- approved. Dr. Okoye's NPI names him in the network's messages. Statements end with ";" at the
-- end of a line.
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
