/*
 * Times TZOLTCSVReader on a generated CSV file, beside a baseline that reads the same file and
 * only looks for line feeds. CsvFile() writes the file on its first call and returns the same path
 * from then on. The benchmarks call it before their timed loops, so making the file is not
 * measured, while loading it is part of every iteration. All three divide by the same file size,
 * so their throughput figures can be compared directly.
 */
#include "ZOLT.CSV.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr qsizetype TargetSize = 50 * 1024 * 1024;

// A payor list of about 50 MB, made once per run before anything is timed: quoted and bare values,
// doubled quotes, commas inside quotes, CR LF breaks.
const QString &CsvFile() {
    // Static, so the directory lasts as long as the program; QTemporaryDir removes it together
    // with the file when it is destroyed.
    static QTemporaryDir dir;
    static const QString path = [] {
        QByteArray data;
        // The loop ends after the row that crosses TargetSize, so the overshoot is less than one
        // row, which fits the 256 spare bytes without a reallocation.
        data.reserve(TargetSize + 256);
        data += "PayorID,Name,Address,City,State,Zip,Note\r\n";
        for (int i = 0; data.size() < TargetSize; ++i) {
            data += '"';
            data += QByteArray::number(10000 + i);
            data += "\",\"Payor ";
            data += QByteArray::number(i);
            data += " Insurance Co\",\"PO Box ";
            data += QByteArray::number(i % 9000);
            data += ", Suite 2\",Springfield,IL,627";
            data += QByteArray::number(i % 100);
            // A doubled quote inside a quoted value stands for one quote, so this value reads:
            // Claims to "Dept. B" only.
            data += ",\"Claims to \"\"Dept. B\"\" only\"\r\n";
        }
        const QString file = dir.filePath(QStringLiteral("payors.csv"));
        QFile out(file);
        // A short write is fatal too, since the throughput would otherwise be measured on a
        // truncated file.
        if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size())
            qFatal("cannot write %s", qPrintable(file));
        return file;
    }();
    return path;
}

qint64 FileSize() {
    return QFile(CsvFile()).size();
}

QByteArray ReadFile() {
    QFile file(CsvFile());
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(CsvFile()));
    return file.readAll();
}

// The floor: read the same file and find its lines, nothing more.
void MemchrLineScanCsv(benchmark::State &state) {
    CsvFile();
    for (auto _ : state) {
        const QByteArray bytes = ReadFile();
        const char *p = bytes.constData();
        const char *end = p + bytes.size();
        qint64 lines = 0;
        while (p < end) {
            const void *found = std::memchr(p, '\n', size_t(end - p));
            // Bytes after the last line feed are not counted as a line; the generated file ends in
            // a break, so it leaves none.
            if (!found)
                break;
            p = static_cast<const char *>(found) + 1;
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * FileSize());
}
BENCHMARK(MemchrLineScanCsv)->Unit(benchmark::kMillisecond);

// Load, then every record split into its values.
void CSVReaderRecords(benchmark::State &state) {
    CsvFile();
    for (auto _ : state) {
        TZOLTCSVReader reader;
        reader.LoadFromFile(CsvFile());
        qint64 values = 0;
        for (reader.First(); !reader.Eof(); reader.Next())
            values += reader.ValueCount();
        benchmark::DoNotOptimize(values);
    }
    state.SetBytesProcessed(state.iterations() * FileSize());
}
BENCHMARK(CSVReaderRecords)->Unit(benchmark::kMillisecond);

// As above, and every value taken as a string.
void CSVReaderAllValues(benchmark::State &state) {
    CsvFile();
    for (auto _ : state) {
        TZOLTCSVReader reader;
        reader.LoadFromFile(CsvFile());
        qint64 chars = 0;
        for (reader.First(); !reader.Eof(); reader.Next())
            for (int i = 0; i < reader.ValueCount(); ++i)
                chars += reader.GetValue(i).size();
        benchmark::DoNotOptimize(chars);
    }
    state.SetBytesProcessed(state.iterations() * FileSize());
}
BENCHMARK(CSVReaderAllValues)->Unit(benchmark::kMillisecond);

} // namespace
