-- Filed documents. A folder belongs to one folder type (1 filing cabinet, 2 chart, 3 billing)
-- and may sit under another folder of its type; a document row files an object-manager item
-- (ObjManID) for a person (DetailID) into a folder, or into none (an empty folder ID). The
-- client's IDs are texts of up to 32 characters, so the tables are made again with text keys;
-- the integer-keyed ones stay beside them, renamed, with their rows.

ALTER TABLE Obj RENAME TO ObjIntegerKeys;
ALTER TABLE ObjFld RENAME TO ObjFldIntegerKeys;

CREATE TABLE ObjFld (
    ObjectFolderID TEXT PRIMARY KEY CHECK (length(ObjectFolderID) BETWEEN 1 AND 32),
    ParentID TEXT CHECK (ParentID IS NULL OR length(ParentID) <= 32),
    ObjectFolderName TEXT,
    ObjectFolderInactive TEXT NOT NULL DEFAULT 'F',
    ObjectFolderType INTEGER NOT NULL,
    OrderID INTEGER NOT NULL DEFAULT 0
);
INSERT INTO ObjFld (ObjectFolderID, ObjectFolderType)
    SELECT CAST(ObjectFolderID AS TEXT), ObjectFolderType FROM ObjFldIntegerKeys;

CREATE TABLE Obj (
    ObjectID TEXT PRIMARY KEY CHECK (length(ObjectID) >= 1),
    ObjectFolderID TEXT,
    DetailID INTEGER,
    ObjectStatus TEXT,
    ObjectName TEXT,
    ObjectDate DATETIME,
    ObjManID TEXT
);
INSERT INTO Obj (ObjectID, ObjectFolderID, DetailID)
    SELECT CAST(ObjectID AS TEXT), CAST(ObjectFolderID AS TEXT), DetailID FROM ObjIntegerKeys;

CREATE INDEX ObjDetailID ON Obj (DetailID);
CREATE INDEX ObjFolder ON Obj (ObjectFolderID);
CREATE INDEX ObjFldType ON ObjFld (ObjectFolderType, OrderID);

-- Demo folders of the three types; "Lab Reports" sits under "Correspondence".
INSERT INTO ObjFld (ObjectFolderID, ParentID, ObjectFolderName, ObjectFolderInactive,
                    ObjectFolderType, OrderID) VALUES
    ('0D5C1E7A2B3F4A6C9E8D7B6A5C4D3E21', NULL, 'Scanned Mail', 'F', 1, 1),
    ('0D5C1E7A2B3F4A6C9E8D7B6A5C4D3E22', NULL, 'Faxes Received', 'F', 1, 2),
    ('0D5C1E7A2B3F4A6C9E8D7B6A5C4D3E23', NULL, 'Correspondence', 'F', 2, 1),
    ('0D5C1E7A2B3F4A6C9E8D7B6A5C4D3E24', '0D5C1E7A2B3F4A6C9E8D7B6A5C4D3E23', 'Lab Reports', 'F',
     2, 2),
    ('0D5C1E7A2B3F4A6C9E8D7B6A5C4D3E25', NULL, 'Imaging', 'F', 2, 3),
    ('0D5C1E7A2B3F4A6C9E8D7B6A5C4D3E26', NULL, 'Remittances', 'F', 3, 1),
    ('0D5C1E7A2B3F4A6C9E8D7B6A5C4D3E27', NULL, 'Old Statements', 'T', 3, 2);
