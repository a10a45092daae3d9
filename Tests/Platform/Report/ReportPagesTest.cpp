/*
 * Checks that a report document survives being stored as bytes or as a file, and that damaged
 * bytes are refused with EReportPagesError. One sample document feeds the tests. Two helpers take
 * a stored file apart into its unpacked body and put a body back together with a matching header,
 * so a test can damage the content while the outer frame stays valid. They repeat the file layout
 * by hand and have to change along with the format.
 */
#include "Report/ReportPages.h"

#include "TempFolderTest.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <random>

namespace {

// Every page carries text, an empty text, a line, a shape and an image. The pages differ in size,
// rotation and text position, so mixed-up pages would show in a comparison.
TRptDocument PagesSample() {
    TRptDocument doc;
    doc.Title = QStringLiteral("Billing — Übersicht");
    for (int p = 0; p < 3; ++p) {
        TRptPage page;
        page.Width = p == 2 ? 11000 : 8500;
        page.Height = p == 2 ? 8500 : 11000;
        TRptItem text;
        text.Left = 500;
        text.Top = 500 + p;
        text.Width = 3000;
        text.Height = 160;
        text.Text = QStringLiteral("Page %1 Straße").arg(p + 1);
        text.Font.Style = fsBold | fsItalic;
        text.HAlign = TRptHAlign::Center;
        text.Rotation = p == 1 ? 270 : 0;
        page.Items.append(text);
        // Copies position, alignment and rotation from the first text, then swaps in another font
        // and an empty string, so a page needs more than one font.
        TRptItem other = text;
        other.Font = TRptFont{QStringLiteral("Courier New"), 850, 0};
        other.Text = QString();
        page.Items.append(other);
        TRptItem line;
        line.Kind = TRptItemKind::Line;
        line.Left = 500;
        line.Top = 700;
        line.Width = 7500;
        line.PenWidth = 20;
        page.Items.append(line);
        TRptItem shape;
        shape.Kind = TRptItemKind::Shape;
        shape.ShapeKind = TRptShapeKind::Ellipse;
        shape.Left = 1000;
        shape.Top = 1000;
        shape.Width = 500;
        shape.Height = 250;
        shape.Filled = true;
        shape.BrushColor = 0xFF336699;
        page.Items.append(shape);
        TRptItem image;
        image.Kind = TRptItemKind::Image;
        image.ImageFormat = TRptImageFormat::Jpeg;
        image.Left = 2000;
        image.Top = 2000;
        image.Width = 1000;
        image.Height = 1000;
        // The length 25 is the 24 visible bytes plus the literal's closing zero, so a zero byte
        // has to survive too. The data need not be a real picture; storing does not decode it.
        image.Data = QByteArray("\xFF\xD8\xFF not really a picture", 25);
        page.Items.append(image);
        doc.Pages.append(page);
    }
    return doc;
}

// The file's parts: header fields and the unpacked body.
struct TPagesParts {
    quint16 Version;
    QByteArray Body;
};

// The header is 16 bytes: four of signature, two of version, two zero, then the unpacked and the
// packed size, all little-endian. The packed body follows. qUncompress wants the unpacked size in
// front as four big-endian bytes, which the file leaves out, so they are rebuilt here.
TPagesParts PagesSplit(const QByteArray &file) {
    const quint32 size = qFromLittleEndian<quint32>(file.constData() + 8);
    QByteArray framed(4, '\0');
    qToBigEndian(size, framed.data());
    return {qFromLittleEndian<quint16>(file.constData() + 4), qUncompress(framed + file.mid(16))};
}

QByteArray PagesJoin(const QByteArray &body, quint16 version = 1) {
    // qCompress puts its own four-byte size in front. The file keeps that size in its header, so
    // it is cut off.
    const QByteArray packed = qCompress(body).mid(4);
    QByteArray file("KVRP", 4);
    char b[4];
    qToLittleEndian(version, b);
    file.append(b, 2);
    file.append(2, '\0');
    qToLittleEndian(quint32(body.size()), b);
    file.append(b, 4);
    qToLittleEndian(quint32(packed.size()), b);
    file.append(b, 4);
    return file + packed;
}

} // namespace

TEST(ReportPages, RoundTripsByteEqual) {
    const TRptDocument doc = PagesSample();
    const QByteArray stored = SaveReportPages(doc);
    ASSERT_TRUE(stored.startsWith("KVRP"));
    const TRptDocument back = LoadReportPages(stored);
    EXPECT_EQ(back, doc);
    // Saving what was loaded must give the same bytes, so the output depends on the document
    // alone.
    EXPECT_EQ(SaveReportPages(back), stored);
    // These look at single values directly and do not rely on the comparison operator used above.
    EXPECT_EQ(back.Pages[2].Width, 11000);
    EXPECT_EQ(back.Pages[0].Items[0].Text, QStringLiteral("Page 1 Straße"));
    EXPECT_EQ(back.Pages[1].Items[0].Rotation, 270);
}

TEST(ReportPages, CompressesRepeatedPages) {
    TRptDocument doc = PagesSample();
    for (int i = 0; i < 200; ++i)
        doc.Pages.append(doc.Pages[0]);
    const QByteArray stored = SaveReportPages(doc);
    // Two hundred equal pages should shrink to less than a tenth, header included.
    EXPECT_LT(stored.size(), PagesSplit(stored).Body.size() / 10);
    EXPECT_EQ(LoadReportPages(stored).Pages.size(), 203);
}

TEST(ReportPages, EmptyDocumentRoundTrips) {
    const TRptDocument doc;
    EXPECT_EQ(LoadReportPages(SaveReportPages(doc)), doc);
}

TEST(ReportPages, RefusesDamagedFiles) {
    const QByteArray good = SaveReportPages(PagesSample());
    const QByteArray body = PagesSplit(good).Body;
    QByteArray hugeCount = body;
    // The font count right after the title: four thousand million fonts in a small file.
    const quint32 titleUnits = qFromLittleEndian<quint32>(body.constData());
    // The body opens with the title's length in UTF-16 units, then two bytes for each. The
    // sample's title has 19 units, so the font count lies at 4 + 38 = 42.
    qToLittleEndian(quint32(0xFFFFFFF0), hugeCount.data() + 4 + 2 * titleUnits);
    QByteArray claimsHuge = good;
    // Offset 8 is the unpacked size in the header, which has to be judged before anything that
    // large is allocated.
    qToLittleEndian(quint32(0xFFFFFFFF), claimsHuge.data() + 8);

    // The entries built with PagesJoin have correct sizes and packing, so they get past the header
    // checks and reach the reader of the body. Appended data counts as "cut short" as well,
    // because the packed size no longer agrees with the file.
    const struct {
        const char *Name;
        QByteArray Bytes;
        const char *Message;
    } cases[] = {
        {"empty", QByteArray(), "not a report page file"},
        {"other file", QByteArray("%PDF-1.4 and so on....."), "not a report page file"},
        {"cut short", good.left(good.size() - 3), "cut short"},
        {"data appended", good + "x", "cut short"},
        {"newer version", PagesJoin(body, 2), "version 2"},
        {"huge unpacked size", claimsHuge, "not plausible"},
        {"huge count", PagesJoin(hugeCount), "larger than the file"},
        {"body cut", PagesJoin(body.left(body.size() - 1)), "runs past the end"},
        {"trailing body", PagesJoin(body + "zz"), "follows the last page"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            LoadReportPages(c.Bytes);
            ADD_FAILURE() << "accepted";
        } catch (const EReportPagesError &e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.Message)))
                << e.Message().toStdString();
        }
    }
}

// Damaged files, packed and unpacked, must end in the reader's error and nothing worse.
TEST(ReportPages, RandomInputNeverCrashes) {
    // A fixed seed, so a failing round comes back on every run.
    std::mt19937 random(4711);
    const QByteArray good = SaveReportPages(PagesSample());
    const QByteArray body = PagesSplit(good).Body;
    int accepted = 0;
    for (int round = 0; round < 2000; ++round) {
        // Even rounds damage the unpacked body and pack it again, which gets the damage past
        // decompression. Odd rounds hit the stored file itself.
        const bool inBody = round % 2 == 0;
        QByteArray bytes = inBody ? body : good;
        const int changes = 1 + int(random() % 8);
        for (int i = 0; i < changes; ++i) {
            const int at = int(random() % bytes.size());
            switch (random() % 3) {
            case 0:
                bytes[at] = char(random());
                break;
            case 1:
                bytes[at] = char(0xFF);
                break;
            default:
                // Keeps at least one byte, so the next position is never taken modulo zero.
                bytes.truncate(at + 1);
                break;
            }
        }
        try {
            LoadReportPages(inBody ? PagesJoin(bytes) : bytes);
            ++accepted;
        } catch (const EReportPagesError &) {
        }
    }
    // Most damage is seen; some (a changed colour or letter) is still a valid file.
    EXPECT_LT(accepted, 2000);
}

class ReportPagesFile : public TTempFolderTest {};

TEST_F(ReportPagesFile, SavesAndLoadsFiles) {
    const QString path = FDir.filePath(QStringLiteral("report.rpt"));
    SaveReportPagesToFile(PagesSample(), path);
    EXPECT_EQ(LoadReportPagesFromFile(path), PagesSample());
    EXPECT_THROW(LoadReportPagesFromFile(FDir.filePath(QStringLiteral("none.rpt"))),
                 EReportPagesError);
}
