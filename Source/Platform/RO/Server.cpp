/*
 * Answers binary request messages with the service code registered for them, and supplies the
 * threads such work can run on. Dispatch loads a request under the message and key limits, finds
 * an operation handler or a service with its invoker, runs it, and returns either the response or
 * an exception message. Handlers and factories come from the dispatcher's own tables, with a
 * process-wide service table behind them, and names are matched in lower case except for
 * operations. The worker pool is separate from this: it queues work by lane, runs one piece of a
 * lane at a time, and shares its threads out between addresses.
 */
#include "RO/Server.h"

#include "RO/Exceptions.h"
#include "RO/Message.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <QDeadlineTimer>
#include <QWaitCondition>

#include <algorithm>
#include <deque>
#include <new>
#include <utility>
#include <vector>

namespace {

struct TServiceRegistry {
    QMutex Lock;
    QHash<QString, TROServiceFactory> Map; // by lower-case service name
};

TServiceRegistry &Services() {
    static TServiceRegistry registry;
    return registry;
}

} // namespace

// The three names are read from the request at this moment, so it must be loaded before the
// context is made. The implementation is null when the dispatcher runs an operation handler of its
// own.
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

void RegisterServiceImplementation(const QString &serviceName, TROServiceFactory factory) {
    TServiceRegistry &r = Services();
    QMutexLocker lock(&r.Lock);
    const QString key = serviceName.toLower();
    // A second registration raises even when the factory is the same one, and the first stays in
    // force.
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
    // If this raises for a name already taken, the registrar is never constructed and its
    // destructor does not run, so the earlier owner's registration is not removed.
    RegisterServiceImplementation(serviceName, std::move(factory));
}

TROServiceRegistrar::~TROServiceRegistrar() {
    UnregisterServiceImplementation(FServiceName);
}

QString ROEscapeLogText(const QString &text, bool doubleBackslashes) {
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' && doubleBackslashes)
            result += QStringLiteral("\\\\");
        else if (u == u'\n')
            result += QStringLiteral("\\n");
        else if (u == u'\r')
            result += QStringLiteral("\\r");
        else if (u == u'\t')
            result += QStringLiteral("\\t");
        else if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
                 c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            result += u < 0x100 ? QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'))
                                : QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
        else
            result += c;
    }
    return result;
}

QString TRODispatchLogEntry::ToString() const {
    // With no peer, a finished call reads like "- KVTestLib/FooSvc.Echo ok (1.5 ms, 120/80
    // bytes)". A request that failed before its names were known shows a dash for the call as
    // well.
    QString call = ServiceName.isEmpty() && OperationName.isEmpty()
                       ? QStringLiteral("-")
                       : QStringLiteral("%1.%2").arg(ROEscapeLogText(ServiceName),
                                                     ROEscapeLogText(OperationName));
    if (!LibraryName.isEmpty())
        call.prepend(ROEscapeLogText(LibraryName) + QLatin1Char('/'));
    // An error goes ahead of a refusal: when both are set, only the error is shown.
    const QString outcome =
        !ErrorClass.isEmpty()
            ? QStringLiteral("failed %1: %2")
                  .arg(ROEscapeLogText(ErrorClass), ROEscapeLogText(ErrorMessage))
        : Refusal.isEmpty() ? QStringLiteral("ok")
                            : QStringLiteral("refused: %1").arg(ROEscapeLogText(Refusal));
    return QStringLiteral("%1 %2 %3 (%4 ms, %5/%6 bytes)")
        .arg(Peer.isEmpty() ? QStringLiteral("-") : ROEscapeLogText(Peer), call, outcome)
        .arg(Milliseconds, 0, 'f', 1)
        .arg(RequestSize)
        .arg(ResponseSize);
}

TRODispatcher::TRODispatcher() = default;
TRODispatcher::~TRODispatcher() = default;

void TRODispatcher::RegisterService(const QString &serviceName, TROServiceFactory factory) {
    QWriteLocker lock(&FLock);
    // Unlike the process-wide table, this one replaces an earlier factory without raising, and
    // FindService looks here first.
    FServices.insert(serviceName.toLower(), std::move(factory));
}

void TRODispatcher::RegisterOperation(const QString &serviceName, const QString &operationName,
                                      TROOperationHandler handler) {
    QWriteLocker lock(&FLock);
    // Only the service part is folded: FooSvc and Echo give the key foosvc/Echo, so a request for
    // echo does not find it.
    FOperations.insert(serviceName.toLower() + QLatin1Char('/') + operationName,
                       std::move(handler));
}

void TRODispatcher::RegisterInvokers(const TROInvokerTable &invokers) {
    QWriteLocker lock(&FLock);
    for (int i = 0; i < invokers.Count; ++i) {
        const TROInvokerRow &row = invokers.Rows[i];
        const QString key = row.ServiceName.toString().toLower();
        // The index operator makes a missing entry, which then counts as not from a contract. A
        // contract row replaces an invoker set by RegisterInvoker, but raises over a different
        // contract row; rows already handled by then stay registered.
        TInvokerEntry &entry = FInvokers[key];
        if (entry.FromContract && entry.Factory != row.Factory)
            throw EROException(QStringLiteral("An invoker for %1 is already registered")
                                   .arg(row.ServiceName.toString()));
        entry = {row.Factory, true};
    }
}

void TRODispatcher::RegisterInvoker(const QString &serviceName, TROInvokerFactory factory) {
    QWriteLocker lock(&FLock);
    TInvokerEntry &entry = FInvokers[serviceName.toLower()];
    // A contract's invoker is kept and this call does nothing, whichever came first. Between two
    // calls of this method the later one wins.
    if (!entry.FromContract)
        entry = {factory, false};
}

TROInvokerFactory TRODispatcher::FindInvoker(const QString &serviceName) const {
    QReadLocker lock(&FLock);
    return FInvokers.value(serviceName.toLower()).Factory;
}

TROOperationHandler TRODispatcher::FindOperation(const QString &serviceName,
                                                 const QString &operationName) const {
    QReadLocker lock(&FLock);
    // The handler is returned by value, so it runs after the lock is released and may itself
    // register things here.
    return FOperations.value(serviceName.toLower() + QLatin1Char('/') + operationName);
}

TROServiceFactory TRODispatcher::FindService(const QString &serviceName) const {
    const QString key = serviceName.toLower();
    {
        // The inner block releases this lock before the process-wide one is taken, so the two are
        // never held together and cannot deadlock against each other.
        QReadLocker lock(&FLock);
        auto it = FServices.constFind(key);
        if (it != FServices.constEnd())
            return it.value();
    }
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
    // This reference owns the message; the plain pointer beside it is kept for the members that
    // IROMessage does not offer.
    TInterfacePtr<IROMessage> hold(message);
    message->Limits() = limits;
    message->SetUseCompression(useCompression);
    if (request)
        message->AnswerInKind(*request);
    message->SetClientID(clientID);
    // Echo gives EchoResponse. An empty name stays empty, so an error raised before the operation
    // was known does not claim to answer one called Response.
    const QString responseName =
        operationName.isEmpty() ? QString() : operationName + QStringLiteral("Response");
    try {
        message->InitializeExceptionMessage(nullptr, libraryName, serviceName, responseName, error);
    } catch (...) {
        // The fallback is a plain EROException with at most the first 4096 characters of the text.
        // If this raises too, the exception goes to the caller, and Dispatch then returns no
        // bytes.
        message->InitializeExceptionMessage(nullptr, QString(), QString(), QString(),
                                            EROException(error.Message().left(4096)));
    }
    message->Finalize();
    return message->ToBytes();
}

} // namespace

QByteArray TRODispatcher::ErrorResponse(const Exception &error) const {
    // No request is at hand here, so the client identifier is a default one, the names are empty,
    // and no request's form is followed.
    return ExceptionAnswer(error, FLimits, TGUID(), QString(), QString(), QString());
}

void TRODispatcher::SetEnvelopeKeysPerAddress(int burst, int intervalMs) {
    QMutexLocker lock(&FKeyLock);
    // Zero or less turns the limit per address off, because Dispatch then passes no shared check.
    // The interval is at least 1, as refilling divides by it. Buckets filled under the old burst
    // are discarded.
    FKeyBurst = std::max(0, burst);
    FKeyIntervalMs = std::max(1, intervalMs);
    FKeyBuckets.clear();
}

// Takes one key from the address's bucket, which refills by one key per interval up to the burst.
// With a burst of 3 and an interval of 1000 ms, three keys at once empty it and a fourth is
// refused; 1500 ms later it holds 1.5, so one is granted and 0.5 remains.
bool TRODispatcher::SpendAddressKey(const QString &address) {
    static const QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    const qint64 now = clock.elapsed();
    QMutexLocker lock(&FKeyLock);
    const auto refill = [&](TKeyBucket &bucket) {
        bucket.Keys = std::min<double>(FKeyBurst, bucket.Keys + double(now - bucket.At) /
                                                                    FKeyIntervalMs);
        bucket.At = now;
    };
    // Addresses that have their whole burst again are as good as unknown.
    if (FKeyBuckets.size() > 4096)
        for (auto it = FKeyBuckets.begin(); it != FKeyBuckets.end();) {
            refill(*it);
            it = it->Keys >= FKeyBurst ? FKeyBuckets.erase(it) : std::next(it);
        }
    auto it = FKeyBuckets.find(address);
    if (it == FKeyBuckets.end())
        it = FKeyBuckets.insert(address, TKeyBucket{double(FKeyBurst), now});
    // For a bucket made just now this changes nothing, since no time has passed and it is already
    // full.
    refill(*it);
    // A refusal costs nothing: the fraction stays, and the address gets its next key as soon as
    // the bucket reaches 1.
    if (it->Keys < 1)
        return false;
    it->Keys -= 1;
    return true;
}

QByteArray TRODispatcher::Dispatch(const QByteArray &request, TROServerSession &session) {
    QElapsedTimer timer;
    timer.start();
    TRODispatchLogEntry log;
    log.Peer = session.Peer;
    log.RequestSize = request.size();

    // Both messages are made outside the try block, because the failure path below still reads the
    // client identifier and the form of the answer from the request.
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
        // A negative count marks a session that has not had its allowance yet. It is filled once;
        // a session that has spent down to 0 is not filled again.
        if (session.EnvelopeKeysLeft < 0 && FEnvelopeKeysPerConnection > 0)
            session.EnvelopeKeysLeft = FEnvelopeKeysPerConnection;
        {
            std::function<bool()> shared;
            if (FKeyBurst > 0)
                shared = [this, &session] { return SpendAddressKey(session.Address); };
            // The budget lives only in this block, so it covers the loading of the request and
            // nothing after it. The shared check stays empty when the limit per address is off.
            TROEnvelopeKeyBudget budget(session.EnvelopeKeysLeft, std::move(shared));
            try {
                req->Load(request);
            } catch (const Exception &) {
                // Said as such to the client and the log, not as the unreadable message it
                // looks: an enveloped request on a connection or from an address without keys
                // left.
                constexpr int FlagsOffset = 6;
                // The size is tested first because the flags byte is at index 6: a request of 6
                // bytes has none, and at() must not be called for it.
                const bool enveloped = request.size() > FlagsOffset &&
                                       (quint8(request.at(FlagsOffset)) & romfEnveloped);
                if (enveloped && budget.SharedRefused())
                    throw EROException(QStringLiteral("Message envelope refused: the workstation "
                                                      "has sent too many new keys; try again "
                                                      "later"));
                if (enveloped && session.EnvelopeKeysLeft == 0)
                    throw EROException(QStringLiteral("Message envelope refused: the connection "
                                                      "has sent too many new keys"));
                // Rethrows the original exception with its own class and text, for requests that
                // failed for some other reason.
                throw;
            }
        }
        if (req->MessageKind() != TROMessageKind::Request)
            throw EROException(QString::fromLatin1(ROMessages::InvalidBinaryHeader));
        // This can be checked only after loading, which is when it is known whether the request
        // came in an envelope.
        if (FEnvelopeRequired && !req->ReceivedEnvelope())
            throw EROException(QStringLiteral("Message envelope isn't found: the server accepts "
                                              "enveloped messages only"));
        resp->AnswerInKind(*req);
        // The names are stored before any lookup, so an unknown service or operation is still
        // logged by name and the exception answer can carry them.
        log.LibraryName = req->LibraryName();
        log.ServiceName = req->InterfaceName();
        log.OperationName = req->MessageName();
        session.ClientID = req->ClientID();
        resp->SetClientID(req->ClientID());

        // An operation handler goes first and makes the service lookup unnecessary, so it works
        // even for a service that has no implementation.
        const TROOperationHandler own = FindOperation(log.ServiceName, log.OperationName);
        const TROServiceFactory service = own ? nullptr : FindService(log.ServiceName);
        const TROInvokerFactory invokerFactory = own ? nullptr : FindInvoker(log.ServiceName);
        TInterfacePtr<IInterface> implementation;
        // The service factory is called only when there is also an invoker to drive what it makes.
        // If either is missing, or the factory returns nothing, the service counts as unknown.
        if (service && invokerFactory)
            implementation = service(session);
        if (!implementation && !own)
            throw EROException(QStringLiteral("Unknown service \"%1\"").arg(log.ServiceName));
        // The invoker factory cannot be null here: without a handler of its own, the code gets
        // this far only with an implementation, and that needed both factories.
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
        // An answer of exactly the limit passes. A larger one raises inside the try block, so the
        // exception message replaces it and the client learns the reason.
        if (answer.size() > FLimits.MaxMessageSize)
            throw EROException(QStringLiteral("The answer of %1 bytes exceeds the limit of %2")
                                   .arg(answer.size())
                                   .arg(FLimits.MaxMessageSize));
    } catch (const Exception &e) {
        // The caught object ends with this handler, so a copy is kept for the log and the answer.
        // Memory errors need their handler ahead of the one for std::exception, which would catch
        // them too.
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
    // Taking the text also clears it in the session, so a refusal is logged once and not again
    // with the next request.
    log.Refusal = std::exchange(session.Refusal, QString());
    try {
        // Both callbacks run for failed calls as well, after the answer is complete; the log entry
        // already has its final size and time.
        if (OnLog)
            OnLog(log);
        if (OnCallEnd)
            OnCallEnd(session);
    } catch (...) {
        // What happens after the answer is made cannot take it back.
    }
    return answer;
}

// -- the worker pool --------------------------------------------------------------------------

struct TROWorkerPool::Private {
    // A queue whose work runs in order, one piece at a time. It is in Lanes from its first piece
    // of work until it runs dry, and in Waiting only while it has work and none of it is running,
    // so it is never there twice.
    struct TLane {
        QByteArray Key;
        QString Address;
        std::deque<std::function<void()>> Work;
        bool Running = false;
    };
    using TLanePtr = std::shared_ptr<TLane>;

    // Guards the lanes, the counters and the thread list. Work and the two callbacks run without
    // it.
    QMutex Lock;
    QWaitCondition Ready;
    QHash<QByteArray, TLanePtr> Lanes;
    // Lanes with work and none of it running, in the order they became so.
    std::deque<TLanePtr> Waiting;
    // Holds only addresses with work running; an entry is removed when its count falls to 0, so
    // the map does not grow with every address seen.
    QHash<QString, int> RunningByAddress;
    int MaxPerAddress = 1;
    int BaseThreads = 1;
    int MaxThreads = 1;
    // Threads that run (not yet retired), of them those waiting for work, and those started
    // that have not yet looked for any.
    int Alive = 0;
    int Idle = 0;
    int Starting = 0;
    int NextNumber = 0;
    bool Stopping = false;
    std::vector<std::unique_ptr<QThread>> Threads;
    std::function<void()> Started;
    std::function<void()> Finished;

    // The waiting lane whose address runs the fewest pieces of work (the first of those), so
    // that a workstation with nothing running goes ahead of one that holds workers already;
    // null when every waiting address holds all it may.
    TLanePtr Take() {
        auto best = Waiting.end();
        // Starting at the cap shuts out addresses that have reached it. With a cap of 3 and
        // waiting lanes whose addresses run 3, 2, 1 and 1 pieces, the third lane is taken: the
        // fourth is not fewer.
        int fewest = MaxPerAddress;
        for (auto it = Waiting.begin(); it != Waiting.end(); ++it) {
            const int running = RunningByAddress.value((*it)->Address);
            if (running < fewest) {
                fewest = running;
                best = it;
                if (running == 0)
                    break;
            }
        }
        if (best == Waiting.end())
            return nullptr;
        TLanePtr lane = *best;
        Waiting.erase(best);
        return lane;
    }

    // Under Lock: whether the lane's address may take a worker now.
    bool MayRun(const TLanePtr &lane) const {
        return RunningByAddress.value(lane->Address) < MaxPerAddress;
    }

    // Under Lock: whether a waiting lane's address may take a worker now.
    bool Runnable() const {
        return std::any_of(Waiting.begin(), Waiting.end(),
                           [this](const TLanePtr &lane) { return MayRun(lane); });
    }

    // Under Lock: the waiting lanes a worker could take now. A woken worker stays counted as
    // idle until it has taken one, so each waiting lane needs a worker idle or starting.
    int RunnableCount() const {
        return int(std::count_if(Waiting.begin(), Waiting.end(),
                                 [this](const TLanePtr &lane) { return MayRun(lane); }));
    }

    // Under Lock: one more thread, while there are fewer than the most.
    void AddThread() {
        // Threads that retired are joined here (they have left Run).
        Threads.erase(std::remove_if(Threads.begin(), Threads.end(),
                                     [](const std::unique_ptr<QThread> &t) {
                                         // Only finished threads are joined, because the lock is
                                         // held here and a running worker may need it before it
                                         // can end.
                                         if (!t->isFinished())
                                             return false;
                                         t->wait();
                                         return true;
                                     }),
                      Threads.end());
        // Counted before the thread runs, so that a Submit arriving in the meantime sees help on
        // its way and does not start another thread for the same lane.
        ++Alive;
        ++Starting;
        Threads.emplace_back(QThread::create([this] { Run(); }));
        Threads.back()->setObjectName(QStringLiteral("RO worker %1").arg(++NextNumber));
        Threads.back()->start();
    }

    void Run() {
        // Runs on the new thread itself and before the lock is taken, so a slow start does not
        // hold up the other workers.
        if (Started)
            Started();
        QMutexLocker lock(&Lock);
        --Starting;
        while (!Stopping) {
            TLanePtr lane = Take();
            if (!lane) {
                ++Idle;
                // Waiting releases the lock and takes it again before returning. The result is
                // false only when the time ran out, which is what allows a thread to retire.
                const bool woken = Ready.wait(&Lock, QDeadlineTimer(RetireAfterMs));
                --Idle;
                // A thread beyond the base one goes once nothing needed it for a while.
                if (!woken && Alive > BaseThreads && !Runnable())
                    break;
                // Being woken promises nothing, as another worker may have taken the lane already;
                // the loop checks for a stop and looks again.
                continue;
            }
            lane->Running = true;
            ++RunningByAddress[lane->Address];
            // The work is moved out under the lock because Submit may add to the same queue while
            // it runs.
            std::function<void()> work = std::move(lane->Work.front());
            lane->Work.pop_front();
            lock.unlock();
            try {
                // An exception ends here, so the counts below are always put right and the lane
                // does not stay marked as running.
                work();
            } catch (...) {
            }
            work = nullptr; // what it holds goes outside the lock
            lock.relock();
            lane->Running = false;
            if (--RunningByAddress[lane->Address] <= 0)
                RunningByAddress.remove(lane->Address);
            // A lane with more work goes to the back of the queue, so lanes take turns. After Stop
            // the queue is empty, and removing a key that is already gone does no harm.
            if (!lane->Work.empty())
                Waiting.push_back(lane);
            else
                Lanes.remove(lane->Key);
            // The address may take a worker again: whoever waits for it looks.
            Ready.wakeAll();
        }
        // The lock has been held since the decision to retire, so two idle threads cannot both
        // count the same surplus and take the pool below its base size.
        --Alive;
        lock.unlock();
        if (Finished)
            Finished();
    }

    static constexpr int RetireAfterMs = 30000;
};

TROWorkerPool::TROWorkerPool(int threads, std::function<void()> started,
                             std::function<void()> finished, int maxThreads)
    : d(std::make_unique<Private>()) {
    threads = std::max(1, threads);
    d->BaseThreads = threads;
    d->MaxThreads = std::max(threads, maxThreads);
    // One address may hold all base workers but one: 4 threads give a cap of 3, while 1 or 2
    // threads give 1. The cap follows the base size, not the maximum.
    d->MaxPerAddress = std::max(1, threads - 1);
    d->Started = std::move(started);
    d->Finished = std::move(finished);
    QMutexLocker lock(&d->Lock);
    for (int i = 0; i < threads; ++i)
        d->AddThread();
}

TROWorkerPool::~TROWorkerPool() {
    Stop();
}

int TROWorkerPool::ThreadCount() const {
    QMutexLocker lock(&d->Lock);
    return d->Alive;
}

void TROWorkerPool::Submit(const QByteArray &lane, const QString &address,
                           std::function<void()> work) {
    QMutexLocker lock(&d->Lock);
    if (d->Stopping)
        return;
    // A lane that exists keeps the address it was created with; the address passed here counts
    // only when the lane is new or has run dry and been removed.
    Private::TLanePtr &entry = d->Lanes[lane];
    if (!entry) {
        entry = std::make_shared<Private::TLane>();
        entry->Key = lane;
        entry->Address = address;
    }
    entry->Work.push_back(std::move(work));
    // A size of 1 means the queue was empty before this call. With 2 or more the lane is already
    // waiting, and a running lane is put back by its worker, so adding it in either case would
    // list it twice.
    if (!entry->Running && entry->Work.size() == 1) {
        d->Waiting.push_back(entry);
        // More lanes to run than workers free for them: one more, so that this workstation
        // need not wait for the others' work.
        // (Counted last: at the most workers, as under load, the waiting lanes are not walked.)
        if (d->Alive < d->MaxThreads && d->MayRun(entry) &&
            d->Idle + d->Starting < d->RunnableCount())
            d->AddThread();
        if (d->Idle > 0)
            d->Ready.wakeOne();
    }
}

// Work in progress is finished, work still queued is dropped, and the call waits for the workers
// to end.
void TROWorkerPool::Stop() {
    std::deque<Private::TLanePtr> dropped;
    {
        QMutexLocker lock(&d->Lock);
        // A repeated call, such as the destructor's after an explicit Stop, finds the threads
        // taken and has nothing left to do.
        if (d->Stopping && d->Threads.empty())
            return;
        d->Stopping = true;
        dropped.swap(d->Waiting);
        // Running lanes are not in Waiting, so the swap above misses what is queued behind their
        // current work. The worker's own reference keeps such a lane alive after Lanes is cleared.
        for (const Private::TLanePtr &lane : std::as_const(d->Lanes))
            if (lane->Running)
                lane->Work.clear();
        d->Lanes.clear();
        // Idle workers would otherwise notice the stop only when their wait runs out.
        d->Ready.wakeAll();
    }
    // Dropped work lets go of what it holds here, outside the lock.
    dropped.clear();
    std::vector<std::unique_ptr<QThread>> threads;
    {
        QMutexLocker lock(&d->Lock);
        // The list is taken under the lock but joined without it, because each worker needs the
        // lock once more to leave Run.
        threads.swap(d->Threads);
    }
    for (const auto &thread : threads)
        thread->wait();
}
