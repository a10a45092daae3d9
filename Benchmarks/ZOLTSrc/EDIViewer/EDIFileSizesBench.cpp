// The file classes' read and the EDI viewer's load to its first screen, beside the streaming
// readers and a memchr segment scan of the same bytes, over generated 835, 271, HL7 ORU and
// NCPDP files of 1, 10 and 50 MB (KV_EDI_BENCH_SIZES_MB, "1,10,50"; NCPDP has no streaming
// reader, so its scan is its reference).
//
// Each measurement runs in a child process of this program, so that its memory is its own: the
// child makes what every run needs (the application, for the viewer), resets its peak resident
// size (/proc/self/clear_refs), notes its resident size, runs the one operation and reports how
// far the peak (VmHWM) rose above it, with the time. Counters: peak_mb (that rise), x_file (it
// over the file's size), file_mb; the time is the child's.

#include "uZOLTEDIViewerFrame.h"
#include "uANSIEDIViewerInclude.h"
#include "uZOLTGlobals.h"

#include "EDI/ZOLT.HL7.Reader.h"
#include "EDI/ZOLT.HL7.v231.h"
#include "EDI/uANSIX12v5010Include.h"
#include "EDI/uANSIX12v5010Reader.h"
#include "EDI/uANSIX12v5010_271.h"
#include "EDI/uNCPDP.h"

#include "ServerKeyGlobals.h"
#include "Shared/Main/EDI/EDIBenchFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

// A remittance as the billing module will read it: the 5010 envelope and the 835's segments.
class TBench835File : public TANSIX12v5010File {
public:
    // The same string Write835 puts into GS and ST; change them together.
    QByteArray NeedIndustryIdentifierVersion() const override {
        return QByteArrayLiteral("005010X221A1");
    }

protected:
    // Covers the segments Write835 produces, and also CUR, TS2, MIA and QTY, which its files do
    // not contain.
    void AddClassesToList(TZOLTFlatFileRecordWithIDClassList &List) override {
        AddX12v5010EnvelopeClasses(List);
        for (TZOLTFlatFileRecordWithIDClass C :
             {RecordWithIDClass<TX12v5010BPR>(), RecordWithIDClass<TX12v5010TRN>(),
              RecordWithIDClass<TX12v5010CUR>(), RecordWithIDClass<TX12v5010REF>(),
              RecordWithIDClass<TX12v5010DTM>(), RecordWithIDClass<TX12v5010N1>(),
              RecordWithIDClass<TX12v5010N3>(),  RecordWithIDClass<TX12v5010N4>(),
              RecordWithIDClass<TX12v5010PER>(), RecordWithIDClass<TX12v5010LX>(),
              RecordWithIDClass<TX12v5010TS3>(), RecordWithIDClass<TX12v5010TS2>(),
              RecordWithIDClass<TX12v5010CLP>(), RecordWithIDClass<TX12v5010CAS>(),
              RecordWithIDClass<TX12v5010NM1>(), RecordWithIDClass<TX12v5010MIA>(),
              RecordWithIDClass<TX12v5010MOA>(), RecordWithIDClass<TX12v5010AMT>(),
              RecordWithIDClass<TX12v5010QTY>(), RecordWithIDClass<TX12v5010SVC>(),
              RecordWithIDClass<TX12v5010LQ>(),  RecordWithIDClass<TX12v5010PLB>()})
            List.push_back(C);
    }
};

// Both enums travel to the child as plain integers and are cast back there. Parent and child are
// the same executable, so the numbers agree even after the enumerators are reordered.
enum class TKind { k835, k271, kORU, kNCPDP };
enum class TOp { Scan, Reader, Classes, Viewer };

// The last enumerator breaks out to the final return, so there is no default and a compiler can
// warn when a new kind is not handled. The name goes into both the benchmark's name and the
// file's.
const char *KindName(TKind K) {
    switch (K) {
    case TKind::k835:
        return "835";
    case TKind::k271:
        return "271";
    case TKind::kORU:
        return "ORU";
    case TKind::kNCPDP:
        break;
    }
    return "NCPDP";
}

const char *OpName(TOp O) {
    switch (O) {
    case TOp::Scan:
        return "memchr_scan";
    case TOp::Reader:
        return "streaming_reader";
    case TOp::Classes:
        return "file_classes";
    case TOp::Viewer:
        break;
    }
    return "viewer_first_screen";
}

// Must match what the generators write. HL7 cannot share the ~ of X12, because there it separates
// repetitions inside a field.
char SegmentEnd(TKind K) {
    switch (K) {
    case TKind::kORU:
        return '\r';
    case TKind::kNCPDP:
        return '\'';
    default:
        return '~';
    }
}

// -- the child: one operation

long StatusKb(const char *Key) {
    std::ifstream Status("/proc/self/status");
    std::string Line;
    // Key includes the colon, as in "VmRSS:". The extra 1 skips the tab after it, and atol then
    // passes over the blanks and stops before " kB". A missing key gives -1.
    const size_t KeyLength = std::strlen(Key);
    while (std::getline(Status, Line))
        if (Line.compare(0, KeyLength, Key) == 0)
            return std::atol(Line.c_str() + KeyLength + 1);
    return -1;
}

// The same bytes in the same chunks the readers take, every segment end found.
qint64 Scan(const QString &Path, char End) {
    QFile File(Path);
    File.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    QByteArray Chunk(1 << 20, Qt::Uninitialized);
    qint64 Got = 0, Found = 0;
    while ((Got = File.read(Chunk.data(), Chunk.size())) > 0) {
        const char *Stop = Chunk.constData() + Got;
        // When P reaches Stop the length is 0 and memchr returns null, which ends the loop. A
        // segment end is one byte, so none is lost between two chunks.
        for (const char *P = Chunk.constData();
             (P = static_cast<const char *>(std::memchr(P, End, size_t(Stop - P)))); ++P)
            ++Found;
    }
    return Found;
}

// Whatever is not HL7 goes to the X12 reader, so NCPDP must not be passed here; RegisterAll leaves
// that pair out.
qint64 ReadThrough(TKind Kind, const QString &Path) {
    QFile File(Path);
    File.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    qint64 Segments = 0;
    if (Kind == TKind::kORU) {
        TZOLTHL7Reader Reader(File);
        THL7Segment Segment;
        while (Reader.Next(Segment))
            ++Segments;
    } else {
        TANSIX12v5010Reader Reader(File);
        TANSIX12v5010Segment Segment;
        while (Reader.Next(Segment))
            ++Segments;
    }
    return Segments;
}

std::unique_ptr<TZOLTFlatFile> NewFile(TKind Kind) {
    switch (Kind) {
    case TKind::k835:
        return std::make_unique<TBench835File>();
    case TKind::k271:
        return std::make_unique<TANSIX12v5010_271>();
    case TKind::kORU:
        return std::make_unique<TZOLTHL7>();
    case TKind::kNCPDP:
        break;
    }
    return std::make_unique<TNCPDPScript>();
}

// Runs before the child resets its peak, so the cost of the application object is not charged to
// the viewer. The platform must be set before QApplication is constructed, which is when Qt reads
// it. argc and argv are static because QApplication refers to them for as long as it lives.
void EnsureViewer() {
    static int argc = 1;
    static char name[] = "KVEDIFileSizesBench";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication App(argc, argv);
    // Static, so that the pointer handed over stays valid after this function returns.
    static TBareTestGlobals Globals;
    SetZOLTGlobals(&Globals);
    // The 835 is the billing module's format: registered here as the module does.
    static const TZOLTEDIViewerFormatRegistrar Remittance(
        TZOLTEDIViewerFormatRegistrar::ModuleOrder, {[] {
            return std::make_unique<TANSIEDIViewerFormat>(
                ZOLTFlatFileClass<TBench835File>(), QStringLiteral("ANSI X12 5010 835"),
                QStringLiteral("5010"), QStringLiteral("835"));
        }});
}

// Loads the file into a viewer window at its default size and paints what it first shows.
qint64 ViewerFirstScreen(const QString &Path) {
    TComponent Owner;
    auto *Frame = TZOLTFrame::Create<TfraZOLTEDIViewerFrame>(&Owner);
    Frame->show();
    Frame->LoadFromFile(Path);
    // Lets pending layout and paint events run first, so the grab shows the window as it has
    // settled.
    QCoreApplication::processEvents();
    // grab renders the widget into a pixmap, so painting is part of the measurement even though no
    // screen is attached. If nothing was rendered, the abort ends the child abnormally and the
    // parent reports a failed measurement.
    const QPixmap Screen = Frame->grab();
    if (Screen.isNull())
        std::abort();
    return Frame->RecordRowCount();
}

int RunChild(const char *Spec) {
    // "kind op path"
    const QStringList Parts = QString::fromLocal8Bit(Spec).split(u' ');
    const TKind Kind = TKind(Parts.at(0).toInt());
    const TOp Op = TOp(Parts.at(1).toInt());
    // A path may itself contain spaces, so everything after the second one is joined again: "0 2
    // /tmp/a b.edi" gives kind 0, operation 2 and "/tmp/a b.edi".
    const QString Path = Parts.mid(2).join(u' ');
    if (Op == TOp::Viewer)
        EnsureViewer();
    {
        // Writing 5 sets the kernel's peak back to the current resident size; otherwise a higher
        // peak from startup would hide the operation's own. The inner block closes the stream, and
        // so flushes the write, before the sizes are read.
        std::ofstream Clear("/proc/self/clear_refs");
        Clear << "5";
    }
    // Read after the reset and before the clock starts, so parsing the status file is not timed.
    const long Before = StatusKb("VmRSS:");
    const auto Start = std::chrono::steady_clock::now();
    qint64 Count = 0;
    switch (Op) {
    case TOp::Scan:
        Count = Scan(Path, SegmentEnd(Kind));
        break;
    case TOp::Reader:
        Count = ReadThrough(Kind, Path);
        break;
    // The file object is destroyed at the end of this block, while the clock is still running, so
    // its release is part of the time. The peak is a high-water mark and does not fall with it.
    case TOp::Classes: {
        std::unique_ptr<TZOLTFlatFile> File = NewFile(Kind);
        File->ReadFromFile(Path);
        Count = File->RecordCount();
        break;
    }
    case TOp::Viewer:
        Count = ViewerFirstScreen(Path);
        break;
    }
    const double Seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    const long Peak = StatusKb("VmHWM:");
    // Measure parses exactly this layout, so change both together. "KVRESULT 20480 0.125000 40000"
    // means a rise of 20 MB, an eighth of a second and 40,000 items.
    std::printf("KVRESULT %ld %.6f %lld\n", Peak - Before, Seconds, static_cast<long long>(Count));
    // _Exit does not flush stdio, so without this the line could be lost in the pipe's buffer and
    // the parent would see a failure.
    std::fflush(stdout);
    // The process ends without tearing down what the measurement made.
    std::_Exit(0);
}

// -- the parent: benchmarks that run the children

QTemporaryDir &FileDir() {
    // Created when the first file is needed and removed with its files when the parent exits. A
    // child gets a finished path and never calls this.
    static QTemporaryDir Dir;
    return Dir;
}

const QString &BenchFile(TKind Kind, int Mb) {
    // One file per kind and size, shared by the operations measured on it. An empty string marks a
    // file not yet written. The returned reference stays valid as the map grows, because std::map
    // does not move its elements.
    static std::map<std::pair<int, int>, QString> Files;
    QString &Path = Files[{int(Kind), Mb}];
    if (Path.isEmpty()) {
        const QString Name = FileDir().filePath(
            QStringLiteral("%1-%2mb.edi").arg(QLatin1String(KindName(Kind))).arg(Mb));
        const qint64 Size = qint64(Mb) << 20;
        switch (Kind) {
        case TKind::k835:
            Path = EDIBench::Write835(Name, Size);
            break;
        case TKind::k271:
            Path = WriteX12BenchInterchange(Name, Size, false);
            break;
        case TKind::kORU:
            Path = EDIBench::WriteORU(Name, Size);
            break;
        case TKind::kNCPDP:
            Path = EDIBench::WriteNCPDP(Name, Size);
            break;
        }
    }
    return Path;
}

void Measure(benchmark::State &State, TKind Kind, TOp Op, int Mb) {
    const QString &Path = BenchFile(Kind, Mb);
    const double FileMb = double(QFile(Path).size()) / (1 << 20);
    const QByteArray Spec = QByteArray::number(int(Kind)) + ' ' + QByteArray::number(int(Op)) +
                            ' ' + QFile::encodeName(Path);
    // Resolved here because /proc/self names whichever process looks at it: inside the shell that
    // popen starts, it would be the shell.
    const QByteArray Self =
        QFile::encodeName(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")));
    double PeakMb = 0;
    qint64 Count = 0;
    for (auto _ : State) {
        // The child inherits the environment at popen, so the variable is set just before and
        // removed right after. It is what makes main take the child's path.
        setenv("KV_EDI_BENCH_CHILD", Spec.constData(), 1);
        FILE *Child = popen(("'" + Self + "'").constData(), "r");
        unsetenv("KV_EDI_BENCH_CHILD");
        char Line[256] = {};
        // Stays -1 unless a KVRESULT line arrives. Other output of the child does not match the
        // format and leaves these values alone.
        long Kb = -1;
        double Seconds = 0;
        long long Found = 0;
        while (Child && std::fgets(Line, sizeof Line, Child))
            std::sscanf(Line, "KVRESULT %ld %lf %lld", &Kb, &Seconds, &Found);
        // A missing pipe is tested first, so pclose never gets a null pointer. A nonzero exit, a
        // crash or a missing result all skip the benchmark, and no counters are set.
        if (!Child || pclose(Child) != 0 || Kb < 0) {
            State.SkipWithError("the measuring process failed");
            return;
        }
        // The child's own time, so starting the process and its setup do not count. It takes
        // effect because RegisterAll asks for manual time.
        State.SetIterationTime(Seconds);
        PeakMb = double(Kb) / 1024;
        Count = Found;
    }
    // Dividing by a power of two was exact, so this gives back the file's size in bytes.
    State.SetBytesProcessed(qint64(FileMb * (1 << 20)) * State.iterations());
    State.counters["file_mb"] = FileMb;
    State.counters["peak_mb"] = PeakMb;
    // A rise of 20 MB on a 10 MB file gives 2.
    State.counters["x_file"] = PeakMb / FileMb;
    // What is counted depends on the operation: segment ends for the scan, segments for the
    // reader, records for the classes and rows for the viewer.
    State.counters["items"] = double(Count);
}

void RegisterAll() {
    // Entries that are not positive whole numbers are dropped: "1, x,0,50" leaves 1 and 50.
    QList<int> Sizes;
    for (const QString &S : qEnvironmentVariable("KV_EDI_BENCH_SIZES_MB", QStringLiteral("1,10,50"))
                                .split(u',', Qt::SkipEmptyParts))
        if (const int Mb = S.trimmed().toInt(); Mb > 0)
            Sizes << Mb;
    for (TKind Kind : {TKind::k835, TKind::k271, TKind::kORU, TKind::kNCPDP})
        for (int Mb : Sizes)
            for (TOp Op : {TOp::Scan, TOp::Reader, TOp::Classes, TOp::Viewer}) {
                if (Op == TOp::Reader && Kind == TKind::kNCPDP)
                    continue;
                // Gives names such as "EDI/271/10MB/streaming_reader", so a benchmark filter can
                // pick one kind, size or operation.
                const std::string Name = std::string("EDI/") + KindName(Kind) + "/" +
                                         std::to_string(Mb) + "MB/" + OpName(Op);
                // Captured by value, because the lambda runs long after these loop variables are
                // gone.
                benchmark::RegisterBenchmark(
                    Name.c_str(), [=](benchmark::State &State) { Measure(State, Kind, Op, Mb); })
                    ->UseManualTime()
                    ->Iterations(1)
                    ->Unit(benchmark::kMillisecond);
            }
}

} // namespace

int main(int argc, char **argv) {
    // Tested before anything is registered. A child that went on would run the whole set of
    // benchmarks and start children of its own.
    if (const char *Spec = std::getenv("KV_EDI_BENCH_CHILD"))
        return RunChild(Spec);
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
