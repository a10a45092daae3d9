// A lab compendium of 20,000 lines loaded into a lab that offers 500 tests (a quarter of the
// file's codes already ordered, a quarter known by their results identifier, the rest new),
// beside Python's csv module reading the same file; the reference is the time Python itself
// measures around its reading, so its start-up does not count.
#include "LabTest.Compendium.Order.CSV.h"

#include "uZOLTInterfacedObjects.h"

#include "DA/DADataTable.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Times reading a generated CSV compendium and merging it into a lab's test tables, with a plain
// CSV reader as the yardstick. CompendiumFile() writes the file once and both benchmarks read that
// same copy. FillLab prepares a test table and an empty table for additions, whose codes come from
// the same Code() function as the file's, so that some of them meet. TNoCallback counts the
// outcomes, which are shown as counters beside the speed. The Python benchmark supplies its own
// measured time and not that of the whole process.
constexpr int Lines = 20000;
constexpr int OfferedTests = 500;
// A test's component lines: one decision each run.
constexpr int Components = 3;

QString Code(int I) {
    return QStringLiteral("%1").arg(100000 + I);
}

const QString &CompendiumFile() {
    // Declared before Path because the function that sets Path needs the directory. As a static it
    // lasts until the program ends, when QTemporaryDir removes it with the file.
    static QTemporaryDir Dir;
    static const QString Path = [] {
        const QString Name = Dir.filePath(QStringLiteral("compendium.csv"));
        QByteArray Data = "Order Code,Order Name,Component Code,Component Name,Specimen\r\n";
        for (int I = 0; I < Lines - 1; ++I) {
            const int Test = I / Components;
            Data += Code(Test).toLatin1() + ",\"Test " + QByteArray::number(Test) + ", serum\"," +
                    QByteArray::number(I) + ",Component " + QByteArray::number(I % Components) +
                    ",Serum\r\n";
        }
        QFile File(Name);
        if (File.open(QIODevice::WriteOnly))
            File.write(Data);
        return Name;
    }();
    return Path;
}

// Serves both as the reader's callback and as the receiver of the load results. Messages, errors
// and skipped tests are ignored, and the three outcomes of interest are just counted.
class TNoCallback final : public TZOLTInterfacedObjectNoRef,
                          public ILabTestCompendiumOrderCallback,
                          public TLabTestCompendiumLoadResults {
    KV_INTERFACES(TZOLTInterfacedObjectNoRef, ILabTestCompendiumOrderCallback)

public:
    void LoadError(const QString &) override {}
    void LoadMessage(const QString &) override {}
    void AddAlreadyExists(const QString &) override { ++Existed; }
    void AddMatched(const QString &) override { ++Matched; }
    void AddAdded(const QString &) override { ++Added; }
    void AddSkipped(const QString &) override {}
    int Existed = 0, Matched = 0, Added = 0;
};

// The lab's tests: the first half ordered under their codes, the second half known only by
// their results identifiers.
void FillLab(TDAMemDataTable &Tests, TDAMemDataTable &AddTests) {
    // Both tables get the same seven text fields, defined before CreateDataSet builds the tables
    // from them.
    for (TDAMemDataTable *Table : {&Tests, &AddTests})
        for (const char *Name : {"LABTOTESTID", "LABID", "LABTESTID", "LABIDENTIFIER",
                                 "LABORDERIDENTIFIER", "LABTESTNAME", "LABTESTINACTIVE"})
            Table->FieldDefs().Add(QLatin1String(Name), TFieldType::ftString, 100);
    Tests.CreateDataSet();
    AddTests.CreateDataSet();
    for (int I = 0; I < OfferedTests; ++I) {
        // Tests 0 to 249 carry their code in the order identifier, tests 250 to 499 in
        // LABIDENTIFIER with no order identifier. I * 4 picks every fourth code, from 100000 to
        // 101996, and all of these occur in the file. Test 5, for example, has identifier R5 and
        // order code 100020.
        const bool Ordered = I < OfferedTests / 2;
        Tests.AppendRecord({Variant(QStringLiteral("K%1").arg(I)), Variant(QStringLiteral("LAB")),
                            Variant(QStringLiteral("T%1").arg(I)),
                            Variant(Ordered ? QStringLiteral("R%1").arg(I) : Code(I * 4)),
                            Variant(Ordered ? Code(I * 4) : QString()),
                            Variant(QStringLiteral("Test %1").arg(I)), Variant()});
    }
}

void BM_LoadCompendiumIntoLab(benchmark::State &State) {
    const QString &Path = CompendiumFile();
    TNoCallback Callback;
    int Keys = 0;
    for (auto _ : State) {
        // New tables are filled with the clock stopped, so each pass starts from the same lab and
        // not from the previous result. The counts are reset as well, so the counters reported at
        // the end describe the last pass alone.
        State.PauseTiming();
        auto Tests = std::make_unique<TDAMemDataTable>();
        auto AddTests = std::make_unique<TDAMemDataTable>();
        FillLab(*Tests, *AddTests);
        Callback.Existed = Callback.Matched = Callback.Added = 0;
        State.ResumeTiming();
        TLabTestCompendiumOrderCSV Reader(&Callback);
        Reader.LoadFromFile(Path);
        // The reader must have loaded the file before this call. The key function counts up in
        // Keys, which lives outside the loop, so new keys go on from pass to pass without
        // repeating.
        LoadLabTestCompendium(Reader,
                              {*Tests, *AddTests, QStringLiteral("LAB"),
                               [&Keys] { return QStringLiteral("NEW%1").arg(++Keys); }},
                              Callback);
        benchmark::DoNotOptimize(AddTests->RecordCount());
    }
    State.counters["existed"] = Callback.Existed;
    State.counters["matched"] = Callback.Matched;
    State.counters["added"] = Callback.Added;
    State.counters["lines/s"] =
        benchmark::Counter(double(Lines) * double(State.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadCompendiumIntoLab)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The reference: csv.reader over the same file in Windows-1252, timed by Python.
void BM_PythonCsvReader(benchmark::State &State) {
    const QString Program = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (Program.isEmpty()) {
        State.SkipWithError("python3 is not installed");
        return;
    }
    const QString Script =
        QStringLiteral("import csv, sys, time\n"
                       "t = time.perf_counter()\n"
                       "with open(sys.argv[1], newline='', encoding='cp1252') as f:\n"
                       "    n = sum(1 for row in csv.reader(f))\n"
                       "print(n, time.perf_counter() - t)\n");
    int Rows = 0;
    for (auto _ : State) {
        QProcess P;
        P.start(Program, {QStringLiteral("-c"), Script, CompendiumFile()});
        P.waitForFinished(-1);
        // The script prints the row count and the seconds, separated by a space. If Python fails
        // to run, the output is empty, the split does not give two parts, and the benchmark ends
        // with an error.
        const QList<QByteArray> Answer = P.readAllStandardOutput().trimmed().split(' ');
        if (Answer.size() != 2) {
            State.SkipWithError("python3 did not answer");
            return;
        }
        Rows = Answer[0].toInt();
        // Takes effect because the registration below asks for manual time. Starting the process,
        // and writing the file if this is its first use, therefore stay out of the result.
        State.SetIterationTime(Answer[1].toDouble());
    }
    State.counters["rows"] = Rows;
    State.counters["lines/s"] =
        benchmark::Counter(double(Lines) * double(State.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PythonCsvReader)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

} // namespace
