-- Each user's own view of the book's resources: whether the resource has a column on the "By
-- Resource" tab and where it stands among the others. A user without a row for a resource gets
-- one, hidden, at the resource's own place, the first time the scheduler reads the list.
CREATE TABLE ApptRsrcByUser (
    USERID INTEGER NOT NULL,
    RESOURCEID INTEGER NOT NULL,
    RESOURCEVISIBLE TEXT NOT NULL DEFAULT 'F' CHECK (RESOURCEVISIBLE IN ('T', 'F')),
    ORDERID INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (USERID, RESOURCEID)
);
