-- Which write placed each appointment where it is, for the booking guard: a number that grows
-- with every placement and the session that made it (NULL: before this server ran, or outside
-- it).
ALTER TABLE Appt ADD COLUMN WriteSeq INTEGER;
ALTER TABLE Appt ADD COLUMN WriteSession TEXT;
CREATE INDEX ApptWriteSeq ON Appt (WriteSeq);
