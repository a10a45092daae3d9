#include "ContractTestSupport.h"

#include "RO/BinSerializer.h"
#include "RTL/Variants.h"

namespace {

class TDumpSerializer : public TROSerializer {
public:
    QStringList Lines;

    bool GetRecordStrictOrder() const override { return false; }
    void WriteUnicodeString(const QString &n, const QString &v, int i) override { Put(n, i, v); }
    void WriteAnsiString(const QString &n, const QString &v, int i) override { Put(n, i, v); }
    void WriteUTF8String(const QString &n, const QString &v, int i) override { Put(n, i, v); }
    void WriteWideString(const QString &n, const QString &v, int i) override { Put(n, i, v); }
    void WriteInteger(const QString &n, qint32 v, int i) override { Put(n, i, QString::number(v)); }
    void WriteInt64(const QString &n, qint64 v, int i) override { Put(n, i, QString::number(v)); }
    void WriteDouble(const QString &n, double v, int i) override {
        Put(n, i, QString::number(v, 'g', 17));
    }
    void WriteDouble(const QString &n, Currency v, int i) override { Put(n, i, v.ToString()); }
    void WriteDateTime(const QString &n, TDateTime v, int i) override {
        Put(n, i, QString::number(v.Value(), 'g', 17));
    }
    void WriteEnumerated(const QString &n, const TEnumInfo &info, int v, int i) override {
        Put(n, i, info.Name(v));
    }
    void WriteGuid(const QString &n, const TGUID &v, int i) override { Put(n, i, v.ToString()); }
    void WriteVariant(const QString &n, const Variant &v, int i) override {
        Put(n, i, VarTypeAsText(v.VarType()) + QLatin1Char(' ') + VarToStr(v));
    }
    void WriteBinary(const QString &n, TROBinaryMemoryStream *v, int i) override {
        Put(n, i, v ? QString::fromLatin1(v->Bytes().toHex()) : QStringLiteral("<absent>"));
    }
    void WriteStruct(const QString &n, TROComplexType *v, const TClassInfo &, int i) override {
        Nested(n, i, v, v ? v->ClassName() : QString());
    }
    void WriteArray(const QString &n, TROArray *v, const TClassInfo &, int i) override {
        Nested(n, i, v, v ? QStringLiteral("[%1]").arg(v->Count()) : QString());
    }

    // Reading is not what this serializer is for.
    void ReadUnicodeString(const QString &, QString &, int) override { Refuse(); }
    void ReadAnsiString(const QString &, QString &, int) override { Refuse(); }
    void ReadUTF8String(const QString &, QString &, int) override { Refuse(); }
    void ReadWideString(const QString &, QString &, int) override { Refuse(); }
    void ReadInteger(const QString &, qint32 &, int) override { Refuse(); }
    void ReadInt64(const QString &, qint64 &, int) override { Refuse(); }
    void ReadDouble(const QString &, double &, int) override { Refuse(); }
    void ReadDouble(const QString &, Currency &, int) override { Refuse(); }
    void ReadDateTime(const QString &, TDateTime &, int) override { Refuse(); }
    void ReadEnumerated(const QString &, const TEnumInfo &, int &, int) override { Refuse(); }
    void ReadGuid(const QString &, TGUID &, int) override { Refuse(); }
    void ReadBinary(const QString &, TROBinaryMemoryStream *&, int) override { Refuse(); }
    void ReadStruct(const QString &, const TClassInfo &, TROComplexType *&, int) override {
        Refuse();
    }
    void ReadArray(const QString &, const TClassInfo &, TROArray *&, int) override { Refuse(); }

private:
    [[noreturn]] static void Refuse() { throw EROException(QStringLiteral("write only")); }
    QString Path(const QString &n, int i) const {
        return FPrefix + (i >= 0 ? QStringLiteral("%1#%2").arg(n).arg(i) : n);
    }
    void Put(const QString &n, int i, const QString &v) { Lines << Path(n, i) + u'=' + v; }
    void Nested(const QString &n, int i, TROComplexType *v, const QString &what) {
        if (!v) {
            Put(n, i, QStringLiteral("<absent>"));
            return;
        }
        Put(n, i, what);
        const QString outer = FPrefix;
        FPrefix = Path(n, i) + u'.';
        v->WriteComplex(*this);
        FPrefix = outer;
    }
    QString FPrefix;
};

class TFillSerializer : public TROSerializer {
public:
    bool GetRecordStrictOrder() const override { return false; }

    // Writing is not what this serializer is for.
    void WriteUnicodeString(const QString &, const QString &, int) override { Refuse(); }
    void WriteAnsiString(const QString &, const QString &, int) override { Refuse(); }
    void WriteUTF8String(const QString &, const QString &, int) override { Refuse(); }
    void WriteWideString(const QString &, const QString &, int) override { Refuse(); }
    void WriteInteger(const QString &, qint32, int) override { Refuse(); }
    void WriteInt64(const QString &, qint64, int) override { Refuse(); }
    void WriteDouble(const QString &, double, int) override { Refuse(); }
    void WriteDouble(const QString &, Currency, int) override { Refuse(); }
    void WriteDateTime(const QString &, TDateTime, int) override { Refuse(); }
    void WriteEnumerated(const QString &, const TEnumInfo &, int, int) override { Refuse(); }
    void WriteGuid(const QString &, const TGUID &, int) override { Refuse(); }
    void WriteBinary(const QString &, TROBinaryMemoryStream *, int) override { Refuse(); }
    void WriteStruct(const QString &, TROComplexType *, const TClassInfo &, int) override {
        Refuse();
    }
    void WriteArray(const QString &, TROArray *, const TClassInfo &, int) override { Refuse(); }

    // Texts carry a non-Latin letter, so a lossy string type on either side shows; AnsiString
    // stays within Windows-1252.
    void ReadUnicodeString(const QString &n, QString &v, int) override { v = Text(n, u"Ω"); }
    void ReadAnsiString(const QString &n, QString &v, int) override { v = Text(n, u"é"); }
    void ReadUTF8String(const QString &n, QString &v, int) override { v = Text(n, u"Ω"); }
    void ReadWideString(const QString &n, QString &v, int) override { v = Text(n, u"Ω"); }
    void ReadInteger(const QString &, qint32 &v, int) override { v = -(Next() * 1000 + 7); }
    void ReadInt64(const QString &, qint64 &v, int) override { v = (qint64(Next()) << 33) + 5; }
    void ReadDouble(const QString &, double &v, int) override { v = Next() + 0.125; }
    void ReadDouble(const QString &, Currency &v, int) override {
        v = Currency::FromRaw(Next() * 10001);
    }
    void ReadDateTime(const QString &, TDateTime &v, int) override {
        v = TDateTime(45000 + Next() + 0.75);
    }
    void ReadEnumerated(const QString &, const TEnumInfo &info, int &v, int) override {
        // The last value first, so a member left at its default shows.
        const auto &values = info.Values();
        v = values[values.size() - 1 - Next() % values.size()].second;
    }
    void ReadGuid(const QString &, TGUID &v, int) override {
        v = TGUID::FromString(
            QStringLiteral("{12345678-ABCD-4EF0-9123-%1}").arg(Next(), 12, 10, QLatin1Char('0')));
    }
    void ReadVariant(const QString &n, Variant &v, int) override { v = Variant(Text(n, u"v")); }
    void ReadBinary(const QString &n, TROBinaryMemoryStream *&ref, int) override {
        const QByteArray bytes = Text(n, u"").toUtf8() + QByteArray("\0\xff", 2);
        if (ref)
            ref->SetBytes(bytes);
        else
            ref = new TROBinaryMemoryStream(bytes);
    }
    void ReadStruct(const QString &, const TClassInfo &cls, TROComplexType *&ref, int) override {
        if (FDepth >= 2) {
            ref = nullptr;
            return;
        }
        if (!ref)
            ref = ROCreateInstance(cls).release();
        ++FDepth;
        ref->ReadComplex(*this);
        --FDepth;
    }
    void ReadArray(const QString &, const TClassInfo &cls, TROArray *&ref, int) override {
        if (FDepth >= 2) {
            ref = nullptr;
            return;
        }
        if (!ref)
            ref = static_cast<TROArray *>(ROCreateInstance(cls).release());
        ref->Resize(2);
        ++FDepth;
        ref->ReadComplex(*this);
        --FDepth;
    }

private:
    [[noreturn]] static void Refuse() { throw EROException(QStringLiteral("read only")); }
    int Next() { return ++FCounter; }
    QString Text(const QString &n, const char16_t *extra) {
        return QStringLiteral("%1 %2%3").arg(n).arg(Next()).arg(QString::fromUtf16(extra));
    }
    int FCounter = 0;
    int FDepth = 0;
};

} // namespace

QStringList DumpContract(TROComplexType &object) {
    TDumpSerializer dump;
    object.WriteComplex(dump);
    return dump.Lines;
}

void FillContract(TROComplexType &object) {
    TFillSerializer fill;
    if (auto *array = dynamic_cast<TROArray *>(&object))
        array->Resize(2);
    object.ReadComplex(fill);
}

std::vector<TContractOrderRow> &ContractOrderRows() {
    static std::vector<TContractOrderRow> rows;
    return rows;
}

TContractOrderRows::TContractOrderRows(std::initializer_list<TContractOrderRow> rows) {
    ContractOrderRows().insert(ContractOrderRows().end(), rows);
}

std::vector<TContractProxyRow> &ContractProxyRows() {
    static std::vector<TContractProxyRow> rows;
    return rows;
}

TContractProxyRows::TContractProxyRows(std::initializer_list<TContractProxyRow> rows) {
    ContractProxyRows().insert(ContractProxyRows().end(), rows);
}

std::vector<TContractEnumRow> &ContractEnumRows() {
    static std::vector<TContractEnumRow> rows;
    return rows;
}

TContractEnumRows::TContractEnumRows(std::initializer_list<TContractEnumRow> rows) {
    ContractEnumRows().insert(ContractEnumRows().end(), rows);
}

QStringList DeliverEvents(const TStoringRepository &repository, IInterface *handler) {
    QStringList names;
    for (const QByteArray &event : repository.Events) {
        TInterfacePtr<IROMessage> message(NewInterfaced<TROBinMessage>());
        message->ReadFromBytes(event);
        EXPECT_TRUE(ROInvokeEvent(*message, handler));
        names << message->LibraryName() + u'/' + message->InterfaceName() + u'/' +
                     message->MessageName();
    }
    return names;
}

namespace {
bool IsArrayClass(const TClassInfo &cls) {
    return cls.InheritsFrom(TROArray::StaticClassInfo());
}
} // namespace

QByteArray WriteBinaryValue(TROComplexType &object, const TClassInfo &declared) {
    TROBinSerializer writer;
    if (IsArrayClass(declared))
        writer.WriteArray(QStringLiteral("Value"), static_cast<TROArray *>(&object), declared);
    else
        writer.WriteStruct(QStringLiteral("Value"), &object, declared);
    return writer.Buffer();
}

std::unique_ptr<TROComplexType> ReadBinaryValue(const QByteArray &bytes,
                                                const TClassInfo &declared) {
    TROBinSerializer reader;
    reader.Reset(bytes);
    std::unique_ptr<TROComplexType> result;
    if (IsArrayClass(declared)) {
        TROArray *ref = nullptr;
        reader.ReadArray(QStringLiteral("Value"), declared, ref);
        result.reset(ref);
    } else {
        TROComplexType *ref = nullptr;
        reader.ReadStruct(QStringLiteral("Value"), declared, ref);
        result.reset(ref);
    }
    EXPECT_EQ(reader.Remaining(), 0);
    return result;
}

void CheckContractRoundTrip(const TClassInfo &cls) {
    ASSERT_TRUE(cls.InheritsFrom(TROComplexType::StaticClassInfo()));
    const std::unique_ptr<TROComplexType> original = ROCreateInstance(cls);
    ASSERT_EQ(&original->ClassInfo(), &cls);
    FillContract(*original);
    const QStringList expected = DumpContract(*original);

    const QByteArray bytes = WriteBinaryValue(*original, cls);
    const std::unique_ptr<TROComplexType> read = ReadBinaryValue(bytes, cls);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(&read->ClassInfo(), &cls);
    EXPECT_EQ(DumpContract(*read), expected);
    EXPECT_EQ(WriteBinaryValue(*read, cls), bytes);

    // A copy is deep and whole: it holds the same, and outlives its source.
    std::unique_ptr<TROComplexType> copy = original->Clone();
    EXPECT_EQ(DumpContract(*copy), expected);
    const std::unique_ptr<TROComplexType> copied = ROCreateInstance(cls);
    copied->Assign(copy.get());
    copy.reset();
    EXPECT_EQ(DumpContract(*copied), expected);
}
