#pragma once

#include "RTL/Interfaces.h"
#include "RTL/KVRtlGlobal.h"
#include "RTL/Objects.h"

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class IROMessage;
class TROComplexType;

// UDP discovery (RO/README.md, "UDP discovery"): a client asks, on a broadcast address, which
// servers serve a named service; each one that does answers with a structure describing what
// it offers. Both sides run on the Qt event loop of their thread.

inline constexpr quint16 RODefaultDiscoveryPort = 8090;

// Where a discovery request goes and how often it is sent again.
class KVRTL_EXPORT TROBroadcastChannel : public TObject {
public:
    TROBroadcastChannel();
    ~TROBroadcastChannel() override;

    quint16 Port() const { return FPort; }
    void SetPort(quint16 value) { FPort = value; }
    // 255.255.255.255 unless set; tests use loopback.
    const QHostAddress &BroadcastAddress() const { return FBroadcastAddress; }
    void SetBroadcastAddress(const QHostAddress &value) { FBroadcastAddress = value; }
    // Times the request is sent again, spread over the reply time-out: datagrams get lost.
    int Retries() const { return FRetries; }
    void SetRetries(int value) { FRetries = value < 0 ? 0 : value; }
    // Milliseconds within which answers are expected.
    int ReplyTimeout() const { return FReplyTimeout; }
    void SetReplyTimeout(int value) { FReplyTimeout = value < 0 ? 0 : value; }

private:
    quint16 FPort = RODefaultDiscoveryPort;
    QHostAddress FBroadcastAddress = QHostAddress(QHostAddress::Broadcast);
    int FRetries = 5;
    int FReplyTimeout = 1000;
};

// Broadcasts the request and reports each server that answers, once, in order of arrival.
// Answers are read while the caller's event loop runs; a datagram that is no answer to this
// client's request (another service, unreadable bytes) is skipped and logged.
class KVRTL_EXPORT TRODiscoveryClient : public TObject {
public:
    explicit TRODiscoveryClient(TROBroadcastChannel *channel = nullptr);
    TRODiscoveryClient(const TRODiscoveryClient &) = delete;
    TRODiscoveryClient &operator=(const TRODiscoveryClient &) = delete;
    ~TRODiscoveryClient() override;

    TROBroadcastChannel *Channel() const { return FChannel; }
    void SetChannel(TROBroadcastChannel *value) { FChannel = value; }
    // The binary message requests and answers are written with (a new one unless set).
    const TInterfacePtr<IROMessage> &Message() const { return FMessage; }
    void SetMessage(const TInterfacePtr<IROMessage> &value);
    // Sent as an 8-bit text.
    const QString &ServiceName() const { return FServiceName; }
    void SetServiceName(const QString &value) { FServiceName = value; }

    // Forgets the servers found, sends the request and sends it again Retries times within
    // the reply time-out. Raises EROException when there is no channel or no socket to send
    // from.
    void RefreshServerList();
    // The addresses of the servers that answered since the last refresh, in order of arrival.
    const QStringList &ServerList() const { return FServerList; }

    // Once per answering server: its address as text and what it offers (nothing when it sent
    // nothing). Options belongs to the client and lives for the call only.
    std::function<void(TRODiscoveryClient *sender, const QString &name, TROComplexType *options)>
        OnNewServiceFound;

private:
    struct Private;
    TROBroadcastChannel *FChannel = nullptr;
    TInterfacePtr<IROMessage> FMessage;
    QString FServiceName;
    QStringList FServerList;
    std::unique_ptr<Private> d;
};

// The server side: answers discovery requests for the services it names.
class KVRTL_EXPORT TRODiscoveryServer : public TObject {
public:
    TRODiscoveryServer();
    TRODiscoveryServer(const TRODiscoveryServer &) = delete;
    TRODiscoveryServer &operator=(const TRODiscoveryServer &) = delete;
    ~TRODiscoveryServer() override;

    // Names compared without regard to case.
    QStringList &ServiceNames() { return FServiceNames; }
    const QStringList &ServiceNames() const { return FServiceNames; }

    // Port 0 picks a free port. Raises EROException when the address cannot be bound.
    void Listen(const QHostAddress &address, quint16 port);
    quint16 ServerPort() const;
    bool IsListening() const;
    void Close();

    // What an answer for the service carries; nothing unless set.
    std::function<std::unique_ptr<TROComplexType>(const QString &serviceName)> OnGetOptions;
    // Once per answer sent: to whom, and for which service.
    std::function<void(const QHostAddress &address, quint16 port, const QString &serviceName)>
        OnAnswered;

private:
    struct Private;
    QStringList FServiceNames;
    std::unique_ptr<Private> d;
};
