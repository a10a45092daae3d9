-- The object manager's objects and their parts. A part's bytes are a file in the "objects"
-- folder beside the database, named by the server; StoredFile holds only that name.
CREATE TABLE ObjManObjects (
    ObjManID TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
    ObjTypeID INTEGER NOT NULL,
    -- The sum of the parts' sizes as the client gave them.
    ObjSize INTEGER NOT NULL,
    ChangedAt DATETIME NOT NULL
);

-- PartOrder keeps the parts in the order the client listed them.
CREATE TABLE ObjManParts (
    ObjManID TEXT NOT NULL COLLATE NOCASE
        REFERENCES ObjManObjects (ObjManID) ON DELETE CASCADE,
    PartOrder INTEGER NOT NULL,
    SubItemID INTEGER NOT NULL,
    ObjCompID INTEGER NOT NULL,
    SubItemSize INTEGER NOT NULL,
    StoredSize INTEGER NOT NULL,
    StoredFile TEXT NOT NULL UNIQUE,
    PRIMARY KEY (ObjManID, PartOrder)
);
