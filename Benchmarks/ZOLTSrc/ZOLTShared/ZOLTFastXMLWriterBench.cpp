/*
 * Times TZOLTFastXMLWriter's memory and file variants writing the same patient document, beside a
 * memchr scan of that document's lines. WritePatients produces the content for both variants and
 * also for the sample from which PatientCount works out how many records are needed. The count and
 * the finished bytes are kept in function statics, so they are computed once and shared by the
 * benchmarks.
 */
#include "uZOLTFastXMLWriter.h"

#include "RTL/Streams.h"

#include <QByteArray>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr qint64 TargetSize = 50 * 1024 * 1024;

// Patient records, formatted, with attributes, escaped text and a CDATA section each.
void WritePatients(TZOLTFastXMLWriter &Writer, qint64 Count) {
    Writer.Write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    Writer.WriteTagOpen(QStringLiteral("Patients"));
    // Slot 1 is the same for every patient and is set once; slot 0 gets the new id in each turn of
    // the loop.
    TZOLTFastXMLWriterAttributeArray attributes(2);
    attributes[1].SetBoth(QStringLiteral("kind"), QStringLiteral("\"active\" & billed"));
    for (qint64 i = 0; i < Count; ++i) {
        attributes[0].SetBoth(QStringLiteral("id"), QString::number(i));
        Writer.WriteTagOpen(QStringLiteral("Patient"), attributes);
        Writer.WriteFullElement(QStringLiteral("Name"),
                                QStringLiteral("M\u00fcller & Sons <%1>").arg(i), true);
        Writer.WriteFullElement(QStringLiteral("City"), QStringLiteral("Springfield"), true);
        Writer.WriteFullElement(QStringLiteral("Age"), int(i % 97));
        // The text contains the sequence that ends a CDATA section, so the writer's treatment of
        // it is part of the load.
        Writer.WriteFullElement(
            QStringLiteral("Note"),
            Writer.CreateCDATA(QStringLiteral("Follow-up in 2 weeks; x]]>y ok")), false);
        Writer.WriteTagClose(QStringLiteral("Patient"));
    }
    Writer.WriteTagClose(QStringLiteral("Patients"));
}

// As many records as make about 50 MB.
qint64 PatientCount() {
    static const qint64 count = [] {
        TZOLTFastXMLWriterMemoryStream sample(true);
        WritePatients(sample, 1000);
        // Multiplying before dividing keeps the precision. If 1000 records took 250,000 bytes,
        // 52,428,800 * 1000 / 250,000 gives 209,715, plus 1 to round up. The result is
        // approximate, because the sample's ids are shorter than most later ones.
        return TargetSize * 1000 / sample.MemoryStream().Size() + 1;
    }();
    return count;
}

const QByteArray &PatientsXml() {
    static const QByteArray bytes = [] {
        TZOLTFastXMLWriterMemoryStream writer(true);
        WritePatients(writer, PatientCount());
        return writer.MemoryStream().Bytes();
    }();
    return bytes;
}

// The floor: find the lines of the bytes the writers produce.
void MemchrLineScanXml(benchmark::State &state) {
    const QByteArray &bytes = PatientsXml();
    for (auto _ : state) {
        const char *p = bytes.constData();
        const char *end = p + bytes.size();
        qint64 lines = 0;
        while (p < end) {
            const void *found = std::memchr(p, '\n', size_t(end - p));
            if (!found)
                break;
            p = static_cast<const char *>(found) + 1;
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(MemchrLineScanXml)->Unit(benchmark::kMillisecond);

void FastXMLWriterMemoryStream(benchmark::State &state) {
    // Taken before the loop so that writing the sample is not timed.
    const qint64 count = PatientCount();
    for (auto _ : state) {
        TZOLTFastXMLWriterMemoryStream writer(true);
        WritePatients(writer, count);
        benchmark::DoNotOptimize(writer.MemoryStream().Memory());
    }
    // If nothing has built the reference document yet, it is built here, after the timed loop.
    state.SetBytesProcessed(state.iterations() * PatientsXml().size());
}
BENCHMARK(FastXMLWriterMemoryStream)->Unit(benchmark::kMillisecond);

void FastXMLWriterFile(benchmark::State &state) {
    const qint64 count = PatientCount();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("patients.xml"));
    for (auto _ : state) {
        TZOLTFastXMLWriterFile writer(true, path);
        WritePatients(writer, count);
        // Inside the loop, so flushing counts towards the measured time.
        writer.Flush();
    }
    // The size comes from the file the last iteration left; dir deletes it when the function
    // returns.
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}
BENCHMARK(FastXMLWriterFile)->Unit(benchmark::kMillisecond);

} // namespace
