// The "Balance Aging" data-mining criterion over 20,000 patients with 200,000 owed lines,
// through the client's code and the legacy back end against KVLocalServer over loopback TCP,
// beside one statement run by the sqlite3 program on the same file in the same run that works
// out the same 91+ day patient buckets. The two must select the same patients.

#include "uDataMiningAging.h"
#include "uZOLTForm.h"

#include "uZOLTGlobals.h"

#include "BenchSession.h"
#include "Sqlite3Cli.h"
#include "ServerKeyGlobals.h"

#include "RTL/DateTime.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Runs a patient selection through the client's aging form and checks it against a single SQL
// statement. Fill gives each patient a stored balance and ten lines of varied age and debtor, so
// that some patients have old debt and some have none. The client benchmark stores the sorted IDs
// it selected in ClientPatients(), and the sqlite3 benchmark compares its own list with them. Ages
// count back from the current date, both when the rows are written and when the statement's cutoff
// is worked out.
constexpr int Patients = 20000;
constexpr int LinesPerPatient = 10;
constexpr int FirstPatient = 300000;

struct TBench {
    TBenchSession Session{
        "KVBalanceAgingBench", [](QSqlDatabase &Db) { Fill(Db); }, {600000, true, true}};
    TBareTestGlobals Globals;

    TBench() { SetZOLTGlobals(&Globals); }
    // Removes the global pointer while Globals is still alive.
    ~TBench() { SetZOLTGlobals(nullptr); }

    static void Fill(QSqlDatabase &Db) {
        // The form is given no date to work from, so the rows are dated relative to the real day,
        // at midnight.
        const double Today = std::floor(Date().Value());
        QSqlQuery Patient(Db), Balance(Db), Trans(Db), Paid(Db), Line(Db), Owed(Db);
        Patient.prepare("INSERT INTO Patients (PatientID, FirstName, LastName, "
                        "ResponsiblePatientID) VALUES (?, 'Bench', ?, 0)");
        Balance.prepare("INSERT INTO Balance (PatientID, BalanceType, Balance) VALUES (?, 'P', ?)");
        Trans.prepare("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                      "TransactionDate, DetailID, TransactionAmount, PostStatus) VALUES (?, 'V', "
                      "?, ?, ?, 0, 'P')");
        // The charge's own total is 0; what the patient owes is recorded on the lines.
        Paid.prepare("INSERT INTO TranPaid (TransactionID, PatientOwes) VALUES (?, 0)");
        Line.prepare("INSERT INTO SubTrans (SubTransactionID, TransactionID, TransactionType, "
                     "SubTransactionDate) VALUES (?, ?, 'V', ?)");
        Owed.prepare("INSERT INTO SubTPaid (SubTransactionID, PatientOwes, InsuranceOwes, "
                     "AgingDate) VALUES (?, ?, ?, ?)");
        int LineID = 3000000;
        for (int P = 0; P < Patients; ++P) {
            const int ID = FirstPatient + P;
            BenchSqlExec(Patient, {ID, QStringLiteral("Patient %1").arg(P)});
            // One in ten has nothing owed by the stored total and is never examined.
            BenchSqlExec(Balance, {ID, P % 10 == 0 ? 0 : 10000 * (1 + P % 97)});
            const int TransID = 3000000 + P;
            BenchSqlExec(Trans, {TransID, ID, Today - P % 200, TransID});
            BenchSqlExec(Paid, {TransID});
            for (int L = 0; L < LinesPerPatient; ++L, ++LineID) {
                // For every third patient ages stay below 90, so none of the lines is overdue. For
                // the others they reach up to 239 days. Patient P = 1 has lines aged 7, 20, 33 and
                // so on up to 124 days.
                const int Age = (P * 7 + L * 13) % (P % 3 == 0 ? 90 : 240);
                // Some lines the insurance owes, some a credit, the rest the patient.
                const int Patient = L % 4 == 0 ? 0 : L % 7 == 0 ? -5000 : 2500 * (1 + L);
                const int Insurance = L % 4 == 0 ? 40000 : 0;
                BenchSqlExec(Line, {LineID, TransID, Today - Age});
                BenchSqlExec(Owed, {LineID, Patient, Insurance, Today - Age});
            }
        }
    }
};

TBench &Bench() {
    static TBench Instance;
    return Instance;
}

QString &ClientPatients() {
    static QString Patients;
    return Patients;
}

void BM_BalanceAgingThroughClient(benchmark::State &State) {
    Bench();
    QList<int> IDs;
    int Examined = 0;
    for (auto _ : State) {
        // Each pass creates its own form, and the pointer deletes it at the end of the pass, so
        // both are part of the time.
        const std::unique_ptr<TfrmDataMiningAging> Form(
            TfrmZOLTForm::Create<TfrmDataMiningAging>(nullptr));
        TDataMiningResultList Results;
        Examined = Form->Mine(&Results, QString());
        // Drops the previous pass's IDs, which would otherwise appear several times in the
        // compared text.
        IDs.clear();
        for (int I = 0; I < Results.Count(); ++I)
            IDs << Results.Items(I)->PatientID;
    }
    // The statement returns its patients by ascending ID, so the client's must be brought into the
    // same order before the texts are compared.
    std::sort(IDs.begin(), IDs.end());
    QStringList Text;
    for (int ID : IDs)
        Text << QString::number(ID);
    ClientPatients() = Text.join(u' ');
    State.SetLabel(
        QStringLiteral("%1 examined, %2 selected").arg(Examined).arg(IDs.size()).toStdString());
    State.SetItemsProcessed(State.iterations() * Patients * LinesPerPatient);
}

void BM_BalanceAgingSqlite3Cli(benchmark::State &State) {
    Bench();
    const QString Program = Sqlite3ProgramOrSkip(State);
    if (Program.isEmpty())
        return;
    // The statement tests for dates earlier than this, so a line of exactly 90 days is not overdue
    // and one of 91 days is.
    const double Cutoff = std::floor(Date().Value()) - 90;
    // A patient without overdue lines has no row in Sums. The LEFT JOIN keeps that patient and
    // COALESCE turns the missing sum into 0, which passes the test; without them these patients
    // would vanish. UNION ALL keeps equal amounts of one patient apart, where UNION would count
    // them once. A missing date counts as overdue.
    const QString Sql =
        QStringLiteral(
            "WITH Overdue AS (SELECT t.PatientID AS ID, st.PatientOwes AS Owed FROM Trans t JOIN "
            "TranPaid tp ON tp.TransactionID = t.TransactionID JOIN SubTrans s ON s.TransactionID "
            "= t.TransactionID JOIN SubTPaid st ON "
            "st.SubTransactionID = s.SubTransactionID WHERE t.PostStatus = 'P' AND "
            "t.TransactionType = 'V' AND st.PatientOwes <> 0 AND (st.AgingDate IS NULL OR "
            "st.AgingDate < %1) UNION ALL SELECT t.PatientID, tp.PatientOwes FROM Trans t JOIN "
            "TranPaid tp ON tp.TransactionID = t.TransactionID WHERE t.PostStatus = 'P' AND "
            "t.TransactionType = 'B' AND tp.PatientOwes <> 0 AND (t.TransactionDate IS NULL OR "
            "t.TransactionDate < %1)), Sums AS (SELECT ID, SUM(Owed) AS Owed FROM Overdue GROUP "
            "BY ID) SELECT p.PatientID FROM Patients p JOIN Balance b ON b.PatientID = "
            "p.PatientID LEFT JOIN Sums ON Sums.ID = p.PatientID WHERE b.BalanceType = 'P' AND "
            "b.Balance > 0 AND COALESCE(Sums.Owed, 0) <= 0 ORDER BY 1;")
            .arg(Cutoff, 0, 'f', 1);
    QStringList IDs;
    for (auto _ : State) {
        if (const QString Error = RunSqlite3(Program, Bench().Session.File, Sql, IDs);
            !Error.isEmpty()) {
            State.SkipWithError(Error.toStdString().c_str());
            break;
        }
    }
    State.SetLabel(QStringLiteral("%1 selected").arg(IDs.size()).toStdString());
    // Checks the patients themselves and not just their number, but only when the client benchmark
    // has left a list.
    if (!ClientPatients().isEmpty() && IDs.join(u' ') != ClientPatients())
        State.SkipWithError("the statement selects other patients than the client");
    State.SetItemsProcessed(State.iterations() * Patients * LinesPerPatient);
}

} // namespace

// Comes first so that its list is ready for the comparison.
BENCHMARK(BM_BalanceAgingThroughClient)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(BM_BalanceAgingSqlite3Cli)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
