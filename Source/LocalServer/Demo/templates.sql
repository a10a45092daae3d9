-- The template brokers of the demo practice: the ten the product brings (system brokers, which
-- nobody edits), and the practice's own structured ones with item trees, pick lists, an
-- exclusive group, items offered to one sex only and a retired broker. Keys are 32 hexadecimal
-- characters but for the system brokers' fixed ones.

INSERT INTO ChTmpBrk (TEMPLATEBROKERID, TEMPLATEBROKERNAME, TEMPLATEBROKERTYPE,
                      TEMPLATEBROKERCLASS, SYSTEMTEMPLATE) VALUES
    ('HISTORY', 'History of Present Illness', 'HIS', 'HPI', 'T'),
    ('EXAM', 'Exam', 'EXM', 'EXM', 'T'),
    ('2', 'Plan of Care', 'PLN', 'PLN', 'T'),
    ('9', 'Assessments', 'AST', 'PLN', 'T'),
    ('ALLERGIES', 'Allergies', 'AGY', 'HPI', 'T'),
    ('MEDICATIONS', 'Medications', 'MED', 'HPI', 'T'),
    ('PROBLEMS', 'Problems', 'PRO', 'HPI', 'T'),
    ('HISTORIES', 'Family and Social Histories', 'FHX', 'HPI', 'T'),
    ('VITALS', 'Vitals', 'VIT', 'EXM', 'T'),
    ('CURRENTHEALTH', 'Current Health Summary', 'CHS', 'HPI', 'T');

INSERT INTO ChTmpBrk (TEMPLATEBROKERID, TEMPLATEBROKERNAME, TEMPLATEBROKERLABEL,
                      TEMPLATEBROKERTYPE, TEMPLATEBROKERCLASS, TEMPLATEBROKERINACTIVE) VALUES
    ('7B000000000000000000000000000021', 'Review of Systems', 'ROS', 'USR', 'HPI', 'F'),
    ('7B000000000000000000000000000022', 'Physical Exam', '', 'USR', 'EXM', 'F'),
    ('7B000000000000000000000000000023', 'Smoking Status', 'Tobacco Use', 'USR', 'SOH', 'F'),
    ('7B000000000000000000000000000024', 'Physical Exam (2019)', '', 'USR', 'EXM', 'T');

-- Review of systems: two groups of findings said in their header's sentence, then a question
-- for women and one for men.
INSERT INTO ChTmpItm (TEMPLATEITEMID, PARENTID, TEMPLATEBROKERID, TEMPLATEITEMNAME,
                      TEMPLATEITEMTYPE, HASCHILD, ORDERID, GROUPID, GRAMMATICTEXT,
                      RENDERINPARENT, NEWLINEBEFORE, NEWLINEAFTER, POSTEXT, NEGTEXT,
                      CRITERIASEX) VALUES
    ('7C000000000000000000000000002101', '-1', '7B000000000000000000000000000021',
     'Constitutional', 'G', 'T', 0, 0, 'Constitutional: ^.', 'F', 'F', 'T', 'reports', 'denies',
     'A'),
    ('7C000000000000000000000000002102', '7C000000000000000000000000002101',
     '7B000000000000000000000000000021', 'Fever', 'P', 'F', 0, 0, 'fever', 'T', 'F', 'F', '', '',
     'A'),
    ('7C000000000000000000000000002103', '7C000000000000000000000000002101',
     '7B000000000000000000000000000021', 'Chills', 'P', 'F', 1, 0, 'chills', 'T', 'F', 'F', '',
     '', 'A'),
    ('7C000000000000000000000000002104', '7C000000000000000000000000002101',
     '7B000000000000000000000000000021', 'Weight loss', 'P', 'F', 2, 0, 'weight loss', 'T', 'F',
     'F', '', '', 'A'),
    ('7C000000000000000000000000002105', '-1', '7B000000000000000000000000000021', 'Respiratory',
     'G', 'T', 1, 0, 'Respiratory: ^.', 'F', 'F', 'T', 'reports', 'denies', 'A'),
    ('7C000000000000000000000000002106', '7C000000000000000000000000002105',
     '7B000000000000000000000000000021', 'Cough', 'P', 'F', 0, 0, 'cough', 'T', 'F', 'F', '', '',
     'A'),
    ('7C000000000000000000000000002107', '7C000000000000000000000000002105',
     '7B000000000000000000000000000021', 'Shortness of breath', 'P', 'F', 1, 0,
     'shortness of breath', 'T', 'F', 'F', '', '', 'A'),
    ('7C000000000000000000000000002108', '-1', '7B000000000000000000000000000021',
     'Pregnancy status', 'L', 'F', 2, 0, 'Pregnancy status: ~.', 'F', 'T', 'F', '', '', 'F'),
    ('7C000000000000000000000000002109', '-1', '7B000000000000000000000000000021',
     'Urinary hesitancy', 'B', 'F', 3, 0, 'Urinary hesitancy.', 'F', 'T', 'F', '', '', 'M');

-- The physical exam: a pick list, breath sounds of which one is chosen (an exclusive group),
-- the heart rate as a number and a memo.
INSERT INTO ChTmpItm (TEMPLATEITEMID, PARENTID, TEMPLATEBROKERID, TEMPLATEITEMNAME,
                      TEMPLATEITEMTYPE, HASCHILD, ORDERID, GROUPID, GRAMMATICTEXT,
                      RENDERINPARENT, NEWLINEBEFORE, NEWLINEAFTER, POSTEXT, NEGTEXT,
                      CRITERIASEX, ImplementedEMItem) VALUES
    ('7C000000000000000000000000002201', '-1', '7B000000000000000000000000000022',
     'General appearance', 'L', 'F', 0, 0, 'The patient is ~.', 'F', 'F', 'T', '', '', 'A', ''),
    ('7C000000000000000000000000002202', '-1', '7B000000000000000000000000000022',
     'Breath sounds', 'G', 'T', 1, 0, 'Breath sounds ^.', 'F', 'F', 'T', '', '', 'A', ''),
    ('7C000000000000000000000000002203', '7C000000000000000000000000002202',
     '7B000000000000000000000000000022', 'Normal', 'B', 'F', 0, 1, 'normal', 'T', 'F', 'F', '',
     '', 'A', ''),
    ('7C000000000000000000000000002204', '7C000000000000000000000000002202',
     '7B000000000000000000000000000022', 'Decreased', 'B', 'F', 1, 1, 'decreased', 'T', 'F', 'F',
     '', '', 'A', ''),
    ('7C000000000000000000000000002205', '7C000000000000000000000000002202',
     '7B000000000000000000000000000022', 'Absent', 'B', 'F', 2, 1, 'absent', 'T', 'F', 'F', '',
     '', 'A', ''),
    ('7C000000000000000000000000002206', '-1', '7B000000000000000000000000000022', 'Heart rate',
     'I', 'F', 2, 0, 'Heart rate ~ beats per minute.', 'F', 'F', 'T', '', '', 'A', ''),
    ('7C000000000000000000000000002207', '-1', '7B000000000000000000000000000022',
     'Examiner''s notes', 'M', 'F', 3, 0, '', 'F', 'T', 'T', '', '', 'A', '');

INSERT INTO ChTmpItm (TEMPLATEITEMID, PARENTID, TEMPLATEBROKERID, TEMPLATEITEMNAME,
                      TEMPLATEITEMTYPE, HASCHILD, ORDERID, GROUPID, GRAMMATICTEXT,
                      RENDERINPARENT, NEWLINEBEFORE, NEWLINEAFTER, POSTEXT, NEGTEXT,
                      CRITERIASEX) VALUES
    ('7C000000000000000000000000002301', '-1', '7B000000000000000000000000000023', 'Status', 'L',
     'F', 0, 0, 'Tobacco: ~.', 'F', 'F', 'F', '', '', 'A'),
    ('7C000000000000000000000000002302', '-1', '7B000000000000000000000000000023',
     'Packs per day', 'I', 'F', 1, 0, '~ packs a day.', 'F', 'F', 'F', '', '', 'A'),
    ('7C000000000000000000000000002303', '-1', '7B000000000000000000000000000023', 'Quit date',
     'D', 'F', 2, 0, 'Quit on ~.', 'F', 'F', 'F', '', '', 'A'),
    ('7C000000000000000000000000002401', '-1', '7B000000000000000000000000000024',
     'General appearance', 'T', 'F', 0, 0, 'Appearance: ~.', 'F', 'F', 'F', '', '', 'A');

INSERT INTO ChTmpLst (TemplateItemListID, TemplateItemID, ListValue, OrderID) VALUES
    ('7D000000000000000000000000002101', '7C000000000000000000000000002108', 'Not pregnant', 0),
    ('7D000000000000000000000000002102', '7C000000000000000000000000002108', 'Pregnant', 1),
    ('7D000000000000000000000000002103', '7C000000000000000000000000002108', 'Unknown', 2),
    ('7D000000000000000000000000002201', '7C000000000000000000000000002201', 'well appearing', 0),
    ('7D000000000000000000000000002202', '7C000000000000000000000000002201', 'ill appearing', 1),
    ('7D000000000000000000000000002203', '7C000000000000000000000000002201', 'in distress', 2),
    ('7D000000000000000000000000002301', '7C000000000000000000000000002301', 'never smoker', 0),
    ('7D000000000000000000000000002302', '7C000000000000000000000000002301', 'former smoker', 1),
    ('7D000000000000000000000000002303', '7C000000000000000000000000002301',
     'current every day smoker', 2),
    ('7D000000000000000000000000002304', '7C000000000000000000000000002301',
     'current some day smoker', 3);

-- The physical exam documents asthma and mild intermittent asthma.
INSERT INTO ChTmpBCR (TEMPLATEBROKERLINKID, TEMPLATEBROKERID, LINKTYPE, LINKID) VALUES
    ('7F000000000000000000000000002201', '7B000000000000000000000000000022', 'D', '51'),
    ('7F000000000000000000000000002202', '7B000000000000000000000000000022', 'D', '52');
