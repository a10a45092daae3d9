/*
 * Gives the tabs of one Central group their patient alerts, in two steps: the panel is added when
 * a tab is created and filled when the tab gets the focus. The alert place's ID comes from a
 * single shared constants object.
 */
#include "PatientAlert.Billing.h"

#include "uPatientAlertInclude.h"

#include "ZOLT.ConstHelper.h"

namespace {

const QString SlBillingGroup = QStringLiteral("7D868A9A2D61407790678AD454D1AB45");

} // namespace

TPatientAlertBillingConsts::TPatientAlertBillingConsts()
    : CentralTabBilling(QStringLiteral("796F542D8FE04EEBAB67716A817E0C45")) {}

TPatientAlertBillingConsts::~TPatientAlertBillingConsts() = default;

TPatientAlertBillingConsts *PatientAlertBillingConsts() {
    return TZOLTConstsFactory<TPatientAlertBillingConsts>::Instance();
}

void FreePatientAlertBillingConsts() {
    TZOLTConstsFactory<TPatientAlertBillingConsts>::FreeInstance();
}

void TCentralTabNotificationBillingWrapper::TabCreated(QWidget *Tab, const QString &GrpIdx,
                                                       std::int32_t) {
    if (GrpIdx == SlBillingGroup)
        TPatientAlertHandlerInit::AddCentralTabAlertPanel(Tab);
}

void TCentralTabNotificationBillingWrapper::TabFocused(QWidget *Tab, const QString &GrpIdx,
                                                       std::int32_t PatientID) {
    // GrpIdx must match exactly, letter case included. The patient is taken at each focus, so the
    // alerts follow the PatientID passed then.
    if (GrpIdx == SlBillingGroup)
        TPatientAlertHandlerInit::ShowCentralTabAlerts(
            Tab, PatientAlertBillingConsts()->CentralTabBilling, PatientID);
}
