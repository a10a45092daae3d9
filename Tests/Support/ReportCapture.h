#pragma once

#include "Report/ReportRender.h"
#include "UI/frxPreview.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>

// While it lives, prints go to PDF files of a file printer in a folder of its own and previews
// are kept instead of shown; the printer before it comes back afterwards.
class TReportCapture {
public:
    TReportCapture()
        : FBefore(ReportPrinter()) {
        SetReportPrinter(&Printer);
        RegisterPreviewClass([this](const TRptDocument &Pages) { Previews << Pages; });
    }
    TReportCapture(const TReportCapture &) = delete;
    TReportCapture &operator=(const TReportCapture &) = delete;
    ~TReportCapture() {
        RegisterPreviewClass(nullptr);
        SetReportPrinter(FBefore);
    }

    QTemporaryDir Dir;
    TRptFilePrinter Printer{Dir.path(), {QStringLiteral("File Printer")}};
    QList<TRptDocument> Previews;

private:
    TRptPrinter *FBefore;
};
