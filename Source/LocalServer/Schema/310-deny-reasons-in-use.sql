-- A deny reason that a line of a payment still names stays: it can be made inactive instead.
-- The service's delete says so first; this holds for every other way in too.
CREATE TRIGGER IReasonsInUse BEFORE DELETE ON IReasons
WHEN EXISTS (SELECT 1 FROM SubTrans WHERE InsReasonID = OLD.INSREASONID)
BEGIN
    SELECT RAISE(ABORT, 'This insurance reason cannot be deleted: payments name it.  Mark it inactive instead.');
END;
