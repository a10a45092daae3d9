-- What the encounter editor writes beyond the note's columns: a section's status, date and
-- broker name, a broker's label; and the rule that a signed or partly signed encounter is
-- never discarded, whichever way its row is written.
ALTER TABLE ChBridge ADD COLUMN BRIDGESTATUS TEXT NOT NULL DEFAULT '';
ALTER TABLE ChBridge ADD COLUMN BRIDGEDATE DATE;
ALTER TABLE ChBridge ADD COLUMN TEMPLATEBROKERNAME TEXT;
ALTER TABLE ChTmpBrk ADD COLUMN TEMPLATEBROKERLABEL TEXT;

CREATE TRIGGER ChEncntrDiscardOnlyUnsigned BEFORE UPDATE OF ENCOUNTERSTATUS ON ChEncntr
WHEN NEW.ENCOUNTERSTATUS = 'D' AND OLD.ENCOUNTERSTATUS IN ('S', 'P')
BEGIN
    SELECT RAISE(ABORT, 'A signed encounter cannot be discarded');
END;
