#pragma once

#include "RO/Channel.h"

#include <QStringList>

// Passes calls on and notes the library, service and operation each request names.
class TNotingChannel : public TInterfacedObject, public IROTransportChannel {
    KV_INTERFACES(TInterfacedObject, IROTransportChannel)
public:
    explicit TNotingChannel(TInterfacePtr<IROTransportChannel> inner)
        : FInner(std::move(inner)) {}
    void Dispatch(IROMessage *message) override {
        Requests << message->LibraryName() + QLatin1Char('/') + message->InterfaceName() +
                        QLatin1Char('/') + message->MessageName();
        FInner->Dispatch(message);
    }
    QStringList Requests;

private:
    TInterfacePtr<IROTransportChannel> FInner;
};
