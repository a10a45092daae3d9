/*
 * Runs handlers from timers kept in a map under integer handles, and builds on that a single
 * delayed call that can be cancelled. Each timeout goes through Fire, which looks the handle up
 * again and notes it in FFiringHandle, so that Remove can tell when a handler is removing its own
 * timer. TZOLTPendingTimerCall fetches the pool through the globals each time and does nothing
 * without it.
 */
#include "uZOLTTimerPool.h"
#include "uZOLTGlobals.h"

#include "UI/Guard.h"

#include <QTimer>

#include <utility>

struct TZOLTTimerPool::TEntry {
    std::unique_ptr<QTimer> Timer;
    TTriggerEvent Handler;
    bool OneTime = false;
};

TZOLTTimerPool::TZOLTTimerPool() = default;

TZOLTTimerPool::~TZOLTTimerPool() = default;

int TZOLTTimerPool::Add(int Milliseconds, TTriggerEvent Handler) {
    return AddTimer(Milliseconds, std::move(Handler), false);
}

int TZOLTTimerPool::AddOneTime(int Milliseconds, TTriggerEvent Handler) {
    return AddTimer(Milliseconds, std::move(Handler), true);
}

void TZOLTTimerPool::Remove(int Handle) {
    const auto It = FTimers.find(Handle);
    if (It == FTimers.end())
        return;
    std::unique_ptr<TEntry> Entry = std::move(It->second);
    FTimers.erase(It);
    Entry->Timer->stop();
    // The timer whose signal is running cannot be freed inside it: it goes once that returns.
    if (Handle == FFiringHandle)
        Entry->Timer.release()->deleteLater();
}

bool TZOLTTimerPool::IsActive(int Handle) const {
    return FTimers.count(Handle) != 0;
}

int TZOLTTimerPool::AddTimer(int Milliseconds, TTriggerEvent Handler, bool OneTime) {
    const int Handle = FNextHandle++;
    auto Entry = std::make_unique<TEntry>();
    Entry->Timer = std::make_unique<QTimer>();
    Entry->Timer->setInterval(Milliseconds < 0 ? 0 : Milliseconds);
    Entry->Timer->setSingleShot(OneTime);
    Entry->Handler = std::move(Handler);
    Entry->OneTime = OneTime;
    // Captures the handle rather than the entry, so Fire can find that it has been removed.
    QObject::connect(Entry->Timer.get(), &QTimer::timeout, [this, Handle] { Fire(Handle); });
    Entry->Timer->start();
    FTimers.emplace(Handle, std::move(Entry));
    return Handle;
}

void TZOLTTimerPool::Fire(int Handle) {
    const auto It = FTimers.find(Handle);
    if (It == FTimers.end())
        return;
    // The handler may free what it captured with Remove; keep a copy for the call.
    const TTriggerEvent Handler = It->second->Handler;
    // A handler that runs an event loop can let another timer fire inside it: with 5 firing inside
    // 3, the field goes 3, 5, then back to 3.
    const int Outer = std::exchange(FFiringHandle, Handle);
    // Needs FFiringHandle set first, so that Remove defers the deletion. The handler then already
    // sees its handle as inactive.
    if (It->second->OneTime)
        Remove(Handle);
    if (Handler)
        Guarded([&] { Handler(Handle); });
    FFiringHandle = Outer;
}

TZOLTPendingTimerCall::TZOLTPendingTimerCall(std::function<void()> Call)
    : FCall(std::move(Call)) {}

// The pool's lambda holds this, so a waiting call must be cancelled before the object goes.
TZOLTPendingTimerCall::~TZOLTPendingTimerCall() {
    Stop();
}

void TZOLTPendingTimerCall::Start(int Milliseconds) {
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (!Globals || !Globals->TimerPool)
        return;
    Stop();
    FHandle = Globals->TimerPool->AddOneTime(Milliseconds, [this](int) {
        // Cleared before the call, so that FCall may use Start again and the new handle is not
        // overwritten afterwards.
        FHandle = -1;
        if (FCall)
            FCall();
    });
}

void TZOLTPendingTimerCall::Stop() {
    if (FHandle < 0)
        return;
    if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->TimerPool)
        Globals->TimerPool->Remove(FHandle);
    FHandle = -1;
}
