-- Patient insurance: a policy that other patients still reach through links of their own
-- coverage periods stays, whichever path deletes it (client SQL or a data-table delta), until
-- those links are deleted. The holder's own links are removed first by every writer, so only
-- other patients' links count.

CREATE TRIGGER PatInsLinkedByOthers BEFORE DELETE ON PatIns
WHEN EXISTS (
    SELECT 1 FROM PatInsLi
    INNER JOIN PatInsHi ON PatInsHi.PatientInsuranceHistoryID = PatInsLi.PatientInsuranceHistoryID
    WHERE PatInsLi.PatientInsuranceID = OLD.PatientInsuranceID
      AND PatInsHi.PatientID <> OLD.PatientID)
BEGIN
    SELECT RAISE(ABORT, 'This insurance policy is linked to by at least one other patient in the system.  It cannot be deleted until all links to this insurance have been deleted.');
END;
