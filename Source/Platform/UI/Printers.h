#pragma once

#include "UI/KVRtlUiGlobal.h"

#include "Report/ReportRender.h"

class QPrinter;

// The system's printers, as Qt's print support lists them, for reports to print to. The widget
// application installs one (SetReportPrinter) when it starts.
class KVRTLUI_EXPORT TRptQtPrinter : public TRptPrinter {
public:
    QStringList PrinterNames() const override;
    int DefaultPrinterIndex() const override;
    // Prints on the printer of the job's index into PrinterNames(); raises EReportPagesError
    // when there is no printer or the index is out of range.
    void Print(const TRptDocument &document, const TRptPrintJob &job) override;

    // Prints the job's pages, copies and bin on a printer set up by the caller (a queue, or a
    // PDF file through QPrinter::PdfFormat).
    static void PrintOn(QPrinter &printer, const TRptDocument &document, const TRptPrintJob &job);
};

// The report library's paper bins ("First", "Upper", ... "Last", by ordinal) as Qt's paper
// sources; false when Qt has none for the bin, and the printer's own choice stands.
KVRTLUI_EXPORT bool ReportBinToPaperSource(int outputBin, int &paperSource);
