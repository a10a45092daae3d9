#pragma once

// A benchmark's session with the server StartBenchServer started.

#include "BenchLocalServer.h"
#include "KVSvrCore_Intf.h"

#include "RO/RO.h"

#include <stdexcept>

// A TCP channel and a binary message (one is made unless given) to the server on the port, logged
// in as the database's demo administrator. Raises std::runtime_error.
inline void BenchLogIn(quint16 port, const QString &database, int timeOut,
                       TInterfacePtr<IROTransportChannel> &channel,
                       TInterfacePtr<IROMessage> &message) {
    auto *tcp = NewInterfaced<TROTCPChannel>();
    channel = TInterfacePtr<IROTransportChannel>(tcp);
    tcp->SetHost(QStringLiteral("127.0.0.1"));
    tcp->SetPort(port);
    tcp->SetTimeOut(timeOut);
    if (!message)
        message = TInterfacePtr<IROMessage>(NewInterfaced<TROBinMessage>());
    TZOLTLoginRequest request;
    request.SetUserName(QStringLiteral("admin"));
    request.SetPassword(BenchAdminPassword(database));
    if (!CoLoginSvc::Create(message, channel)->Login(&request))
        throw std::runtime_error("the login was refused");
}
