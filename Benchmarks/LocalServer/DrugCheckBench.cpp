// The drug checks of a patient with 40 active drugs against 5,000 interaction pairs of a
// 1,000-drug library (with drug-food pairs and drug allergies) from KVLocalServer over loopback
// TCP, beside the very same statement run directly on the SQLite file in the same run. Aim:
// within 3x.

#include "BenchSession.h"
#include "DirectSelect.h"
#include "DrugCheckSql.h"

#include "KVSvrCharts_Intf.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Drugs = 1000;
constexpr int Pairs = 5000;
constexpr int Active = 40;
constexpr int Patient = 1;

QString DrugID(int N) {
    return QStringLiteral("BD%1").arg(N, 30, 10, QLatin1Char('0'));
}
QString Concept(int N) {
    return QStringLiteral("%1").arg(100000 + N);
}

void Fill(QSqlDatabase &Db) {
    BenchSqlRun(Db, QStringLiteral("INSERT INTO Patients (PatientID, FirstName, LastName) VALUES "
                                   "(1, 'Bench', 'Patient')"));
    for (int N = 0; N < Drugs; ++N)
        BenchSqlRun(
            Db, QStringLiteral("INSERT INTO CHDRUGS (DRUGID, TRADENAME, RXCUI) VALUES (?, ?, ?)"),
            {DrugID(N), QStringLiteral("Drug %1").arg(N), Concept(N)});
    // Spread over the library by a fixed sequence; the lower code first, as the table keeps them.
    quint32 Seed = 12345;
    const auto Next = [&Seed] {
        Seed = Seed * 1103515245u + 12345u;
        return int((Seed >> 8) % Drugs);
    };
    QSqlQuery Insert(Db);
    Insert.prepare(QStringLiteral("INSERT OR IGNORE INTO CHDRUGINTERACTION (RXCUI1, RXCUI2, "
                                  "SEVERITY, TITLE, DESCRIPTION) VALUES (?, ?, ?, ?, ?)"));
    for (int P = 0, I = 0; P < Pairs && I < 20 * Pairs; ++I) {
        const QString A = Concept(Next()), B = Concept(Next());
        if (A == B)
            continue;
        for (const QVariant &V :
             QVariantList{std::min(A, B), std::max(A, B), I % 3, QStringLiteral("Pair %1").arg(I),
                          QStringLiteral("What pair %1 does.").arg(I)})
            Insert.addBindValue(V);
        if (!Insert.exec())
            throw std::runtime_error(Insert.lastError().text().toStdString());
        P += Insert.numRowsAffected() > 0 ? 1 : 0;
    }
    for (int N = 0; N < Drugs; N += 50)
        BenchSqlRun(Db,
                    QStringLiteral("INSERT INTO CHDRUGFOODINTERACTION (RXCUI, FOOD, SEVERITY, "
                                   "TITLE, DESCRIPTION) VALUES (?, 'Food', 1, ?, 'Avoid it.')"),
                    {Concept(N), QStringLiteral("Drug %1 and food").arg(N)});
    // The patient's drugs spread over the library too; two of them he is allergic to.
    for (int K = 0; K < Active; ++K)
        BenchSqlRun(Db,
                    QStringLiteral("INSERT INTO ChMed (MEDICATIONID, PATIENTID, MEDICATIONNAME, "
                                   "DRUGID, CHRONICMEDICATION, MEDICATIONINACTIVE) VALUES (?, 1, "
                                   "?, ?, 'T', 'F')"),
                    {QStringLiteral("BM%1").arg(K, 30, 10, QLatin1Char('0')),
                     QStringLiteral("Drug %1").arg(K * 25), DrugID(K * 25)});
    for (int K = 0; K < 2; ++K)
        BenchSqlRun(Db,
                    QStringLiteral("INSERT INTO CHALRG (ALLERGYID, PATIENTID, ALLERGYNAME, "
                                   "ALLERGYSEVERITY, ALLERGYTYPE, DRUGID, ALLERGYINACTIVE) VALUES "
                                   "(?, 1, 'Allergy', 'M', 'D', ?, 'F')"),
                    {QStringLiteral("BA%1").arg(K, 30, 10, QLatin1Char('0')), DrugID(K * 250)});
}

TBenchSession &Session() {
    static TBenchSession Instance("KVDrugCheckBench", Fill, {120000, false, true});
    return Instance;
}

// The rows the direct statement reads, so that both sides are seen to answer the same.
qint64 &Expected() {
    static qint64 Rows = -1;
    return Rows;
}

void BM_DrugCheckByPatientThroughService(benchmark::State &State) {
    TBenchSession &Bench = Session();
    const TInterfacePtr<IDrugCheckSvc> Checks =
        CoDrugCheckSvc::Create(Bench.Message, Bench.Channel);
    for (auto _ : State) {
        const std::unique_ptr<TDrugCheckList> Found =
            Checks->DrugCheckByPatient(Patient, QString());
        if (!Found || Found->Count() == 0 || (Expected() >= 0 && Found->Count() != Expected()))
            State.SkipWithError("the warnings did not come whole");
    }
}

void BM_SameStatementDirectSQLite(benchmark::State &State) {
    TBenchSession &Bench = Session();
    const QByteArray Sql = DrugCheckSql::ForPatient().toUtf8();
    TDirectSelect Select(Bench.File, Sql.constData());
    for (auto _ : State) {
        const qint64 Rows = Select.Run([](sqlite3_stmt *Statement) {
            sqlite3_bind_int(Statement, 1, Patient);
            sqlite3_bind_text(Statement, 2, "", 0, SQLITE_STATIC);
        });
        if (Rows == 0)
            State.SkipWithError("no warnings");
        Expected() = Rows;
    }
}

} // namespace

BENCHMARK(BM_SameStatementDirectSQLite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrugCheckByPatientThroughService)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
