// Finance charges for 10,000 patients with 150,000 charge lines, created by KVLocalServer's
// CreateFinanceCharges over loopback TCP (aging, rates, fees and minimum, each charge posted with
// its owed amount and balance in one transaction), beside one set-based SQL of the same amounts
// run directly on the SQLite file in the same run; the two sums must agree. KV_BENCH_PATIENTS
// sets another number of patients.

#include "uZOLTGlobals.h"

#include "BenchSession.h"
#include "ServerKeyGlobals.h"

#include "KVSvrBilling_Intf.h"

#include "RTL/Currency.h"
#include "RTL/DateTime.h"
#include "RTL/SysUtils.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <stdexcept>

namespace {

// An unset, non-numeric, zero or negative KV_BENCH_PATIENTS gives 10000. The variable is read
// again on each call, so it must not change during a run: Fill and the items count both rely on
// it.
int PatientCount() {
    const int Count = qEnvironmentVariableIntValue("KV_BENCH_PATIENTS");
    return Count > 0 ? Count : 10000;
}

// Fill stores the profile under this key and the server is asked for it by the same key, so the
// two uses must stay equal.
const char ProfileID[] = "BE000000000000000000000000000001";

// Session is declared before Globals, so the database is filled before Globals exists and before
// the constructor body publishes it. Fill therefore cannot count on the ZOLT globals.
struct TBench {
    TBench() { SetZOLTGlobals(&Globals); }
    // The body runs before the members are destroyed, so the global pointer is cleared while
    // Globals is still alive.
    ~TBench() { SetZOLTGlobals(nullptr); }

    // Per patient three visits of five lines, all the patient's, aged from current to over 120
    // days; 1.5% on each bucket, 5.00 and 10.00 fees, a 2.00 minimum.
    static void Fill(QSqlDatabase &Db) {
        QSqlQuery Patient(Db), Trans(Db), Paid(Db), Line(Db), LinePaid(Db);
        Patient.prepare("INSERT INTO Patients (PatientID, LastName) VALUES (?, 'Bench')");
        Trans.prepare("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                      "TransactionDate, TransactionAmount, DetailID, PostStatus) VALUES (?, 'V', "
                      "?, ?, ?, ?, 'P')");
        Paid.prepare("INSERT INTO TranPaid (TransactionID, PatientOwes) VALUES (?, ?)");
        Line.prepare("INSERT INTO SubTrans (SubTransactionID, TransactionID, TransactionType, "
                     "DetailID, SubTransactionAmount, SubTransactionDate) VALUES (?, ?, 'V', ?, "
                     "?, ?)");
        LinePaid.prepare("INSERT INTO SubTPaid (SubTransactionID, PatientOwes, AgingDate) VALUES "
                         "(?, ?, ?)");
        QSqlQuery(Db).exec(
            QStringLiteral("INSERT INTO FINANCECHARGEPROFILE (FINANCECHARGEPROFILEID, "
                           "FINANCECHARGEPROFILENAME, "
                           "AGE30RATE, AGE60RATE, AGE90RATE, AGE120RATE, AGE90FEE, AGE120FEE, "
                           "SUPPRESSWHENPATIENTPAYMENTDAYS, MINIMUMFINANCECHARGE) VALUES ('%1', "
                           "'Bench', 15000, "
                           "15000, 15000, 15000, 50000, 100000, 30, 20000)")
                .arg(QLatin1String(ProfileID)));
        // Whole days, so that an age is an exact day count; the set-based statement truncates
        // Date() the same way.
        const double Today = std::trunc(Date().Value());
        int ID = 0;
        for (int P = 1; P <= PatientCount(); ++P) {
            BenchSqlExec(Patient, {P});
            for (int V = 0; V < 3; ++V) {
                const int Visit = ++ID;
                // Ages run from 0 to 199 days. Patient 1's visits are 7, 60 and 113 days old: one
                // too young to be charged, one in the first bucket, one in the third.
                const double When = Today - (P * 7 + V * 53) % 200;
                qint64 Total = 0;
                QVariantList Lines;
                for (int L = 0; L < 5; ++L) {
                    // Ten-thousandths: patient 1, first visit, L = 2 gives 10000 * 8 + 6666 =
                    // 86666, or 8.6666. The parts below a cent make the rounding count in the
                    // comparison.
                    const qint64 Owed = 10000 * (5 + (P + V + L) % 40) + 3333 * L;
                    Total += Owed;
                    const int Sub = ++ID;
                    BenchSqlExec(Line, {Sub, Visit, Sub, Owed, When});
                    BenchSqlExec(LinePaid, {Sub, Owed, When});
                }
                // The visit's row follows its lines because Total is complete only now.
                BenchSqlExec(Trans, {Visit, P, When, Total, Visit});
                BenchSqlExec(Paid, {Visit, Total});
            }
        }
    }

    TBenchSession Session{
        "KVFinanceChargesBench", [](QSqlDatabase &Db) { Fill(Db); }, {600000, false, true}};
    TBareTestGlobals Globals;
};

// Built on the first call and shared by both benchmarks. Whoever calls it first pays for the fill,
// so that call belongs before the timed loop.
TBench &Bench() {
    static TBench Instance;
    return Instance;
}

// Without SQLITE_OPEN_CREATE a missing file is an error instead of a new empty database. The
// caller closes the handle; a lock held by another connection is waited for up to 10 seconds.
sqlite3 *Open() {
    sqlite3 *Db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(Bench().Session.File).constData(), &Db,
                        SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open the database");
    sqlite3_busy_timeout(Db, 10000);
    return Db;
}

// Gives the first column of the first row, or an empty string when the statement fails, has no row
// or yields NULL. With no charges sum() is NULL, which makes the whole "count/sum" text NULL and
// so empty.
QString Scalar(sqlite3 *Db, const char *Sql) {
    sqlite3_stmt *Statement = nullptr;
    QString Text;
    if (sqlite3_prepare_v2(Db, Sql, -1, &Statement, nullptr) == SQLITE_OK &&
        sqlite3_step(Statement) == SQLITE_ROW && sqlite3_column_text(Statement, 0))
        Text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(Statement, 0)));
    sqlite3_finalize(Statement);
    return Text;
}

// What the server's run posted: how many charges and their sum (ten-thousandths).
QString &ServerTotals() {
    // Stays empty until the server benchmark has run, which the set-based one takes as nothing to
    // compare with.
    static QString Totals;
    return Totals;
}

void PerPatient(benchmark::State &State) {
    State.SetItemsProcessed(State.iterations() * PatientCount());
}

void BM_FinanceChargesThroughServer(benchmark::State &State) {
    Bench();
    // The charges are posted into the shared database, so a second pass would start from different
    // data; the registration fixes one iteration.
    for (auto _ : State)
        CoFinanceChargesSvc::Create(Bench().Session.Message, Bench().Session.Channel)
            ->CreateFinanceCharges(QLatin1String(ProfileID), -1);
    sqlite3 *Db = Open();
    ServerTotals() = Scalar(Db, "SELECT count(*) || '/' || sum(t.TransactionAmount) FROM "
                                "FINANCECHARGE f JOIN Trans t ON t.TransactionID = "
                                "f.TransactionID");
    sqlite3_close(Db);
    State.SetLabel(ServerTotals().toStdString());
    PerPatient(State);
}

// The same amounts in one statement: the patient's share bucketed by age, each bucket's rate
// rounded half-up to the cent, the fees, the minimum.
void BM_FinanceChargesSetBasedSQLite(benchmark::State &State) {
    sqlite3 *Db = Open();
    // Patient 1: the 60-day lines sum to 483330 and the 113-day lines to 533330. (483330 * 15000 +
    // 50000000) / 100000000 is 72 cents in integer division, the other 80. That makes 15200, plus
    // the 50000 fee of bucket 2: 65200, or 6.52, above the minimum of 20000. Rounding is per
    // bucket, before the sum, and buckets whose sum is not positive drop out before rates and
    // fees.
    const QString Sql =
        QStringLiteral(
            "WITH Lines AS (SELECT t.PatientID AS P, %1 - CAST(sp.AgingDate AS INTEGER) AS Days, "
            "sp.PatientOwes AS Owes FROM Trans t JOIN TranPaid tp ON tp.TransactionID = "
            "t.TransactionID JOIN SubTrans s ON s.TransactionID = t.TransactionID JOIN SubTPaid sp "
            "ON "
            "sp.SubTransactionID = s.SubTransactionID WHERE t.PostStatus = 'P' AND "
            "t.TransactionType "
            "= 'V' AND sp.PatientOwes <> 0), Buckets AS (SELECT P, CASE WHEN Days <= 60 THEN 0 "
            "WHEN "
            "Days <= 90 THEN 1 WHEN Days <= 120 THEN 2 ELSE 3 END AS K, sum(Owes) AS S FROM Lines "
            "WHERE Days > 30 GROUP BY P, K HAVING sum(Owes) > 0), Charges AS (SELECT P, "
            "sum((S * 15000 + 50000000) / 100000000) * 100 + sum(CASE K WHEN 2 THEN 50000 WHEN 3 "
            "THEN "
            "100000 ELSE 0 END) AS Amount FROM Buckets GROUP BY P) SELECT count(*) || '/' || "
            "sum(max(Amount, 20000)) FROM Charges")
            .arg(qint64(std::trunc(Date().Value())));
    const QByteArray Text = Sql.toUtf8();
    QString Totals;
    for (auto _ : State)
        Totals = Scalar(Db, Text.constData());
    sqlite3_close(Db);
    // Compared as text, so count and sum must both match exactly and both queries must keep the
    // "count/sum" form.
    if (!ServerTotals().isEmpty() && Totals != ServerTotals())
        State.SkipWithError("the set-based amounts differ from the server's");
    State.SetLabel(Totals.toStdString());
    PerPatient(State);
}

} // namespace

// Registered first so that its totals are there for the set-based run to check. Real time is
// measured because waiting for the server uses no CPU time in this thread.
BENCHMARK(BM_FinanceChargesThroughServer)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_FinanceChargesSetBasedSQLite)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
