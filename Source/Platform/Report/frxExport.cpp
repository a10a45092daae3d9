/*
 * Turns a laid-out report document into an Excel workbook, SpreadsheetML, HTML, RTF or TIFF, with
 * one ExportPages per format that reads the document and writes to the device it is given. The two
 * spreadsheet exporters first build a TCellGrid, which snaps free positions to shared columns and
 * stacked rows, and then write its sorted cells in order. HTML and RTF keep the positions,
 * converting report units to pixels or twips, while TIFF renders whole pages to images. Failed
 * writes and file errors are raised as EReportPagesError, so a caller can be left with partial
 * output on the device.
 */
#include "Report/frxExport.h"

#include "Imaging/ImageEnIO.h"
#include "Report/ReportRender.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

#include <xlsxwriter.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Items closer than this (0.02 in) share a grid row or column.
constexpr TRptUnit GridTolerance = 20;

// Starts of the clusters of sorted positions, and the cluster a position falls in.
class TGridAxis {
public:
    // Positions may come in any order and repeat. They count only once Build has run.
    void Add(TRptUnit value) { FValues.push_back(value); }
    // Call this once, after the last Add and before IndexOf, Count or Start, which read only
    // FStarts. Sorting comes first because each value is compared with just the latest start.
    void Build() {
        std::sort(FValues.begin(), FValues.end());
        // The distance is taken from the start of the cluster, not from the previous value, so a
        // chain of near positions cannot stretch a cluster without limit. For 100, 115 and 130 the
        // starts are 100 and 130: 115 is 15 away and joins, 130 is 30 away and opens a new
        // cluster.
        for (TRptUnit v : FValues)
            if (FStarts.empty() || v - FStarts.back() > GridTolerance)
                FStarts.push_back(v);
        FValues.clear();
    }
    // Finds the last start that is not above the value. With starts 100 and 500, 115 gives
    // upper_bound at index 1 and so cluster 0, while 500 gives cluster 1. A value below the first
    // start, or an axis with no starts, gives 0.
    int IndexOf(TRptUnit value) const {
        const auto it = std::upper_bound(FStarts.begin(), FStarts.end(), value);
        return std::max(0, int(it - FStarts.begin()) - 1);
    }
    int Count() const { return int(FStarts.size()); }
    // The index is not checked and must be from 0 to Count() - 1.
    TRptUnit Start(int index) const { return FStarts[std::size_t(index)]; }

private:
    std::vector<TRptUnit> FValues;
    std::vector<TRptUnit> FStarts;
};

// Texts and pictures of every page on one grid: columns shared by all pages, rows per page
// one after the other.
struct TCellGrid {
    struct TCell {
        int Row;
        int Col;
        QString Text;
        std::uint8_t Style;
    };
    struct TPicture {
        int Row;
        int Col;
        // Points into the document given to the constructor, so the document must outlive the grid
        // and keep its items in place.
        const TRptItem *Item;
    };
    TGridAxis Cols;
    std::vector<TCell> Cells; // by row, then column
    std::vector<TPicture> Pictures;
    // One entry for each page, in page order and strictly rising, because a page takes at least
    // one row.
    std::vector<int> PageFirstRows;
    int RowCount = 0;

    // Works in two passes. Column starts must be final before any cell gets a column number, as an
    // item on the last page can still add a column to the left of those already found. Rows need
    // only their own page, so they are clustered inside the second pass.
    explicit TCellGrid(const TRptDocument &document) {
        // Both passes must use this same test: a position looked up without having been added
        // would fall into some neighbouring cluster. Lines, shapes and empty texts take no place
        // on the grid.
        const auto onGrid = [](const TRptItem &item) {
            return (item.Kind == TRptItemKind::Text && !item.Text.isEmpty()) ||
                   item.Kind == TRptItemKind::Image;
        };
        for (const TRptPage &page : document.Pages)
            for (const TRptItem &item : page.Items)
                if (onGrid(item))
                    Cols.Add(item.Left);
        Cols.Build();
        for (const TRptPage &page : document.Pages) {
            TGridAxis rows;
            for (const TRptItem &item : page.Items)
                if (onGrid(item))
                    rows.Add(item.Top);
            rows.Build();
            // Recorded before RowCount grows, so it is the row at which this page begins. If the
            // first page has three row clusters, it takes rows 0 to 2 and the second page begins
            // at row 3.
            PageFirstRows.push_back(RowCount);
            const std::size_t firstCell = Cells.size();
            for (const TRptItem &item : page.Items) {
                if (!onGrid(item))
                    continue;
                const int row = RowCount + rows.IndexOf(item.Top);
                const int col = Cols.IndexOf(item.Left);
                if (item.Kind == TRptItemKind::Image)
                    Pictures.push_back({row, col, &item});
                else
                    Cells.push_back({row, col, item.Text, item.Font.Style});
            }
            // Only this page's cells are sorted. Earlier pages lie in lower rows and are already
            // in order, so the whole list stays sorted. The sort is stable so that texts falling
            // in the same cell keep their document order when they are joined below.
            std::stable_sort(Cells.begin() + std::ptrdiff_t(firstCell), Cells.end(),
                             [](const TCell &a, const TCell &b) {
                                 return a.Row != b.Row ? a.Row < b.Row : a.Col < b.Col;
                             });
            // Texts that met in one cell share it.
            std::vector<TCell> merged;
            // Equal cells are neighbours after the sort, so comparing with the last merged one is
            // enough. "Total" and "12" in one cell become "Total 12", and the style of the first
            // text holds for both.
            for (std::size_t i = firstCell; i < Cells.size(); ++i)
                if (!merged.empty() && merged.back().Row == Cells[i].Row &&
                    merged.back().Col == Cells[i].Col)
                    merged.back().Text += QLatin1Char(' ') + Cells[i].Text;
                else
                    merged.push_back(std::move(Cells[i]));
            // The cells from firstCell on have been moved from or joined, so they are dropped
            // before the merged ones take their place.
            Cells.resize(firstCell);
            std::move(merged.begin(), merged.end(), std::back_inserter(Cells));
            // A page with nothing on the grid still takes one row, which keeps the first rows of
            // pages distinct.
            RowCount += std::max(1, rows.Count());
        }
    }

    // Width of a column in screen pixels (96 to the inch); the last one a fixed 1.5 in.
    double ColumnPixels(int col) const {
        // A column reaches to the start of the next one, whatever the width of its items. Starts
        // 1000 units apart, one inch, give 96 pixels. The last column has no next start to measure
        // to.
        const TRptUnit width =
            col + 1 < Cols.Count() ? Cols.Start(col + 1) - Cols.Start(col) : RptPerInch * 3 / 2;
        // Starts can be little more than the grid tolerance apart: 50 units would be 4.8 pixels,
        // which is raised to 8 so that the column stays visible.
        return std::max(8.0, width * 96.0 / RptPerInch);
    }
};

// Drops the alpha byte and pads with zeros to six hex digits, so 0xFF0000FF gives "#0000ff".
QString CssColor(std::uint32_t argb) {
    return QStringLiteral("#%1").arg(argb & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

double Px(TRptUnit value) {
    return value * 96.0 / RptPerInch;
}

// QString::number ignores the locale, so the decimal separator is a point, as CSS and SVG require.
// 100 units give "9.60".
QString PxText(TRptUnit value) {
    return QString::number(Px(value), 'f', 2);
}

// A picture item's bytes as PNG.
QByteArray PngBytes(const TRptItem &item) {
    // PNG data is passed on as it stands, without being decoded or checked.
    if (item.ImageFormat == TRptImageFormat::Png)
        return item.Data;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // If the data cannot be decoded, the image is null, save writes nothing and the result is an
    // empty array rather than an exception.
    QImage::fromData(item.Data).save(&buffer, "PNG");
    return png;
}

// A short write counts as a failure, just like the -1 of a device error. Writing an empty array
// succeeds.
void WriteAll(QIODevice &output, const QByteArray &bytes) {
    if (output.write(bytes) != bytes.size())
        throw EReportPagesError(QStringLiteral("The export could not be written"));
}

} // namespace

KV_DEFINE_CLASS(TfrxXLSExport, TfrxCustomExportFilter)
KV_DEFINE_CLASS(TfrxXMLExport, TfrxCustomExportFilter)
KV_DEFINE_CLASS(TfrxHTMLExport, TfrxCustomExportFilter)
KV_DEFINE_CLASS(TfrxTIFFExport, TfrxCustomExportFilter)
KV_DEFINE_CLASS(TfrxRTFExport, TfrxCustomExportFilter)

// ---- Excel

void TfrxXLSExport::ExportPages(const TRptDocument &document, QIODevice &output) {
    const TCellGrid grid(document);
    // The library writes files only: a private folder holds the workbook until it is copied.
    QTemporaryDir dir;
    if (!dir.isValid())
        throw EReportPagesError(QStringLiteral("No temporary folder for the workbook"));
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("report.xlsx")));
    lxw_workbook *book = workbook_new(path.constData());
    if (!book)
        throw EReportPagesError(QStringLiteral("The workbook could not be created"));
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Report");
    // Indexed by the style bits: 0 plain, then bold, italic and both. This relies on fsBold and
    // fsItalic being the two lowest bits, which is also why the cells below mask their style with
    // 3. Underline and strikeout are masked away.
    lxw_format *formats[4] = {};
    for (int style = 0; style < 4; ++style) {
        formats[style] = workbook_add_format(book);
        if (style & fsBold)
            format_set_bold(formats[style]);
        if (style & fsItalic)
            format_set_italic(formats[style]);
    }
    for (int col = 0; col < grid.Cols.Count(); ++col)
        worksheet_set_column_pixels(sheet, lxw_col_t(col), lxw_col_t(col),
                                    std::uint32_t(grid.ColumnPixels(col)), nullptr);
    for (const TCellGrid::TCell &cell : grid.Cells)
        worksheet_write_string(sheet, lxw_row_t(cell.Row), lxw_col_t(cell.Col),
                               cell.Text.toUtf8().constData(), formats[cell.Style & 3]);
    // Keeps the PNG bytes alive until the function returns, past workbook_close, so the pointers
    // handed to the library stay valid for as long as the workbook exists.
    std::vector<QByteArray> pictures;
    for (const TCellGrid::TPicture &picture : grid.Pictures) {
        pictures.push_back(PngBytes(*picture.Item));
        const QByteArray &png = pictures.back();
        // An undecodable picture comes back empty and is left out, and the rest of the workbook is
        // still written.
        if (!png.isEmpty())
            worksheet_insert_image_buffer(sheet, lxw_row_t(picture.Row), lxw_col_t(picture.Col),
                                          reinterpret_cast<const unsigned char *>(png.constData()),
                                          std::size_t(png.size()));
    }
    std::vector<lxw_row_t> breaks;
    // Starts at the second page, since no break is wanted before row 0. The library places a break
    // above the zero-based row it is given, so the first row of a page can be passed unchanged.
    // The list stops at 1000 breaks, and later pages follow on without one.
    for (std::size_t i = 1; i < grid.PageFirstRows.size() && breaks.size() < 1000; ++i)
        breaks.push_back(lxw_row_t(grid.PageFirstRows[i]));
    // The library takes no count: it reads the array up to the first 0. Page rows after the first
    // are above 0, so none of them can end the list early.
    breaks.push_back(0);
    if (breaks.size() > 1)
        worksheet_set_h_pagebreaks(sheet, breaks.data());
    // The file is put together and written only here, so this must come before it is read back. It
    // also frees the workbook along with its sheet and formats, none of which may be used
    // afterwards.
    if (const lxw_error error = workbook_close(book); error != LXW_NO_ERROR)
        throw EReportPagesError(QStringLiteral("The workbook could not be written: %1")
                                    .arg(QString::fromUtf8(lxw_strerror(error))));
    // Declared after dir, so the file is closed before the temporary folder is deleted, on the
    // error paths too.
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly))
        throw EReportPagesError(QStringLiteral("The workbook could not be read back"));
    WriteAll(output, file.readAll());
}

// ---- SpreadsheetML

void TfrxXMLExport::ExportPages(const TRptDocument &document, QIODevice &output) {
    const TCellGrid grid(document);
    const QString ss = QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet");
    QXmlStreamWriter xml(&output);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeProcessingInstruction(QStringLiteral("mso-application"),
                                   QStringLiteral("progid=\"Excel.Sheet\""));
    // Declarations made before the first element are held back and written on that element, here
    // the root Workbook.
    xml.writeDefaultNamespace(ss);
    // A default namespace does not apply to attributes in XML. The prefix for the same namespace
    // is what allows attributes such as ss:ID to be written.
    xml.writeNamespace(ss, QStringLiteral("ss"));
    xml.writeStartElement(ss, QStringLiteral("Workbook"));
    xml.writeStartElement(ss, QStringLiteral("Styles"));
    // The names s0 to s3 carry the style bits in their number, and the cells below refer to them
    // by the same masked value.
    for (int style = 0; style < 4; ++style) {
        xml.writeStartElement(ss, QStringLiteral("Style"));
        xml.writeAttribute(ss, QStringLiteral("ID"), QStringLiteral("s%1").arg(style));
        // An empty element needs no end call. The two attributes that follow belong to Font, and
        // the writeEndElement after them closes Style.
        xml.writeEmptyElement(ss, QStringLiteral("Font"));
        xml.writeAttribute(ss, QStringLiteral("Bold"), (style & fsBold) ? "1" : "0");
        xml.writeAttribute(ss, QStringLiteral("Italic"), (style & fsItalic) ? "1" : "0");
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeStartElement(ss, QStringLiteral("Worksheet"));
    xml.writeAttribute(ss, QStringLiteral("Name"), QStringLiteral("Report"));
    xml.writeStartElement(ss, QStringLiteral("Table"));
    // Columns carry no index, so their order alone ties a width to a column. None may be skipped,
    // and they must come before the rows.
    for (int col = 0; col < grid.Cols.Count(); ++col) {
        xml.writeEmptyElement(ss, QStringLiteral("Column"));
        // Points, 72 to the inch.
        xml.writeAttribute(ss, QStringLiteral("Width"),
                           QString::number(grid.ColumnPixels(col) * 0.75, 'f', 2));
    }
    // One iterator runs through the cells across all rows, which works only because they are
    // sorted by row and then by column. A cell out of order would stop it, and nothing after that
    // cell would be written.
    auto cell = grid.Cells.begin();
    // Every row is written, even one without texts, such as a row holding only pictures, because
    // rows are placed by their order.
    for (int row = 0; row < grid.RowCount; ++row) {
        xml.writeStartElement(ss, QStringLiteral("Row"));
        for (; cell != grid.Cells.end() && cell->Row == row; ++cell) {
            xml.writeStartElement(ss, QStringLiteral("Cell"));
            // Columns count from 1 here, so grid column 0 becomes 1. The index lets empty cells be
            // left out: after 1, the next cell may be 4.
            xml.writeAttribute(ss, QStringLiteral("Index"), QString::number(cell->Col + 1));
            xml.writeAttribute(ss, QStringLiteral("StyleID"),
                               QStringLiteral("s%1").arg(cell->Style & 3));
            xml.writeStartElement(ss, QStringLiteral("Data"));
            xml.writeAttribute(ss, QStringLiteral("Type"), QStringLiteral("String"));
            xml.writeCharacters(cell->Text);
            xml.writeEndElement();
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    // Closes the elements still open: Table, Worksheet and Workbook.
    xml.writeEndDocument();
    // The writer remembers a failed device write instead of reporting it at each call, so one
    // check after the last output covers them all.
    if (xml.hasError())
        throw EReportPagesError(QStringLiteral("The export could not be written"));
}

// ---- HTML

QString TfrxHTMLExport::PicturesFolder(const QString &fileName) {
    return fileName + QStringLiteral(".files");
}

void TfrxHTMLExport::ExportPages(const TRptDocument &document, QIODevice &output) {
    const QString xhtml = QStringLiteral("http://www.w3.org/1999/xhtml");
    const QString svg = QStringLiteral("http://www.w3.org/2000/svg");
    // Without a file name there is nowhere to put pictures, so they are embedded in the page as
    // data URLs. With one, they become files in a folder beside it.
    const QString folder = FileName.isEmpty() ? QString() : PicturesFolder(FileName);
    // The page refers to the folder by its last part only, so both can be moved together: for
    // "/out/report.html" the first picture is "report.html.files/img1.png".
    const QString folderRef = FileName.isEmpty() ? QString() : QFileInfo(folder).fileName();
    // Counts across all pages, not per page, so that two pages never write the same picture file.
    int pictureCount = 0;
    QXmlStreamWriter xml(&output);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE html>"));
    xml.writeDefaultNamespace(xhtml);
    xml.writeStartElement(xhtml, QStringLiteral("html"));
    xml.writeStartElement(xhtml, QStringLiteral("head"));
    xml.writeEmptyElement(xhtml, QStringLiteral("meta"));
    xml.writeAttribute(QStringLiteral("charset"), QStringLiteral("utf-8"));
    xml.writeTextElement(xhtml, QStringLiteral("title"), document.Title);
    // Each page is the origin for its items: the relative page makes the absolute left and top of
    // its children count from its own corner. Texts keep their spaces and line breaks and may run
    // past their box, but not past the page.
    xml.writeTextElement(
        xhtml, QStringLiteral("style"),
        QStringLiteral("body{background:#808080;margin:0}"
                       ".page{position:relative;background:#fff;margin:10px auto;overflow:hidden}"
                       ".page>*{position:absolute;margin:0}"
                       ".page>div{white-space:pre;overflow:visible;line-height:1.15}"));
    xml.writeEndElement(); // head
    xml.writeStartElement(xhtml, QStringLiteral("body"));
    for (const TRptPage &page : document.Pages) {
        xml.writeStartElement(xhtml, QStringLiteral("div"));
        xml.writeAttribute(QStringLiteral("class"), QStringLiteral("page"));
        xml.writeAttribute(
            QStringLiteral("style"),
            QStringLiteral("width:%1px;height:%2px").arg(PxText(page.Width), PxText(page.Height)));
        // Lines and shapes first, under the texts and pictures.
        xml.writeStartElement(svg, QStringLiteral("svg"));
        xml.writeDefaultNamespace(svg);
        xml.writeAttribute(QStringLiteral("width"), PxText(page.Width));
        xml.writeAttribute(QStringLiteral("height"), PxText(page.Height));
        xml.writeAttribute(QStringLiteral("style"), QStringLiteral("left:0;top:0"));
        for (const TRptItem &item : page.Items) {
            // For a line, width and height are the offsets from the start to the other end, so a
            // negative one draws it leftwards or upwards.
            if (item.Kind == TRptItemKind::Line) {
                xml.writeEmptyElement(svg, QStringLiteral("line"));
                xml.writeAttribute(QStringLiteral("x1"), PxText(item.Left));
                xml.writeAttribute(QStringLiteral("y1"), PxText(item.Top));
                xml.writeAttribute(QStringLiteral("x2"), PxText(item.Left + item.Width));
                xml.writeAttribute(QStringLiteral("y2"), PxText(item.Top + item.Height));
                xml.writeAttribute(QStringLiteral("stroke"), CssColor(item.Color));
                // At least one unit, written as "0.10", so a line with pen width 0 is still drawn.
                // A shape with pen width 0 gets no outline instead.
                xml.writeAttribute(QStringLiteral("stroke-width"),
                                   PxText(std::max<TRptUnit>(item.PenWidth, 1)));
            } else if (item.Kind == TRptItemKind::Shape) {
                const bool ellipse = item.ShapeKind == TRptShapeKind::Ellipse;
                xml.writeEmptyElement(svg,
                                      ellipse ? QStringLiteral("ellipse") : QStringLiteral("rect"));
                if (ellipse) {
                    xml.writeAttribute(QStringLiteral("cx"), PxText(item.Left + item.Width / 2));
                    xml.writeAttribute(QStringLiteral("cy"), PxText(item.Top + item.Height / 2));
                    xml.writeAttribute(QStringLiteral("rx"), PxText(item.Width / 2));
                    xml.writeAttribute(QStringLiteral("ry"), PxText(item.Height / 2));
                } else {
                    xml.writeAttribute(QStringLiteral("x"), PxText(item.Left));
                    xml.writeAttribute(QStringLiteral("y"), PxText(item.Top));
                    xml.writeAttribute(QStringLiteral("width"), PxText(item.Width));
                    xml.writeAttribute(QStringLiteral("height"), PxText(item.Height));
                    // A corner radius of 0.1 in, or 9.60 pixels. SVG uses rx for the vertical
                    // radius as well when ry is absent.
                    if (item.ShapeKind == TRptShapeKind::RoundRectangle)
                        xml.writeAttribute(QStringLiteral("rx"), PxText(100));
                }
                xml.writeAttribute(QStringLiteral("fill"), item.Filled ? CssColor(item.BrushColor)
                                                                       : QStringLiteral("none"));
                xml.writeAttribute(QStringLiteral("stroke"), item.PenWidth > 0
                                                                 ? CssColor(item.Color)
                                                                 : QStringLiteral("none"));
                xml.writeAttribute(QStringLiteral("stroke-width"), PxText(item.PenWidth));
            }
        }
        xml.writeEndElement(); // svg
        xml.writeDefaultNamespace(xhtml);
        for (const TRptItem &item : page.Items) {
            const QString box = QStringLiteral("left:%1px;top:%2px;width:%3px;height:%4px")
                                    .arg(PxText(item.Left), PxText(item.Top), PxText(item.Width),
                                         PxText(item.Height));
            if (item.Kind == TRptItemKind::Text) {
                const TRptFont &font = item.Font;
                // The report's own font name comes first, and the family from ReportFontFamily is
                // the fallback if the browser lacks it. Sizes are in hundredths of a point, so
                // 1050 gives 10.5pt.
                QString style =
                    box + QStringLiteral(";font-family:'%1','%2';font-size:%3pt;color:%4")
                              .arg(font.Name, ReportFontFamily(font.Name))
                              .arg(font.Size / 100.0)
                              .arg(CssColor(item.Color));
                if (font.Style & fsBold)
                    style += QStringLiteral(";font-weight:bold");
                if (font.Style & fsItalic)
                    style += QStringLiteral(";font-style:italic");
                // Both decorations must go into one property, since a second text-decoration would
                // replace the first. The space after "underline" separates the two words.
                if (font.Style & (fsUnderline | fsStrikeOut))
                    style +=
                        QStringLiteral(";text-decoration:") +
                        ((font.Style & fsUnderline) ? QStringLiteral("underline ") : QString()) +
                        ((font.Style & fsStrikeOut) ? QStringLiteral("line-through") : QString());
                if (item.HAlign != TRptHAlign::Left)
                    style += item.HAlign == TRptHAlign::Right
                                 ? QStringLiteral(";text-align:right")
                                 : QStringLiteral(";text-align:center");
                // CSS turns clockwise for positive angles, so the sign is reversed: a rotation of
                // 90 becomes rotate(-90deg), counterclockwise about the centre of the box.
                if (item.Rotation != 0)
                    style += QStringLiteral(";transform:rotate(%1deg)").arg(-int(item.Rotation));
                xml.writeStartElement(xhtml, QStringLiteral("div"));
                xml.writeAttribute(QStringLiteral("style"), style);
                xml.writeCharacters(item.Text);
                xml.writeEndElement();
            } else if (item.Kind == TRptItemKind::Image) {
                const QByteArray png = PngBytes(item);
                QString source;
                if (folder.isEmpty()) {
                    source = QStringLiteral("data:image/png;base64,") +
                             QString::fromLatin1(png.toBase64());
                } else {
                    const QString name = QStringLiteral("img%1.png").arg(++pictureCount);
                    // Done only when a picture is met, so a report without pictures leaves no
                    // folder behind. mkpath also succeeds if the folder already exists.
                    if (!QDir().mkpath(folder))
                        throw EReportPagesError(
                            QStringLiteral("Cannot create the folder %1").arg(folder));
                    QFile picture(QDir(folder).filePath(name));
                    // Truncate replaces a picture of the same number left by an earlier export to
                    // the same file name.
                    if (!picture.open(QIODevice::WriteOnly | QIODevice::Truncate))
                        throw EReportPagesError(
                            QStringLiteral("Cannot write the file %1: %2")
                                .arg(picture.fileName(), picture.errorString()));
                    WriteAll(picture, png);
                    source = folderRef + QLatin1Char('/') + name;
                }
                xml.writeEmptyElement(xhtml, QStringLiteral("img"));
                xml.writeAttribute(QStringLiteral("src"), source);
                xml.writeAttribute(QStringLiteral("alt"), QString());
                xml.writeAttribute(QStringLiteral("style"), box);
            }
        }
        xml.writeEndElement(); // page
    }
    xml.writeEndDocument();
    if (xml.hasError())
        throw EReportPagesError(QStringLiteral("The export could not be written"));
}

// ---- RTF

namespace {

// Converts to 1/1440 in, rounding to the nearest: 5 units are 7.2 twips and give 7. The half added
// takes the sign of the value because integer division cuts towards zero, so -5 gives -7 and not
// -6. The 64-bit product keeps large positions from overflowing.
int Twips(TRptUnit value) {
    return int((std::int64_t(value) * 1440 + (value < 0 ? -RptPerInch : RptPerInch) / 2) /
               RptPerInch);
}

// Text in RTF: the control characters escaped, anything beyond ASCII as \uN with "?" for
// readers without Unicode.
QByteArray RtfText(const QString &text) {
    QByteArray result;
    result.reserve(text.size() + 8);
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // These three would otherwise start a control word or open and close a group, so each gets
        // a backslash in front.
        if (u == '\\' || u == '{' || u == '}') {
            result += '\\';
            result += char(u);
        } else if (u == '\t') {
            result += "\\tab ";
        } else if (u >= 0x20 && u < 0x80) {
            result += char(u);
        } else if (u >= 0x80) {
            // The number is a signed 16-bit one in RTF: U+20AC is written as 8364, but U+FFFD as
            // -3. Characters outside the basic plane go out as their two surrogates, each with its
            // own "?". Control characters other than tab match no branch and add nothing.
            result += "\\u" + QByteArray::number(int(std::int16_t(u))) + '?';
        }
    }
    return result;
}

} // namespace

void TfrxRTFExport::ExportPages(const TRptDocument &document, QIODevice &output) {
    // Numbers are given in order of first use. emplace leaves an existing entry alone, so Arial,
    // Times, Arial gives 0 and 1, with no gaps.
    std::map<QString, int> fonts;
    std::map<std::uint32_t, int> colors;
    for (const TRptPage &page : document.Pages)
        for (const TRptItem &item : page.Items)
            if (item.Kind == TRptItemKind::Text) {
                fonts.emplace(item.Font.Name, int(fonts.size()));
                // Colours count from 1, because entry 0 of the colour table is the automatic
                // colour. The alpha byte is masked off here and must be masked in the same way on
                // lookup.
                colors.emplace(item.Color & 0xFFFFFF, int(colors.size()) + 1);
            }
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
    std::vector<QString> fontNames(fonts.size());
    for (const auto &[name, index] : fonts)
        fontNames[std::size_t(index)] = name;
    for (std::size_t i = 0; i < fontNames.size(); ++i)
        rtf +=
            "{\\f" + QByteArray::number(qulonglong(i)) + "\\fnil " + RtfText(fontNames[i]) + ";}";
    rtf += "}{\\colortbl;";
    // The map is ordered by colour value, but RTF numbers colours by their place in the table.
    // Sorting them back by index is what makes \cf pick the right one.
    std::vector<std::uint32_t> colorValues(colors.size());
    for (const auto &[value, index] : colors)
        colorValues[std::size_t(index - 1)] = value;
    for (std::uint32_t c : colorValues)
        rtf += "\\red" + QByteArray::number((c >> 16) & 0xFF) + "\\green" +
               QByteArray::number((c >> 8) & 0xFF) + "\\blue" + QByteArray::number(c & 0xFF) + ';';
    rtf += "}{\\info{\\title " + RtfText(document.Title) + "}}\n";
    for (int p = 0; p < document.Pages.size(); ++p) {
        const TRptPage &page = document.Pages[p];
        // \sect ends the section before it, so it stands between pages and not ahead of the first.
        // \sectd then resets the section, and each page states its own size and margins.
        rtf += p == 0 ? "" : "\\sect";
        rtf += "\\sectd\\sbkpage\\pgwsxn" + QByteArray::number(Twips(page.Width)) + "\\pghsxn" +
               QByteArray::number(Twips(page.Height)) +
               "\\marglsxn0\\margrsxn0\\margtsxn0\\margbsxn0\n";
        for (const TRptItem &item : page.Items) {
            // Frames are positioned from the edges of the page, not from the text around them. The
            // width is at least 1 because 0 would mean no fixed width.
            const QByteArray frame = "\\pvpg\\phpg\\posx" + QByteArray::number(Twips(item.Left)) +
                                     "\\posy" + QByteArray::number(Twips(item.Top)) + "\\absw" +
                                     QByteArray::number(std::max(1, Twips(item.Width)));
            switch (item.Kind) {
            case TRptItemKind::Text: {
                // The minus sign after \absh asks for an exact height, where a positive number
                // would be a minimum. The value is at least 1, since 0 would let the height adjust
                // itself.
                rtf += "{\\pard\\plain" + frame + "\\absh-" +
                       QByteArray::number(std::max(1, Twips(item.Height)));
                rtf += item.HAlign == TRptHAlign::Right    ? "\\qr"
                       : item.HAlign == TRptHAlign::Center ? "\\qc"
                                                           : "\\ql";
                // The first pass covered every text item, so both lookups find their entry and add
                // none. \fs counts half points: a size of 1050 gives 21, which is 10.5 points.
                rtf += "\\f" + QByteArray::number(fonts[item.Font.Name]) + "\\fs" +
                       QByteArray::number(std::max(1, item.Font.Size / 50)) + "\\cf" +
                       QByteArray::number(colors[item.Color & 0xFFFFFF]);
                if (item.Font.Style & fsBold)
                    rtf += "\\b";
                if (item.Font.Style & fsItalic)
                    rtf += "\\i";
                if (item.Font.Style & fsUnderline)
                    rtf += "\\ul";
                if (item.Font.Style & fsStrikeOut)
                    rtf += "\\strike";
                // The space ends the last control word and is not shown. Without it, text
                // beginning with a letter or digit would be read as part of that word.
                rtf += ' ' + RtfText(item.Text) + "\\par}\n";
                break;
            }
            case TRptItemKind::Image: {
                const QByteArray png = PngBytes(item);
                // Decoded only for the pixel size. The printed size comes from the item through
                // \picwgoal and \pichgoal, so the resolution of the picture does not affect the
                // layout.
                const QImage image = QImage::fromData(png);
                rtf += "{\\pard\\plain" + frame + "{\\pict\\pngblip\\picw" +
                       QByteArray::number(image.width()) + "\\pich" +
                       QByteArray::number(image.height()) + "\\picwgoal" +
                       QByteArray::number(Twips(item.Width)) + "\\pichgoal" +
                       QByteArray::number(Twips(item.Height)) + '\n' + png.toHex() + "}\\par}\n";
                break;
            }
            case TRptItemKind::Line:
                // The end points are relative to the drawing object, which is itself placed from
                // the page edges, so the line runs from 0,0 to the item's width and height.
                rtf += "{\\*\\do\\dobxpage\\dobypage\\dpline\\dpptx0\\dppty0\\dpptx" +
                       QByteArray::number(Twips(item.Width)) + "\\dppty" +
                       QByteArray::number(Twips(item.Height)) + "\\dpx" +
                       QByteArray::number(Twips(item.Left)) + "\\dpy" +
                       QByteArray::number(Twips(item.Top)) + "\\dpxsize" +
                       QByteArray::number(Twips(item.Width)) + "\\dpysize" +
                       QByteArray::number(Twips(item.Height)) + "\\dplinew" +
                       QByteArray::number(Twips(item.PenWidth)) + "\\dplinecor" +
                       QByteArray::number((item.Color >> 16) & 0xFF) + "\\dplinecog" +
                       QByteArray::number((item.Color >> 8) & 0xFF) + "\\dplinecob" +
                       QByteArray::number(item.Color & 0xFF) + "}\n";
                break;
            case TRptItemKind::Shape:
                break;
            }
        }
    }
    // Closes the group opened by the header. The text is complete in memory before the device is
    // touched by the single write that follows.
    rtf += "}\n";
    WriteAll(output, rtf);
}

namespace {
// Built during static initialization, so the classes are handed to the registrar without a call
// from elsewhere.
const TClassRegistrar FrxExportClasses{
    &TfrxXLSExport::StaticClassInfo(), &TfrxXMLExport::StaticClassInfo(),
    &TfrxHTMLExport::StaticClassInfo(), &TfrxRTFExport::StaticClassInfo()};
} // namespace

// -- TIFF

namespace {

TIEPage TIFFPage(const TRptPage &Page, int Resolution, bool Monochrome) {
    const QImage Image = RenderReportPageToImage(Page, Resolution);
    // Fax G4 compression takes one bit per pixel, so monochrome pages are reduced to black and
    // white. ThresholdDither decides each pixel by its brightness alone, with no dot patterns.
    // Colour pages become 24-bit RGB without alpha.
    TIEPage Result{
        Monochrome ? IEPageImage(Image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither))
                   : Image.convertToFormat(QImage::Format_RGB888),
        {}};
    Result.Params = IEParamsOf(Result.Image);
    // Set after IEParamsOf, whose result replaces the whole Params. Using the rendering resolution
    // keeps the physical size: a page 8 in wide at 200 dpi is 1600 pixels and still measures 8 in.
    Result.Params.DpiX = Result.Params.DpiY = Resolution;
    Result.Params.TIFF_Compression =
        Monochrome ? TIOTIFFCompression::ioTIFF_G4FAX : TIOTIFFCompression::ioTIFF_LZW;
    return Result;
}

} // namespace

// Hands back the caller's own device, which stays owned by the caller. ExportPages dereferences
// the result unchecked, so it must not be null.
QIODevice *TfrxTIFFExport::Start(QIODevice &Output) {
    return &Output;
}

void TfrxTIFFExport::FinishPage(int, QIODevice &) {}

void TfrxTIFFExport::Finish(QIODevice &) {}

// The order of calls is Start, the page output, then Finish. FinishPage runs only with
// SeparateFiles, after each page has been written, and gets the page index from 0. A document
// without pages writes nothing, yet Start and Finish are still called.
void TfrxTIFFExport::ExportPages(const TRptDocument &document, QIODevice &output) {
    QIODevice *Pages = Start(output);
    if (SeparateFiles) {
        for (int I = 0; I < document.Pages.size(); ++I) {
            // Each page is encoded as a complete TIFF of its own, so only one page image needs to
            // be in memory at a time.
            WriteAll(*Pages, IEWriteTIFF({TIFFPage(document.Pages[I], Resolution, Monochrome)}));
            FinishPage(I, *Pages);
        }
    } else if (!document.Pages.isEmpty()) {
        // A multi-page TIFF is encoded in one call, so all rendered pages are held in memory
        // together. High resolutions and long reports add up here.
        QList<TIEPage> All;
        for (const TRptPage &Page : document.Pages)
            All.append(TIFFPage(Page, Resolution, Monochrome));
        WriteAll(*Pages, IEWriteTIFF(All));
    }
    Finish(output);
}
