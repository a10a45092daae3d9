/*
 * Holds the module's one window registry, built on first use.
 */
#include "uScheduleNeighbourWindows.h"

TModuleNeighbourWindows &ScheduleNeighbourWindows() {
    static TModuleNeighbourWindows Windows(QStringLiteral("Kelvaro Scheduling"));
    return Windows;
}
