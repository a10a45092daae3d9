#pragma once

#include "ZOLT.Keyboard.Intercept.h"

// The keyboard-wedge command "CBL" followed by a patient number, registered while the module is
// loaded. The command's data goes to the object of the module's entry "CBL"
// (BillingNeighbourWindows), which opens the patient's account.
class TCentralBillingKeyboardInterceptHandler : public TZOLTKeyboardInterceptHandler {
public:
    static QString TriggerString() { return QStringLiteral("CBL"); }

protected:
    void ExecuteCommand(const QString &Data) override;
};
