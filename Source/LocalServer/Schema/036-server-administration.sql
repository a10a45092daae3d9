-- The passwords a user had, as the salted hashes they were kept as, for the reuse rules.
CREATE TABLE PasswordHistory (
    PasswordHistoryID INTEGER PRIMARY KEY,
    UserID INTEGER NOT NULL REFERENCES Users (UserID) ON DELETE CASCADE,
    Algorithm TEXT NOT NULL,
    Iterations INTEGER NOT NULL,
    Salt BLOB NOT NULL,
    Hash BLOB NOT NULL,
    SetAt REAL NOT NULL,
    ReplacedAt REAL NOT NULL
);
CREATE INDEX PasswordHistoryUserID ON PasswordHistory (UserID, ReplacedAt);

-- Every statement of the SQL direct administration: who ran what, and how it ended. Never the
-- rows it read.
CREATE TABLE SQLDirectAudit (
    SQLDirectAuditID INTEGER PRIMARY KEY,
    LoggedAt REAL NOT NULL,
    UserID INTEGER,
    UserName TEXT NOT NULL,
    SessionID TEXT,
    Kind TEXT NOT NULL CHECK (Kind IN ('Query', 'Command')),
    SQLText TEXT NOT NULL,
    Outcome TEXT NOT NULL
);

-- The login security policies; the password length and age keep their rows
-- (PasswordMinLength, PasswordMaxAgeDays). Reuse rules, lock and delay are off, and sessions
-- expire by the server's own time-out (SessionsExpireAfter 0), until an administrator sets them.
INSERT INTO ServerInfo (Name, Value) VALUES
    ('PassDisallowFromLastXDays', '0'),
    ('PassDisallowLastXPasswords', '0'),
    ('AuthNumAttemptsBeforeAction', '3'),
    ('AuthAction', '0'),
    ('AuthActionLockMinutes', '0'),
    ('AuthActionLockUnlockRequiresAdmin', '0'),
    ('AuthActionDelaySeconds', '0'),
    ('CustomLoginMessage', 'This system should only be accessed by authorized users.'),
    ('DirSvcEnabled', '0'),
    ('DirSvcHost', ''),
    ('DirSvcPort', '389'),
    ('SessionsExpireAfter', '0');
