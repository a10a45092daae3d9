-- What the server keeps for itself and no client's SQL ever reaches: the installation's own keys
-- (the one that names sessions in the audit tables, the one that seals stored passwords of
-- mail accounts), each made at random when first needed.
CREATE TABLE ServerSecrets (
    Name TEXT NOT NULL PRIMARY KEY,
    Value BLOB NOT NULL
);

-- The largest file a client may upload into the temporary storage, in bytes.
INSERT INTO ServerInfo (Name, Value) VALUES ('MaxUploadBytes', '268435456');
