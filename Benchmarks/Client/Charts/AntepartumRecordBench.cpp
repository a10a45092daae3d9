// A demo pregnancy's whole antepartum record (Forms A and B, two pages of Form C, Forms D and E,
// the additional-comments page) read through KVLocalServer over loopback TCP, laid out and
// written to PDF, beside QPdfWriter painting the same strings at the same places in the same
// run.

#include "uACOGv5Data.h"

#include "uZOLTGlobals.h"

#include "BenchSession.h"
#include "PatientDemoPractice.h"
#include "ServerKeyGlobals.h"

#include "Report/QuickRpt.h"
#include "Report/ReportRender.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

namespace {

const QString BenchPregnancy = QStringLiteral("9A000000000000000000000000000001");
constexpr int BenchPages = 7;

void FillAntepartumBench(QSqlDatabase &Db) {
    // A new database has no charts: the demo practice first, in a transaction of its own.
    Db.commit();
    ApplyPatientDemoPractice(Db);
    Db.transaction();
    // Six visits more than the demo has, for a second Form C page, and general comments too
    // long for their box, for the comments page.
    BenchSqlRun(
        Db, QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I "
                           "< 6) INSERT INTO CHPRGNCYDTAIL (PREGNANCYDETAILID, PREGNANCYID, "
                           "RECORDDATE, DOCTORID, GESTATIONWEEKS, GESTATIONDAYS, PROGRESSCOMMENTS) "
                           "SELECT printf('9F%030d', I), '%1', julianday('2024-10-02', '+' || I || "
                           "' days') - 2415018.5, 2, 38, I, 'Seen in clinic.' FROM N")
                .arg(BenchPregnancy));
    BenchSqlRun(Db, QStringLiteral("UPDATE CHPRGNCY1 SET GENCOMMENTS = "
                                   "replace(hex(zeroblob(40)), '00', 'A long remark. ') || "
                                   "char(13, 10) || replace(hex(zeroblob(40)), '00', 'More. ') "
                                   "WHERE PREGNANCYID = '%1'")
                        .arg(BenchPregnancy));
}

struct TAntepartumBench {
    TBenchSession Session{"KVAntepartumRecordBench", &FillAntepartumBench, {120000, true, true}};
    TBareTestGlobals Globals;

    TAntepartumBench() { SetZOLTGlobals(&Globals); }
    ~TAntepartumBench() { SetZOLTGlobals(nullptr); }
};

TAntepartumBench &Bench() {
    static TAntepartumBench Instance;
    return Instance;
}

struct TJobFree {
    void operator()(TdatACOGv5 *Job) const { Job->Free(); }
};

// The pages as the job lays them out.
TRptDocument BenchRecord() {
    std::unique_ptr<TdatACOGv5, TJobFree> Job(TForm::CreateForm<TdatACOGv5>(&Application()));
    Job->Init(9, 2, BenchPregnancy);
    Job->cprACOG->Prepare();
    return Job->cprACOG->QRPrinter();
}

// Read, laid out and written: what a print does once the printer is chosen.
void BM_AntepartumRecordToPdf(benchmark::State &State) {
    Bench();
    int Pages = 0;
    qint64 Bytes = 0;
    for (auto _ : State) {
        const TRptDocument Record = BenchRecord();
        QByteArray Pdf;
        QBuffer Buffer(&Pdf);
        Buffer.open(QIODevice::WriteOnly);
        WriteReportPdf(Record, Buffer);
        Pages = int(Record.Pages.size());
        Bytes = Pdf.size();
    }
    if (Pages != BenchPages)
        State.SkipWithError("pages missing");
    State.counters["pages"] = Pages;
    State.counters["pdf KB"] = double(Bytes) / 1024;
}
BENCHMARK(BM_AntepartumRecordToPdf)->Unit(benchmark::kMillisecond);

// The reference: the record's strings, lines and boxes painted at their places to QPdfWriter.
void BM_PdfWriterSameStrings(benchmark::State &State) {
    Bench();
    const TRptDocument Record = BenchRecord();
    for (auto _ : State) {
        QByteArray Pdf;
        QBuffer Buffer(&Pdf);
        Buffer.open(QIODevice::WriteOnly);
        QPdfWriter Writer(&Buffer);
        Writer.setResolution(RptPerInch);
        Writer.setPageSize(QPageSize(QPageSize::Letter));
        Writer.setPageMargins(QMarginsF());
        QPainter Painter(&Writer);
        for (int i = 0; i < Record.Pages.size(); ++i) {
            if (i)
                Writer.newPage();
            for (const TRptItem &Item : Record.Pages[i].Items) {
                const QRect Place(Item.Left, Item.Top, Item.Width, Item.Height);
                if (Item.Kind == TRptItemKind::Text) {
                    Painter.setFont(ReportQFont(Item.Font));
                    Painter.drawText(Place, Qt::AlignLeft | Qt::AlignTop, Item.Text);
                } else if (Item.Kind == TRptItemKind::Line) {
                    Painter.drawLine(Place.topLeft(), Place.bottomRight());
                }
            }
        }
        Painter.end();
        benchmark::DoNotOptimize(Pdf.size());
    }
    if (Record.Pages.size() != BenchPages)
        State.SkipWithError("pages missing");
}
BENCHMARK(BM_PdfWriterSameStrings)->Unit(benchmark::kMillisecond);

} // namespace
