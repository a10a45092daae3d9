-- The clinical library of named pictures: each template's picture (a PNG) is an object of the
-- object manager under the template's own ID.
CREATE TABLE CHIMAGETEMPLATE (
    IMAGETEMPLATEID TEXT PRIMARY KEY,
    IMAGETEMPLATENAME TEXT,
    IMAGETEMPLATEINACTIVE TEXT NOT NULL DEFAULT 'F' CHECK (IMAGETEMPLATEINACTIVE IN ('T', 'F')),
    OBJMANID TEXT
);
CREATE INDEX ChImageTemplateName ON CHIMAGETEMPLATE (IMAGETEMPLATENAME);

INSERT OR IGNORE INTO SchemaTables (TableName, DataID) VALUES ('CHIMAGETEMPLATE', 'ImageTemplates');

-- The server now checks the key: the groups that exist keep what the clients' default gave them.
INSERT OR IGNORE INTO GroupPermissions (GroupID, PermissionKey, PermissionValue)
SELECT g.GroupID, 'ImageTemplates', 15 FROM UserGroups g WHERE g.IsAdministrator = 0;
