-- The follow-up editor's columns: the provider, the user who made it and its status ('P' when
-- new). A count not given is stored as 0, as FOLLOWUPUNITS and FOLLOWUPUNITS2 already hold.
ALTER TABLE ChOrdFol ADD COLUMN DOCTORID INTEGER;
ALTER TABLE ChOrdFol ADD COLUMN USERID INTEGER;
ALTER TABLE ChOrdFol ADD COLUMN FOLLOWUPSTATUS TEXT CHECK (length(FOLLOWUPSTATUS) <= 1);
UPDATE ChOrdFol SET FOLLOWUPSTATUS = 'P' WHERE FOLLOWUPSTATUS IS NULL;
