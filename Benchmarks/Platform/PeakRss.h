#pragma once

// The figure memory targets are read from: the process's peak resident size so far.

#include <sys/resource.h>

inline double PeakRssMb() {
    rusage Usage{};
    getrusage(RUSAGE_SELF, &Usage);
    return double(Usage.ru_maxrss) / 1024.0;
}
