// Balances and aging of 10,000 patients (families of four) with 20 transactions each: through
// the client's accounting code and the legacy back end against KVLocalServer over loopback
// TCP, beside the same statements run directly on the SQLite file in the same run. The
// client's way takes several round trips per patient; the counters give the cost per patient.
// KV_BENCH_PATIENTS sets another number of patients (a multiple of four).

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "uAccounting.h"
#include "uAccountingAging.h"
#include "uLegacyData.h"
#include "uZOLTGlobals.h"
#include "uZOLTServiceList.h"

#include "BenchSession.h"
#include "ServerKeyGlobals.h"

#include "RO/RO.h"
#include "RTL/Currency.h"
#include "RTL/DateTime.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

namespace {

// Times two jobs, writing patient and family balances and aging what patients owe, each once
// through the client's classes and once as plain loops over SQLite statements. Bench() builds the
// session and the globals on first use, and the four benchmarks share them, so both ways work on
// the rows that Fill wrote. The direct benchmarks open the session's file on a connection of their
// own. PatientCount sizes the seed as well as the loops, so its value must not change during a
// run. PerPatient turns the finished loop into figures per patient.
int PatientCount() {
    const int Count = qEnvironmentVariableIntValue("KV_BENCH_PATIENTS");
    // Rounds down to whole families: 10 becomes 10 / 4 * 4 = 8. An unset or unreadable variable
    // reads as 0 and, like anything below 4, gives 10000.
    return Count >= 4 ? Count / 4 * 4 : 10000;
}

// A fixed day, used by the seed and by both aging benchmarks, so the age of a charge does not
// depend on when the benchmark runs.
const TDateTime Today = EncodeDate(2024, 6, 30);

// The order of the members matters: Globals goes before Session at the end, and the destructor
// takes the global pointer back before either is gone.
struct TBench {
    TBenchSession Session{"KVAccountingBalancesBench", [](QSqlDatabase &Db) { Fill(Db); },
                          {600000, false, true}};
    TBareTestGlobals Globals;

    TBench() { SetZOLTGlobals(&Globals); }
    ~TBench() { SetZOLTGlobals(nullptr); }

    // Per patient: 5 visits of two lines, 5 misc charges, 8 payments on the charges, 2
    // unapplied payments; the owed figures as the transaction update leaves them.
    static void Fill(QSqlDatabase &Db) {
        QSqlQuery Patient(Db), Trans(Db), Paid(Db), Line(Db), LinePaid(Db), Payment(Db);
        Patient.prepare("INSERT INTO Patients (PatientID, LastName, ResponsiblePatientID) "
                        "VALUES (?, 'Bench', ?)");
        Trans.prepare("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                      "TransactionDate, TransactionAmount, LinkedTransactionID, DetailID, "
                      "PostStatus) VALUES (?, ?, ?, ?, ?, ?, ?, 'P')");
        Paid.prepare("INSERT INTO TranPaid (TransactionID, PatientOwes, InsuranceOwes, "
                     "EmployerOwes) VALUES (?, ?, ?, 0)");
        Line.prepare("INSERT INTO SubTrans (SubTransactionID, TransactionID, TransactionType, "
                     "SubTransactionAmount, SubTransactionDate) VALUES (?, ?, 'V', ?, ?)");
        LinePaid.prepare("INSERT INTO SubTPaid (SubTransactionID, PatientOwes, InsuranceOwes, "
                         "EmployerOwes, InsuranceOrderID, AgingDate) VALUES (?, ?, ?, 0, 1, "
                         "?)");
        Payment.prepare("INSERT INTO Payments (PaymentID, PaymentDate, PaymentType, "
                        "PaymentAmount) VALUES (?, ?, ?, ?)");
        // Binds by position, so the values must follow the order of the placeholders. A failed
        // insert throws and ends the seeding, as the figures would mean nothing on half the data.
        auto Run = [](QSqlQuery &Query, const QVariantList &Values) {
            for (const QVariant &Value : Values)
                Query.addBindValue(Value);
            if (!Query.exec())
                throw std::runtime_error(Query.lastError().text().toStdString());
        };
        const qint64 Hundred = Currency::FromInt64(100).Raw();
        // One counter serves charges, lines and payments, so no id occurs twice. A patient uses 10
        // + 10 + 10 = 30 of them, and patient 2 starts at 31.
        int ID = 0;
        for (int P = 1; P <= PatientCount(); ++P) {
            // The first of each four answers for the family, himself included: patients 5 to 8 all
            // get 5.
            Run(Patient, {P, (P - 1) / 4 * 4 + 1});
            std::vector<int> Charges;
            for (int C = 0; C < 10; ++C) {
                const bool Visit = C < 5;
                const int Charge = ++ID;
                // Spreads the charges over 0 to 199 days before Today: patient 1 has his first
                // charge at 7 days and his tenth at (7 + 207) % 200 = 14.
                const double When = Today.Value() - (P * 7 + C * 23) % 200;
                Run(Trans, {Charge, Visit ? "V" : "B", P, When, 2 * Hundred, 0, Charge});
                // Of a charge of 200 the patient owes 50, and the insurance 100 on a visit or
                // nothing on a misc charge.
                Run(Paid, {Charge, Hundred / 2, Visit ? Hundred : 0});
                if (Visit)
                    for (int L = 0; L < 2; ++L) {
                        const int Sub = ++ID;
                        Run(Line, {Sub, Charge, Hundred, When});
                        // Two lines of 25 and 50 add up to the 50 and 100 of their visit, so aging
                        // by lines and balances by charges see the same money.
                        Run(LinePaid, {Sub, Hundred / 4, Hundred / 2, When + 3});
                    }
                // The lines take ids in between, so the charges are not consecutive (1, 4, 7, 10,
                // 13, 16 and on for patient 1) and the payments need this list to link to them.
                Charges.push_back(Charge);
            }
            for (int K = 0; K < 10; ++K) {
                const int Pay = ++ID;
                // The first eight payments go to the five visits and three of the misc charges.
                // The last two get link 0, which the unapplied sum looks for.
                const bool Unapplied = K >= 8;
                Run(Payment, {Pay, Today.Value() - K * 9, K % 2 ? "I" : "S", Hundred / 10});
                // The transaction carries the payment as a negative amount and points to the
                // Payments row through DetailID, here the same id.
                Run(Trans, {Pay, "P", P, Today.Value() - K * 9, -Hundred / 10,
                            Unapplied ? 0 : Charges[size_t(K)], Pay});
            }
        }
    }
};

// Built by the first benchmark that calls it, ahead of its timed loop, so the seeding is in no
// figure.
TBench &Bench() {
    static TBench Instance;
    return Instance;
}

// Call it after the loop, when the iterations are counted. Rate and invert together give time
// divided by patients: 20 seconds for one pass over 10,000 patients show as 2 ms.
void PerPatient(benchmark::State &State) {
    State.SetItemsProcessed(State.iterations() * PatientCount());
    State.counters["per_patient"] = benchmark::Counter(
        double(PatientCount()) * double(State.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

void BM_BalancesThroughClient(benchmark::State &State) {
    // Called for its effect: the globals must be set before the accounting object is made.
    Bench();
    std::vector<TUpdatePatientBalance> List;
    for (int P = 1; P <= PatientCount(); ++P)
        List.push_back({P});
    TAccounting Accounting;
    Accounting.UseProgressWindow = false;
    for (auto _ : State)
        Accounting.UpdatePatientBalances(List);
    PerPatient(State);
}

void BM_AgingThroughClient(benchmark::State &State) {
    Bench();
    TAging Aging;
    // Must be the day of the seed, or the buckets would differ from those of the direct benchmark.
    Aging.SetToday(Today);
    for (auto _ : State)
        for (int P = 1; P <= PatientCount(); ++P) {
            Aging.GetAging(P, 0, false);
            benchmark::DoNotOptimize(Aging.Patient());
        }
    PerPatient(State);
}

// -- the same statements on SQLite ------------------------------------------------------------

class TDirect {
public:
    explicit TDirect(const QString &File) {
        // Without the create flag a wrong path fails here instead of leaving a new, empty
        // database.
        if (sqlite3_open_v2(QFile::encodeName(File).constData(), &FDb, SQLITE_OPEN_READWRITE,
                            nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open the database");
        // Waits up to ten seconds for a lock held by another connection to the file, such as the
        // server's.
        sqlite3_busy_timeout(FDb, 10000);
    }
    ~TDirect() {
        // Statements go first: sqlite3_close refuses to close a connection that still has some.
        for (sqlite3_stmt *Statement : FStatements)
            sqlite3_finalize(Statement);
        sqlite3_close(FDb);
    }
    // The statement stays owned by this object, so callers must not finalize it or use it after
    // the object is gone.
    sqlite3_stmt *Prepare(const char *Sql) {
        sqlite3_stmt *Statement = nullptr;
        if (sqlite3_prepare_v2(FDb, Sql, -1, &Statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(FDb));
        FStatements.push_back(Statement);
        return Statement;
    }
    void Exec(const char *Sql) {
        if (sqlite3_exec(FDb, Sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(FDb));
    }
    // Steps the statement, bound with the integers, through its rows, each handed to Row.
    template <class F>
    void Each(sqlite3_stmt *Statement, std::initializer_list<qint64> Values, F &&Row) {
        // A statement that has been stepped takes no new values until it is reset. The reset keeps
        // old values, so pass one for each parameter.
        sqlite3_reset(Statement);
        int At = 1;
        for (qint64 Value : Values)
            sqlite3_bind_int64(Statement, At++, Value);
        while (sqlite3_step(Statement) == SQLITE_ROW)
            Row(Statement);
    }

private:
    sqlite3 *FDb = nullptr;
    std::vector<sqlite3_stmt *> FStatements;
};

void BM_BalancesDirectSQLite(benchmark::State &State) {
    TDirect Db(Bench().Session.File);
    sqlite3_stmt *Responsible =
        Db.Prepare("SELECT ResponsiblePatientID FROM Patients WHERE PatientID = ?1");
    // Payments have no TranPaid row in the seed, so the join leaves only charges. A patient
    // without charges gives no row at all, and his sums stay 0.
    sqlite3_stmt *Owed = Db.Prepare(
        "SELECT TRANS.PATIENTID, Sum(TRANPAID.PATIENTOWES), Sum(TRANPAID.INSURANCEOWES), "
        "Sum(TRANPAID.EMPLOYEROWES) FROM TRANS INNER JOIN TRANPAID ON TRANS.TRANSACTIONID = "
        "TRANPAID.TRANSACTIONID WHERE POSTSTATUS = 'P' AND PATIENTID = ?1 GROUP BY "
        "TRANS.PATIENTID");
    // Without a GROUP BY this gives one row even when nothing matches; its null sum then reads as
    // 0.
    sqlite3_stmt *Unapplied =
        Db.Prepare("SELECT Sum(TRANSACTIONAMOUNT) FROM TRANS WHERE PATIENTID = ?1 AND "
                   "LINKEDTRANSACTIONID = 0 AND TRANSACTIONTYPE = 'P'");
    sqlite3_stmt *LastVisit =
        Db.Prepare("SELECT TransactionDate FROM Trans WHERE TRANSACTIONTYPE = 'V' AND PATIENTID "
                   "= ?1 ORDER BY TransactionDate DESC LIMIT 1");
    sqlite3_stmt *LastPayment =
        Db.Prepare("SELECT TransactionDate FROM Trans INNER JOIN PAYMENTS ON (TRANS.DETAILID = "
                   "PAYMENTS.PAYMENTID) AND (TRANS.TRANSACTIONTYPE = 'P') WHERE "
                   "TRANS.TRANSACTIONTYPE = 'P' AND TRANS.PATIENTID = ?1 AND "
                   "PAYMENTS.PAYMENTTYPE <> 'I' ORDER BY TransactionDate DESC LIMIT 1");
    // The type is bound as a character code, 80 for 'P', and char() turns it back into text for
    // the comparison.
    sqlite3_stmt *Exists = Db.Prepare(
        "SELECT Count(BALANCE) FROM BALANCE WHERE BALANCETYPE = char(?2) AND PatientID = ?1");
    // Finds the members by the responsible patient, and also that patient himself when his own
    // field is 0.
    sqlite3_stmt *Family = Db.Prepare(
        "SELECT BALANCE.PATIENTID, BALANCE.BALANCE, BALANCE.BALANCEINS, "
        "BALANCE.EMPLOYERBALANCE, BALANCE.LASTVISITDATE, BALANCE.LASTPATIENTPAYMENTDATE FROM "
        "BALANCE INNER JOIN PATIENTS ON BALANCE.PATIENTID = PATIENTS.PATIENTID WHERE "
        "BALANCE.BALANCETYPE = 'P' AND ((PATIENTS.RESPONSIBLEPATIENTID = ?1) OR "
        "(PATIENTS.RESPONSIBLEPATIENTID = 0 AND PATIENTS.PATIENTID = ?1))");
    sqlite3_stmt *Write = Db.Prepare(
        "INSERT OR REPLACE INTO BALANCE (PATIENTID, BALANCETYPE, BALANCE, BALANCEINS, "
        "EMPLOYERBALANCE, LASTVISITDATE, LASTPATIENTPAYMENTDATE) VALUES (?1, ?2, ?3, ?4, ?5, "
        "?6, ?7)");
    auto Store = [&](qint64 Patient, const char *Type, qint64 Balance, qint64 Ins, qint64 Emp,
                     double Visit, double Payment) {
        sqlite3_reset(Write);
        sqlite3_bind_int64(Write, 1, Patient);
        // The literals passed as Type outlive the statement, so SQLite need not copy them.
        sqlite3_bind_text(Write, 2, Type, 1, SQLITE_STATIC);
        sqlite3_bind_int64(Write, 3, Balance);
        sqlite3_bind_int64(Write, 4, Ins);
        sqlite3_bind_int64(Write, 5, Emp);
        // A date of 0 means none was found and is stored as null, which the family query later
        // reads as 0 again.
        Visit > 0 ? sqlite3_bind_double(Write, 6, Visit) : sqlite3_bind_null(Write, 6);
        Payment > 0 ? sqlite3_bind_double(Write, 7, Payment) : sqlite3_bind_null(Write, 7);
        sqlite3_step(Write);
    };
    for (auto _ : State) {
        // One transaction holds the whole pass, and IMMEDIATE takes the write lock before the
        // first read.
        Db.Exec("BEGIN IMMEDIATE");
        for (int X = 1; X <= PatientCount(); ++X) {
            qint64 R = 0, P = 0, I = 0, E = 0;
            double Visit = 0, Payment = 0;
            Db.Each(Responsible, {X}, [&](sqlite3_stmt *S) { R = sqlite3_column_int64(S, 0); });
            // A patient with no responsible patient counts as his own family head.
            R = R == 0 ? X : R;
            Db.Each(Owed, {X}, [&](sqlite3_stmt *S) {
                P = sqlite3_column_int64(S, 1);
                I = sqlite3_column_int64(S, 2);
                E = sqlite3_column_int64(S, 3);
            });
            // Unapplied payments are negative and lower the patient's share: 10 * 50 - 20 = 480.
            Db.Each(Unapplied, {X}, [&](sqlite3_stmt *S) { P += sqlite3_column_int64(S, 0); });
            Db.Each(LastVisit, {X}, [&](sqlite3_stmt *S) { Visit = sqlite3_column_double(S, 0); });
            Db.Each(LastPayment, {X},
                    [&](sqlite3_stmt *S) { Payment = sqlite3_column_double(S, 0); });
            Db.Each(Exists, {X, 'P'}, [](sqlite3_stmt *S) { benchmark::DoNotOptimize(S); });
            // With 500 owed by the insurance the balance is 480 + 500 + 0 = 980. It must be stored
            // before the family query below, which adds up these rows.
            Store(X, "P", P + I + E, P + E, E, Visit, Payment);
            qint64 FB = 0, FI = 0, FE = 0;
            double FV = 0, FP = 0;
            // Runs again for every member, so the family row is complete after the last one: 4 *
            // 980 = 3920.
            Db.Each(Family, {R}, [&](sqlite3_stmt *S) {
                FB += sqlite3_column_int64(S, 1);
                FI += sqlite3_column_int64(S, 2);
                FE += sqlite3_column_int64(S, 3);
                FV = std::max(FV, sqlite3_column_double(S, 4));
                FP = std::max(FP, sqlite3_column_double(S, 5));
            });
            Db.Each(Exists, {R, 'F'}, [](sqlite3_stmt *S) { benchmark::DoNotOptimize(S); });
            Store(R, "F", FB, FI, FE, FV, FP);
        }
        Db.Exec("COMMIT");
    }
    PerPatient(State);
}

void BM_AgingDirectSQLite(benchmark::State &State) {
    TDirect Db(Bench().Session.File);
    sqlite3_stmt *Charges = Db.Prepare(
        "SELECT Trans.TransactionID, Trans.TransactionDate, Trans.TransactionType, "
        "TranPaid.InsuranceOwes, TranPaid.PatientOwes, TranPaid.EmployerOwes FROM Trans INNER "
        "JOIN TranPaid ON Trans.TransactionID = TranPaid.TransactionID WHERE Trans.PatientID = "
        "?1 AND PostStatus = 'P' AND (Trans.TransactionType = 'V' OR Trans.TransactionType = "
        "'B')");
    sqlite3_stmt *Lines = Db.Prepare(
        "SELECT SubTrans.SubTransactionDate, SubTPaid.PatientOwes, SubTPaid.InsuranceOwes, "
        "SubTPaid.EmployerOwes, SubTPaid.AgingDate FROM SubTrans INNER JOIN SubTPaid ON "
        "SubTrans.SubTransactionID = SubTPaid.SubTransactionID WHERE TransactionID = ?1");
    for (auto _ : State)
        for (int X = 1; X <= PatientCount(); ++X) {
            // Three shares (patient, insurance, employer) of five buckets each: insurance in
            // bucket 2 is at 1 * 5 + 2 = 7. A negative bucket is left out of the sums.
            std::array<qint64, 15> Buckets{};
            auto Age = [&](int Share, qint64 Amount, double When) {
                const int Bucket = TAging::BucketOf(TDateTime(When), Today);
                if (Bucket >= 0)
                    Buckets[size_t(Share * 5 + Bucket)] += Amount;
            };
            std::vector<qint64> Visits;
            Db.Each(Charges, {X}, [&](sqlite3_stmt *S) {
                const char Type = *reinterpret_cast<const char *>(sqlite3_column_text(S, 2));
                // Visits are only noted here. Their money is aged by line below, and adding the
                // visit's totals too would count it twice.
                if (Type == 'V') {
                    Visits.push_back(sqlite3_column_int64(S, 0));
                    return;
                }
                const double When = sqlite3_column_double(S, 1);
                Age(0, sqlite3_column_int64(S, 4), When);
                Age(1, sqlite3_column_int64(S, 3), When);
                Age(2, sqlite3_column_int64(S, 5), When);
            });
            for (qint64 Visit : Visits)
                Db.Each(Lines, {Visit}, [&](sqlite3_stmt *S) {
                    const double When = sqlite3_column_double(S, 0);
                    // The patient's share ages from the line's AgingDate, in the seed three days
                    // after the line's date, which the other two shares use.
                    Age(0, sqlite3_column_int64(S, 1), sqlite3_column_double(S, 4));
                    Age(1, sqlite3_column_int64(S, 2), When);
                    Age(2, sqlite3_column_int64(S, 3), When);
                });
            benchmark::DoNotOptimize(Buckets);
        }
    PerPatient(State);
}

} // namespace

// Real time is measured because waiting for the server uses no CPU time here. The count is fixed,
// so the library does not repeat the long pass to find one.
BENCHMARK(BM_BalancesThroughClient)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_BalancesDirectSQLite)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_AgingThroughClient)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_AgingDirectSQLite)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
