#pragma once

#include "RO/Channel.h"
#include "RO/Message.h"
#include "RTL/Interfaces.h"
#include "RTL/KVRtlGlobal.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Exception;

// The client's side of server events: polls the event service on its channel and message and
// hands each event to the handlers registered under the event's sink name, through the event
// invoker registered for that sink. The message's client ID tells the server whose events to
// answer with, so the receiver polls on the session's own message.
//
// Active, it polls every Interval milliseconds on the thread that activated it, from that
// thread's event loop; it must be deactivated and freed on that thread too. A poll that finds
// more waiting asks again at once.
class KVRTL_EXPORT TROEventReceiver {
public:
    TROEventReceiver();
    TROEventReceiver(const TROEventReceiver &) = delete;
    TROEventReceiver &operator=(const TROEventReceiver &) = delete;
    ~TROEventReceiver();

    const QString &Name() const { return FName; }
    void SetName(const QString &value) { FName = value; }
    const TInterfacePtr<IROMessage> &Message() const { return FMessage; }
    void SetMessage(const TInterfacePtr<IROMessage> &value) { FMessage = value; }
    const TInterfacePtr<IROTransportChannel> &Channel() const { return FChannel; }
    void SetChannel(const TInterfacePtr<IROTransportChannel> &value) { FChannel = value; }
    // The event service polled.
    const QString &ServiceName() const { return FServiceName; }
    void SetServiceName(const QString &value) { FServiceName = value; }
    // Milliseconds between polls (10000 by default, at least 1).
    int Interval() const { return FInterval; }
    void SetInterval(int value);

    bool Active() const { return FActive; }
    // Raises EROException when there is no channel, message or service name to poll.
    void SetActive(bool value);

    // Handlers are not counted references: a handler unregisters before it goes. Several may
    // share a sink name, which is compared without regard to case; each pair is one entry.
    void RegisterEventHandler(const QString &sinkName, IInterface *handler);
    void UnregisterEventHandler(const QString &sinkName, IInterface *handler);
    // Pairwise; EROException when the lists differ in length.
    void RegisterEventHandlers(const QStringList &sinkNames, const QList<IInterface *> &handlers);
    void UnregisterEventHandlers(const QStringList &sinkNames, const QList<IInterface *> &handlers);
    int HandlerCount() const { return int(FHandlers.size()); }

    // Polls now, also when inactive, and delivers what arrives; answers the number of events
    // taken in. Raises the poll's own errors (connection, server, a bad answer); an event that
    // cannot be read or whose handler raises goes to OnPollException and the other events are
    // still delivered. A poll started from inside a handler does nothing.
    int Poll();

    // The errors of timed polls, and of events as above; without it they go to the log.
    std::function<void(const Exception &)> OnPollException;

private:
    struct THandler {
        QString SinkName;
        IInterface *Handler = nullptr;
    };

    int PollOnce(bool &more);
    void Deliver(const QByteArray &event);
    void Report(const Exception &error);
    void TimerFired();

    QString FName;
    TInterfacePtr<IROMessage> FMessage;
    TInterfacePtr<IROTransportChannel> FChannel;
    QString FServiceName;
    int FInterval = 10000;
    bool FActive = false;
    bool FPolling = false;
    QList<THandler> FHandlers;
    struct Private;
    std::unique_ptr<Private> d;
};
