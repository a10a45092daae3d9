// 1,000 ADA dental claims (the demo's check-up, each copy a claim of its own) read through
// KVLocalServer over loopback TCP, laid out on the form with its artwork and tooth chart, and
// written as a PDF, beside a plain QPdfWriter drawing the same texts, rules and rings in the same
// run. Aim: at least half the plain writer's speed.

#include "uADA.h"
#include "uClaimData.h"

#include "BenchSession.h"
#include "DemoClaimCopies.h"
#include "PatientDemoPractice.h"
#include "PlainPdf.h"
#include "ServerKeyGlobals.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "Report/QuickRpt.h"
#include "Report/ReportRender.h"
#include "RTL/Currency.h"
#include "UI/Forms.h"

#include <QApplication>
#include <QBuffer>
#include <QPdfWriter>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

constexpr int Claims = 1000;

struct TBench {
    TBenchSession Session{
        "KVADAFormBench", [](QSqlDatabase &Db) { Fill(Db); }, {600000, true, true}};
    TServerKeyGlobals<> Globals;
    TRptDocument Pages;

    TBench() {
        SetZOLTGlobals(&Globals);
        Globals.UseSession(Session.Message, Session.Channel);
    }
    ~TBench() { SetZOLTGlobals(nullptr); }

    // Claim 5102 on visit 5101, copied: visit, lines, owed rows, claim row and transactions.
    static void Fill(QSqlDatabase &Db) {
        // The demo practice writes in a transaction of its own.
        Db.commit();
        ApplyPatientDemoPractice(Db);
        Db.transaction();
        for (int i = 1; i < Claims; ++i) {
            const int Off = 100000 * i;
            BenchSqlRun(Db,
                        QStringLiteral("INSERT INTO Visits (VisitID, PatientID, VisitStartDate, "
                                       "VisitRespType, VisitType, RADIOGRAPHS, Ortho, "
                                       "ProsthesisInitial, OtherRemarks, DiagnosisCodeID1) SELECT "
                                       "VisitID + %1, PatientID, VisitStartDate, VisitRespType, "
                                       "VisitType, RADIOGRAPHS, Ortho, ProsthesisInitial, "
                                       "OtherRemarks, DiagnosisCodeID1 FROM Visits WHERE VisitID = "
                                       "5101")
                            .arg(Off));
            BenchSqlRun(
                Db, QStringLiteral("INSERT INTO Treatmnt (TreatmentID, VisitID, StartDate, "
                                   "ProcedureCodeID, Quantity, Price, Tooth, Surface, OralCavity) "
                                   "SELECT TreatmentID + %1, VisitID + %1, StartDate, "
                                   "ProcedureCodeID, Quantity, Price, Tooth, Surface, OralCavity "
                                   "FROM Treatmnt WHERE VisitID = 5101")
                        .arg(Off));
            CopyDemoClaimTransactions(Db, 5101, 5102, Off);
            BenchSqlRun(Db, QStringLiteral("INSERT INTO SubTPaid (SubTransactionID, InsuranceOwes, "
                                           "InsuranceOrderID) SELECT SubTransactionID + %1, "
                                           "InsuranceOwes, InsuranceOrderID FROM SubTPaid WHERE "
                                           "SubTransactionID IN (5101, 5102, 5103)")
                                .arg(Off));
        }
    }

    // The claim list of the copies, as claim selection hands it over.
    static TdatClaimData *ClaimList() {
        auto *List = new TdatClaimData();
        TClientDataSet &Rows = *List->cdsClaims;
        for (int i = 0; i < Claims; ++i) {
            const int Off = 100000 * i;
            Rows.Append();
            Rows.FieldByName(QStringLiteral("TransactionID"))->SetAsInteger(5102 + Off);
            Rows.FieldByName(QStringLiteral("PatientID"))->SetAsInteger(31);
            Rows.FieldByName(QStringLiteral("LinkedTransactionID"))->SetAsInteger(5101 + Off);
            Rows.FieldByName(QStringLiteral("DetailID"))->SetAsInteger(5101 + Off);
            Rows.FieldByName(QStringLiteral("InsuranceOrderID"))->SetAsInteger(1);
            Rows.FieldByName(QStringLiteral("TransactionAmount"))
                ->SetAsCurrency(Currency::FromRaw(-2850000));
            Rows.FieldByName(QStringLiteral("DoctorID"))->SetAsInteger(31);
            Rows.FieldByName(QStringLiteral("ClaimProfileID"))->SetAsInteger(31);
            Rows.Post();
        }
        Rows.MergeChangeLog();
        Rows.First();
        return List;
    }
};

TBench &Bench() {
    static TBench Instance;
    return Instance;
}

void BM_ADAClaimsToPdf(benchmark::State &State) {
    TBench &B = Bench();
    for (auto _ : State) {
        auto *Form = TfrmZOLTForm::Create<TfrmADA>(&Application());
        Form->PaperOptions.datClaim.reset(TBench::ClaimList());
        Form->OpenDatasets();
        Form->qrpReport->Prepare();
        B.Pages = Form->qrpReport->QRPrinter();
        QBuffer Pdf;
        Pdf.open(QIODevice::WriteOnly);
        WriteReportPdf(B.Pages, Pdf);
        delete Form;
        if (B.Pages.Pages.size() != Claims)
            State.SkipWithError("a claim did not make its page");
    }
    State.counters["pages/s"] =
        benchmark::Counter(double(Claims), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ADAClaimsToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

// The reference: the same items drawn straight onto a QPdfWriter, nothing read or laid out.
void BM_PlainPdfWriterSameItems(benchmark::State &State) {
    TBench &B = Bench();
    if (B.Pages.Pages.isEmpty()) {
        State.SkipWithError("run after BM_ADAClaimsToPdf");
        return;
    }
    for (auto _ : State) {
        QBuffer Pdf;
        Pdf.open(QIODevice::WriteOnly);
        QPdfWriter Writer(&Pdf);
        DrawPlainPdf(Writer, B.Pages);
    }
    State.counters["pages/s"] =
        benchmark::Counter(double(Claims), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PlainPdfWriterSameItems)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
