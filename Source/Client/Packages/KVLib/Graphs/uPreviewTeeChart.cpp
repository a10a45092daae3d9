/*
 * Supplies the chart preview with a newly allocated TTeeChartFastReport on each request.
 */
#include "uPreviewTeeChart.h"

#include "uTeeChartFastReport.h"

KV_DEFINE_CLASS(TfrmPreviewTeeChart, TfrmZOLTPreviewTeeChart)

TfrmPreviewTeeChart::~TfrmPreviewTeeChart() = default;

TZOLTTeeChartFastReport *TfrmPreviewTeeChart::NeedTeeChartFastReport() {
    return new TTeeChartFastReport;
}
