#pragma once

// Shared pieces of the contract tests: serializers that record or make up members, and the two
// tables every contract adds rows to from a file of its own (see ZOLTServerSharedLibTables.cpp).

#include "RO/RO.h"

#include <QStringList>

#include <functional>
#include <initializer_list>
#include <vector>

// Records member names and "class X" announcements in order; values are dropped. Reads leave
// every value and object as they are.
class TOrderRecordingSerializer : public TROSerializer {
public:
    explicit TOrderRecordingSerializer(bool strict)
        : FStrict(strict) {}
    QStringList Calls;

    bool GetRecordStrictOrder() const override { return FStrict; }
    void ChangeClass(const TClassInfo &cls) override;
    void WriteUnicodeString(const QString &n, const QString &, int) override { Calls << n; }
    void WriteAnsiString(const QString &n, const QString &, int) override { Calls << n; }
    void WriteUTF8String(const QString &n, const QString &, int) override { Calls << n; }
    void WriteWideString(const QString &n, const QString &, int) override { Calls << n; }
    void WriteInteger(const QString &n, qint32, int) override { Calls << n; }
    void WriteInt64(const QString &n, qint64, int) override { Calls << n; }
    void WriteDouble(const QString &n, double, int) override { Calls << n; }
    void WriteDouble(const QString &n, Currency, int) override { Calls << n; }
    void WriteDateTime(const QString &n, TDateTime, int) override { Calls << n; }
    void WriteEnumerated(const QString &n, const TEnumInfo &, int, int) override { Calls << n; }
    void WriteGuid(const QString &n, const TGUID &, int) override { Calls << n; }
    void WriteVariant(const QString &n, const Variant &, int) override { Calls << n; }
    void WriteBinary(const QString &n, TROBinaryMemoryStream *, int) override { Calls << n; }
    void WriteStruct(const QString &n, TROComplexType *, const TClassInfo &, int) override {
        Calls << n;
    }
    void WriteArray(const QString &n, TROArray *, const TClassInfo &, int) override { Calls << n; }
    void ReadUnicodeString(const QString &n, QString &, int) override { Calls << n; }
    void ReadAnsiString(const QString &n, QString &, int) override { Calls << n; }
    void ReadUTF8String(const QString &n, QString &, int) override { Calls << n; }
    void ReadWideString(const QString &n, QString &, int) override { Calls << n; }
    void ReadInteger(const QString &n, qint32 &, int) override { Calls << n; }
    void ReadInt64(const QString &n, qint64 &, int) override { Calls << n; }
    void ReadDouble(const QString &n, double &, int) override { Calls << n; }
    void ReadDouble(const QString &n, Currency &, int) override { Calls << n; }
    void ReadDateTime(const QString &n, TDateTime &, int) override { Calls << n; }
    void ReadEnumerated(const QString &n, const TEnumInfo &, int &, int) override { Calls << n; }
    void ReadGuid(const QString &n, TGUID &, int) override { Calls << n; }
    void ReadVariant(const QString &n, Variant &, int) override { Calls << n; }
    void ReadBinary(const QString &n, TROBinaryMemoryStream *&, int) override { Calls << n; }
    void ReadStruct(const QString &n, const TClassInfo &, TROComplexType *&, int) override {
        Calls << n;
    }
    void ReadArray(const QString &n, const TClassInfo &, TROArray *&, int) override { Calls << n; }

private:
    bool FStrict;
};

// "Name=value" lines of everything a structure or array writes, nested objects included, so
// two objects compare by content.
QStringList DumpContract(TROComplexType &object);

// Fills every member with its own made-up value (no two members of a structure alike, so a
// swapped pair shows), nested structures and arrays two levels deep, arrays with two elements.
void FillContract(TROComplexType &object);

// A registered class by name and the member orders it must write: alphabetical (the binary
// message's) and strict ("class X" where the serializer is told of a class change).
struct TContractOrderRow {
    QString ClassName;
    QStringList Alphabetical;
    QStringList Strict;
};
std::vector<TContractOrderRow> &ContractOrderRows();
struct TContractOrderRows {
    TContractOrderRows(std::initializer_list<TContractOrderRow> rows);
};

// One proxy operation: the proxy made from the registry for IID, the call to make on it, and
// the names its request must carry.
struct TContractProxyRow {
    TGUID IID;
    QString Library;
    QString Service;
    QString Operation;
    std::function<void(IInterface *proxy)> Call;
};
std::vector<TContractProxyRow> &ContractProxyRows();
struct TContractProxyRows {
    TContractProxyRows(std::initializer_list<TContractProxyRow> rows);
};

// A row's call through the proxy's service interface: OnProxy<IFoo>([](IFoo &s) { s.Op(1); }).
template <class I, class F> std::function<void(IInterface *)> OnProxy(F call) {
    return [call](IInterface *proxy) { call(*As<I>(proxy)); };
}
