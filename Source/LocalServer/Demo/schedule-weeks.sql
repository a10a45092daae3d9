-- The demo practice's second week of the book, applied after Demo/scheduling.sql (whose
-- resources, types and first week it builds on). Dates are day numbers since 1899-12-30,
-- times the day number with the time of day as the fraction; statements end with ";" at the
-- end of a line.
--
-- Monday 03/11/2024 to Friday 03/15/2024: Thomas's follow-up and Ruth's procedure with Dr.
-- Whitfield, Dana's visit canceled by the office, Adam's canceled by himself, Noah set aside in
-- the workspace; Linda, a new patient (Omar Haddad, with his address) and a booking deleted
-- again with Dr. Okoye; a procedure in Exam Room 1. Events: Dr. Okoye's hospital rounds every
-- other Tuesday from 03/05, the staff training on each month's fifth Friday from 03/05 (the
-- first week's lists of events stay as they were). Slots: procedure blocks for Dr. Okoye on
-- Tuesdays and Thursdays, and for Dr. Whitfield every other Friday until the end of June.
UPDATE ApptType SET DEFAULTDURATION = 15 WHERE AppointmentTypeID = 1;
UPDATE ApptType SET DEFAULTDURATION = 30 WHERE AppointmentTypeID = 2;
INSERT INTO ApptType (AppointmentTypeID, AppointmentTypeName, TextColor, BackgroundColor,
                      DEFAULTDURATION) VALUES
    (3, 'Procedure', 0, 13434879, 60);

UPDATE ApptRsrc SET RESOURCECOLOR = 16744448 WHERE ResourceID = 1;
UPDATE ApptRsrc SET RESOURCECOLOR = 32768 WHERE ResourceID = 2;
UPDATE ApptRsrc SET RESOURCECOLOR = 8421504 WHERE ResourceID = 3;

INSERT INTO ExamRoom (EXAMROOMID, EXAMROOMNAME, APPOINTMENTID) VALUES (3, 'Room C', 0);

-- Thomas, arrived for his first-week visit, came in at 8:52.
UPDATE Appt SET ArrivedTime = julianday('2024-03-04 08:52') - 2415018.5 WHERE AppointmentID = 8;

INSERT INTO Appt (AppointmentID, ResourceID, PatientID, NewPatientFirstName,
                  NewPatientLastName, NewPatientPhoneNumber, NewPatientBirthDate, NewPatientSex,
                  NewPatientStreet, NewPatientCity, NewPatientState, NewPatientZipcode,
                  ReasonForAppointment, ReferringDoctorID, AppointmentStatus, AppointmentTypeID,
                  AppointmentDate, StartTime, EndTime, HasComments, InWorkspace, UserID,
                  CREATEDDATE) VALUES
    (10, 1, 5, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'Knee follow-up', 0, 'S',
     1, julianday('2024-03-11') - 2415018.5, julianday('2024-03-11 08:30') - 2415018.5,
     julianday('2024-03-11 09:00') - 2415018.5, 'F', 'F', 1, julianday('2024-03-01') - 2415018.5),
    (11, 1, 9, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'Rash', 0, 'O', 1,
     julianday('2024-03-11') - 2415018.5, julianday('2024-03-11 09:00') - 2415018.5,
     julianday('2024-03-11 09:30') - 2415018.5, 'F', 'F', 1, julianday('2024-03-01') - 2415018.5),
    (12, 1, 11, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'Mole removal', 0, 'S', 3,
     julianday('2024-03-11') - 2415018.5, julianday('2024-03-11 10:00') - 2415018.5,
     julianday('2024-03-11 11:00') - 2415018.5, 'F', 'F', 1, julianday('2024-03-02') - 2415018.5),
    (13, 1, 12, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'Sports physical', 0, 'C',
     1, julianday('2024-03-12') - 2415018.5, julianday('2024-03-12 09:00') - 2415018.5,
     julianday('2024-03-12 09:15') - 2415018.5, 'F', 'F', 1, julianday('2024-03-02') - 2415018.5),
    (14, 2, 7, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'Asthma review', 0, 'S', 1,
     julianday('2024-03-12') - 2415018.5, julianday('2024-03-12 10:00') - 2415018.5,
     julianday('2024-03-12 10:30') - 2415018.5, 'F', 'F', 1, julianday('2024-03-03') - 2415018.5),
    (15, 2, 0, 'Omar', 'Haddad', '2175550147', julianday('1985-09-17') - 2415018.5, 'M',
     '41 Willow Drive', 'Springfield', 'IL', '62704', 'New patient visit', 0, 'S', 2,
     julianday('2024-03-12') - 2415018.5, julianday('2024-03-12 11:00') - 2415018.5,
     julianday('2024-03-12 11:30') - 2415018.5, 'F', 'F', 1, julianday('2024-03-04') - 2415018.5),
    (16, 2, 10, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'Booked in error', 0, 'D',
     1, julianday('2024-03-13') - 2415018.5, julianday('2024-03-13 14:00') - 2415018.5,
     julianday('2024-03-13 14:30') - 2415018.5, 'F', 'F', 1, julianday('2024-03-04') - 2415018.5),
    (17, 1, 8, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'Well-child visit', 0, 'S',
     1, julianday('2024-03-14') - 2415018.5, julianday('2024-03-14 09:30') - 2415018.5,
     julianday('2024-03-14 10:00') - 2415018.5, 'F', 'T', 1, julianday('2024-03-05') - 2415018.5),
    (18, 3, 6, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'Cryotherapy', 0, 'S', 3,
     julianday('2024-03-15') - 2415018.5, julianday('2024-03-15 13:00') - 2415018.5,
     julianday('2024-03-15 13:45') - 2415018.5, 'F', 'F', 1, julianday('2024-03-05') - 2415018.5),
    (19, 2, 4, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'Ear pain', 0, 'S', 1,
     julianday('2024-03-15') - 2415018.5, julianday('2024-03-15 08:00') - 2415018.5,
     julianday('2024-03-15 08:30') - 2415018.5, 'F', 'F', 1, julianday('2024-03-06') - 2415018.5);

INSERT INTO ApptEvnt (AppointmentEventID, AppointmentEventName, StartDate, EndDate, StartTime,
                      EndTime, EventOnTuesday, EventOnFriday, EventType, MonthNumber, DayNumber,
                      ResourceID, EntireDayEvent, BackgroundColor, TextColor, WeekNumber,
                      DayQualifier) VALUES
    (6, 'Hospital rounds', julianday('2024-03-05') - 2415018.5, NULL, 0.3125, 0.354166666666667,
     'T', 'F', 'C', NULL, NULL, 2, 'F', 14737632, 0, 2, NULL),
    (7, 'Staff training', julianday('2024-03-05') - 2415018.5, NULL, 0.625, 0.666666666666667,
     'F', 'F', 'F', 1, 5, 0, 'F', 10025880, 0, NULL, 7);

UPDATE ApptSlot SET LOCATIONID = 1, APPOINTMENTTYPEID = 2
WHERE AppointmentSlotID = '6F1C2D0A8B9E4C7DA1B2C3D4E5F60718';
INSERT INTO ApptSlot (AppointmentSlotID, AppointmentSlotName, BackgroundColor, TextColor,
                      LOCATIONID, APPOINTMENTTYPEID) VALUES
    ('7A2B3C4D5E6F40718293A4B5C6D7E8F9', 'Procedures', 13434828, 0, 1, 3);

INSERT INTO ApptS2R (SlotToResourceID, AppointmentSlotID, ResourceID, StartTime, EndTime, OnDay,
                     WeekNumber, MonthNumber, EventType, StartDate, ENDDATE, DayQualifier) VALUES
    ('1C7B2E3F4A5B4C6D8E9FA0B1C2D3E4F5', '7A2B3C4D5E6F40718293A4B5C6D7E8F9', 2, 0.583333333333333,
     0.645833333333333, 'T', 1, 1, 'C', julianday('2024-01-01') - 2415018.5, NULL, NULL),
    ('1C7B2E3F4A5B4C6D8E9FA0B1C2D3E4F6', '7A2B3C4D5E6F40718293A4B5C6D7E8F9', 2, 0.583333333333333,
     0.645833333333333, 'H', 1, 1, 'C', julianday('2024-01-01') - 2415018.5, NULL, NULL),
    ('2D8C3F4A5B6C4D7E9FA0B1C2D3E4F5A6', '7A2B3C4D5E6F40718293A4B5C6D7E8F9', 1, 0.375,
     0.416666666666667, 'F', 2, 1, 'C', julianday('2024-03-08') - 2415018.5,
     julianday('2024-06-28') - 2415018.5, NULL);
