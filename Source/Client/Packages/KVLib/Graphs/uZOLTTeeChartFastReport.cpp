/*
 * Prints a chart by way of a small report that is built once and reused for each print. The two
 * public calls set only the page orientation; InternalPrint then sizes the chart view to the page,
 * copies the chart into it and prepares the report into a temporary file for the preview factory.
 */
#include "uZOLTTeeChartFastReport.h"

#include "uZOLTPreviewFastReport.h"
#include "uZOLTTeeChartLib.h"

#include "ZOLT.TempFile.Lib.h"

#include "Charts/frxChart.h"

#include <QFile>

namespace {
// Screen pixels to the inch, as report layouts measure views.
constexpr double ViewPerInch = 96;
} // namespace

TZOLTTeeChartFastReport::TZOLTTeeChartFastReport()
    : FReport(std::make_unique<TfrxReport>()) {
    // Each object is made with the one before it as owner: report, page, band, chart view.
    // InternalPrint relies on this to reach the band through Chart.
    Page1 = new TfrxReportPage(FReport.get());
    Page1->SetName(QStringLiteral("Page1"));
    Page1->SetDefaults();
    Page1->Orientation = TPrinterOrientation::poLandscape;
    auto *Band = new TfrxMasterData(Page1);
    Band->SetName(QStringLiteral("MasterData1"));
    Band->RowCount = 1;
    Chart = new TfrxChartView(Band);
    Chart->SetName(QStringLiteral("Chart"));
}

TZOLTTeeChartFastReport::~TZOLTTeeChartFastReport() = default;

void TZOLTTeeChartFastReport::PrintPortrait(const TCustomChart &Source, bool Preview) {
    Page1->Orientation = TPrinterOrientation::poPortrait;
    InternalPrint(Source, Preview);
}

void TZOLTTeeChartFastReport::PrintLandscape(const TCustomChart &Source, bool Preview) {
    Page1->Orientation = TPrinterOrientation::poLandscape;
    InternalPrint(Source, Preview);
}

void TZOLTTeeChartFastReport::InternalPrint(const TCustomChart &Source, bool Preview) {
    QString TempFile;
    try {
        // The view fills the page within its margins (less a pixel, so the band fits).
        const bool Portrait = Page1->Orientation == TPrinterOrientation::poPortrait;
        // The paper sizes and margins are in millimetres, and landscape swaps the two sides.
        // Letter (215.9 x 279.4) with 12.7 margins gives a landscape view of 254 / 25.4 * 96 = 960
        // by 190.5 / 25.4 * 96 - 1 = 719 pixels.
        const double PaperW = Portrait ? Page1->PaperWidth : Page1->PaperHeight;
        const double PaperH = Portrait ? Page1->PaperHeight : Page1->PaperWidth;
        auto *Band = static_cast<TfrxBand *>(Chart->Owner());
        Chart->Width = (PaperW - Page1->LeftMargin - Page1->RightMargin) / 25.4 * ViewPerInch;
        Chart->Height = (PaperH - Page1->TopMargin - Page1->BottomMargin) / 25.4 * ViewPerInch - 1;
        Band->Width = Chart->Width;
        Band->Height = Chart->Height;
        ZOLTTeeChartLib().CopyChartByExport(Source, Chart->Chart);
        const QString Title = Source.TitleText();
        if (!Title.isEmpty())
            FReport->Title = Title;
        TempFile = ZOLTTempFileLib().MakeTempFile();
        FReport->PrepareReport();
        FReport->PreparedPages().SaveToFile(TempFile);
        NeedPreviewFastReportFactory()->Print(Preview, TempFile, true);
    } catch (...) {
        // The failure is the caller's to show; the file is ours to remove.
        if (!TempFile.isEmpty() && QFile::exists(TempFile))
            QFile::remove(TempFile);
        throw;
    }
}
