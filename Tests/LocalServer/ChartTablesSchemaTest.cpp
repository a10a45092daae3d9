// The chart tables of encounter notes on a file made before them: the encounter rows keep
// their data under text keys, and the demo practice's notes go in beside them.
#include "LocalDatabase.h"
#include "OlderSchemaFile.h"
#include "PatientDemoPractice.h"
#include "QStringPrinting.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int ChartNotesVersion = 60;

// A file as a server before the chart-note tables left it, with two encounters in it.
void MakeFileBeforeChartNotes(const QString &file) {
    MakeFileBeforeSchemaVersion(
        file, ChartNotesVersion,
        {QStringLiteral("INSERT INTO Patients (PatientID, FirstName, LastName) VALUES (7, "
                        "'Linda', 'Chen')"),
         QStringLiteral("INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERDATE, "
                        "ENCOUNTERTIME, DOCTORID, APPOINTMENTID, ENCOUNTERSTATUS) VALUES (1, 7, "
                        "45355, 45355.5, 2, 3, 'S'), (12, 7, 45000, NULL, NULL, NULL, 'N')")});
}

} // namespace

TEST(ChartTablesSchema, AnOlderFileKeepsItsEncountersUnderTextKeysAndTheirOldTable) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("older.db"));
    MakeFileBeforeChartNotes(file);
    TLocalDatabase database;
    database.Open(file);
    EXPECT_EQ(database.SchemaVersion(), TLocalDatabase::LatestSchemaVersion());
    QSqlQuery q(database.Database());
    ASSERT_TRUE(q.exec("SELECT EncounterID, typeof(EncounterID), PatientID, ENCOUNTERDATE, "
                       "ENCOUNTERTIME, DOCTORID, APPOINTMENTID, ENCOUNTERSTATUS, ADDENDUMCOUNT, "
                       "DOCUMENTOBJMANID FROM ChEncntr ORDER BY PatientID, ENCOUNTERDATE DESC"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "1");
    EXPECT_EQ(q.value(1).toString(), "text");
    EXPECT_EQ(q.value(2).toInt(), 7);
    EXPECT_EQ(q.value(3).toDouble(), 45355);
    EXPECT_EQ(q.value(4).toDouble(), 45355.5);
    EXPECT_EQ(q.value(5).toInt(), 2);
    EXPECT_EQ(q.value(6).toInt(), 3);
    EXPECT_EQ(q.value(7).toString(), "S");
    EXPECT_EQ(q.value(8).toInt(), 0);
    EXPECT_TRUE(q.value(9).isNull());
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "12");
    EXPECT_EQ(q.value(7).toString(), "N");
    EXPECT_FALSE(q.next());
    // Integer keys still find their rows, and the old table stays as it was.
    ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM ChEncntr WHERE EncounterID = 12") && q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM ChEncntrIntegerKeyed") && q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    // A GUID key is a key of its own now.
    EXPECT_TRUE(q.exec("INSERT INTO ChEncntr (EncounterID, PatientID) VALUES "
                       "('0A1B2C3D4E5F60718293A4B5C6D7E8F9', 7)"));
    ASSERT_TRUE(q.exec("SELECT DataID FROM SchemaTables WHERE TableName = 'CHENCNTRADDENDUM'") &&
                q.next());
    EXPECT_EQ(q.value(0).toString(), "EncounterAddendum");
}

TEST(ChartTablesSchema, TheDemoPracticeHoldsTheNotesEncountersWithTheirSectionsAndPlan) {
    QTemporaryDir folder;
    TLocalDatabase database;
    database.Open(folder.filePath(QStringLiteral("demo.db")));
    ASSERT_TRUE(ApplyPatientDemoPractice(database.Database()));
    QSqlQuery q(database.Database());
    ASSERT_TRUE(q.exec("SELECT e.EncounterID, e.ENCOUNTERSTATUS, (SELECT COUNT(*) FROM ChBridge b "
                       "WHERE b.OWNERID = e.EncounterID), (SELECT COUNT(*) FROM CHENCNTRADDENDUM "
                       "a WHERE a.ENCOUNTERID = e.EncounterID) FROM ChEncntr e WHERE "
                       "length(e.EncounterID) = 32 ORDER BY e.EncounterID"));
    // Each encounter's sections with the history and examination anchors.
    const QStringList expected{
        "C0000000000000000000000000000001 S 4 1", "C0000000000000000000000000000002 N 8 0",
        "C0000000000000000000000000000003 N 4 0", "C9000000000000000000000000000001 N 4 0",
        "C9000000000000000000000000000002 N 5 0"};
    QStringList found;
    while (q.next())
        found << QStringLiteral("%1 %2 %3 %4")
                     .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                          q.value(3).toString());
    EXPECT_EQ(found, expected);
    // The older demo encounters are still there under their numbers.
    ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM ChEncntr WHERE EncounterID IN (1, 2)") && q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
}
