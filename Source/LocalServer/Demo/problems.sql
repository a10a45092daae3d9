-- Linda's (7) chronic problem list beyond her encounters' assessments: hypertension kept on the
-- list itself, and low back pain that was removed. Statements end with ";" at a line's end.
INSERT INTO ChProb (PROBLEMID, PATIENTID, ENCOUNTERID, DIAGNOSISCODEID, ONSETDATE, USERID,
                    PROBLEMCONDITION, PROBLEMSEVERITY, PROBLEMCOURSE, PROBLEMINACTIVE, ORDERID,
                    REMOVEDATE, REMOVEREASON, REMOVEUSERID) VALUES
    ('A0000000000000000000000000000021', 7, '', 6, julianday('2019-06-10') - 2415018.5, 1, 'S',
     'M', 'C', 'F', 0, NULL, NULL, NULL),
    ('A0000000000000000000000000000022', 7, '', 24, julianday('2022-02-14') - 2415018.5, 1, 'I',
     'L', 'C', 'T', 0, julianday('2023-09-01') - 2415018.5, 'Resolved with physical therapy', 1);

-- The codes her encounters' own assessments name: the sore throat's and the asthma's.
INSERT INTO DiagCode (DiagnosisCodeID, DiagnosisCode, DiagnosisCodeName, CodeType,
                      DiagnosisCodeBillable, DiagnosisCodeInactive) VALUES
    (101, 'J03.90', 'Acute tonsillitis, unspecified', '10', 'T', 'F'),
    (102, 'J45.30', 'Mild persistent asthma, uncomplicated', '10', 'T', 'F');

INSERT INTO ChProbReviewed (PATIENTID, REVIEWEDDATE, USERID) VALUES
    (7, julianday('2024-03-04 14:30') - 2415018.5, 1);

-- The administrator's quick list of diagnoses, in both code sets; the front desk's own.
INSERT INTO ChProbQkUsers (USERID, DIAGNOSISCODEID, ORDERID, GROUPNAME) VALUES
    (1, 1, 0, 'Diabetes'),
    (1, 6, 1, 'Cardiology'),
    (1, 13, 2, 'Respiratory'),
    (1, 17, 3, 'Respiratory'),
    (1, 46, 4, 'Diabetes'),
    (1, 47, 5, 'Cardiology'),
    (10, 19, 0, 'Front Desk');

INSERT INTO CHAMENDMENT (AMENDMENTID, PATIENTID, REQUESTDATE, REQUESTTIME, AMENDMENTSUMMARY,
                         AMENDMENTDETAILS, AMENDMENTSTATUS, STATUSDATE, STATUSTIME,
                         INFORMATIONSOURCE, INFORMATIONDATE, INFORMATIONTIME,
                         INFORMATIONDETAILS) VALUES
    ('3E000000000000000000000000000001', 7, julianday('2024-03-06') - 2415018.5,
     julianday('1899-12-30 10:15') - 2415018.5, 'Correct the year of the appendectomy',
     'The appendectomy was in 2009, not 2019, as the history says.', 'A',
     julianday('2024-03-08') - 2415018.5, julianday('1899-12-30 16:40') - 2415018.5, 'P',
     julianday('2024-03-07') - 2415018.5, julianday('1899-12-30 09:05') - 2415018.5,
     'The patient brought the hospital''s discharge letter.'),
    ('3E000000000000000000000000000002', 7, julianday('2024-03-12') - 2415018.5,
     julianday('1899-12-30 11:30') - 2415018.5, 'Remove the penicillin allergy',
     'The patient says the rash as a child was from a virus, not from penicillin.', 'P', NULL,
     NULL, NULL, NULL, NULL, NULL);

INSERT INTO CHRECORDSREQUEST (RECORDSREQUESTID, PATIENTID, REQUESTDATE, REQUESTSTATUS,
                              COMPLETEDDATE, REQUESTINACTIVE) VALUES
    ('3F000000000000000000000000000001', 7, julianday('2024-03-01') - 2415018.5, 'C',
     julianday('2024-03-04') - 2415018.5, 'F'),
    ('3F000000000000000000000000000002', 5, julianday('2024-03-11') - 2415018.5, 'P', NULL,
     'F'),
    ('3F000000000000000000000000000003', 9, julianday('2023-11-02') - 2415018.5, 'C',
     julianday('2023-11-10') - 2415018.5, 'T');
