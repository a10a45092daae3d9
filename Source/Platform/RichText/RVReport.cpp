/*
 * Copies a document through its stored form, lays the copy out at a fixed 1200 dpi and paints
 * single pages of it scaled to a target device. Pixel sizes are multiplied by Scale on the way
 * into the layout and divided by it on the way out. The calls go in order: SetDocument, then
 * Format, then DrawPage, since the page count stays 0 and nothing is drawn until Format has run.
 * TRVPrint wraps these steps and turns millimetre margins into the page rectangle.
 */
#include "RichText/RVReport.h"

#include "RichText/RVItem.h"
#include "RichText/RVNative.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

namespace {

// Fine enough that rounding a font's metrics never moves a line across a page edge.
constexpr int LayoutDpi = 1200;

} // namespace

TRVReportHelper::TRVReportHelper()
    : FDoc(std::make_unique<QTextDocument>())
    , FDevice(1, 1, QImage::Format_Mono) {
    FDevice.setDotsPerMeterX(int(std::lround(LayoutDpi / 0.0254)));
    FDevice.setDotsPerMeterY(int(std::lround(LayoutDpi / 0.0254)));
}

TRVReportHelper::~TRVReportHelper() = default;

void TRVReportHelper::SetDocument(const QTextDocument &Doc, const TRVStyle &Style) {
    FStyle = Style;
    auto Copy = std::make_unique<QTextDocument>();
    Copy->setUndoRedoEnabled(false);
    // Loading into a local copy keeps the previous FDoc in place if LoadRVF raises.
    LoadRVF(*Copy, FStyle, SaveRVF(Doc, Style));
    Copy->setDocumentMargin(0);
    Copy->documentLayout()->setPaintDevice(&FDevice);
    FDoc = std::move(Copy);
    FPageCount = 0;
}

// Layout units per target pixel: 12.5 at 96 dpi, 2 at 600 dpi.
double TRVReportHelper::Scale(int Dpi) const {
    return double(LayoutDpi) / std::max(1, Dpi);
}

int TRVReportHelper::Format(int Width, int Height, int Dpi) {
    FPageWidth = std::max(1, Width) * Scale(Dpi);
    FPageHeight = std::max(1, Height) * Scale(Dpi);
    FDoc->setPageSize(QSizeF(FPageWidth, FPageHeight));
    FPageCount = std::max(1, FDoc->pageCount());
    return FPageCount;
}

int TRVReportHelper::FormattedHeight(int Width, int Dpi) {
    // A height of -1 turns pagination off, so the result has no page-break gaps; the last Format's
    // page size is then put back for DrawPage.
    FDoc->setPageSize(QSizeF(std::max(1, Width) * Scale(Dpi), -1));
    const double H = FDoc->documentLayout()->documentSize().height();
    if (FPageHeight > 0)
        FDoc->setPageSize(QSizeF(FPageWidth, FPageHeight));
    return int(std::ceil(H / Scale(Dpi)));
}

void TRVReportHelper::DrawPage(int PageNo, QPainter &Painter, QPoint At, int Dpi) {
    if (PageNo < 1 || PageNo > FPageCount)
        return;
    Painter.save();
    Painter.translate(At);
    // At is in device pixels, so it is applied before the scale; everything after is in layout
    // units.
    Painter.scale(1 / Scale(Dpi), 1 / Scale(Dpi));
    const QRectF Page(0, (PageNo - 1) * FPageHeight, FPageWidth, FPageHeight);
    // The clip is set before shifting to the page's offset, so it stays on the visible page and
    // cuts off neighbouring pages' lines.
    Painter.setClipRect(QRectF(0, 0, FPageWidth, FPageHeight));
    Painter.translate(0, -Page.top());
    QAbstractTextDocumentLayout::PaintContext Context;
    Context.clip = Page;
    Context.palette.setColor(QPalette::Text, Qt::black);
    FDoc->documentLayout()->draw(&Painter, Context);
    Painter.restore();
}

QList<int> TRVReportHelper::ParagraphPages() const {
    QList<int> Pages;
    if (FPageHeight <= 0)
        return Pages;
    auto *Layout = FDoc->documentLayout();
    for (auto It = FDoc->rootFrame()->begin(); !It.atEnd(); ++It) {
        // Tables and other child frames add no entry, so list positions are not block numbers.
        if (It.currentFrame())
            continue;
        const QTextBlock B = It.currentBlock();
        // A line belongs to the page it ends on: the layout may start a page's first line
        // a little above the page's edge.
        double Bottom = Layout->blockBoundingRect(B).top() + 1;
        // With the 1 added above, this gives one unit less than the line's bottom: on 1000-unit
        // pages, a line from 995 to 1035 gives 1034, page 2.
        if (const QTextLayout *L = B.layout(); L && L->lineCount() > 0)
            Bottom += L->lineAt(0).y() + L->lineAt(0).height() - 2;
        Pages.append(int(Bottom / FPageHeight) + 1);
    }
    return Pages;
}

QRect TRVPrint::PrintArea(QSize PagePx, int Dpi) const {
    auto Px = [Dpi](double MM) { return int(std::lround(MM * Dpi / 25.4)); };
    // QRect's corner points are inclusive, hence the -1: at 96 dpi 20 mm is 76 pixels, so a
    // 794-pixel page leaves a width of 642.
    return QRect(QPoint(Px(LeftMarginMM), Px(TopMarginMM)),
                 QPoint(PagePx.width() - Px(RightMarginMM) - 1,
                        PagePx.height() - Px(BottomMarginMM) - 1));
}

int TRVPrint::FormatPages(const QTextDocument &Doc, const TRVStyle &Style, QSize PagePx,
                          int Dpi) {
    FPagePx = PagePx;
    FDpi = Dpi;
    FHelper.SetDocument(Doc, Style);
    const QRect Area = PrintArea(PagePx, Dpi);
    return FHelper.Format(Area.width(), Area.height(), Dpi);
}

void TRVPrint::DrawPage(int PageNo, QPainter &Painter) {
    FHelper.DrawPage(PageNo, Painter, PrintArea(FPagePx, FDpi).topLeft(), FDpi);
}
