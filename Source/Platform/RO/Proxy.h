#pragma once

#include "RO/Channel.h"
#include "RO/Message.h"
#include "RTL/GUID.h"
#include "RTL/Interfaces.h"
#include "RTL/KVRtlGlobal.h"

#include <QString>

// What a remote-service component sets on a proxy it has made: its service-name override, so
// that one contract can be reached under another service name.
class KVRTL_EXPORT IROProxy : public virtual IInterface {
public:
    KV_INTERFACE_ID("{3B7E2A91-5C64-4D18-9F0A-6E2D8B41C7A5}")

    // Empty restores the generated service name.
    virtual void SetInterfaceName(const QString &value) = 0;
};

// The base of generated service proxies: keeps the message and the channel it was created
// with, and optionally a service-name override.
//     class TFooSvc_Proxy : public TROProxy, public IFooSvc {
//         KV_INTERFACES(TROProxy, IFooSvc)
//         using TROProxy::TROProxy;
//     protected:
//         QString __GetInterfaceName() const override { return QStringLiteral("FooSvc"); }
//     };
class KVRTL_EXPORT TROProxy : public TInterfacedObject, public virtual IROProxy {
    KV_INTERFACES(TInterfacedObject, IROProxy)
public:
    TROProxy(const TInterfacePtr<IROMessage> &message,
             const TInterfacePtr<IROTransportChannel> &channel);
    TROProxy(const TInterfacePtr<IROMessage> &message,
             const TInterfacePtr<IROTransportChannel> &channel, const QString &interfaceName);
    ~TROProxy() override;

    // The override when one was given and is not empty, else the generated service name.
    QString GetInterfaceName() const;
    void SetInterfaceName(const QString &value) override { FInterfaceName = value; }
    IROMessage *Message() const { return FMessage.get(); }
    IROTransportChannel *TransportChannel() const { return FTransportChannel.get(); }

protected:
    virtual QString __GetInterfaceName() const = 0;

private:
    TInterfacePtr<IROMessage> FMessage;
    TInterfacePtr<IROTransportChannel> FTransportChannel;
    QString FInterfaceName;
};

// One proxy operation, with the clean-up of every path:
//     TROProxyCall call(*this, "KVTestLib", "Echo", true);
//     call.Serializer().WriteUnicodeString("Text", Text);
//     call.Dispatch();
//     QString result;
//     call.Serializer().ReadUnicodeString("Result", result);
//     return result;
// The constructor runs InitializeRequestMessage; Dispatch runs Finalize and the channel's
// Dispatch; the destructor runs UnsetAttributes (when the operation has parameters or a result)
// and FreeStream, whether the call completed or raised.
class KVRTL_EXPORT TROProxyCall {
public:
    TROProxyCall(const TROProxy &proxy, const QString &libraryName, const QString &operationName,
                 bool hasParametersOrResult);
    TROProxyCall(const TROProxyCall &) = delete;
    TROProxyCall &operator=(const TROProxyCall &) = delete;
    ~TROProxyCall();

    TROSerializer &Serializer() { return FMessage->Serializer(); }
    IROMessage &Message() { return *FMessage; }
    void Dispatch();

private:
    IROMessage *FMessage;
    IROTransportChannel *FChannel;
    bool FHasParametersOrResult;
};

// Asks for service interfaces on one message and channel: an interface registered with
// RegisterProxyClass gets a new proxy of that class (which carries its own service name).
class KVRTL_EXPORT TRORemoteService : public TObject {
public:
    TRORemoteService();
    TRORemoteService(const TInterfacePtr<IROMessage> &message,
                     const TInterfacePtr<IROTransportChannel> &channel);
    ~TRORemoteService() override;

    const TInterfacePtr<IROMessage> &Message() const { return FMessage; }
    void SetMessage(const TInterfacePtr<IROMessage> &value) { FMessage = value; }
    const TInterfacePtr<IROTransportChannel> &Channel() const { return FChannel; }
    void SetChannel(const TInterfacePtr<IROTransportChannel> &value) { FChannel = value; }
    const QString &ServiceName() const { return FServiceName; }
    void SetServiceName(const QString &value) { FServiceName = value; }

    // A new proxy for the interface, under ServiceName when that is not empty; EROException
    // when no proxy class is registered for it or message or channel is missing.
    TInterfacePtr<IInterface> CreateProxy(const TGUID &iid) const;
    template <class I> TInterfacePtr<I> GetService() const {
        return TInterfacePtr<I>::Query(CreateProxy(I::IID));
    }

private:
    TInterfacePtr<IROMessage> FMessage;
    TInterfacePtr<IROTransportChannel> FChannel;
    QString FServiceName;
};
