#pragma once

#include "KVLibGlobal.h"
#include "uZOLTPreview.h"
#include "uZOLTPreviewFastReport.h"
#include "uZOLTReportOptionsTeeChartServerSide.h"

#include <memory>

class QToolBar;
class TCustomChart;
class TDBChart;
class TMemoryStream;
class TZOLTTeeChartFastReport;

// The chart preview's plug-in toolbar group: a chosen item's object gets the chart.
class KVLIB_EXPORT TZOLTPreviewTeeChartToolbarPlugInHelper : public TZOLTPreviewToolbarPlugInHelper {
public:
    TZOLTPreviewTeeChartToolbarPlugInHelper(const QString &PlugInTypeID, TDBChart *Preview);
    ~TZOLTPreviewTeeChartToolbarPlugInHelper() override;

protected:
    void ExecuteObject(const TInterfacePtr<IZOLTPlugInItemIntf> &Object) override;

private:
    TDBChart *FPreview;
};

// The chart preview on the common preview base: opened from a chart, a stream or a chart file,
// with "Edit Graph" and the modules' toolbar items; prints through a one-page report.
class KVLIB_EXPORT TfrmZOLTPreviewTeeChart : public TfrmZOLTPreview, public IZOLTReportChartPreview {
    Q_OBJECT
    KV_CLASS(TfrmZOLTPreviewTeeChart, TfrmZOLTPreview)

public:
    explicit TfrmZOLTPreviewTeeChart(TComponent *AOwner);
    ~TfrmZOLTPreviewTeeChart() override;

    // A new chart-print module, freed by the caller.
    virtual TZOLTTeeChartFastReport *NeedTeeChartFastReport() = 0;

    // A copy through the stored form.
    void Open(const TCustomChart &Chart);
    // The stored form from position 0; raises EChartError for anything else.
    void Open(TMemoryStream *ChartStream);
    // DeleteFileWhenDone: the file goes once read, also when it cannot be.
    void Open(const QString &ChartFilename, bool DeleteFileWhenDone);
    // Caption from the chart's title, toolbar state, shown.
    void Open();
    // A chart that cannot be read closes the window again; the file goes either way.
    void ShowChartFile(const QString &FileName) override;

    int CurrentPage() override;
    void First() override;
    void Last() override;
    void Next() override;
    int PageCount() override;
    void Previous() override;
    void PrevPrint() override;
    void itmEditGraphClick();

    TDBChart *chtPreview = nullptr;
    QAction *itmEditGraph = nullptr;
    QToolBar *grpPlugIns = nullptr;
    TZOLTPreviewTeeChartToolbarPlugInHelper *ToolbarHelper() const { return FToolbarHelper.get(); }

private:
    std::unique_ptr<TZOLTPreviewTeeChartToolbarPlugInHelper> FToolbarHelper;
};
