-- A recall: the patient is due back on the target date, counted in months, weeks or days from
-- the create date, to be booked with the resource. Dates are day numbers.
CREATE TABLE Recalls (
    RECALLID INTEGER PRIMARY KEY,
    PATIENTID INTEGER,
    RECALLCREATEDATE DATETIME,
    -- M months, W weeks, D days.
    RECALLUNITTYPE TEXT NOT NULL DEFAULT 'M' CHECK (RECALLUNITTYPE IN ('M', 'W', 'D')),
    RECALLUNITS INTEGER DEFAULT 1,
    RECALLTARGETDATE DATETIME,
    -- S scheduled, N needs an appointment, C canceled.
    RECALLSTATUS TEXT NOT NULL DEFAULT 'N' CHECK (RECALLSTATUS IN ('S', 'N', 'C')),
    -- None chosen: NULL or 0.
    RESOURCEID INTEGER,
    RECALLCOMMENTS TEXT,
    HASCOMMENTS TEXT DEFAULT 'F' CHECK (HASCOMMENTS IN ('T', 'F'))
);
CREATE INDEX RecallsPatient ON Recalls (PATIENTID, RECALLTARGETDATE);

-- Every change of a recall is announced under the data ID its windows follow.
INSERT OR IGNORE INTO SchemaTables (TableName, DataID) VALUES ('Recalls', 'Recalls');

-- The Central tab lists a patient's appointments.
CREATE INDEX ApptPatientDate ON Appt (PatientID, AppointmentDate);
