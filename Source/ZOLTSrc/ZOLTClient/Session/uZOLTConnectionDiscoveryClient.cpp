/*
 * Asks the network which servers offer a named service and returns their addresses with connection
 * type and port. DiscoverConnections sends the request and then runs a local event loop; while it
 * runs, answers reach DiscoveryClientNewServiceFound, which collects them in FResults. The wait
 * ends by timer alone, so the number of answers does not shorten it.
 */
#include "uZOLTConnectionDiscoveryClient.h"

#include "Log/CodeSite.h"
#include "RTL/SysUtils.h"

#include <QEventLoop>
#include <QTimer>

namespace {

// The function returns a reference, so SetDefaultBroadcastAddress writes through it. The
// constructor is the one place that passes the value to a channel: set it before creating the
// client that should use it.
QHostAddress &BroadcastAddressSetting() {
    static QHostAddress Value(QHostAddress::Broadcast);
    return Value;
}

// After the reply time-out the wait goes on for two more steps of 100 ms, for answers sent
// at its very end.
constexpr int WaitStep = 100;

} // namespace

TZOLTConnectionDiscoveryClient::TZOLTConnectionDiscoveryClient()
    : FDiscoveryClient(&FBroadcastChannel) {
    FBroadcastChannel.SetPort(RODefaultDiscoveryPort);
    FBroadcastChannel.SetRetries(5);
    FBroadcastChannel.SetBroadcastAddress(BroadcastAddressSetting());
    FDiscoveryClient.OnNewServiceFound = [this](TRODiscoveryClient *Sender, const QString &Name,
                                                TROComplexType *Options) {
        DiscoveryClientNewServiceFound(Sender, Name, Options);
    };
}

TZOLTConnectionDiscoveryClient::~TZOLTConnectionDiscoveryClient() = default;

QHostAddress TZOLTConnectionDiscoveryClient::DefaultBroadcastAddress() {
    return BroadcastAddressSetting();
}

void TZOLTConnectionDiscoveryClient::SetDefaultBroadcastAddress(const QHostAddress &Value) {
    BroadcastAddressSetting() = Value;
}

TZOLTConnectionDiscoveryItems
TZOLTConnectionDiscoveryClient::DiscoverConnections(int Port, const QString &ServiceName) {
    const auto Trace = CodeSite().TraceMethod(
        QStringLiteral("TZOLTConnectionDiscoveryClient.DiscoverConnections"));
    CodeSite().Send(QStringLiteral("Port"), Port);
    CodeSite().Send(QStringLiteral("ServiceName"), ServiceName);
    // Emptied before the port check, so a refused port leaves no answers of an earlier discovery
    // behind.
    FResults.clear();
    if (Port < 1 || Port > 65535)
        throw Exception(QStringLiteral("Not a discovery port: %1").arg(Port));

    FBroadcastChannel.SetPort(quint16(Port));
    FDiscoveryClient.SetServiceName(ServiceName);
    FDiscoveryClient.RefreshServerList();

    // The answers are read by the event loop, which keeps the windows alive meanwhile.
    QEventLoop Wait;
    // With a reply time-out of 1000 ms the loop quits after 1000 + 2 * 100 = 1200 ms. Without this
    // timer nothing here would end the loop.
    QTimer::singleShot(FBroadcastChannel.ReplyTimeout() + 2 * WaitStep, &Wait, &QEventLoop::quit);
    Wait.exec();
    return FResults;
}

void TZOLTConnectionDiscoveryClient::DiscoveryClientNewServiceFound(TRODiscoveryClient *,
                                                                    const QString &Name,
                                                                    TROComplexType *Options) {
    const auto Trace = CodeSite().TraceMethod(
        QStringLiteral("TZOLTConnectionDiscoveryClient.DiscoveryClientNewServiceFound"));
    CodeSite().Send(QStringLiteral("Server found"), Name);
    // The static_cast below relies on this class check; answers with other or no options are
    // passed over.
    if (!Options || !Options->InheritsFrom(TZOLTDiscoveryOptions::StaticClassInfo()))
        return;
    const TZOLTDiscoverConnections *Connections =
        static_cast<TZOLTDiscoveryOptions *>(Options)->Connections();
    if (Connections->Count() == 0)
        return;
    // A server that offers several connections is reached on its first.
    const TZOLTDiscoverConnection *First = Connections->GetItems(0);
    if (!First)
        return;
    FResults.append({Name, First->ConnectionType(), First->Port()});
}
