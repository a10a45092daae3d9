-- The data IDs of the login and location tables, so that their changes raise the data-change
-- events that lookups and editors of them follow.
INSERT OR IGNORE INTO SchemaTables (TableName, DataID) VALUES
    ('LOCATIONS', 'Locations'),
    ('Users', 'USER'),
    ('UserGroups', 'GROUPS');
