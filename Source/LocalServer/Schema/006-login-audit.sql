-- What happened at the server's door: every login, refused password, logout and password
-- change, with the user name as the client sent it. Never a password. Attempts refused unchecked
-- while a name waits after failures only reach the server's log: they cost a client nothing.
CREATE TABLE LoginAudit (
    LoginAuditID INTEGER PRIMARY KEY,
    LoggedAt DATE NOT NULL,
    Event TEXT NOT NULL
        CHECK (Event IN ('Login', 'LoginFailed', 'Logout', 'PasswordChanged')),
    UserName TEXT NOT NULL,
    -- NULL for a user name the server does not know.
    UserID INTEGER,
    -- Why a login was refused ("wrong password", "unknown user", ...); empty otherwise.
    Reason TEXT NOT NULL DEFAULT '',
    ComputerName TEXT NOT NULL DEFAULT '',
    SessionID TEXT,
    Peer TEXT
);
CREATE INDEX LoginAuditUserName ON LoginAudit (UserName);

-- Days a password lasts before the user must choose a new one at the next login; 0: for ever.
INSERT INTO ServerInfo (Name, Value) VALUES ('PasswordMaxAgeDays', '0');
