#pragma once

#include "Report/ReportPages.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>

class QIODevice;
class QPagedPaintDevice;
class QPainter;

// Layout font names as they are found on this system: the usual Windows faces map to their
// metric-compatible Liberation faces, so text measures and breaks alike everywhere.
KVRTL_EXPORT QString ReportFontFamily(const QString &name);
KVRTL_EXPORT QFont ReportQFont(const TRptFont &font);
// A TColor value (red in the low byte) as the pages' ARGB.
KVRTL_EXPORT std::uint32_t ReportColorToArgb(std::int32_t color);

// Text measured as the pages lay it out (thousandths of an inch).
class KVRTL_EXPORT TRptTextMeasure {
public:
    static double LineHeight(const TRptFont &font);
    static double TextWidth(const TRptFont &font, const QString &text);
    // The lines a text breaks into at width (at words, else inside a word too long for one
    // line); line breaks in the text always start a new line.
    static QStringList WrapLines(const TRptFont &font, const QString &text, double width);
    // The height a label of the width needs for the text, word-wrapped, as the engine prints
    // it: its lines times the whole line height; 0 for an empty text.
    static TRptUnit TextHeight(const TRptFont &font, const QString &text, TRptUnit width);
    // The line height the engine steps by (whole units).
    static TRptUnit LineStep(const TRptFont &font);
};

// Draws a page with its top-left corner at the painter's origin, at the given device
// resolution.
KVRTL_EXPORT void RenderReportPage(QPainter &painter, const TRptPage &page, double dotsPerInch);
KVRTL_EXPORT QImage RenderReportPageToImage(const TRptPage &page, double dotsPerInch);
// Pages first..last (1-based, 0 = to the end) of a document onto a paged device (PDF writer,
// printer), copies times; each page gets its own paper size.
KVRTL_EXPORT void RenderReportPages(QPagedPaintDevice &device, const TRptDocument &document,
                                    int firstPage = 1, int lastPage = 0, int copies = 1);
// A PDF whose texts stay text; raises EReportPagesError when it cannot be written.
KVRTL_EXPORT void WriteReportPdf(const TRptDocument &document, QIODevice &output);
KVRTL_EXPORT void WriteReportPdf(const TRptDocument &document, const QString &fileName);

// What a print asks of the printer.
struct TRptPrintJob {
    QString Title;
    int PrinterIndex = -1; // -1: the default printer
    int OutputBin = 0;
    int FirstPage = 0; // 0: from the first
    int LastPage = 0;  // 0: to the last
    int Copies = 1;
};

// The printers of the system. The widget side implements it with Qt's print support; tests and
// the headless server use the file printer below.
class KVRTL_EXPORT TRptPrinter {
public:
    virtual ~TRptPrinter();
    virtual QStringList PrinterNames() const = 0;
    // -1 when there is no default printer.
    virtual int DefaultPrinterIndex() const = 0;
    virtual void Print(const TRptDocument &document, const TRptPrintJob &job) = 0;
};

// Prints each job as a PDF file into a folder, named after its printer and job number, and
// keeps the jobs it was given.
class KVRTL_EXPORT TRptFilePrinter : public TRptPrinter {
public:
    explicit TRptFilePrinter(const QString &folder,
                             QStringList names = {QStringLiteral("File Printer")});
    QStringList PrinterNames() const override { return FNames; }
    int DefaultPrinterIndex() const override { return FNames.isEmpty() ? -1 : 0; }
    void Print(const TRptDocument &document, const TRptPrintJob &job) override;

    const QList<TRptPrintJob> &Jobs() const { return FJobs; }
    const QStringList &Files() const { return FFiles; }

private:
    QString FFolder;
    QStringList FNames;
    QList<TRptPrintJob> FJobs;
    QStringList FFiles;
};

// The printer reports print to (not owned; nullptr: none installed, printing raises).
KVRTL_EXPORT TRptPrinter *ReportPrinter();
KVRTL_EXPORT void SetReportPrinter(TRptPrinter *printer);
