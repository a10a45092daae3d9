/*
 * Times a callback once on the steady clock and returns the elapsed time in milliseconds or
 * seconds.
 */
#include "ZOLT.Profiler.Lib.h"

#include "RTL/SysUtils.h"

#include <chrono>

double ZOLTProfilerLib::Profile(const TProfiledProcedure &Proc, TProfilerOutputUnits OutputUnits) {
    using TClock = std::chrono::steady_clock;
    const TClock::time_point Start = TClock::now();
    Proc();
    const std::chrono::duration<double, std::milli> Elapsed = TClock::now() - Start;
    switch (OutputUnits) {
    case TProfilerOutputUnits::pouMillisecs:
        return Elapsed.count();
    case TProfilerOutputUnits::pouSeconds:
        // The count is held in fractional milliseconds, so 1500.0 comes back as 1.5.
        return Elapsed.count() / 1000.0;
    }
    throw Exception(QStringLiteral("Unknown output "));
}
