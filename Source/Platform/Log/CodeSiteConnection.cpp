/*
 * Carries encoded log entries to a viewer over TCP without making the logging caller wait for the
 * network. Post encodes an entry on the caller's thread, queues it under the mutex and wakes one
 * worker, whose loop in Run connects, takes entries off in batches and writes them with the mutex
 * released. TState holds what both sides share; the socket itself belongs to Run alone. Stop ends
 * the loop, and the destructor sets it and joins the worker before the state goes away.
 */
#include "Log/CodeSiteConnection.h"

#include "Log/CodeSiteMessage.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <cerrno>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using TClock = std::chrono::steady_clock;

constexpr int kPollSliceMs = 100;
constexpr int kConnectTimeoutMs = 3000;
constexpr qsizetype kBatchBytes = 256 * 1024;
constexpr int kCloseFlushMs = 500;

// Waits for the socket in short slices, so that a stop request is seen within one.
bool WaitFor(int Fd, short Events, int TimeoutMs, const std::atomic<bool> &Stop) {
    // Counts slices, not elapsed time: a limit of 3000 allows 30 polls of 100 ms, and a poll cut
    // short by a signal uses up a full slice. A negative limit waits until the socket is ready,
    // poll fails or Stop is set.
    for (int Waited = 0; !Stop.load(); Waited += kPollSliceMs) {
        if (TimeoutMs >= 0 && Waited >= TimeoutMs)
            return false;
        pollfd Poll{Fd, Events, 0};
        const int Ready = ::poll(&Poll, 1, kPollSliceMs);
        // Also true when poll reports an error or hang-up, so the caller has to find out from the
        // socket itself what happened.
        if (Ready > 0)
            return true;
        if (Ready < 0 && errno != EINTR)
            return false;
    }
    return false;
}

// Tries each address the host resolves to, in order, until one accepts. Returns a non-blocking
// socket that the caller must close, or -1.
int ConnectTo(const QString &Host, quint16 Port, const std::atomic<bool> &Stop) {
    addrinfo Hints{};
    Hints.ai_family = AF_UNSPEC;
    Hints.ai_socktype = SOCK_STREAM;
    addrinfo *Found = nullptr;
    if (::getaddrinfo(Host.toUtf8().constData(), QByteArray::number(Port).constData(), &Hints,
                      &Found) != 0)
        return -1;
    int Result = -1;
    for (addrinfo *Each = Found; Each && Result < 0 && !Stop.load(); Each = Each->ai_next) {
        const int Fd =
            ::socket(Each->ai_family, Each->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (Fd < 0)
            continue;
        bool Ok = ::connect(Fd, Each->ai_addr, Each->ai_addrlen) == 0;
        // A non-blocking connect normally reports EINPROGRESS; the socket turns writable when the
        // attempt has ended, well or badly, and SO_ERROR tells which.
        if (!Ok && errno == EINPROGRESS && WaitFor(Fd, POLLOUT, kConnectTimeoutMs, Stop)) {
            int Error = 0;
            socklen_t Size = sizeof Error;
            Ok = ::getsockopt(Fd, SOL_SOCKET, SO_ERROR, &Error, &Size) == 0 && Error == 0;
        }
        if (Ok)
            Result = Fd;
        else
            ::close(Fd);
    }
    ::freeaddrinfo(Found);
    return Result;
}

bool SendAll(int Fd, const QByteArray &Bytes, const std::atomic<bool> &Stop) {
    const char *Data = Bytes.constData();
    qsizetype Left = Bytes.size();
    while (Left > 0) {
        // MSG_NOSIGNAL turns a connection closed by the viewer into an error return; otherwise
        // SIGPIPE would by default end the whole program.
        const ssize_t Sent = ::send(Fd, Data, size_t(Left), MSG_NOSIGNAL);
        if (Sent > 0) {
            Data += Sent;
            Left -= Sent;
        } else if (Sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A viewer that has stopped reading holds this thread, never the logging callers.
            if (!WaitFor(Fd, POLLOUT, -1, Stop))
                return false;
        } else if (Sent < 0 && errno == EINTR) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

// Everything but Stop and Worker is read and written under Mutex. Cond serves both the worker
// waiting for entries and callers waiting in Flush, hence notify_all throughout.
struct TCodeSiteConnection::TState {
    std::mutex Mutex;
    std::condition_variable Cond;
    std::deque<QByteArray> Queue;
    qint64 QueueBytes = 0;
    // Entries taken off Queue whose write has not finished; Pending and Flush count them as still
    // outstanding.
    int InFlight = 0;
    int MaxCount = 10000;
    qint64 MaxBytes = 8 * 1024 * 1024;
    int RetryMs = 2000;
    qint64 Dropped = 0;
    bool Connected = false;
    // Atomic because the socket helpers read it without holding Mutex.
    std::atomic<bool> Stop{false};
    std::thread Worker;
};

TCodeSiteConnection::TCodeSiteConnection(const QString &Host, quint16 Port)
    : FHost(Host)
    , FPort(Port)
    , FState(std::make_unique<TState>()) {}

TCodeSiteConnection::~TCodeSiteConnection() {
    // Flushing is worthwhile only with a viewer attached; with an absent one, queued entries would
    // hold up the destructor for the full 500 ms.
    if (Connected())
        Flush(kCloseFlushMs);
    {
        std::lock_guard Lock(FState->Mutex);
        // Set under the mutex so that the worker cannot miss it between testing its wait condition
        // and going to sleep.
        FState->Stop = true;
    }
    FState->Cond.notify_all();
    if (FState->Worker.joinable())
        FState->Worker.join();
}

void TCodeSiteConnection::Post(const TCodeSiteMessage &Msg) {
    QByteArray Frame = CodeSiteEncodeMessage(Msg);
    TState &S = *FState;
    {
        std::lock_guard Lock(S.Mutex);
        if (S.Stop)
            return;
        // The size has to be taken before the frame is moved into the queue.
        S.QueueBytes += Frame.size();
        S.Queue.push_back(std::move(Frame));
        // Drops from the front until both bounds hold, but keeps the newest entry even if it alone
        // exceeds MaxBytes. With 10000 entries queued, the next one pushes out exactly one, unless
        // the byte bound asks for more.
        while (S.Queue.size() > 1 &&
               (int(S.Queue.size()) > S.MaxCount || S.QueueBytes > S.MaxBytes)) {
            S.QueueBytes -= S.Queue.front().size();
            S.Queue.pop_front();
            ++S.Dropped;
        }
        // Started under the mutex, so two threads posting first at the same time cannot start two
        // workers.
        if (!S.Worker.joinable())
            S.Worker = std::thread([this] { Run(); });
    }
    S.Cond.notify_all();
}

// New bounds take effect at the next Post; nothing is dropped here.
void TCodeSiteConnection::SetMaxQueue(int Count, qint64 Bytes) {
    std::lock_guard Lock(FState->Mutex);
    FState->MaxCount = std::max(Count, 1);
    FState->MaxBytes = std::max<qint64>(Bytes, 1);
}

int TCodeSiteConnection::MaxQueueCount() const {
    std::lock_guard Lock(FState->Mutex);
    return FState->MaxCount;
}

qint64 TCodeSiteConnection::MaxQueueBytes() const {
    std::lock_guard Lock(FState->Mutex);
    return FState->MaxBytes;
}

void TCodeSiteConnection::SetRetryInterval(int Ms) {
    {
        std::lock_guard Lock(FState->Mutex);
        FState->RetryMs = std::max(Ms, 1);
    }
    FState->Cond.notify_all();
}

int TCodeSiteConnection::Pending() const {
    std::lock_guard Lock(FState->Mutex);
    return int(FState->Queue.size()) + FState->InFlight;
}

qint64 TCodeSiteConnection::Dropped() const {
    std::lock_guard Lock(FState->Mutex);
    return FState->Dropped;
}

bool TCodeSiteConnection::Connected() const {
    std::lock_guard Lock(FState->Mutex);
    return FState->Connected;
}

bool TCodeSiteConnection::Flush(int Ms) {
    std::unique_lock Lock(FState->Mutex);
    // An empty queue is not enough, since Run empties it before the batch is written.
    return FState->Cond.wait_for(Lock, std::chrono::milliseconds(Ms),
                                 [this] { return FState->Queue.empty() && FState->InFlight == 0; });
}

void TCodeSiteConnection::Run() {
    TState &S = *FState;
    int Fd = -1;
    // The clock's epoch, so the first attempt is not delayed.
    TClock::time_point NextTry{};
    QByteArray Batch;
    std::unique_lock Lock(S.Mutex);
    while (!S.Stop) {
        // With nothing queued the worker sleeps here, so no connection is attempted before there
        // is an entry to send.
        if (S.Queue.empty()) {
            S.Cond.wait(Lock, [&] { return S.Stop || !S.Queue.empty(); });
            continue;
        }
        if (Fd < 0) {
            if (TClock::now() < NextTry) {
                // Only Stop ends this wait early; entries posted meanwhile just queue up.
                S.Cond.wait_until(Lock, NextTry, [&] { return S.Stop.load(); });
                continue;
            }
            // Released because connecting can take seconds, during which Post must go on working.
            // Post leaves at least one entry in the queue, so the batch below is not empty.
            Lock.unlock();
            Fd = ConnectTo(FHost, FPort, S.Stop);
            Lock.lock();
            S.Connected = Fd >= 0;
            if (Fd < 0) {
                NextTry = TClock::now() + std::chrono::milliseconds(S.RetryMs);
                continue;
            }
        }
        Batch.clear();
        // The size is tested before appending, so a batch may pass the limit by its last entry:
        // 255 KiB plus a 10 KiB entry goes out as 265 KiB. An entry larger than the limit
        // therefore still gets sent.
        while (!S.Queue.empty() && Batch.size() < kBatchBytes) {
            Batch.append(S.Queue.front());
            S.QueueBytes -= S.Queue.front().size();
            S.Queue.pop_front();
            ++S.InFlight;
        }
        Lock.unlock();
        const bool Sent = SendAll(Fd, Batch, S.Stop);
        Lock.lock();
        if (!Sent) {
            ::close(Fd);
            Fd = -1;
            S.Connected = false;
            // The whole batch counts as lost, even if part of it was written, and is not sent
            // again. The queue holds whole frames only, so the next connection begins at the start
            // of an entry.
            S.Dropped += S.InFlight;
            NextTry = TClock::now() + std::chrono::milliseconds(S.RetryMs);
        }
        S.InFlight = 0;
        S.Cond.notify_all();
    }
    if (Fd >= 0)
        ::close(Fd);
    S.Connected = false;
}
