// A 1,000-page report saved in every format of the save dialog, and its plain text beside
// pdftotext reading the same report's PDF (the reference for the plain text export).

#include "uZOLTExportFastReport.h"

#include "Report/ReportPages.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int BenchPages = 1000;

// Both benchmarks call this first; the static makes sure that only one QGuiApplication is created,
// however often they run.
void BenchApplication() {
    // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so these
    // are static and not locals of the call.
    static int argc = 1;
    static char name[] = "KVExportFastReportBench";
    static char *argv[] = {name, nullptr};
    static const std::unique_ptr<QGuiApplication> app = [] {
        // Qt picks its platform plug-in while the application object is constructed, so the
        // variable must be set before that. Offscreen needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QGuiApplication>(argc, argv);
    }();
}

// The fixed size fits the list's grid: 2400 is narrower than the closest columns (500 to 3000) and
// 170 is lower than the row step of 180, so neighbouring texts don't overlap.
TRptItem BenchText(TRptUnit left, TRptUnit top, const QString &text) {
    TRptItem item;
    item.Left = left;
    item.Top = top;
    item.Width = 2400;
    item.Height = 170;
    item.Text = text;
    return item;
}

// A list report: a heading and a rule, 50 rows of three columns, the page number; a logo on
// the first page.
const TRptDocument &BenchDocument() {
    // Built once by the first caller and then shared read-only. Callers fetch it before their
    // timed loop, so building the pages isn't measured.
    static const TRptDocument doc = [] {
        TRptDocument d;
        d.Title = QStringLiteral("Account balances");
        QImage logo(60, 30, QImage::Format_RGB32);
        logo.fill(qRgb(20, 90, 160));
        QByteArray png;
        // The buffer writes straight into png, which therefore has to be declared before it and
        // outlive it.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        logo.save(&buffer, "PNG");
        for (int p = 1; p <= BenchPages; ++p) {
            TRptPage page;
            page.Items << BenchText(500, 500, QStringLiteral("Account balances"));
            TRptItem rule;
            rule.Kind = TRptItemKind::Line;
            rule.Left = 500;
            rule.Top = 750;
            rule.Width = 7500;
            page.Items << rule;
            for (int r = 0; r < 50; ++r) {
                // Numbers run on from page to page: page 1 has rows 50 to 99, page 2 has 100 to
                // 149. Row 50 reads "Patient 95950" (395950 % 100000), "Account 1550" and "50.50".
                // The largest product, 50049 * 7919, still fits an int.
                const int row = p * 50 + r;
                // The last row starts at 900 + 49 * 180 = 9720 and ends at 9890, above the page
                // number at 10300.
                const TRptUnit top = 900 + r * 180;
                page.Items << BenchText(500, top,
                                        QStringLiteral("Patient %1").arg(row * 7919 % 100000))
                           << BenchText(3000, top,
                                        QStringLiteral("Account %1").arg(row * 31 % 9973))
                           << BenchText(6000, top,
                                        QStringLiteral("%1.%2")
                                            .arg(row % 1000)
                                            .arg(row % 100, 2, 10, QLatin1Char('0')));
            }
            page.Items << BenchText(6000, 10300, QStringLiteral("Page %1").arg(p));
            if (p == 1) {
                TRptItem image;
                image.Kind = TRptItemKind::Image;
                image.Left = 7000;
                image.Top = 300;
                image.Width = 600;
                image.Height = 300;
                image.Data = png;
                page.Items << image;
            }
            d.Pages << page;
        }
        return d;
    }();
    return doc;
}

void BM_Export(benchmark::State &state, const QString &id, const QString &extension) {
    BenchApplication();
    const TRptDocument &doc = BenchDocument();
    TZOLTExportFastReport module(true);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("report.") + extension);
    // Each pass writes to the same path in the temporary directory, which is removed with its
    // contents when dir goes out of scope.
    for (auto _ : state)
        module.ExportToFile(id, file, doc);
    // kIsRate divides the total by the elapsed time: 3 passes of 1,000 pages in 1.5 seconds show
    // as 2,000 pages/s.
    state.counters["pages/s"] = benchmark::Counter(double(BenchPages) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}

void RegisterFormats() {
    const TZOLTExportFastReportConsts &c = *ZOLTExportFastReportConsts();
    const struct {
        const char *Name;
        const TZOLTExportFastReportConsts::TItem *Format;
        const char *Extension;
    } formats[] = {
        {"BM_Export/PlainText", c.PlainText, "txt"}, {"BM_Export/PDF", c.PDF, "pdf"},
        {"BM_Export/Excel", c.Excel, "xlsx"},        {"BM_Export/XML", c.XML, "xml"},
        {"BM_Export/HTML", c.HTML, "html"},          {"BM_Export/RTF", c.Richtext, "rtf"}};
    // RegisterBenchmark keeps copies of the ID and the extension for the later run. The
    // QLatin1String only points at its text, which is fine for a literal.
    for (const auto &f : formats)
        benchmark::RegisterBenchmark(f.Name, BM_Export, f.Format->ID(), QLatin1String(f.Extension))
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1)
            ->UseRealTime();
}

// The reference: pdftotext reading the same 1,000 pages from their PDF.
void BM_PdfToTextReference(benchmark::State &state) {
    BenchApplication();
    // Without the tool the benchmark is reported as skipped with an error; the return keeps the
    // timed loop from being entered.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        state.SkipWithError("pdftotext is not installed");
        return;
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    // The PDF is written before the loop, so only pdftotext's work on it is timed.
    TZOLTExportFastReport(true).ExportToFile(ZOLTExportFastReportConsts()->PDF->ID(), pdf,
                                             BenchDocument());
    for (auto _ : state) {
        // A new process per pass puts the program's start-up into the measured time.
        QProcess process;
        process.start(QStringLiteral("pdftotext"),
                      {QStringLiteral("-layout"), pdf, dir.filePath(QStringLiteral("out.txt"))});
        // -1 waits without a limit, where the default would give up after 30 seconds.
        process.waitForFinished(-1);
    }
    state.counters["pages/s"] = benchmark::Counter(double(BenchPages) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
// The work happens in a child process, so the CPU time of this one would miss it; UseRealTime
// bases the time and the pages/s rate on the wall clock.
BENCHMARK(BM_PdfToTextReference)->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();

// The initializer is run for its side effect: it registers the formats during static
// initialization, and the comma expression supplies a value for the constant.
const int Registered = (RegisterFormats(), 0);

} // namespace
