#include "uBillingNeighbourWindows.h"

TModuleNeighbourWindows &BillingNeighbourWindows() {
    static TModuleNeighbourWindows Windows(QStringLiteral("Kelvaro Billing"));
    return Windows;
}
