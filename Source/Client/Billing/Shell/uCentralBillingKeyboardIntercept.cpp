#include "uCentralBillingKeyboardIntercept.h"
#include "uBillingNeighbourWindows.h"

void TCentralBillingKeyboardInterceptHandler::ExecuteCommand(const QString &Data) {
    const TInterfacePtr<IZOLTPlugInItemIntf> Object =
        BillingNeighbourWindows().Create(QLatin1String(BillingWedgeEntryID));
    if (auto Execute = TInterfacePtr<IZOLTPlugInItemExecuteIntf>::Query(Object))
        Execute->Execute(Data);
}
