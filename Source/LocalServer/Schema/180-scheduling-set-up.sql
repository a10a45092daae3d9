-- The scheduling library's set-up records raise their data-change events under the data IDs
-- their windows follow: an editor open on a deleted record closes, managers search again.
INSERT OR IGNORE INTO SchemaTables (TableName, DataID) VALUES
    ('ApptType', 'Appointment Types'),
    ('ExamRoom', 'Exam Rooms'),
    ('ApptRsrc', 'APPOINTMENTRESOURCE');

-- Deleting a type counts the appointments and slots of the type.
CREATE INDEX ApptAppointmentType ON Appt (AppointmentTypeID);
CREATE INDEX ApptSlotAppointmentType ON ApptSlot (APPOINTMENTTYPEID);
