// The allergy record on a file of an earlier schema: its rows stay as they were, with room for
// their removal, and a "no known drug allergies" flag stored against a drug allergy listed is
// cleared, since it said what was not so.
#include "LocalDatabase.h"
#include "OlderSchemaFile.h"
#include "QStringPrinting.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QStringList AllergyRows(const QSqlDatabase &db, const QString &sql) {
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    QStringList rows;
    while (q.next()) {
        QStringList fields;
        for (int i = 0; i < q.record().count(); ++i)
            fields << (q.value(i).isNull() ? QStringLiteral("null") : q.value(i).toString());
        rows << fields.join(u'|');
    }
    return rows;
}

} // namespace

TEST(AllergyRecordSchema, AFlagThatContradictsAListedDrugAllergyIsClearedAndTheRowsStay) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("older.db"));
    MakeFileBeforeSchemaVersion(
        file, 165,
        {QStringLiteral("INSERT INTO Patients (PatientID, FirstName, LastName) VALUES (7, 'Linda', "
                        "'Chen'), (8, 'Noah', 'Chen'), (9, 'Dana', 'Okafor')"),
         // Linda's drug allergy stands against her flag; Noah's is removed, Dana's is food.
         QStringLiteral("INSERT INTO CHALRG (ALLERGYID, PATIENTID, ALLERGYNAME, ALLERGYTYPE, "
                        "ALLERGYINACTIVE) VALUES ('A7', 7, 'Penicillin', 'D', 'F'), ('A8', 8, "
                        "'Codeine', 'D', 'T'), ('A9', 9, 'Peanuts', 'F', 'F')"),
         QStringLiteral(
             "INSERT INTO ChAlrgUp (ALLERGYUPDATEID, PATIENTID, ALLERGYUPDATEDATE, NKDA, "
             "USERID) VALUES ('U7', 7, 45000, 'y', 1), ('U8', 8, 45000, 'T', 1), ('U9', 9, "
             "45000, 't', 1)")});

    TLocalDatabase database;
    database.Open(file);
    const QSqlDatabase db = database.Database();
    EXPECT_EQ(AllergyRows(db, QStringLiteral("SELECT PATIENTID, NKDA, ALLERGYUPDATEDATE, "
                                             "ALLERGYUPDATETIME FROM ChAlrgUp ORDER BY PATIENTID")),
              (QStringList{"7|F|45000|null", "8|T|45000|null", "9|t|45000|null"}));
    EXPECT_EQ(AllergyRows(db, QStringLiteral("SELECT ALLERGYID, ALLERGYNAME, ALLERGYINACTIVE, "
                                             "REMOVEDATE, REMOVEUSERID FROM CHALRG ORDER BY "
                                             "ALLERGYID")),
              (QStringList{"A7|Penicillin|F|null|null", "A8|Codeine|T|null|null",
                           "A9|Peanuts|F|null|null"}));
}
