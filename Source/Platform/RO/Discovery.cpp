#include "RO/Discovery.h"

#include "RO/Exceptions.h"
#include "RO/Message.h"
#include "RO/Types.h"
#include "RTL/GUID.h"

#include <QLoggingCategory>
#include <QNetworkDatagram>
#include <QSet>
#include <QTimer>
#include <QUdpSocket>

#include <algorithm>
#include <exception>

// Debug lines (each request a server drops) only when asked for: anyone can send datagrams.
Q_LOGGING_CATEGORY(lcRODiscovery, "kelva.ro.discovery", QtInfoMsg)

namespace {

const QString DiscoveryInterface = QStringLiteral("RODiscovery");
const QString DiscoverRequest = QStringLiteral("Discover");
const QString DiscoverResponse = QStringLiteral("DiscoverResponse");
const QString ServiceNameParam = QStringLiteral("ServiceName");
const QString OptionsParam = QStringLiteral("Options");

// A UDP datagram holds at most this much.
constexpr qint64 MaxDatagram = 65507;

// An IPv4 peer as a dual-stack socket reports it ("::ffff:10.0.0.5") is named as IPv4.
QString AddressText(const QHostAddress &address) {
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}

bool Matches(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// -- TROBroadcastChannel

TROBroadcastChannel::TROBroadcastChannel() = default;
TROBroadcastChannel::~TROBroadcastChannel() = default;

// -- TRODiscoveryClient

struct TRODiscoveryClient::Private {
    QUdpSocket Socket;
    QTimer Resend;
    QByteArray Request;
    TGUID RequestID;
    QHostAddress Address;
    quint16 Port = 0;
    int SendsLeft = 0;
    QSet<QString> Seen; // "address port" of each server reported

    void Send() {
        if (SendsLeft <= 0) {
            Resend.stop();
            return;
        }
        --SendsLeft;
        if (Socket.writeDatagram(Request, Address, Port) < 0)
            qCWarning(lcRODiscovery).noquote()
                << "cannot send the discovery request to" << Address.toString() << Port
                << Socket.errorString();
        if (SendsLeft <= 0)
            Resend.stop();
    }
};

TRODiscoveryClient::TRODiscoveryClient(TROBroadcastChannel *channel)
    : FChannel(channel)
    , FMessage(NewInterfaced<TROBinMessage>())
    , d(std::make_unique<Private>()) {
    QObject::connect(&d->Resend, &QTimer::timeout, &d->Resend, [this] { d->Send(); });
    QObject::connect(&d->Socket, &QUdpSocket::readyRead, &d->Socket, [this] {
        while (d->Socket.hasPendingDatagrams()) {
            const QNetworkDatagram datagram = d->Socket.receiveDatagram(MaxDatagram);
            const QString from = AddressText(datagram.senderAddress());
            try {
                FMessage->ReadFromBytes(datagram.data());
                if (FMessage->MessageKind() != TROMessageKind::Response ||
                    !Matches(FMessage->InterfaceName(), DiscoveryInterface) ||
                    FMessage->MessageName() != DiscoverResponse ||
                    FMessage->ClientID() != d->RequestID)
                    continue;
                QString service;
                FMessage->Serializer().ReadAnsiString(ServiceNameParam, service);
                if (!Matches(service, FServiceName))
                    continue;
                TROComplexType *ref = nullptr;
                FMessage->Serializer().ReadStruct(OptionsParam, TROComplexType::StaticClassInfo(),
                                                  ref);
                const std::unique_ptr<TROComplexType> options(ref);
                const QString key =
                    from + QLatin1Char(' ') + QString::number(datagram.senderPort());
                if (d->Seen.contains(key))
                    continue;
                d->Seen.insert(key);
                FServerList << from;
                if (OnNewServiceFound)
                    OnNewServiceFound(this, from, options.get());
            } catch (const Exception &e) {
                // Nothing may unwind through the event loop; a bad datagram costs only itself.
                qCWarning(lcRODiscovery).noquote()
                    << "discovery answer from" << from << "skipped:" << e.Message();
            } catch (const std::exception &e) {
                qCWarning(lcRODiscovery).noquote()
                    << "discovery answer from" << from << "skipped:" << e.what();
            }
        }
    });
}

TRODiscoveryClient::~TRODiscoveryClient() = default;

void TRODiscoveryClient::SetMessage(const TInterfacePtr<IROMessage> &value) {
    FMessage = value ? value : TInterfacePtr<IROMessage>(NewInterfaced<TROBinMessage>());
}

void TRODiscoveryClient::RefreshServerList() {
    if (!FChannel)
        throw EROException(QStringLiteral("The discovery client has no channel"));
    d->Resend.stop();
    d->Seen.clear();
    FServerList.clear();

    d->Address = FChannel->BroadcastAddress();
    d->Port = FChannel->Port();
    if (d->Socket.state() != QAbstractSocket::BoundState) {
        const QHostAddress any = d->Address.protocol() == QAbstractSocket::IPv6Protocol
                                     ? QHostAddress(QHostAddress::AnyIPv6)
                                     : QHostAddress(QHostAddress::AnyIPv4);
        if (!d->Socket.bind(any, 0))
            throw EROException(QStringLiteral("Cannot open a socket for discovery: %1")
                                   .arg(d->Socket.errorString()));
    }

    // A new identity per refresh: late answers to an earlier one are not taken for new ones.
    d->RequestID = TGUID::NewGuid();
    FMessage->SetClientID(d->RequestID);
    FMessage->InitializeRequestMessage(nullptr, QString(), DiscoveryInterface, DiscoverRequest);
    FMessage->Serializer().WriteAnsiString(ServiceNameParam, FServiceName);
    FMessage->Finalize();
    d->Request = FMessage->ToBytes();
    FMessage->FreeStream();

    const int retries = FChannel->Retries();
    d->SendsLeft = retries + 1;
    d->Resend.setInterval(FChannel->ReplyTimeout() / (retries + 1));
    d->Resend.start();
    // The first goes at once; the timer sends the others.
    d->Send();
}

// -- TRODiscoveryServer

struct TRODiscoveryServer::Private {
    QUdpSocket Socket;
    TInterfacePtr<TROBinMessage> Message{NewInterfaced<TROBinMessage>()};
};

TRODiscoveryServer::TRODiscoveryServer()
    : d(std::make_unique<Private>()) {
    // Limits and compression of a datagram's size.
    d->Message->Limits().MaxMessageSize = MaxDatagram;
    d->Message->SetUseCompression(false);
    QObject::connect(&d->Socket, &QUdpSocket::readyRead, &d->Socket, [this] {
        while (d->Socket.hasPendingDatagrams()) {
            const QNetworkDatagram datagram = d->Socket.receiveDatagram(MaxDatagram);
            try {
                TROBinMessage &m = *d->Message;
                m.Load(datagram.data());
                if (m.MessageKind() != TROMessageKind::Request ||
                    !Matches(m.InterfaceName(), DiscoveryInterface) ||
                    m.MessageName() != DiscoverRequest)
                    continue;
                QString service;
                m.Serializer().ReadAnsiString(ServiceNameParam, service);
                const auto served =
                    std::find_if(FServiceNames.cbegin(), FServiceNames.cend(),
                                 [&](const QString &s) { return Matches(s, service); });
                if (served == FServiceNames.cend())
                    continue;
                std::unique_ptr<TROComplexType> options;
                if (OnGetOptions)
                    options = OnGetOptions(*served);
                // The answer keeps the request's identity (taken in with it), which is how the
                // client knows it for an answer to its own request.
                m.InitializeResponseMessage(nullptr, QString(), DiscoveryInterface,
                                            DiscoverResponse);
                m.Serializer().WriteAnsiString(ServiceNameParam, *served);
                m.Serializer().WriteStruct(OptionsParam, options.get(),
                                           TROComplexType::StaticClassInfo());
                m.Finalize();
                const QByteArray answer = m.ToBytes();
                m.FreeStream();
                if (d->Socket.writeDatagram(answer, datagram.senderAddress(),
                                            quint16(datagram.senderPort())) < 0) {
                    qCWarning(lcRODiscovery).noquote()
                        << "cannot answer" << AddressText(datagram.senderAddress())
                        << datagram.senderPort() << d->Socket.errorString();
                    continue;
                }
                if (OnAnswered)
                    OnAnswered(datagram.senderAddress(), quint16(datagram.senderPort()), *served);
            } catch (const Exception &e) {
                // Anyone can send a datagram: one that cannot be read is dropped unanswered.
                qCDebug(lcRODiscovery).noquote()
                    << "discovery request from" << AddressText(datagram.senderAddress())
                    << "dropped:" << e.Message();
            } catch (const std::exception &e) {
                qCWarning(lcRODiscovery).noquote()
                    << "discovery request from" << AddressText(datagram.senderAddress())
                    << "dropped:" << e.what();
            }
        }
    });
}

TRODiscoveryServer::~TRODiscoveryServer() {
    Close();
}

void TRODiscoveryServer::Listen(const QHostAddress &address, quint16 port) {
    Close();
    // Exclusively: with a shared port the requests would reach only one of the servers.
    if (!d->Socket.bind(address, port, QAbstractSocket::DontShareAddress))
        throw EROException(QStringLiteral("Cannot listen for discovery on %1:%2: %3")
                               .arg(address.toString())
                               .arg(port)
                               .arg(d->Socket.errorString()));
}

quint16 TRODiscoveryServer::ServerPort() const {
    return d->Socket.state() == QAbstractSocket::BoundState ? d->Socket.localPort() : 0;
}

bool TRODiscoveryServer::IsListening() const {
    return d->Socket.state() == QAbstractSocket::BoundState;
}

void TRODiscoveryServer::Close() {
    d->Socket.close();
}
