-- The demo practice's routing choices: Mail Rx Service takes electronic prescriptions only,
-- Corner Drug takes them and faxes, Riverside Pharmacy faxes only; Priya (10) has two
-- prescriptions to route, one that can be e-prescribed and a compound with a controlled
-- substance that cannot. Statements end with ";" at the end of a line.
UPDATE Pharmacy SET SL_SUP_NEWRX = 'T' WHERE PHARMACYID IN ('A1B2C3D4E5F60718293A4B5C6D7E8F01',
                                                           'A1B2C3D4E5F60718293A4B5C6D7E8F02');
INSERT INTO Pharmacy (PHARMACYID, PHARMACYNAME, PHONENUMBER, FAXNUMBER, STREET, CITY, STATE,
                      ZIPCODE, ACCEPTSFAXEDRX, PHARMACYINACTIVE, SL_SUP_NEWRX, SP_SUP_RETAIL)
VALUES ('A1B2C3D4E5F60718293A4B5C6D7E8F04', 'Riverside Pharmacy', '5555550431', '5555550432',
        '40 River Road', 'Springfield', 'IL', '62704', 'T', 'F', 'F', 'T');
INSERT INTO PatientPharmacy (PATIENTID, REVISIONNUMBER) VALUES (10, 1);
INSERT INTO PatientPharmacyDetails (PATIENTPHARMACYDETAILID, PATIENTID, PHARMACYID, ORDERID)
VALUES ('E1000000000000000000000000000020', 10, 'A1B2C3D4E5F60718293A4B5C6D7E8F01', 0),
       ('E1000000000000000000000000000021', 10, 'A1B2C3D4E5F60718293A4B5C6D7E8F04', 1);
INSERT INTO ChMed (MEDICATIONID, PATIENTID, MEDICATIONNAME, DRUGID, DRUGFORMID,
                   DRUGINSTRUCTIONSID, INSTRUCTIONS, DOSAGEFORM, QUANTITY, QUANTITYUNITS,
                   POTENCYUNITCODE, REFILLS, STARTDATE, CREATEDDATE, CHRONICMEDICATION,
                   MEDICATIONINACTIVE, ALLOWSUBSTITUTES, DOCTORID, BEENPROCESSED,
                   NOTESTOPHARMACY) VALUES
    ('E1000000000000000000000000000004', 10, 'Metformin', 'D2000000000000000000000000000001',
     'F2000000000000000000000000000001', 'I2000000000000000000000000000001',
     'Take 1 tablet by mouth twice daily with meals', 'Tablet', 60, 'tablets', 'C48542', -1,
     julianday('2024-03-01') - 2415018.5, julianday('2024-03-01') - 2415018.5, 'F', 'F', 'T', 2,
     'F', NULL),
    ('E1000000000000000000000000000005', 10, 'Hydrocodone and acetaminophen oral rinse',
     'D2000000000000000000000000000004', 'F2000000000000000000000000000005',
     'I2000000000000000000000000000006', 'Swish 5 mL in the mouth for 1 minute and spit',
     'Solution', 100, 'mL', 'C28254', 0, julianday('2024-03-01') - 2415018.5,
     julianday('2024-03-01') - 2415018.5, 'F', 'F', 'F', 2, 'F', 'Patient prefers a flavored rinse');
