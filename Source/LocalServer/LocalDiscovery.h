#pragma once

#include <QString>

class TLocalServer;

// The service name clients ask for in their discovery broadcast.
inline const QString LocalDiscoveryServiceName = QStringLiteral("Kelvaro");

// Answers the clients' discovery broadcasts for LocalDiscoveryServiceName with the server's
// connection (TCP on its port), and logs every answer with the address it went to. Discovery
// itself is on when the server's options give it a port (--discovery-port).
void RegisterDiscovery(TLocalServer &server);
