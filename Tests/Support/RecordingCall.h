#pragma once

// A proxy's call recorded without a server: the channel notes "Library/Interface/Operation" of
// what is dispatched and answers nothing, and the message's serializer notes every name written
// and read ("Name@" for a date-time written), so a test compares a call with its contract.

#include "RecordingSerializer.h"

#include "RO/RO.h"

#include <QStringList>

#include <functional>

class TCallSerializer : public TRecordingSerializer {
public:
    TCallSerializer()
        : TRecordingSerializer(false) {}
    void WriteDateTime(const QString &n, TDateTime, int) override { Calls << n + u'@'; }
};

class TRecordingMessage : public TROBinMessage {
public:
    TCallSerializer Recorded;
    TROSerializer &Serializer() override { return Recorded; }
};

class TNamingChannel : public TInterfacedObject, public IROTransportChannel {
    KV_INTERFACES(TInterfacedObject, IROTransportChannel)
public:
    void Dispatch(IROMessage *message) override {
        Sent << message->LibraryName() + u'/' + message->InterfaceName() + u'/' +
                    message->MessageName();
    }
    QStringList Sent;
};

struct TRecordedCall {
    QStringList Sent;
    QStringList Names;
};

// The call made on the proxy registered for the interface.
inline TRecordedCall RecordProxyCall(const TGUID &iid,
                                     const std::function<void(IInterface *)> &call) {
    const TROProxyFactory factory = FindProxyClass(iid);
    if (!factory)
        return {{QStringLiteral("no proxy registered")}, {}};
    auto *channel = NewInterfaced<TNamingChannel>();
    const TInterfacePtr<IROTransportChannel> channelRef(channel);
    auto *message = NewInterfaced<TRecordingMessage>();
    const TInterfacePtr<IROMessage> messageRef(message);
    call(factory(messageRef, channelRef).get());
    return {channel->Sent, message->Recorded.Calls};
}
