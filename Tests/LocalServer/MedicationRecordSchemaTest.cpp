// The medication record rebuilt with a numeric quantity and refills on a file whose rows kept
// both as text: what reads as a number (or as QS and PRN) is converted, what does not is kept
// and named once, the old rows stay, and a signed encounter's plan stays frozen.
#include "Charts/MedicationRecordUpgrade.h"
#include "LocalDatabase.h"
#include "OlderSchemaFile.h"
#include "QStringPrinting.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int MedicationRecordVersion = 101;

QStringList Rows(const QSqlDatabase &db, const QString &sql) {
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

TEST(MedicationRecordSchema, StoredTextsBecomeNumbersAndWhatIsNoNumberIsKeptAndNamedOnce) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("older.db"));
    // Medication, stored quantity, stored refills.
    const char *const Stored[][3] = {
        {"M1", "'30'", "'PRN'"},   {"M2", "'2.5'", "'3'"},   {"M3", "'thirty'", "'2'"},
        {"M4", "'QS'", "''"},      {"M5", "NULL", "'lots'"}, {"M6", "' 12 '", "'prn'"},
        {"M7", "'1.2.3'", "'-1'"},
    };
    QStringList inserts;
    for (const auto &row : Stored)
        inserts << QStringLiteral("INSERT INTO ChMed (MEDICATIONID, PATIENTID, MEDICATIONNAME, "
                                  "CHRONICMEDICATION, QUANTITY, REFILLS) VALUES ('%1', 7, "
                                  "'Amoxicillin', 'T', %2, %3)")
                       .arg(QLatin1String(row[0]), QLatin1String(row[1]), QLatin1String(row[2]));
    inserts.prepend(QStringLiteral("INSERT INTO Patients (PatientID, FirstName, LastName) VALUES "
                                   "(7, 'Linda', 'Chen')"));
    MakeFileBeforeSchemaVersion(file, MedicationRecordVersion, inserts);

    TLocalDatabase database;
    database.Open(file);
    const QSqlDatabase db = database.Database();
    EXPECT_EQ(
        Rows(db, QStringLiteral("SELECT MEDICATIONID, QUANTITY, typeof(QUANTITY), REFILLS, "
                                "typeof(REFILLS), MEDICATIONNAME, BEENPROCESSED FROM ChMed "
                                "ORDER BY MEDICATIONID")),
        (QStringList{"M1|30|real|-1|integer|Amoxicillin|T", "M2|2.5|real|3|integer|Amoxicillin|T",
                     "M3|null|null|2|integer|Amoxicillin|T", "M4|-1|real|null|null|Amoxicillin|T",
                     "M5|null|null|null|null|Amoxicillin|T", "M6|12|real|-1|integer|Amoxicillin|T",
                     "M7|null|null|-1|integer|Amoxicillin|T"}));
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT MEDICATIONID, COLUMNNAME, STOREDTEXT FROM "
                                      "ChMedNotConverted ORDER BY MEDICATIONID")),
              (QStringList{"M3|QUANTITY|thirty", "M5|REFILLS|lots", "M7|QUANTITY|1.2.3"}));
    // The rows as they were stay beside the new ones.
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT QUANTITY FROM ChMedTextQuantities WHERE "
                                      "MEDICATIONID = 'M3'")),
              QStringList{"thirty"});

    const QStringList named = TakeMedicationsNotConverted(db);
    ASSERT_EQ(named.size(), 3);
    EXPECT_TRUE(named[0].contains(u"M3") && named[0].contains(u"\"thirty\""))
        << named[0].toStdString();
    EXPECT_TRUE(TakeMedicationsNotConverted(db).isEmpty()) << "each is named once";

    // A quantity that is no number is refused now, and a signed encounter's plan stays frozen.
    QSqlQuery q(db);
    EXPECT_FALSE(q.exec("UPDATE ChMed SET QUANTITY = 'a few' WHERE MEDICATIONID = 'M1'"));
    ASSERT_TRUE(q.exec("INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERSTATUS) VALUES "
                       "('E9', 7, 'S')"))
        << q.lastError().text().toStdString();
    EXPECT_FALSE(q.exec("INSERT INTO ChMed (MEDICATIONID, PATIENTID, ENCOUNTERID) VALUES ('M8', "
                        "7, 'E9')"));
    EXPECT_TRUE(q.lastError().text().contains(u"signed or discarded"))
        << q.lastError().text().toStdString();
}
