-- Held for the scheduling tables, which are numbered 027 on their own branch: this file goes
-- when they come, so that the scripts stay numbered without a gap.
SELECT 1;
