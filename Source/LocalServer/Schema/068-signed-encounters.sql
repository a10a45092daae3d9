-- Signing freezes an encounter's note. The note rendered at signing is an object of the object
-- manager that is never replaced or deleted while frozen; unsigning keeps it as a numbered
-- version (frozen too) before the encounter can be signed again. The sections, values and plan
-- rows of a signed or discarded encounter take no writes, whoever sends them; medications,
-- referrals, lab and radiology orders live on after the visit (stopped, answered, resulted), so
-- only rows added to or removed from such an encounter are refused. Addenda are insert-only and
-- carry the author and moment the server stamped.

CREATE TABLE ObjManFrozen (
    ObjManID TEXT NOT NULL PRIMARY KEY COLLATE NOCASE
);

CREATE TRIGGER ObjManFrozenNoDelete BEFORE DELETE ON ObjManObjects
WHEN EXISTS (SELECT 1 FROM ObjManFrozen WHERE ObjManID = OLD.ObjManID)
BEGIN SELECT RAISE(ABORT, 'A signed object cannot be changed or deleted.'); END;
CREATE TRIGGER ObjManFrozenNoUpdate BEFORE UPDATE ON ObjManObjects
WHEN EXISTS (SELECT 1 FROM ObjManFrozen WHERE ObjManID IN (OLD.ObjManID, NEW.ObjManID))
BEGIN SELECT RAISE(ABORT, 'A signed object cannot be changed or deleted.'); END;
CREATE TRIGGER ObjManFrozenPartsNoInsert BEFORE INSERT ON ObjManParts
WHEN EXISTS (SELECT 1 FROM ObjManFrozen WHERE ObjManID = NEW.ObjManID)
BEGIN SELECT RAISE(ABORT, 'A signed object cannot be changed or deleted.'); END;
CREATE TRIGGER ObjManFrozenPartsNoUpdate BEFORE UPDATE ON ObjManParts
WHEN EXISTS (SELECT 1 FROM ObjManFrozen WHERE ObjManID IN (OLD.ObjManID, NEW.ObjManID))
BEGIN SELECT RAISE(ABORT, 'A signed object cannot be changed or deleted.'); END;
CREATE TRIGGER ObjManFrozenPartsNoDelete BEFORE DELETE ON ObjManParts
WHEN EXISTS (SELECT 1 FROM ObjManFrozen WHERE ObjManID = OLD.ObjManID)
BEGIN SELECT RAISE(ABORT, 'A signed object cannot be changed or deleted.'); END;

-- The notes of earlier signatures: VERSIONNO counts from 1 per encounter; OBJMANID is the frozen
-- object holding that note.
CREATE TABLE ChEncntrSignedNotes (
    ENCOUNTERID TEXT NOT NULL,
    VERSIONNO INTEGER NOT NULL,
    OBJMANID TEXT NOT NULL,
    SIGNEDUSERID INTEGER,
    SIGNEDDATE DATE,
    SIGNEDTIME DATETIME,
    UNSIGNEDUSERID INTEGER,
    UNSIGNEDAT DATETIME,
    PRIMARY KEY (ENCOUNTERID, VERSIONNO)
);

-- The server's stamp of an addendum being inserted, taken by the insert and removed again.
CREATE TABLE ChEncntrAddendumStamp (
    ADDENDUMID TEXT PRIMARY KEY,
    USERID INTEGER NOT NULL,
    ADDENDUMDATE DATE NOT NULL,
    ADDENDUMTIME DATETIME NOT NULL
);
CREATE TRIGGER ChEncntrAddendumStamped AFTER INSERT ON CHENCNTRADDENDUM
BEGIN
    SELECT RAISE(ABORT, 'Addenda are written through the addendum editor.')
    WHERE NOT EXISTS (SELECT 1 FROM ChEncntrAddendumStamp WHERE ADDENDUMID = NEW.ADDENDUMID);
    UPDATE CHENCNTRADDENDUM SET
        USERID = (SELECT USERID FROM ChEncntrAddendumStamp WHERE ADDENDUMID = NEW.ADDENDUMID),
        ADDENDUMDATE = (SELECT ADDENDUMDATE FROM ChEncntrAddendumStamp
                        WHERE ADDENDUMID = NEW.ADDENDUMID),
        ADDENDUMTIME = (SELECT ADDENDUMTIME FROM ChEncntrAddendumStamp
                        WHERE ADDENDUMID = NEW.ADDENDUMID)
    WHERE ADDENDUMID = NEW.ADDENDUMID;
    UPDATE ChEncntr SET ADDENDUMCOUNT = ADDENDUMCOUNT + 1 WHERE EncounterID = NEW.ENCOUNTERID;
    DELETE FROM ChEncntrAddendumStamp WHERE ADDENDUMID = NEW.ADDENDUMID;
END;
CREATE TRIGGER ChEncntrAddendumNoUpdate BEFORE UPDATE ON CHENCNTRADDENDUM
WHEN NOT EXISTS (SELECT 1 FROM ChEncntrAddendumStamp WHERE ADDENDUMID = OLD.ADDENDUMID)
BEGIN SELECT RAISE(ABORT, 'An addendum cannot be changed or deleted.'); END;
CREATE TRIGGER ChEncntrAddendumNoDelete BEFORE DELETE ON CHENCNTRADDENDUM
BEGIN SELECT RAISE(ABORT, 'An addendum cannot be changed or deleted.'); END;

CREATE TRIGGER ChBridgeFrozenInsert BEFORE INSERT ON ChBridge
WHEN (SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = NEW.OWNERID) IN ('S', 'D')
BEGIN SELECT RAISE(ABORT, 'This encounter has been signed or discarded: its note cannot be changed.'); END;
CREATE TRIGGER ChBridgeFrozenUpdate BEFORE UPDATE ON ChBridge
WHEN (SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = OLD.OWNERID) IN ('S', 'D') OR (SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = NEW.OWNERID) IN ('S', 'D')
BEGIN SELECT RAISE(ABORT, 'This encounter has been signed or discarded: its note cannot be changed.'); END;
CREATE TRIGGER ChBridgeFrozenDelete BEFORE DELETE ON ChBridge
WHEN (SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = OLD.OWNERID) IN ('S', 'D')
BEGIN SELECT RAISE(ABORT, 'This encounter has been signed or discarded: its note cannot be changed.'); END;

CREATE TRIGGER ChOrderFrozenInsert BEFORE INSERT ON ChOrder
WHEN (SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = NEW.ENCOUNTERID) IN ('S', 'D')
BEGIN SELECT RAISE(ABORT, 'This encounter has been signed or discarded: its note cannot be changed.'); END;
CREATE TRIGGER ChOrderFrozenUpdate BEFORE UPDATE ON ChOrder
WHEN (SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = OLD.ENCOUNTERID) IN ('S', 'D') OR (SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = NEW.ENCOUNTERID) IN ('S', 'D')
BEGIN SELECT RAISE(ABORT, 'This encounter has been signed or discarded: its note cannot be changed.'); END;
CREATE TRIGGER ChOrderFrozenDelete BEFORE DELETE ON ChOrder
WHEN (SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = OLD.ENCOUNTERID) IN ('S', 'D')
BEGIN SELECT RAISE(ABORT, 'This encounter has been signed or discarded: its note cannot be changed.'); END;

CREATE TRIGGER ChOrd2PrFrozenInsert BEFORE INSERT ON ChOrd2Pr
WHEN (SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = NEW.ENCOUNTERID) IN ('S', 'D')
BEGIN SELECT RAISE(ABORT, 'This encounter has been signed or discarded: its note cannot be changed.'); END;
CREATE TRIGGER ChOrd2PrFrozenUpdate BEFORE UPDATE ON ChOrd2Pr
WHEN (SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = OLD.ENCOUNTERID) IN ('S', 'D') OR (SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = NEW.ENCOUNTERID) IN ('S', 'D')
BEGIN SELECT RAISE(ABORT, 'This encounter has been signed or discarded: its note cannot be changed.'); END;
CREATE TRIGGER ChOrd2PrFrozenDelete BEFORE DELETE ON ChOrd2Pr
WHEN (SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = OLD.ENCOUNTERID) IN ('S', 'D')
BEGIN SELECT RAISE(ABORT, 'This encounter has been signed or discarded: its note cannot be changed.'); END;

CREATE TRIGGER ChMedFrozenInsert BEFORE INSERT ON ChMed
WHEN (SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = NEW.ENCOUNTERID) IN ('S', 'D')
BEGIN SELECT RAISE(ABORT, 'This encounter has been signed or discarded: its note cannot be changed.'); END;
CREATE TRIGGER ChMedFrozenDelete BEFORE DELETE ON ChMed
WHEN (SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = OLD.ENCOUNTERID) IN ('S', 'D')
BEGIN SELECT RAISE(ABORT, 'This encounter has been signed or discarded: its note cannot be changed.'); END;

CREATE TRIGGER ChOrdFolFrozenInsert BEFORE INSERT ON ChOrdFol
WHEN (SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = NEW.ENCOUNTERID) IN ('S', 'D')
BEGIN SELECT RAISE(ABORT, 'This encounter has been signed or discarded: its note cannot be changed.'); END;
CREATE TRIGGER ChOrdFolFrozenUpdate BEFORE UPDATE ON ChOrdFol
WHEN (SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = OLD.ENCOUNTERID) IN ('S', 'D') OR (SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = NEW.ENCOUNTERID) IN ('S', 'D')
BEGIN SELECT RAISE(ABORT, 'This encounter has been signed or discarded: its note cannot be changed.'); END;
CREATE TRIGGER ChOrdFolFrozenDelete BEFORE DELETE ON ChOrdFol
WHEN (SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = OLD.ENCOUNTERID) IN ('S', 'D')
BEGIN SELECT RAISE(ABORT, 'This encounter has been signed or discarded: its note cannot be changed.'); END;

CREATE TRIGGER ChOrdRefFrozenInsert BEFORE INSERT ON ChOrdRef
WHEN (SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = NEW.ENCOUNTERID) IN ('S', 'D')
BEGIN SELECT RAISE(ABORT, 'This encounter has been signed or discarded: its note cannot be changed.'); END;
CREATE TRIGGER ChOrdRefFrozenDelete BEFORE DELETE ON ChOrdRef
WHEN (SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = OLD.ENCOUNTERID) IN ('S', 'D')
BEGIN SELECT RAISE(ABORT, 'This encounter has been signed or discarded: its note cannot be changed.'); END;

CREATE TRIGGER ChOrdEduFrozenInsert BEFORE INSERT ON ChOrdEdu
WHEN (SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = NEW.ENCOUNTERID) IN ('S', 'D')
BEGIN SELECT RAISE(ABORT, 'This encounter has been signed or discarded: its note cannot be changed.'); END;
CREATE TRIGGER ChOrdEduFrozenUpdate BEFORE UPDATE ON ChOrdEdu
WHEN (SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = OLD.ENCOUNTERID) IN ('S', 'D') OR (SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = NEW.ENCOUNTERID) IN ('S', 'D')
BEGIN SELECT RAISE(ABORT, 'This encounter has been signed or discarded: its note cannot be changed.'); END;
CREATE TRIGGER ChOrdEduFrozenDelete BEFORE DELETE ON ChOrdEdu
WHEN (SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = OLD.ENCOUNTERID) IN ('S', 'D')
BEGIN SELECT RAISE(ABORT, 'This encounter has been signed or discarded: its note cannot be changed.'); END;

CREATE TRIGGER CHORDLABFrozenInsert BEFORE INSERT ON CHORDLAB
WHEN (SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = NEW.ENCOUNTERID) IN ('S', 'D')
BEGIN SELECT RAISE(ABORT, 'This encounter has been signed or discarded: its note cannot be changed.'); END;
CREATE TRIGGER CHORDLABFrozenDelete BEFORE DELETE ON CHORDLAB
WHEN (SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = OLD.ENCOUNTERID) IN ('S', 'D')
BEGIN SELECT RAISE(ABORT, 'This encounter has been signed or discarded: its note cannot be changed.'); END;

CREATE TRIGGER CHVACCINATIONSFrozenInsert BEFORE INSERT ON CHVACCINATIONS
WHEN (SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = NEW.ENCOUNTERID) IN ('S', 'D')
BEGIN SELECT RAISE(ABORT, 'This encounter has been signed or discarded: its note cannot be changed.'); END;
CREATE TRIGGER CHVACCINATIONSFrozenUpdate BEFORE UPDATE ON CHVACCINATIONS
WHEN (SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = OLD.ENCOUNTERID) IN ('S', 'D') OR (SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = NEW.ENCOUNTERID) IN ('S', 'D')
BEGIN SELECT RAISE(ABORT, 'This encounter has been signed or discarded: its note cannot be changed.'); END;
CREATE TRIGGER CHVACCINATIONSFrozenDelete BEFORE DELETE ON CHVACCINATIONS
WHEN (SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = OLD.ENCOUNTERID) IN ('S', 'D')
BEGIN SELECT RAISE(ABORT, 'This encounter has been signed or discarded: its note cannot be changed.'); END;

CREATE TRIGGER CHORDRADIOLOGYFrozenInsert BEFORE INSERT ON CHORDRADIOLOGY
WHEN (SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = NEW.ENCOUNTERID) IN ('S', 'D')
BEGIN SELECT RAISE(ABORT, 'This encounter has been signed or discarded: its note cannot be changed.'); END;
CREATE TRIGGER CHORDRADIOLOGYFrozenDelete BEFORE DELETE ON CHORDRADIOLOGY
WHEN (SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = OLD.ENCOUNTERID) IN ('S', 'D')
BEGIN SELECT RAISE(ABORT, 'This encounter has been signed or discarded: its note cannot be changed.'); END;

CREATE TRIGGER ChTmpValFrozenInsert BEFORE INSERT ON ChTmpVal
WHEN (SELECT e.ENCOUNTERSTATUS FROM ChBridge b JOIN ChEncntr e ON e.EncounterID = b.OWNERID WHERE b.BRIDGEID = NEW.BRIDGEID) IN ('S', 'D')
BEGIN SELECT RAISE(ABORT, 'This encounter has been signed or discarded: its note cannot be changed.'); END;
CREATE TRIGGER ChTmpValFrozenUpdate BEFORE UPDATE ON ChTmpVal
WHEN (SELECT e.ENCOUNTERSTATUS FROM ChBridge b JOIN ChEncntr e ON e.EncounterID = b.OWNERID WHERE b.BRIDGEID = OLD.BRIDGEID) IN ('S', 'D') OR (SELECT e.ENCOUNTERSTATUS FROM ChBridge b JOIN ChEncntr e ON e.EncounterID = b.OWNERID WHERE b.BRIDGEID = NEW.BRIDGEID) IN ('S', 'D')
BEGIN SELECT RAISE(ABORT, 'This encounter has been signed or discarded: its note cannot be changed.'); END;
CREATE TRIGGER ChTmpValFrozenDelete BEFORE DELETE ON ChTmpVal
WHEN (SELECT e.ENCOUNTERSTATUS FROM ChBridge b JOIN ChEncntr e ON e.EncounterID = b.OWNERID WHERE b.BRIDGEID = OLD.BRIDGEID) IN ('S', 'D')
BEGIN SELECT RAISE(ABORT, 'This encounter has been signed or discarded: its note cannot be changed.'); END;
