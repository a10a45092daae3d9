/*
 * Draws small pages in memory, sends them through TIFF writing and reading, turning, resampling,
 * dithering and the page view, and compares the results with values worked out in the tests.
 * Sample paints the picture and PageOf wraps it with its parameters, so a test states just the
 * format, size, compression or resolution it cares about. Written files are read back by
 * IEReadTIFF and also examined through TiffInfo, which reports the tags themselves. The view tests
 * tell pages apart by their width.
 */
#include "Imaging/ImageEnIO.h"
#include "Imaging/ImageEnMView.h"
#include "Imaging/ImageEnProc.h"

#include "QStringPrinting.h"
#include "TiffInfo.h"

#include <QBuffer>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A page with something in every corner, so turns and scaling show where pixels went.
QImage Sample(QImage::Format Format, int W = 40, int H = 24) {
    // The marks are painted in RGB888 whatever the format asked for, and converted at the end. Red
    // 4 x 2, black 3 x 5 and blue 6 x 2 mark three corners and the bottom right one stays white,
    // so a turn or a mirror image cannot look like the original.
    QImage Image(W, H, QImage::Format_RGB888);
    Image.fill(Qt::white);
    QPainter P(&Image);
    P.fillRect(0, 0, 4, 2, QColor(200, 30, 30));
    P.fillRect(W - 3, 0, 3, 5, Qt::black);
    P.fillRect(0, H - 2, 6, 2, QColor(30, 30, 200));
    P.end();
    // ThresholdDither decides each pixel by itself, so the dark red and blue marks become solid
    // black instead of a dot pattern. In the mono form the corners then differ by the size of
    // their marks alone.
    if (Format == QImage::Format_Mono)
        return IEPageImage(Image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither));
    return Image.convertToFormat(Format);
}

// The default resolution differs across and down, so a mix-up of X and Y shows when Params are
// compared.
TIEPage PageOf(const QImage &Image, TIOTIFFCompression Compression, int DpiX = 204,
               int DpiY = 196) {
    TIEPage Page{Image, IEParamsOf(Image)};
    Page.Params.DpiX = DpiX;
    Page.Params.DpiY = DpiY;
    Page.Params.TIFF_Compression = Compression;
    return Page;
}

// Both sides are brought to RGB32 first, so a different storage format or palette order does not
// count as long as the colours agree.
bool SamePixels(const QImage &A, const QImage &B) {
    return A.size() == B.size() &&
           A.convertToFormat(QImage::Format_RGB32) == B.convertToFormat(QImage::Format_RGB32);
}

// Format and Compression go into the writer; Scheme, Bits and Samples are what TiffInfo must then
// report.
struct RoundTrip {
    QImage::Format Format;
    TIOTIFFCompression Compression;
    const char *Scheme;
    int Bits;
    int Samples;
};

class ImagingRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// The two pages differ in size and resolution, so a page that took over its neighbour's tags or
// came back in the wrong place would be noticed.
TEST_P(ImagingRoundTrip, PagesComeBackWithTheirPixelsAndTags) {
    const RoundTrip Case = GetParam();
    const QList<TIEPage> Pages{PageOf(Sample(Case.Format), Case.Compression),
                               PageOf(Sample(Case.Format, 17, 9), Case.Compression, 100, 100)};
    const QByteArray File = IEWriteTIFF(Pages);
    const QList<TIEPage> Back = IEReadTIFF(File);
    // The loop below indexes two pages, so a wrong count has to end the test here.
    ASSERT_EQ(Back.size(), 2);
    for (int I = 0; I < 2; ++I) {
        EXPECT_TRUE(SamePixels(Back[I].Image, Pages[I].Image)) << I;
        EXPECT_EQ(Back[I].Params, Pages[I].Params) << I;
    }
    const QList<TTiffInfoPage> Info = TiffInfo(File);
    ASSERT_EQ(Info.size(), 2);
    EXPECT_EQ(Info[0].Width, 40);
    EXPECT_EQ(Info[0].Height, 24);
    EXPECT_EQ(Info[1].Width, 17);
    EXPECT_EQ(Info[0].Bits, Case.Bits);
    EXPECT_EQ(Info[0].Samples, Case.Samples);
    EXPECT_EQ(Info[0].Compression, QLatin1String(Case.Scheme));
    EXPECT_EQ(Info[0].Resolution, QStringLiteral("204, 196 pixels/inch"));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ImagingRoundTrip,
    ::testing::Values(
        RoundTrip{QImage::Format_Mono, TIOTIFFCompression::ioTIFF_G4FAX, "CCITT Group 4", 1, 1},
        RoundTrip{QImage::Format_Mono, TIOTIFFCompression::ioTIFF_LZW, "LZW", 1, 1},
        RoundTrip{QImage::Format_Mono, TIOTIFFCompression::ioTIFF_UNCOMPRESSED, "None", 1, 1},
        RoundTrip{QImage::Format_Grayscale8, TIOTIFFCompression::ioTIFF_LZW, "LZW", 8, 1},
        RoundTrip{QImage::Format_RGB888, TIOTIFFCompression::ioTIFF_UNCOMPRESSED, "None", 8, 3},
        RoundTrip{QImage::Format_RGB888, TIOTIFFCompression::ioTIFF_LZW, "LZW", 8, 3}));

// A page of 8 bits must raise an error and not be reduced to black and white silently.
TEST(Imaging, FaxCompressionRefusesPagesWithMoreThanOneBit) {
    try {
        IEWriteTIFF({PageOf(Sample(QImage::Format_Grayscale8), TIOTIFFCompression::ioTIFF_G4FAX)});
        FAIL() << "written";
    } catch (const EIEImageError &E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Fax compression needs 1 bit per sample"));
    }
}

// Pixel (x, y) of the source and where a quarter turn each way puts it.
TEST(Imaging, RotationTurnsCounterClockwiseForPositiveAngles) {
    for (QImage::Format Format : {QImage::Format_Mono, QImage::Format_RGB888}) {
        const QImage Image = Sample(Format);
        const QImage Left = IERotate(Image, 90);
        const QImage Right = IERotate(Image, -90);
        const QImage Half = IERotate(Image, 180);
        ASSERT_EQ(Left.size(), QSize(24, 40));
        EXPECT_EQ(Left.format(), Image.format());
        for (int Y = 0; Y < Image.height(); ++Y)
            for (int X = 0; X < Image.width(); ++X) {
                // For the 40 x 24 sample, pixel (0, 0) goes to (0, 39) in the left turn, to (23,
                // 0) in the right turn and to (39, 23) in the half turn.
                const QRgb C = Image.pixel(X, Y);
                ASSERT_EQ(Left.pixel(Y, Image.width() - 1 - X), C) << X << ',' << Y;
                ASSERT_EQ(Right.pixel(Image.height() - 1 - Y, X), C) << X << ',' << Y;
                ASSERT_EQ(Half.pixel(Image.width() - 1 - X, Image.height() - 1 - Y), C);
            }
    }
}

// The side that ran across now runs down, so the densities must change places or the page would
// change its physical proportions.
TEST(Imaging, ResolutionSwapsWithAQuarterTurn) {
    QImage Image = Sample(QImage::Format_Mono);
    Image.setDotsPerMeterX(8000);
    Image.setDotsPerMeterY(4000);
    const QImage Turned = IERotate(Image, 90);
    EXPECT_EQ(Turned.dotsPerMeterX(), 4000);
    EXPECT_EQ(Turned.dotsPerMeterY(), 8000);
}

TEST(Imaging, ResamplingTakesTheNearestPixelAndKeepsOneBit) {
    QImage Image(2, 2, QImage::Format_Mono);
    Image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    Image.fill(0);
    // Only the top right pixel is black. Widening 2 columns to 5 follows X * 2 / 5 in whole
    // numbers: columns 0 to 2 come from the left pixel, 3 and 4 from the right one.
    Image.setPixel(1, 0, 1);
    const QImage Big = IEResample(Image, 5, 4);
    ASSERT_EQ(Big.format(), QImage::Format_Mono);
    for (int Y = 0; Y < 4; ++Y)
        for (int X = 0; X < 5; ++X)
            EXPECT_EQ(Big.pixelIndex(X, Y), Y < 2 && X >= 3 ? 1 : 0) << X << ',' << Y;
    const QImage Colour = IEResample(Sample(QImage::Format_RGB888), 80, 48);
    // At double size, (1, 1) comes from source pixel (0, 0) in the red mark, and (79, 9) from (39,
    // 4), the last row of the black one.
    EXPECT_EQ(Colour.pixel(1, 1), qRgb(200, 30, 30));
    EXPECT_EQ(Colour.pixel(79, 9), qRgb(0, 0, 0));
}

TEST(Imaging, FloydSteinbergKeepsTheGreyLevelAsADotDensity) {
    for (int Level : {0, 64, 128, 192, 255}) {
        QImage Grey(64, 64, QImage::Format_Grayscale8);
        Grey.fill(qRgb(Level, Level, Level));
        const QImage Mono = IEConvertToBWFloydSteinberg(Grey);
        ASSERT_EQ(Mono.format(), QImage::Format_Mono);
        int Black = 0;
        // Index 1 is black in the result, so the sum of the indexes is the number of black dots.
        for (int Y = 0; Y < 64; ++Y)
            for (int X = 0; X < 64; ++X)
                Black += Mono.pixelIndex(X, Y);
        // Level 64 should leave 191 / 255 of the 4096 pixels black, about 3068; the tolerance is 2
        // percent of the area, about 82 dots.
        const double Expected = (255 - Level) / 255.0 * 64 * 64;
        EXPECT_NEAR(Black, Expected, 64 * 64 * 0.02) << Level;
    }
}

TEST(Imaging, ViewInsertsAppendsAndKeepsTheSelection) {
    TImageEnMView View;
    EXPECT_EQ(View.SelectedImage(), -1);
    for (int W : {1, 2, 3})
        View.AppendImage({QImage(W, 1, QImage::Format_RGB888), {}});
    View.SetSelectedImage(1);
    // Positions out of range are clamped: -5 inserts at the front and 100 appends. The widths
    // become 9, 1, 2, 3, 8, and the selection moves from 1 to 2 to stay on the page of width 2.
    EXPECT_EQ(View.InsertImage(-5, {QImage(9, 1, QImage::Format_RGB888), {}}), 0);
    EXPECT_EQ(View.InsertImage(100, {QImage(8, 1, QImage::Format_RGB888), {}}), 4);
    EXPECT_EQ(View.SelectedImage(), 2);
    EXPECT_EQ(View.IEBitmap().width(), 2);
    // Removing a page before the selected one moves the index back by one, still on width 2. Four
    // pages are left, so Page(4) is just past the end.
    View.DeleteImage(0);
    EXPECT_EQ(View.SelectedImage(), 1);
    EXPECT_EQ(View.IEBitmap().width(), 2);
    EXPECT_THROW(View.Page(4), EIEImageError);
}

TEST(Imaging, AFailedLoadLeavesTheViewAsItWas) {
    TImageEnMView View;
    View.AppendImage(PageOf(Sample(QImage::Format_Mono), TIOTIFFCompression::ioTIFF_G4FAX));
    // The length is given because the literal holds a zero byte. The data starts as a
    // little-endian TIFF does, so the first four bytes alone do not give it away.
    QByteArray Garbage("II*\0garbage", 11);
    QBuffer Buffer(&Garbage);
    Buffer.open(QIODevice::ReadOnly);
    EXPECT_THROW(View.LoadFromStreamTIFF(Buffer), EIEImageError);
    EXPECT_EQ(View.ImageCount(), 1);
}

} // namespace
