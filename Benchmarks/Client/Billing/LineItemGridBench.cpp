// The allocation grid loading a visit of 40 lines, as an editor's charge choice does: the charge,
// its responsibility, lines with their owed amounts and codes, the policies at its date and the
// transactions applied to it, through the legacy back end against KVLocalServer over loopback
// TCP, into the grid's rows; beside the same SELECTs run directly on the SQLite file in the same
// run. The aim: within 4 times the direct reads and under 100 ms. And one re-division of a line
// as a payment is typed, beside the bare currency arithmetic of the same formula.

#include "uFrameLineItemEditing.h"
#include "uLineItemDivision.h"

#include "uZOLTGlobals.h"

#include "BenchClient.h"

#include "DB/DBClient.h"
#include "RTL/Currency.h"
#include "RTL/DateTime.h"

#include <QSqlQuery>

#include <benchmark/benchmark.h>

namespace {

// The charge's totals in Fill and the row checks in the benchmarks are derived from this number.
constexpr int Lines = 40;
// Must stay the TransactionID that Fill writes; the statements in Reads spell the same 1 out.
constexpr int Charge = 1;

// The figures agree at both levels, in ten-thousandths: a line of 750000 (75.00) is split into
// 150000 for the patient and 600000 for insurance, and 40 lines make a charge of 3000.00, split
// 600.00 and 2400.00. Change an amount in one place and the others must follow.
void Fill(QSqlDatabase &Db) {
    const double Day = EncodeDate(2024, 6, 3).Value();
    BenchSqlRun(Db, "INSERT INTO Patients (PatientID, FirstName, LastName, ResponsiblePatientID) "
                    "VALUES (1, 'Grid', 'Bench', 1)");
    BenchSqlRun(Db,
                "INSERT INTO Visits (VisitID, PatientID, VisitStartDate, VisitRespType) "
                "VALUES (1, 1, ?, 'I')",
                {Day});
    BenchSqlRun(
        Db,
        "INSERT INTO Trans (TransactionID, TransactionType, PatientID, TransactionDate, "
        "DetailID, TransactionAmount, DoctorID, LocationID, PostStatus, LinkedTransactionID) "
        "VALUES (1, 'V', 1, ?, 1, ?, 1, 1, 'P', 0)",
        {Day, qint64(Lines) * 750000});
    // L is the key of the treatment, of its transaction line and of the line's owed row, and the
    // line's DetailID points back to the treatment by it.
    for (int L = 1; L <= Lines; ++L) {
        BenchSqlRun(Db,
                    "INSERT INTO Treatmnt (TreatmentID, VisitID, StartDate, ProcedureCodeID, "
                    "Quantity, Price) VALUES (?, 1, ?, 8, 1, 750000)",
                    {L, Day});
        BenchSqlRun(Db,
                    "INSERT INTO SubTrans (SubTransactionID, TransactionID, TransactionType, "
                    "DetailID, LinkedSubTransactionID, SubTransactionAmount, SubTransactionDate) "
                    "VALUES (?, 1, 'V', ?, 0, 750000, ?)",
                    {L, L, Day});
        BenchSqlRun(Db,
                    "INSERT INTO SubTPaid (SubTransactionID, PatientOwes, InsuranceOwes, "
                    "EmployerOwes, InsuranceOrderID) VALUES (?, 150000, 600000, 0, 1)",
                    {L});
    }
    BenchSqlRun(Db,
                "INSERT INTO TranPaid (TransactionID, PatientOwes, InsuranceOwes) VALUES (1, "
                "?, ?)",
                {qint64(Lines) * 150000, qint64(Lines) * 600000});
}

// The base class is constructed first, so the client session is up when the frame is created, and
// the frame is deleted in this destructor before the base is torn down.
struct TBench : TBenchClient {
    TfraLineItemEditing *Frame = nullptr;

    TBench()
        : TBenchClient("KVLineItemGridBench", &Fill, {120000, true, true}) {
        Frame = TZOLTFrame::Create<TfraLineItemEditing>(nullptr);
    }
    ~TBench() { delete Frame; }
};

// One client, database and frame for the whole process, built on the first call.
TBench &Bench() {
    static TBench Instance;
    return Instance;
}

void BM_LoadChargeIntoGrid(benchmark::State &State) {
    // Taken before the loop so that filling the database and creating the frame are not timed.
    TBench &B = Bench();
    for (auto _ : State) {
        // The frame is reused between passes, so each pass resets it before choosing the same
        // charge again.
        B.Frame->ResetLineItemEditing(true);
        B.Frame->SelectChargeByTransactionID(Charge);
        // A short load would look like a fast one, so a wrong row count marks the run as failed.
        if (B.Frame->cdsLineItems->RecordCount() != Lines)
            State.SkipWithError("the charge's lines did not come whole");
    }
}

// What the frame reads, as one direct statement each on the file.
const char *const Reads[] = {
    "SELECT TransactionDate, DetailID, DoctorID, PatientID, LocationID, TransactionType FROM "
    "Trans WHERE TransactionID = 1",
    "SELECT FirstName, MiddleName, LastName FROM Patients WHERE PatientID = 1",
    "SELECT * FROM PatInsHi WHERE PatientID = 1",
    "SELECT t.TransactionID, t.TransactionDate, t.TransactionAmount, t.TransactionType, "
    "t.DetailID, t.HasComments, p.PaymentType FROM Trans t LEFT JOIN Payments p ON "
    "t.TransactionType = 'P' AND p.PaymentID = t.DetailID WHERE t.LinkedTransactionID = 1",
    "SELECT VisitRespType FROM Visits WHERE VisitID = 1",
    "SELECT t.TreatmentID, c.ProcedureCode FROM Treatmnt t LEFT JOIN ProcCode c ON "
    "c.ProcedureCodeID = t.ProcedureCodeID WHERE t.VisitID = 1",
    "SELECT s.DetailID, s.SubTransactionID, s.SubTransactionAmount, p.SubTransactionID, "
    "p.PatientOwes, p.InsuranceOwes, p.EmployerOwes, p.InsuranceOrderID FROM SubTrans s LEFT "
    "JOIN SubTPaid p ON p.SubTransactionID = s.SubTransactionID WHERE s.TransactionID = 1",
};

void BM_SameRowsDirectOnSQLite(benchmark::State &State) {
    QSqlDatabase Db = Bench().Session.Direct();
    for (auto _ : State) {
        int Rows = 0;
        for (const char *Sql : Reads) {
            // A new query object for each statement, so preparing the SQL is part of the measured
            // time.
            QSqlQuery Query(Db);
            if (!Query.exec(QString::fromLatin1(Sql)))
                State.SkipWithError(Query.lastError().text().toStdString().c_str());
            // SQLite produces rows as they are stepped to, so the reading is done here and not in
            // exec alone.
            while (Query.next())
                ++Rows;
        }
        // The treatments and the transaction lines bring 40 rows each, hence at least 80; the
        // single rows of the charge, patient and visit come on top.
        if (Rows < 2 * Lines)
            State.SkipWithError("the charge's lines did not come whole");
    }
}

// Times the grid's division without frame or server: one line of 100, owed 20 by the patient and
// 80 by insurance.
void BM_OneRedivision(benchmark::State &State) {
    TLineItemDivision Division;
    Division.SetHasPolicies(true);
    TLineItemShares Line;
    Line.Balance = Currency(100);
    Line.PatientOwes = Currency(20);
    Line.InsuranceOwes = Currency(80);
    Division.SetLines({Line});
    int Step = 0;
    for (auto _ : State) {
        // The payment runs through 11 to 41, then 10, and round again, so successive edits differ
        // and fall on both sides of the patient's 20.
        Division.Edit(0, TLineItemField::lifPayment, Currency(10 + (++Step & 31)));
        benchmark::DoNotOptimize(Division.Lines()[0].InsuranceOwes);
    }
}

// Keeps Balance equal to the shares plus payment and write-off. From 20 and 80, a payment of 11
// leaves the patient 9; at 21 the patient is at 0 and insurance drops to 79. After 41 insurance
// stands at 59, and when the payment falls back to 10 the patient takes the remaining 31.
void BM_BareCurrencyArithmetic(benchmark::State &State) {
    Currency Balance(100), Patient(20), Insurance(80), Employer, WriteOff, Payment;
    int Step = 0;
    for (auto _ : State) {
        // Patient has already been lowered by the previous payment, so Patient + Old is what the
        // patient could cover before it.
        const Currency Old = Payment;
        Payment = Currency(10 + (++Step & 31));
        benchmark::DoNotOptimize(Old);
        if (Payment <= Patient + Old) {
            Patient = Balance - Insurance - Employer - Payment - WriteOff;
        } else {
            // Must be cleared first, since the next line subtracts Patient from what insurance is
            // left with.
            Patient = Currency();
            Insurance = Balance - Payment - Patient - WriteOff - Employer;
        }
        // Makes the results count as used, so that the compiler cannot drop the arithmetic.
        benchmark::DoNotOptimize(Patient);
        benchmark::DoNotOptimize(Insurance);
    }
}

} // namespace

// Wall time, as the load spends part of its time waiting on the server; the two arithmetic
// benchmarks below stay in this thread and keep the default CPU time.
BENCHMARK(BM_LoadChargeIntoGrid)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SameRowsDirectOnSQLite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OneRedivision);
BENCHMARK(BM_BareCurrencyArithmetic);
