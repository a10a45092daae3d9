// The Aging report's pass over 50,000 charges with 150,000 lines (5,000 patients, each with
// eight visits of 3 or 4 lines and two miscellaneous charges, all billed to one of five
// companies), through the client's code and the legacy back end against KVLocalServer over
// loopback TCP, beside one aggregate statement of the same buckets run by the sqlite3 program on
// the same file in the same run. The two sets of sums must agree to the cent.

#include "uAgingReport.h"

#include "uZOLTGlobals.h"

#include "BenchInsuredPatients.h"
#include "BenchSession.h"
#include "ServerKeyGlobals.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/Currency.h"
#include "RTL/DateTime.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <array>
#include <stdexcept>

namespace {

// Computes aging sums twice from one filled database and compares them. Fill spreads charges and
// their lines over known ages; the first benchmark runs the client's report and adds its rows into
// ten sums, five age buckets for patients and five for insurance. It leaves them as text in
// ClientSums(), where the second benchmark, which has the sqlite3 program compute the same ten
// sums, finds them for the comparison. The client benchmark must therefore run first: with
// ClientSums() still empty, the second one reports its time without comparing anything.
constexpr int Patients = 5000;
// A fixed day, handed to both computations, so the bucket limits and the sums do not change with
// the date of the run.
const TDateTime Today = EncodeDate(2024, 6, 30);

struct TBench {
    TBenchSession Session{
        "KVAgingReportBench", [](QSqlDatabase &Db) { Fill(Db); }, {600000, true, true}};
    TBareTestGlobals Globals;

    TBench() { SetZOLTGlobals(&Globals); }
    // Clears the global pointer before the Globals member it points to is destroyed.
    ~TBench() { SetZOLTGlobals(nullptr); }

    static void Fill(QSqlDatabase &Db) {
        TBenchInsuredPatients Insured(Db);
        QSqlQuery Trans(Db), Paid(Db), Line(Db), LinePaid(Db);
        Trans.prepare("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                      "TransactionDate, TransactionAmount, LinkedTransactionID, DetailID, "
                      "DoctorID, PostStatus) VALUES (?, ?, ?, ?, ?, 0, ?, 1, 'P')");
        Paid.prepare("INSERT INTO TranPaid (TransactionID, PatientOwes, InsuranceOwes) VALUES "
                     "(?, ?, ?)");
        Line.prepare("INSERT INTO SubTrans (SubTransactionID, TransactionID, TransactionType, "
                     "DetailID, SubTransactionAmount, SubTransactionDate) VALUES (?, ?, 'V', ?, "
                     "?, ?)");
        LinePaid.prepare("INSERT INTO SubTPaid (SubTransactionID, PatientOwes, InsuranceOwes, "
                         "InsuranceOrderID, AgingDate) VALUES (?, ?, ?, 1, ?)");
        // Raw value of one currency unit. Amounts are bound as raw integers, so the sums stay
        // exact.
        const qint64 One = Currency::FromInt64(1).Raw();
        for (int C = 1; C <= 5; ++C)
            Insured.AddCompany(9000 + C, QStringLiteral("Bench Company %1").arg(C));
        // Charges and lines draw from this one counter, so no line shares an ID with a charge.
        int ID = 100000;
        for (int P = 1; P <= Patients; ++P) {
            const int PatientID = 100000 + P;
            // P % 5 gives 0 to 4, which matches the companies 9001 to 9005 added above; a change
            // to one range needs the same change to the other.
            Insured.AddPatient(PatientID, QStringLiteral("P%1").arg(P), Today.Value() - 1000,
                               9001 + P % 5);
            for (int C = 0; C < 10; ++C) {
                const int Charge = ++ID;
                // Ages from a few days in the future to 200 days back.
                const double When = Today.Value() - (P * 7 + C * 23) % 205 + 3;
                // The last two of a patient's ten charges are miscellaneous ones. They have no
                // lines, and the patient owes the whole amount.
                if (C >= 8) {
                    BenchSqlExec(Trans, {Charge, "B", PatientID, When, 3 * One, Charge});
                    BenchSqlExec(Paid, {Charge, 3 * One, 0});
                    continue;
                }
                // Six visits of four lines and two of three make 30 lines a patient, hence 150,000
                // in all.
                const int Lines = C < 6 ? 4 : 3;
                BenchSqlExec(Trans, {Charge, "V", PatientID, When, Lines * 4 * One, Charge});
                // The charge's totals must equal the sums of its lines' shares. With four lines
                // the patient owes 4 and insurance 10 of a charge of 16. The multiplication comes
                // before the division by 2, because 5 / 2 in integers would lose the half.
                BenchSqlExec(Paid, {Charge, Lines * One, Lines * 5 * One / 2});
                for (int L = 0; L < Lines; ++L) {
                    const int Sub = ++ID;
                    BenchSqlExec(Line, {Sub, Charge, Sub, 4 * One, When});
                    // Each further line ages from 15 days later than the one before, so one charge
                    // can reach several buckets. For a charge 100 days old the patient's lines are
                    // 100, 85, 70 and 55 days old and fall into buckets 3, 2, 2 and 1, while the
                    // insurance part, dated by the charge, stays in bucket 3.
                    BenchSqlExec(LinePaid, {Sub, One, 5 * One / 2, When + L * 15});
                }
            }
        }
    }
};

TBench &Bench() {
    static TBench Instance;
    return Instance;
}

using TSums = std::array<qint64, 10>;

QString SumsText(const TSums &Sums) {
    // The comparison is made on this text, so the two sides are held equal to two decimals.
    QStringList Parts;
    for (qint64 Sum : Sums)
        Parts << Currency::FromRaw(Sum).ToString(2);
    return Parts.join(u' ');
}

// The client's sums: patients' five buckets, then insurance's.
QString &ClientSums() {
    // Lives for the whole run, to carry the result from one benchmark function to the next.
    static QString Sums;
    return Sums;
}

void BM_AgingThroughClient(benchmark::State &State) {
    Bench();
    TSums Sums{};
    for (auto _ : State) {
        TAgingReportData Data;
        TAgingCriteria Criteria;
        Criteria.Today = Today;
        if (!Data.Run(Criteria, {})) {
            State.SkipWithError("stopped");
            return;
        }
        // Reset in each pass; otherwise a second iteration would add its amounts to those of the
        // first.
        Sums.fill(0);
        TMemDataSet &Rows = *Data.cdsReport;
        const char *const Buckets[] = {"D030", "D3160", "D6190", "D91120", "D121Plus"};
        for (Rows.First(); !Rows.Eof(); Rows.Next()) {
            // Insurance rows go to places 5 to 9 and rows of any other type to places 0 to 4, the
            // order the statement's Side and Bucket produce.
            const int Offset =
                Rows.FieldByName(QStringLiteral("IDType"))->AsString() == u"I" ? 5 : 0;
            for (int B = 0; B < 5; ++B)
                Sums[size_t(Offset + B)] +=
                    Rows.FieldByName(QLatin1String(Buckets[B]))->AsCurrency().Raw();
        }
    }
    ClientSums() = SumsText(Sums);
    State.SetLabel(ClientSums().toStdString());
    State.SetItemsProcessed(State.iterations() * Patients * 10);
}

// The same buckets in one statement of the sqlite3 program on the same file: the patients' part
// of lines (by their aging dates) and of miscellaneous charges, the insurance part of lines and
// charges (by the charge's date).
void BM_AgingAggregateSqlite3Cli(benchmark::State &State) {
    Bench();
    const QString Program = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (Program.isEmpty()) {
        State.SkipWithError("the sqlite3 program is not installed (scripts/setup installs it)");
        return;
    }
    // UNION ALL is essential: many owed parts share side, date and amount, and UNION would merge
    // them and lose money. The CAST drops any time of day before ages are compared. A date in the
    // future gives a negative age and so falls into bucket 0. An age of exactly 30 is still bucket
    // 0, and 31 is bucket 1.
    const QString Sql =
        QStringLiteral(
            "WITH Owed(Side, Dated, Amount) AS ("
            " SELECT 0, COALESCE(sp.AgingDate, t.TransactionDate), sp.PatientOwes FROM Trans t"
            " JOIN TranPaid tp ON tp.TransactionID = t.TransactionID"
            " JOIN SubTrans s ON s.TransactionID = t.TransactionID"
            " JOIN SubTPaid sp ON sp.SubTransactionID = s.SubTransactionID"
            " WHERE t.TransactionType = 'V' AND t.PostStatus = 'P' AND sp.PatientOwes <> 0"
            " AND (tp.PatientOwes > 50 OR tp.InsuranceOwes > 50)"
            " UNION ALL SELECT 1, t.TransactionDate, sp.InsuranceOwes FROM Trans t"
            " JOIN TranPaid tp ON tp.TransactionID = t.TransactionID"
            " JOIN SubTrans s ON s.TransactionID = t.TransactionID"
            " JOIN SubTPaid sp ON sp.SubTransactionID = s.SubTransactionID"
            " WHERE t.TransactionType = 'V' AND t.PostStatus = 'P' AND sp.InsuranceOwes > 0"
            " AND (tp.PatientOwes > 50 OR tp.InsuranceOwes > 50)"
            " UNION ALL SELECT 0, t.TransactionDate, tp.PatientOwes FROM Trans t"
            " JOIN TranPaid tp ON tp.TransactionID = t.TransactionID"
            " WHERE t.TransactionType = 'B' AND t.PostStatus = 'P' AND tp.PatientOwes <> 0"
            " AND (tp.PatientOwes > 50 OR tp.InsuranceOwes > 50)"
            " UNION ALL SELECT 1, t.TransactionDate, tp.InsuranceOwes FROM Trans t"
            " JOIN TranPaid tp ON tp.TransactionID = t.TransactionID"
            " WHERE t.TransactionType = 'B' AND t.PostStatus = 'P' AND tp.InsuranceOwes > 0)"
            " SELECT Side, CASE WHEN %1 - CAST(Dated AS INTEGER) <= 30 THEN 0"
            " WHEN %1 - CAST(Dated AS INTEGER) <= 60 THEN 1 WHEN %1 - CAST(Dated AS INTEGER) <= 90"
            " THEN 2 WHEN %1 - CAST(Dated AS INTEGER) <= 120 THEN 3 ELSE 4 END AS Bucket,"
            " Sum(Amount) FROM Owed GROUP BY Side, Bucket;")
            .arg(int(Today.Value()));
    TSums Sums{};
    for (auto _ : State) {
        Sums.fill(0);
        // A new process for each pass, so its start-up and the opening of the file are part of the
        // time.
        QProcess Cli;
        Cli.start(Program,
                  {QStringLiteral("-readonly"), QStringLiteral("-batch"),
                   QStringLiteral("-separator"), QStringLiteral("|"), Bench().Session.File, Sql});
        if (!Cli.waitForFinished(120000) || Cli.exitCode() != 0) {
            State.SkipWithError(Cli.readAllStandardError().constData());
            break;
        }
        // The piece after the last newline is empty and fails the test for three parts. A bucket
        // without rows is absent from the output and keeps the zero set above. A line starting 1|2
        // adds to place 1 * 5 + 2 = 7, insurance of 61 to 90 days.
        for (const QByteArray &Line : Cli.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> Parts = Line.trimmed().split('|');
            if (Parts.size() == 3)
                Sums[size_t(Parts[0].toInt() * 5 + Parts[1].toInt())] += Parts[2].toLongLong();
        }
    }
    State.SetLabel(SumsText(Sums).toStdString());
    if (!ClientSums().isEmpty() && SumsText(Sums) != ClientSums())
        State.SkipWithError("the aggregate's sums differ from the client's");
    State.SetItemsProcessed(State.iterations() * Patients * 10);
}

} // namespace

// The order of registration matters, since the client's sums must exist before the second
// benchmark compares against them. The CPU time of this process would leave out the work done by
// sqlite3, so wall-clock time is used.
BENCHMARK(BM_AgingThroughClient)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_AgingAggregateSqlite3Cli)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
