-- The users' drop-down value lists: phrases a window offers beside a free-text field, one list
-- per type (chosen by the module), each user keeping values of his or her own.
CREATE TABLE DropDown (
    DROPDOWNID TEXT NOT NULL PRIMARY KEY,
    DROPDOWNTYPEID TEXT NOT NULL,
    USERID INTEGER,
    DROPDOWNVALUE TEXT NOT NULL
);
CREATE INDEX DropDownByTypeAndUser ON DropDown (DROPDOWNTYPEID, USERID, DROPDOWNVALUE);
INSERT INTO SchemaTables (TableName, DataID) VALUES ('DropDown', 'DROPDOWN');

-- The administrator's (user 1) and the front desk's (user 10) phrases of the chief-complaint
-- and follow-up reason lists.
INSERT INTO DropDown (DROPDOWNID, DROPDOWNTYPEID, USERID, DROPDOWNVALUE) VALUES
    ('6A1F0C2B9D4E4F7A8B3C5D6E7F809101', '66405A629D4B4BFF9F7CB7149094C19F', 1, 'Headache'),
    ('6A1F0C2B9D4E4F7A8B3C5D6E7F809102', '66405A629D4B4BFF9F7CB7149094C19F', 1, 'Annual physical'),
    ('6A1F0C2B9D4E4F7A8B3C5D6E7F809103', '66405A629D4B4BFF9F7CB7149094C19F', 1, 'Sore throat'),
    ('6A1F0C2B9D4E4F7A8B3C5D6E7F809104', '54DBE30300314CE2AF8D337227A759E9', 1, 'Recheck in two weeks'),
    ('6A1F0C2B9D4E4F7A8B3C5D6E7F809105', '66405A629D4B4BFF9F7CB7149094C19F', 10, 'Back pain');

