-- The task types each user chose to see in the Tasks window. The client's SQL knows them as
-- TASKSUSR, a view of the session user's rows that the server makes on the connection that runs
-- it (TaskServices.h); this table itself it never reaches.
CREATE TABLE TasksUserTypes (
    USERID INTEGER NOT NULL,
    TASKTYPE TEXT NOT NULL CHECK (length(TASKTYPE) <= 3),
    PRIMARY KEY (USERID, TASKTYPE)
);
