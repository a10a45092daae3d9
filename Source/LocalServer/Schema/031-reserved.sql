-- Held for a script numbered so on another branch: this file goes when that one comes, so that
-- the scripts stay numbered without a gap.
SELECT 1;
