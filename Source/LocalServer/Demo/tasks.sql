-- The demo practice's tasks, applied after Demo/scheduling.sql: open and completed ones of
-- several types, for the administrator (user 1), the front desk (user 10) and every user (0),
-- dated the last days before the database was made so that the Tasks window's default month
-- shows them; and the types each of the two users chose to see. The administrator's sign task is
-- Linda's (7) unsigned sore-throat encounter of Demo/charts.sql. Statements end with ";" at
-- the end of a line.
INSERT INTO Tasks (TASKID, TASKTYPE, USERID, FROMUSERID, TASKPRIORITY, TASKDATE, PATIENTID,
                   DETAILID, TASKSTATUS, DOCTORID) VALUES
    ('6F1C2A0E9B7D4E35A1C8D2F4B6E80101', 'CSN', 1, -1, 'N',
     julianday('now', 'localtime', '-1 day') - 2415018.5, 7, 'C0000000000000000000000000000002',
     'O', 2),
    ('6F1C2A0E9B7D4E35A1C8D2F4B6E80102', 'CRB', 0, -1, 'N',
     julianday('now', 'localtime', '-2 days') - 2415018.5, 5, 'DEMOENC0002', 'O', 1),
    ('6F1C2A0E9B7D4E35A1C8D2F4B6E80103', 'BBE', 10, 1, 'H',
     julianday('now', 'localtime', '-3 days') - 2415018.5, 7, 'DEMOENC0003', 'O', 2),
    ('6F1C2A0E9B7D4E35A1C8D2F4B6E80104', 'LOR', 10, -1, 'N',
     julianday('now', 'localtime', '-5 days') - 2415018.5, 10, 'DEMOLAB0001', 'C', 2),
    ('6F1C2A0E9B7D4E35A1C8D2F4B6E80105', 'CSN', 0, 10, 'L',
     julianday('now', 'localtime', '-8 days') - 2415018.5, 0, '', 'O', 0);

INSERT INTO TasksUserTypes (USERID, TASKTYPE) VALUES
    (1, 'CSN'), (1, 'CRB'), (1, 'BBE'),
    (10, 'BBE'), (10, 'LOR'), (10, 'CSN');
