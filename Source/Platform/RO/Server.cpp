#include "RO/Server.h"

#include "RO/Exceptions.h"
#include "RO/Message.h"

#include <QElapsedTimer>
#include <QMutex>

#include <new>

namespace {

template <class Factory> struct TFactoryRegistry {
    QMutex Lock;
    QHash<QString, Factory> Map; // by lower-case service name
};
using TInvokerRegistry = TFactoryRegistry<TROInvokerFactory>;
using TServiceRegistry = TFactoryRegistry<TROServiceFactory>;

TInvokerRegistry &Invokers() {
    static TInvokerRegistry registry;
    return registry;
}

TServiceRegistry &Services() {
    static TServiceRegistry registry;
    return registry;
}

} // namespace

TROInvokeContext::TROInvokeContext(IROMessage &request, IROMessage &response,
                                   IInterface *implementation, TROServerSession &session)
    : FRequest(request)
    , FResponse(response)
    , FImplementation(implementation)
    , FSession(session)
    , FLibraryName(request.LibraryName())
    , FServiceName(request.InterfaceName())
    , FOperationName(request.MessageName()) {}

TROInvoker::TROInvoker() = default;
TROInvoker::~TROInvoker() = default;

void RegisterInvokerClass(const QString &serviceName, TROInvokerFactory factory) {
    TInvokerRegistry &r = Invokers();
    QMutexLocker lock(&r.Lock);
    const QString key = serviceName.toLower();
    auto it = r.Map.constFind(key);
    if (it != r.Map.constEnd() && it.value() != factory)
        throw EROException(
            QStringLiteral("An invoker for %1 is already registered").arg(serviceName));
    r.Map.insert(key, factory);
}

void UnregisterInvokerClass(const QString &serviceName) {
    TInvokerRegistry &r = Invokers();
    QMutexLocker lock(&r.Lock);
    r.Map.remove(serviceName.toLower());
}

TROInvokerFactory FindInvokerClass(const QString &serviceName) {
    TInvokerRegistry &r = Invokers();
    QMutexLocker lock(&r.Lock);
    return r.Map.value(serviceName.toLower(), nullptr);
}

void RegisterServiceImplementation(const QString &serviceName, TROServiceFactory factory) {
    TServiceRegistry &r = Services();
    QMutexLocker lock(&r.Lock);
    const QString key = serviceName.toLower();
    if (r.Map.contains(key))
        throw EROException(
            QStringLiteral("An implementation of %1 is already registered").arg(serviceName));
    r.Map.insert(key, std::move(factory));
}

void UnregisterServiceImplementation(const QString &serviceName) {
    TServiceRegistry &r = Services();
    QMutexLocker lock(&r.Lock);
    r.Map.remove(serviceName.toLower());
}

TROServiceRegistrar::TROServiceRegistrar(const QString &serviceName, TROServiceFactory factory)
    : FServiceName(serviceName) {
    RegisterServiceImplementation(serviceName, std::move(factory));
}

TROServiceRegistrar::~TROServiceRegistrar() {
    UnregisterServiceImplementation(FServiceName);
}

QString TRODispatchLogEntry::ToString() const {
    QString call = ServiceName.isEmpty() && OperationName.isEmpty()
                       ? QStringLiteral("-")
                       : QStringLiteral("%1.%2").arg(ServiceName, OperationName);
    if (!LibraryName.isEmpty())
        call.prepend(LibraryName + QLatin1Char('/'));
    const QString outcome = ErrorClass.isEmpty()
                                ? QStringLiteral("ok")
                                : QStringLiteral("failed %1: %2").arg(ErrorClass, ErrorMessage);
    return QStringLiteral("%1 %2 %3 (%4 ms, %5/%6 bytes)")
        .arg(Peer.isEmpty() ? QStringLiteral("-") : Peer, call, outcome)
        .arg(Milliseconds, 0, 'f', 1)
        .arg(RequestSize)
        .arg(ResponseSize);
}

TRODispatcher::TRODispatcher() = default;
TRODispatcher::~TRODispatcher() = default;

void TRODispatcher::RegisterService(const QString &serviceName, TROServiceFactory factory) {
    FServices.insert(serviceName.toLower(), std::move(factory));
}

void TRODispatcher::RegisterOperation(const QString &serviceName, const QString &operationName,
                                      TROOperationHandler handler) {
    FOperations.insert(serviceName.toLower() + QLatin1Char('/') + operationName,
                       std::move(handler));
}

TROServiceFactory TRODispatcher::FindService(const QString &serviceName) const {
    const QString key = serviceName.toLower();
    auto it = FServices.constFind(key);
    if (it != FServices.constEnd())
        return it.value();
    TServiceRegistry &r = Services();
    QMutexLocker lock(&r.Lock);
    return r.Map.value(key);
}

namespace {

// The exception message for an error; when even that cannot be written (a member that will not
// serialize), the error goes without its members.
QByteArray ExceptionAnswer(const Exception &error, const TROMessageLimits &limits,
                           const TGUID &clientID, const QString &libraryName,
                           const QString &serviceName, const QString &operationName,
                           const TROBinMessage *request = nullptr, bool useCompression = true) {
    auto *message = NewInterfaced<TROBinMessage>();
    TInterfacePtr<IROMessage> hold(message);
    message->Limits() = limits;
    message->SetUseCompression(useCompression);
    if (request)
        message->AnswerInKind(*request);
    message->SetClientID(clientID);
    const QString responseName =
        operationName.isEmpty() ? QString() : operationName + QStringLiteral("Response");
    try {
        message->InitializeExceptionMessage(nullptr, libraryName, serviceName, responseName, error);
    } catch (...) {
        message->InitializeExceptionMessage(nullptr, QString(), QString(), QString(),
                                            EROException(error.Message().left(4096)));
    }
    message->Finalize();
    return message->ToBytes();
}

} // namespace

QByteArray TRODispatcher::ErrorResponse(const Exception &error) const {
    return ExceptionAnswer(error, FLimits, TGUID(), QString(), QString(), QString());
}

QByteArray TRODispatcher::Dispatch(const QByteArray &request, TROServerSession &session) {
    QElapsedTimer timer;
    timer.start();
    TRODispatchLogEntry log;
    log.Peer = session.Peer;
    log.RequestSize = request.size();

    auto *req = NewInterfaced<TROBinMessage>();
    TInterfacePtr<IROMessage> holdRequest(req);
    auto *resp = NewInterfaced<TROBinMessage>();
    TInterfacePtr<IROMessage> holdResponse(resp);
    req->Limits() = FLimits;
    resp->Limits() = FLimits;

    QByteArray answer;
    std::unique_ptr<Exception> failure;
    try {
        req->Envelopes() = FEnvelopes;
        resp->SetUseCompression(FUseCompression);
        req->Load(request);
        if (req->MessageKind() != TROMessageKind::Request)
            throw EROException(QString::fromLatin1(ROMessages::InvalidBinaryHeader));
        if (FEnvelopeRequired && !req->ReceivedEnvelope())
            throw EROException(QStringLiteral("Message envelope isn't found: the server accepts "
                                              "enveloped messages only"));
        resp->AnswerInKind(*req);
        log.LibraryName = req->LibraryName();
        log.ServiceName = req->InterfaceName();
        log.OperationName = req->MessageName();
        session.ClientID = req->ClientID();
        resp->SetClientID(req->ClientID());

        const TROOperationHandler own =
            FOperations.value(log.ServiceName.toLower() + QLatin1Char('/') + log.OperationName);
        const TROServiceFactory service = own ? nullptr : FindService(log.ServiceName);
        const TROInvokerFactory invokerFactory = own ? nullptr : FindInvokerClass(log.ServiceName);
        TInterfacePtr<IInterface> implementation;
        if (service && invokerFactory)
            implementation = service(session);
        if (!implementation && !own)
            throw EROException(QStringLiteral("Unknown service \"%1\"").arg(log.ServiceName));
        std::unique_ptr<TROInvoker> invoker = own ? nullptr : invokerFactory();
        resp->InitializeResponseMessage(nullptr, log.LibraryName, log.ServiceName,
                                        log.OperationName + QStringLiteral("Response"));
        TROInvokeContext context(*req, *resp, implementation.get(), session);
        if (own)
            own(context);
        else if (!invoker->Invoke(context))
            throw EROException(QStringLiteral("Unknown operation \"%1\" of service \"%2\"")
                                   .arg(log.OperationName, log.ServiceName));
        resp->Finalize();
        answer = resp->ToBytes();
        if (answer.size() > FLimits.MaxMessageSize)
            throw EROException(QStringLiteral("The answer of %1 bytes exceeds the limit of %2")
                                   .arg(answer.size())
                                   .arg(FLimits.MaxMessageSize));
    } catch (const Exception &e) {
        failure = e.Clone();
    } catch (const std::bad_alloc &) {
        failure = std::make_unique<EROException>(QStringLiteral("Out of memory"));
    } catch (const std::exception &e) {
        failure = std::make_unique<Exception>(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        failure = std::make_unique<Exception>(QStringLiteral("Unknown error"));
    }
    if (failure) {
        log.ErrorClass = failure->ClassName();
        log.ErrorMessage = failure->Message();
        try {
            answer = ExceptionAnswer(*failure, FLimits, req->ClientID(), log.LibraryName,
                                     log.ServiceName, log.OperationName, req, FUseCompression);
        } catch (...) {
            answer.clear(); // the connection is dropped: nothing else can be said
        }
    }
    log.ResponseSize = answer.size();
    log.Milliseconds = double(timer.nsecsElapsed()) / 1e6;
    if (OnLog)
        OnLog(log);
    return answer;
}
