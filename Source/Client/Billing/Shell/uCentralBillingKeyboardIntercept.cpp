/*
 * Opens Central on the patient read from the command's data, ignoring numbers below 1.
 */
#include "uCentralBillingKeyboardIntercept.h"
#include "uBillingEntryPoints.h"

#include "uCentral.h"

void TCentralBillingKeyboardInterceptHandler::ExecuteCommand(const QString &Data) {
    if (const std::int32_t PatientID = BillingWedgePatientID(Data); PatientID > 0)
        OpenCentralToTab(PatientID, 0, nullptr);
}
