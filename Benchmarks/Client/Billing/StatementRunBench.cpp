// A group statement run for 10,000 families with 150,000 transactions (each family: three owed
// charges before the period, five visits in it with a payment on each, two unapplied payments),
// through the builder and the legacy back end against KVLocalServer over loopback TCP, beside
// one statement of the sqlite3 program computing the same printed lines on the same file in the
// same run. The lines' count and total must agree.

#include "uStatementInclude.h"
#include "uStatementOptionsData.h"

#include "uZOLTGlobals.h"
#include "uZOLTMessageBox.h"

#include "KelButton.h"

#include "BenchClient.h"

#include "RTL/Currency.h"
#include "RTL/DateTime.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

// Two benchmarks time the same statement run over one shared database. The client one is
// registered first: it builds the statement, reads the count and sum of its lines back from
// StateDet and leaves them in BuilderLines. The sqlite3 one then computes that pair with its own
// query and reports an error on a difference. Both call Bench() ahead of their timed loop, so the
// fill is not timed. A change to the rows in Fill has to be followed in the query and in the
// factor 15 of the item counts.
constexpr int Families = 10000;
// Fill's SQL holds the same number as a literal for PatClass and Patients; if the two differ,
// neither side finds the families.
constexpr int ClassID = 7001;
const TDateTime Start = EncodeDate(2024, 6, 1);
const TDateTime End = EncodeDate(2024, 6, 30);

struct TBench : TBenchClient {
    // The lambda goes to the base constructor before TBench's own part exists, so Fill is static
    // and works with the connection alone.
    TBench()
        : TBenchClient("KVStatementRunBench", [](QSqlDatabase &Db) { Fill(Db); },
                       {600000, true, true}) {}

    // All 15 transactions of a family reach the statement. Their amounts come to 3 * 20 + 5 * 30 -
    // 5 * 10 - 2 * 5 = 150 units, so 10,000 families give 150,000 lines and 1,500,000 units,
    // summed in raw form.
    static void Fill(QSqlDatabase &Db) {
        QSqlQuery Patient(Db), Address(Db), Balance(Db), Trans(Db), Paid(Db), Visit(Db);
        Patient.prepare("INSERT INTO Patients (PatientID, FirstName, LastName, "
                        "ResponsiblePatientID, PatientClassID, MailingAddressID) VALUES (?, ?, "
                        "'Bench', 0, 7001, ?)");
        Address.prepare("INSERT INTO PatAddr (PatientAddressID, PatientID, Street, City, State, "
                        "Zipcode) VALUES (?, ?, '1 Bench Road', 'Springfield', 'IL', '62701')");
        Balance.prepare("INSERT INTO Balance (PatientID, BalanceType, Balance, BalanceIns, "
                        "EmployerBalance) VALUES (?, 'F', ?, ?, 0)");
        Trans.prepare("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                      "TransactionDate, TransactionAmount, LinkedTransactionID, DetailID, "
                      "DoctorID, PostStatus) VALUES (?, ?, ?, ?, ?, ?, ?, 1, 'P')");
        Paid.prepare("INSERT INTO TranPaid (TransactionID, PatientOwes, InsuranceOwes, "
                     "EmployerOwes) VALUES (?, ?, 0, 0)");
        Visit.prepare("INSERT INTO Visits (VisitID, VisitRespType, VisitPrivate) VALUES (?, 'I', "
                      "'F')");
        Db.exec("INSERT INTO PatClass (PatientClassID, PatientClassName) VALUES (7001, 'Bench')");
        // Amounts are bound straight into SQLite as raw integers, so each is a multiple of the raw
        // value of one unit.
        const qint64 One = Currency::FromInt64(1).Raw();
        int ID = 1000000;
        for (int F = 1; F <= Families; ++F) {
            const int PatientID = 1000000 + F;
            BenchSqlExec(Patient, {PatientID, QStringLiteral("F%1").arg(F, 5, 10, QLatin1Char('0')),
                                   PatientID});
            BenchSqlExec(Address, {PatientID, PatientID});
            // The query takes a family only if BalanceIns less EmployerBalance exceeds 100 raw; 60
            // units less 0 passes.
            BenchSqlExec(Balance, {PatientID, 90 * One, 60 * One});
            // Dated 40, 41 and 42 days before Start, these charges are picked up only because
            // their TranPaid row still owes 10.
            for (int C = 0; C < 3; ++C) {
                const int Charge = ++ID;
                BenchSqlExec(Trans,
                             {Charge, "V", PatientID, Start.Value() - 40 - C, 20 * One, 0, Charge});
                BenchSqlExec(Paid, {Charge, 10 * One});
                // The visit takes the charge's own ID, which Trans also holds as DetailID; the
                // query's join from charge to visit rests on that.
                BenchSqlExec(Visit, {Charge});
            }
            // V * 3 puts the visits on June 1, 4, 7, 10 and 13 and each payment on the day after,
            // all inside the period. The payment's LinkedTransactionID ties it to its charge.
            for (int V = 0; V < 5; ++V) {
                const int Charge = ++ID;
                BenchSqlExec(Trans,
                             {Charge, "V", PatientID, Start.Value() + V * 3, 30 * One, 0, Charge});
                BenchSqlExec(Paid, {Charge, 20 * One});
                BenchSqlExec(Visit, {Charge});
                const int Payment = ++ID;
                BenchSqlExec(Trans, {Payment, "P", PatientID, Start.Value() + V * 3 + 1, -10 * One,
                                     Charge, Payment});
            }
            // LinkedTransactionID 0 marks a payment as unapplied. The query tests no date on
            // these, so they count although they lie 100 days before Start.
            for (int U = 0; U < 2; ++U) {
                const int Payment = ++ID;
                BenchSqlExec(Trans,
                             {Payment, "P", PatientID, Start.Value() - 100, -5 * One, 0, Payment});
            }
        }
    }
};

// Built on the first call and shared by both benchmarks, so either can also run alone under a
// filter.
TBench &Bench() {
    static TBench Instance;
    return Instance;
}

// Stays empty when the client benchmark has not run, and the comparison is then left out.
QString &BuilderLines() {
    static QString Lines;
    return Lines;
}

void BM_StatementRunThroughClient(benchmark::State &State) {
    Bench();
    // A box the run shows (a failure) is answered and its text reported, not waited for.
    QString Box;
    // A modal box runs its own event loop, so this timer still fires while
    // PreparePatientStatements waits inside it. Box is declared before the timer and therefore
    // outlives the lambda that writes to it.
    QTimer Answerer;
    QObject::connect(&Answerer, &QTimer::timeout, [&Box] {
        auto *Shown = dynamic_cast<TfrmMessageBox *>(QApplication::activeModalWidget());
        if (!Shown || !Shown->isVisible())
            return;
        Box = Shown->lblMessage1->text();
        Shown->bbnOk->Click();
    });
    Answerer.start(100);
    for (auto _ : State) {
        TdatStatementOptionsData Data;
        TStatementSelectParamsPatient P;
        P.StartDate = Start;
        P.EndDate = End;
        P.PatientClassID = QString::number(ClassID);
        // A negative result means failure; otherwise the number is the StatementID under which the
        // lines are read below.
        const int Number = Data.PreparePatientStatements(P);
        if (Number < 0) {
            State.SkipWithError(("the run failed: " + Box).toStdString().c_str());
            return;
        }
        QSqlDatabase Db = QSqlDatabase::addDatabase("QSQLITE", "StatementRunBenchRead");
        Db.setDatabaseName(Bench().Session.File);
        if (Db.open()) {
            // The query must be gone before the connection is removed, which this inner scope
            // ensures; Db itself is reset below for the same reason.
            QSqlQuery Q(Db);
            Q.exec(QStringLiteral("SELECT count(*), sum(TransactionAmount) FROM StateDet WHERE "
                                  "StatementID = %1")
                       .arg(Number));
            // Count, one space, sum: the form the sqlite3 program prints with its separator set to
            // a space.
            if (Q.next())
                BuilderLines() = Q.value(0).toString() + u' ' + Q.value(1).toString();
        }
        Db = QSqlDatabase();
        QSqlDatabase::removeDatabase("StatementRunBenchRead");
    }
    State.SetLabel(BuilderLines().toStdString());
    State.SetItemsProcessed(State.iterations() * Families * 15);
}

// The same lines as one statement: the families' owed charges before the period, their patient
// visits in it and their unapplied payments, and what is applied to those.
void BM_StatementLinesSqlite3Cli(benchmark::State &State) {
    Bench();
    const QString Program = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (Program.isEmpty()) {
        State.SkipWithError("the sqlite3 program is not installed (scripts/setup installs it)");
        return;
    }
    // The two halves of Heading cannot overlap, so UNION ALL counts nothing twice: one takes
    // charges before Start, the other charges from Start to End and payments linked to nothing.
    // That is 3 + 5 + 2 = 10 rows a family, and the outer SELECT adds the 5 linked payments. Each
    // arg call replaces its marker everywhere, so %2 is filled in all its places at once.
    const QString Sql =
        QStringLiteral(
            "WITH Heads AS (SELECT p.PatientID FROM Patients p JOIN Balance b ON b.PatientID = "
            "p.PatientID WHERE p.ResponsiblePatientID = 0 AND b.BalanceType = 'F' AND "
            "p.PatientClassID = %1 AND b.BalanceIns - b.EmployerBalance > 100),"
            " Fam AS (SELECT PatientID FROM Heads UNION SELECT p.PatientID FROM Patients p JOIN "
            "Heads h ON p.ResponsiblePatientID = h.PatientID),"
            " Heading AS (SELECT t.TransactionID, t.TransactionAmount FROM Trans t JOIN Fam f ON "
            "f.PatientID = t.PatientID JOIN TranPaid tp ON tp.TransactionID = t.TransactionID "
            "WHERE t.TransactionType IN ('V', 'B') AND t.PostStatus = 'P' AND t.TransactionDate "
            "< %2 AND (tp.InsuranceOwes <> 0 OR tp.PatientOwes <> 0) AND tp.EmployerOwes = 0"
            " UNION ALL SELECT t.TransactionID, t.TransactionAmount FROM Trans t JOIN Fam f ON "
            "f.PatientID = t.PatientID LEFT JOIN Visits v ON t.TransactionType = 'V' AND "
            "v.VisitID = t.DetailID WHERE t.PostStatus = 'P' AND ((t.TransactionType = 'P' AND "
            "t.LinkedTransactionID = 0) OR (t.TransactionType IN ('V', 'B') AND "
            "t.TransactionDate >= %2 AND t.TransactionDate <= %3 AND (t.TransactionType = 'B' "
            "OR v.VisitRespType = 'I'))))"
            " SELECT count(*), sum(Amount) FROM (SELECT TransactionAmount AS Amount FROM Heading "
            "UNION ALL SELECT t.TransactionAmount FROM Trans t JOIN Heading h ON "
            "t.LinkedTransactionID = h.TransactionID WHERE t.TransactionType <> 'E');")
            .arg(ClassID)
            .arg(int(Start.Value()))
            .arg(int(End.Value()));
    QString Lines;
    for (auto _ : State) {
        QProcess Cli;
        // The arguments go to the program as a list without a shell, so the SQL needs no quoting.
        // Read-only mode keeps this run from changing the file.
        Cli.start(Program,
                  {QStringLiteral("-readonly"), QStringLiteral("-batch"),
                   QStringLiteral("-separator"), QStringLiteral(" "), Bench().Session.File, Sql});
        // False covers a program that did not start as well as one still running after two
        // minutes.
        if (!Cli.waitForFinished(120000) || Cli.exitCode() != 0) {
            State.SkipWithError(Cli.readAllStandardError().constData());
            break;
        }
        // Without trimming, the line end printed by the program would make the texts differ.
        Lines = QString::fromUtf8(Cli.readAllStandardOutput()).trimmed();
    }
    State.SetLabel(Lines.toStdString());
    if (!BuilderLines().isEmpty() && Lines != BuilderLines())
        State.SkipWithError("the statement's lines differ from the builder's");
    State.SetItemsProcessed(State.iterations() * Families * 15);
}

} // namespace

// Wall time is reported because the work is largely waited for, not done on this thread. The order
// of these two lines matters: the second compares with what the first has stored.
BENCHMARK(BM_StatementRunThroughClient)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_StatementLinesSqlite3Cli)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
