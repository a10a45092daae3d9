-- Scheduler events, slot definitions and their placements as their editors keep them: a slot's
-- limit of overbookings; a placement lies on one weekday, named by its weekday ID (U M T W H F S),
-- and recurs on its own. Placements written with seven 'T'/'F' flags from Sunday become one
-- placement per flagged day, the first keeping its key (none flagged: no weekday). Changes raise the data IDs the windows
-- follow.
ALTER TABLE ApptSlot ADD COLUMN MAXOVERBOOKING INTEGER;

-- The second and later flagged days first, while the flags are still there; then the first.
INSERT OR IGNORE INTO ApptS2R (SlotToResourceID, AppointmentSlotID, ResourceID, StartTime,
                               EndTime, OnDay, WeekNumber, MonthNumber, EventType, StartDate,
                               DayQualifier, ENDDATE)
WITH Days (Pos, Letter) AS (VALUES (1, 'U'), (2, 'M'), (3, 'T'), (4, 'W'), (5, 'H'), (6, 'F'),
                                   (7, 'S'))
SELECT substr(s.SlotToResourceID, 1, 30) || printf('%02d', d.Pos), s.AppointmentSlotID,
       s.ResourceID, s.StartTime, s.EndTime, d.Letter, s.WeekNumber, s.MonthNumber, s.EventType,
       s.StartDate, s.DayQualifier, s.ENDDATE
FROM ApptS2R s JOIN Days d ON substr(s.OnDay, d.Pos, 1) = 'T'
WHERE length(s.OnDay) = 7 AND instr(s.OnDay, 'T') < d.Pos;
UPDATE ApptS2R
SET OnDay = CASE instr(OnDay, 'T') WHEN 1 THEN 'U' WHEN 2 THEN 'M' WHEN 3 THEN 'T' WHEN 4 THEN 'W'
                                   WHEN 5 THEN 'H' WHEN 6 THEN 'F' WHEN 7 THEN 'S' END
WHERE length(OnDay) = 7;

-- A slot's delete asks who still places it.
CREATE INDEX ApptS2RSlot ON ApptS2R (AppointmentSlotID);
-- A resource's delete asks whether the book still names it.
CREATE INDEX ApptResourceDate ON Appt (ResourceID, AppointmentDate);

INSERT OR IGNORE INTO SchemaTables (TableName, DataID) VALUES
    ('ApptEvnt', 'Scheduler Events'),
    ('ApptSlot', 'APPOINTMENTSLOT'),
    ('ApptS2R', 'APPOINTMENTRESOURCE');
