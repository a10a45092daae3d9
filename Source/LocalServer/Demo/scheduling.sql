-- The demo practice's schedule and charts, applied after Demo/accounting.sql (whose providers
-- the resources stand for). Dates are day numbers since 1899-12-30 (julianday 2415018.5), times
-- the day number with the time of day as the fraction. Statements end with ";" at the end of a
-- line.
--
-- Monday 03/04/2024 for Dr. Whitfield (resource 1): Marco at 9:00, Linda canceled by herself,
-- Priya's deleted booking, Nadia Petrova (not yet a patient), an unknown patient 999, Elena
-- canceled by the office, Sofia set aside in the workspace; Thomas sees Dr. Okoye the same
-- morning. Events: lunch for every resource on weekdays, Dr. Whitfield's conference all day,
-- Dr. Okoye away, the inventory on every 4th, the Christmas closing.
INSERT INTO ApptRsrc (ResourceID, ResourceName, ResourceType, ResourceDetailID, OrderID,
                      MONSTART, MONEND, TUESTART, TUEEND, WEDSTART, WEDEND, THUSTART, THUEND,
                      FRISTART, FRIEND) VALUES
    (1, 'Dr. Whitfield', 'D', 1, 1, 0.333333333333333, 0.708333333333333, 0.333333333333333,
     0.708333333333333, 0.333333333333333, 0.708333333333333, 0.333333333333333,
     0.708333333333333, 0.333333333333333, 0.5),
    (2, 'Dr. Okoye', 'D', 2, 2, 0.375, 0.75, 0.375, 0.75, NULL, NULL, 0.375, 0.75, 0.375, 0.75),
    (3, 'Exam Room 1', 'R', 0, 3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);

INSERT INTO ApptType (AppointmentTypeID, AppointmentTypeName, TextColor, BackgroundColor) VALUES
    (1, 'Follow-up', 0, 15790320),
    (2, 'New Patient', 16777215, 8388608);

INSERT INTO Appt (AppointmentID, ResourceID, PatientID, NewPatientFirstName,
                  NewPatientMiddleName, NewPatientLastName, NewPatientBirthDate, NewPatientSex,
                  ReasonForAppointment, ReferringDoctorID, AppointmentStatus, AppointmentTypeID,
                  AppointmentDate, StartTime, EndTime, HasComments, AppointmentComments,
                  InWorkspace, UserID, CREATEDDATE) VALUES
    (1, 1, 1, NULL, NULL, NULL, NULL, NULL, 'Blood pressure check', 0, 'S', 1,
     julianday('2024-03-04') - 2415018.5, julianday('2024-03-04 09:00') - 2415018.5,
     julianday('2024-03-04 09:30') - 2415018.5, 'T', 'Bring the readings', 'F', 1,
     julianday('2024-02-20') - 2415018.5),
    (2, 1, 7, NULL, NULL, NULL, NULL, NULL, 'Cough', 0, 'C', 1,
     julianday('2024-03-04') - 2415018.5, julianday('2024-03-04 09:30') - 2415018.5,
     julianday('2024-03-04 10:00') - 2415018.5, 'F', NULL, 'F', 1,
     julianday('2024-02-21') - 2415018.5),
    (3, 1, 10, NULL, NULL, NULL, NULL, NULL, 'Booked twice', 0, 'D', NULL,
     julianday('2024-03-04') - 2415018.5, julianday('2024-03-04 10:00') - 2415018.5,
     julianday('2024-03-04 10:30') - 2415018.5, 'F', NULL, 'F', 1,
     julianday('2024-02-22') - 2415018.5),
    (4, 1, 0, 'Nadia', 'K', 'Petrova', julianday('1990-04-12') - 2415018.5, 'F', 'New patient visit',
     1, 'S', 2, julianday('2024-03-04') - 2415018.5, julianday('2024-03-04 10:30') - 2415018.5,
     julianday('2024-03-04 11:00') - 2415018.5, 'F', NULL, 'F', 1,
     julianday('2024-02-23') - 2415018.5),
    (5, 1, 999, NULL, NULL, NULL, NULL, NULL, 'Records moved', 0, 'S', NULL,
     julianday('2024-03-04') - 2415018.5, julianday('2024-03-04 11:00') - 2415018.5,
     julianday('2024-03-04 11:15') - 2415018.5, 'F', NULL, 'F', 1,
     julianday('2024-02-23') - 2415018.5),
    (6, 1, 2, NULL, NULL, NULL, NULL, NULL, 'Annual exam', 0, 'O', 1,
     julianday('2024-03-04') - 2415018.5, julianday('2024-03-04 11:30') - 2415018.5,
     julianday('2024-03-04 12:00') - 2415018.5, 'F', NULL, 'F', 1,
     julianday('2024-02-24') - 2415018.5),
    (7, 1, 3, NULL, NULL, NULL, NULL, NULL, 'To be rebooked', 0, 'S', 1,
     julianday('2024-03-04') - 2415018.5, julianday('2024-03-04 14:00') - 2415018.5,
     julianday('2024-03-04 14:30') - 2415018.5, 'F', NULL, 'T', 1,
     julianday('2024-02-24') - 2415018.5),
    (8, 2, 5, NULL, NULL, NULL, NULL, NULL, 'Knee pain', 0, 'A', 1,
     julianday('2024-03-04') - 2415018.5, julianday('2024-03-04 09:00') - 2415018.5,
     julianday('2024-03-04 09:45') - 2415018.5, 'F', NULL, 'F', 1,
     julianday('2024-02-25') - 2415018.5),
    (9, 1, 1, NULL, NULL, NULL, NULL, NULL, 'Lab review', 0, 'S', 1,
     julianday('2024-03-05') - 2415018.5, julianday('2024-03-05 09:00') - 2415018.5,
     julianday('2024-03-05 09:30') - 2415018.5, 'F', NULL, 'F', 1,
     julianday('2024-02-25') - 2415018.5);

INSERT INTO ExamRoom (EXAMROOMID, EXAMROOMNAME, APPOINTMENTID) VALUES
    (1, 'Room A', 1),
    (2, 'Room B', 0);

INSERT INTO ApptEvnt (AppointmentEventID, AppointmentEventName, StartDate, EndDate, StartTime,
                      EndTime, EventOnMonday, EventOnTuesday, EventOnWednesday, EventOnThursday,
                      EventOnFriday, EventType, MonthNumber, DayNumber, ResourceID,
                      EntireDayEvent, BackgroundColor, TextColor, WeekNumber, DayQualifier) VALUES
    (1, 'Lunch', julianday('2024-01-01') - 2415018.5, NULL, 0.5, 0.541666666666667, 'T', 'T',
     'T', 'T', 'T', 'C', NULL, NULL, 0, 'F', 12632256, 0, 1, NULL),
    (2, 'Conference', julianday('2024-03-04') - 2415018.5, julianday('2024-03-04') - 2415018.5,
     NULL, NULL, 'F', 'F', 'F', 'F', 'F', 'A', NULL, NULL, 1, 'T', 65535, 0, NULL, NULL),
    (3, 'Dr. Okoye away', julianday('2024-03-04') - 2415018.5, julianday('2024-03-04') - 2415018.5,
     NULL, NULL, 'F', 'F', 'F', 'F', 'F', 'A', NULL, NULL, 2, 'T', 65535, 0, NULL, NULL),
    (4, 'Inventory', NULL, NULL, julianday('2024-03-04 16:00') - 2415018.5,
     julianday('2024-03-04 17:00') - 2415018.5, 'F', 'F', 'F', 'F', 'F', 'D', 1, 4, -1, 'F',
     16711680, 16777215, NULL, NULL),
    (5, 'Christmas closing', julianday('2020-01-01') - 2415018.5, NULL, NULL, NULL, 'F', 'F', 'F',
     'F', 'F', 'E', 12, 25, 0, 'T', 255, 16777215, NULL, NULL);

INSERT INTO ApptSlot (AppointmentSlotID, AppointmentSlotName, BackgroundColor, TextColor) VALUES
    ('6F1C2D0A8B9E4C7DA1B2C3D4E5F60718', 'New patients', 8454016, 0);

INSERT INTO ApptS2R (SlotToResourceID, AppointmentSlotID, ResourceID, StartTime, EndTime, OnDay,
                     WeekNumber, MonthNumber, EventType, StartDate, DayQualifier) VALUES
    ('0B6A1E2F3C4D4E5FA6B7C8D9E0F1A2B3', '6F1C2D0A8B9E4C7DA1B2C3D4E5F60718', 1, 0.4375,
     0.479166666666667, 'M', 1, 1, 'C', julianday('2024-01-01') - 2415018.5, NULL),
    ('0B6A1E2F3C4D4E5FA6B7C8D9E0F1A2B4', '6F1C2D0A8B9E4C7DA1B2C3D4E5F60718', 1, 0.4375,
     0.479166666666667, 'W', 1, 1, 'C', julianday('2024-01-01') - 2415018.5, NULL);

-- Linda's (7) charts: encounter 1 today's with one acute problem, an order linked to it, a
-- medication and one removed again; encounter 2 of last year with her chronic asthma and its
-- inhaler, and a penicillin allergy.
UPDATE ChEncntr SET ENCOUNTERDATE = julianday('2024-03-04') - 2415018.5,
    ENCOUNTERTIME = julianday('2024-03-04 09:30') - 2415018.5, DOCTORID = 2, APPOINTMENTID = 2,
    ENCOUNTERSTATUS = 'N'
WHERE EncounterID = 1;
INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERDATE, ENCOUNTERTIME, DOCTORID,
                      ENCOUNTERSTATUS) VALUES
    (2, 7, julianday('2023-05-10') - 2415018.5, julianday('2023-05-10 14:00') - 2415018.5, 2,
     'N');

INSERT INTO ChProb (PROBLEMID, PATIENTID, ENCOUNTERID, DIAGNOSISCODEID, ONSETDATE, UPDATEDATE,
                    USERID, PROBLEMCONDITION, PROBLEMSEVERITY, PROBLEMCOURSE, ORDERID) VALUES
    ('A0000000000000000000000000000001', 7, '1', 101, julianday('2024-02-28') - 2415018.5, NULL,
     1, 'U', 'L', 'A', 1),
    ('A0000000000000000000000000000002', 7, '2', 102, julianday('2015-01-01') - 2415018.5,
     julianday('2023-05-10') - 2415018.5, 1, 'S', 'M', 'C', 1);

INSERT INTO ChOrder (ENCORDERID, ENCOUNTERID, PATIENTID, PROCEDURECODEID, QUANTITY, INHOUSE,
                     USERID, ORDERID) VALUES
    ('B0000000000000000000000000000001', '1', 7, 201, 1, 'T', 1, 1);

INSERT INTO ChOrd2Pr (ENCORDERID, PROBLEMID, ENCOUNTERID) VALUES
    ('B0000000000000000000000000000001', 'A0000000000000000000000000000001', '1');

INSERT INTO ChMed (MEDICATIONID, PATIENTID, ENCOUNTERID, MEDICATIONNAME, CHRONICMEDICATION,
                   REMOVEDFROMENCOUNTER, STARTDATE, REFILLDATE) VALUES
    ('C0000000000000000000000000000001', 7, '2', 'Albuterol inhaler', 'T', 'F',
     julianday('2023-05-10') - 2415018.5, julianday('2024-02-10') - 2415018.5),
    ('C0000000000000000000000000000002', 7, '1', 'Benzonatate', 'F', 'F',
     julianday('2024-03-04') - 2415018.5, NULL),
    ('C0000000000000000000000000000003', 7, '1', 'Codeine syrup', 'F', 'T',
     julianday('2024-03-04') - 2415018.5, NULL);

INSERT INTO CHDRUGS (DRUGID, TRADENAME) VALUES ('D0000000000000000000000000000001', 'Penicillin VK');
INSERT INTO CHALRCATEGORY (EXT_ALR_CATEGORY_ID, CATEGORYDESCRIPTIONPLURAL) VALUES
    (1, 'Penicillins');
INSERT INTO CHALRG (ALLERGYID, PATIENTID, ALLERGYDATE, ALLERGYNAME, ALLERGYSEVERITY,
                    ALLERGYTYPE, ALLERGYREACTION, DRUGID, EXT_ALR_CATEGORY_ID) VALUES
    ('E0000000000000000000000000000001', 7, julianday('2010-06-01') - 2415018.5, 'Penicillin',
     'S', 'D', 'Hives', 'D0000000000000000000000000000001', 1);

INSERT INTO ChPatEdu (PATIENTEDUCATIONID, PATIENTEDUCATIONNAME, OBJMANID) VALUES
    ('F0000000000000000000000000000001', 'Managing a cough', '');
INSERT INTO ChOrdEdu (ORDEREDUCATIONID, ENCOUNTERID, PATIENTEDUCATIONID) VALUES
    ('F1000000000000000000000000000001', '1', 'F0000000000000000000000000000001');

-- Signed once its rows are in: a signed encounter's note takes no new rows.
UPDATE ChEncntr SET ENCOUNTERSTATUS = 'S' WHERE EncounterID = '2';
