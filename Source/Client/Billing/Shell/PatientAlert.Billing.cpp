#include "PatientAlert.Billing.h"

#include "uPatientAlertInclude.h"

#include "ZOLT.ConstHelper.h"

#include "qnAlertPanel.h"
#include "qnResImageList.h"

#include <QBoxLayout>

namespace {

const QString SlBillingGroup = QStringLiteral("7D868A9A2D61407790678AD454D1AB45");
const QString SlAlertPanelName = QStringLiteral("AlertPanel");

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
    if (!Tab || GrpIdx != SlBillingGroup)
        return;
    auto *Panel = new TqnAlertPanel(nullptr);
    Panel->setParent(Tab);
    Panel->SetName(SlAlertPanelName);
    Panel->setObjectName(SlAlertPanelName);
    // The panel owns its pictures, so both go with the tab.
    auto *Images = new TqnResImageList(Panel);
    Panel->SetImages(Images);
    Panel->SetAlign(TAlign::alTop);
    if (auto *Box = qobject_cast<QBoxLayout *>(Tab->layout()))
        Box->insertWidget(0, Panel);
    TPatientAlertHandlerInit::InitAlertPanel(Panel);
    TPatientAlertHandlerInit::InitAlertImageList(Images);
    Panel->show();
}

void TCentralTabNotificationBillingWrapper::TabFocused(QWidget *Tab, const QString &GrpIdx,
                                                       std::int32_t PatientID) {
    if (!Tab || GrpIdx != SlBillingGroup)
        return;
    auto *Panel = Tab->findChild<TqnAlertPanel *>(SlAlertPanelName, Qt::FindDirectChildrenOnly);
    if (!Panel)
        return;
    TPatientAlertSvcClient Client;
    TPatientAlertHandler Handler(Client.PatientAlertSvc(),
                                 PatientAlertBillingConsts()->CentralTabBilling);
    Handler.GetPatientAlerts(PatientID);
    Handler.RenderToAlertPanel(Panel);
    Handler.ShowPopup(nullptr, false);
}
