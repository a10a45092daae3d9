/*
 * Gives IEReadTIFF sound, oversized and damaged files and checks that it either returns usable
 * pages or raises EIEImageError. WellFormed writes the sound files, which serve both the limit
 * checks and as raw material for the damage; Claiming builds a file by hand whose size tags
 * promise far more than it holds. Refusal turns the outcome of a read into a text that can be
 * compared.
 */
#include "Imaging/ImageEnIO.h"

#include "QStringPrinting.h"

#include <QPainter>
#include <QtEndian>

#include <gtest/gtest.h>

#include <random>

namespace {

// Gives five files of three equal pages. The bits and samples in Params, not the RGB888 image, set
// the form that is written. The order matters to the limit test, which takes the first file for
// its page count and [3] as the one with 8 bits and 3 samples.
QList<QByteArray> WellFormed() {
    QImage Page(300, 120, QImage::Format_RGB888);
    Page.fill(Qt::white);
    QPainter P(&Page);
    P.fillRect(20, 20, 200, 30, Qt::black);
    P.fillRect(40, 70, 90, 30, QColor(200, 120, 10));
    P.end();
    QList<QByteArray> Files;
    for (auto [Bits, Samples, Compression] : {std::tuple{1, 1, TIOTIFFCompression::ioTIFF_G4FAX},
                                              std::tuple{1, 1, TIOTIFFCompression::ioTIFF_G3FAX2D},
                                              std::tuple{8, 1, TIOTIFFCompression::ioTIFF_LZW},
                                              std::tuple{8, 3, TIOTIFFCompression::ioTIFF_PACKBITS},
                                              std::tuple{8, 4, TIOTIFFCompression::ioTIFF_ZIP}}) {
        TIEPage One{Page, {}};
        One.Params = {300, 120, 200, 200, Bits, Samples, Compression};
        Files.append(IEWriteTIFF({One, One, One}));
    }
    return Files;
}

// A little-endian TIFF of one uncompressed 1-bit page that claims the given size.
QByteArray Claiming(quint32 Width, quint32 Height) {
    QByteArray File("II*\0", 4);
    auto U16 = [&](quint16 V) { File.append(reinterpret_cast<const char *>(&V), 2); };
    auto U32 = [&](quint32 V) { File.append(reinterpret_cast<const char *>(&V), 4); };
    // The directory starts at offset 8, right behind the header, and has six entries.
    U32(8);
    U16(6);
    // An entry takes 12 bytes: tag, type, a count of 1 and the value. A 16-bit value (type 3) may
    // be written as 32 bits here, since little-endian order puts its two bytes first.
    auto Entry = [&](quint16 Tag, quint16 Type, quint32 Value) {
        U16(Tag);
        U16(Type);
        U32(1);
        U32(Value);
    };
    // Tags must rise in a TIFF directory. There is no entry for bits per sample, so the standard's
    // default of 1 holds.
    Entry(256, 4, Width);
    Entry(257, 4, Height);
    Entry(259, 3, 1);
    Entry(262, 3, 0);
    Entry(273, 4, 200);
    Entry(279, 4, 16);
    U32(0);
    // The file is 86 bytes long here, so 130 zeros bring it to 216: the strip's 16 bytes lie at
    // offset 200, as tags 273 and 279 say.
    File.append(QByteArray(200 - File.size() + 16, '\0'));
    return File;
}

// Returns the error's message, or "read" when no error came, so a file that was wrongly accepted
// shows up in the comparison.
QString Refusal(const QByteArray &File, const TIETIFFLimits &Limits = {}) {
    try {
        IEReadTIFF(File, Limits);
    } catch (const EIEImageError &E) {
        return E.Message();
    }
    return QStringLiteral("read");
}

TEST(TiffRead, PagesBeyondTheLimitsAreRefusedBeforeDecoding) {
    // The file has 216 bytes in all, so the refusal has to come from the claimed size and not from
    // the data.
    EXPECT_EQ(Refusal(Claiming(100000, 100000)),
              QStringLiteral("The TIFF page is too large (100000 x 100000)"));
    EXPECT_EQ(Refusal(Claiming(20000, 20000)),
              QStringLiteral("The TIFF page is too large (20000 x 20000)"));
    TIETIFFLimits Two;
    Two.MaxPages = 2;
    EXPECT_EQ(Refusal(WellFormed().first(), Two),
              QStringLiteral("The TIFF file has too many pages (3)"));
    TIETIFFLimits Small;
    // Room for exactly two pages of 108000 bytes; the file has three.
    Small.MaxTotalBytes = 300 * 120 * 3 * 2;
    EXPECT_EQ(Refusal(WellFormed()[3], Small),
              QStringLiteral("The TIFF file holds more image data than allowed"));
    EXPECT_TRUE(Refusal(QByteArray("not a tiff at all")).startsWith(QStringLiteral("Not a TIFF")));
    EXPECT_TRUE(Refusal(QByteArray()).startsWith(QStringLiteral("Not a TIFF")));
}

TEST(TiffRead, DamagedFilesRaiseOrReadButNeverCrash) {
    // The fixed seed gives the same damage on each run, so a failure can be repeated.
    std::mt19937 Random(51);
    int Raised = 0;
    for (const QByteArray &Good : WellFormed()) {
        // Proves the file readable before it is damaged; otherwise the errors counted below would
        // say nothing.
        ASSERT_EQ(IEReadTIFF(Good).size(), 3);
        for (int Round = 0; Round < 400; ++Round) {
            QByteArray File = Good;
            switch (Round % 4) {
            case 0: // a few bytes changed anywhere
                for (int I = 0; I < 1 + int(Random() % 8); ++I)
                    File[int(Random() % File.size())] = char(Random());
                break;
            case 1: // cut short
                File.truncate(int(Random() % File.size()));
                break;
            case 2: // the header and directories changed (offsets, counts, sizes)
                // Four bytes are changed within the first 64 and four within the last 200, so both
                // ends of the file are hit.
                for (int I = 0; I < 4; ++I)
                    File[int(Random() % std::min<qsizetype>(File.size(), 64))] = char(Random());
                for (int I = 0; I < 4; ++I)
                    File[File.size() - 1 - int(Random() % std::min<qsizetype>(File.size(), 200))] =
                        char(Random());
                break;
            default: // random bytes after a TIFF header
                File = QByteArray(Round % 8 ? "II*\0" : "MM\0*", 4);
                for (int I = 0; I < 60 + int(Random() % 400); ++I)
                    File.append(char(Random() % 7 == 0 ? Random() % 3 : Random()));
                break;
            }
            try {
                for (const TIEPage &Page : IEReadTIFF(File)) {
                    // A page that is returned in spite of the damage must be complete: it has an
                    // image, and its size agrees with Params.
                    ASSERT_FALSE(Page.Image.isNull());
                    ASSERT_EQ(Page.Image.size(), QSize(Page.Params.Width, Page.Params.Height));
                }
            } catch (const EIEImageError &) {
                // Only EIEImageError counts as a proper refusal; an exception of another type
                // leaves the loop and fails the test.
                ++Raised;
            }
        }
    }
    // Guards against damage that never has an effect: at least one file must have been refused.
    EXPECT_GT(Raised, 0);
}

} // namespace
