-- Workflow definitions: the record the editor and manager show, and the definition itself as
-- the component stream the designer writes (empty until the first SetDefinition).
-- WORKFLOWINACTIVE is 'T' or 'F', as the suite's Boolean text columns.
CREATE TABLE Workflows (
    WORKFLOWID TEXT NOT NULL PRIMARY KEY CHECK (length(WORKFLOWID) BETWEEN 1 AND 32),
    WORKFLOWNAME TEXT NOT NULL DEFAULT '',
    WORKFLOWINACTIVE TEXT NOT NULL DEFAULT 'F' CHECK (WORKFLOWINACTIVE IN ('T', 'F')),
    DEFINITION BLOB
);

INSERT INTO Workflows (WORKFLOWID, WORKFLOWNAME, WORKFLOWINACTIVE) VALUES
    ('8C1D5E0F7A2B4C3D9E4F5A6B7C8D9E01', 'Abnormal lab result follow-up', 'F'),
    ('8C1D5E0F7A2B4C3D9E4F5A6B7C8D9E02', 'New patient welcome letter', 'F'),
    ('8C1D5E0F7A2B4C3D9E4F5A6B7C8D9E03', 'Old recall reminders', 'T');
INSERT INTO SchemaTables (TableName, DataID) VALUES ('Workflows', 'ZOLTWORKFLOWITEM');
