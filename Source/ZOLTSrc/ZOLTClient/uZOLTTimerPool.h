#pragma once

#include "KVLibGlobal.h"

#include "RTL/Objects.h"

#include <functional>
#include <map>
#include <memory>

class QTimer;

// The globals' shared pool of timers: windows add a repeating or a one-shot call by interval
// and keep the handle to remove it again. Calls arrive on the main thread from the message
// loop; a call may remove its own or any other timer.
class KVLIB_EXPORT TZOLTTimerPool : public TObject {
public:
    // The handle of the timer that fired.
    using TTriggerEvent = std::function<void(int Handle)>;

    TZOLTTimerPool();
    TZOLTTimerPool(const TZOLTTimerPool &) = delete;
    TZOLTTimerPool &operator=(const TZOLTTimerPool &) = delete;
    ~TZOLTTimerPool() override;

    // Handles count from 0 and are not used again; -1 is "no timer" to the callers.
    int Add(int Milliseconds, TTriggerEvent Handler);
    // Fires once and is removed before its handler runs.
    int AddOneTime(int Milliseconds, TTriggerEvent Handler);
    // Unknown handles are ignored.
    void Remove(int Handle);
    bool IsActive(int Handle) const;
    int Count() const { return int(FTimers.size()); }

private:
    int AddTimer(int Milliseconds, TTriggerEvent Handler, bool OneTime);
    void Fire(int Handle);

    struct TEntry;
    std::map<int, std::unique_ptr<TEntry>> FTimers;
    int FNextHandle = 0;
    int FFiringHandle = -1;
};
