-- Outgoing EDI files as an agent reports them: '' waiting to be sent, 'S' sent, 'D' delivered.
ALTER TABLE EDIFiles ADD COLUMN EDIFILESENT TEXT NOT NULL DEFAULT ''
    CHECK (EDIFILESENT IN ('', 'S', 'D'));
CREATE INDEX EDIFilesOutgoing ON EDIFiles (EDIPROFILEID, EDIFILETYPE, EDIFILESENT);
