/*
 * Times parsing a million delimited lines into typed records and reading all their fields, beside
 * a memchr scan for the line ends alone. TBenchFile registers two record classes, each carrying
 * the ID that starts its lines, and the generated text alternates between those two IDs.
 * BenchLines() builds the text once in memory, so neither benchmark touches the disk. Both report
 * lines and bytes per second over the same buffer.
 */
#include "EDI/uZOLTFlatFileWithRecordIDs.h"

#include <QBuffer>
#include <QByteArray>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr int LineCount = 1000000;

class TBenchNM1 : public TZOLTFlatFileRecordWithID {
public:
    ZOLT_RECORD_ID("NM1")
    using TZOLTFlatFileRecordWithID::TZOLTFlatFileRecordWithID;

protected:
    void DefineFields() override {
        // Literal names, as the formats declare them.
        static const QString Names[] = {QStringLiteral("NM102"), QStringLiteral("NM103"),
                                        QStringLiteral("NM104"), QStringLiteral("NM105"),
                                        QStringLiteral("NM106"), QStringLiteral("NM107"),
                                        QStringLiteral("NM108"), QStringLiteral("NM109")};
        // Names is indexed by i - 2, so the range 2 to 9 must match its eight entries.
        for (int i = 2; i <= 9; ++i)
            AddNewField(i, Names[i - 2], 0, 60);
    }
};

class TBenchREF : public TZOLTFlatFileRecordWithID {
public:
    ZOLT_RECORD_ID("REF")
    using TZOLTFlatFileRecordWithID::TZOLTFlatFileRecordWithID;

protected:
    void DefineFields() override {
        // Numbering starts at 2 because the record ID takes the first position: in
        // REF*SY*900000001, field 2 is SY and field 3 the number.
        AddNewField(2, QStringLiteral("REF01"), 2, 3);
        AddNewField(3, QStringLiteral("REF02"), 1, 50);
    }
};

class TBenchFile : public TZOLTFlatFileWithRecordIDs {
public:
    // The delimiter has to match the asterisks that BenchLines() writes between the values.
    TBenchFile() { Delimiter = '*'; }

protected:
    void AddClassesToList(TZOLTFlatFileRecordWithIDClassList &List) override {
        // A record class used in the generated lines has to be listed here as well as declared.
        List.push_back(RecordWithIDClass<TBenchNM1>());
        List.push_back(RecordWithIDClass<TBenchREF>());
    }
};

// A million lines of names and references, made once before anything is timed.
const QByteArray &BenchLines() {
    static const QByteArray Data = [] {
        QByteArray Result;
        Result.reserve(LineCount * 48);
        for (int i = 0; i < LineCount; ++i) {
            if (i % 2 == 0) {
                Result += "NM1*IL*1*DOE*JOHN*Q**JR*MI*";
                // The offset keeps every number at nine digits, so all lines of one kind have the
                // same length.
                Result += QByteArray::number(100000000 + i);
            } else {
                Result += "REF*SY*";
                Result += QByteArray::number(900000000 + i);
            }
            Result += "\r\n";
        }
        return Result;
    }();
    return Data;
}

// Parse with record IDs, then read every field of every record.
void BM_FlatFileParseAndReadFields(benchmark::State &State) {
    const QByteArray &Data = BenchLines();
    for (auto _ : State) {
        // QBuffer wants a pointer to a non-const array. QByteArray shares its data until someone
        // writes, so with a read-only buffer this costs next to nothing.
        QByteArray Copy = Data;
        QBuffer Buffer(&Copy);
        Buffer.open(QIODevice::ReadOnly);
        TBenchFile File;
        File.ReadFromDevice(Buffer);
        qsizetype Bytes = 0;
        for (int r = 0; r < File.RecordCount(); ++r) {
            TClaimRecord *Record = File.ClaimRecord(r);
            // Adding up the sizes makes the loop really fetch each raw value, and the sum keeps
            // the compiler from dropping the work.
            for (int f = 0; f < Record->FieldCount(); ++f)
                Bytes += Record->ClaimField(f)->RawValue().size();
        }
        benchmark::DoNotOptimize(Bytes);
    }
    State.SetItemsProcessed(State.iterations() * LineCount);
    State.SetBytesProcessed(State.iterations() * Data.size());
}
BENCHMARK(BM_FlatFileParseAndReadFields)->Unit(benchmark::kMillisecond)->Iterations(3);

// The reference: lines found with memchr in the same buffer.
void BM_FlatFileMemchrLineSplit(benchmark::State &State) {
    const QByteArray &Data = BenchLines();
    for (auto _ : State) {
        const char *P = Data.constData();
        const char *End = P + Data.size();
        qsizetype Lines = 0;
        while (P < End) {
            // Searching for the line feed alone is enough, since each line ends in CR LF.
            const char *N = static_cast<const char *>(std::memchr(P, '\n', End - P));
            if (!N)
                break;
            ++Lines;
            P = N + 1;
        }
        benchmark::DoNotOptimize(Lines);
    }
    State.SetItemsProcessed(State.iterations() * LineCount);
    State.SetBytesProcessed(State.iterations() * Data.size());
}
BENCHMARK(BM_FlatFileMemchrLineSplit)->Unit(benchmark::kMillisecond);

} // namespace
