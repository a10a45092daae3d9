#pragma once

#include "RO/Message.h"
#include "RTL/GUID.h"
#include "RTL/Interfaces.h"
#include "RTL/KVRtlGlobal.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>

class QHostAddress;
class TRODispatcher;

// What the server keeps per connection.
struct KVRTL_EXPORT TROServerSession {
    // The client identity of the request being answered.
    TGUID ClientID;
    // The logged-in session; empty until a login sets it.
    TGUID SessionID;
    QString Peer;
};

// One call as an invoker sees it.
class KVRTL_EXPORT TROInvokeContext {
public:
    TROInvokeContext(IROMessage &request, IROMessage &response, IInterface *implementation,
                     TROServerSession &session);

    const QString &LibraryName() const { return FLibraryName; }
    const QString &ServiceName() const { return FServiceName; }
    const QString &OperationName() const { return FOperationName; }
    IROMessage &Request() const { return FRequest; }
    IROMessage &Response() const { return FResponse; }
    // The service implementation the invoker calls.
    IInterface *Implementation() const { return FImplementation; }
    TROServerSession &Session() const { return FSession; }

private:
    IROMessage &FRequest;
    IROMessage &FResponse;
    IInterface *FImplementation;
    TROServerSession &FSession;
    QString FLibraryName;
    QString FServiceName;
    QString FOperationName;
};

// The server side of one service, generated beside its proxy.
//     bool TFooSvc_Invoker::Invoke(TROInvokeContext &c) {
//         if (c.OperationName() == u"Sum") {
//             qint32 A = 0; c.Request().Serializer().ReadInteger("A", A);
//             qint32 result = As<IFooSvc>(c.Implementation())->Sum(A);
//             c.Response().Serializer().WriteInteger("Result", result);
//             return true;
//         }
//         return false;
//     }
// The dispatcher has already started the response message; the invoker writes "Result" and
// the out-parameters in declaration order, and owns (frees) what it read and what the
// implementation returned.
class KVRTL_EXPORT TROInvoker {
public:
    TROInvoker();
    TROInvoker(const TROInvoker &) = delete;
    TROInvoker &operator=(const TROInvoker &) = delete;
    virtual ~TROInvoker();

    // False when the service has no such operation.
    virtual bool Invoke(TROInvokeContext &context) = 0;
};

// Invokers by service name (any case), registered by the contract units.
using TROInvokerFactory = std::unique_ptr<TROInvoker> (*)();
template <class I> std::unique_ptr<TROInvoker> ROCreateInvoker() {
    return std::make_unique<I>();
}
KVRTL_EXPORT void RegisterInvokerClass(const QString &serviceName, TROInvokerFactory factory);
KVRTL_EXPORT void UnregisterInvokerClass(const QString &serviceName);
KVRTL_EXPORT TROInvokerFactory FindInvokerClass(const QString &serviceName);

// Service implementations by service name (any case): a factory makes the object that
// implements the service interface, one per call.
using TROServiceFactory = std::function<TInterfacePtr<IInterface>(TROServerSession &)>;
KVRTL_EXPORT void RegisterServiceImplementation(const QString &serviceName,
                                                TROServiceFactory factory);
KVRTL_EXPORT void UnregisterServiceImplementation(const QString &serviceName);

// Registers in its constructor and unregisters in its destructor: a server unit's static
// registrar.
//     static TROServiceRegistrar reg("FooSvc", [](TROServerSession &) {
//         return TInterfacePtr<IInterface>(NewInterfaced<TFooSvc>()); });
class KVRTL_EXPORT TROServiceRegistrar {
public:
    TROServiceRegistrar(const QString &serviceName, TROServiceFactory factory);
    TROServiceRegistrar(const TROServiceRegistrar &) = delete;
    TROServiceRegistrar &operator=(const TROServiceRegistrar &) = delete;
    ~TROServiceRegistrar();

private:
    QString FServiceName;
};

// An operation the server answers itself, whatever implementation its service has (the event
// receivers' poll): the handler reads the request and writes the answer of the context.
using TROOperationHandler = std::function<void(TROInvokeContext &)>;

// One line per call for the log: never parameter values.
struct KVRTL_EXPORT TRODispatchLogEntry {
    QString Peer;
    QString LibraryName;
    QString ServiceName;
    QString OperationName;
    // Empty on success, else the exception's class and message.
    QString ErrorClass;
    QString ErrorMessage;
    qint64 RequestSize = 0;
    qint64 ResponseSize = 0;
    double Milliseconds = 0;

    QString ToString() const;
};

// Answers request messages: finds the service's implementation and invoker, runs the call and
// writes the answer, or the exception message for any error. Never lets an exception out.
class KVRTL_EXPORT TRODispatcher {
public:
    TRODispatcher();
    TRODispatcher(const TRODispatcher &) = delete;
    TRODispatcher &operator=(const TRODispatcher &) = delete;
    ~TRODispatcher();

    TROMessageLimits &Limits() { return FLimits; }
    const TROMessageLimits &Limits() const { return FLimits; }

    // Implementations of this dispatcher only, ahead of the process-wide ones.
    void RegisterService(const QString &serviceName, TROServiceFactory factory);

    // Envelopes the server opens; an answer goes in the envelope of its request.
    QList<TInterfacePtr<IROMessageEnvelope>> &Envelopes() { return FEnvelopes; }
    // Refuses requests that come in no envelope ("Message envelope isn't found: ...").
    bool EnvelopeRequired() const { return FEnvelopeRequired; }
    void SetEnvelopeRequired(bool value) { FEnvelopeRequired = value; }
    // Deflate of large answers (off for the local pipe).
    bool UseCompression() const { return FUseCompression; }
    void SetUseCompression(bool value) { FUseCompression = value; }
    // Answered ahead of the service's invoker; the service needs no implementation for it.
    // The service name in any case, the operation name exactly.
    void RegisterOperation(const QString &serviceName, const QString &operationName,
                           TROOperationHandler handler);

    // The answer to one message.
    QByteArray Dispatch(const QByteArray &request, TROServerSession &session);
    // The exception message for an error found before a message could be taken in.
    QByteArray ErrorResponse(const Exception &error) const;

    std::function<void(const TRODispatchLogEntry &)> OnLog;

private:
    TROServiceFactory FindService(const QString &serviceName) const;

    TROMessageLimits FLimits;
    QHash<QString, TROServiceFactory> FServices; // by lower-case name
    QList<TInterfacePtr<IROMessageEnvelope>> FEnvelopes;
    bool FEnvelopeRequired = false;
    bool FUseCompression = true;
    QHash<QString, TROOperationHandler> FOperations; // by "service/Operation", service lower-case
};

// Serves a dispatcher over TCP on the Qt event loop of the thread that creates it. Each
// connection has its own session; a frame whose length is over the limit is answered with an
// exception and the connection is closed.
class KVRTL_EXPORT TROTCPServer {
public:
    explicit TROTCPServer(TRODispatcher &dispatcher);
    TROTCPServer(const TROTCPServer &) = delete;
    TROTCPServer &operator=(const TROTCPServer &) = delete;
    ~TROTCPServer();

    // Port 0 picks a free port. Raises EROException when the address cannot be listened on.
    void Listen(const QHostAddress &address, quint16 port);
    quint16 ServerPort() const;
    void Close();
    int ConnectionCount() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
