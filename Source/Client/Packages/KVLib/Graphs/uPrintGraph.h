#pragma once

#include "KVLibGlobal.h"
#include "uZOLTReport.h"

#include <memory>

class TCustomChart;
class TDBChart;
class TQRBand;
class TQRImage;
class TZOLTGraphPreviewEventObj;

// The product's name as graph titles and captions carry it.
KVLIB_EXPORT QString ProductNameForGraphs();

// A graph on paper: the chart drawn at 300 dpi into the picture of one detail band, on Letter
// landscape (or portrait, with a band of 10 in).
class KVLIB_EXPORT TfrmPrintGraph : public TfrmZOLTReport {
    Q_OBJECT
    KV_CLASS(TfrmPrintGraph, TfrmZOLTReport)

public:
    explicit TfrmPrintGraph(TComponent *AOwner);
    ~TfrmPrintGraph() override;

    // Copies Chart (never changing it), titles the report with its first title line or the
    // product's name and " Graph", draws it into the band's picture and runs the job.
    void PrintGraph(TDBChart *Chart, bool Preview, bool Landscape,
                    std::unique_ptr<TZOLTGraphPreviewEventObj> EvntObj);

    void qrpReportBeforePrint(TCustomQuickRep *Sender, bool &PrintReport) override;

    TQRBand *DetailBand1 = nullptr;
    // Holds the copy of the chart, with the event object's drawing.
    std::unique_ptr<TCustomChart> chtPrint;
    TQRImage *QRImage1 = nullptr;

    static constexpr int PrintDpi = 300;

private:
    int Count = 0;
    std::unique_ptr<TZOLTGraphPreviewEventObj> FEventObj;
};
