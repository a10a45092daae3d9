#pragma once

#include "KVCoreGlobal.h"

#include <functional>

enum class TProfilerOutputUnits { pouMillisecs, pouSeconds };

using TProfiledProcedure = std::function<void()>;

class KVCORE_EXPORT ZOLTProfilerLib {
public:
    ZOLTProfilerLib() = delete;

    // How long Proc ran, on the monotonic clock. An unknown unit raises "Unknown output " once
    // Proc has run.
    static double Profile(const TProfiledProcedure &Proc, TProfilerOutputUnits OutputUnits);
};
