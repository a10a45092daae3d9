-- The practice's quick allergy names, and the allergy lists of two patients: Linda (7), whose
-- allergies were never reviewed, with her penicillin allergy, a food and another allergy and one
-- removed; Thomas (5), reviewed with no known drug allergies and allergic to strawberries.
INSERT INTO ChAlrgQk (ALLERGYQUICKID, ALLERGYTO, ALLERGYTYPE) VALUES
    ('AQ000000000000000000000000000001', 'Penicillin', 'D'),
    ('AQ000000000000000000000000000002', 'Aspen pollen', 'O'),
    ('AQ000000000000000000000000000003', 'Peanuts', 'F'),
    ('AQ000000000000000000000000000004', 'Shellfish', 'F'),
    ('AQ000000000000000000000000000005', 'Latex', 'O'),
    ('AQ000000000000000000000000000006', 'Bee stings', 'O'),
    ('AQ000000000000000000000000000007', 'Iodine', 'C'),
    ('AQ000000000000000000000000000008', 'Dextrose 50%', 'D'),
    ('AQ000000000000000000000000000009', 'Ascorbic acid 500 mg', 'D');

INSERT INTO CHALRCATEGORY (EXT_ALR_CATEGORY_ID, CATEGORYDESCRIPTIONPLURAL) VALUES
    (2, 'Sulfonamides'),
    (3, 'Cephalosporins'),
    (4, 'Nonsteroidal anti-inflammatory drugs');

INSERT INTO CHALRG (ALLERGYID, PATIENTID, ALLERGYDATE, ALLERGYNAME, ALLERGYSEVERITY,
                    ALLERGYTYPE, ALLERGYREACTION, DRUGID, EXT_ALR_CATEGORY_ID, ALLERGYINACTIVE,
                    REMOVEDATE, REMOVEUSERID) VALUES
    ('E0000000000000000000000000000002', 7, julianday('2015-03-01') - 2415018.5, 'Peanuts', 'M',
     'F', 'Swelling of the lips', NULL, NULL, 'F', NULL, NULL),
    ('E0000000000000000000000000000003', 7, NULL, 'Latex', 'L', 'O', 'Rash', NULL, NULL, 'F',
     NULL, NULL),
    ('E0000000000000000000000000000004', 7, julianday('2019-07-20') - 2415018.5, 'Shellfish', 'L',
     'F', 'Nausea', NULL, NULL, 'T', julianday('2022-08-15') - 2415018.5, 1),
    ('E0000000000000000000000000000005', 5, julianday('2001-06-01') - 2415018.5, 'Strawberries',
     'L', 'F', 'Hives', NULL, NULL, 'F', NULL, NULL);

INSERT INTO ChAlrgUp (ALLERGYUPDATEID, PATIENTID, ALLERGYUPDATEDATE, ALLERGYUPDATETIME, NKDA,
                      USERID) VALUES
    ('AU000000000000000000000000000001', 5, julianday('2024-03-01') - 2415018.5,
     julianday('1899-12-30 10:15') - 2415018.5, 'T', 1);
