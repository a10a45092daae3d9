// The import of a lab profile's file of 10,000 ORU^R01 messages of four results each (City
// Lab's lipid panel for the demo's Linda Chen), beside the HL7 reader alone over the same bytes
// in the same run. Each import runs in a transaction that is rolled back, so every iteration
// files the same messages into the same database. Aim: within 5x of the reader.

#include "LabResultServices.h"
#include "LocalDatabase.h"
#include "LocalSql.h"
#include "PatientDemoPractice.h"

#include "EDI/ZOLT.HL7.Reader.h"

#include <QBuffer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

constexpr int Messages = 10000;
const QString Profile = QStringLiteral("D0E0D0E0D0E0D0E0D0E0D0E0D0E0D0A1");

QByteArray File() {
    QByteArray Text;
    for (int N = 0; N < Messages; ++N) {
        const QByteArray Control = QByteArray::number(N);
        for (const QByteArray &Line :
             {"MSH|^~\\&|LAB|CITYLAB|KELVA|CLINIC|20261228101500||ORU^R01|M" + Control + "|P|2.3.1",
              QByteArray("PID|1|7|CL998877||Chen^Linda^Mei||19880105|F"),
              "OBR|1|ORD" + Control +
                  "|ACC|LIPID^Lipid panel|||20261227083000|||||||20261227120000||2^Okoye^Samuel|"
                  "|||||20261228100000|||F",
              QByteArray("OBX|1|NM|001065^Cholesterol^L||212|mg/dL|100-199|H|||F"),
              QByteArray("OBX|2|NM|011817^HDL||48|mg/dL|>39|N|||F"),
              QByteArray("OBX|3|NM|012059^LDL||98|mg/dL|0-99||||F"),
              QByteArray("OBX|4|NM|001172^Triglycerides||115|mg/dL|0-149|N|||F")})
            Text += Line + '\r';
    }
    return Text;
}

struct TBenchDatabase {
    TBenchDatabase() {
        if (!Folder.isValid())
            throw std::runtime_error("no temporary folder");
        Database.Open(Folder.filePath(QStringLiteral("bench.db")));
        if (!ApplyPatientDemoPractice(Database.Database()))
            throw std::runtime_error("the demo practice is not stored");
    }
    QTemporaryDir Folder;
    TLocalDatabase Database;
};

TBenchDatabase &Bench() {
    static TBenchDatabase Db;
    return Db;
}

const QByteArray &Bytes() {
    static const QByteArray Text = File();
    return Text;
}

void BM_HL7ReaderAlone(benchmark::State &State) {
    const QByteArray &Text = Bytes();
    qint64 Segments = 0;
    for (auto _ : State) {
        QByteArray Copy = Text;
        QBuffer Device(&Copy);
        Device.open(QIODevice::ReadOnly);
        TZOLTHL7Reader Reader(Device);
        THL7Segment Segment;
        while (Reader.Next(Segment))
            ++Segments;
        benchmark::DoNotOptimize(Segments);
    }
    State.SetItemsProcessed(State.iterations() * Messages);
}
BENCHMARK(BM_HL7ReaderAlone)->Unit(benchmark::kMillisecond);

void BM_LabResultImport(benchmark::State &State) {
    const QByteArray &Text = Bytes();
    QSqlDatabase Db = Bench().Database.Database();
    for (auto _ : State) {
        TLabResultImport Done;
        {
            TLocalTransaction Transaction(Db);
            Done = ImportLabResultFile(Db, Profile, QString(), Text);
            // Not committed: the next iteration finds the database as this one did.
        }
        if (Done.Stored != Messages)
            State.SkipWithError("not every message was filed");
        benchmark::DoNotOptimize(Done.Acknowledgements.size());
    }
    State.SetItemsProcessed(State.iterations() * Messages);
}
BENCHMARK(BM_LabResultImport)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
