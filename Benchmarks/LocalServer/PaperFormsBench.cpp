// 1,000 UB-04 claims of the demo practice drawn by the server's form and written as a PDF,
// beside a plain QPdfWriter drawing the same texts, frames and captions at the same places in
// the same run. Aim: at least half the plain writer's speed.

#include "DemoClaimCopies.h"
#include "LocalDatabase.h"
#include "PatientDemoPractice.h"
#include "PlainPdf.h"
#include "UB04Form.h"

#include "KVSvrBilling_Intf.h"

#include "Report/ReportPages.h"
#include "Report/ReportRender.h"
#include "RTL/Currency.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

constexpr int ClaimCount = 1000;

// The demo's hospital claim (5106 on visit 5105) copied ClaimCount - 1 times, each copy with its
// own visit, lines and claim.
struct TClaims {
    QTemporaryDir Dir;
    TLocalDatabase Database;
    TUB04Options Options;

    TClaims() {
        Database.Open(Dir.filePath(QStringLiteral("paper-forms.db")));
        QSqlDatabase Db = Database.Database();
        ApplyPatientDemoPractice(Db);
        Db.transaction();
        for (int i = 1; i < ClaimCount; ++i) {
            const int Off = 100000 * i;
            BenchSqlRun(
                Db, QStringLiteral("INSERT INTO Visits (VisitID, PatientID, VisitStartDate, "
                                   "VisitRespType, DiagnosisCodeID1, TYPEOFBILL) SELECT VisitID + "
                                   "%1, PatientID, VisitStartDate, VisitRespType, "
                                   "DiagnosisCodeID1, TYPEOFBILL FROM Visits WHERE VisitID = 5105")
                        .arg(Off));
            BenchSqlRun(
                Db, QStringLiteral("INSERT INTO Treatmnt (TreatmentID, VisitID, StartDate, "
                                   "ProcedureCodeID, Quantity, Price) SELECT TreatmentID + %1, "
                                   "VisitID + %1, StartDate, ProcedureCodeID, Quantity, Price FROM "
                                   "Treatmnt WHERE VisitID = 5105")
                        .arg(Off));
            CopyDemoClaimTransactions(Db, 5105, 5106, Off);
        }
        Db.commit();
        Options.SetLegacyClaims(new TLegacyClaims());
        for (int i = 0; i < ClaimCount; ++i) {
            const int Off = 100000 * i;
            TLegacyClaim *Claim = Options.LegacyClaims()->Add();
            Claim->SetTransactionID(5106 + Off);
            Claim->SetPatientID(32);
            Claim->SetLinkedTransactionID(5105 + Off);
            Claim->SetDetailID(5105 + Off);
            Claim->SetInsuranceOrderID(1);
            Claim->SetTransactionAmount(Currency::FromRaw(-5125000));
            Claim->SetDoctorID(1);
        }
    }
};

TClaims &Claims() {
    static int argc = 1;
    static char name[] = "KVPaperFormsBench";
    static char *argv[] = {name, nullptr};
    static QGuiApplication App(argc, argv);
    static TClaims Made;
    return Made;
}

void BM_UB04ClaimsToPdf(benchmark::State &State) {
    TClaims &C = Claims();
    QSqlDatabase Db = C.Database.Database();
    qint64 Bytes = 0;
    for (auto _ : State) {
        const TRptDocument Pages = UB04FormPages(Db, C.Options);
        QBuffer Pdf;
        Pdf.open(QIODevice::WriteOnly);
        WriteReportPdf(Pages, Pdf);
        Bytes = Pdf.size();
        if (Pages.Pages.size() != ClaimCount)
            State.SkipWithError("a claim did not make its page");
    }
    State.counters["pages/s"] =
        benchmark::Counter(double(ClaimCount), benchmark::Counter::kIsIterationInvariantRate);
    State.counters["PDF bytes"] = double(Bytes);
}
BENCHMARK(BM_UB04ClaimsToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

// The reference: the same items drawn straight onto a QPdfWriter, nothing read or laid out.
void BM_PlainPdfWriterSameItems(benchmark::State &State) {
    TClaims &C = Claims();
    const TRptDocument Pages = UB04FormPages(C.Database.Database(), C.Options);
    for (auto _ : State) {
        QBuffer Pdf;
        Pdf.open(QIODevice::WriteOnly);
        QPdfWriter Writer(&Pdf);
        DrawPlainPdf(Writer, Pages);
    }
    State.counters["pages/s"] =
        benchmark::Counter(double(ClaimCount), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PlainPdfWriterSameItems)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
