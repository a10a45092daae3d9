// 50,000 rows into about 1,000 Letter pages: generating the finished pages, and writing them as
// PDF, beside QTextDocument laying out and printing the same lines to QPdfWriter.

#include "Report/QuickRpt.h"
#include "Report/ReportRender.h"

#include "DB/MemDataSet.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int BenchRows = 50000;

// Creates the one application object on the first call; later calls do nothing. QGuiApplication
// keeps referring to argc and argv after its constructor returns, so they are static.
void BenchApplication() {
    static int argc = 1;
    static char name[] = "KVReportBench";
    static char *argv[] = {name, nullptr};
    static const std::unique_ptr<QGuiApplication> app = [] {
        // Must be set before the application is constructed, which is when Qt picks its platform
        // plugin; offscreen needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QGuiApplication>(argc, argv);
    }();
}

// Makes the same text for a row number each time, so the report and the text document get equal
// lines. Row 12345 gives Patient 60055, Account 3721 and Balance 345.45. The largest product,
// 50000 * 7919 = 395950000, still fits an int.
QString BenchLine(int row) {
    return QStringLiteral("%1  Patient %2, Account %3  Balance %4.%5")
        .arg(row, 6)
        .arg(row * 7919 % 100000)
        .arg(row * 31 % 9973)
        .arg(row % 1000)
        .arg(row % 100, 2, 10, QLatin1Char('0'));
}

// A list report: a page header, one text per detail row (0.2 in, so 50 rows a page), page
// numbers in the footer.
struct TBenchReport {
    // Declared before Report, which points to it, so it is destroyed after it.
    TMemDataSet Rows;
    TQuickRep Report;

    TBenchReport() {
        Rows.FieldDefs().Add("Line", TFieldType::ftString, 100);
        Rows.CreateDataSet();
        for (int i = 1; i <= BenchRows; ++i)
            Rows.AppendRecord({BenchLine(i)});
        Report.DataSet = &Rows;
        Report.Options = FirstPageHeader | LastPageFooter;
        auto *header = new TQRBand(&Report);
        header->BandType = TQRBandType::rbPageHeader;
        header->Height = 0.3;
        auto *title = new TQRLabel(header);
        title->Caption = "Account balances";
        title->Width = 4;
        // No band type is set, unlike for the header and footer: the default serves for the rows.
        auto *detail = new TQRBand(&Report);
        detail->Height = 0.18;
        auto *line = new TQRDBText(detail);
        // Must match the name of the field defined above.
        line->DataField = "Line";
        line->Width = 7.5;
        line->Height = 0.18;
        auto *footer = new TQRBand(&Report);
        footer->BandType = TQRBandType::rbPageFooter;
        footer->Height = 0.2;
        auto *page = new TQRSysData(footer);
        page->Text = "Page ";
        page->Alignment = TAlignment::taRightJustify;
        // With Left at 5.5 the text ends at 7.5, in line with the right edge of the detail text.
        page->Left = 5.5;
        page->Width = 2;
    }
};

TBenchReport &BenchReport() {
    // The application has to exist before the report is built. Being constructed first, it is also
    // destroyed last.
    BenchApplication();
    static TBenchReport report;
    return report;
}

void BM_GeneratePages(benchmark::State &state) {
    TBenchReport &report = BenchReport();
    for (auto _ : state) {
        // Generates all pages anew in each iteration from the same rows, which were filled before
        // timing.
        report.Report.Prepare();
        benchmark::DoNotOptimize(report.Report.PageCount());
    }
    // The counter is divided by the elapsed time: 1000 pages in 4 iterations taking 2 seconds show
    // as 2000 pages/s.
    state.counters["pages/s"] =
        benchmark::Counter(double(report.Report.PageCount()) * double(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GeneratePages)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_WritePdf(benchmark::State &state) {
    TBenchReport &report = BenchReport();
    // The pages are prepared once, outside the loop, so only writing the PDF is timed.
    report.Report.Prepare();
    for (auto _ : state) {
        QByteArray pdf;
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        WriteReportPdf(report.Report.QRPrinter(), buffer);
        benchmark::DoNotOptimize(pdf.size());
    }
    state.counters["pages/s"] =
        benchmark::Counter(double(report.Report.PageCount()) * double(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WritePdf)->Unit(benchmark::kMillisecond)->MinTime(2);

// The reference: the same lines as a plain text document, laid out and printed to PDF.
void BM_TextDocumentToPdf(benchmark::State &state) {
    BenchApplication();
    // Joining the lines is left out of the time, as filling the data set is for the report.
    QStringList lines;
    for (int i = 1; i <= BenchRows; ++i)
        lines.append(BenchLine(i));
    const QString text = lines.join('\n');
    int pages = 0;
    for (auto _ : state) {
        QTextDocument document;
        document.setDefaultFont(ReportQFont(TRptFont()));
        document.setPlainText(text);
        QByteArray pdf;
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        writer.setPageMargins(QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch);
        document.print(&writer);
        // Searching the PDF is not part of the work compared, so the clock stops for it. The
        // pattern wants a character other than s after /Page, so it counts "/Type /Page" objects
        // but not the "/Type /Pages" nodes of the page tree.
        state.PauseTiming();
        // The document counts pages at its own page size; the PDF has those it printed.
        pages = int(QString::fromLatin1(pdf).count(QRegularExpression("/Type\\s*/Page[^s]")));
        state.ResumeTiming();
    }
    state.counters["pages/s"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TextDocumentToPdf)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace
