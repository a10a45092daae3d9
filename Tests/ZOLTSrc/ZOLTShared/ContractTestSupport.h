#pragma once

// Shared pieces of the contract tests: serializers that record or make up members, an event
// repository that keeps what it is given, and the tables every contract adds rows to from a
// file of its own (see ZOLTServerSharedLibTables.cpp).

#include "RO/RO.h"

#include "RecordingSerializer.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <initializer_list>
#include <vector>

// Records member names and "class X" announcements in order; values are dropped.
using TOrderRecordingSerializer = TRecordingSerializer;

// "Name=value" lines of everything a structure or array writes, nested objects included, so
// two objects compare by content.
QStringList DumpContract(TROComplexType &object);

// Fills every member with its own made-up value (no two members of a structure alike, so a
// swapped pair shows), nested structures and arrays two levels deep, arrays with two elements.
void FillContract(TROComplexType &object);

// The object as a binary message carries a member of the declared class, and an object read
// back from such bytes (every byte consumed).
QByteArray WriteBinaryValue(TROComplexType &object, const TClassInfo &declared);
std::unique_ptr<TROComplexType> ReadBinaryValue(const QByteArray &bytes,
                                                const TClassInfo &declared);

// A filled instance of the class travels through the binary message and comes back as itself
// and equal, writes the same bytes again, and copies deeply and whole (Clone and Assign).
void CheckContractRoundTrip(const TClassInfo &cls);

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

// A registered enumeration by name and its value names in wire order (ordinal 0 first).
struct TContractEnumRow {
    QString TypeName;
    QStringList Values;
};
std::vector<TContractEnumRow> &ContractEnumRows();
struct TContractEnumRows {
    TContractEnumRows(std::initializer_list<TContractEnumRow> rows);
};

// The repository an event writer stores into: keeps each event's message and its sender.
class TStoringRepository : public TInterfacedObject, public IROEventRepository {
    KV_INTERFACES(TInterfacedObject, IROEventRepository)
public:
    void StoreEventData(const TGUID &sender, const QByteArray &data, bool, bool,
                        const QString &) override {
        Sender = sender;
        Events.append(data);
    }
    TGUID Sender;
    QList<QByteArray> Events;
};

// The writer of the event sink with the ID, storing into the repository; empty (and a failed
// check) where none is registered.
template <class W>
TInterfacePtr<W> MakeEventWriter(const TGUID &sink, TStoringRepository *repository) {
    const TROEventWriterFactory factory = FindEventWriterClass(sink);
    EXPECT_NE(factory, nullptr);
    if (!factory)
        return {};
    return TInterfacePtr<W>::Query(factory(TInterfacePtr<IROEventRepository>(repository)));
}

// Hands each stored event, in order, to the handler's sink; answers "Library/Interface/Message"
// of each.
QStringList DeliverEvents(const TStoringRepository &repository, IInterface *handler);

// A row's call through the proxy's service interface: OnProxy<IFoo>([](IFoo &s) { s.Op(1); }).
template <class I, class F> std::function<void(IInterface *)> OnProxy(F call) {
    return [call](IInterface *proxy) { call(*As<I>(proxy)); };
}
