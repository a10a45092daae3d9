#pragma once

#include "KVLibGlobal.h"

#include "RTL/Objects.h"

#include <functional>
#include <map>
#include <memory>

class QTimer;

// The globals' shared pool of timers: windows add a repeating or a one-shot call by interval
// and keep the handle to remove it again. Calls arrive on the main thread from the message
// loop; a call may remove its own or any other timer. Virtual so that a test can hand the
// globals a pool it fires itself.
class KVLIB_EXPORT TZOLTTimerPool : public TObject {
public:
    // The handle of the timer that fired.
    using TTriggerEvent = std::function<void(int Handle)>;

    TZOLTTimerPool();
    TZOLTTimerPool(const TZOLTTimerPool &) = delete;
    TZOLTTimerPool &operator=(const TZOLTTimerPool &) = delete;
    ~TZOLTTimerPool() override;

    // Handles count from 0 and are not used again; -1 is "no timer" to the callers.
    virtual int Add(int Milliseconds, TTriggerEvent Handler);
    // Fires once and is removed before its handler runs.
    virtual int AddOneTime(int Milliseconds, TTriggerEvent Handler);
    // Unknown handles are ignored.
    virtual void Remove(int Handle);
    virtual bool IsActive(int Handle) const;
    int Count() const { return int(FTimers.size()); }

private:
    int AddTimer(int Milliseconds, TTriggerEvent Handler, bool OneTime);
    void Fire(int Handle);

    struct TEntry;
    std::map<int, std::unique_ptr<TEntry>> FTimers;
    int FNextHandle = 0;
    int FFiringHandle = -1;
};

// One pending one-shot call of the globals' pool for a window: Start replaces a call still
// waiting, and a call never outlives its owner. Without globals or a pool nothing is scheduled.
class KVLIB_EXPORT TZOLTPendingTimerCall {
public:
    explicit TZOLTPendingTimerCall(std::function<void()> Call);
    TZOLTPendingTimerCall(const TZOLTPendingTimerCall &) = delete;
    TZOLTPendingTimerCall &operator=(const TZOLTPendingTimerCall &) = delete;
    ~TZOLTPendingTimerCall();

    void Start(int Milliseconds);
    void Stop();
    // The pool's handle of the waiting call; -1 when none waits.
    int Handle() const { return FHandle; }

private:
    std::function<void()> FCall;
    int FHandle = -1;
};
