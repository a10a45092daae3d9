#pragma once

#include "RO/Message.h"
#include "RTL/GUID.h"
#include "RTL/Interfaces.h"
#include "RTL/KVRtlGlobal.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QReadWriteLock>
#include <QString>
#include <QStringView>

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
    // "address:port" of the peer, and the address alone (what throttles go by).
    QString Peer;
    QString Address;
    // Envelope keys the connection may still have derived for salts nobody sent before
    // (TRODispatcher::SetEnvelopeKeysPerConnection); each costs a key derivation.
    int EnvelopeKeysLeft = -1;
    // What the call being answered refused although it answered (a login that waits): the
    // service says so here, for the log; cleared once the call is logged.
    QString Refusal;
};

// Control characters of a client's text as escapes (\n, \x1b, ...), so that nothing a client
// sends can forge or split a line of a log; backslashes doubled too unless the text is a whole
// line whose parts were escaped already.
KVRTL_EXPORT QString ROEscapeLogText(const QString &text, bool doubleBackslashes = true);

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

// Invokers by service name (any case). A contract unit registers none itself (clients load it
// too): a unit with services gives `<Library>_Invokers()`, and a serving program hands the
// contracts it serves to its dispatcher (TRODispatcher::RegisterInvokers).
using TROInvokerFactory = std::unique_ptr<TROInvoker> (*)();
template <class I> std::unique_ptr<TROInvoker> ROCreateInvoker() {
    return std::make_unique<I>();
}
struct TROInvokerRow {
    QStringView ServiceName;
    TROInvokerFactory Factory;
};
// The invokers of one contract, in declaration order.
struct TROInvokerTable {
    const TROInvokerRow *Rows;
    int Count;
};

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
    // Answered, but refused (TROServerSession::Refusal).
    QString Refusal;
    qint64 RequestSize = 0;
    qint64 ResponseSize = 0;
    double Milliseconds = 0;

    // One line: every text a client chose comes escaped (ROEscapeLogText).
    QString ToString() const;
};

// Answers request messages: finds the service's implementation and invoker, runs the call and
// writes the answer, or the exception message for any error. Never lets an exception out.
// Dispatch may run on several threads at once (TROWorkerPool), each with a session of its own;
// registering stays safe while calls run.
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
    // The server invokers of a contract this dispatcher serves. Two contracts answering one
    // service name with different invokers raise EROException.
    void RegisterInvokers(const TROInvokerTable &invokers);
    // The invoker of a service that no contract given to RegisterInvokers names, whenever that
    // is given (a data-table service under its schema's name).
    void RegisterInvoker(const QString &serviceName, TROInvokerFactory factory);
    // Null when the dispatcher has no invoker for the service.
    TROInvokerFactory FindInvoker(const QString &serviceName) const;

    // Envelopes the server opens; an answer goes in the envelope of its request.
    QList<TInterfacePtr<IROMessageEnvelope>> &Envelopes() { return FEnvelopes; }
    // Refuses requests that come in no envelope ("Message envelope isn't found: ...").
    bool EnvelopeRequired() const { return FEnvelopeRequired; }
    void SetEnvelopeRequired(bool value) { FEnvelopeRequired = value; }
    // Deflate of large answers (off for the local pipe).
    bool UseCompression() const { return FUseCompression; }
    void SetUseCompression(bool value) { FUseCompression = value; }
    // Keys one connection may make the envelopes derive for salts they hold no key of (each a
    // deliberately slow derivation); past that its enveloped requests are refused. 0: no bound.
    int EnvelopeKeysPerConnection() const { return FEnvelopeKeysPerConnection; }
    void SetEnvelopeKeysPerConnection(int value) { FEnvelopeKeysPerConnection = value; }
    // Keys the connections of one address together may make derive: `burst` at once, then one
    // more each `intervalMs`; past that their enveloped requests with new salts are refused
    // until the address has one again. A burst of 0: no bound.
    void SetEnvelopeKeysPerAddress(int burst, int intervalMs);
    // Answered ahead of the service's invoker; the service needs no implementation for it.
    // The service name in any case, the operation name exactly.
    void RegisterOperation(const QString &serviceName, const QString &operationName,
                           TROOperationHandler handler);

    // The answer to one message.
    QByteArray Dispatch(const QByteArray &request, TROServerSession &session);
    // The exception message for an error found before a message could be taken in.
    QByteArray ErrorResponse(const Exception &error) const;

    std::function<void(const TRODispatchLogEntry &)> OnLog;
    // On the dispatching thread once a call is over, answered or failed (after OnLog).
    std::function<void(TROServerSession &)> OnCallEnd;

private:
    TROServiceFactory FindService(const QString &serviceName) const;
    TROOperationHandler FindOperation(const QString &serviceName,
                                      const QString &operationName) const;

    TROMessageLimits FLimits;
    mutable QReadWriteLock FLock;
    QHash<QString, TROServiceFactory> FServices; // by lower-case name
    struct TInvokerEntry {
        TROInvokerFactory Factory = nullptr;
        bool FromContract = false;
    };
    QHash<QString, TInvokerEntry> FInvokers; // by lower-case name
    QList<TInterfacePtr<IROMessageEnvelope>> FEnvelopes;
    bool FEnvelopeRequired = false;
    bool FUseCompression = true;
    int FEnvelopeKeysPerConnection = 0;
    // Whether the address may derive one more key (and counts it).
    bool SpendAddressKey(const QString &address);
    struct TKeyBucket {
        double Keys = 0;
        qint64 At = 0;
    };
    QMutex FKeyLock;
    QHash<QString, TKeyBucket> FKeyBuckets;
    int FKeyBurst = 0;
    int FKeyIntervalMs = 1000;
    QHash<QString, TROOperationHandler> FOperations; // by "service/Operation", service lower-case
};

// Serves calls off the event loop, on threads of its own. Work comes in lanes (a lane is a
// session): the work of one lane runs one piece at a time, in the order it came, and lanes take
// turns, so that a client that sends many calls at once waits behind nobody but itself. One
// address holds at most all base workers but one at a time, so that a single workstation can
// never occupy them all; when every worker is busy, work of an address that may still take one
// gets a new thread, up to maxThreads, so that a few workstations running long calls leave the
// others served; such a thread goes once it has had nothing to do for half a minute. Of the
// work waiting, that of the address running the fewest goes first.
class KVRTL_EXPORT TROWorkerPool {
public:
    // `started` and `finished` run on each worker as it begins and before it ends (where a
    // server opens and closes what each thread keeps for itself). maxThreads below threads: a
    // pool of threads only.
    explicit TROWorkerPool(int threads, std::function<void()> started = {},
                           std::function<void()> finished = {}, int maxThreads = 0);
    TROWorkerPool(const TROWorkerPool &) = delete;
    TROWorkerPool &operator=(const TROWorkerPool &) = delete;
    // Stop().
    ~TROWorkerPool();

    // The threads running now.
    int ThreadCount() const;
    // Work that raises is dropped with its exception: work reports its own errors.
    void Submit(const QByteArray &lane, const QString &address, std::function<void()> work);
    // Waits for the work that runs now and drops what has not started; the threads end. Work
    // submitted afterwards is dropped at once.
    void Stop();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// What a TCP server allows its connections, so that no client can hold the server's memory,
// connections or threads.
struct KVRTL_EXPORT TROConnectionLimits {
    int MaxConnections = 1000;
    int MaxConnectionsPerAddress = 100;
    // The requests being read or answered, of all connections together; a connection waits for
    // room.
    qint64 MaxBufferedBytes = 256 * 1024 * 1024;
    // Answers the client has not taken yet: its next request is read once they are down to this.
    qint64 MaxUnsentBytes = 4 * 1024 * 1024;
    // Milliseconds a request may take to arrive whole from its first byte, and a connection may
    // stay without any request; 0 for no limit.
    int FrameTimeOut = 60000;
    int IdleTimeOut = 600000;
};

// Serves a dispatcher over TCP on the Qt event loop of the thread that creates it. Each
// connection has its own session; a frame whose length is over the limit is answered with an
// exception and the connection is closed. One request of a connection is answered at a time:
// the next is read once the answer is on its way. With a worker pool the calls run there (the
// lane is the request's client ID), else on the event loop. Connections over the limits are
// closed at once; one whose request stalls, or that stays idle, when its time is up.
class KVRTL_EXPORT TROTCPServer {
public:
    // The pool, when given, must outlive the server or be stopped first.
    explicit TROTCPServer(TRODispatcher &dispatcher, TROWorkerPool *pool = nullptr,
                          const TROConnectionLimits &limits = TROConnectionLimits());
    TROTCPServer(const TROTCPServer &) = delete;
    TROTCPServer &operator=(const TROTCPServer &) = delete;
    ~TROTCPServer();

    // Port 0 picks a free port. Raises EROException when the address cannot be listened on.
    void Listen(const QHostAddress &address, quint16 port);
    quint16 ServerPort() const;
    // Closes every connection and waits for the calls that run for them.
    void Close();
    int ConnectionCount() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
