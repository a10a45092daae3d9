// Amount Charged by day over five years of charges (200,000 visits and miscellaneous charges of
// 40 patients, with 20,000 payments between them), through the client's code and the legacy
// back end against KVLocalServer over loopback TCP, beside one GROUP BY of the same days run by
// the sqlite3 program on the same file in the same run. The two must agree on every day's sum.

#include "uAmountCharged.h"

#include "uZOLTGlobals.h"

#include "BenchSession.h"
#include "Sqlite3Cli.h"
#include "ServerKeyGlobals.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/Currency.h"
#include "RTL/DateTime.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

// Sums charges by day through the client and again through the sqlite3 program, on one shared
// database. Fill spreads charges evenly over the period and mixes in payments that must not be
// counted. The client benchmark writes its days as text into ClientDays(), and the sqlite3
// benchmark compares its own lines with that text. The comparison is skipped if the client
// benchmark has not run before it.
constexpr int Charges = 200000;
const TDateTime FirstDay = EncodeDate(2019, 7, 1);
const TDateTime LastDay = EncodeDate(2024, 6, 30);

struct TBench {
    TBenchSession Session{
        "KVAmountChargedBench", [](QSqlDatabase &Db) { Fill(Db); }, {600000, true, true}};
    TBareTestGlobals Globals;

    TBench() { SetZOLTGlobals(&Globals); }
    // The pointer is withdrawn before Globals, the object behind it, goes away.
    ~TBench() { SetZOLTGlobals(nullptr); }

    static void Fill(QSqlDatabase &Db) {
        QSqlQuery Trans(Db);
        Trans.prepare("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                      "TransactionDate, TransactionAmount, LinkedTransactionID, DetailID, "
                      "DoctorID, LocationID, PostStatus) VALUES (?, ?, ?, ?, ?, 0, ?, 1, 1, 'P')");
        // Both ends count, which makes 1,827 days.
        const int Days = int(LastDay.Value() - FirstDay.Value()) + 1;
        // A cent is 100 raw units, as raw values hold ten-thousandths.
        const qint64 Cent = Currency::FromRaw(100).Raw();
        for (int I = 0; I < Charges + Charges / 10; ++I) {
            const bool Payment = I >= Charges;
            const int ID = 100000 + I;
            for (const QVariant &Value :
                 QVariantList{ID, Payment ? "P" : (I % 5 == 0 ? "B" : "V"), 100 + I % 40,
                              FirstDay.Value() + (I * 7919) % Days,
                              (Payment ? -1 : 1) * (1000 + I % 9000) * Cent, ID})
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

TPeriodCriteria ByDay() {
    TPeriodCriteria C;
    C.Kind = TPeriodKind::Day;
    C.AllDates = false;
    C.StartDate = FirstDay;
    C.EndDate = LastDay;
    return C;
}

// Every day's sum, in day order, as "day number=raw sum" joined.
QString &ClientDays() {
    static QString Days;
    return Days;
}

void BM_AmountChargedByDayThroughClient(benchmark::State &State) {
    Bench();
    QStringList Days;
    for (auto _ : State) {
        TdatAmountChargedData Data;
        if (!TdatAmountChargedData::Fill(ByDay(), *Data.cdsData, {})) {
            State.SkipWithError("stopped");
            return;
        }
        // Keeps the days of the latest pass; without it three passes would list each day three
        // times.
        Days.clear();
        TMemDataSet &Rows = *Data.cdsData;
        // Raw integers avoid any rounding in the comparison. The lines from sqlite3 must have the
        // same form, day, equals sign, raw sum, or the check fails even when the amounts agree.
        for (Rows.First(); !Rows.Eof(); Rows.Next())
            Days << QString::number(
                        int(Rows.FieldByName(QStringLiteral("PeriodDate"))->AsDateTime().Value())) +
                        u'=' +
                        QString::number(
                            Rows.FieldByName(QStringLiteral("AmountCharged"))->AsCurrency().Raw());
    }
    ClientDays() = Days.join(u' ');
    State.SetLabel(QStringLiteral("%1 days").arg(Days.size()).toStdString());
    State.SetItemsProcessed(State.iterations() * Charges);
}

void BM_AmountChargedByDayGroupBySqlite3Cli(benchmark::State &State) {
    Bench();
    const QString Program = Sqlite3ProgramOrSkip(State);
    if (Program.isEmpty())
        return;
    // The upper limit is the day after the last one, tested with less-than, so a charge at any
    // hour of the last day is included. The order by day matters because the joined texts are
    // compared as a whole.
    const QString Sql =
        QStringLiteral("SELECT CAST(TransactionDate AS INTEGER), SUM(TransactionAmount) FROM "
                       "Trans WHERE TransactionType IN ('V', 'B') AND TransactionDate >= %1 AND "
                       "TransactionDate < %2 GROUP BY 1 ORDER BY 1;")
            .arg(int(FirstDay.Value()))
            .arg(int(LastDay.Value()) + 1);
    QStringList Days;
    for (auto _ : State) {
        if (const QString Error = RunSqlite3(Program, Bench().Session.File, Sql, Days);
            !Error.isEmpty()) {
            State.SkipWithError(Error.toStdString().c_str());
            break;
        }
    }
    State.SetLabel(QStringLiteral("%1 days").arg(Days.size()).toStdString());
    // An empty text means that the client benchmark was left out of this run, so there is nothing
    // to compare with.
    if (!ClientDays().isEmpty() && Days.join(u' ') != ClientDays())
        State.SkipWithError("the GROUP BY's days differ from the client's");
    State.SetItemsProcessed(State.iterations() * Charges);
}

} // namespace

// Registered ahead of the sqlite3 benchmark, which needs its days.
BENCHMARK(BM_AmountChargedByDayThroughClient)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(BM_AmountChargedByDayGroupBySqlite3Cli)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
