// The server's worker pool: a lane's work in order and one piece at a time, lanes beside each
// other, one address never on every worker, more workers while all are busy, and Stop.

#include "RO/Server.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Work that waits until the test lets it go.
class TGate {
public:
    void Wait() {
        std::unique_lock lock(FMutex);
        ++FWaiting;
        FChanged.notify_all();
        FChanged.wait(lock, [this] { return FOpen; });
        --FWaiting;
    }
    void Open() {
        std::lock_guard lock(FMutex);
        FOpen = true;
        FChanged.notify_all();
    }
    // Whether `count` pieces of work wait at the gate within the time.
    bool Waiting(int count, int milliseconds = 5000) {
        std::unique_lock lock(FMutex);
        return FChanged.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                 [&] { return FWaiting == count; });
    }
    int WaitingNow() {
        std::lock_guard lock(FMutex);
        return FWaiting;
    }

private:
    std::mutex FMutex;
    std::condition_variable FChanged;
    int FWaiting = 0;
    bool FOpen = false;
};

// Opens the gate when a test leaves early, so that the pool declared before it can stop.
struct TOpenAtEnd {
    TGate &Gate;
    ~TOpenAtEnd() { Gate.Open(); }
};

} // namespace

TEST(ROWorkerPool, ALanesWorkRunsInTheOrderGivenAndOneAtATime) {
    TROWorkerPool pool(4);
    std::mutex mutex;
    std::vector<int> order;
    std::atomic<int> running{0};
    std::atomic<int> overlapped{0};
    std::atomic<int> done{0};
    for (int i = 0; i < 300; ++i)
        pool.Submit(QByteArrayLiteral("session"), QStringLiteral("10.0.0.1"), [&, i] {
            if (++running > 1)
                ++overlapped;
            {
                std::lock_guard lock(mutex);
                order.push_back(i);
            }
            --running;
            ++done;
        });
    QElapsedTimer clock;
    clock.start();
    while (done < 300 && clock.elapsed() < 10000)
        QThread::msleep(5);
    ASSERT_EQ(done, 300);
    EXPECT_EQ(overlapped, 0);
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(order[size_t(i)], i);
}

TEST(ROWorkerPool, LanesRunBesideEachOtherAndOneAddressLeavesAWorkerToTheOthers) {
    TGate gate;
    TROWorkerPool pool(3);
    const TOpenAtEnd openAtEnd{gate};
    for (const char *lane : {"a", "b", "c"})
        pool.Submit(QByteArray(lane), QStringLiteral("10.0.0.1"), [&] { gate.Wait(); });
    ASSERT_TRUE(gate.Waiting(2));
    QThread::msleep(100);
    EXPECT_EQ(gate.WaitingNow(), 2) << "the third lane of the address waits";

    // Another workstation is served at once, on the worker left free.
    std::atomic<bool> served{false};
    pool.Submit(QByteArrayLiteral("d"), QStringLiteral("10.0.0.2"), [&] { served = true; });
    QElapsedTimer clock;
    clock.start();
    while (!served && clock.elapsed() < 5000)
        QThread::msleep(5);
    EXPECT_TRUE(served);

    gate.Open();
    pool.Stop();
    EXPECT_EQ(gate.WaitingNow(), 0);
}

TEST(ROWorkerPool, BusyWorkersGrowForAnotherAddressUpToTheMost) {
    TGate gate;
    TROWorkerPool pool(2, {}, {}, 4);
    const TOpenAtEnd openAtEnd{gate};
    // Four workstations with a long call each: two on the base workers, two on new ones.
    for (const char *address : {"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4"})
        pool.Submit(QByteArray(address), QLatin1String(address), [&] { gate.Wait(); });
    ASSERT_TRUE(gate.Waiting(4));
    EXPECT_EQ(pool.ThreadCount(), 4);
    // A fifth waits for one of them: the pool is at its most.
    std::atomic<bool> served{false};
    pool.Submit(QByteArrayLiteral("e"), QStringLiteral("10.0.0.5"), [&] { served = true; });
    QThread::msleep(100);
    EXPECT_FALSE(served);
    EXPECT_EQ(pool.ThreadCount(), 4);
    gate.Open();
    QElapsedTimer clock;
    clock.start();
    while (!served && clock.elapsed() < 5000)
        QThread::msleep(5);
    EXPECT_TRUE(served);
    pool.Stop();
}

TEST(ROWorkerPool, ABurstOfWorkstationsGrowsThePoolThoughTheWokenWorkersHaveNotYetRun) {
    // Both base workers idle and every submit made before either of them wakes: a worker
    // woken for the first two does not count as free for the next two.
    for (int round = 0; round < 20; ++round) {
        TGate gate;
        TROWorkerPool pool(2, {}, {}, 4);
        const TOpenAtEnd openAtEnd{gate};
        QThread::msleep(20);
        for (const char *address : {"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4"})
            pool.Submit(QByteArray(address), QLatin1String(address), [&] { gate.Wait(); });
        ASSERT_TRUE(gate.Waiting(4)) << "round " << round << ": " << gate.WaitingNow();
        EXPECT_EQ(pool.ThreadCount(), 4);
    }
}

TEST(ROWorkerPool, StopWaitsForWhatRunsAndDropsTheRest) {
    TGate gate;
    TROWorkerPool pool(1);
    const TOpenAtEnd openAtEnd{gate};
    std::atomic<int> ran{0};
    pool.Submit(QByteArrayLiteral("a"), QString(), [&] {
        gate.Wait();
        ++ran;
    });
    ASSERT_TRUE(gate.Waiting(1));
    for (int i = 0; i < 5; ++i)
        pool.Submit(QByteArrayLiteral("b"), QString(), [&] { ++ran; });
    std::thread opener([&] {
        QThread::msleep(100);
        gate.Open();
    });
    pool.Stop();
    opener.join();
    EXPECT_EQ(ran, 1);
    pool.Submit(QByteArrayLiteral("c"), QString(), [&] { ++ran; });
    QThread::msleep(50);
    EXPECT_EQ(ran, 1) << "a stopped pool takes no more";
}
