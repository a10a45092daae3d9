#pragma once

#include "KVCoreGlobal.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class Exception;

// The base of the system's worker threads: names its thread when it starts. A descendant
// overrides Execute and calls this one first.
//
// Threads are made with NewZOLTThread, which starts one created not suspended once every
// constructor has run, and stops it (BeforeDestruction) before any destructor runs: a thread
// running on a half-built or half-destroyed object would call what is not there. A thread
// that frees itself drops its own reference when Execute returns; the owner's reference stays
// valid, so Terminate through it is safe at any time.
class KVCORE_EXPORT TZOLTThread : public std::enable_shared_from_this<TZOLTThread> {
public:
    TZOLTThread(bool CreateSuspended, const QString &AName, bool aFreeOnTerminate);
    TZOLTThread(const TZOLTThread &) = delete;
    TZOLTThread &operator=(const TZOLTThread &) = delete;
    // Terminates and waits for a running thread that does not free itself, when
    // BeforeDestruction has not (an object not made by NewZOLTThread).
    virtual ~TZOLTThread();

    // Stops the thread while the whole object is still there; NewZOLTThread's deleter calls it.
    // Terminates and waits for a thread that does not free itself.
    virtual void BeforeDestruction();

    // Starts the thread unless it was created suspended; NewZOLTThread calls it.
    void AfterConstruction();
    // Starts a suspended thread; raises Exception when it has been started already, and for a
    // self-freeing thread that no shared pointer holds.
    void Start();
    void Terminate() { FTerminated = true; }
    bool Terminated() const { return FTerminated; }
    bool FreeOnTerminate() const { return FFreeOnTerminate; }
    // Before the start only.
    void SetFreeOnTerminate(bool value);
    bool Started() const { return FStarted; }
    bool Finished() const { return FFinished; }
    // Waits until Execute has returned. Raises Exception on the thread itself and for a thread
    // that frees itself.
    void WaitFor();
    const QString &Name() const { return FName; }
    // The class of the object, known once it has started.
    const QString &ClassName() const { return FClassName; }
    // The exception that ended Execute, or null. It is also logged.
    const Exception *FatalException() const { return FFatalException.get(); }

    static void Sleep(int milliseconds);

protected:
    virtual void Execute();
    // Runs method on the application's main thread while this thread waits; what it raises is
    // raised here. Without an application object, or on the main thread, it runs at once. The
    // main thread must not wait for this thread meanwhile (WaitFor): neither would go on.
    void Synchronize(const std::function<void()> &method);
    // Names the calling thread: the operating system's thread name (15 bytes at most on Linux)
    // and Qt's; an empty name does nothing.
    static void SetName(const QString &AName);

private:
    void Run();

    QString FName;
    QString FClassName;
    bool FCreateSuspended;
    bool FFreeOnTerminate;
    std::atomic<bool> FTerminated = false;
    std::atomic<bool> FStarted = false;
    std::atomic<bool> FFinished = false;
    std::unique_ptr<Exception> FFatalException;
    std::thread FThread;
};

// BeforeDestruction (its errors logged), then delete.
KVCORE_EXPORT void FreeZOLTThread(TZOLTThread *thread);

template <class T, class... Args> std::shared_ptr<T> NewZOLTThread(Args &&...args) {
    std::shared_ptr<T> thread(new T(std::forward<Args>(args)...), [](T *t) { FreeZOLTThread(t); });
    thread->AfterConstruction();
    return thread;
}

// Calls DoFire on its own thread every IntervalInMS milliseconds, counted from the end of one
// run to the start of the next wait; at once on FireNow; once at the start with FireImmediate.
// Ends only when killed (Terminate alone does not stop it) or when DoFire raises. Never frees
// itself: the owner calls Kill or KillAndWait, then frees it.
class KVCORE_EXPORT TZOLTTimerThread : public TZOLTThread {
public:
    TZOLTTimerThread(quint32 IntervalInMS, bool CreateSuspended, const QString &AName,
                     bool FireImmediate);
    ~TZOLTTimerThread() override;
    // A timer freed without Kill logs that it should have been killed first, then is killed
    // and waited for (freeing cannot raise).
    void BeforeDestruction() override;

    // Runs DoFire without waiting out the period; one arriving while DoFire runs is used up by
    // that run.
    void FireNow();
    void Kill();
    // Kill, then waits while DoFire is still running: up to WaitTimeoutInMS, counted in steps
    // of 1000 ms as the wait began (2500 waits at most 3000 ms), or without limit for -1.
    // Answers whether DoFire was still running when the wait ended.
    bool KillAndWait(int WaitTimeoutInMS);
    bool Busy() const { return FBusy; }
    quint32 IntervalInMS() const { return FIntervalInMS; }

protected:
    void Execute() override;
    // The timed operation; never entered twice at once.
    virtual void DoFire() = 0;

private:
    void RunTimedOperation();

    quint32 FIntervalInMS;
    // Flags are set from the owner's thread while the timer's reads them.
    std::atomic<bool> FBusy = false;
    std::atomic<bool> FBeenKilled = false;
    std::atomic<bool> FFireImmediate;
    std::atomic<bool> FFireNow = false;
    // The manual-reset wait event, and the end of a run for KillAndWait.
    std::mutex FLock;
    std::condition_variable FEventChanged;
    bool FEventSet = false;
    std::condition_variable FBusyChanged;
};
