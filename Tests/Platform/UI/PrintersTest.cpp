/*
 * Prints a small three-page sample report through Qt and checks what comes out, with a PDF printer
 * standing in for paper. PrintersSample builds the report and PrintOn writes it to a file in a
 * temporary folder, which outside PDF tools then read for page count, sizes and text. Jobs that
 * cannot print must throw EReportPagesError and leave no file. The tests that go through the
 * system's printers adapt to whatever is installed.
 */
#include "../Report/ReportTestSupport.h"

#include "UI/Printers.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Measures are thousandths of an inch: 8500 by 11000 is Letter, and the text stands one inch from
// the top and left edges.
TRptPage PrintersPage(TRptUnit width, TRptUnit height, const QString &text) {
    TRptPage page;
    page.Width = width;
    page.Height = height;
    TRptItem item;
    item.Text = text;
    item.Left = 1000;
    item.Top = 1000;
    item.Width = 3000;
    item.Height = 200;
    page.Items.append(item);
    return page;
}

// Letter, A4, landscape Letter: each page keeps its own paper.
TRptDocument PrintersSample() {
    TRptDocument doc;
    doc.Title = QStringLiteral("Sample");
    doc.Pages = {PrintersPage(8500, 11000, "Page one"), PrintersPage(8268, 11693, "Page zwei ä"),
                 PrintersPage(11000, 8500, "Page three")};
    return doc;
}

QString PrintersSizes(const QString &path, int pages) {
    // Given a range, pdfinfo reports a size for every page in it; without one it would report a
    // single size, and mixed paper would go unnoticed.
    return ReportTool("pdfinfo", {"-f", "1", "-l", QString::number(pages), path});
}

} // namespace

TEST(ReportQtPrinter, PrintsRangeCopiesAndPaperSizesOnAPdfPrinter) {
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed (scripts/setup installs them)";
    QTemporaryDir dir;
    const QString path = dir.filePath("job.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    TRptPrintJob job;
    job.Title = QStringLiteral("Range job");
    // Pages count from 1 and the last is included, so 2 to 3 in two copies makes four sheets, the
    // A4 page and the landscape one by turns.
    job.FirstPage = 2;
    job.LastPage = 3;
    job.Copies = 2;
    job.OutputBin = 2; // "Lower"
    TRptQtPrinter::PrintOn(printer, PrintersSample(), job);

    EXPECT_EQ(printer.paperSource(), QPrinter::Lower);
    const QString info = PrintersSizes(path, 4);
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+4\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Range job"))) << info.toStdString();
    for (int page : {1, 3})
        EXPECT_TRUE(
            info.contains(QRegularExpression(QStringLiteral("Page\\s+%1 size:\\s+595 x 842 pts "
                                                            "\\(A4\\)")
                                                 .arg(page))))
            << page << info.toStdString();
    // 11000 by 8500 thousandths at 72 points an inch is 792 by 612.
    for (int page : {2, 4})
        EXPECT_TRUE(info.contains(
            QRegularExpression(QStringLiteral("Page\\s+%1 size:\\s+792 x 612 pts").arg(page))))
            << page << info.toStdString();
    // Copies are collated: 2, 3, 2, 3 and not 2, 2, 3, 3.
    EXPECT_EQ(ReportPdfTexts(path),
              QStringList({"Page zwei ä", "Page three", "Page zwei ä", "Page three"}));
}

TEST(ReportQtPrinter, RefusesJobsThatPrintNothing) {
    struct TCase {
        const char *Name;
        int FirstPage;
        int LastPage;
        bool Empty;
        const char *Message;
    };
    // A last page of 0 stands for the end of the report, which is why 4 to 0 is reported as 4 to 3
    // for the three-page sample.
    const TCase cases[] = {
        {"after the last page", 4, 0, false, "pages 4 to 3 cannot"},
        {"reversed range", 3, 2, false, "pages 3 to 2 cannot"},
        {"empty report", 0, 0, true, "no pages to print"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("job.pdf"));
        TRptPrintJob job;
        job.FirstPage = c.FirstPage;
        job.LastPage = c.LastPage;
        try {
            TRptQtPrinter::PrintOn(printer, c.Empty ? TRptDocument() : PrintersSample(), job);
            ADD_FAILURE() << "printed";
        } catch (const EReportPagesError &e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.Message)))
                << e.Message().toStdString();
        }
        // The job is refused before the printer starts, so not even an empty file is left.
        EXPECT_FALSE(QFile::exists(dir.filePath("job.pdf")));
    }
}

TEST(ReportQtPrinter, NamesAMissingPrinter) {
    TRptQtPrinter printers;
    const QStringList names = printers.PrinterNames();
    TRptPrintJob job;
    // One past the last valid index, and 0 when there are no printers; either way no printer has
    // it, and the message depends on which case it is.
    job.PrinterIndex = int(names.size());
    try {
        printers.Print(PrintersSample(), job);
        ADD_FAILURE() << "printed";
    } catch (const EReportPagesError &e) {
        EXPECT_EQ(e.Message(),
                  names.isEmpty() ? "There is no printer installed" : "Printer index out of range");
    }
    if (names.isEmpty()) {
        EXPECT_EQ(printers.DefaultPrinterIndex(), -1);
    }
}

TEST(ReportQtPrinter, MapsTheOutputBinsQtKnows) {
    const struct {
        int Bin;
        int Source; // -1: the printer's own choice
    } cases[] = {{0, -1},
                 {1, QPrinter::Upper},
                 {2, QPrinter::Lower},
                 {4, QPrinter::Manual},
                 {6, QPrinter::EnvelopeManual},
                 {7, QPrinter::Auto},
                 {11, QPrinter::LargeCapacity},
                 {12, QPrinter::Cassette},
                 {13, -1},
                 {-1, -1},
                 {14, -1}};
    for (const auto &c : cases) {
        // Starts as -1, so a bin without a counterpart must return false and also leave no other
        // value here. Upper is 0 in Qt, hence the test for >= 0.
        int source = -1;
        EXPECT_EQ(ReportBinToPaperSource(c.Bin, source), c.Source >= 0) << c.Bin;
        EXPECT_EQ(source, c.Source) << c.Bin;
    }
}

// A real print through a cups-pdf queue, where a CUPS daemon offers one.
TEST(ReportQtPrinter, PrintsThroughCupsPdf) {
    TRptQtPrinter printers;
    const QStringList names = printers.PrinterNames();
    int index = -1;
    // The job's index counts in PrinterNames, not in Qt's list, so the match is looked up by name.
    // A queue missing there gives -1 and skips the test.
    for (const QPrinterInfo &info : QPrinterInfo::availablePrinters())
        if (info.makeAndModel().contains(QLatin1String("cups-pdf"), Qt::CaseInsensitive) ||
            info.printerName().contains(QLatin1String("cups-pdf"), Qt::CaseInsensitive))
            index = int(names.indexOf(info.printerName()));
    if (index < 0)
        GTEST_SKIP() << (names.isEmpty() ? "no CUPS daemon offers a printer here"
                                         : "CUPS has no cups-pdf queue here");
    TRptPrintJob job;
    job.Title = QStringLiteral("Kelva cups-pdf test");
    job.PrinterIndex = index;
    // Checks that the job is handed over without an error; the printed file itself isn't read.
    EXPECT_NO_THROW(printers.Print(PrintersSample(), job));
}
