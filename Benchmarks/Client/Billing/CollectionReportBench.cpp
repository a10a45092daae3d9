// The Collection report by patient balance over 20,000 owed charges (4,000 patients in 1,000
// families, each charge with a claim, a filing and a payment), through the client's selection
// against KVLocalServer over loopback TCP, beside one GROUP BY of the same family totals run by
// the sqlite3 program on the same file in the same run. The two sets of totals must agree to
// the cent.

#include "uCollectionReport.h"
#include "uCollectionReportLayouts.h"

#include "uZOLTGlobals.h"

#include "BenchSession.h"
#include "ServerKeyGlobals.h"
#include "Sqlite3Cli.h"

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

// Patients times ChargesEach gives the 20,000 used for the itemized row check and for the items
// per second.
constexpr int Patients = 4000;
constexpr int ChargesEach = 5;
const TDateTime FirstDay = EncodeDate(2023, 1, 1);

// Globals must outlive its use through SetZOLTGlobals, which is given its address. The destructor
// therefore clears the pointer before the members go.
struct TBench {
    TBenchSession Session{
        "KVCollectionReportBench", [](QSqlDatabase &Db) { Fill(Db); }, {600000, true, true}};
    TBareTestGlobals Globals;

    TBench() { SetZOLTGlobals(&Globals); }
    ~TBench() { SetZOLTGlobals(nullptr); }

    // Each statement is prepared once and bound again for each row. With seven inserts per charge
    // this makes 140,000, plus 4,000 patients and 200 batches.
    static void Fill(QSqlDatabase &Db) {
        QSqlQuery Patient(Db), Trans(Db), Paid(Db), Claim(Db), Payment(Db), Batch(Db), Filed(Db);
        Patient.prepare("INSERT INTO Patients (PatientID, FirstName, LastName, "
                        "ResponsiblePatientID) VALUES (?, ?, 'Bench', ?)");
        Trans.prepare("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                      "TransactionDate, TransactionAmount, LinkedTransactionID, DetailID, "
                      "DoctorID, PostStatus) VALUES (?, ?, ?, ?, ?, ?, ?, 1, 'P')");
        Paid.prepare("INSERT INTO TranPaid (TransactionID, PatientOwes, InsuranceOwes) VALUES "
                     "(?, ?, ?)");
        Claim.prepare("INSERT INTO PatClaim (PatientClaimID, InsuranceOrderID, ClaimStatus) "
                      "VALUES (?, 1, 'S')");
        Payment.prepare("INSERT INTO Payments (PaymentID, PaymentDate, PaymentType, "
                        "PaymentAmount) VALUES (?, ?, ?, ?)");
        Batch.prepare("INSERT INTO BillHist (BillingHistoryID, BillingHistoryDate, "
                      "BillingHistoryTime, BillingHistoryType) VALUES (?, ?, 0.5, ?)");
        Filed.prepare("INSERT INTO BillHDt (BillingHistoryDetailID, BillingHistoryID, PatientID, "
                      "TransactionID) VALUES (?, ?, ?, ?)");
        // Amounts are stored as whole numbers with four implied decimals, so a cent is 100 and
        // 12000 * Cent is 1,200,000, or 120.00. The sqlite3 query divides by 10000.0 for the same
        // reason.
        const qint64 Cent = Currency::FromRaw(100).Raw();
        // One batch a day from FirstDay, alternating types P and E. The ids are numbers padded
        // with zeros to 32 characters, and the filing rows below must build theirs the same way to
        // match.
        for (int B = 0; B < 200; ++B)
            BenchSqlExec(Batch, {QStringLiteral("%1").arg(B, 32, 10, QLatin1Char('0')),
                                 FirstDay.Value() + B, B % 2 ? "E" : "P"});
        // Charges, claims and payments share this counter because each of them also becomes a
        // Trans row. The first charge gets 100001, its claim 100002, its payment 100003, and the
        // next charge 100004.
        int ID = 100000;
        for (int P = 0; P < Patients; ++P) {
            const int PatientID = 100000 + P;
            // Integer division makes families of four: for P = 6, 6 / 4 * 4 is 4, so patient
            // 100006 answers to 100004. The first patient of each family is responsible for
            // himself.
            BenchSqlExec(Patient, {PatientID, QStringLiteral("P%1").arg(P), 100000 + P / 4 * 4});
            for (int C = 0; C < ChargesEach; ++C) {
                const int Charge = ++ID;
                // Spreads the charges over 500 days. For P = 100 and C = 2 this is (700 + 62) %
                // 500, day 262 after FirstDay.
                const double When = FirstDay.Value() + (P * 7 + C * 31) % 500;
                BenchSqlExec(
                    Trans, {Charge, C == 4 ? "B" : "V", PatientID, When, 12000 * Cent, 0, Charge});
                // The patient owes 10.00 to 16.99 per charge, never zero, so the query's
                // PatientOwes > 0 keeps each charge. Insurance owes 25.00 on the second and
                // fourth. Together that is 267,400.00 for patients and 200,000.00 for insurance.
                BenchSqlExec(Paid, {Charge, (1000 + P % 700) * Cent, (C % 2) * 2500 * Cent});
                const int ClaimID = ++ID;
                BenchSqlExec(Claim, {ClaimID});
                BenchSqlExec(Trans,
                             {ClaimID, "I", PatientID, When + 1, -9000 * Cent, Charge, ClaimID});
                const int PaymentID = ++ID;
                BenchSqlExec(Payment, {PaymentID, When + 20, C % 2 ? "I" : "H", 2000 * Cent});
                BenchSqlExec(
                    Trans, {PaymentID, "P", PatientID, When + 20, -2000 * Cent, Charge, PaymentID});
                // The remainder keeps the batch number within the 200 made above: P = 198 and C =
                // 4 give batch 2. The row's own id is the padded charge id, which is unique.
                BenchSqlExec(Filed,
                             {QStringLiteral("%1").arg(Charge, 32, 10, QLatin1Char('0')),
                              QStringLiteral("%1").arg((P + C) % 200, 32, 10, QLatin1Char('0')),
                              PatientID, Charge});
            }
        }
    }
};

TBench &Bench() {
    static TBench Instance;
    return Instance;
}

// "<families> <patient owed> <insurance owed>" over all families.
QString &ClientTotals() {
    // Carries the first benchmark's result to the second. It stays empty when a filter leaves the
    // first one out, and the comparison is then not made.
    static QString Totals;
    return Totals;
}

void BM_CollectionByPatientThroughClient(benchmark::State &State) {
    // Called for its effect: it builds the database and sets the globals before the timing starts.
    Bench();
    QString Totals;
    for (auto _ : State) {
        TfrmCollectionReportByPatientBalance Report(nullptr);
        TCollectionCriteria Criteria;
        if (TCollectionReportSelection::Fill(Criteria, Report, {}) !=
            TCollectionReportSelection::TResult::Filled) {
            State.SkipWithError("nothing selected");
            return;
        }
        // Currency adds in exact decimal steps, so summing 1,000 families brings in no rounding
        // that could spoil the comparison to the cent.
        Currency Pat;
        Currency Ins;
        TMemDataSet &Families = *Report.cdsFamily;
        for (Families.First(); !Families.Eof(); Families.Next()) {
            Pat += Families.FieldByName(QStringLiteral("FamilyPatBalance"))->AsCurrency();
            Ins += Families.FieldByName(QStringLiteral("FamilyInsBalance"))->AsCurrency();
        }
        // Two decimals, as in the query's printf, because the two results are compared as text.
        Totals = QStringLiteral("%1 %2 %3")
                     .arg(Families.RecordCount())
                     .arg(Pat.ToString(2), Ins.ToString(2));
        if (Report.cdsTransaction->RecordCount() != Patients * ChargesEach)
            State.SkipWithError("a charge is missing from the itemized rows");
    }
    ClientTotals() = Totals;
    State.SetLabel(Totals.toStdString());
    State.SetItemsProcessed(State.iterations() * Patients * ChargesEach);
}

// The same families' totals in one GROUP BY of the sqlite3 program on the same file.
void BM_CollectionFamilyTotalsSqlite3Cli(benchmark::State &State) {
    Bench();
    const QString Program = Sqlite3ProgramOrSkip(State);
    if (Program.isEmpty())
        return;
    // The inner query groups by the responsible patient, or by the patient himself where none is
    // set. MAX with two arguments is SQLite's larger-of function, so a negative share counts as 0.
    // Claim and payment rows fall out through TransactionType.
    const QString Sql = QStringLiteral(
        "SELECT COUNT(*), printf('%.2f', SUM(Pat) / 10000.0), printf('%.2f', SUM(Ins) / "
        "10000.0) FROM (SELECT CASE WHEN IFNULL(x.ResponsiblePatientID, 0) > 0 THEN "
        "x.ResponsiblePatientID ELSE x.PatientID END AS Family, SUM(MAX(p.PatientOwes, 0)) AS "
        "Pat, SUM(MAX(p.InsuranceOwes, 0)) AS Ins FROM Trans t JOIN TranPaid p ON "
        "p.TransactionID = t.TransactionID JOIN Patients x ON x.PatientID = t.PatientID WHERE "
        "t.TransactionType IN ('V', 'B') AND t.PostStatus = 'P' AND p.PatientOwes > 0 GROUP BY "
        "Family);");
    QString Totals;
    for (auto _ : State) {
        QStringList Lines;
        const QString Error = RunSqlite3(Program, Bench().Session.File, Sql, Lines);
        // The outer query has no GROUP BY and so yields exactly one row; another number of lines
        // counts as a failure.
        if (!Error.isEmpty() || Lines.size() != 1) {
            State.SkipWithError(qPrintable(Error));
            return;
        }
        // The columns come separated by "=". With spaces instead, "1000=267400.00=200000.00" takes
        // the form that the client benchmark stored.
        Totals = Lines.first().replace(u'=', u' ');
    }
    State.SetLabel(Totals.toStdString());
    if (!ClientTotals().isEmpty() && Totals != ClientTotals())
        State.SkipWithError("the GROUP BY's totals differ from the client's");
    State.SetItemsProcessed(State.iterations() * Patients * ChargesEach);
}

} // namespace

// Registered before the sqlite3 benchmark, because that one compares its totals with what this one
// leaves in ClientTotals().
BENCHMARK(BM_CollectionByPatientThroughClient)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_CollectionFamilyTotalsSqlite3Cli)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
