// A workstation elsewhere on the practice network, for tests and benchmarks of KVLocalServer:
// connections from a loopback address of its own (127.0.0.N), so that what the server counts
// per address (connections, failed logins, its workers) counts for it alone. Plain blocking
// sockets, usable from any thread.

#pragma once

#include "RawFrames.h"

#include "RO/Channel.h"
#include "RO/Exceptions.h"
#include "RO/Message.h"
#include "RTL/GUID.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace Workstation {

// A connected socket from the address to the server's port; -1 when the connection failed.
inline int Connect(const QString &address, quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in from{};
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, address.toLatin1().constData(), &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&from), sizeof from) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

inline bool SendAll(int fd, const char *data, qsizetype size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// False when the peer closed or nothing came within the time.
inline bool ReceiveAll(int fd, char *data, qsizetype size, int timeOut) {
    while (size > 0) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, timeOut) <= 0)
            return false;
        const ssize_t n = ::recv(fd, data, size_t(size), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// Whether the server has closed the connection (nothing more can come), within the time.
inline bool ClosedByServer(int fd, int timeOut) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeOut) <= 0)
        return false;
    char byte = 0;
    return ::recv(fd, &byte, 1, MSG_DONTWAIT) <= 0;
}

// A request without parameters, as a proxy sends it.
inline QByteArray Request(const QString &service, const QString &operation,
                          const TGUID &clientID = TGUID::NewGuid()) {
    auto *message = NewInterfaced<TROBinMessage>();
    TInterfacePtr<IROMessage> hold(message);
    message->InitializeRequestMessage(nullptr, QString(), service, operation);
    message->SetClientID(clientID);
    message->Finalize();
    return message->ToBytes();
}

// The answer to one framed request on the socket; empty when none came.
inline QByteArray Answer(int fd, int timeOut) {
    quint32 length = 0;
    if (!ReceiveAll(fd, reinterpret_cast<char *>(&length), 4, timeOut))
        return QByteArray();
    QByteArray answer(qsizetype(qFromLittleEndian(length)), Qt::Uninitialized);
    if (!ReceiveAll(fd, answer.data(), answer.size(), timeOut))
        return QByteArray();
    return answer;
}

// The proxies' channel from the address: one connection, made again after the server closed it.
class TChannel : public TROTransportChannel {
public:
    TChannel(const QString &address, quint16 port, int timeOut = 30000)
        : FAddress(address)
        , FPort(port)
        , FTimeOut(timeOut) {}
    ~TChannel() override { Disconnect(); }

    void Disconnect() {
        if (FSocket >= 0)
            ::close(FSocket);
        FSocket = -1;
    }

protected:
    QByteArray IntDispatch(const QByteArray &request) override {
        if (FSocket >= 0 && ClosedByServer(FSocket, 0))
            Disconnect();
        if (FSocket < 0)
            FSocket = Connect(FAddress, FPort);
        if (FSocket < 0)
            throw EROException(QStringLiteral("No connection available"));
        const QByteArray frame = Framed(request);
        const QByteArray answer = SendAll(FSocket, frame.constData(), frame.size())
                                      ? Workstation::Answer(FSocket, FTimeOut)
                                      : QByteArray();
        if (answer.isEmpty()) {
            Disconnect();
            throw EROException(QStringLiteral("The server closed the connection"));
        }
        return answer;
    }

private:
    QString FAddress;
    quint16 FPort;
    int FTimeOut;
    int FSocket = -1;
};

inline TInterfacePtr<IROTransportChannel> NewChannel(const QString &address, quint16 port,
                                                     int timeOut = 30000) {
    return TInterfacePtr<IROTransportChannel>(NewInterfaced<TChannel>(address, port, timeOut));
}

} // namespace Workstation
