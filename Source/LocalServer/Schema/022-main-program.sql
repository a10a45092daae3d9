-- The users' tasks: work items that the server and the modules create for a user (0: every
-- user). The main window counts a user's open ones; the Tasks window lists them. TASKDATE and
-- TASKDUEDATE are day numbers (1899-12-30 based) with the time as the fraction.
CREATE TABLE Tasks (
    TASKID TEXT NOT NULL PRIMARY KEY CHECK (length(TASKID) <= 32),
    TASKTYPE TEXT NOT NULL CHECK (length(TASKTYPE) <= 3),
    USERID INTEGER NOT NULL DEFAULT 0,
    -- Negative values are the built-in senders.
    FROMUSERID INTEGER NOT NULL DEFAULT 0,
    TASKPRIORITY TEXT CHECK (length(TASKPRIORITY) <= 1),
    TASKDATE DATE,
    TASKDUEDATE DATE,
    PATIENTID INTEGER,
    -- The owning module's record.
    DETAILID TEXT CHECK (length(DETAILID) <= 32),
    TASKSTATUS TEXT NOT NULL DEFAULT 'O' CHECK (TASKSTATUS IN ('O', 'C')),
    DOCTORID INTEGER
);
CREATE INDEX TasksUserStatus ON Tasks (USERID, TASKSTATUS);

INSERT OR IGNORE INTO SchemaTables (TableName, DataID) VALUES ('Tasks', 'Task');
