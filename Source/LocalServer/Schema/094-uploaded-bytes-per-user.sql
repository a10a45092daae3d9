-- What the files one user has sent into the temporary storage may take together, in bytes
-- (those being sent and those sent and not yet deleted).
INSERT INTO ServerInfo (Name, Value) VALUES ('MaxUploadBytesPerUser', '1073741824');
