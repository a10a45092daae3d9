/*
 * Draws report pages with QPainter and measures text for whoever lays them out. RenderReportPage
 * does the drawing; the image function calls it directly, while PDF output and TRptFilePrinter
 * reach it through RenderReportPages, which handles page range, copies and page sizes. Measuring
 * and drawing both take their fonts from ReportQFont, so lines that were wrapped to a width also
 * fit it when drawn. The current printer is one process-wide pointer, null until SetReportPrinter
 * is called.
 */
#include "Report/ReportRender.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <cmath>
#include <utility>

namespace {

// Layout is measured on a device of 1000 dots per inch: one dot is one page unit.
const QImage &RenderMeasureDevice() {
    // 1000 dots per inch / 0.0254 m is about 39370 dots per metre. One pixel is enough, as the
    // image only supplies a resolution and is never drawn on.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setDotsPerMeterX(39370);
        image.setDotsPerMeterY(39370);
        return image;
    }();
    return device;
}

// fromRgba keeps the alpha byte, which the QColor constructor taking a QRgb would ignore.
QColor RenderArgb(std::uint32_t argb) {
    return QColor::fromRgba(argb);
}

QRectF RenderBox(const TRptItem &item, double scale) {
    return QRectF(item.Left * scale, item.Top * scale, item.Width * scale, item.Height * scale);
}

// Width 0 needs an explicit NoPen, because Qt draws a zero-width pen as a one-pixel line. The flat
// cap ends a line exactly at its end points; Qt's default square cap would lengthen it by half the
// pen width at both ends.
QPen RenderPen(const TRptItem &item, double scale) {
    if (item.PenWidth <= 0)
        return Qt::NoPen;
    QPen pen(RenderArgb(item.Color));
    pen.setWidthF(item.PenWidth * scale);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void RenderText(QPainter &painter, const TRptItem &item, double scale) {
    // The font is in points and is not multiplied by scale: the paint device's own resolution
    // turns points into dots. That resolution must therefore match the one scale was computed
    // from, or text and boxes grow apart.
    painter.setFont(ReportQFont(item.Font));
    painter.setPen(RenderArgb(item.Color));
    int flags = Qt::TextDontClip | Qt::AlignTop | Qt::TextSingleLine;
    flags |= item.HAlign == TRptHAlign::Right    ? Qt::AlignRight
             : item.HAlign == TRptHAlign::Center ? Qt::AlignHCenter
                                                 : Qt::AlignLeft;
    const QRectF box = RenderBox(item, scale);
    if (item.Rotation == 0) {
        painter.drawText(box, flags, item.Text);
        return;
    }
    // Rotated text runs along the box's height: 90 upward from the bottom-left corner, 270
    // downward from the top-right corner.
    painter.save();
    if (item.Rotation == 90) {
        painter.translate(box.left(), box.bottom());
        painter.rotate(-90);
    } else {
        painter.translate(box.right(), box.top());
        painter.rotate(90);
    }
    // Width and height are swapped because the axes are turned: a box 200 wide and 1000 high gives
    // the text a strip 1000 long and 200 high. Left-aligned text thus starts at the bottom for 90
    // and at the top for 270.
    painter.drawText(QRectF(0, 0, box.height(), box.width()), flags, item.Text);
    painter.restore();
}

} // namespace

// The keys are lower case and the name is lowered for the lookup, so "Tahoma" and "TAHOMA" both
// match. A name not in the table is returned unchanged.
QString ReportFontFamily(const QString &name) {
    static const QHash<QString, QString> map = {
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("helvetica"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("ms sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("microsoft sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("tahoma"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("verdana"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("times"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("courier"), QStringLiteral("Liberation Mono")},
    };
    return map.value(name.toLower(), name);
}

// Each thread has its own list, so no lock is needed. The key is the requested font before family
// mapping, so "Arial" and "arial" take two entries.
QFont ReportQFont(const TRptFont &font) {
    // A layout uses a handful of fonts, asked for by every label of every page.
    thread_local QList<std::pair<TRptFont, QFont>> recent;
    for (const auto &[key, made] : std::as_const(recent))
        if (key == font)
            return made;
    QFont f(ReportFontFamily(font.Name));
    // Hundredths of a point: 1000 gives 10 pt.
    f.setPointSizeF(font.Size / 100.0);
    f.setBold(font.Style & fsBold);
    f.setItalic(font.Style & fsItalic);
    f.setUnderline(font.Style & fsUnderline);
    f.setStrikeOut(font.Style & fsStrikeOut);
    // Unhinted, so widths scale with the resolution and lines break alike on screen and paper.
    f.setHintingPreference(QFont::PreferNoHinting);
    // Holds at most 16 fonts and drops the one added first, however recently it was used; a
    // dropped font is simply built again.
    if (recent.size() == 16)
        recent.removeFirst();
    recent.append({font, f});
    return f;
}

// The input has red in its low byte and blue in its third, so these two swap places: 0x00336699
// becomes 0xFF996633. The input's top byte is dropped and the result is always opaque.
std::uint32_t ReportColorToArgb(std::int32_t color) {
    const auto c = std::uint32_t(color);
    return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// The measuring device has one dot per page unit, so the metrics need no conversion.
double TRptTextMeasure::LineHeight(const TRptFont &font) {
    return QFontMetricsF(ReportQFont(font), &RenderMeasureDevice()).height();
}

double TRptTextMeasure::TextWidth(const TRptFont &font, const QString &text) {
    return QFontMetricsF(ReportQFont(font), &RenderMeasureDevice()).horizontalAdvance(text);
}

// Rounded up so that lines placed at whole units do not overlap: a height of 155.2 gives a step of
// 156.
TRptUnit TRptTextMeasure::LineStep(const TRptFont &font) {
    return TRptUnit(std::ceil(LineHeight(font)));
}

TRptUnit TRptTextMeasure::TextHeight(const TRptFont &font, const QString &text, TRptUnit width) {
    // WrapLines returns one blank line for an empty text, which would otherwise count as a full
    // line step here.
    if (text.isEmpty())
        return 0;
    return TRptUnit(WrapLines(font, text, width).size()) * LineStep(font);
}

QStringList TRptTextMeasure::WrapLines(const TRptFont &font, const QString &text, double width) {
    QStringList lines;
    const QFont qfont = ReportQFont(font);
    QString paragraphs = text;
    paragraphs.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QString &paragraph : paragraphs.split(QLatin1Char('\n'))) {
        // Blank lines are kept, so "a\n\nb" gives three lines and TextHeight reserves room for the
        // middle one.
        if (paragraph.isEmpty()) {
            lines.append(QString());
            continue;
        }
        // Passing the measuring device makes the layout's widths page units, the same as the width
        // parameter.
        QTextLayout layout(paragraph, qfont, const_cast<QImage *>(&RenderMeasureDevice()));
        QTextOption option;
        // Breaks between words where possible, but splits a single word that is wider than the
        // line.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width decides how many characters the line takes, so it must be set before the
            // next createLine. The minimum of 1 keeps a zero or negative width usable.
            line.setLineWidth(std::max(1.0, width));
            QString part = paragraph.mid(line.textStart(), line.textLength());
            // A wrapped line includes the spaces at its break; left in, they would shift
            // right-aligned and centered text.
            while (part.endsWith(QLatin1Char(' ')))
                part.chop(1);
            lines.append(part);
        }
        layout.endLayout();
    }
    return lines;
}

// Items are drawn in list order, so later ones cover earlier ones. dotsPerInch must be the
// resolution of the painter's device, since fonts rely on it.
void RenderReportPage(QPainter &painter, const TRptPage &page, double dotsPerInch) {
    const double scale = dotsPerInch / RptPerInch;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const TRptItem &item : page.Items) {
        switch (item.Kind) {
        case TRptItemKind::Text:
            RenderText(painter, item, scale);
            break;
        case TRptItemKind::Line:
            painter.setPen(RenderPen(item, scale));
            painter.drawLine(
                QPointF(item.Left * scale, item.Top * scale),
                QPointF((item.Left + item.Width) * scale, (item.Top + item.Height) * scale));
            break;
        case TRptItemKind::Shape: {
            painter.setPen(RenderPen(item, scale));
            // An unfilled shape gets an empty brush, so what was drawn beneath it stays visible.
            painter.setBrush(item.Filled ? QBrush(RenderArgb(item.BrushColor)) : QBrush());
            const QRectF box = RenderBox(item, scale);
            if (item.ShapeKind == TRptShapeKind::Ellipse)
                painter.drawEllipse(box);
            else if (item.ShapeKind == TRptShapeKind::RoundRectangle)
                painter.drawRoundedRect(box, 12.5, 12.5, Qt::RelativeSize);
            else
                painter.drawRect(box);
            painter.setBrush(QBrush());
            break;
        }
        case TRptItemKind::Image: {
            QImage image;
            // The format is recognized from the data itself. Data that cannot be decoded draws
            // nothing and the rest of the page goes on; a decoded image is stretched to the box
            // whatever its proportions.
            if (image.loadFromData(item.Data))
                painter.drawImage(RenderBox(item, scale), image);
            break;
        }
        }
    }
    painter.restore();
}

QImage RenderReportPageToImage(const TRptPage &page, double dotsPerInch) {
    const double scale = dotsPerInch / RptPerInch;
    // A page of 8500 by 11000 at 96 dots per inch gives 816 by 1056 pixels. At least one pixel
    // each way is kept, as a painter cannot work on an empty image.
    QImage image(std::max(1, int(std::lround(page.Width * scale))),
                 std::max(1, int(std::lround(page.Height * scale))), QImage::Format_RGB32);
    // Must be set before painting, so that point sizes scale like the boxes: 96 / 0.0254 rounds to
    // 3780.
    const int dotsPerMeter = int(std::lround(dotsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // A new QImage has undefined pixels, so the paper has to be filled first.
    image.fill(Qt::white);
    QPainter painter(&image);
    RenderReportPage(painter, page, dotsPerInch);
    return image;
}

// Page numbers start at 1 and a lastPage of 0 or less means the end. Of 5 pages, 2 to 0 gives
// pages 2 to 5, as does 2 to 9. An empty range, or a document without pages, returns before the
// device is touched.
void RenderReportPages(QPagedPaintDevice &device, const TRptDocument &document, int firstPage,
                       int lastPage, int copies) {
    const int count = int(document.Pages.size());
    const int first = std::max(1, firstPage);
    const int last = lastPage <= 0 ? count : std::min(lastPage, count);
    if (first > last)
        return;
    const auto pageSize = [](const TRptPage &page) {
        return QPageSize(QSizeF(RptToInches(page.Width), RptToInches(page.Height)),
                         QPageSize::Inch);
    };
    const auto setPage = [&](const TRptPage &page) {
        const bool landscape = page.Width > page.Height;
        // QPageLayout expects the upright size and turns it by the orientation: a page of 11000 by
        // 8500 is passed as 8.5 by 11 inches, landscape.
        const TRptPage upright{
            landscape ? page.Height : page.Width, landscape ? page.Width : page.Height, {}};
        device.setPageLayout(QPageLayout(pageSize(upright),
                                         landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Inch));
    };
    // The first page's layout has to be in place before the painter begins, because begin opens
    // that page.
    setPage(document.Pages[first - 1]);
    QPainter painter;
    if (!painter.begin(&device))
        throw EReportPagesError(QStringLiteral("The report cannot be printed on this device"));
    const double dpi = device.logicalDpiX();
    bool started = false;
    // Copies repeat the whole range, so two copies of pages 1 to 3 come out as 1, 2, 3, 1, 2, 3. A
    // count below 1 still gives one copy.
    for (int copy = 0; copy < std::max(1, copies); ++copy)
        for (int i = first; i <= last; ++i) {
            // Skipped for the very first page, which begin has already opened. Afterwards the
            // layout is set before newPage, so that it applies to the page being started.
            if (started) {
                setPage(document.Pages[i - 1]);
                device.newPage();
            }
            started = true;
            RenderReportPage(painter, document.Pages[i - 1], dpi);
        }
    painter.end();
}

void WriteReportPdf(const TRptDocument &document, QIODevice &output) {
    QPdfWriter writer(&output);
    // Set before painting; RenderReportPages reads it back as the device's resolution for its
    // scale.
    writer.setResolution(1200);
    writer.setTitle(document.Title);
    writer.setCreator(QStringLiteral("Kelva"));
    if (document.Pages.isEmpty()) {
        // A PDF needs a page; an empty report gives one blank Letter page.
        QPainter painter(&writer);
        return;
    }
    RenderReportPages(writer, document);
}

void WriteReportPdf(const TRptDocument &document, const QString &fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EReportPagesError(
            QStringLiteral("Cannot write the file %1: %2").arg(fileName, file.errorString()));
    // The writer and its painter are finished when this returns, so the flush below covers the
    // whole PDF.
    WriteReportPdf(document, file);
    if (!file.flush())
        throw EReportPagesError(
            QStringLiteral("Cannot write the file %1: %2").arg(fileName, file.errorString()));
}

TRptPrinter::~TRptPrinter() = default;

TRptFilePrinter::TRptFilePrinter(const QString &folder, QStringList names)
    : FFolder(folder)
    , FNames(std::move(names)) {}

void TRptFilePrinter::Print(const TRptDocument &document, const TRptPrintJob &job) {
    // A negative index selects the default printer, and that result goes through the same range
    // check.
    const int index = job.PrinterIndex < 0 ? DefaultPrinterIndex() : job.PrinterIndex;
    if (index < 0 || index >= FNames.size())
        throw EReportPagesError(QStringLiteral("Printer index out of range"));
    // The second number counts jobs across all printers: a job for index 1 after three finished
    // ones becomes "2-4.pdf".
    const QString fileName =
        QDir(FFolder).filePath(QStringLiteral("%1-%2.pdf").arg(index + 1).arg(FJobs.size() + 1));
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EReportPagesError(
            QStringLiteral("Cannot write the file %1: %2").arg(fileName, file.errorString()));
    QPdfWriter writer(&file);
    writer.setResolution(1200);
    writer.setTitle(job.Title);
    RenderReportPages(writer, document, job.FirstPage, job.LastPage, job.Copies);
    // Both lists grow only after rendering succeeds, so they stay matched by position and a failed
    // job leaves its number for the next one.
    FJobs.append(job);
    FFiles.append(fileName);
}

namespace {
TRptPrinter *&RenderCurrentPrinter() {
    static TRptPrinter *printer = nullptr;
    return printer;
}
} // namespace

TRptPrinter *ReportPrinter() {
    return RenderCurrentPrinter();
}
// Only the pointer is stored and nothing here deletes it, so the printer must stay alive for as
// long as it is set.
void SetReportPrinter(TRptPrinter *printer) {
    RenderCurrentPrinter() = printer;
}
