// Binary message throughput: a 10,000-element array of a 10-member structure written and read
// back, by members written out one call each and by the member table that generated
// structures walk, beside memcpy of the same bytes.

#include "MemcpyReference.h"
#include "RO/BinSerializer.h"
#include "RO/RO.h"

#include <benchmark/benchmark.h>

#include <type_traits>
#include <utility>

namespace {

// The values run from 0 to 2 without gaps, so Records can make one by casting i % 3.
enum class TBenchKind { bkOne, bkTwo, bkThree };

// The names stand in the order of the enumerators. The calls in TBenchRecord and the member table
// of TBenchRowRec both use this one object.
const TEnumInfo &BenchKindInfo() {
    static const TEnumInfo info(QStringLiteral("TBenchKind"), {"bkOne", "bkTwo", "bkThree"});
    return info;
}

// Members written out one call each, as generated structures once were.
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

    // Reads the members in the order WriteComplex writes them, alphabetical by name, with the
    // matching call for each. A member added here needs the same place in WriteComplex, and in
    // TBenchRowRec's table too, or the byte comparison in BM_ROWriteAndReadByTable fails.
    void ReadComplex(TROSerializer &s) override {
        ROReadBoolean(s, QStringLiteral("Active"), Active);
        // Amount is a Currency but goes through the double call; the table form gives it a kind of
        // its own, and the byte comparison covers that the two agree.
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

// The same structure as the contract generator writes it: a member table and a field accessor.
// Its members are TBenchRecord's, declared alike: a shared base would lay them out otherwise,
// and that alone costs a third of the time.
class TBenchRowRec : public TROComplexType {
    KV_CLASS(TBenchRowRec, TROComplexType)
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

    static const TROClassMembers &__Members();
    // The table is shared by all objects, so the object goes along as a TROComplexType pointer,
    // the type __Fields expects behind its void pointer.
    void ReadComplex(TROSerializer &s) override {
        ROReadMembers(s, static_cast<TROComplexType *>(this), __Members());
    }
    void WriteComplex(TROSerializer &s) override {
        ROWriteMembers(s, static_cast<TROComplexType *>(this), __Members());
    }

private:
    // Fills out with the addresses of one object's members, so the caller must provide room for
    // ten pointers. A void pointer has to be cast back to the type it was made from, so the cast
    // goes to TROComplexType first and only then down to the class.
    static void __Fields(void *self, void **out) {
        auto *o = static_cast<TBenchRowRec *>(static_cast<TROComplexType *>(self));
        // Each index is the member's position in BenchTableMembers: out[4] is ID, as the table's
        // entry 4 is. The type is lost in the void pointer, so a swapped pair would be read as the
        // wrong kind without a compile error.
        out[0] = &o->Active;
        out[1] = &o->Amount;
        out[2] = &o->Code;
        out[3] = &o->Count;
        out[4] = &o->ID;
        out[5] = &o->Kind;
        out[6] = &o->Name;
        out[7] = &o->Note;
        out[8] = &o->Rate;
        out[9] = &o->When;
    }
};

// The entries follow the order of __Fields, and each kind must fit the type of the member at that
// index. Kind is the one entry that also names its enum info.
const TROMemberInfo BenchTableMembers[] = {
    {u"Active", TROMemberKind::Boolean},
    {u"Amount", TROMemberKind::Currency},
    {u"Code", TROMemberKind::UnicodeString},
    {u"Count", TROMemberKind::Int64},
    {u"ID", TROMemberKind::Integer},
    {u"Kind", TROMemberKind::Enumerated, TROParamDir::In, &BenchKindInfo},
    {u"Name", TROMemberKind::UnicodeString},
    {u"Note", TROMemberKind::UnicodeString},
    {u"Rate", TROMemberKind::Double},
    {u"When", TROMemberKind::DateTime},
};
// The second number of each pair runs from 0 to 9, in the order of the table above; the first is 0
// throughout.
const TROMemberRef BenchTableOrder[] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4},
                                        {0, 5}, {0, 6}, {0, 7}, {0, 8}, {0, 9}};

const TROClassMembers &TBenchRowRec::__Members() {
    // Built on the first call and shared from then on. The two 10s are the lengths of
    // BenchTableMembers and BenchTableOrder, written by hand, so they must change along with the
    // arrays.
    static const TROClassMembers members{&TBenchRowRec::StaticClassInfo,
                                         nullptr,
                                         BenchTableMembers,
                                         10,
                                         &TBenchRowRec::__Fields,
                                         BenchTableOrder,
                                         10};
    return members;
}

class TBenchRowRecs : public TROStructArrayOf<TBenchRowRec> {
    KV_CLASS(TBenchRowRecs, TROStructArray)
};

constexpr int RecordCount = 10000;

// Builds the array once for each array type and returns the same one afterwards. The record type
// is taken from what Add() returns, so one body fills both forms with equal values, which the byte
// comparison depends on.
template <class Array> Array &Records() {
    static const std::unique_ptr<Array> records = [] {
        using Record = std::remove_pointer_t<decltype(std::declval<Array &>().Add())>;
        // Registration shares the one-time initializer with the filling, so both classes are
        // registered before any benchmark here writes or reads an array.
        RegisterROClass(Record::StaticClassInfo());
        RegisterROClass(Array::StaticClassInfo());
        auto r = std::make_unique<Array>();
        for (int i = 0; i < RecordCount; ++i) {
            Record *e = r->Add();
            e->Active = i % 2;
            e->Amount = Currency::FromRaw(i * 12345);
            // Padded to six digits: record 42 gets C000042, so all codes have one length.
            e->Code = QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0'));
            // The LL suffix makes the product 64-bit: the last record's 9999 * 1000003 =
            // 9999029997 is beyond 32 bits.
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

// Gives the message for one form outside any timing, for the byte comparison and as the source of
// the memcpy benchmark.
template <class Array> QByteArray Written() {
    TROBinSerializer s;
    s.WriteArray(QStringLiteral("Records"), &Records<Array>(), Array::StaticClassInfo());
    return s.Buffer();
}

template <class Array> void WriteAndRead(benchmark::State &state) {
    Array &records = Records<Array>();
    qint64 bytes = 0;
    for (auto _ : state) {
        TROBinSerializer s;
        // bytes is 0 in the first iteration and the size of the previous message after that, so
        // only the first one has to grow the buffer from nothing.
        s.Buffer().reserve(bytes);
        s.WriteArray(QStringLiteral("Records"), &records, Array::StaticClassInfo());
        bytes = s.Buffer().size();
        // The same serializer turns to reading what it has just written; the size is taken before
        // this.
        s.Reset(s.Buffer());
        // The array read back is freed at the end of the iteration, so destroying 10000 records is
        // part of the time.
        std::unique_ptr<Array> back = ROReadArrayValue<Array>(s, QStringLiteral("Records"));
        benchmark::DoNotOptimize(back.get());
    }
    // The message counts once per iteration though it is both written and read, so the rate is
    // that of a full round trip.
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["message_bytes"] = double(bytes);
}

void BM_ROWriteAndRead(benchmark::State &state) {
    WriteAndRead<TBenchRecords>(state);
}
BENCHMARK(BM_ROWriteAndRead)->Unit(benchmark::kMillisecond);

// The table-driven form must be as fast as the one written out. Its bytes are the same but for
// the class names, which the wire carries and which are named to be of one length.
void BM_ROWriteAndReadByTable(benchmark::State &state) {
    // RowRec and Record are both six letters, so replacing one with the other turns TBenchRowRecs
    // into TBenchRecords and leaves any length unchanged. After a mismatch the timed loop in
    // WriteAndRead does not run, because the state is already marked as skipped.
    if (Written<TBenchRowRecs>().replace("RowRec", "Record") != Written<TBenchRecords>())
        state.SkipWithError("the member table writes other bytes");
    WriteAndRead<TBenchRowRecs>(state);
}
BENCHMARK(BM_ROWriteAndReadByTable)->Unit(benchmark::kMillisecond);

void BM_MemcpySameBytes(benchmark::State &state) {
    // The message is made before the copy loop starts and lives until the call returns. One
    // iteration copies it once, against a write and a read in the benchmarks above.
    CopyMessageBytes(state, Written<TBenchRecords>());
}
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond);

} // namespace

// Each KV_CLASS above has its counterpart here with the same base. The arrays name TROStructArray
// in both places, although they derive from the TROStructArrayOf template.
KV_DEFINE_CLASS(TBenchRecord, TROComplexType)
KV_DEFINE_CLASS(TBenchRecords, TROStructArray)
KV_DEFINE_CLASS(TBenchRowRec, TROComplexType)
KV_DEFINE_CLASS(TBenchRowRecs, TROStructArray)
