-- What the lab order manager and the requisitions read of an order besides its patient and lab:
-- the service date (a day number), the ordering provider and location, whether its requisition
-- has been printed ('T'; 'F' or none: not yet) and the specimen's number. The lab order editor's
-- schema adds the same columns with the editor's others: where both are merged, these five
-- ALTERs go and the indexes stay.
ALTER TABLE CHORDLAB ADD COLUMN SERVICEDATE REAL;
ALTER TABLE CHORDLAB ADD COLUMN DOCTORID INTEGER;
ALTER TABLE CHORDLAB ADD COLUMN LOCATIONID INTEGER;
ALTER TABLE CHORDLAB ADD COLUMN BEENPRINTED TEXT DEFAULT 'F'
    CHECK (BEENPRINTED IS NULL OR BEENPRINTED IN ('T', 'F'));
ALTER TABLE CHORDLAB ADD COLUMN SPECIMENID INTEGER;
CREATE INDEX ChOrdLabServiceDate ON CHORDLAB (SERVICEDATE);
CREATE INDEX ChOrdLabUnprinted ON CHORDLAB (BEENPRINTED) WHERE BEENPRINTED IS NOT 'T';
