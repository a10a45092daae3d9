-- The demo practice's drug-interaction data: a handful of pairs of the library's drugs and two
-- drug-food interactions, made up for the demonstration and not for clinical use; warfarin in
-- the library; and Priya (10), whose active list holds warfarin, ibuprofen and lisinopril and
-- who is allergic to ibuprofen. Statements end with ";" at the end of a line.
INSERT INTO CHDRUGINTERACTIONSOURCE (ONEROW, SOURCENAME)
VALUES (1, 'Kelva demonstration data, not for clinical use');

INSERT INTO CHDRUGS (DRUGID, TRADENAME, RXOTC, DRUGINACTIVE, EXT_DRUG_ID, CONTROLLEDSUBSTANCE,
                     USERDEFINEDTYPE, RXCUI) VALUES
    ('D3000000000000000000000000000001', 'Warfarin', 'R', 'F', '11289', 'F', 'N', '11289');
INSERT INTO ChDrForm (DRUGFORMID, DRUGID, DOSAGE, DOSAGEFORM, DOSAGEROUTE, DOSAGEINACTIVE) VALUES
    ('F3000000000000000000000000000001', 'D3000000000000000000000000000001', '5 mg tablet',
     'Tablet', 'Oral', 'F');
INSERT INTO ChDrInst (DRUGINSTRUCTIONSID, DRUGFORMID, DRUGID, DRUGINSTRUCTIONS,
                      DRUGINSTRUCTIONSINACTIVE) VALUES
    ('I3000000000000000000000000000001', 'F3000000000000000000000000000001',
     'D3000000000000000000000000000001', 'Take 1 tablet by mouth once daily in the evening', 'F');
INSERT INTO CHDRUGNDC (NDCID, DRUGID, DRUGFORMID, NDC5, NDC4, NDC2, EXT_DRUG_CODE,
                       EXT_SYNONYM_ID, EXT_DRUG_ID, OBSOLETEDATE) VALUES
    ('N3000000000000000000000000000001', 'D3000000000000000000000000000001',
     'F3000000000000000000000000000001', '10000', '0707', '30', 707, 71, '11289', NULL);

-- Warfarin 11289, ibuprofen 5640, lisinopril 29046, amoxicillin 723, metformin 6809,
-- atorvastatin 83367, albuterol 435, penicillin VK 7984.
INSERT INTO CHDRUGINTERACTION (RXCUI1, RXCUI2, SEVERITY, TITLE, DESCRIPTION) VALUES
    ('11289', '5640', 0, 'Warfarin and Ibuprofen',
     'Taken together these drugs raise the risk of serious bleeding.' || char(13, 10) ||
     'Avoid the combination, or watch the patient''s INR and signs of bleeding closely.'),
    ('29046', '5640', 1, 'Lisinopril and Ibuprofen',
     'Ibuprofen may weaken the blood-pressure lowering of lisinopril and harm the kidneys.'),
    ('11289', '723', 2, 'Warfarin and Amoxicillin',
     'Amoxicillin may raise the INR a little; check it after the course starts.'),
    ('6809', '83367', 2, 'Metformin and Atorvastatin',
     'No change of dose is usually needed; watch the blood sugar.');

INSERT INTO CHDRUGFOODINTERACTION (RXCUI, FOOD, SEVERITY, TITLE, DESCRIPTION) VALUES
    ('11289', 'Vitamin K', 1, 'Warfarin and foods rich in vitamin K',
     'Large changes in leafy green vegetables change how well warfarin works; keep the diet steady.'),
    ('83367', 'Grapefruit', 2, 'Atorvastatin and grapefruit juice',
     'Much grapefruit juice raises the level of atorvastatin in the blood.');

INSERT INTO ChMed (MEDICATIONID, PATIENTID, MEDICATIONNAME, DRUGID, DRUGFORMID,
                   DRUGINSTRUCTIONSID, INSTRUCTIONS, DOSAGEFORM, QUANTITY, QUANTITYUNITS,
                   POTENCYUNITCODE, REFILLS, STARTDATE, CHRONICMEDICATION, MEDICATIONINACTIVE,
                   ALLOWSUBSTITUTES, DOCTORID, BEENPROCESSED) VALUES
    ('E1000000000000000000000000000001', 10, 'Warfarin', 'D3000000000000000000000000000001',
     'F3000000000000000000000000000001', 'I3000000000000000000000000000001',
     'Take 1 tablet by mouth once daily in the evening', 'Tablet', 30, 'tablets', 'C48542', 2,
     julianday('2024-01-15') - 2415018.5, 'T', 'F', 'T', 2, 'T'),
    ('E1000000000000000000000000000002', 10, 'Ibuprofen', 'D1000000000000000000000000000003',
     'F1000000000000000000000000000003', 'I1000000000000000000000000000003', NULL, 'Tablet', 20,
     'tablets', 'C48542', 0, julianday('2024-02-01') - 2415018.5, 'T', 'F', 'T', 2, 'T'),
    ('E1000000000000000000000000000003', 10, 'Lisinopril', 'D1000000000000000000000000000002',
     'F1000000000000000000000000000002', 'I1000000000000000000000000000002', NULL, 'Tablet', 90,
     'tablets', 'C48542', 3, julianday('2023-06-01') - 2415018.5, 'T', 'F', 'T', 2, 'T');

INSERT INTO CHALRG (ALLERGYID, PATIENTID, ALLERGYDATE, ALLERGYNAME, ALLERGYSEVERITY,
                    ALLERGYTYPE, ALLERGYREACTION, DRUGID, ALLERGYINACTIVE) VALUES
    ('E1000000000000000000000000000010', 10, julianday('2010-05-01') - 2415018.5, 'Ibuprofen',
     'M', 'D', 'Hives', 'D1000000000000000000000000000003', 'F');
