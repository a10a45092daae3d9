/*
 * Runs Execute on a thread of its own and ties that thread's life to its object. Start launches
 * Run, which wraps Execute, stores what it raises and marks the end. A self-freeing thread holds a
 * shared pointer to itself and is detached; any other is kept in FThread and joined by WaitFor,
 * BeforeDestruction or the destructor. The timer built on this loops in Execute, sleeping on an
 * event that FireNow and Kill set under FLock.
 */
#include "uZOLTThread.h"

#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QThread>

#include <chrono>
#include <cxxabi.h>
#include <future>
#include <pthread.h>
#include <typeinfo>

Q_LOGGING_CATEGORY(lcZOLTThread, "kelva.thread")

namespace {

// Falls back to the raw type name when demangling fails. The demangler allocates its result with
// malloc, hence the free, which accepts null.
QString DemangledName(const std::type_info &type) {
    int status = 0;
    char *name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const QString result = QString::fromLatin1(status == 0 && name ? name : type.name());
    std::free(name);
    return result;
}

} // namespace

TZOLTThread::TZOLTThread(bool CreateSuspended, const QString &AName, bool aFreeOnTerminate)
    : FName(AName)
    , FClassName(QStringLiteral("TZOLTThread"))
    , FCreateSuspended(CreateSuspended)
    , FFreeOnTerminate(aFreeOnTerminate) {}

// Does nothing when the thread was never started, frees itself or has been joined already, as
// FThread is not joinable then.
TZOLTThread::~TZOLTThread() {
    if (FThread.joinable()) {
        Terminate();
        // A thread cannot join itself, and destroying a std::thread that is still joinable ends
        // the program, so the object's own thread is detached instead.
        if (FThread.get_id() == std::this_thread::get_id())
            FThread.detach();
        else
            FThread.join();
    }
}

void TZOLTThread::BeforeDestruction() {
    if (!FThread.joinable() || FThread.get_id() == std::this_thread::get_id())
        return;
    Terminate();
    FThread.join();
}

// An error while stopping is logged rather than passed on, so the delete is still reached and
// nothing leaves the shared pointer's deleter.
void FreeZOLTThread(TZOLTThread *thread) {
    try {
        thread->BeforeDestruction();
    } catch (const Exception &e) {
        qCCritical(lcZOLTThread).noquote() << e.Message();
    }
    delete thread;
}

void TZOLTThread::AfterConstruction() {
    // Inside the constructor typeid would name only the base class, so the real class is looked up
    // once construction is complete.
    FClassName = DemangledName(typeid(*this));
    if (!FCreateSuspended)
        Start();
}

void TZOLTThread::SetFreeOnTerminate(bool value) {
    if (FStarted)
        throw Exception(QStringLiteral("FreeOnTerminate cannot change once the thread runs"));
    FFreeOnTerminate = value;
}

void TZOLTThread::Start() {
    if (FStarted)
        throw Exception(QStringLiteral("Thread %1 has been started already").arg(FName));
    FClassName = DemangledName(typeid(*this));
    if (FFreeOnTerminate) {
        // The reference taken here keeps the object alive while it runs, even if the owner lets go
        // first. FThread stays empty in this branch, so the destruction code finds nothing to
        // join.
        std::shared_ptr<TZOLTThread> self = weak_from_this().lock();
        if (!self)
            throw Exception(QStringLiteral("A thread that frees itself must be made by "
                                           "NewZOLTThread"));
        FStarted = true;
        std::thread([self]() mutable {
            self->Run();
            // If this was the last reference, the object is deleted here, on its own thread, so no
            // member may be touched afterwards.
            self.reset();
        }).detach();
    } else {
        FStarted = true;
        FThread = std::thread([this] { Run(); });
    }
}

// An exception that left a std::thread's function would end the whole process, so all are caught
// and kept in FFatalException.
void TZOLTThread::Run() {
    try {
        Execute();
    } catch (const Exception &e) {
        FFatalException = e.Clone();
    } catch (const std::exception &e) {
        FFatalException = std::make_unique<Exception>(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        FFatalException = std::make_unique<Exception>(QStringLiteral("Unknown error"));
    }
    if (FFatalException)
        qCWarning(lcZOLTThread).noquote()
            << "thread" << FName << "ended by" << FFatalException->ClassName()
            << FFatalException->Message();
    // Set last, so whoever sees Finished as true can also read FatalException.
    FFinished = true;
}

void TZOLTThread::WaitFor() {
    if (FFreeOnTerminate)
        throw Exception(QStringLiteral("Cannot wait for a thread that frees itself"));
    // Returns at once for a thread not yet started, and on a second call, since the first join
    // leaves FThread not joinable.
    if (!FThread.joinable())
        return;
    if (FThread.get_id() == std::this_thread::get_id())
        throw Exception(QStringLiteral("Thread %1 cannot wait for itself").arg(FName));
    FThread.join();
}

void TZOLTThread::Sleep(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(qMax(0, milliseconds)));
}

void TZOLTThread::Execute() {
    SetName(FName);
}

void TZOLTThread::Synchronize(const std::function<void()> &method) {
    QCoreApplication *app = QCoreApplication::instance();
    // Queuing the call from the main thread and then waiting would block the very loop that has to
    // run it.
    if (!app || QThread::currentThread() == app->thread()) {
        method();
        return;
    }
    // Nothing may unwind through the event loop: the error is carried back to this thread.
    // The promise is shared, as this thread may go on before the main thread has let go of it.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    // The method can be captured by reference because this function does not return before the
    // promise is fulfilled; get then raises again whatever the method raised.
    QMetaObject::invokeMethod(
        app,
        [done, &method] {
            try {
                method();
                done->set_value();
            } catch (...) {
                done->set_exception(std::current_exception());
            }
        },
        Qt::QueuedConnection);
    finished.get();
}

void TZOLTThread::SetName(const QString &AName) {
    if (AName.isEmpty())
        return;
    // Linux keeps 15 bytes of a thread's name; cut at a character, not inside one.
    QString name = AName;
    // The limit is in bytes, the chopping in characters: ten "é" take 20 bytes in UTF-8 and are
    // cut to seven, 14 bytes. Qt's object name below keeps the full text.
    while (name.toLocal8Bit().size() > 15)
        name.chop(1);
    pthread_setname_np(pthread_self(), name.toLocal8Bit().constData());
    QThread::currentThread()->setObjectName(AName);
}

// Passes false for freeing itself, so the thread stays joinable and WaitFor works on it.
TZOLTTimerThread::TZOLTTimerThread(quint32 IntervalInMS, bool CreateSuspended, const QString &AName,
                                   bool FireImmediate)
    : TZOLTThread(CreateSuspended, AName, false)
    , FIntervalInMS(IntervalInMS)
    , FFireImmediate(FireImmediate) {}

namespace {

void ComplainUnkilled(const QString &className) {
    qCCritical(lcZOLTThread).noquote()
        << QStringLiteral("TZOLTTimerThreads should NOT be explicitly freed/destroyed.  "
                          "Call .Kill, then Free/Destroy: ") +
               className;
}

} // namespace

TZOLTTimerThread::~TZOLTTimerThread() {
    // Only for a timer not made by NewZOLTThread: the loop uses this object's members, so it
    // must end before they go.
    if (!FBeenKilled) {
        // ClassName is used because typeid in a destructor no longer sees the descendant's class.
        ComplainUnkilled(ClassName());
        Kill();
    }
    try {
        WaitFor();
    } catch (const Exception &e) {
        qCCritical(lcZOLTThread).noquote() << e.Message();
    }
}

void TZOLTTimerThread::BeforeDestruction() {
    if (!FBeenKilled) {
        ComplainUnkilled(DemangledName(typeid(*this)));
        // Must come before the inherited call: that one only sets Terminated, which the loop does
        // not read, and its join would never return.
        Kill();
    }
    TZOLTThread::BeforeDestruction();
}

// The flags and the event change together under the lock, so a FireNow can never be half
// consumed (flag cleared, event still set), which would end the loop.
void TZOLTTimerThread::FireNow() {
    {
        std::lock_guard lock(FLock);
        FFireNow = true;
        FEventSet = true;
    }
    FEventChanged.notify_all();
}

void TZOLTTimerThread::Kill() {
    {
        std::lock_guard lock(FLock);
        FBeenKilled = true;
        // An event set without FFireNow is what tells the loop to end, so a pending FireNow is
        // dropped.
        FFireNow = false;
        FEventSet = true;
    }
    FEventChanged.notify_all();
}

bool TZOLTTimerThread::KillAndWait(int WaitTimeoutInMS) {
    Kill();
    std::unique_lock lock(FLock);
    int waited = 0;
    // The wait gives up FLock while sleeping, which lets the finishing run take it to clear FBusy.
    while (FBusy && (waited < WaitTimeoutInMS || WaitTimeoutInMS == -1)) {
        // A step ends early when the run does.
        FBusyChanged.wait_for(lock, std::chrono::milliseconds(1000), [this] { return !FBusy; });
        waited += 1000;
    }
    return FBusy;
}

void TZOLTTimerThread::Execute() {
    TZOLTThread::Execute();
    if (FFireImmediate) {
        RunTimedOperation();
        FFireImmediate = false;
    }
    for (;;) {
        {
            std::unique_lock lock(FLock);
            // Answers false when the period ran out and true when the event was set. With a period
            // of 500 ms and a DoFire of 200 ms, runs start about 700 ms apart.
            const bool signalled = FEventChanged.wait_for(
                lock, std::chrono::milliseconds(FIntervalInMS), [this] { return FEventSet; });
            // A FireNow after Kill does not start the loop again.
            if (FBeenKilled || (signalled && !FFireNow))
                break;
        }
        // Runs without FLock, so FireNow and Kill do not block while DoFire works.
        RunTimedOperation();
        std::lock_guard lock(FLock);
        // After a Kill during the run FFireNow is false, so the event stays set and the next wait
        // ends the loop at once.
        if (FFireNow) {
            FFireNow = false;
            FEventSet = false;
        }
    }
}

void TZOLTTimerThread::RunTimedOperation() {
    if (FBusy.exchange(true))
        return;
    // Clears FBusy even when DoFire raises. The change is made under FLock so that KillAndWait
    // cannot check the flag, miss the notification and sleep out its step.
    struct TClearBusy {
        TZOLTTimerThread &Thread;
        ~TClearBusy() {
            {
                std::lock_guard lock(Thread.FLock);
                Thread.FBusy = false;
            }
            Thread.FBusyChanged.notify_all();
        }
    } clear{*this};
    DoFire();
}
