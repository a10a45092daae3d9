/*
 * Draws a small two-page document to images and to PDF and checks the result from outside, through
 * pixels and through the command line tools qpdf and pdfinfo. Positions are in thousandths of an
 * inch, which the tests turn into pixels by the resolution and into PDF points by 72 to the inch.
 * Checks that need a missing tool are skipped.
 */
#include "ReportTestSupport.h"

#include "Report/ReportRender.h"

#include <QBuffer>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

TRptItem RenderTextItem(const QString &text, TRptUnit left, TRptUnit top) {
    TRptItem item;
    item.Text = text;
    item.Left = left;
    item.Top = top;
    item.Width = 3000;
    item.Height = 200;
    return item;
}

// Two Letter pages: texts in reading order, a filled box, a line.
TRptDocument RenderSample() {
    // The pages keep the default size. The colour is written as alpha, red, green, blue, so
    // 0xFF0000FF is opaque blue.
    TRptDocument doc;
    doc.Title = "Sample";
    for (int p = 0; p < 2; ++p) {
        TRptPage page;
        page.Items.append(RenderTextItem(QStringLiteral("Heading %1").arg(p + 1), 500, 500));
        page.Items.append(RenderTextItem(QStringLiteral("Müller second line"), 500, 800));
        TRptItem box;
        box.Kind = TRptItemKind::Shape;
        box.Left = 1000;
        box.Top = 2000;
        box.Width = 1000;
        box.Height = 1000;
        box.Filled = true;
        box.BrushColor = 0xFF0000FF;
        page.Items.append(box);
        TRptItem line;
        line.Kind = TRptItemKind::Line;
        line.Left = 500;
        line.Top = 4000;
        line.Width = 7500;
        line.PenWidth = 30;
        page.Items.append(line);
        doc.Pages.append(page);
    }
    return doc;
}

} // namespace

TEST(ReportRender, MapsLayoutFontsToMetricCompatibleFaces) {
    EXPECT_EQ(ReportFontFamily("Arial"), "Liberation Sans");
    EXPECT_EQ(ReportFontFamily("Times New Roman"), "Liberation Serif");
    // The lookup ignores case, and a family it does not know passes through unchanged.
    EXPECT_EQ(ReportFontFamily("courier new"), "Liberation Mono");
    EXPECT_EQ(ReportFontFamily("Some Face"), "Some Face");
    // Liberation Sans measures as Arial does: "Hello" is 2278/1000 em, at 10 pt 0.3164 in.
    EXPECT_NEAR(TRptTextMeasure::TextWidth(TRptFont(), "Hello") / 1000, 0.3164, 0.001);
}

TEST(ReportRender, DrawsPagesToImagesAtAnyResolution) {
    const TRptDocument doc = RenderSample();
    for (double dpi : {96.0, 300.0}) {
        SCOPED_TRACE(dpi);
        const QImage image = RenderReportPageToImage(doc.Pages[0], dpi);
        // At 96 dpi that is 816 by 1056 pixels, at 300 dpi 2550 by 3300.
        EXPECT_EQ(image.size(), QSize(qRound(8.5 * dpi), qRound(11 * dpi)));
        // Inside the blue box, and outside everything.
        EXPECT_EQ(image.pixel(qRound(1.5 * dpi), qRound(2.5 * dpi)), qRgb(0, 0, 255));
        EXPECT_EQ(image.pixel(qRound(7 * dpi), qRound(9 * dpi)), qRgb(255, 255, 255));
        // The line lies 4 in down and runs from 0.5 to 8 in.
        EXPECT_EQ(image.pixel(qRound(4 * dpi), qRound(4 * dpi)), qRgb(0, 0, 0));
        // Counts dark pixels in the first inch of the heading's box. Only a low minimum is asked
        // for, as the exact shapes vary with resolution and smoothing.
        int dark = 0;
        for (int x = qRound(0.5 * dpi); x < qRound(1.5 * dpi); ++x)
            for (int y = qRound(0.5 * dpi); y < qRound(0.7 * dpi); ++y)
                dark += qGray(image.pixel(x, y)) < 128;
        EXPECT_GT(dark, 10) << "the heading is drawn";
    }
}

TEST(ReportRender, WritesPdfThatTheToolsRead) {
    QTemporaryDir dir;
    const QString path = dir.filePath("sample.pdf");
    WriteReportPdf(RenderSample(), path);
    int rc = -1;
    const QString check = ReportTool("qpdf", {"--check", path}, &rc);
    // Looked up after the first call, but before any result is judged, so a machine without the
    // tools skips instead of failing.
    if (QStandardPaths::findExecutable("qpdf").isEmpty() ||
        QStandardPaths::findExecutable("pdfinfo").isEmpty())
        GTEST_SKIP() << "qpdf and poppler-utils are not installed (scripts/setup installs them)";
    EXPECT_EQ(rc, 0) << check.toStdString();
    const QString info = ReportTool("pdfinfo", {path});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2\\n"))) << info.toStdString();
    // Letter in points: 8.5 * 72 = 612 and 11 * 72 = 792.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+612 x 792 pts \\(letter\\)")))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Sample")));
    // The order counts too: each page's texts from top to bottom, the first page before the
    // second.
    EXPECT_EQ(ReportPdfTexts(path),
              QStringList({"Heading 1", "Müller second line", "Heading 2", "Müller second line"}));
}

TEST(ReportRender, LandscapePagesKeepTheirSize) {
    TRptDocument doc;
    TRptPage page;
    page.Width = 11000;
    page.Height = 8500;
    page.Items.append(RenderTextItem("Wide", 500, 500));
    doc.Pages.append(page);
    QTemporaryDir dir;
    const QString path = dir.filePath("wide.pdf");
    WriteReportPdf(doc, path);
    const QString info = ReportTool("pdfinfo", {path});
    // Empty output is taken to mean that pdfinfo is not there.
    if (info.isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    // The page is wide by its own size, 11 * 72 = 792 by 612, and not a rotated upright page.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+792 x 612 pts")))
        << info.toStdString();
}
