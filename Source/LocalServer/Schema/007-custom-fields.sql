-- The practice's own extra fields: definitions per kind of record (CustomFieldDefTypeID 1
-- insurance companies, 2 patients, 3 visits) with a one-letter data type (I, S, F, C, B, D), and
-- their values per owning record (ParentID), kept as entered and only when not empty.
CREATE TABLE CustFldT (
    CustomFieldDefID INTEGER PRIMARY KEY,
    CustomFieldDefTypeID INTEGER NOT NULL,
    CustomFieldDefDataType TEXT CHECK (length(CustomFieldDefDataType) <= 1),
    CustomFieldDefName TEXT NOT NULL CHECK (trim(CustomFieldDefName) <> '')
);
CREATE INDEX CustFldTDefTypeID ON CustFldT (CustomFieldDefTypeID);

-- A definition's values go with it, also when a client deletes the definition alone.
CREATE TABLE CustFldV (
    CustomFieldValueID INTEGER PRIMARY KEY,
    CustomFieldDefID INTEGER NOT NULL REFERENCES CustFldT (CustomFieldDefID) ON DELETE CASCADE,
    ParentID INTEGER NOT NULL,
    CustomFieldValue TEXT
);
-- One value per field and record: two sessions adding the same value cannot both keep theirs.
CREATE UNIQUE INDEX CustFldVDefParent ON CustFldV (CustomFieldDefID, ParentID);
CREATE INDEX CustFldVParentID ON CustFldV (ParentID);

INSERT INTO CustFldT (CustomFieldDefID, CustomFieldDefTypeID, CustomFieldDefDataType,
    CustomFieldDefName) VALUES
    (1, 1, 'S', 'Provider Portal Address'),
    (2, 1, 'I', 'Claims Contact Extension'),
    (3, 2, 'S', 'Referral Source'),
    (4, 2, 'B', 'Advance Directive on File'),
    (5, 2, 'D', 'Last Portal Invitation'),
    (6, 3, 'C', 'Copay Collected at Check-in');
