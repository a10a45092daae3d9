#include "uCentralBillingKeyboardIntercept.h"
#include "uBillingNeighbourWindows.h"

void TCentralBillingKeyboardInterceptHandler::ExecuteCommand(const QString &Data) {
    BillingNeighbourWindows().Open(QLatin1String(BillingWedgeEntryID), Data);
}
