#include "Charts/frxChart.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPicture>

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
    // Drawn at screen size and scaled up, so the page looks as the chart did on screen.
    const QSize Screen(std::max(1, int(Width * 96 / RptPerInch)), std::max(1, int(H * 96 / RptPerInch)));
    const QPicture Picture = Chart.ToPicture(Screen);
    QImage Image(int(std::lround(double(Width) * ChartPrintDpi / RptPerInch)),
                 int(std::lround(double(H) * ChartPrintDpi / RptPerInch)), QImage::Format_RGB32);
    Image.fill(Qt::white);
    {
        QPainter Painter(&Image);
        Painter.scale(double(Image.width()) / Screen.width(), double(Image.height()) / Screen.height());
        Painter.drawPicture(0, 0, Picture);
    }
    QByteArray Png;
    QBuffer Buffer(&Png);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, "PNG");
    TRptItem Item;
    Item.Kind = TRptItemKind::Image;
    Item.Width = Width;
    Item.Height = H;
    Item.ImageFormat = TRptImageFormat::Png;
    Item.Data = Png;
    return {Item};
}
