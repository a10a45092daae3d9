/*
 * Splits a remote call in two: the invoking half builds a request in the proxy's message and hands
 * its bytes to a thread-pool worker, and the retrieving half loads the answer back into the
 * message for the caller to read. Both halves and the worker meet in a State held by shared_ptr,
 * where Busy admits one call, a mutex guards the texts and the answer, and Generation tells a
 * worker whether its call still counts. The worker stores the answer or the error, then raises
 * Answered, then sets the event; the retrieving half relies on that order.
 */
#include "RO/Async.h"

#include "RO/Channel.h"
#include "RO/Message.h"
#include "RTL/GUID.h"

#include <QMutex>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

KV_DEFINE_EXCEPTION(EROAsyncBusy)

struct TROAsyncEvent::Private {
    mutable std::mutex Lock;
    mutable std::condition_variable Changed;
    bool Set = false;
};

TROAsyncEvent::TROAsyncEvent()
    : d(std::make_unique<Private>()) {}

TROAsyncEvent::~TROAsyncEvent() = default;

bool TROAsyncEvent::Signaled() const {
    std::lock_guard lock(d->Lock);
    return d->Set;
}

bool TROAsyncEvent::WaitFor(int timeOut) const {
    std::unique_lock lock(d->Lock);
    // A negative timeOut waits without limit. Otherwise wait_for returns the predicate's value, so
    // 0 just polls, and a spurious wake-up goes back to waiting for the time left.
    if (timeOut < 0) {
        d->Changed.wait(lock, [this] { return d->Set; });
        return true;
    }
    return d->Changed.wait_for(lock, std::chrono::milliseconds(timeOut), [this] { return d->Set; });
}

void TROAsyncEvent::SetEvent() {
    {
        std::lock_guard lock(d->Lock);
        d->Set = true;
    }
    // Notified after the lock is released, so a woken thread does not block on it at once.
    d->Changed.notify_all();
}

void TROAsyncEvent::ResetEvent() {
    std::lock_guard lock(d->Lock);
    d->Set = false;
}

struct TROAsyncProxy::State {
    // Busy and the answer are asked from other threads (a waiting thread polls them).
    std::atomic<bool> Busy = false;
    // Raised once Answer or Error is stored. It stays true after the answer is retrieved, until
    // the next invoke lowers it.
    std::atomic<bool> Answered = false;
    // Which call the worker answers: a late answer of an abandoned call is dropped.
    std::atomic<quint64> Generation = 0;
    TROAsyncEvent Event;
    // Guards the two texts, the answer and the error; the atomics above are read without it.
    mutable QMutex Lock;
    QString Pending;
    QString MessageID;
    QByteArray Answer;
    std::unique_ptr<Exception> Error;

    // Ends the call. MessageID, Answered and the event keep their values until the next invoke.
    // The mutex is not recursive, so a caller must not hold it here.
    void Clear() {
        QMutexLocker lock(&Lock);
        Pending.clear();
        Answer.clear();
        Error.reset();
        Busy = false;
    }
};

TROAsyncProxy::TROAsyncProxy(const TInterfacePtr<IROMessage> &message,
                             const TInterfacePtr<IROTransportChannel> &channel)
    : TROProxy(message, channel)
    , d(std::make_shared<State>()) {}

TROAsyncProxy::TROAsyncProxy(const TInterfacePtr<IROMessage> &message,
                             const TInterfacePtr<IROTransportChannel> &channel,
                             const QString &interfaceName)
    : TROProxy(message, channel, interfaceName)
    , d(std::make_shared<State>()) {}

// Does not wait for the worker: the shared state stays alive for it, and the changed generation
// makes it return without storing or signalling.
TROAsyncProxy::~TROAsyncProxy() {
    // A call still on its way finds nobody waiting.
    ++d->Generation;
}

bool TROAsyncProxy::Busy() const {
    return d->Busy;
}

QString TROAsyncProxy::MessageID() const {
    QMutexLocker lock(&d->Lock);
    return d->MessageID;
}

void TROAsyncProxy::SetMessageID(const QString &value) {
    QMutexLocker lock(&d->Lock);
    d->MessageID = value;
}

bool TROAsyncProxy::AnswerReceived() const {
    return d->Answered;
}

TROAsyncEvent &TROAsyncProxy::AnswerReceivedEvent() {
    return d->Event;
}

QString TROAsyncProxy::PendingOperation() const {
    QMutexLocker lock(&d->Lock);
    return d->Pending;
}

TROAsyncInvokeCall::TROAsyncInvokeCall(TROAsyncProxy &proxy, const QString &libraryName,
                                       const QString &operationName, bool hasParameters)
    : FProxy(proxy)
    , FHasParameters(hasParameters) {
    TROAsyncProxy::State &state = *proxy.d;
    // Tests and claims the proxy in one atomic step, so of two threads invoking at once only one
    // goes on. The refusal leaves the state alone, since it belongs to the call in progress.
    if (state.Busy.exchange(true))
        throw EROAsyncBusy(QStringLiteral("Cannot invoke %1: the proxy is busy with another call")
                               .arg(operationName));
    IROMessage *message = proxy.Message();
    if (!message || !proxy.TransportChannel()) {
        state.Clear();
        throw EROException(QStringLiteral("The proxy has no message or no channel"));
    }
    try {
        {
            QMutexLocker lock(&state.Lock);
            state.Pending = operationName;
            state.MessageID = TGUID::NewGuid().ToString();
            state.Answer.clear();
            state.Error.reset();
        }
        state.Answered = false;
        state.Event.ResetEvent();
        message->InitializeRequestMessage(proxy.TransportChannel(), libraryName,
                                          proxy.GetInterfaceName(), operationName);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the stream and the busy mark are
        // released here. A second error from FreeStream is swallowed to let the first one through.
        try {
            message->FreeStream();
        } catch (...) {
        }
        state.Clear();
        throw;
    }
}

TROAsyncInvokeCall::~TROAsyncInvokeCall() {
    // Clean-up must not raise over the exception that may be on its way to the caller.
    try {
        if (FDispatched && FHasParameters)
            FProxy.Message()->UnsetAttributes(FProxy.TransportChannel());
        FProxy.Message()->FreeStream();
    } catch (...) {
    }
    // After a dispatch the proxy has to stay busy until the answer is retrieved.
    if (!FDispatched)
        FProxy.d->Clear();
}

TROSerializer &TROAsyncInvokeCall::Serializer() {
    return FProxy.Message()->Serializer();
}

void TROAsyncInvokeCall::Dispatch() {
    // The call gets a connection of its own, so the channel's stays free for its owner.
    auto *own = dynamic_cast<TROTransportChannel *>(FProxy.TransportChannel());
    TInterfacePtr<TROTransportChannel> channel = own ? own->CreateCopy() : nullptr;
    if (!channel)
        throw EROException(QStringLiteral("The proxy's channel cannot carry asynchronous calls"));
    IROMessage *message = FProxy.Message();
    message->Finalize();
    // The worker gets these bytes and never touches the message or the proxy.
    const QByteArray request = message->ToBytes();
    const std::shared_ptr<TROAsyncProxy::State> state = FProxy.d;
    // Numbers this call for the worker to compare later. If this makes it 5 and the proxy's
    // destructor then makes it 6, the worker still holds 5 and drops its answer.
    const quint64 generation = ++state->Generation;
    QThreadPool::globalInstance()->start([state, generation, channel, request]() mutable {
        QByteArray answer;
        std::unique_ptr<Exception> error;
        // An exception must not leave a pool thread, so it is kept as an object for the retrieving
        // half to raise.
        try {
            answer = channel->DispatchBytes(request);
        } catch (const Exception &e) {
            error = e.Clone();
        } catch (const std::exception &e) {
            error = std::make_unique<EROException>(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            error = std::make_unique<EROException>(QStringLiteral("Unknown error"));
        }
        // The connection closes on the thread that opened it.
        channel.reset();
        if (state->Generation != generation)
            return;
        {
            QMutexLocker lock(&state->Lock);
            state->Answer = answer;
            state->Error = std::move(error);
        }
        // Raised after the store, so whoever sees it finds the answer, and before the event, so a
        // thread the event wakes reads true.
        state->Answered = true;
        state->Event.SetEvent();
    });
    // An exception anywhere above leaves this false, and the destructor then clears the proxy.
    FDispatched = true;
}

TROAsyncRetrieveCall::TROAsyncRetrieveCall(TROAsyncProxy &proxy, const QString &operationName)
    : FProxy(proxy) {
    TROAsyncProxy::State &state = *proxy.d;
    QByteArray answer;
    std::unique_ptr<Exception> error;
    {
        QMutexLocker lock(&state.Lock);
        // The checks come before anything is taken, so a refused retrieve can be tried again
        // later.
        if (state.Pending.isEmpty())
            throw EROException(
                QStringLiteral("Cannot retrieve %1: no call is pending").arg(operationName));
        if (state.Pending != operationName)
            throw EROException(QStringLiteral("Cannot retrieve %1: the pending call is %2")
                                   .arg(operationName, state.Pending));
        if (!state.Answered)
            throw EROException(QStringLiteral("Cannot retrieve %1: the answer has not arrived")
                                   .arg(operationName));
        answer = std::move(state.Answer);
        error = std::move(state.Error);
    }
    // The call is over whatever its answer says.
    state.Clear();
    IROMessage *message = proxy.Message();
    try {
        // A transport error is raised on the caller's thread, and no answer is parsed then.
        if (error)
            error->Throw();
        message->ReadFromBytes(answer);
        if (message->MessageKind() != TROMessageKind::Response)
            throw EROException(QString::fromLatin1(ROMessages::InvalidBinaryHeader));
    } catch (...) {
        try {
            message->FreeStream();
        } catch (...) {
        }
        throw;
    }
}

TROAsyncRetrieveCall::~TROAsyncRetrieveCall() {
    try {
        FProxy.Message()->FreeStream();
    } catch (...) {
    }
}

TROSerializer &TROAsyncRetrieveCall::Serializer() {
    return FProxy.Message()->Serializer();
}
