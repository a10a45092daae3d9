#pragma once

#include "uCentralInclude.h"

#include "uZOLTPlugInClientHelper.h"

#include <QString>

// The identifiers of the billing module's patient alerts.
class TPatientAlertBillingConsts {
public:
    TPatientAlertBillingConsts();
    ~TPatientAlertBillingConsts();
    TPatientAlertBillingConsts(const TPatientAlertBillingConsts &) = delete;
    TPatientAlertBillingConsts &operator=(const TPatientAlertBillingConsts &) = delete;

    // The item ID of the place "Central Tab - Billing" where chosen alerts appear.
    const QString CentralTabBilling;
};

// Built on the first call and freed when the module unloads.
TPatientAlertBillingConsts *PatientAlertBillingConsts();
void FreePatientAlertBillingConsts();

// Puts an alert panel named "AlertPanel" on every tab of the "Billing" group and fills it, with
// the pop-up, when such a tab gets the focus. Tabs of other groups cost no server call.
class TCentralTabNotificationBillingWrapper : public TZOLTInterfacedObject,
                                              public ICentralTabNotification,
                                              public IZOLTPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, ICentralTabNotification, IZOLTPlugInItemIntf)

public:
    void TabCreated(QWidget *Tab, const QString &GrpIdx, std::int32_t PatientID) override;
    void TabFocused(QWidget *Tab, const QString &GrpIdx, std::int32_t PatientID) override;
};
