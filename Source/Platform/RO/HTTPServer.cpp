#include "RO/HTTPChannel.h"

#include "RO/Exceptions.h"
#include "RO/Server.h"
#include "RO/StreamSupport.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>

namespace {

// Headers beyond this are refused unread; so are more lines than this.
constexpr qsizetype MaxHeaderSize = 16 * 1024;
constexpr int MaxHeaderLines = 100;
constexpr int csContinueSent = 1;

struct TRequestHead {
    QByteArray Method;
    QByteArray Path;
    bool Http10 = false;
    bool KeepAlive = true;
    bool ExpectContinue = false;
    bool HasLength = false;
    bool Chunked = false;
    qint64 ContentLength = 0;
    qsizetype Size = 0; // request line and headers, with the blank line
};

QByteArray Response(int status, const char *reason, const QByteArray &contentType,
                    const QByteArray &body, bool close, const QByteArray &extra = QByteArray()) {
    QByteArray r = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    r += "Content-Type: " + contentType + "\r\n";
    r += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    r += extra;
    if (close)
        r += "Connection: close\r\n";
    r += "\r\n";
    r += body;
    return r;
}

// False when the head is not complete yet; raises nothing, a bad head sets Method empty.
bool ParseHead(const QByteArray &buffer, TRequestHead &head) {
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    head.Size = end + 4;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    if (lines.size() > MaxHeaderLines)
        return true;
    const QList<QByteArray> start = lines.first().trimmed().split(' ');
    if (start.size() != 3 || !start.at(2).startsWith("HTTP/1."))
        return true;
    head.Http10 = start.at(2) == "HTTP/1.0";
    head.KeepAlive = !head.Http10;
    QByteArray path = start.at(1);
    if (const qsizetype q = path.indexOf('?'); q >= 0)
        path.truncate(q);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return true;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            // Digits only, and one value: two lengths are how requests get smuggled.
            bool ok = !value.isEmpty() && value.size() <= 18 &&
                      std::all_of(value.begin(), value.end(),
                                  [](char c) { return c >= '0' && c <= '9'; });
            const qint64 length = ok ? value.toLongLong(&ok) : -1;
            if (!ok || (head.HasLength && length != head.ContentLength))
                return true;
            head.ContentLength = length;
            head.HasLength = true;
        } else if (name == "transfer-encoding") {
            head.Chunked = true;
        } else if (name == "connection") {
            const QByteArray v = value.toLower();
            if (v.contains("close"))
                head.KeepAlive = false;
            else if (v.contains("keep-alive"))
                head.KeepAlive = true;
        } else if (name == "expect") {
            head.ExpectContinue = value.toLower() == "100-continue";
        }
    }
    head.Method = start.at(0);
    head.Path = path;
    return true;
}

} // namespace

struct TROHTTPServer::Private {
    explicit Private(TRODispatcher &dispatcher)
        : Dispatcher(dispatcher)
        , Connections(&Server, [this](ROStream::TConnection &c) { Read(c); }) {}

    void Read(ROStream::TConnection &connection);
    void Refuse(ROStream::TConnection &connection, int status, const char *reason,
                const QByteArray &extra = QByteArray());

    TRODispatcher &Dispatcher;
    QString Path = QStringLiteral("/bin");
    QTcpServer Server;
    ROStream::TConnections Connections;
};

void TROHTTPServer::Private::Refuse(ROStream::TConnection &connection, int status,
                                    const char *reason, const QByteArray &extra) {
    connection.Closing = true;
    connection.Buffer.clear();
    connection.Buffer.squeeze();
    connection.Device->write(Response(status, reason, "text/plain",
                                      QByteArray::number(status) + ' ' + reason, true, extra));
    connection.CloseAfterWrite();
}

void TROHTTPServer::Private::Read(ROStream::TConnection &connection) {
    const qint64 maxSize = Dispatcher.Limits().MaxMessageSize;
    while (!connection.Closing && !connection.Buffer.isEmpty()) {
        TRequestHead head;
        if (!ParseHead(connection.Buffer, head)) {
            if (connection.Buffer.size() > MaxHeaderSize)
                Refuse(connection, 431, "Request Header Fields Too Large");
            return;
        }
        if (head.Size > MaxHeaderSize || head.Method.isEmpty())
            return Refuse(connection, 400, "Bad Request");
        if (head.Method != "POST")
            return Refuse(connection, 405, "Method Not Allowed", "Allow: POST\r\n");
        if (QString::fromUtf8(head.Path) != Path)
            return Refuse(connection, 404, "Not Found");
        if (head.Chunked)
            return Refuse(connection, 501, "Not Implemented");
        if (!head.HasLength)
            return Refuse(connection, 411, "Length Required");
        // Refused before anything is allocated for it, with the message a client reads.
        if (head.ContentLength > maxSize) {
            const EROException error(
                QStringLiteral("Invalid binary message: length %1 exceeds the limit of %2")
                    .arg(head.ContentLength)
                    .arg(maxSize));
            ROStream::LogError(Dispatcher, connection, error);
            connection.Closing = true;
            connection.Buffer.clear();
            connection.Buffer.squeeze();
            connection.Device->write(Response(413, "Payload Too Large", "application/binary",
                                              Dispatcher.ErrorResponse(error), true));
            connection.CloseAfterWrite();
            return;
        }
        if (connection.Buffer.size() < head.Size + head.ContentLength) {
            if (head.ExpectContinue && !(connection.State & csContinueSent)) {
                connection.State |= csContinueSent;
                connection.Device->write("HTTP/1.1 100 Continue\r\n\r\n");
            }
            return;
        }
        const QByteArray message = connection.Buffer.mid(head.Size, head.ContentLength);
        connection.Buffer.remove(0, head.Size + head.ContentLength);
        connection.State &= ~csContinueSent;
        const QByteArray answer = Dispatcher.Dispatch(message, connection.Session);
        if (answer.isEmpty())
            throw EROException(QStringLiteral("No answer")); // drops the connection
        if (!connection.Device)
            return;
        connection.Device->write(
            Response(200, "OK", "application/binary", answer, !head.KeepAlive));
        if (!head.KeepAlive) {
            connection.Closing = true;
            connection.CloseAfterWrite();
        }
    }
}

TROHTTPServer::TROHTTPServer(TRODispatcher &dispatcher)
    : d(std::make_unique<Private>(dispatcher)) {
    QObject::connect(&d->Server, &QTcpServer::newConnection, &d->Server, [this] {
        while (QTcpSocket *socket = d->Server.nextPendingConnection())
            d->Connections.Adopt(socket);
    });
}

TROHTTPServer::~TROHTTPServer() {
    Close();
}

const QString &TROHTTPServer::Path() const {
    return d->Path;
}

void TROHTTPServer::SetPath(const QString &value) {
    d->Path = value;
}

void TROHTTPServer::Listen(const QHostAddress &address, quint16 port) {
    if (!d->Server.listen(address, port))
        throw EROException(QStringLiteral("Cannot listen on %1:%2: %3")
                               .arg(address.toString())
                               .arg(port)
                               .arg(d->Server.errorString()));
}

quint16 TROHTTPServer::ServerPort() const {
    return d->Server.serverPort();
}

void TROHTTPServer::Close() {
    d->Connections.CloseAll();
    d->Server.close();
}

int TROHTTPServer::ConnectionCount() const {
    return d->Connections.Count();
}
