-- The template brokers' item trees and pick lists, the codes a broker is linked to, the users'
-- quick picks and quick free texts, and the columns brokers and stored values gained. Text
-- widths are the template windows' own: a longer text is refused, never cut. Flags 'T'/'F'.

-- Brokers are rebuilt with their widths: the table made without them is kept under another
-- name and its rows are copied. SYSTEMTEMPLATE marks the brokers the product brings; ADDLAYER
-- asks the selection subform to lay the top-level items out apart.
ALTER TABLE ChTmpBrk RENAME TO ChTmpBrkUnchecked;
CREATE TABLE ChTmpBrk (
    TEMPLATEBROKERID TEXT PRIMARY KEY CHECK (length(TEMPLATEBROKERID) <= 32),
    TEMPLATEBROKERNAME TEXT NOT NULL CHECK (length(TEMPLATEBROKERNAME) <= 30),
    TEMPLATEBROKERLABEL TEXT CHECK (length(TEMPLATEBROKERLABEL) <= 30),
    TEMPLATEBROKERTYPE TEXT NOT NULL CHECK (length(TEMPLATEBROKERTYPE) <= 3),
    TEMPLATEBROKERCLASS TEXT NOT NULL CHECK (length(TEMPLATEBROKERCLASS) <= 3),
    TEMPLATEITEMID TEXT CHECK (length(TEMPLATEITEMID) <= 32),
    TEMPLATEBROKERINACTIVE TEXT NOT NULL DEFAULT 'F' CHECK (length(TEMPLATEBROKERINACTIVE) <= 1),
    SYSTEMTEMPLATE TEXT NOT NULL DEFAULT 'F' CHECK (length(SYSTEMTEMPLATE) <= 1),
    AddLayer TEXT NOT NULL DEFAULT 'F' CHECK (length(AddLayer) <= 1)
);
INSERT INTO ChTmpBrk (TEMPLATEBROKERID, TEMPLATEBROKERNAME, TEMPLATEBROKERLABEL,
                      TEMPLATEBROKERTYPE, TEMPLATEBROKERCLASS, TEMPLATEBROKERINACTIVE)
SELECT TEMPLATEBROKERID, TEMPLATEBROKERNAME, TEMPLATEBROKERLABEL, TEMPLATEBROKERTYPE,
       TEMPLATEBROKERCLASS, TEMPLATEBROKERINACTIVE
FROM ChTmpBrkUnchecked;
CREATE INDEX ChTmpBrkByClass ON ChTmpBrk (TEMPLATEBROKERCLASS, TEMPLATEBROKERNAME);

-- A broker's items, a tree through PARENTID ('-1' at the top level). Of the siblings with the
-- same GROUPID above 0 at most one holds an answer; CRITERIASEX M, F, A or blank.
CREATE TABLE ChTmpItm (
    TEMPLATEITEMID TEXT PRIMARY KEY CHECK (length(TEMPLATEITEMID) <= 32),
    PARENTID TEXT NOT NULL DEFAULT '-1' CHECK (length(PARENTID) <= 32),
    TEMPLATEBROKERID TEXT NOT NULL CHECK (length(TEMPLATEBROKERID) <= 32),
    TEMPLATEITEMNAME TEXT CHECK (length(TEMPLATEITEMNAME) <= 50),
    TEMPLATEITEMTYPE TEXT CHECK (length(TEMPLATEITEMTYPE) <= 1),
    TEMPLATEITEMREQUIRED TEXT CHECK (length(TEMPLATEITEMREQUIRED) <= 1),
    HASCHILD TEXT DEFAULT 'F' CHECK (length(HASCHILD) <= 1),
    ORDERID INTEGER NOT NULL DEFAULT 0,
    GROUPID INTEGER NOT NULL DEFAULT 0,
    GRAMMATICTEXT TEXT CHECK (length(GRAMMATICTEXT) <= 1024),
    RENDERINPARENT TEXT DEFAULT 'F' CHECK (length(RENDERINPARENT) <= 1),
    NEWLINEBEFORE TEXT DEFAULT 'F' CHECK (length(NEWLINEBEFORE) <= 1),
    NEWLINEAFTER TEXT DEFAULT 'F' CHECK (length(NEWLINEAFTER) <= 1),
    POSTEXT TEXT CHECK (length(POSTEXT) <= 50),
    NEGTEXT TEXT CHECK (length(NEGTEXT) <= 50),
    CRITERIASEX TEXT CHECK (length(CRITERIASEX) <= 1),
    ImplementedEMItem TEXT CHECK (length(ImplementedEMItem) <= 32)
);
CREATE INDEX ChTmpItmBroker ON ChTmpItm (TEMPLATEBROKERID, PARENTID, ORDERID);

-- The values offered by a pick-list item, read in OrderID, then ListValue order.
CREATE TABLE ChTmpLst (
    TemplateItemListID TEXT PRIMARY KEY CHECK (length(TemplateItemListID) <= 32),
    TemplateItemID TEXT NOT NULL CHECK (length(TemplateItemID) <= 32),
    ListValue TEXT CHECK (length(ListValue) <= 50),
    OrderID INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ChTmpLstItem ON ChTmpLst (TemplateItemID, OrderID, ListValue);

-- The diagnoses (LINKTYPE D) and procedures (P) a broker is linked to; LINKID is the code's
-- integer key as decimal text.
CREATE TABLE ChTmpBCR (
    TEMPLATEBROKERLINKID TEXT PRIMARY KEY CHECK (length(TEMPLATEBROKERLINKID) <= 32),
    TEMPLATEBROKERID TEXT NOT NULL CHECK (length(TEMPLATEBROKERID) <= 32),
    LINKTYPE TEXT CHECK (length(LINKTYPE) <= 1),
    LINKID TEXT CHECK (length(LINKID) <= 32)
);
CREATE INDEX ChTmpBCRBroker ON ChTmpBCR (TEMPLATEBROKERID);

-- A user's saved answers of one broker, applied to another section of it in one step.
CREATE TABLE ChTmpQPk (
    QUICKPICKID TEXT PRIMARY KEY CHECK (length(QUICKPICKID) <= 32),
    QUICKPICKNAME TEXT NOT NULL CHECK (length(QUICKPICKNAME) <= 30),
    TEMPLATEBROKERID TEXT CHECK (length(TEMPLATEBROKERID) <= 32),
    USERID INTEGER,
    TEMPLATEBROKERLABEL TEXT CHECK (length(TEMPLATEBROKERLABEL) <= 30)
);
CREATE INDEX ChTmpQPkBrokerUser ON ChTmpQPk (TEMPLATEBROKERID, USERID);

CREATE TABLE ChTmpQIt (
    QUICKPICKID TEXT NOT NULL CHECK (length(QUICKPICKID) <= 32),
    TEMPLATEITEMID TEXT NOT NULL CHECK (length(TEMPLATEITEMID) <= 32),
    ITEMTYPE TEXT CHECK (length(ITEMTYPE) <= 1),
    ITEMVALUE TEXT CHECK (length(ITEMVALUE) <= 200),
    ITEMMEMOVALUE TEXT,
    DETAILID TEXT CHECK (length(DETAILID) <= 32),
    PRIMARY KEY (QUICKPICKID, TEMPLATEITEMID)
);

-- A user's named texts for free-text sections; the text is an object under the row's key.
CREATE TABLE ChTxtQk (
    QUICKFREETEXTID TEXT PRIMARY KEY CHECK (length(QUICKFREETEXTID) <= 32),
    QUICKFREETEXTNAME TEXT NOT NULL CHECK (length(QUICKFREETEXTNAME) <= 50),
    TEMPLATEBROKERLABEL TEXT CHECK (length(TEMPLATEBROKERLABEL) <= 30),
    USERID INTEGER
);
CREATE INDEX ChTxtQkUser ON ChTxtQk (USERID, QUICKFREETEXTNAME);

-- Who stored a value and its detail key. The table keeps its signing triggers, so the widths
-- of its older columns are checked by triggers of their own.
ALTER TABLE ChTmpVal ADD COLUMN DETAILID TEXT CHECK (length(DETAILID) <= 32);
ALTER TABLE ChTmpVal ADD COLUMN USERID INTEGER;
CREATE TRIGGER ChTmpValWidthsInsert BEFORE INSERT ON ChTmpVal
WHEN length(NEW.VALUEITEMID) > 32 OR length(NEW.BRIDGEID) > 32 OR length(NEW.PARENTID) > 32
    OR length(NEW.TEMPLATEITEMID) > 32 OR length(NEW.ITEMTYPE) > 1
    OR length(NEW.ITEMVALUE) > 200 OR length(NEW.GRAMMATICTEXT) > 1024
    OR length(NEW.POSTEXT) > 50 OR length(NEW.NEGTEXT) > 50
BEGIN SELECT RAISE(ABORT, 'A template value is longer than its column allows.'); END;
CREATE TRIGGER ChTmpValWidthsUpdate BEFORE UPDATE ON ChTmpVal
WHEN length(NEW.VALUEITEMID) > 32 OR length(NEW.BRIDGEID) > 32 OR length(NEW.PARENTID) > 32
    OR length(NEW.TEMPLATEITEMID) > 32 OR length(NEW.ITEMTYPE) > 1
    OR length(NEW.ITEMVALUE) > 200 OR length(NEW.GRAMMATICTEXT) > 1024
    OR length(NEW.POSTEXT) > 50 OR length(NEW.NEGTEXT) > 50
BEGIN SELECT RAISE(ABORT, 'A template value is longer than its column allows.'); END;

-- The server now checks the "Templates" right on the broker and template tables: the groups
-- that exist keep what the clients' default gave them.
INSERT OR IGNORE INTO GroupPermissions (GroupID, PermissionKey, PermissionValue)
SELECT GroupID, 'Templates', 15 FROM UserGroups WHERE IsAdministrator = 0;
