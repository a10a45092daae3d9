#pragma once

#include "Report/ReportRender.h"
#include "UI/frxPreview.h"

#include "WaitFor.h"

#include <QApplication>
#include <QWidget>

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

// The program's preview window once one shows (the report base's or the engine's own), waiting
// up to Milliseconds; nullptr when none came.
inline QWidget *ShownPreviewWindow(int Milliseconds = 5000) {
    QWidget *Preview = nullptr;
    WaitFor(
        [&] {
            for (QWidget *Window : QApplication::topLevelWidgets())
                if (Window->isVisible() && (Window->inherits("TfrmZOLTReportPreview") ||
                                            Window->inherits("TfrmRptPreview")))
                    Preview = Window;
            return Preview != nullptr;
        },
        Milliseconds);
    return Preview;
}
