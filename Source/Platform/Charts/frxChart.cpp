/*
 * Turns the chart into a single PNG report item, as wide as the caller asks and as tall as the
 * view, or into no item when either size is not positive.
 */
#include "Charts/frxChart.h"

#include <QSize>

#include <algorithm>

#include <cmath>

KV_DEFINE_CLASS(TfrxChartView, TfrxCustomItemsView)

TfrxChartView::TfrxChartView(TComponent *owner)
    : TfrxCustomItemsView(owner) {
    AutoStretch = false;
}

TfrxChartView::~TfrxChartView() = default;

QList<TRptItem> TfrxChartView::LayOutItems(TRptUnit Width) {
    const TRptUnit H = RptFromInches(Height / 96.0);
    if (Width <= 0 || H <= 0)
        return {};
    // A box of 3 by 2 inches gives 288 by 192 for Screen and 600 by 400 for Pixels.
    const QSize Screen(std::max(1, int(Width * 96 / RptPerInch)), std::max(1, int(H * 96 / RptPerInch)));
    const QSize Pixels(int(std::lround(double(Width) * ChartPrintDpi / RptPerInch)),
                       int(std::lround(double(H) * ChartPrintDpi / RptPerInch)));
    TRptItem Item;
    Item.Kind = TRptItemKind::Image;
    Item.Width = Width;
    Item.Height = H;
    Item.ImageFormat = TRptImageFormat::Png;
    Item.Data = Chart.ToScaledPng(Screen, Pixels);
    return {Item};
}
