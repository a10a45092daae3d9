-- The data log: one row per committed change of a record that a data ID names, written by the
-- server with the user and session of the call that made it, and the entries clients add
-- through LogSvc. Never changed by a client once written.
CREATE TABLE DataLog (
    LOGID INTEGER PRIMARY KEY,
    -- The day (a whole day number) and the time of day (its fraction), apart, so that a date
    -- range compares days.
    LOGDATE DATE NOT NULL,
    LOGTIME TIME NOT NULL,
    -- The user of the session; NULL for the server's own changes.
    USERID INTEGER,
    -- Rows carried over from before user IDs were migrated name their user here instead.
    LEGACYUSERID INTEGER,
    LOGSESSIONID TEXT,
    -- "Add", "Edit" or "Delete" for a change of a record; a client entry's own type otherwise.
    TYPEID TEXT NOT NULL,
    -- The data ID of the changed record.
    SUBTYPEID TEXT,
    PATIENTID INTEGER,
    -- The record's key; a key of several fields is their values joined by ';'.
    PRIMARYKEYVALUES TEXT,
    LOGDESCRIPTION TEXT NOT NULL DEFAULT '',
    LOGDETAILS TEXT NOT NULL DEFAULT ''
);
CREATE INDEX DataLogDate ON DataLog (LOGDATE);
CREATE INDEX DataLogKey ON DataLog (SUBTYPEID, PRIMARYKEYVALUES);

