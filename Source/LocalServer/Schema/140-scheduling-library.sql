-- What the scheduling library keeps beyond the shared appointment model: a new patient's
-- address with the booking, the times an appointment reaches each stage of the visit, a
-- resource's day and colour, a type's default length, a slot's location and type, the end of a
-- slot placement. Times are day numbers with the time of day as the fraction.
ALTER TABLE Appt ADD COLUMN NewPatientStreet TEXT;
ALTER TABLE Appt ADD COLUMN NewPatientStreet2 TEXT;
ALTER TABLE Appt ADD COLUMN NewPatientCity TEXT;
ALTER TABLE Appt ADD COLUMN NewPatientState TEXT;
ALTER TABLE Appt ADD COLUMN NewPatientZipcode TEXT;
ALTER TABLE Appt ADD COLUMN ArrivedTime DATETIME;
ALTER TABLE Appt ADD COLUMN WithNurseTime DATETIME;
ALTER TABLE Appt ADD COLUMN InRoomTime DATETIME;
ALTER TABLE Appt ADD COLUMN BeingSeenTime DATETIME;
ALTER TABLE Appt ADD COLUMN CheckoutTime DATETIME;
ALTER TABLE Appt ADD COLUMN CompleteTime DATETIME;

ALTER TABLE ApptRsrc ADD COLUMN STARTHOURS TEXT;
ALTER TABLE ApptRsrc ADD COLUMN ENDHOURS TEXT;
-- A colour 0x00BBGGRR.
ALTER TABLE ApptRsrc ADD COLUMN RESOURCECOLOR INTEGER;
-- The data conversion's key of a resource it brought in.
ALTER TABLE ApptRsrc ADD COLUMN CONVERSIONID TEXT;

-- Minutes a new appointment of the type lasts.
ALTER TABLE ApptType ADD COLUMN DEFAULTDURATION INTEGER;

ALTER TABLE ApptSlot ADD COLUMN LOCATIONID INTEGER;
ALTER TABLE ApptSlot ADD COLUMN APPOINTMENTTYPEID INTEGER;

ALTER TABLE ApptS2R ADD COLUMN ENDDATE DATE;

-- The book is read by resource and date; events by resource.
CREATE INDEX ApptEvntDates ON ApptEvnt (StartDate, EndDate);

-- The server checks the scheduling rights from now on: the groups that exist keep what the
-- module's defaults give them (view, add, edit and delete).
INSERT OR IGNORE INTO GroupPermissions (GroupID, PermissionKey, PermissionValue)
WITH Defaults (PermissionKey) AS (VALUES
    ('Appointments'), ('Appointment Types'), ('APPOINTMENTRESOURCE'), ('Scheduler Events'),
    ('APPOINTMENTSLOT'), ('Exam Rooms'), ('Recalls'))
SELECT g.GroupID, d.PermissionKey, 15 FROM UserGroups g, Defaults d WHERE g.IsAdministrator = 0;
