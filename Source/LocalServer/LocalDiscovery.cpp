/*
 * Installs two callbacks on the server's discovery object: one builds the reply to a broadcast,
 * the other logs each answer sent.
 */
#include "LocalDiscovery.h"

#include "LocalServer.h"
#include "ZOLTServerSharedLib_Intf.h"

#include <QHostAddress>

#include <memory>

void RegisterDiscovery(TLocalServer &server) {
    TRODiscoveryServer &discovery = server.Discovery();
    discovery.ServiceNames() = QStringList{LocalDiscoveryServiceName};
    // Runs for each request, so the port is the one the server has at that moment. Both callbacks
    // hold the server by reference, so it must outlive them.
    discovery.OnGetOptions = [&server](const QString &) -> std::unique_ptr<TROComplexType> {
        auto options = std::make_unique<TZOLTDiscoveryOptions>();
        TZOLTDiscoverConnection *tcp = options->Connections()->Add();
        tcp->SetConnectionType(TZOLTConnectionConnectionType::sctTCP);
        tcp->SetPort(server.Port());
        return options;
    };
    discovery.OnAnswered = [&server](const QHostAddress &address, quint16 port,
                                     const QString &serviceName) {
        server.Log(QStringLiteral("Discovery: answered %1 port %2 for \"%3\"")
                       .arg(address.toString())
                       .arg(port)
                       .arg(serviceName));
    };
}
