#pragma once

#include "Charts/Chart.h"
#include "Report/frxClass.h"

// A chart on a report page: drawn into the view's box as a picture of ChartPrintDpi.
class KVRTL_EXPORT TfrxChartView : public TfrxCustomItemsView {
    KV_CLASS(TfrxChartView, TfrxCustomItemsView)

public:
    explicit TfrxChartView(TComponent *owner = nullptr);
    ~TfrxChartView() override;

    TCustomChart Chart;
    QList<TRptItem> LayOutItems(TRptUnit Width) override;
};

inline constexpr int ChartPrintDpi = 200;
