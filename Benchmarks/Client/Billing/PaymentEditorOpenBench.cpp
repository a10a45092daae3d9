// Opening the distributed payment editor on a payment of 2,000 distributions over 50 patients,
// each on a visit of its own with a write-off recorded beside it: the payment row, the list
// query and the look-ups of each row's patient, charge and write-off, through the legacy back
// end against KVLocalServer over loopback TCP; beside the list's rows read by one joined SELECT
// directly on the SQLite file in the same run. The aim: within 4 times the direct read and
// under 1.5 s.

#include "uPaymentEditor.h"

#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"

#include "BenchSession.h"
#include "ServerKeyGlobals.h"

#include "UI/Forms.h"

#include "RTL/Currency.h"
#include "RTL/DateTime.h"

#include <QSqlQuery>

#include <benchmark/benchmark.h>

namespace {

constexpr int Distributions = 2000;
constexpr int Patients = 50;

void Fill(QSqlDatabase &Db) {
    const double Day = EncodeDate(2024, 6, 3).Value();
    const qint64 Amount = Currency(10).Raw();
    for (int P = 1; P <= Patients; ++P)
        BenchSqlRun(Db,
                    "INSERT INTO Patients (PatientID, FirstName, LastName, ResponsiblePatientID) "
                    "VALUES (?, 'Payer', ?, ?)",
                    {P, QStringLiteral("Bench%1").arg(P), P});
    BenchSqlRun(Db,
                "INSERT INTO Payments (PaymentID, PaymentDate, PaymentType, PaymentNumber, "
                "PaymentAmount, PaidBy, PaidByID, UnappliedAmount) VALUES (1, ?, 'I', '9001', ?, "
                "'C', 1, 0)",
                {Day, Amount * Distributions});
    // Keys: visit i, its distribution 10000 + i, its write-off 20000 + i.
    for (int I = 1; I <= Distributions; ++I) {
        const int Patient = 1 + I % Patients;
        BenchSqlRun(Db,
                    "INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                    "TransactionDate, DetailID, TransactionAmount, LinkedTransactionID, "
                    "PostStatus) VALUES (?, 'V', ?, ?, ?, ?, 0, 'P'), (?, 'P', ?, ?, 1, ?, ?, "
                    "'P'), (?, 'W', ?, ?, ?, ?, ?, 'P')",
                    {I, Patient, Day, I, Amount * 3, 10000 + I, Patient, Day, -Amount, I, 20000 + I,
                     Patient, Day, I, -Amount, I});
        BenchSqlRun(Db,
                    "INSERT INTO PayDTail (PaymentDetailID, PaymentID, TransactionID, "
                    "LinkedTransactionID, LinkedWriteOffID) VALUES (?, 1, ?, ?, ?)",
                    {I, 10000 + I, I, 20000 + I});
    }
}

// A login holding every right of "Transactions", as the editor asks it.
class TPaymentBenchGlobals : public TBareTestGlobals {
public:
    TPaymentBenchGlobals() {
        Login = std::make_unique<TZOLTLogin>();
        Login->UserID = 1;
        Login->Permissions()->AddConfigItem(QStringLiteral("Transactions"), 15);
    }
};

struct TBench {
    TBenchSession Session{"KVPaymentEditorOpenBench", &Fill, {600000, true, true}};
    TServerKeyGlobals<TPaymentBenchGlobals> Globals;

    TBench() {
        SetZOLTGlobals(&Globals);
        Globals.UseSession(Session.Message, Session.Channel);
    }
    ~TBench() { SetZOLTGlobals(nullptr); }
};

TBench &Bench() {
    static TBench Instance;
    return Instance;
}

void BM_OpenPaymentEditor(benchmark::State &State) {
    Bench();
    for (auto _ : State) {
        auto *Editor = TForm::CreateForm<TfrmPaymentEditor>(nullptr);
        Editor->Edit(1, 0, nullptr);
        if (int(Editor->Distributions().size()) != Distributions)
            State.SkipWithError("the distributions did not come whole");
        delete Editor;
    }
}

// The list read again on an open editor: the part of the opening that grows with the rows.
void BM_ReloadDistributionList(benchmark::State &State) {
    Bench();
    auto *Editor = TForm::CreateForm<TfrmPaymentEditor>(nullptr);
    Editor->Edit(1, 0, nullptr);
    for (auto _ : State) {
        Editor->LoadPaymentList(-1);
        if (int(Editor->Distributions().size()) != Distributions)
            State.SkipWithError("the distributions did not come whole");
    }
    delete Editor;
}

void BM_ListDirectOnSQLite(benchmark::State &State) {
    QSqlDatabase Db = Bench().Session.Direct();
    for (auto _ : State) {
        QSqlQuery Query(Db);
        if (!Query.exec(QStringLiteral(
                "SELECT t.TransactionID, t.PatientID, t.TransactionAmount, t.LinkedTransactionID, "
                "t.HasComments, p.FirstName, p.MiddleName, p.LastName, p.GoByName, c.DetailID, "
                "c.TransactionDate, c.TransactionType, d.LinkedWriteOffID, w.TransactionAmount "
                "FROM Trans t INNER JOIN Patients p ON p.PatientID = t.PatientID LEFT JOIN Trans "
                "c ON c.TransactionID = t.LinkedTransactionID LEFT JOIN PayDTail d ON "
                "d.TransactionID = t.TransactionID LEFT JOIN Trans w ON w.TransactionID = "
                "d.LinkedWriteOffID WHERE t.PatientID > 0 AND t.TransactionType = 'P' AND "
                "t.DetailID = 1")))
            State.SkipWithError(Query.lastError().text().toStdString().c_str());
        int Rows = 0;
        while (Query.next())
            ++Rows;
        if (Rows != Distributions)
            State.SkipWithError("the distributions did not come whole");
    }
}

} // namespace

BENCHMARK(BM_OpenPaymentEditor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ReloadDistributionList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ListDirectOnSQLite)->Unit(benchmark::kMillisecond)->UseRealTime();
