-- What the top lists and the incoming-referral charts show, applied after
-- Demo/period-reports.sql: the referring providers of the visits of Demo/billing-reports.sql,
-- so that more than one sends patients. Statements end with ";" at the end of a line.
UPDATE Visits SET ReferredByID = 1 WHERE VisitID IN (2501, 2505);
UPDATE Visits SET ReferredByID = 3 WHERE VisitID = 2503;
