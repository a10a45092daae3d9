// Top Diagnosis over 100,000 visits with twelve diagnosis slots, through the client's code and
// the legacy back end against KVLocalServer over loopback TCP, beside one query run by the
// sqlite3 program on the same file in the same run that unpivots the slots and ranks them with
// the same ORDER BY and LIMIT. The two must agree on every rank.

#include "uTopReports.h"

#include "uZOLTGlobals.h"

#include "BenchSession.h"
#include "Sqlite3Cli.h"
#include "ServerKeyGlobals.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/DateTime.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

// The client's report and a single SQL query rank the same diagnoses, and the ranks are compared
// as text. The client benchmark is registered first and stores its last ranking in ClientRanks;
// the sqlite3 one joins its own lines the same way and reports an error if they differ. Both work
// on the database that Bench() fills once, before either timed loop starts. Top is passed to both
// sides, so they cut the list at the same rank.
constexpr int Visits = 100000;
constexpr int Slots = 12;
constexpr int Codes = 400;
constexpr int Top = 15;
const TDateTime FirstDay = EncodeDate(2020, 1, 1);

struct TBench {
    TBenchSession Session{
        "KVTopDiagnosisBench", [](QSqlDatabase &Db) { Fill(Db); }, {600000, true, true}};
    TBareTestGlobals Globals;

    // The globals are registered by address, so they must be a member that lives as long as the
    // fixture. The destructor's body runs before members are destroyed, which clears the pointer
    // while Globals still exists.
    TBench() { SetZOLTGlobals(&Globals); }
    ~TBench() { SetZOLTGlobals(nullptr); }

    static void Fill(QSqlDatabase &Db) {
        QSqlQuery Code(Db);
        // OR IGNORE keeps a row that already holds the same key instead of failing the fill.
        Code.prepare("INSERT OR IGNORE INTO DiagCode (DiagnosisCodeID, DiagnosisCode, "
                     "DiagnosisCodeName, CodeType) VALUES (?, ?, ?, '10')");
        for (int I = 0; I < Codes; ++I) {
            Code.addBindValue(10000 + I);
            // Padding to four digits, B0000 to B0399, makes text order equal to number order,
            // which matters where ties are ranked by code.
            Code.addBindValue(QStringLiteral("B%1").arg(I, 4, 10, QLatin1Char('0')));
            Code.addBindValue(QStringLiteral("Bench diagnosis %1").arg(I));
            if (!Code.exec())
                throw std::runtime_error(Code.lastError().text().toStdString());
        }
        // Both strings grow by one entry a slot, so columns and placeholders stay equal in number:
        // 3 fixed and 12 slots make 15 bound values, in that order.
        QString Columns, Marks;
        for (int S = 1; S <= Slots; ++S) {
            Columns += QStringLiteral(", DiagnosisCodeID%1").arg(S);
            Marks += QStringLiteral(", ?");
        }
        QSqlQuery Visit(Db);
        Visit.prepare(QStringLiteral("INSERT INTO Visits (VisitID, PatientID, VisitStartDate%1) "
                                     "VALUES (?, ?, ?%2)")
                          .arg(Columns, Marks));
        QSqlQuery Trans(Db);
        Trans.prepare("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                      "TransactionDate, TransactionAmount, LinkedTransactionID, DetailID, "
                      "DoctorID, LocationID, PostStatus) VALUES (?, 'V', ?, ?, 0, 0, ?, 1, 1, "
                      "'P')");
        for (int I = 0; I < Visits; ++I) {
            const int ID = 200000 + I;
            // The visit dates repeat after 1500 days.
            const double Day = FirstDay.Value() + I % 1500;
            Visit.addBindValue(ID);
            Visit.addBindValue(100 + I % 40);
            Visit.addBindValue(Day);
            // Skewed: low codes often, so the ranking has a head and ties further down; a few
            // slots empty.
            for (int S = 0; S < Slots; ++S) {
                // The operators apply left to right, so the result stays within 0 to 399. For I =
                // 100 and S = 1: 3100 + 17 = 3117, modulo 800 is 717, halved is 358, giving code
                // ID 10358.
                const int Pick = (I * 31 + S * 17) % (Codes * (S + 1)) / (S + 1);
                Visit.addBindValue(S > 8 && I % 3 ? QVariant() : QVariant(10000 + Pick));
            }
            if (!Visit.exec())
                throw std::runtime_error(Visit.lastError().text().toStdString());
            // The ID is bound twice, as TransactionID and as DetailID, which is what joins the
            // transaction to its visit.
            for (const QVariant &Value : QVariantList{ID, 100 + I % 40, Day, ID})
                Trans.addBindValue(Value);
            if (!Trans.exec())
                throw std::runtime_error(Trans.lastError().text().toStdString());
        }
    }
};

TBench &Bench() {
    static TBench Instance;
    return Instance;
}

// Empty until the client benchmark has finished its loop; the comparison is skipped in that case.
QString &ClientRanks() {
    static QString Ranks;
    return Ranks;
}

void BM_TopDiagnosisThroughClient(benchmark::State &State) {
    Bench();
    QStringList Ranks;
    for (auto _ : State) {
        TdatTopDiagnosis Data;
        int Read = 0;
        TPeriodCriteria C;
        if (!Data.Fill(C, Top, Read, {})) {
            State.SkipWithError("stopped");
            return;
        }
        // Cleared on each pass, so that only the last run's ranks remain rather than three lists
        // end to end.
        Ranks.clear();
        TMemDataSet &Rows = *Data.cdsReport;
        // Rows are taken in the order the report left them, so the comparison checks the ranking
        // as well as the counts.
        for (Rows.First(); !Rows.Eof(); Rows.Next())
            Ranks << Rows.FieldByName(QStringLiteral("DiagnosisCode"))->AsString() + u'=' +
                         Rows.FieldByName(QStringLiteral("NumOfVisits"))->AsString();
    }
    ClientRanks() = Ranks.join(u' ');
    State.SetLabel(QStringLiteral("%1 ranks").arg(Ranks.size()).toStdString());
    State.SetItemsProcessed(State.iterations() * Visits);
}

void BM_TopDiagnosisUnpivotSqlite3Cli(benchmark::State &State) {
    Bench();
    const QString Program = Sqlite3ProgramOrSkip(State);
    if (Program.isEmpty())
        return;
    // One SELECT per slot. They are joined with UNION ALL, as a plain UNION would merge equal IDs
    // and lose the counts.
    QStringList Unions;
    for (int S = 1; S <= Slots; ++S)
        Unions << QStringLiteral("SELECT v.DiagnosisCodeID%1 AS ID FROM Visits v JOIN Trans t ON "
                                 "v.VisitID = t.DetailID WHERE t.TransactionType = 'V'")
                      .arg(S);
    // The test s.ID > 0 drops null slots too, since a comparison with null is not true. In ORDER
    // BY, 1 means the first column, the code, so equal counts rank by code and then by ID. The
    // LEFT JOIN keeps an ID without a DiagCode row, with an empty code.
    const QString Sql =
        QStringLiteral("SELECT COALESCE(d.DiagnosisCode, ''), COUNT(*) AS N FROM (%1) s LEFT "
                       "JOIN DiagCode d ON d.DiagnosisCodeID = s.ID WHERE s.ID > 0 GROUP BY s.ID "
                       "ORDER BY N DESC, 1, s.ID LIMIT %2;")
            .arg(Unions.join(QStringLiteral(" UNION ALL ")))
            .arg(Top);
    QStringList Ranks;
    for (auto _ : State) {
        // An empty text means success; the lines come back through Ranks.
        if (const QString Error = RunSqlite3(Program, Bench().Session.File, Sql, Ranks);
            !Error.isEmpty()) {
            State.SkipWithError(Error.toStdString().c_str());
            break;
        }
    }
    State.SetLabel(QStringLiteral("%1 ranks").arg(Ranks.size()).toStdString());
    if (!ClientRanks().isEmpty() && Ranks.join(u' ') != ClientRanks())
        State.SkipWithError("the query's ranks differ from the client's");
    // Items are visits, not slots, on both sides, so the two rates can be compared.
    State.SetItemsProcessed(State.iterations() * Visits);
}

} // namespace

// Registered ahead of the sqlite3 benchmark, which needs its ranks.
BENCHMARK(BM_TopDiagnosisThroughClient)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(BM_TopDiagnosisUnpivotSqlite3Cli)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
