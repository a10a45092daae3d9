// A channel straight into a dispatcher: the whole road but the socket.
#pragma once

#include "RO/Channel.h"
#include "RO/Server.h"

class TLoopbackChannel : public TROTransportChannel {
public:
    explicit TLoopbackChannel(TRODispatcher &dispatcher)
        : FDispatcher(dispatcher) {}
    TROServerSession Session;

protected:
    QByteArray IntDispatch(const QByteArray &request) override {
        return FDispatcher.Dispatch(request, Session);
    }

private:
    TRODispatcher &FDispatcher;
};
