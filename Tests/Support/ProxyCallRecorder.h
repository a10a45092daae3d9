#pragma once

// What a contract proxy's call puts on the wire: the library, interface and operation names it
// sends, and every value name it writes and reads back, in order ("Name@" for a date-time
// value). The proxy gets no answer, so it reads back from the recording serializer.

#include "ContractOperationRows.h"
#include "RecordingSerializer.h"

#include "DataAbstract4_Intf.h"

#include "RO/RO.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

class TProxyCallSerializer : public TRecordingSerializer {
public:
    TProxyCallSerializer()
        : TRecordingSerializer(false) {}
    void WriteDateTime(const QString &n, TDateTime, int) override { Calls << n + u'@'; }
};

// A binary message whose values go to the recording serializer, both ways.
class TProxyCallMessage : public TROBinMessage {
public:
    TProxyCallSerializer Recorded;
    TROSerializer &Serializer() override { return Recorded; }
};

// Takes the request's names and answers nothing.
class TProxyCallChannel : public TInterfacedObject, public IROTransportChannel {
    KV_INTERFACES(TInterfacedObject, IROTransportChannel)
public:
    void Dispatch(IROMessage *message) override {
        Sent << message->LibraryName() + u'/' + message->InterfaceName() + u'/' +
                    message->MessageName();
    }
    QStringList Sent;
};

struct TRecordedProxyCall {
    // "Library/Interface/Operation" of each request.
    QStringList Sent;
    QStringList Names;
};

// The call made on the proxy the registry holds for the interface ID.
inline TRecordedProxyCall RecordProxyCall(const TGUID &iid,
                                          const std::function<void(IInterface *)> &call) {
    const TROProxyFactory factory = FindProxyClass(iid);
    if (!factory)
        return {{QStringLiteral("no proxy registered")}, {}};
    auto *channel = NewInterfaced<TProxyCallChannel>();
    const TInterfacePtr<IROTransportChannel> channelRef(channel);
    auto *message = NewInterfaced<TProxyCallMessage>();
    const TInterfacePtr<IROMessage> messageRef(message);
    call(factory(messageRef, channelRef).get());
    return {channel->Sent, message->Recorded.Calls};
}

// What a data service's proxy sends for the data operations it inherits (GetData).
inline QStringList DataServiceCallSent(const TGUID &iid) {
    return RecordProxyCall(iid,
                           [](IInterface *proxy) {
                               As<IDataAbstractService>(proxy)->GetData(nullptr, nullptr);
                           })
        .Sent;
}

// Each row's call sends the library, the service and the operation, and its names in order.
// Answers the date-time values written, as "Operation.Name@".
inline QStringList
ExpectEachOperationSendsItsNames(const QString &library,
                                 const std::vector<TContractOperationRow> &rows) {
    QStringList dateTimes;
    for (const TContractOperationRow &row : rows) {
        SCOPED_TRACE((row.Service + u'.' + row.Operation).toStdString());
        const TRecordedProxyCall call = RecordProxyCall(row.IID, row.Call);
        EXPECT_EQ(call.Sent, QStringList(library + u'/' + row.Service + u'/' + row.Operation));
        EXPECT_EQ(call.Names, row.Names);
        for (const QString &name : call.Names)
            if (name.endsWith(u'@'))
                dateTimes << row.Operation + u'.' + name;
    }
    return dateTimes;
}

// Each data service sends its inherited operations under the data library's name.
inline void
ExpectDataServicesSendUnderTheDataLibrary(const std::vector<TContractDataServiceRow> &rows) {
    for (const TContractDataServiceRow &row : rows) {
        SCOPED_TRACE(row.Service.toStdString());
        EXPECT_EQ(DataServiceCallSent(row.IID),
                  QStringList(QStringLiteral("DataAbstract4/") + row.Service +
                              QStringLiteral("/GetData")));
    }
}
