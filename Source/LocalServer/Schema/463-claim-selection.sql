-- The insurance period that covers a day is found by patient and start date: without it SQLite
-- reaches a claim's billing order through every link of that order, as it cannot tell how many
-- periods a patient has, and the selection of the ready claims grows with the square of the
-- practice.
CREATE INDEX PatInsHiPatientStart ON PatInsHi (PatientID, StartDate);
