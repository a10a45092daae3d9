/*
 * Carries a service call from a generated proxy to its transport channel, and makes such proxies
 * on request. CreateProxy looks up the factory registered for an interface identifier and hands it
 * the message and channel; an operation then builds a TROProxyCall, writes its parameters,
 * dispatches and reads the result. Proxies made by one service share its message, so the call
 * object sets that message up first and cleans it up last.
 */
#include "RO/Proxy.h"

#include "RO/Exceptions.h"
#include "RO/Registry.h"

TROProxy::TROProxy(const TInterfacePtr<IROMessage> &message,
                   const TInterfacePtr<IROTransportChannel> &channel)
    : FMessage(message)
    , FTransportChannel(channel) {}

TROProxy::TROProxy(const TInterfacePtr<IROMessage> &message,
                   const TInterfacePtr<IROTransportChannel> &channel, const QString &interfaceName)
    : FMessage(message)
    , FTransportChannel(channel)
    , FInterfaceName(interfaceName) {}

TROProxy::~TROProxy() = default;

QString TROProxy::GetInterfaceName() const {
    return FInterfaceName.isEmpty() ? __GetInterfaceName() : FInterfaceName;
}

TROProxyCall::TROProxyCall(const TROProxy &proxy, const QString &libraryName,
                           const QString &operationName, bool hasParametersOrResult)
    : FMessage(proxy.Message())
    , FChannel(proxy.TransportChannel())
    , FHasParametersOrResult(hasParametersOrResult) {
    // A throw here or in InitializeRequestMessage means the call object never existed, so its
    // destructor does not run. Both pointers are borrowed: the proxy must outlive the call.
    if (!FMessage || !FChannel)
        throw EROException(QStringLiteral("The proxy has no message or no channel"));
    FMessage->InitializeRequestMessage(FChannel, libraryName, proxy.GetInterfaceName(),
                                       operationName);
}

TROProxyCall::~TROProxyCall() {
    // Clean-up must not raise over the exception that may be on its way to the caller.
    try {
        if (FHasParametersOrResult)
            FMessage->UnsetAttributes(FChannel);
        FMessage->FreeStream();
    } catch (...) {
    }
}

void TROProxyCall::Dispatch() {
    FMessage->Finalize();
    FChannel->Dispatch(FMessage);
}

TRORemoteService::TRORemoteService() = default;

TRORemoteService::TRORemoteService(const TInterfacePtr<IROMessage> &message,
                                   const TInterfacePtr<IROTransportChannel> &channel)
    : FMessage(message)
    , FChannel(channel) {}

TRORemoteService::~TRORemoteService() = default;

TInterfacePtr<IInterface> TRORemoteService::CreateProxy(const TGUID &iid) const {
    const TROProxyFactory factory = FindProxyClass(iid);
    if (!factory)
        throw EROException(
            QStringLiteral("No proxy class is registered for %1").arg(iid.ToString()));
    if (!FMessage || !FChannel)
        throw EROException(QStringLiteral("The remote service has no message or no channel"));
    TInterfacePtr<IInterface> proxy = factory(FMessage, FChannel);
    // The name is set after creation because a factory takes only a message and a channel. A proxy
    // that does not offer IROProxy keeps its own name without an error.
    if (!FServiceName.isEmpty())
        if (const auto named = TInterfacePtr<IROProxy>::Query(proxy))
            named->SetInterfaceName(FServiceName);
    return proxy;
}
