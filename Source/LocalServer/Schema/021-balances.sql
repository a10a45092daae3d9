-- The date of a patient's last own payment beside the last visit, so that windows and
-- statements show both without reading the transactions. NULL when there is none.
ALTER TABLE Balance ADD COLUMN LastPatientPaymentDate DATE;

-- The family sums read every patient of one responsible party.
CREATE INDEX IF NOT EXISTS PatientsResponsible ON Patients (ResponsiblePatientID);

-- A patient's unapplied payments: without it the planner takes the index on
-- LinkedTransactionID, where nearly every row has 0, and reads the whole table per patient.
CREATE INDEX IF NOT EXISTS TransPatientLinked
    ON Trans (PatientID, TransactionType, LinkedTransactionID);
