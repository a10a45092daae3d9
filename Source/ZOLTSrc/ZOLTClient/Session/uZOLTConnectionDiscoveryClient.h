#pragma once

#include "KVLibGlobal.h"

#include "ZOLTServerSharedLib_Intf.h"

#include "RO/Discovery.h"
#include "RTL/Objects.h"

#include <QHostAddress>
#include <QList>
#include <QString>

class TROComplexType;

// One server that answered a discovery broadcast: its address and its first connection.
struct TZOLTConnectionDiscoveryItem {
    QString ServerAddr;
    TZOLTConnectionConnectionType ConnectionType = TZOLTConnectionConnectionType::sctSuperTCP;
    int Port = 0;
};
using TZOLTConnectionDiscoveryItems = QList<TZOLTConnectionDiscoveryItem>;

// One discovery broadcast for a connection whose server is not named. The answers arrive
// while the wait processes the application's events, so the window stays responsive; a
// discovery costs the reply time-out plus 200 ms however fast servers answer.
class KVLIB_EXPORT TZOLTConnectionDiscoveryClient : public TObject {
public:
    TZOLTConnectionDiscoveryClient();
    TZOLTConnectionDiscoveryClient(const TZOLTConnectionDiscoveryClient &) = delete;
    TZOLTConnectionDiscoveryClient &operator=(const TZOLTConnectionDiscoveryClient &) = delete;
    ~TZOLTConnectionDiscoveryClient() override;

    // Port 8090 (set to the connection's discovery port by each discovery), 5 retries, reply
    // time-out 1000 ms, the default broadcast address.
    TROBroadcastChannel &BroadcastChannel() { return FBroadcastChannel; }
    TRODiscoveryClient &DiscoveryClient() { return FDiscoveryClient; }

    // The address every new client broadcasts to: the process's setting, 255.255.255.255
    // unless set (tests set loopback).
    static QHostAddress DefaultBroadcastAddress();
    static void SetDefaultBroadcastAddress(const QHostAddress &Value);

    // The servers that answered a request for ServiceName on Port, in order of arrival; empty
    // when none did. Raises Exception for a port outside 1 to 65535.
    TZOLTConnectionDiscoveryItems DiscoverConnections(int Port, const QString &ServiceName);

private:
    void DiscoveryClientNewServiceFound(TRODiscoveryClient *Sender, const QString &Name,
                                        TROComplexType *Options);

    TROBroadcastChannel FBroadcastChannel;
    TRODiscoveryClient FDiscoveryClient;
    TZOLTConnectionDiscoveryItems FResults;
};
