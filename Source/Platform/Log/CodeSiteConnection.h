#pragma once

#include "RTL/KVRtlGlobal.h"

#include <QByteArray>
#include <QString>

#include <memory>

struct TCodeSiteMessage;

// One TCP connection to a log viewer, shared by every logger pointed at the same host and port.
// Entries are queued and sent by a thread of its own, started with the first entry, so a
// logging call never waits for the network. The queue is bounded: while the viewer is slow or
// absent the oldest entries are dropped. Nothing listening is not an error: the connection
// tries again every RetryInterval and stays silent.
class KVRTL_EXPORT TCodeSiteConnection {
public:
    TCodeSiteConnection(const QString &Host, quint16 Port);
    TCodeSiteConnection(const TCodeSiteConnection &) = delete;
    TCodeSiteConnection &operator=(const TCodeSiteConnection &) = delete;
    // Gives a connected viewer a moment to take what is queued, then stops.
    ~TCodeSiteConnection();

    const QString &Host() const { return FHost; }
    quint16 Port() const { return FPort; }

    // Never blocks on the network.
    void Post(const TCodeSiteMessage &Msg);

    // The queue's bounds, in entries and in bytes; at least one entry is always kept.
    void SetMaxQueue(int Count, qint64 Bytes);
    int MaxQueueCount() const;
    qint64 MaxQueueBytes() const;
    // Milliseconds between attempts to reach an absent viewer.
    void SetRetryInterval(int Ms);

    int Pending() const;
    // Entries given up since the connection was made (queue full, or lost with a broken
    // connection).
    qint64 Dropped() const;
    bool Connected() const;
    // Waits up to Ms for everything queued to be written; false when it was not.
    bool Flush(int Ms);

private:
    struct TState;
    void Run();

    QString FHost;
    quint16 FPort;
    std::unique_ptr<TState> FState;
};
