#pragma once

// A note window's regeneration timer fired by a test or benchmark, never by the clock.
#include "uChartSectionActions.h"

class TManualNoteTimer final : public TEncounterNoteTimer {
public:
    void Start() override { FActive = true; }
    void Stop() override { FActive = false; }
    bool Active() const override { return FActive; }
    void Fire() {
        if (FActive && OnTimer)
            OnTimer();
    }

private:
    bool FActive = false;
};
