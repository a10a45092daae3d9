// The lab set-up's tables on a file made before them: the labs and tests keep their rows with
// the new columns at their defaults, and each test's lab offers it.
#include "LocalDatabase.h"
#include "OlderSchemaFile.h"
#include "QStringPrinting.h"

#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QStringList Rows(const QSqlDatabase &Db, const char *Sql) {
    QSqlQuery Q(Db);
    EXPECT_TRUE(Q.exec(QLatin1String(Sql)));
    QStringList Found;
    while (Q.next())
        Found << Q.value(0).toString();
    return Found;
}

} // namespace

TEST(LabSetUpSchema, EachFirstTestsLabOffersItAndTheNewColumnsTakeTheirDefaults) {
    QTemporaryDir Folder;
    const QString File = Folder.filePath(QStringLiteral("older.db"));
    MakeFileBeforeSchemaVersion(
        File, 155,
        {"INSERT INTO CHLABS (LABID, LABNAME) VALUES ('LA', 'North Lab'), ('LB', 'South Lab')",
         "INSERT INTO CHLBTEST (LABTESTID, LABID, LABTESTNAME) VALUES ('T1', 'LA', 'CBC'), "
         "('T2', 'LA', 'Lipid panel'), ('T3', 'LB', 'Culture'), ('T4', 'GONE', 'Old test'), "
         "('T5', NULL, 'Free test')"});
    TLocalDatabase Database;
    Database.Open(File);
    EXPECT_EQ(Database.SchemaVersion(), TLocalDatabase::LatestSchemaVersion());
    const QSqlDatabase Db = Database.Database();
    // A lab that is gone, or none, offers nothing.
    EXPECT_EQ(Rows(Db, "SELECT l.LABID || ' ' || l.LABTESTID || ' ' || length(l.LABTOTESTID) || "
                       "ifnull(l.LABORDERIDENTIFIER, '-') FROM CHLABTOTEST l ORDER BY "
                       "l.LABTESTID"),
              (QStringList{"LA T1 32-", "LA T2 32-", "LB T3 32-"}));
    EXPECT_EQ(Rows(Db, "SELECT count(DISTINCT LABTOTESTID) FROM CHLABTOTEST"), QStringList{"3"});
    EXPECT_EQ(Rows(Db, "SELECT LABNAME || ' ' || LABINACTIVE || LABTYPE || INHOUSE || HASCOMMENTS "
                       "FROM CHLABS ORDER BY LABID"),
              (QStringList{"North Lab FGFF", "South Lab FGFF"}));
    EXPECT_EQ(Rows(Db, "SELECT count(*) FROM CHLBTEST WHERE LABTESTINACTIVE = 'F'"),
              QStringList{"5"});
    // The note engine's join still finds the tests by their keys.
    EXPECT_EQ(Rows(Db, "SELECT LABTESTNAME FROM CHLBTEST WHERE LABTESTID = 'T4'"),
              QStringList{"Old test"});
}
