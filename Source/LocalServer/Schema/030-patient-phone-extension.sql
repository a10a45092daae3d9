-- A patient's phone numbers carry an extension, as employers' and insurers' numbers do.
ALTER TABLE PatFone ADD COLUMN PhoneExtension TEXT;
