/*
 * Compares Group 4 compression of a 100-page TIFF by IEReadTIFF and IEWriteTIFF with the tiffcp
 * program doing the same conversion. Both start from the bytes UncompressedPages makes once, and
 * both report the size of their last output as "bytes", so compression can be compared along with
 * speed. The in-process benchmark works in memory, while tiffcp's time includes starting a process
 * and its file access.
 */
#include "Imaging/ImageEnIO.h"

#include <QPainter>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

namespace {

// 100 fax pages (1728 x 2200, 1 bit) of word-sized black runs on text lines, as one
// uncompressed TIFF.
const QByteArray &UncompressedPages() {
    static const QByteArray File = [] {
        std::mt19937 Random(100);
        QList<TIEPage> Pages;
        for (int P = 0; P < 100; ++P) {
            QImage Image(1728, 2200, QImage::Format_Mono);
            // Index 0 is white and 1 is black: fill(0) clears the page, and Qt::color1 paints the
            // runs black.
            Image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
            Image.fill(0);
            QPainter Painter(&Image);
            // This gives 44 lines, the last at 150 + 43 * 44 = 2042, which ends at 2068, inside
            // the page height.
            for (int Y = 150; Y < 2050; Y += 44) {
                int X = 120;
                while (X < 1500) {
                    // Widths run from 20 to 139. A run starts at 1499 at the latest, so it ends by
                    // 1638, inside the 1728 pixels.
                    const int W = 20 + int(Random() % 120);
                    Painter.fillRect(X, Y, W, 26, Qt::color1);
                    X += W + 14;
                }
            }
            // Painting must end before the image is copied into the page.
            Painter.end();
            TIEPage Page{Image, IEParamsOf(Image)};
            Page.Params.DpiX = 204;
            Page.Params.DpiY = 196;
            Pages.append(Page);
        }
        return IEWriteTIFF(Pages);
    }();
    return File;
}

// The folder is created on first use and removed with its files when the process exits.
QTemporaryDir &Folder() {
    static QTemporaryDir Dir;
    return Dir;
}

// Read the uncompressed file, write it again in Group 4: what tiffcp does below.
void BM_G4Encode100Pages(benchmark::State &State) {
    const QByteArray &Input = UncompressedPages();
    qsizetype Size = 0;
    for (auto _ : State) {
        QList<TIEPage> Pages = IEReadTIFF(Input);
        for (TIEPage &Page : Pages)
            Page.Params.TIFF_Compression = TIOTIFFCompression::ioTIFF_G4FAX;
        Size = IEWriteTIFF(Pages).size();
    }
    State.counters["bytes"] = double(Size);
}
BENCHMARK(BM_G4Encode100Pages)->Unit(benchmark::kMillisecond)->Iterations(5);

// The reference: libtiff's own tiffcp turning the same file into Group 4.
void BM_TiffcpG4(benchmark::State &State) {
    const QString Program = QStandardPaths::findExecutable(QStringLiteral("tiffcp"));
    if (Program.isEmpty()) {
        State.SkipWithError("tiffcp is not installed (libtiff-tools)");
        return;
    }
    const QString In = Folder().filePath(QStringLiteral("in.tif"));
    const QString Out = Folder().filePath(QStringLiteral("out.tif"));
    QFile File(In);
    File.open(QIODevice::WriteOnly);
    File.write(UncompressedPages());
    // Closing flushes the data, so tiffcp finds the whole file; this happens before timing starts.
    File.close();
    qint64 Size = 0;
    for (auto _ : State) {
        QProcess P;
        P.start(Program, {QStringLiteral("-c"), QStringLiteral("g4"), In, Out});
        P.waitForFinished(-1);
        Size = QFileInfo(Out).size();
    }
    State.counters["bytes"] = double(Size);
}
BENCHMARK(BM_TiffcpG4)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
