-- The demo practice's clinical decision support rules (385-health-maintenance.sql). Linda Chen
-- (7, female, diabetic, last weight 148) meets the adult wellness, cervical screening,
-- influenza and HbA1c rules; the HbA1c rule, selected for her, was last completed 13 months ago
-- and is due; the influenza rule was advised two months ago. The mammography rule is for women
-- over 50, the weight rule for a last weight of 200 to 400, and the colon screening rule is
-- retired.
INSERT INTO CHHMRULES (RULEID, RULENAME, RULELEADTIME, RULELEADTIMEUNITS, RULEINACTIVE, RULESEX,
                       RULESTARTAGE, RULEENDAGE, RULEFREQUENCY, RULEFREQUENCYUNIT, GROUPID,
                       BIBLIOGRAPHICCITATION, DEVELOPEROFINTERVENTION,
                       FUNDINGSOURCEOFINTERVENTION, INTERVENTIONRELEASE,
                       INTERVENTIONREVISIONDATE) VALUES
    ('C5000000000000000000000000000001', 'Mammography screening', 1, 'M', 'F', 'F', 50, -1, 2,
     'Y', -1, 'Breast cancer screening recommendation, 2024 update', 'Preventive services panel',
     'Public health grant', '2024.1', julianday('2024-04-30') - 2415018.5),
    ('C5000000000000000000000000000002', 'Adult wellness visit', 2, 'W', 'F', 'U', 18, 50, 1,
     'Y', -1, 'Periodic health examination of adults', 'Practice quality committee', '', '1.0',
     NULL),
    ('C5000000000000000000000000000003', 'Hemoglobin A1c for diabetes', 1, 'M', 'F', 'U', -1, -1,
     1, 'Y', -1, 'Standards of care in diabetes, glycemic targets', 'Diabetes care panel',
     'Professional society', '2025', julianday('2025-01-01') - 2415018.5),
    ('C5000000000000000000000000000004', 'Weight management counselling', 2, 'W', 'F', 'U', 18,
     -1, 6, 'M', -1, 'Obesity in adults: screening and management', 'Preventive services panel',
     '', '', NULL),
    ('C5000000000000000000000000000005', 'Influenza vaccine', 1, 'M', 'F', 'U', -1, -1, 1, 'Y',
     -1, 'Seasonal influenza vaccination recommendations', 'Immunization committee', '', '2026',
     NULL),
    ('C5000000000000000000000000000006', 'Cervical cancer screening', 1, 'M', 'F', 'F', 21, 65, 3,
     'Y', -1, 'Cervical cancer screening recommendation', 'Preventive services panel', '', '',
     NULL),
    ('C5000000000000000000000000000007', 'Colon cancer screening (retired)', 1, 'M', 'T', 'U',
     50, 75, 10, 'Y', -1, '', '', '', '', NULL);

INSERT INTO CHHMRULELINKS (RULELINKID, RULEID, LINKTYPE, STRINGID, INTEGERID, VALUELOW,
                           VALUEHIGH) VALUES
    ('C5100000000000000000000000000001', 'C5000000000000000000000000000003', 'D', 'E11.9', 1,
     NULL, NULL),
    ('C5100000000000000000000000000002', 'C5000000000000000000000000000004', 'T',
     '5D000000000000000000000000000002', NULL, 200, 400);

INSERT INTO CHHMPATIENTRULES (PATIENTRULEID, PATIENTID, RULEID, LINKEDDATE, LINKEDBYUSERID) VALUES
    ('C5200000000000000000000000000001', 7, 'C5000000000000000000000000000003',
     julianday('now', '-14 months') - 2415018.5, 1),
    ('C5200000000000000000000000000002', 7, 'C5000000000000000000000000000005',
     julianday('now', '-14 months') - 2415018.5, 1);

INSERT INTO CHHMACTIONS (ACTIONID, PATIENTRULEID, ACTIONDATETIME, ACTIONTAKEN, DOCTORID,
                         HMCOMMENTS, USERID) VALUES
    ('C5300000000000000000000000000001', 'C5200000000000000000000000000001',
     julianday(date('now', '-13 months')) - 2415018.5 + 0.4375, 'C', 2, 'HbA1c 6.1 %', 1),
    ('C5300000000000000000000000000002', 'C5200000000000000000000000000002',
     julianday(date('now', '-2 months')) - 2415018.5 + 0.6, 'A', 2,
     'Offered at the visit; will come back for it', 1);
