-- The demo practice's day at the front desk, applied after Demo/recalls.sql: today's bookings
-- around the time the practice is made, so the patient tracking panel has a clinic to follow.
-- Dana arrived 40 minutes ago, Priya is late for her check-up, Margaret is in Room C with Dr.
-- Okoye, and Grace Kim comes as a new patient later. Every user follows Dr. Whitfield when not
-- following all resources. Dates are day numbers since 1899-12-30, times the day number with
-- the time of day as the fraction; statements end with ";" at the end of a line.
INSERT INTO Appt (AppointmentID, ResourceID, PatientID, NewPatientFirstName,
                  NewPatientMiddleName, NewPatientLastName, ReasonForAppointment,
                  ReferringDoctorID, AppointmentStatus, AppointmentTypeID, AppointmentDate,
                  StartTime, EndTime, ArrivedTime, InRoomTime, HasComments, InWorkspace, UserID,
                  CREATEDDATE) VALUES
    (410, 1, 9, NULL, NULL, NULL, 'Sore throat', 0, 'A', 1,
     CAST(julianday('now', 'localtime') - 2415018.5 AS INTEGER),
     julianday('now', 'localtime', '+5 minutes') - 2415018.5,
     julianday('now', 'localtime', '+20 minutes') - 2415018.5,
     julianday('now', 'localtime', '-40 minutes') - 2415018.5, NULL, 'F', 'F', 1,
     CAST(julianday('now', 'localtime', '-7 days') - 2415018.5 AS INTEGER)),
    (411, 1, 10, NULL, NULL, NULL, 'Annual check-up', 0, 'S', 1,
     CAST(julianday('now', 'localtime') - 2415018.5 AS INTEGER),
     julianday('now', 'localtime', '-20 minutes') - 2415018.5,
     julianday('now', 'localtime', '+10 minutes') - 2415018.5, NULL, NULL, 'F', 'F', 1,
     CAST(julianday('now', 'localtime', '-14 days') - 2415018.5 AS INTEGER)),
    (412, 2, 0, 'Grace', '', 'Kim', 'New patient visit', 0, 'S', 2,
     CAST(julianday('now', 'localtime') - 2415018.5 AS INTEGER),
     julianday('now', 'localtime', '+45 minutes') - 2415018.5,
     julianday('now', 'localtime', '+75 minutes') - 2415018.5, NULL, NULL, 'F', 'F', 1,
     CAST(julianday('now', 'localtime', '-2 days') - 2415018.5 AS INTEGER)),
    (413, 2, 6, NULL, NULL, NULL, 'Knee pain', 0, 'I', 3,
     CAST(julianday('now', 'localtime') - 2415018.5 AS INTEGER),
     julianday('now', 'localtime', '-30 minutes') - 2415018.5,
     julianday('now', 'localtime', '+30 minutes') - 2415018.5,
     julianday('now', 'localtime', '-45 minutes') - 2415018.5,
     julianday('now', 'localtime', '-25 minutes') - 2415018.5, 'F', 'F', 1,
     CAST(julianday('now', 'localtime', '-21 days') - 2415018.5 AS INTEGER));

UPDATE ExamRoom SET APPOINTMENTID = 413 WHERE EXAMROOMID = 3;

INSERT INTO APPTPTRK (USERID, RESOURCEID) SELECT u.UserID, 1 FROM Users u;
