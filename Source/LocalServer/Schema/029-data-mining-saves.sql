-- The criteria sets a user saved under a description; the criteria document zipped.
CREATE TABLE DataMiningSave (
    DATAMININGSAVEID TEXT PRIMARY KEY CHECK (length(DATAMININGSAVEID) = 32),
    DATAMININGSAVENAME TEXT,
    DATAMININGSAVEXML BLOB,
    USERID INTEGER NOT NULL
);
CREATE INDEX DataMiningSaveUser ON DataMiningSave (USERID);
CREATE INDEX DatMinMNUser ON DatMinMN (UserID);

-- The object store that data modules keep on a table of the database (apart from the object
-- manager's own ObjManObjects).
CREATE TABLE ObjMan (
    ObjManID TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
    ObjManTypeID INTEGER,
    ObjManData BLOB,
    ObjManCompressionTypeID INTEGER,
    ObjManData2 BLOB
);

INSERT INTO SchemaTables (TableName, DataID) VALUES ('DataMiningSave', 'Data Mining Criteria');
INSERT INTO SchemaTables (TableName, DataID) VALUES ('DatMinMN', 'Data Mining Result');
