/*
 * Turns a TRptDocument into a binary form and back, in memory or through a file. Saving builds a
 * record body and hands it to PackRecords; loading unpacks the bytes and parses the body, and
 * PagesFormat describes the same container to both directions. The body holds the title, a table
 * of distinct fonts, then the pages with their items; text items refer to the font table by index.
 * Fields are stored without names or tags, so WriteBody and ReadBody must keep the same order and
 * widths and change together.
 */
#include "Report/ReportPages.h"

#include "RTL/PackedRecords.h"

#include <QFile>
#include <QHash>

KV_DEFINE_EXCEPTION(EReportPagesError)

namespace {

// What one file may unpack to; a finished report of thousands of pages stays far below.
constexpr quint32 PagesMaxBody = 512u * 1024 * 1024;
// The least each record takes in the body, so a count can be checked before anything is made.
constexpr qint64 PagesMinFont = 4 + 4 + 1;
// Width, height and item count; a page without items is valid.
constexpr qint64 PagesMinPage = 4 + 4 + 4;
// Kind, the four box values and the color, plus 1 for the kind's own fields. The shortest of
// those, a line's pen width, takes 4, so 22 stays a true lower bound.
constexpr qint64 PagesMinItem = 1 + 4 * 4 + 4 + 1;
// 1,000,000 units, or 1000 inches. The same limit bounds page sizes, item boxes and pen widths.
constexpr TRptUnit PagesMaxPageSize = 1000 * RptPerInch;

// Given to PagesFormat as its error callback, so that format errors surface as EReportPagesError.
[[noreturn]] void PagesRaise(const QString &message) {
    throw EReportPagesError(message);
}

const TPackedFormat PagesFormat{"KVRP", 1, PagesMaxBody, "report page", PagesRaise};

[[noreturn]] void PagesFail(const QString &what) {
    PagesFormat.Fail(what);
}

// Negative values pass, since an item may start off the page and a line may run left or up. With
// each value within 1,000,000 either way, sums such as Left + Width fit easily in 32 bits.
void CheckBox(const TRptItem &item) {
    const auto inRange = [](qint64 v) { return v >= -PagesMaxPageSize && v <= PagesMaxPageSize; };
    if (!inRange(item.Left) || !inRange(item.Top) || !inRange(item.Width) || !inRange(item.Height))
        PagesFail(QStringLiteral("an item lies outside any page"));
}

QByteArray WriteBody(const TRptDocument &document) {
    QList<TRptFont> fonts;
    QHash<QString, quint32> fontIndex;
    // The zero characters keep the fields apart: without them, size 100 with style 15 and size
    // 1001 with style 5 would both end in "10015" and share one font.
    const auto fontKey = [](const TRptFont &f) {
        return f.Name + QChar(0) + QString::number(f.Size) + QChar(0) + QString::number(f.Style);
    };
    // The font table comes before the pages in the body, so the fonts are gathered in a pass of
    // their own, in order of first use.
    for (const TRptPage &page : document.Pages)
        for (const TRptItem &item : page.Items)
            if (item.Kind == TRptItemKind::Text && !fontIndex.contains(fontKey(item.Font))) {
                // The size is taken before the append, so it is the zero-based position the font
                // is about to get.
                fontIndex.insert(fontKey(item.Font), quint32(fonts.size()));
                fonts.append(item.Font);
            }

    TRecordWriter w;
    w.Str(document.Title);
    w.U32(quint32(fonts.size()));
    for (const TRptFont &f : fonts) {
        w.Str(f.Name);
        w.I32(f.Size);
        w.U8(f.Style);
    }
    w.U32(quint32(document.Pages.size()));
    for (const TRptPage &page : document.Pages) {
        w.I32(page.Width);
        w.I32(page.Height);
        w.U32(quint32(page.Items.size()));
        for (const TRptItem &item : page.Items) {
            w.U8(quint8(item.Kind));
            w.I32(item.Left);
            w.I32(item.Top);
            w.I32(item.Width);
            w.I32(item.Height);
            w.U32(item.Color);
            // Only the members the kind uses are stored. The rest come back as defaults: a text
            // item with PenWidth 20 loads with 10 and no longer compares equal.
            switch (item.Kind) {
            case TRptItemKind::Text:
                // The first pass entered the font of each text item, so this lookup finds its key.
                w.U32(fontIndex.value(fontKey(item.Font)));
                w.U8(quint8(item.HAlign));
                w.U16(item.Rotation);
                w.Str(item.Text);
                break;
            case TRptItemKind::Line:
                w.I32(item.PenWidth);
                break;
            case TRptItemKind::Shape:
                w.U8(quint8(item.ShapeKind));
                w.I32(item.PenWidth);
                w.U8(item.Filled ? 1 : 0);
                w.U32(item.BrushColor);
                break;
            case TRptItemKind::Image:
                w.U8(quint8(item.ImageFormat));
                w.Bytes(item.Data);
                break;
            }
        }
    }
    return w.Out;
}

TRptDocument ReadBody(const QByteArray &body) {
    TRecordReader r(body, PagesFormat);
    TRptDocument document;
    document.Title = r.Str();
    const quint32 fontCount = r.Count(PagesMinFont, "font");
    QList<TRptFont> fonts;
    fonts.reserve(fontCount);
    for (quint32 i = 0; i < fontCount; ++i) {
        TRptFont f;
        f.Name = r.Str();
        f.Size = r.I32();
        f.Style = r.U8();
        // Sizes are hundredths of a point, so the limit is 1000 points. 15 is the four style flags
        // together (1 + 2 + 4 + 8); a higher value has a bit no flag uses.
        if (f.Size <= 0 || f.Size > 100000 || f.Style > 15)
            PagesFail(QStringLiteral("font %1 is not valid").arg(i));
        fonts.append(f);
    }
    const quint32 pageCount = r.Count(PagesMinPage, "page");
    document.Pages.reserve(pageCount);
    for (quint32 p = 0; p < pageCount; ++p) {
        TRptPage page;
        page.Width = r.I32();
        page.Height = r.I32();
        if (page.Width <= 0 || page.Height <= 0 || page.Width > PagesMaxPageSize ||
            page.Height > PagesMaxPageSize)
            PagesFail(QStringLiteral("page %1 has no valid size").arg(p + 1));
        const quint32 itemCount = r.Count(PagesMinItem, "item");
        page.Items.reserve(itemCount);
        for (quint32 i = 0; i < itemCount; ++i) {
            TRptItem item;
            const quint8 kind = r.U8();
            // Checked before the cast, so the switch below has a case for whatever value gets
            // through.
            if (kind < quint8(TRptItemKind::Text) || kind > quint8(TRptItemKind::Image))
                PagesFail(QStringLiteral("unknown item kind %1").arg(kind));
            item.Kind = TRptItemKind(kind);
            item.Left = r.I32();
            item.Top = r.I32();
            item.Width = r.I32();
            item.Height = r.I32();
            item.Color = r.U32();
            CheckBox(item);
            switch (item.Kind) {
            case TRptItemKind::Text: {
                const quint32 font = r.U32();
                const quint8 align = r.U8();
                item.Rotation = r.U16();
                // The font index must be checked before it is used on the list. With no fonts
                // stored, even index 0 fails.
                if (font >= quint32(fonts.size()) || align > quint8(TRptHAlign::Center) ||
                    (item.Rotation != 0 && item.Rotation != 90 && item.Rotation != 270))
                    PagesFail(QStringLiteral("a text item is not valid"));
                item.Font = fonts[qsizetype(font)];
                item.HAlign = TRptHAlign(align);
                item.Text = r.Str();
                break;
            }
            case TRptItemKind::Line:
                item.PenWidth = r.I32();
                break;
            case TRptItemKind::Shape: {
                const quint8 shape = r.U8();
                item.PenWidth = r.I32();
                const quint8 filled = r.U8();
                item.BrushColor = r.U32();
                if (shape > quint8(TRptShapeKind::RoundRectangle) || filled > 1)
                    PagesFail(QStringLiteral("a shape item is not valid"));
                item.ShapeKind = TRptShapeKind(shape);
                item.Filled = filled == 1;
                break;
            }
            case TRptItemKind::Image: {
                const quint8 format = r.U8();
                if (format != quint8(TRptImageFormat::Png) &&
                    format != quint8(TRptImageFormat::Jpeg))
                    PagesFail(QStringLiteral("unknown image format %1").arg(format));
                item.ImageFormat = TRptImageFormat(format);
                item.Data = r.Bytes();
                break;
            }
            }
            // Runs for all kinds; text and image items still hold the default of 10 and pass.
            if (item.PenWidth < 0 || item.PenWidth > PagesMaxPageSize)
                PagesFail(QStringLiteral("a pen width is not valid"));
            page.Items.append(std::move(item));
        }
        document.Pages.append(std::move(page));
    }
    // Leftover bytes mean the counts and the content disagree, so the body is refused even though
    // the pages were read.
    if (r.Remaining() != 0)
        PagesFail(QStringLiteral("data follows the last page"));
    return document;
}

} // namespace

// An empty text still adds a blank line, and nothing marks where one page ends and the next
// begins.
QString TRptDocument::PlainText() const {
    QStringList lines;
    for (const TRptPage &page : Pages)
        for (const TRptItem &item : page.Items)
            if (item.Kind == TRptItemKind::Text)
                lines.append(item.Text);
    return lines.join(QLatin1Char('\n'));
}

QByteArray SaveReportPages(const TRptDocument &document) {
    return PackRecords(PagesFormat, WriteBody(document));
}

TRptDocument LoadReportPages(const QByteArray &bytes) {
    return ReadBody(UnpackRecords(PagesFormat, bytes));
}

// The bytes are complete before the file is opened, so an exception while packing leaves an
// existing file as it was.
void SaveReportPagesToFile(const TRptDocument &document, const QString &fileName) {
    const QByteArray bytes = SaveReportPages(document);
    QFile file(fileName);
    // QFile buffers writes, so a full disk may show only at the flush; its result counts as much
    // as that of the write.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush())
        throw EReportPagesError(QStringLiteral("Cannot write the report file %1: %2")
                                    .arg(fileName, file.errorString()));
}

TRptDocument LoadReportPagesFromFile(const QString &fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EReportPagesError(
            QStringLiteral("Cannot open the report file %1: %2").arg(fileName, file.errorString()));
    // Tested before readAll, so an oversized file is refused without being loaded into memory.
    if (file.size() > qint64(PagesMaxBody))
        PagesFail(QStringLiteral("the file is too large"));
    return LoadReportPages(file.readAll());
}
