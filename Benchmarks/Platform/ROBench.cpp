// Binary message throughput: a 10,000-element array of a 10-member structure written and read
// back, beside memcpy of the same bytes.

#include "RO/BinSerializer.h"
#include "RO/RO.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

enum class TBenchKind { bkOne, bkTwo, bkThree };

const TEnumInfo &BenchKindInfo() {
    static const TEnumInfo info(QStringLiteral("TBenchKind"), {"bkOne", "bkTwo", "bkThree"});
    return info;
}

// Shaped as a generated structure: members in alphabetical order on the binary wire.
class TBenchRecord : public TROComplexType {
    KV_CLASS(TBenchRecord, TROComplexType)
public:
    bool Active = false;
    Currency Amount;
    QString Code;
    qint64 Count = 0;
    qint32 ID = 0;
    TBenchKind Kind = TBenchKind::bkOne;
    QString Name;
    QString Note;
    double Rate = 0;
    TDateTime When;

    void ReadComplex(TROSerializer &s) override {
        ROReadBoolean(s, QStringLiteral("Active"), Active);
        s.ReadDouble(QStringLiteral("Amount"), Amount);
        s.ReadUnicodeString(QStringLiteral("Code"), Code);
        s.ReadInt64(QStringLiteral("Count"), Count);
        s.ReadInteger(QStringLiteral("ID"), ID);
        ROReadEnum(s, QStringLiteral("Kind"), BenchKindInfo(), Kind);
        s.ReadUnicodeString(QStringLiteral("Name"), Name);
        s.ReadUnicodeString(QStringLiteral("Note"), Note);
        s.ReadDouble(QStringLiteral("Rate"), Rate);
        s.ReadDateTime(QStringLiteral("When"), When);
    }
    void WriteComplex(TROSerializer &s) override {
        ROWriteBoolean(s, QStringLiteral("Active"), Active);
        s.WriteDouble(QStringLiteral("Amount"), Amount);
        s.WriteUnicodeString(QStringLiteral("Code"), Code);
        s.WriteInt64(QStringLiteral("Count"), Count);
        s.WriteInteger(QStringLiteral("ID"), ID);
        ROWriteEnum(s, QStringLiteral("Kind"), BenchKindInfo(), Kind);
        s.WriteUnicodeString(QStringLiteral("Name"), Name);
        s.WriteUnicodeString(QStringLiteral("Note"), Note);
        s.WriteDouble(QStringLiteral("Rate"), Rate);
        s.WriteDateTime(QStringLiteral("When"), When);
    }
};

class TBenchRecords : public TROStructArrayOf<TBenchRecord> {
    KV_CLASS(TBenchRecords, TROStructArray)
};

constexpr int RecordCount = 10000;

TBenchRecords &Records() {
    static const std::unique_ptr<TBenchRecords> records = [] {
        RegisterROClass(TBenchRecord::StaticClassInfo());
        RegisterROClass(TBenchRecords::StaticClassInfo());
        auto r = std::make_unique<TBenchRecords>();
        for (int i = 0; i < RecordCount; ++i) {
            TBenchRecord *e = r->Add();
            e->Active = i % 2;
            e->Amount = Currency::FromRaw(i * 12345);
            e->Code = QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0'));
            e->Count = i * 1000003LL;
            e->ID = i;
            e->Kind = TBenchKind(i % 3);
            e->Name = QStringLiteral("Patient name %1").arg(i);
            e->Note = QStringLiteral("A short note about record number %1").arg(i);
            e->Rate = i / 7.0;
            e->When = 45000.5 + i;
        }
        return r;
    }();
    return *records;
}

QByteArray Written() {
    TROBinSerializer s;
    s.WriteArray(QStringLiteral("Records"), &Records(), TBenchRecords::StaticClassInfo());
    return s.Buffer();
}

void BM_ROWriteAndRead(benchmark::State &state) {
    TBenchRecords &records = Records();
    qint64 bytes = 0;
    for (auto _ : state) {
        TROBinSerializer s;
        s.Buffer().reserve(bytes);
        s.WriteArray(QStringLiteral("Records"), &records, TBenchRecords::StaticClassInfo());
        bytes = s.Buffer().size();
        s.Reset(s.Buffer());
        std::unique_ptr<TBenchRecords> back =
            ROReadArrayValue<TBenchRecords>(s, QStringLiteral("Records"));
        benchmark::DoNotOptimize(back.get());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["message_bytes"] = double(bytes);
}
BENCHMARK(BM_ROWriteAndRead)->Unit(benchmark::kMillisecond);

void BM_MemcpySameBytes(benchmark::State &state) {
    const QByteArray source = Written();
    QByteArray target(source.size(), '\0');
    for (auto _ : state) {
        std::memcpy(target.data(), source.constData(), size_t(source.size()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * source.size());
}
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond);

} // namespace

KV_DEFINE_CLASS(TBenchRecord, TROComplexType)
KV_DEFINE_CLASS(TBenchRecords, TROStructArray)
