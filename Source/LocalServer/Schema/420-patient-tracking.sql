-- The resources each user follows on the patient tracking panel when not following all of
-- them. A resource deleted since is dropped by the user's set-up page at its next save.
CREATE TABLE APPTPTRK (
    USERID INTEGER NOT NULL,
    RESOURCEID INTEGER NOT NULL,
    PRIMARY KEY (USERID, RESOURCEID)
);
-- The panel reads today's appointments of a few statuses on every refresh.
CREATE INDEX ApptDayStatus ON Appt (AppointmentDate, AppointmentStatus);
