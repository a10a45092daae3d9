/*
 * Prints a chart as one picture on a one-record report. The constructor lays out a landscape page;
 * PrintGraph then sets the title, switches to portrait if asked, renders the chart to a PNG of the
 * band's size and starts the report. Count, shared by the before-print handler and OnNeedData,
 * limits each run to a single detail band.
 */
#include "uPrintGraph.h"

#include "uZOLTGraphPreview.h"
#include "uZOLTTeeChartLib.h"

#include "UI/DBChart.h"

#include "Report/QuickRpt.h"

#include <QCoreApplication>
#include <QSize>

#include <cmath>

KV_DEFINE_CLASS(TfrmPrintGraph, TfrmZOLTReport)

namespace {
// The band on Letter landscape within 0.5 in margins.
constexpr double BandLandscapeWidth = 10;
// 189.97 mm is about 7.479 in, just under the 7.5 in that 8.5 in paper leaves between the margins.
constexpr double BandLandscapeHeight = 189.97 / 25.4;
constexpr double BandPortraitWidth = 7.5;
// Letter portrait less the margins: 8.5 - 1 by 11 - 1.
constexpr double BandPortraitHeight = 10;
} // namespace

QString ProductNameForGraphs() {
    return QStringLiteral("Kelvaro");
}

TfrmPrintGraph::TfrmPrintGraph(TComponent *AOwner)
    : TfrmZOLTReport(AOwner)
    , chtPrint(std::make_unique<TCustomChart>()) {
    SetFormName(QStringLiteral("frmPrintGraph"));
    qrpReport->Page()->SetOrientation(TPrinterOrientation::poLandscape);
    qrpReport->Options = FirstPageHeader;
    qrpReport->ReportTitle = QStringLiteral("Graph");
    DetailBand1 = new TQRBand(qrpReport);
    DetailBand1->SetName(QStringLiteral("DetailBand1"));
    DetailBand1->BandType = TQRBandType::rbDetail;
    DetailBand1->Height = BandLandscapeHeight;
    QRImage1 = new TQRImage(DetailBand1);
    QRImage1->SetName(QStringLiteral("QRImage1"));
    QRImage1->Stretch = true;
    QRImage1->Width = BandLandscapeWidth;
    QRImage1->Height = BandLandscapeHeight;
    // Exactly one record.
    qrpReport->OnNeedData = [this](TObject *, bool &MoreData) { MoreData = Count++ == 0; };
}

TfrmPrintGraph::~TfrmPrintGraph() = default;

void TfrmPrintGraph::qrpReportBeforePrint(TCustomQuickRep *Sender, bool &PrintReport) {
    TfrmZOLTReport::qrpReportBeforePrint(Sender, PrintReport);
    // Rewinds the single record for each run. The first OnNeedData call sees 0 and prints the
    // band, the next sees 1 and ends; without the reset a second run would have no data.
    Count = 0;
}

void TfrmPrintGraph::PrintGraph(TDBChart *Chart, bool Preview, bool Landscape,
                                std::unique_ptr<TZOLTGraphPreviewEventObj> EvntObj) {
    if (!Chart)
        throw EAssertionFailed(QStringLiteral("TfrmPrintGraph.PrintGraph: no chart"));
    TCustomChart &Source = Chart->Chart();
    if (EvntObj) {
        FEventObj = std::move(EvntObj);
        chtPrint->OnAfterDraw = [this, Chart](TCustomChart &, QPainter &Painter, const QRectF &) {
            FEventObj->AfterDraw(Chart, Painter);
        };
    }
    ZOLTTeeChartLib().CopyChartByProp(Source, *chtPrint);
    chtPrint->Props.Monochrome = Source.Props.Monochrome;
    const QString Title = Source.TitleText();
    // An untitled chart is reported under the product name followed by the translated word for
    // graph.
    qrpReport->ReportTitle =
        Title.isEmpty()
            ? ProductNameForGraphs() + QCoreApplication::translate("uPrintGraph", " Graph")
            : Title;
    LoggingName = qrpReport->ReportTitle;
    double Width = BandLandscapeWidth;
    // The constructor has already set landscape, so only portrait changes the page and band.
    if (!Landscape) {
        qrpReport->Page()->SetOrientation(TPrinterOrientation::poPortrait);
        DetailBand1->Height = BandPortraitHeight;
        Width = BandPortraitWidth;
    }
    // The image takes the same inches that are multiplied by PrintDpi below, so picture and frame
    // keep the same proportions.
    QRImage1->Width = Width;
    QRImage1->Height = DetailBand1->Height;

    // The chart as shown, recorded at its own size and played at print resolution.
    const QByteArray Png = Source.ToScaledPng(
        Chart->size(), QSize(int(std::lround(Width * PrintDpi)),
                             int(std::lround(DetailBand1->Height * PrintDpi))));
    // The picture must be loaded before PrintReport starts the run.
    QRImage1->Picture()->SetData(Png);
    PrintReport(Preview);
}
