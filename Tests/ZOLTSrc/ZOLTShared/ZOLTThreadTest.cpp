/*
 * Drives real threads with a timer whose runs can be counted, held at a gate or made to raise, and
 * with a fake call that the test answers itself. WaitUntil polls for things that should happen,
 * while short sleeps give things that should not happen time to show. The tests also pin down the
 * shutdown rules: Kill, not Terminate, ends a timer, and it has to come before the timer is freed.
 */
#include "ZOLT.Thread.RO.h"
#include "uZOLTThread.h"

#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <future>
#include <mutex>

// Named worker threads, the timer thread's loop, and the wait for an asynchronous answer.

namespace {

// Polls the condition (running the main thread's event loop meanwhile) for up to five seconds.
bool WaitUntil(const std::function<bool()> &condition) {
    QDeadlineTimer deadline(5000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Asked once more after the loop, so a condition that comes true just as time runs out still
    // counts. It may be evaluated many times and should therefore have no side effects.
    return condition();
}

// Counts its runs; a run can be held at a gate until the test opens it, or raise.
class TCountingTimer : public TZOLTTimerThread {
public:
    using TZOLTTimerThread::TZOLTTimerThread;
    // The order matters: a run held at the gate could not end unless Open comes first, and the
    // base class complains about a timer that reaches it without Kill. All this happens while the
    // gate and the other members used by DoFire still exist.
    void BeforeDestruction() override {
        Open();
        Kill();
        TZOLTTimerThread::BeforeDestruction();
    }

    void Close() {
        std::lock_guard lock(FGate);
        FClosed = true;
    }
    void Open() {
        {
            // The flag changes under the same mutex that the waiting run checks it with, so the
            // wake-up cannot slip in between that check and the start of its wait.
            std::lock_guard lock(FGate);
            FClosed = false;
        }
        FGateChanged.notify_all();
    }

    std::atomic<int> Runs = 0;
    std::atomic<bool> Raise = false;
    std::atomic<bool> Entered = false;
    QByteArray ThreadName;

protected:
    void DoFire() override {
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        ThreadName = name;
        // Counted only after ThreadName is written, so a test that has seen the new count can read
        // that plain byte array, provided no further run is due.
        ++Runs;
        Entered = true;
        if (Raise)
            throw Exception(QStringLiteral("timer failed"));
        std::unique_lock lock(FGate);
        // Passes straight through when the gate is open. The condition is checked again on each
        // wake-up, so a spurious one does not let a held run go.
        FGateChanged.wait(lock, [this] { return !FClosed; });
    }

private:
    std::mutex FGate;
    std::condition_variable FGateChanged;
    bool FClosed = false;
};

std::shared_ptr<TCountingTimer> Timer(quint32 interval, bool fireImmediate = false,
                                      const QString &name = QStringLiteral("Timer")) {
    return NewZOLTThread<TCountingTimer>(interval, false, name, fireImmediate);
}

// So long that the period does not elapse during a test; such a timer fires on start if asked to,
// or on FireNow.
constexpr quint32 Never = 600000;

} // namespace

TEST(ZOLTTimerThread, FiresOnStartOnlyWithFireImmediateAndAtOnceOnFireNow) {
    auto immediate = Timer(Never, true);
    EXPECT_TRUE(WaitUntil([&] { return immediate->Runs == 1; }));
    auto waiting = Timer(Never);
    QThread::msleep(50);
    EXPECT_EQ(waiting->Runs, 0);
    waiting->FireNow();
    EXPECT_TRUE(WaitUntil([&] { return waiting->Runs == 1; }));
    // The next period counts from the end of that run: nothing more follows.
    QThread::msleep(50);
    EXPECT_EQ(waiting->Runs, 1);
}

TEST(ZOLTTimerThread, AFireNowDuringARunIsUsedUpByIt) {
    auto timer = Timer(Never);
    // Closed before the request, so the run stays busy and the two later requests are certain to
    // fall inside it.
    timer->Close();
    timer->FireNow();
    ASSERT_TRUE(WaitUntil([&] { return timer->Busy(); }));
    timer->FireNow();
    timer->FireNow();
    timer->Open();
    ASSERT_TRUE(WaitUntil([&] { return !timer->Busy(); }));
    QThread::msleep(50);
    // Three requests made one run: the two that came during it were dropped, not queued. The next
    // FireNow, made while the timer is idle, counts again.
    EXPECT_EQ(timer->Runs, 1);
    timer->FireNow();
    EXPECT_TRUE(WaitUntil([&] { return timer->Runs == 2; }));
}

TEST(ZOLTTimerThread, FiresEveryPeriodAndOnlyKillStopsIt) {
    auto timer = Timer(5);
    ASSERT_TRUE(WaitUntil([&] { return timer->Runs >= 3; }));
    timer->Terminate();
    // Read after Terminate, so three more runs prove that the loop went on regardless.
    const int runs = timer->Runs;
    EXPECT_TRUE(WaitUntil([&] { return timer->Runs >= runs + 3; }));
    EXPECT_FALSE(timer->KillAndWait(-1));
    // KillAndWait answers for the running operation; this waits for the thread itself, so Finished
    // can be checked right away.
    timer->WaitFor();
    EXPECT_TRUE(timer->Finished());
    // A FireNow after Kill does not bring the loop back.
    const int last = timer->Runs;
    timer->FireNow();
    QThread::msleep(30);
    EXPECT_EQ(timer->Runs, last);
}

TEST(ZOLTTimerThread, KillAndWaitWaitsForTheRunningOperationAsAsked) {
    auto timer = Timer(Never);
    timer->Close();
    timer->FireNow();
    ASSERT_TRUE(WaitUntil([&] { return timer->Busy(); }));
    // The result tells whether a run is still going: true here, as the gate is closed and the wait
    // is zero, and false below once the gate has opened.
    EXPECT_TRUE(timer->KillAndWait(0)); // returns at once with the run still going
    // The gate must be opened from another thread because this one is blocked in the wait. The
    // delay lets that wait begin first.
    auto opener = std::async(std::launch::async, [&] {
        QThread::msleep(200);
        timer->Open();
    });
    // A one-step wait ends when the run does, well inside its second.
    EXPECT_FALSE(timer->KillAndWait(1));
    EXPECT_FALSE(timer->Busy());
    opener.get();
}

TEST(ZOLTTimerThread, ARaisingOperationEndsTheTimerAndIsKept) {
    auto timer = Timer(Never, true);
    timer->Raise = true;
    timer->FireNow();
    ASSERT_TRUE(WaitUntil([&] { return timer->Finished(); }));
    // The exception skipped the normal end of the run, yet the timer must not stay marked as busy.
    EXPECT_FALSE(timer->Busy());
    ASSERT_NE(timer->FatalException(), nullptr);
    EXPECT_EQ(timer->FatalException()->Message(), "timer failed");
}

namespace {

QStringList CriticalMessages;
// Qt takes a plain function as message handler, without captures, so the texts go to a file-level
// list. Less severe and other kinds of message are dropped while it is installed.
void KeepCriticals(QtMsgType type, const QMessageLogContext &, const QString &text) {
    if (type == QtCriticalMsg)
        CriticalMessages << text;
}

} // namespace

TEST(ZOLTTimerThread, FreeingAnUnkilledTimerSaysSoAndStillStopsIt) {
    // Unlike TCountingTimer it does not kill itself on destruction, so the complaint of the base
    // class can be reached.
    struct TPlainTimer : TZOLTTimerThread {
        using TZOLTTimerThread::TZOLTTimerThread;
        void DoFire() override {}
    };
    CriticalMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(KeepCriticals);
    // Waiting, so no run can start while the object goes.
    auto plain = NewZOLTThread<TPlainTimer>(Never, false, QStringLiteral("Plain"), false);
    plain.reset();
    // A timer killed first says nothing.
    auto killed = NewZOLTThread<TPlainTimer>(Never, false, QStringLiteral("Plain"), false);
    killed->Kill();
    killed.reset();
    // Put back before the assertions, since a failing ASSERT returns at once and would leave the
    // test's handler installed.
    qInstallMessageHandler(previous);
    ASSERT_EQ(CriticalMessages.size(), 1);
    EXPECT_TRUE(CriticalMessages[0].startsWith(
        "TZOLTTimerThreads should NOT be explicitly freed/destroyed.  Call .Kill, then "
        "Free/Destroy: "));
    EXPECT_TRUE(CriticalMessages[0].endsWith("TPlainTimer"));
}

TEST(ZOLTThread, NamesItsThreadForTheSystem) {
    struct TCase {
        QString Name;
        QByteArray Seen;
    };
    const TCase cases[] = {
        {QStringLiteral("Events"), "Events"},
        {QStringLiteral("AVeryLongThreadNameIndeed"), "AVeryLongThread"}, // 15 bytes kept
        {QString(), ""},
    };
    for (const TCase &c : cases) {
        // Fires at once because the name is read inside the run, on the timer's own thread.
        auto timer = Timer(Never, true, c.Name);
        ASSERT_TRUE(WaitUntil([&] { return timer->Runs == 1; }));
        // For an empty name the test asks only that the thread runs without an exception, not what
        // the system shows.
        if (!c.Name.isEmpty()) {
            EXPECT_EQ(timer->ThreadName, c.Seen);
        }
        EXPECT_EQ(timer->FatalException(), nullptr);
    }
}

namespace {

// An asynchronous call whose answer the test hands in.
class TFakeCall : public TInterfacedObject, public IROAsyncInterface {
    KV_INTERFACES(TInterfacedObject, IROAsyncInterface)
public:
    explicit TFakeCall(std::atomic<bool> &gone)
        : FGone(gone) {}
    // The flag belongs to the test and has to outlive the call, as it is set when the last
    // reference goes.
    ~TFakeCall() override { FGone = true; }
    bool Busy() const override { return !FAnswered; }
    QString MessageID() const override { return QString(); }
    void SetMessageID(const QString &) override {}
    bool AnswerReceived() const override { return FAnswered; }
    TROAsyncEvent &AnswerReceivedEvent() override { return FEvent; }
    void Answer() {
        // Set before the event, so a thread woken by the event already finds the answer reported
        // as received.
        FAnswered = true;
        FEvent.SetEvent();
    }

private:
    std::atomic<bool> FAnswered = false;
    std::atomic<bool> &FGone;
    TROAsyncEvent FEvent;
};

} // namespace

TEST(ZOLTWaitROAsyncResponseThread, CallsTheHandlerWhereAskedOnceTheAnswerIsThere) {
    for (const bool onMainThread : {false, true}) {
        SCOPED_TRACE(onMainThread ? "on the main thread" : "on the worker");
        std::atomic<bool> gone = false;
        auto *call = NewInterfaced<TFakeCall>(gone);
        // Owns the call; the raw pointer beside it serves only to hand in the answer later.
        TInterfacePtr<IROAsyncInterface> callRef(call);
        std::atomic<int> calls = 0;
        std::atomic<bool> onMain = false;
        auto thread = TZOLTWaitROAsyncResponseThread::Create(
            callRef,
            [&](const TInterfacePtr<IROAsyncInterface> &intf) {
                EXPECT_EQ(intf.get(), callRef.get());
                onMain = QThread::currentThread() == QCoreApplication::instance()->thread();
                ++calls;
            },
            onMainThread);
        EXPECT_EQ(thread->Name(), "TZOLTWaitROAsyncResponseThread");
        QThread::msleep(30);
        EXPECT_EQ(calls, 0);
        call->Answer();
        // WaitUntil keeps the main event loop turning. A blocking wait here would keep a handler
        // meant for the main thread from running.
        ASSERT_TRUE(WaitUntil([&] { return thread->Finished(); }));
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(onMain, onMainThread);
        // The ended thread let go of the call: ours was the last reference.
        callRef.reset();
        EXPECT_TRUE(gone);
    }
}

TEST(ZOLTWaitROAsyncResponseThread, CallsNothingWhenTerminatedOrWithoutAHandler) {
    std::atomic<bool> gone = false;
    auto *call = NewInterfaced<TFakeCall>(gone);
    TInterfacePtr<IROAsyncInterface> callRef(call);
    std::atomic<int> calls = 0;
    auto terminated = TZOLTWaitROAsyncResponseThread::Create(
        callRef, [&](const TInterfacePtr<IROAsyncInterface> &) { ++calls; }, false);
    terminated->Terminate();
    // The thread ends although no answer has come, so Terminate must break its wait; the answer
    // given afterwards reaches no handler.
    ASSERT_TRUE(WaitUntil([&] { return terminated->Finished(); }));
    call->Answer();
    // The answer is already there, and the empty handler is simply not called.
    auto silent = TZOLTWaitROAsyncResponseThread::Create(callRef, {}, true);
    ASSERT_TRUE(WaitUntil([&] { return silent->Finished(); }));
    EXPECT_EQ(calls, 0);
    // Freeing itself, the thread's handle stays good to use.
    silent->Terminate();
    EXPECT_THROW(silent->WaitFor(), Exception);
}
