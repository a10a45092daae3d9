// A pregnancy with all seven sections, 60 progress visits and 20 interim contacts fetched as the
// pregnancy editor opens it (its ten tables in one data call of "PregnanciesSvc") from
// KVLocalServer over loopback TCP, beside the same ten SELECTs run directly on the SQLite file
// in the same run. Aim: under 500 ms a fetch.

#include "BenchSession.h"
#include "DirectSelect.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "RO/Proxy.h"

#include <QSqlQuery>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// With Contacts, the number of rows Fill inserts and the number both benchmarks check for, so the
// two sides follow a change together.
constexpr int Visits = 60;
constexpr int Contacts = 20;
// The one key that ties everything together: written into each PREGNANCYID column, sent as the
// service's parameter and bound in the direct statements.
const QString Pregnancy = QStringLiteral("BE000000000000000000000000000001");

// The order matters: the service benchmark reads places 8 and 9 as the visits and the contacts.
// The eight names before them get one row each, and Fill tells the two kinds apart by the ending
// DTAIL.
const char *const Tables[] = {"CHPRGNCY",      "CHPRGNCY1",        "CHPRGNCY2",     "CHPRGNCY3",
                              "CHPRGNCY4",     "CHPRGNCY5",        "CHPRGNCYPOST1", "CHPRGNCYPOST2",
                              "CHPRGNCYDTAIL", "CHPRGNCYPOSTDTAIL"};

// One row with a value in every column: texts as wide as a text column of its kind, checks and
// codes "T", memos of a few lines, numbers and dates; the keys given.
void InsertRow(QSqlDatabase &Db, const QString &Table, const QString &Key, int Row) {
    // The columns come from the database's own schema, so a column added to a table is filled
    // without a change here.
    QSqlQuery Info(Db);
    Info.exec(QStringLiteral("SELECT name, type FROM pragma_table_info('%1')").arg(Table));
    // Both lists grow by one entry for each column, which keeps every bound value in the place of
    // its column name.
    QStringList Columns;
    QVariantList Values;
    while (Info.next()) {
        const QString Name = Info.value(0).toString();
        const QString Type = Info.value(1).toString();
        Columns << Name;
        // The tests run from special to general. Key columns are picked by name before any type is
        // looked at, and VARCHAR(1) is tested before the VARCHAR prefix that would also match it.
        // A date column of row 5 gets 45005.
        if (Name == QLatin1String("PREGNANCYID"))
            Values << Pregnancy;
        else if (Name.endsWith(QLatin1String("DETAILID")))
            Values << Key;
        else if (Name == QLatin1String("PATIENTID"))
            Values << 1;
        else if (Name.endsWith(QLatin1String("SIGNEDUSERID")))
            Values << QVariant();
        else if (Type == QLatin1String("VARCHAR(1)"))
            Values << QStringLiteral("T");
        else if (Type.startsWith(QLatin1String("VARCHAR")))
            Values << QStringLiteral("%1 %2").arg(Name.left(6)).arg(Row);
        else if (Type == QLatin1String("TEXT"))
            Values << QStringLiteral("Comments of row %1,\r\non two lines.").arg(Row);
        else if (Type == QLatin1String("FLOAT"))
            Values << 12.5;
        else if (Type.startsWith(QLatin1String("DATE")))
            Values << 45000.0 + Row;
        else
            Values << Row;
    }
    // Names of tables and columns cannot be bound, so they are written into the text, while the
    // values are bound. Three columns give "?, ?, ?".
    BenchSqlRun(
        Db,
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(Table, Columns.join(QStringLiteral(", ")),
                 QStringList(Columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
        Values);
}

// The provider, one row in each single-row table, then the visits and contacts, whose own numbers
// serve as Row and so give each a different date.
void Fill(QSqlDatabase &Db) {
    BenchSqlRun(Db, QStringLiteral("INSERT INTO Doctors (DoctorID, FirstName, LastName) VALUES "
                                   "(1, 'Bench', 'Provider')"));
    for (const char *Table : Tables)
        if (!QLatin1String(Table).endsWith(QLatin1String("DTAIL")))
            InsertRow(Db, QLatin1String(Table), QString(), 0);
    // The key is BF and the number padded with zeros to 30 digits, 32 characters in all. Contacts
    // begin with BC instead.
    for (int V = 1; V <= Visits; ++V)
        InsertRow(Db, QStringLiteral("CHPRGNCYDTAIL"),
                  QStringLiteral("BF%1").arg(V, 30, 10, QLatin1Char('0')), V);
    for (int C = 1; C <= Contacts; ++C)
        InsertRow(Db, QStringLiteral("CHPRGNCYPOSTDTAIL"),
                  QStringLiteral("BC%1").arg(C, 30, 10, QLatin1Char('0')), C);
    // InsertRow filled DOCTORID by its column type, like any other. Pointing every visit at doctor
    // 1 lets the join find the provider's name.
    BenchSqlRun(Db, QStringLiteral("UPDATE CHPRGNCYDTAIL SET DOCTORID = 1"));
}

TBenchSession &Session() {
    static TBenchSession Instance("KVPregnancyFetchBench", Fill, {120000, false, true});
    return Instance;
}

// Only the connection side is kept between rounds; making and freeing the ten tables is part of
// the time measured.
void BM_PregnancyThroughService(benchmark::State &State) {
    TBenchSession &Bench = Session();
    TRORemoteService Service(Bench.Message, Bench.Channel);
    Service.SetServiceName(QStringLiteral("PregnanciesSvc"));
    TDARemoteDataAdapter Adapter;
    Adapter.SetRemoteService(&Service);
    for (auto _ : State) {
        // The editor's tables are new with each window.
        std::vector<std::unique_ptr<TDAMemDataTable>> Owned;
        // Plain pointers for the adapter, in the order of Tables. Owned keeps the tables alive and
        // is declared first, so it is destroyed after this list.
        std::vector<TDADataTable *> Opened;
        for (const char *Name : Tables) {
            auto Table = std::make_unique<TDAMemDataTable>();
            Table->SetLogicalName(QStringLiteral("PEditor_") + QLatin1String(Name));
            Table->SetRemoteDataAdapter(&Adapter);
            Table->Params().Add(QStringLiteral("PREGNANCYID"))->SetValue(Variant(Pregnancy));
            // The pointer has to be taken before the move below, which leaves Table empty.
            Opened.push_back(Table.get());
            Owned.push_back(std::move(Table));
        }
        Adapter.Fill(Opened);
        // Places 8 and 9 are the visits and the contacts. The eight single-row tables are not
        // counted here.
        if (Opened[8]->RecordCount() != Visits || Opened[9]->RecordCount() != Contacts)
            State.SkipWithError("the record did not come whole");
    }
}
BENCHMARK(BM_PregnancyThroughService)->Unit(benchmark::kMillisecond);

// The ten tables' rows, the visits with their provider, every column read as text.
void BM_SameSelectsDirectSQLite(benchmark::State &State) {
    // One statement object per table, made before the loop and run again in each round with the
    // key bound anew.
    TBenchSession &Bench = Session();
    std::vector<std::unique_ptr<TDirectSelect>> Selects;
    for (const char *Name : Tables) {
        // The visits alone need the provider's names. The LEFT JOIN keeps a visit even when no
        // doctor matches.
        const QByteArray Sql =
            QLatin1String(Name) == QLatin1String("CHPRGNCYDTAIL")
                ? QByteArrayLiteral("SELECT t.*, d.FirstName, d.MiddleName, d.LastName, "
                                    "d.NameAlias, d.FirstName || ' ' || d.LastName FROM "
                                    "CHPRGNCYDTAIL t LEFT JOIN Doctors d ON d.DoctorID = "
                                    "t.DOCTORID WHERE t.PREGNANCYID = ?1 ORDER BY t.RECORDDATE")
                : QByteArrayLiteral("SELECT * FROM ") + Name +
                      QByteArrayLiteral(" WHERE PREGNANCYID = ?1");
        Selects.push_back(std::make_unique<TDirectSelect>(Bench.File, Sql.constData()));
    }
    // Declared outside the loop because SQLITE_STATIC makes SQLite use these bytes in place
    // without a copy, so they must outlive each run of the statements.
    const QByteArray Key = Pregnancy.toLatin1();
    for (auto _ : State) {
        qint64 Rows = 0;
        for (const auto &Select : Selects)
            Rows += Select->Run([&](sqlite3_stmt *Statement) {
                sqlite3_bind_text(Statement, 1, Key.constData(), int(Key.size()), SQLITE_STATIC);
            });
        // Eight single rows, 60 visits and 20 contacts make 88.
        if (Rows != 8 + Visits + Contacts)
            State.SkipWithError("the record did not come whole");
    }
}
BENCHMARK(BM_SameSelectsDirectSQLite)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
