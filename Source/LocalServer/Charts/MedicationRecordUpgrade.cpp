/*
 * Turns the unreported rows of ChMedNotConverted into log lines and then marks them as reported,
 * so a second call finds nothing to repeat.
 */
#include "MedicationRecordUpgrade.h"

#include "LocalSql.h"

#include <QSqlQuery>

QStringList TakeMedicationsNotConverted(const QSqlDatabase &db) {
    QSqlQuery rows = LocalSqlRun(db, QStringLiteral("SELECT MEDICATIONID, COLUMNNAME, STOREDTEXT "
                                                    "FROM ChMedNotConverted WHERE REPORTED = 'F' "
                                                    "ORDER BY MEDICATIONID, COLUMNNAME"));
    QStringList lines;
    while (rows.next())
        lines << QStringLiteral("Medication %1: its %2 \"%3\" is no number and was left empty; "
                                "the text is kept in ChMedNotConverted")
                     .arg(rows.value(0).toString(), rows.value(1).toString(),
                          rows.value(2).toString());
    // The select is finished before the update of the same table begins. With no lines there is
    // nothing to mark, so an ordinary call writes nothing.
    rows.finish();
    if (!lines.isEmpty())
        LocalSqlRun(db, QStringLiteral("UPDATE ChMedNotConverted SET REPORTED = 'T' WHERE "
                                       "REPORTED = 'F'"));
    return lines;
}
