-- Which write placed each appointment where it is, for the booking guard: a number that grows
-- with every placement and the session that made it (NULL: before this server ran, or outside
-- it).
ALTER TABLE Appt ADD COLUMN WriteSeq INTEGER;
ALTER TABLE Appt ADD COLUMN WriteSession TEXT;
CREATE INDEX ApptWriteSeq ON Appt (WriteSeq);

-- The appointment editor's other appointments of a person: each with its weekday and its length
-- in minutes, whatever date part its times carry.
CREATE VIEW ApptOtherAppts AS
SELECT a.AppointmentID, a.PatientID, a.NewPatientFirstName, a.NewPatientLastName,
       a.AppointmentDate, a.StartTime, a.EndTime, a.ResourceID, a.LocationID, a.BeenReminded,
       a.ReasonForAppointment, a.AppointmentStatus, r.ResourceName, a.AppointmentTypeID,
       t.AppointmentTypeName, t.TextColor, t.BackgroundColor,
       CASE CAST(a.AppointmentDate AS INTEGER) % 7 WHEN 0 THEN 'Saturday' WHEN 1 THEN 'Sunday'
            WHEN 2 THEN 'Monday' WHEN 3 THEN 'Tuesday' WHEN 4 THEN 'Wednesday'
            WHEN 5 THEN 'Thursday' ELSE 'Friday' END AS WeekDayName,
       CAST(ROUND((a.EndTime - CAST(a.EndTime AS INTEGER)) * 1440) AS INTEGER) -
       CAST(ROUND((a.StartTime - CAST(a.StartTime AS INTEGER)) * 1440) AS INTEGER) AS Minutes
FROM Appt a LEFT JOIN ApptRsrc r ON r.ResourceID = a.ResourceID
LEFT JOIN ApptType t ON t.AppointmentTypeID = a.AppointmentTypeID
WHERE a.AppointmentStatus <> 'D';
