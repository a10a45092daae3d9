-- Health-maintenance (clinical decision support) rules, their links to chart facts, the rules
-- linked to each patient with the actions taken on them, and the reminders sent. Dates are day
-- numbers since 1899-12-30.
CREATE TABLE CHHMRULES (
    RULEID TEXT NOT NULL PRIMARY KEY CHECK (length(RULEID) <= 32),
    RULENAME TEXT CHECK (length(RULENAME) <= 50),
    RULELEADTIME INTEGER,
    -- "D", "W", "M" or "Y".
    RULELEADTIMEUNITS TEXT CHECK (length(RULELEADTIMEUNITS) <= 1),
    RULEINACTIVE TEXT NOT NULL DEFAULT 'F' CHECK (RULEINACTIVE IN ('T', 'F')),
    -- "M", "F"; "U" or empty: either.
    RULESEX TEXT CHECK (length(RULESEX) <= 1),
    -- Years, both bounds included; -1 is no bound.
    RULESTARTAGE INTEGER,
    RULEENDAGE INTEGER,
    RULEPROCEDURECODEID INTEGER,
    RULEDIAGNOSISCODE TEXT CHECK (length(RULEDIAGNOSISCODE) <= 15),
    RULEEXT_DRUG_ID TEXT CHECK (length(RULEEXT_DRUG_ID) <= 32),
    RULEFREQUENCY INTEGER,
    RULEFREQUENCYUNIT TEXT CHECK (length(RULEFREQUENCYUNIT) <= 1),
    -- A user group: the rule is for its members only; empty, 0 or -1 for everybody.
    GROUPID INTEGER,
    BIBLIOGRAPHICCITATION TEXT CHECK (length(BIBLIOGRAPHICCITATION) <= 200),
    DEVELOPEROFINTERVENTION TEXT CHECK (length(DEVELOPEROFINTERVENTION) <= 200),
    FUNDINGSOURCEOFINTERVENTION TEXT CHECK (length(FUNDINGSOURCEOFINTERVENTION) <= 200),
    INTERVENTIONRELEASE TEXT CHECK (length(INTERVENTIONRELEASE) <= 50),
    INTERVENTIONREVISIONDATE DATE
);
CREATE INDEX CHHMRULESName ON CHHMRULES (RULENAME);

-- "D" diagnosis (STRINGID the code, INTEGERID its ID), "M" medication and "A" medication allergy
-- (the drug), "V" vaccination (the vaccine), "L" lab result and "T" vital (the reading
-- definition, with the range its latest value must lie in; an empty bound is none).
CREATE TABLE CHHMRULELINKS (
    RULELINKID TEXT NOT NULL PRIMARY KEY CHECK (length(RULELINKID) <= 32),
    RULEID TEXT NOT NULL REFERENCES CHHMRULES (RULEID) ON DELETE CASCADE,
    LINKTYPE TEXT NOT NULL CHECK (LINKTYPE IN ('D', 'M', 'A', 'V', 'L', 'T')),
    STRINGID TEXT CHECK (length(STRINGID) <= 32),
    INTEGERID INTEGER,
    VALUETEXT TEXT CHECK (length(VALUETEXT) <= 30),
    VALUELOW REAL,
    VALUEHIGH REAL
);
CREATE INDEX CHHMRULELINKSRule ON CHHMRULELINKS (RULEID);

-- A rule selected for a patient. REMINDEDFOR is the next action day a reminder was sent for:
-- the due list leaves the rule out until its next action moves.
CREATE TABLE CHHMPATIENTRULES (
    PATIENTRULEID TEXT NOT NULL PRIMARY KEY CHECK (length(PATIENTRULEID) <= 32),
    PATIENTID INTEGER NOT NULL REFERENCES Patients (PatientID),
    RULEID TEXT NOT NULL REFERENCES CHHMRULES (RULEID) ON DELETE CASCADE,
    LINKEDDATE DATE,
    LINKEDBYUSERID INTEGER,
    REMINDEDFOR DATE,
    REMINDEDDATE DATE,
    UNIQUE (PATIENTID, RULEID)
);

CREATE TABLE CHHMACTIONS (
    ACTIONID TEXT NOT NULL PRIMARY KEY CHECK (length(ACTIONID) <= 32),
    PATIENTRULEID TEXT NOT NULL REFERENCES CHHMPATIENTRULES (PATIENTRULEID) ON DELETE CASCADE,
    ACTIONDATETIME DATE NOT NULL,
    -- "A" advised, "O" ordered, "C" completed, "R" refused, "N" non-compliant.
    ACTIONTAKEN TEXT NOT NULL CHECK (ACTIONTAKEN IN ('A', 'O', 'C', 'R', 'N')),
    DOCTORID INTEGER,
    HMCOMMENTS TEXT,
    USERID INTEGER
);
CREATE INDEX CHHMACTIONSPatientRule ON CHHMACTIONS (PATIENTRULEID, ACTIONDATETIME);

-- Each selected rule with its last action (the latest by time) and the day after it that the
-- rule's frequency gives: empty when the rule was never acted on (it is due at once) or has no
-- frequency (done once, it is not due again). A frequency without a unit counts in years.
CREATE VIEW CHHMPATIENTRULESTATE AS
SELECT pr.PATIENTRULEID AS PATIENTRULEID, pr.PATIENTID AS PATIENTID, pr.RULEID AS RULEID,
       pr.REMINDEDFOR AS REMINDEDFOR, r.RULENAME AS RULENAME, r.RULEINACTIVE AS RULEINACTIVE,
       r.RULELEADTIME AS RULELEADTIME, r.RULELEADTIMEUNITS AS RULELEADTIMEUNITS,
       a.ACTIONDATETIME AS LASTACTIONDATETIME, a.ACTIONTAKEN AS LASTACTIONTAKEN,
       a.HMCOMMENTS AS LASTACTIONCOMMENTS,
       CASE WHEN a.ACTIONID IS NULL OR COALESCE(r.RULEFREQUENCY, 0) <= 0 THEN NULL
            ELSE julianday(date(CAST(a.ACTIONDATETIME AS INTEGER) + 2415018.5,
                                printf('%+d %s', r.RULEFREQUENCY *
                                       CASE r.RULEFREQUENCYUNIT WHEN 'W' THEN 7 ELSE 1 END,
                                       CASE r.RULEFREQUENCYUNIT WHEN 'D' THEN 'days'
                                            WHEN 'W' THEN 'days' WHEN 'M' THEN 'months'
                                            ELSE 'years' END))) - 2415018.5 END AS NEXTAFTERLAST,
       CASE WHEN a.ACTIONID IS NULL THEN 1 ELSE 0 END AS NEVERDONE
FROM CHHMPATIENTRULES pr
JOIN CHHMRULES r ON r.RULEID = pr.RULEID
LEFT JOIN CHHMACTIONS a ON a.ACTIONID = (
    SELECT x.ACTIONID FROM CHHMACTIONS x WHERE x.PATIENTRULEID = pr.PATIENTRULEID
    ORDER BY x.ACTIONDATETIME DESC, x.ACTIONID DESC LIMIT 1);
