#include "DrugCheckSql.h"

namespace {

// Given(DRUGID, NAME, RXCUI) and P(PatientID) come first; each row answered is the check type
// and the severity as the contract's ordinals, the title and the description. A drug is known
// by its RxNorm concept, else by its library key, else by its name; the pairs compare concepts
// once each, in the stored order (the lower code first).
QString Check(const QString &given) {
    return given + QStringLiteral(R"SQL(,
Drugs AS (
    SELECT DRUGID, NAME, RXCUI,
           coalesce(RXCUI, 'D:' || nullif(DRUGID, ''), 'N:' || upper(nullif(NAME, ''))) AS CONCEPT
    FROM Given
),
Concepts AS (
    SELECT CONCEPT, max(RXCUI) AS RXCUI, min(NAME) AS NAME, count(*) AS N
    FROM Drugs WHERE CONCEPT IS NOT NULL GROUP BY CONCEPT
)
SELECT 0 AS CHECKTYPE, i.SEVERITY AS SEVERITY, i.TITLE AS TITLE, i.DESCRIPTION AS DESCRIPTION
FROM Concepts a JOIN Concepts b ON a.RXCUI < b.RXCUI
JOIN CHDRUGINTERACTION i ON i.RXCUI1 = a.RXCUI AND i.RXCUI2 = b.RXCUI
UNION ALL
SELECT DISTINCT 1, CASE al.ALLERGYSEVERITY WHEN 'L' THEN 2 WHEN 'M' THEN 1 ELSE 0 END,
       'Allergy: ' || c.NAME,
       'The patient is allergic to ' || coalesce(nullif(al.ALLERGYNAME, ''), c.NAME) ||
           CASE WHEN coalesce(al.ALLERGYREACTION, '') <> ''
                THEN ' (reaction: ' || al.ALLERGYREACTION || ')' ELSE '' END || '.'
FROM Drugs g JOIN Concepts c ON c.CONCEPT = g.CONCEPT
JOIN CHALRG al ON al.PATIENTID = (SELECT PatientID FROM P) AND al.ALLERGYTYPE = 'D'
                  AND al.ALLERGYINACTIVE = 'F'
LEFT JOIN CHDRUGS ad ON ad.DRUGID = al.DRUGID
WHERE al.DRUGID = g.DRUGID OR (g.RXCUI IS NOT NULL AND nullif(ad.RXCUI, '') = g.RXCUI)
UNION ALL
SELECT 2, f.SEVERITY, f.TITLE, f.DESCRIPTION
FROM Concepts c JOIN CHDRUGFOODINTERACTION f ON f.RXCUI = c.RXCUI
UNION ALL
SELECT 3, 1, 'Duplicate therapy: ' || c.NAME,
       c.NAME || ' is listed ' || c.N || ' times among the drugs checked.'
FROM Concepts c WHERE c.N > 1
ORDER BY 2, 1, 3)SQL");
}

} // namespace

QString DrugCheckSql::ForPatient() {
    return Check(QStringLiteral(R"SQL(WITH P AS (SELECT ? AS PatientID, ? AS DrugID),
Given AS (
    SELECT m.DRUGID AS DRUGID, coalesce(nullif(d.TRADENAME, ''), m.MEDICATIONNAME) AS NAME,
           coalesce(nullif(d.RXCUI, ''), nullif(m.RXCUI, '')) AS RXCUI
    FROM ChMed m LEFT JOIN CHDRUGS d ON d.DRUGID = m.DRUGID
    WHERE m.PATIENTID = (SELECT PatientID FROM P) AND m.CHRONICMEDICATION = 'T'
          AND m.MEDICATIONINACTIVE = 'F'
    UNION ALL
    SELECT d.DRUGID, d.TRADENAME, nullif(d.RXCUI, '') FROM CHDRUGS d
    WHERE d.DRUGID = (SELECT DrugID FROM P)
))SQL"));
}

QString DrugCheckSql::ForDrugList() {
    return Check(QStringLiteral(R"SQL(WITH P AS (SELECT -1 AS PatientID),
Given AS (
    SELECT d.DRUGID AS DRUGID, d.TRADENAME AS NAME, nullif(d.RXCUI, '') AS RXCUI
    FROM json_each(?) j JOIN CHDRUGS d ON d.DRUGID = j.value
))SQL"));
}
