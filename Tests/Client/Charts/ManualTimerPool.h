/*
 * Keeps handlers under rising handles, starting at 100, until a test fires or removes them, so
 * delayed work can be checked without waiting.
 */
#pragma once

#include "uZOLTTimerPool.h"

#include <map>
#include <vector>

// A pool whose one-shot calls run only when the test fires them; it notes their intervals.
class TManualTimerPool final : public TZOLTTimerPool {
public:
    int AddOneTime(int Milliseconds, TTriggerEvent Handler) override {
        FPending.emplace(FNext, std::move(Handler));
        Intervals.push_back(Milliseconds);
        return FNext++;
    }
    void Remove(int Handle) override { FPending.erase(Handle); }
    bool IsActive(int Handle) const override { return FPending.count(Handle) != 0; }
    int Pending() const { return int(FPending.size()); }
    void FireAll() {
        std::map<int, TTriggerEvent> Due;
        // The pending calls are taken out first, so a handler may schedule a new one, which then
        // waits for the next FireAll.
        Due.swap(FPending);
        for (auto &[Handle, Handler] : Due)
            Handler(Handle);
    }
    std::vector<int> Intervals;

private:
    std::map<int, TTriggerEvent> FPending;
    int FNext = 100;
};
