// The image repository loading a folder of 500 pictures into its thumbnails, from the client's
// SQL through the legacy back end and KVLocalServer over loopback TCP to the thumbnails in the
// view; the window's own part (the fetched rows made into thumbnails); and beside them decoding
// the same Windows bitmap data directly into images, in the same run.
// KV_BENCH_PICTURES sets another number of pictures.

#include "uImageRepository.h"
#include "uLegacyData.h"
#include "uZOLTGlobals.h"

#include "BenchSession.h"
#include "ServerKeyGlobals.h"

#include "UI/Forms.h"

#include <QBuffer>
#include <QImage>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <vector>

namespace {

int PictureCount() {
    const int Count = qEnvironmentVariableIntValue("KV_BENCH_PICTURES");
    return Count > 0 ? Count : 500;
}

// A small drawing, each picture its own colours.
QByteArray Picture(int Index) {
    QImage Image(160, 120, QImage::Format_RGB32);
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            Image.setPixel(X, Y, qRgb((X + Index) & 255, (Y * 3 + Index) & 255, Index & 255));
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, "BMP");
    return Bytes;
}

const std::vector<QByteArray> &Pictures() {
    static const std::vector<QByteArray> All = [] {
        std::vector<QByteArray> Result;
        for (int I = 0; I < PictureCount(); ++I)
            Result.push_back(Picture(I));
        return Result;
    }();
    return All;
}

struct TImgRepBench {
    TBenchSession Session{
        "KVImageRepositoryBench", [](QSqlDatabase &Db) { Fill(Db); }, {120000, true, true}};
    TBareTestGlobals Globals;
    TfrmImageRepository *Window = nullptr;

    TImgRepBench() {
        SetZOLTGlobals(&Globals);
        Window = TfrmZOLTForm::Create<TfrmImageRepository>(nullptr);
        // Without a login only the shared folders are there: the benchmark's one.
        Window->RefreshFolders();
        if (int(Window->Images().size()) != PictureCount())
            throw std::runtime_error("the folder did not load");
    }
    ~TImgRepBench() {
        delete Window;
        SetZOLTGlobals(nullptr);
    }

    static void Fill(QSqlDatabase &Db) {
        QSqlQuery Query(Db);
        if (!Query.exec("INSERT INTO ImgRepFolders VALUES ('BENCH', 'Drawings', 0)"))
            throw std::runtime_error(Query.lastError().text().toStdString());
        Query.prepare("INSERT INTO ImgRepImages VALUES (?, 'BENCH', '', ?)");
        for (int I = 0; I < PictureCount(); ++I) {
            Query.addBindValue(QStringLiteral("%1").arg(I, 32, 10, QLatin1Char('0')));
            Query.addBindValue(Pictures()[size_t(I)]);
            if (!Query.exec())
                throw std::runtime_error(Query.lastError().text().toStdString());
        }
    }
};

TImgRepBench &Bench() {
    static TImgRepBench Instance;
    return Instance;
}

void BM_LoadFolderIntoThumbnails(benchmark::State &State) {
    TImgRepBench &B = Bench();
    for (auto _ : State)
        B.Window->LoadImages();
    State.counters["pictures"] = double(B.Window->Images().size());
}
BENCHMARK(BM_LoadFolderIntoThumbnails)->Unit(benchmark::kMillisecond);

// The window's own part: the rows as fetched made into thumbnails.
void BM_ThumbnailsFromTheFetchedBitmaps(benchmark::State &State) {
    Bench();
    for (auto _ : State)
        for (const QByteArray &Bytes : Pictures()) {
            QImage Image = ImgRepThumbnail(Bytes);
            benchmark::DoNotOptimize(Image.constBits());
        }
    State.counters["pictures"] = double(Pictures().size());
}
BENCHMARK(BM_ThumbnailsFromTheFetchedBitmaps)->Unit(benchmark::kMillisecond);

void BM_DecodeTheSameBitmapsDirectly(benchmark::State &State) {
    Bench();
    for (auto _ : State)
        for (const QByteArray &Bytes : Pictures()) {
            QImage Image = QImage::fromData(Bytes, "BMP");
            benchmark::DoNotOptimize(Image.constBits());
        }
    State.counters["pictures"] = double(Pictures().size());
}
BENCHMARK(BM_DecodeTheSameBitmapsDirectly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
