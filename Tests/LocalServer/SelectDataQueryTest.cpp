// What a select-data source takes from a request's custom data: conditions with the request's
// value bound, custom-data lines asked for by name, a required name that lists nothing when
// missing, names the source does not take left aside; and the declarations refused.

#include "LocalSql.h"
#include "SelectDataQuery.h"

#include "RTL/SysUtils.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <gtest/gtest.h>

namespace {

// The fixture bears the name of the function under test, so inside its tests the plain name means
// the class and the function has to be called as ::SelectDataQuery.
class SelectDataQuery : public ::testing::Test {
protected:
    void SetUp() override {
        {
            // The block ends the local handle before the statements below run, as its name hides
            // the Db() function they use. The memory database lives as long as its connection, so
            // each test fills an empty one.
            QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Name());
            Db.setDatabaseName(QStringLiteral(":memory:"));
            ASSERT_TRUE(Db.open());
        }
        for (const char *Sql :
             {"CREATE TABLE Profiles (ID INTEGER PRIMARY KEY, NAME TEXT, PAPER TEXT, OWNER "
              "INTEGER, "
              "SHEET INTEGER, GONE TEXT)",
              "INSERT INTO Profiles VALUES (1, 'Paper A', 'T', 1, 7, 'F'), (2, 'Wire B', 'F', 1, "
              "NULL, 'F'), (3, 'Paper C', 'T', 2, 9, 'F'), (4, 'Paper Old', 'T', 1, 3, 'T')"})
            LocalSqlRun(Db(), QLatin1String(Sql));
    }
    void TearDown() override { QSqlDatabase::removeDatabase(Name()); }
    static QString Name() { return QStringLiteral("SelectDataQueryTest"); }
    static QSqlDatabase Db() { return QSqlDatabase::database(Name()); }

    static TSelectDataSource Source() {
        TSelectDataSource S;
        S.DataID = QStringLiteral("Profiles");
        S.Table = QStringLiteral("Profiles");
        S.IDColumn = QStringLiteral("ID");
        S.NameColumn = QStringLiteral("NAME");
        S.ActiveCondition = QStringLiteral("GONE <> 'T'");
        // PB narrows the rows with a condition that takes one bound value; SB has no condition and
        // names the column whose value goes into the custom data. The third field makes a name
        // required.
        S.Parameters = {{QStringLiteral("PB"), QStringLiteral("PAPER = ?"), false, QString()},
                        {QStringLiteral("SB"), QString(), false, QStringLiteral("SHEET")}};
        return S;
    }
    // "name[custom data]" of every row listed.
    static QStringList Rows(const TSelectDataQuery &Query) {
        QStringList Result;
        // An empty statement is the answer to a missing required name; it stands for no rows and
        // is not run.
        if (Query.Sql.isEmpty())
            return Result;
        // Column 1 is the name and column 2 the custom data, whose line breaks become | so that a
        // row stays one readable text.
        QSqlQuery Q = LocalSqlRun(Db(), Query.Sql, Query.Values);
        while (Q.next())
            Result << Q.value(1).toString() + QLatin1Char('[') +
                          Q.value(2).toString().replace(QStringLiteral("\r\n"),
                                                        QStringLiteral("|")) +
                          QLatin1Char(']');
        return Result;
    }
};

TEST_F(SelectDataQuery, ARequestsNamesNarrowTheRowsOrAskForCustomData) {
    struct TCase {
        const char *CustomData;
        QStringList Expected;
    };
    // Names match whatever their case, and SB asks for its column with or without a value. Wire B
    // has no sheet and still gets its line, as SB= with nothing after it. The last value is
    // compared whole with PAPER, equals neither T nor F, and so finds no row.
    const TCase Cases[] = {
        {"", {"Paper A[]", "Paper C[]", "Wire B[]"}},
        {"PB=T", {"Paper A[]", "Paper C[]"}},
        {"pb=F", {"Wire B[]"}},
        {"SB", {"Paper A[SB=7]", "Paper C[SB=9]", "Wire B[SB=]"}},
        {"PB=T\r\nSB=T", {"Paper A[SB=7]", "Paper C[SB=9]"}},
        // Bound, never pasted in.
        {"PB=T' OR '1'='1", {}},
    };
    for (const TCase &Case : Cases)
        EXPECT_EQ(Rows(::SelectDataQuery(Source(), QString(), QLatin1String(Case.CustomData), -1)),
                  Case.Expected)
            << Case.CustomData;

    // The bound record's inactive row comes along, with the other values bound after its key.
    EXPECT_EQ(Rows(::SelectDataQuery(Source(), QStringLiteral("4"), QStringLiteral("PB=T"), -1)),
              (QStringList{"Paper A[]", "Paper C[]", "Paper Old[]"}));
    // A bare line feed parts the lines as well as the CR LF above. The name XX is reported in
    // Unknown, while PB=F after it still narrows the rows.
    const TSelectDataQuery Unknown =
        ::SelectDataQuery(Source(), QString(), QStringLiteral("XX=1\nPB=F"), -1);
    EXPECT_EQ(Unknown.Unknown, QStringList{"XX"});
    EXPECT_EQ(Rows(Unknown), QStringList{"Wire B[]"});
}

TEST_F(SelectDataQuery, ARequiredNameListsNothingWithoutItAndTheOwnerComesFromTheSession) {
    TSelectDataSource S = Source();
    // User 1 owns Paper A, which is listed, Wire B, which TYPE=T leaves out, and Paper Old, which
    // is inactive. User 2 gets Paper C; -1 owns no row and gets none.
    S.SessionUserColumn = QStringLiteral("OWNER");
    S.Parameters = {{QStringLiteral("TYPE"), QStringLiteral("PAPER = ?"), true, QString()}};
    EXPECT_TRUE(::SelectDataQuery(S, QString(), QString(), 1).Sql.isEmpty());
    EXPECT_EQ(Rows(::SelectDataQuery(S, QString(), QStringLiteral("TYPE=T"), 1)),
              QStringList{"Paper A[]"});
    EXPECT_EQ(Rows(::SelectDataQuery(S, QString(), QStringLiteral("TYPE=T"), 2)),
              QStringList{"Paper C[]"});
    EXPECT_EQ(Rows(::SelectDataQuery(S, QString(), QStringLiteral("TYPE=T"), -1)), QStringList());
}

TEST_F(SelectDataQuery, BadParameterDeclarationsAreRefused) {
    // One fault per entry: a space in the name, neither condition nor column, both at once, a
    // condition without a placeholder, and one with two.
    const TSelectDataParameter Bad[] = {
        {QStringLiteral("P B"), QStringLiteral("PAPER = ?"), false, QString()},
        {QStringLiteral("PB"), QString(), false, QString()},
        {QStringLiteral("PB"), QStringLiteral("PAPER = ?"), false, QStringLiteral("SHEET")},
        {QStringLiteral("PB"), QStringLiteral("PAPER = 'T'"), false, QString()},
        {QStringLiteral("PB"), QStringLiteral("PAPER = ? OR OWNER = ?"), false, QString()},
    };
    for (const TSelectDataParameter &Parameter : Bad) {
        // The rest of the source is the one that works above, so the parameter is what the check
        // throws on.
        TSelectDataSource S = Source();
        S.DataID = QStringLiteral("BadProfiles");
        S.Parameters = {Parameter};
        EXPECT_THROW(CheckSelectDataSource(S), Exception) << Parameter.Name.toStdString();
    }
}

} // namespace
