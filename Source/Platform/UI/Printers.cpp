#include "UI/Printers.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <array>

bool ReportBinToPaperSource(int outputBin, int &paperSource) {
    // In the library's order; "First" and "Last" name no tray of their own.
    constexpr int PrinterDefaultBin = -1;
    static constexpr std::array<int, 14> sources = {
        PrinterDefaultBin,        QPrinter::Upper,       QPrinter::Lower,
        QPrinter::Middle,         QPrinter::Manual,      QPrinter::Envelope,
        QPrinter::EnvelopeManual, QPrinter::Auto,        QPrinter::Tractor,
        QPrinter::SmallFormat,    QPrinter::LargeFormat, QPrinter::LargeCapacity,
        QPrinter::Cassette,       PrinterDefaultBin,
    };
    if (outputBin < 0 || outputBin >= int(sources.size()) ||
        sources[std::size_t(outputBin)] == PrinterDefaultBin)
        return false;
    paperSource = sources[std::size_t(outputBin)];
    return true;
}

QStringList TRptQtPrinter::PrinterNames() const {
    return QPrinterInfo::availablePrinterNames();
}

int TRptQtPrinter::DefaultPrinterIndex() const {
    const QString name = QPrinterInfo::defaultPrinterName();
    return name.isEmpty() ? -1 : int(PrinterNames().indexOf(name));
}

void TRptQtPrinter::Print(const TRptDocument &document, const TRptPrintJob &job) {
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    if (printers.isEmpty())
        throw EReportPagesError(QStringLiteral("There is no printer installed"));
    int index = job.PrinterIndex;
    if (index < 0) {
        // No default queue: the first one, as a user who has only one printer expects.
        const QString name = QPrinterInfo::defaultPrinterName();
        index = 0;
        for (int i = 0; i < printers.size(); ++i)
            if (printers[i].printerName() == name)
                index = i;
    }
    if (index >= printers.size())
        throw EReportPagesError(QStringLiteral("Printer index out of range"));
    QPrinter printer(printers[index], QPrinter::HighResolution);
    PrintOn(printer, document, job);
}

void TRptQtPrinter::PrintOn(QPrinter &printer, const TRptDocument &document,
                            const TRptPrintJob &job) {
    const int count = int(document.Pages.size());
    const int first = std::max(1, job.FirstPage);
    const int last = job.LastPage <= 0 ? count : std::min(job.LastPage, count);
    if (count == 0)
        throw EReportPagesError(QStringLiteral("The report has no pages to print"));
    if (first > last)
        throw EReportPagesError(
            QStringLiteral("The report has %1 pages: pages %2 to %3 cannot be printed")
                .arg(count)
                .arg(first)
                .arg(job.LastPage <= 0 ? count : job.LastPage));
    printer.setDocName(job.Title);
    printer.setCreator(QStringLiteral("Kelva"));
    // Pages place their items from the paper's corner and keep their own margins.
    printer.setFullPage(true);
    int source = 0;
    if (ReportBinToPaperSource(job.OutputBin, source))
        printer.setPaperSource(QPrinter::PaperSource(source));
    // Copies are drawn here rather than left to the queue, so every copy keeps the page sizes
    // of the original.
    printer.setCopyCount(1);
    RenderReportPages(printer, document, first, last, job.Copies);
    if (printer.printerState() == QPrinter::Error)
        throw EReportPagesError(
            QStringLiteral("The printer %1 failed to print the report").arg(printer.printerName()));
}
