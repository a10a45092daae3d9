/*
 * Declares a chart preview that inherits its constructors and replaces the report object the base
 * class asks for.
 */
#pragma once

#include "KVLibGlobal.h"
#include "uZOLTPreviewTeeChart.h"

// The program's chart preview: prints through TTeeChartFastReport.
class KVLIB_EXPORT TfrmPreviewTeeChart : public TfrmZOLTPreviewTeeChart {
    Q_OBJECT
    KV_CLASS(TfrmPreviewTeeChart, TfrmZOLTPreviewTeeChart)

public:
    using TfrmZOLTPreviewTeeChart::TfrmZOLTPreviewTeeChart;
    ~TfrmPreviewTeeChart() override;

    // Allocates on each call and keeps no pointer to the result.
    TZOLTTeeChartFastReport *NeedTeeChartFastReport() override;
};
