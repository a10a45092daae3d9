-- The demo practice's recalls and what the patient's Central tab "Appointments" shows, applied
-- after Demo/scheduling.sql and Demo/schedule-weeks.sql. Dates are day numbers since 1899-12-30,
-- times the day number with the time of day as the fraction; statements end with ";" at the
-- end of a line.
--
-- Linda cancelled her Monday visit herself, as the front desk wrote down. Thomas Brennan has
-- been a patient since 1979 and is booked far ahead: his first visit (June 1979), a follow-up
-- in two weeks, one he cancelled next week, and his check-up of 2051. Recalls: Thomas is due
-- back six months after his knee follow-up and three weeks after today; Linda in a month, and
-- she comes in for her asthma check in three days.
UPDATE Appt SET RemoveUserID = 10, RemoveReason = 'Feeling better, will call back',
    RemoveDate = julianday('2024-03-01') - 2415018.5,
    RemoveTime = julianday('2024-03-01 14:05') - 2415018.5
WHERE AppointmentID = 2;

INSERT INTO Appt (AppointmentID, ResourceID, PatientID, ReasonForAppointment, ReferringDoctorID,
                  AppointmentStatus, AppointmentTypeID, AppointmentDate, StartTime, EndTime,
                  BeenReminded, HasComments, InWorkspace, UserID, CREATEDDATE, RemoveUserID,
                  RemoveReason, RemoveDate, RemoveTime) VALUES
    (301, 1, 5, 'First visit', 0, 'V', 2, julianday('1979-06-12') - 2415018.5,
     julianday('1979-06-12 09:00') - 2415018.5, julianday('1979-06-12 09:30') - 2415018.5, 'T',
     'F', 'F', 1, julianday('1979-06-01') - 2415018.5, NULL, NULL, NULL, NULL),
    (302, 2, 5, 'Knee follow-up', 0, 'S', 1,
     CAST(julianday('now', 'localtime', 'start of day', '+14 days') - 2415018.5 AS INTEGER),
     CAST(julianday('now', 'localtime', 'start of day', '+14 days') - 2415018.5 AS INTEGER)
         + 0.416666666666667,
     CAST(julianday('now', 'localtime', 'start of day', '+14 days') - 2415018.5 AS INTEGER)
         + 0.4375, 'F', 'F', 'F', 1, CAST(julianday('now', 'localtime') - 2415018.5 AS INTEGER),
     NULL, NULL, NULL, NULL),
    (303, 1, 5, 'Blood work', 0, 'C', 3,
     CAST(julianday('now', 'localtime', 'start of day', '+7 days') - 2415018.5 AS INTEGER),
     CAST(julianday('now', 'localtime', 'start of day', '+7 days') - 2415018.5 AS INTEGER)
         + 0.375,
     CAST(julianday('now', 'localtime', 'start of day', '+7 days') - 2415018.5 AS INTEGER)
         + 0.416666666666667, 'F', 'F', 'F', 1,
     CAST(julianday('now', 'localtime', '-2 days') - 2415018.5 AS INTEGER), 10,
     'Out of town that week', CAST(julianday('now', 'localtime', '-1 days') - 2415018.5 AS INTEGER),
     CAST(julianday('now', 'localtime', '-1 days') - 2415018.5 AS INTEGER) + 0.625),
    (304, 2, 5, 'Annual check-up', 0, 'S', 1, julianday('2051-03-06') - 2415018.5,
     julianday('2051-03-06 10:00') - 2415018.5, julianday('2051-03-06 10:15') - 2415018.5, 'F',
     'F', 'F', 1, julianday('2024-03-11') - 2415018.5, NULL, NULL, NULL, NULL),
    (305, 1, 7, 'Asthma check', 0, 'S', 1,
     CAST(julianday('now', 'localtime', 'start of day', '+3 days') - 2415018.5 AS INTEGER),
     CAST(julianday('now', 'localtime', 'start of day', '+3 days') - 2415018.5 AS INTEGER)
         + 0.458333333333333,
     CAST(julianday('now', 'localtime', 'start of day', '+3 days') - 2415018.5 AS INTEGER)
         + 0.46875, 'F', 'F', 'F', 1, CAST(julianday('now', 'localtime') - 2415018.5 AS INTEGER),
     NULL, NULL, NULL, NULL);

INSERT INTO Recalls (RECALLID, PATIENTID, RECALLCREATEDATE, RECALLUNITTYPE, RECALLUNITS,
                     RECALLTARGETDATE, RECALLSTATUS, RESOURCEID, RECALLCOMMENTS, HASCOMMENTS)
VALUES
    (1, 5, julianday('2024-03-11') - 2415018.5, 'M', 6, julianday('2024-09-11') - 2415018.5, 'S',
     2, NULL, 'F'),
    (2, 5, CAST(julianday('now', 'localtime') - 2415018.5 AS INTEGER), 'W', 3,
     CAST(julianday('now', 'localtime', '+21 days') - 2415018.5 AS INTEGER), 'N', 1,
     NULL, 'F'),
    (3, 7, CAST(julianday('now', 'localtime') - 2415018.5 AS INTEGER), 'M', 1,
     CAST(julianday('now', 'localtime', '+1 months') - 2415018.5 AS INTEGER), 'N', 1, NULL, 'F');
