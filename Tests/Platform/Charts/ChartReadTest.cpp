/*
 * Checks how a chart is written to bytes and read back: equal round trips, refusal of damaged
 * input, random damage, version 1 files and files on disk. BodyOf unpacks the body of a stored
 * chart and Repacked wraps a body in a fresh, valid frame, so a test can damage the body without
 * being stopped by the checks on the frame. A refused load has to raise EChartError and leave the
 * chart as it was, which the tests see by comparing it with the sample charts.
 */
#include "ChartSamples.h"

#include "RandomEdits.h"
#include "TempFolderTest.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <zlib.h>

#include <limits>
#include <random>

namespace {

// A stored chart with another body, packed as the writer packs it.
QByteArray Repacked(const QByteArray &Body, quint16 Version = 3) {
    // The frame takes 16 bytes: the mark, the version (2), two zero bytes, the unpacked size (4)
    // and the packed size (4), numbers little-endian. BodyOf relies on these offsets: size at 8,
    // packed data from 16.
    uLongf Size = compressBound(uLong(Body.size()));
    QByteArray Packed(qsizetype(Size), Qt::Uninitialized);
    // Size goes in as the room available and comes back as the bytes used, hence the truncation
    // after it.
    compress2(reinterpret_cast<Bytef *>(Packed.data()), &Size,
              reinterpret_cast<const Bytef *>(Body.constData()), uLong(Body.size()), 6);
    Packed.truncate(qsizetype(Size));
    QByteArray Out("KVCH");
    char b[4];
    qToLittleEndian(Version, b);
    Out.append(b, 2);
    Out.append(2, '\0');
    qToLittleEndian(quint32(Body.size()), b);
    Out.append(b, 4);
    qToLittleEndian(quint32(Packed.size()), b);
    Out.append(b, 4);
    return Out + Packed;
}

// Takes the unpacked size from the frame as it stands, so it is for intact stored charts; the
// tests damage the body after this call.
QByteArray BodyOf(const QByteArray &Stored) {
    QByteArray Body(qsizetype(qFromLittleEndian<quint32>(Stored.constData() + 8)), '\0');
    uLongf Size = uLongf(Body.size());
    uncompress(reinterpret_cast<Bytef *>(Body.data()), &Size,
               reinterpret_cast<const Bytef *>(Stored.constData() + 16), uLong(Stored.size() - 16));
    return Body;
}

TEST(ChartStore, RoundTripsEveryFieldEqualAndByteEqual) {
    const TCustomChart Chart = FullChart();
    const QByteArray Stored = Chart.SaveToBytes();
    TCustomChart Back;
    Back.LoadFromBytes(Stored);
    EXPECT_TRUE(Back == Chart);
    EXPECT_EQ(Back.Series[0].Points[0].Label, QStringLiteral("März"));
    EXPECT_EQ(Back.Series[1].Points[0].Y, 1e300);
    EXPECT_EQ(Back.SaveToBytes(), Stored);
    EXPECT_EQ(qFromLittleEndian<quint16>(Stored.constData() + 4), 3);
    EXPECT_EQ(Back.Series[0].Marks.ValueFormat, QStringLiteral("#,##0 €"));
    const TCustomChart Empty;
    // Back still holds the full chart here, so equality shows that a load replaces every compared
    // field and does not merge.
    Back.LoadFromBytes(Empty.SaveToBytes());
    EXPECT_TRUE(Back == Empty);
}

TEST(ChartStore, RefusesDamagedChartsAndKeepsTheChartItHad) {
    const QByteArray Good = FullChart().SaveToBytes();
    const QByteArray Body = BodyOf(Good);
    // The first title's line count, right after its visibility flag.
    QByteArray HugeCount = Body;
    // Byte 0 is the flag, so the count starts at byte 1. 0xFFFFFFF0 asks for 4294967280 lines,
    // which the reader has to refuse against the size of the data.
    qToLittleEndian(quint32(0xFFFFFFF0), HugeCount.data() + 1);
    QByteArray BadFlag = Body;
    BadFlag[0] = 2;
    QByteArray NotFinite;
    {
        TCustomChart Chart = FullChart();
        // Saving takes a NaN without complaint; it is the load that refuses it.
        Chart.Series[0].Points[0].Y = std::numeric_limits<double>::quiet_NaN();
        NotFinite = Chart.SaveToBytes();
    }
    // The repacked cases have correct sizes and sound packed data, so their errors come from the
    // version check or from reading the body.
    const struct {
        const char *Name;
        QByteArray Bytes;
        const char *Message;
    } Cases[] = {
        {"empty", QByteArray(), "not a chart file"},
        {"page file", QByteArray("KVRP\1\0\0\0\0\0\0\0\0\0\0\0", 16), "not a chart file"},
        {"cut short", Good.left(Good.size() - 2), "cut short"},
        {"newer version", Repacked(Body, 4), "version 4"},
        // An older reader meets the fields a later version added where it expects others.
        {"version 3 body as 1", Repacked(Body, 1), "Invalid chart file"},
        {"version 3 body as 2", Repacked(Body, 2), "Invalid chart file"},
        {"huge count", Repacked(HugeCount), "larger than the file"},
        {"bad flag", Repacked(BadFlag), "unknown value 2"},
        {"not a number", NotFinite, "not finite"},
        {"body cut", Repacked(Body.left(Body.size() - 3)), "runs past the end"},
        {"trailing bytes", Repacked(Body + "x"), "follows the last series"},
    };
    for (const auto &c : Cases) {
        SCOPED_TRACE(c.Name);
        // Starts from a full chart, so that a load which fails halfway would show in the
        // comparison at the end.
        TCustomChart Chart = FullChart();
        try {
            Chart.LoadFromBytes(c.Bytes);
            ADD_FAILURE() << "accepted";
        } catch (const EChartError &e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.Message)))
                << e.Message().toStdString();
        }
        EXPECT_TRUE(Chart == FullChart());
    }
}

TEST(ChartStore, RandomInputNeverCrashes) {
    // A fixed seed gives the same sequence of random numbers on each run, so a failure can be
    // repeated.
    std::mt19937 Random(59);
    const QByteArray Seed = FullChart().SaveToBytes();
    const QByteArray SeedBody = BodyOf(Seed);
    // The length is given because the first byte is zero and would otherwise end the literal.
    const QByteArray Alphabet("\0\1\2\4\x5a\x7f\x80\xff", 8);
    int Loaded = 0;
    for (int i = 0; i < 3000; ++i) {
        // Half the inputs damage the packed file, half the body under a valid frame, which is
        // where the record reader's checks are reached.
        const QByteArray Input = i % 2 ? RandomlyEdited(Seed, Alphabet, Random)
                                       : Repacked(RandomlyEdited(SeedBody, Alphabet, Random));
        TCustomChart Chart;
        // Other exceptions than EChartError are not caught and fail the test. What does load must
        // survive another save and load unchanged.
        try {
            Chart.LoadFromBytes(Input);
            ++Loaded;
            TCustomChart Again;
            Again.LoadFromBytes(Chart.SaveToBytes());
            EXPECT_TRUE(Again == Chart);
        } catch (const EChartError &) {
        }
    }
    // At least one input must be refused, or the edits damaged nothing.
    EXPECT_LT(Loaded, 3000);
}

// Charts stored before text styles, frames, ticks and exploded slices read as they were made, and
// are written again in the current version.
TEST(ChartStore, ReadsVersion1FilesAsTheyWereWritten) {
    const QString Path = QStringLiteral(KV_CHART_FIXTURES "/FullChartV1.kvc");
    TCustomChart Chart;
    Chart.LoadFromFile(Path);
    EXPECT_TRUE(Chart == FullChartV1());
    // From here on, the values that fields unknown to version 1 must take: a bold title, a plain
    // foot, a framed legend, no minor ticks.
    EXPECT_TRUE(Chart.Props.Title.Bold);
    EXPECT_FALSE(Chart.Props.Foot.Bold);
    EXPECT_TRUE(Chart.Props.Legend.Frame);
    EXPECT_FALSE(Chart.Props.LeftAxis.MinorTicks);
    EXPECT_EQ(Chart.Series[1].ExplodeBiggest, 0);
    EXPECT_TRUE(Chart.Props.LeftAxis.ValueFormat.isEmpty());
    EXPECT_FALSE(Chart.Props.Legend.CheckBoxes);
    const QByteArray Again = Chart.SaveToBytes();
    EXPECT_EQ(qFromLittleEndian<quint16>(Again.constData() + 4), 3);
    TCustomChart Back;
    Back.LoadFromBytes(Again);
    EXPECT_TRUE(Back == Chart);

    // A version 1 alignment past "bottom" is damage, not a newer alignment.
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    QByteArray Body = BodyOf(File.readAll());
    // The untouched body loads when repacked, so the refusal below is due to the one changed byte.
    Chart.LoadFromBytes(Repacked(Body, 1));
    EXPECT_TRUE(Chart == FullChartV1());
    // The legend follows the title (60 bytes) and the foot (16).
    ASSERT_EQ(Body[77], char(TLegendAlignment::laBottom));
    // 60 + 16 = 76 is the legend's visibility flag, and 77 the alignment after it.
    Body[77] = char(TLegendAlignment::laLeft);
    EXPECT_THROW(Chart.LoadFromBytes(Repacked(Body, 1)), EChartError);
    EXPECT_TRUE(Chart == FullChartV1());
}

class ChartFile : public TTempFolderTest {};

TEST_F(ChartFile, SavesAndLoadsFilesAndNamesAFileItCannotOpen) {
    const QString Path = FDir.filePath(QStringLiteral("graph.kvc"));
    FullChart().SaveToFile(Path);
    TCustomChart Chart;
    Chart.LoadFromFile(Path);
    EXPECT_TRUE(Chart == FullChart());
    // The message has to carry the file's name, so the user can tell which file failed.
    try {
        Chart.LoadFromFile(FDir.filePath(QStringLiteral("none.kvc")));
        ADD_FAILURE();
    } catch (const EChartError &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("none.kvc")));
    }
}

} // namespace
