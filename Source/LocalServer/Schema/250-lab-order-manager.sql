-- What the lab order manager and the requisitions read of an order besides its patient and lab:
-- the service date, the ordering provider and location, whether its requisition has been
-- printed ('T' or 'F') and the specimen's number.
ALTER TABLE CHORDLAB ADD COLUMN SERVICEDATE DATE;
ALTER TABLE CHORDLAB ADD COLUMN DOCTORID INTEGER;
ALTER TABLE CHORDLAB ADD COLUMN LOCATIONID INTEGER;
ALTER TABLE CHORDLAB ADD COLUMN BEENPRINTED TEXT NOT NULL DEFAULT 'F'
    CHECK (BEENPRINTED IN ('T', 'F'));
ALTER TABLE CHORDLAB ADD COLUMN SPECIMENID INTEGER;
CREATE INDEX ChOrdLabServiceDate ON CHORDLAB (SERVICEDATE);
CREATE INDEX ChOrdLabUnprinted ON CHORDLAB (BEENPRINTED) WHERE BEENPRINTED = 'F';
