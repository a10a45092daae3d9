// Visits per Insurance over 30,000 visits of 600 patients, through the client's code and the
// legacy back end against KVLocalServer over loopback TCP, beside one query run by the sqlite3
// program on the same file in the same run that joins each visit to the primary policy in
// effect on its date and groups by company. The two must agree on every count and sum.

#include "uVisitsPerInsurance.h"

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

// The client's report and one grouped query count visits and charges per insurance company, and
// the results are compared as text. Bench() fills the database once, ahead of either timed loop.
// The client benchmark is registered first and leaves its rows, sorted by InsuranceID, in
// ClientRows; the sqlite3 one sorts by the same key and reports an error on a difference. For that
// to work both sides must write a row alike, including the two decimals of the charges.
constexpr int Visits = 30000;
constexpr int Patients = 600;
const TDateTime FirstDay = EncodeDate(2020, 1, 1);

struct TBench {
    TBenchSession Session{
        "KVVisitsPerInsuranceBench", [](QSqlDatabase &Db) { Fill(Db); }, {600000, true, true}};
    TBareTestGlobals Globals;

    TBench() { SetZOLTGlobals(&Globals); }
    // Clears the registered pointer while Globals is still alive, as members are destroyed only
    // after this body.
    ~TBench() { SetZOLTGlobals(nullptr); }

    // Each patient: every seventh none, every eleventh only a secondary policy, the rest a
    // primary one of five companies, changed to another company half way (two periods).
    static void Fill(QSqlDatabase &Db) {
        QSqlQuery Policy(Db);
        Policy.prepare("INSERT INTO PatIns (PatientInsuranceID, PatientID, InsuranceID) VALUES "
                       "(?, ?, ?)");
        QSqlQuery Period(Db);
        Period.prepare("INSERT INTO PatInsHi (PatientInsuranceHistoryID, PatientID, StartDate, "
                       "EndDate) VALUES (?, ?, ?, ?)");
        QSqlQuery Link(Db);
        Link.prepare("INSERT INTO PatInsLi (PatientInsuranceLinkID, PatientInsuranceHistoryID, "
                     "PatientInsuranceID, OrderID) VALUES (?, ?, ?, ?)");
        // Visits cover days 0 to 1499, so 750 splits them evenly. The first period ends on the day
        // before Half and the second starts on Half with no end, so a visit date falls into
        // exactly one of them.
        const double Half = FirstDay.Value() + 750;
        for (int P = 0; P < Patients; ++P) {
            const int Patient = 100000 + P;
            if (P % 7 == 0)
                continue;
            // Two keys a patient, with P * 2 keeping neighbours apart. For P = 8 they are 100016
            // and 100017, with companies 1 + 8 % 5 = 4 and 1 + 10 % 5 = 1; the shift by 2 modulo 5
            // makes the two companies differ.
            const int Key = 100000 + P * 2;
            BenchSqlExec(Policy, {Key, Patient, 1 + P % 5});
            BenchSqlExec(Policy, {Key + 1, Patient, 1 + (P + 2) % 5});
            BenchSqlExec(Period, {Key, Patient, FirstDay.Value() - 400, Half - 1});
            BenchSqlExec(Period, {Key + 1, Patient, Half, QVariant()});
            // Order 2 leaves the patient without a primary policy, so the query counts these
            // visits together with those of patients who have none.
            const int Order = P % 11 == 0 ? 2 : 1;
            // Policy, period and link share one key, so the first link joins the first policy to
            // the first period, and the next line does the same for the second.
            BenchSqlExec(Link, {Key, Key, Key, Order});
            BenchSqlExec(Link, {Key + 1, Key + 1, Key + 1, Order});
        }
        QSqlQuery Visit(Db);
        Visit.prepare("INSERT INTO Visits (VisitID, PatientID, VisitStartDate) VALUES (?, ?, ?)");
        QSqlQuery Trans(Db);
        Trans.prepare("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                      "TransactionDate, TransactionAmount, LinkedTransactionID, DetailID, "
                      "DoctorID, LocationID, PostStatus) VALUES (?, 'V', ?, ?, ?, 0, ?, 1, 1, "
                      "'P')");
        for (int I = 0; I < Visits; ++I) {
            const int ID = 300000 + I;
            // 7 and 600 have no common factor, so the patients take turns evenly, 50 visits each.
            const int Patient = 100000 + (I * 7) % Patients;
            const double Day = FirstDay.Value() + I % 1500;
            BenchSqlExec(Visit, {ID, Patient, Day});
            // The charge is stored with four implied decimals: 50 to 249 units, written as 500000
            // to 2490000.
            BenchSqlExec(Trans, {ID, Patient, Day, 10000 * (50 + I % 200), ID});
        }
    }
};

TBench &Bench() {
    static TBench Instance;
    return Instance;
}

// Empty if the client benchmark has not completed, which turns the comparison off.
QString &ClientRows() {
    static QString Rows;
    return Rows;
}

void BM_VisitsPerInsuranceThroughClient(benchmark::State &State) {
    Bench();
    QStringList Rows;
    for (auto _ : State) {
        TfrmVisitsPerInsurance Report(nullptr);
        int Read = 0;
        if (!Report.Collect(TPeriodCriteria(), Read, {})) {
            State.SkipWithError("stopped");
            return;
        }
        // The comparison is of one joined text, so the rows need the order that ORDER BY K gives
        // the query.
        Report.cdsReport->SetIndexFieldNames(QStringLiteral("InsuranceID"));
        Rows.clear();
        TMemDataSet &Data = *Report.cdsReport;
        for (Data.First(); !Data.Eof(); Data.Next())
            Rows << Data.FieldByName(QStringLiteral("InsuranceID"))->AsString() + u'=' +
                        Data.FieldByName(QStringLiteral("NumVisits"))->AsString() + u'=' +
                        Data.FieldByName(QStringLiteral("Charges"))->AsCurrency().ToString(2);
    }
    ClientRows() = Rows.join(u' ');
    State.SetLabel(QStringLiteral("%1 companies").arg(Rows.size()).toStdString());
    State.SetItemsProcessed(State.iterations() * Visits);
}

void BM_VisitsPerInsuranceGroupBySqlite3Cli(benchmark::State &State) {
    Bench();
    const QString Program = Sqlite3ProgramOrSkip(State);
    if (Program.isEmpty())
        return;
    // The test for OrderID 1 stands in the join condition; in WHERE it would drop the visits
    // without a primary policy, which COALESCE instead gathers under -1. Of the visits Fill
    // writes, those are 133 patients * 50 = 6,650. Both period bounds are inclusive and a null
    // EndDate means still open. Because periods do not overlap, a visit joins one period and its
    // charge is summed once.
    const QString Sql = QStringLiteral(
        "SELECT COALESCE(I.InsuranceID, -1) AS K, COUNT(*), printf('%.2f', "
        "SUM(T.TransactionAmount) / 10000.0) FROM Trans T JOIN Visits V ON V.VisitID = "
        "T.DetailID LEFT JOIN PatInsHi H ON H.PatientID = T.PatientID AND H.StartDate <= "
        "T.TransactionDate AND (H.EndDate IS NULL OR H.EndDate >= T.TransactionDate) LEFT JOIN "
        "PatInsLi L ON L.PatientInsuranceHistoryID = H.PatientInsuranceHistoryID AND L.OrderID "
        "= 1 LEFT JOIN PatIns I ON I.PatientInsuranceID = L.PatientInsuranceID WHERE "
        "T.TransactionType = 'V' GROUP BY K ORDER BY K;");
    QStringList Rows;
    for (auto _ : State) {
        // Rows is filled by the call; a non-empty text is the error and ends the loop.
        if (const QString Error = RunSqlite3(Program, Bench().Session.File, Sql, Rows);
            !Error.isEmpty()) {
            State.SkipWithError(Error.toStdString().c_str());
            break;
        }
    }
    State.SetLabel(QStringLiteral("%1 companies").arg(Rows.size()).toStdString());
    if (!ClientRows().isEmpty() && Rows.join(u' ') != ClientRows())
        State.SkipWithError("the query's counts differ from the client's");
    State.SetItemsProcessed(State.iterations() * Visits);
}

} // namespace

// Has to stay ahead of the sqlite3 benchmark, which checks its rows against these.
BENCHMARK(BM_VisitsPerInsuranceThroughClient)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(BM_VisitsPerInsuranceGroupBySqlite3Cli)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
