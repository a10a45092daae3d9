-- What the server records about itself. Later scripts add the practice tables.
CREATE TABLE ServerInfo (
    Name TEXT NOT NULL PRIMARY KEY,
    Value TEXT
);
INSERT INTO ServerInfo (Name, Value) VALUES ('Created', datetime('now'));
