-- The demo practice's scheduler views, applied after Demo/schedule-set-up.sql: every user sees
-- both doctors side by side on the "By Resource" tab, the exam room listed but hidden, each in
-- the resources' own order. Statements end with ";" at the end of a line.
INSERT INTO ApptRsrcByUser (USERID, RESOURCEID, RESOURCEVISIBLE, ORDERID)
SELECT u.UserID, r.ResourceID, CASE WHEN r.ResourceID IN (1, 2) THEN 'T' ELSE 'F' END, r.OrderID
FROM Users u, ApptRsrc r WHERE r.ResourceInactive <> 'T';
