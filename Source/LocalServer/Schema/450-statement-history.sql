-- The statement sets whose electronic statements were recorded in the billing history: that
-- history is added once per set, so a second request is refused.
CREATE TABLE StateEHi (
    StatementID INTEGER PRIMARY KEY,
    RecordedDate DATE NOT NULL,
    Statements INTEGER NOT NULL DEFAULT 0
);
