-- What the lab order manager and the requisitions search by: the service date and the orders
-- whose requisition has not been printed (the columns come with the order editor's).
CREATE INDEX ChOrdLabServiceDate ON CHORDLAB (SERVICEDATE);
CREATE INDEX ChOrdLabUnprinted ON CHORDLAB (BEENPRINTED) WHERE BEENPRINTED = 'F';
