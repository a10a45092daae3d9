/*
 * Ties a report window to the remote ReportsChartsSvc service from FormCreate until FormDestroy or
 * the destructor. FRegistered is shared by the join and leave calls and tells whether the
 * component is on the service list.
 */
#include "uReportOptionsFastReportServerSideCharts.h"

#include "uZOLTServiceList.h"

#include "KVSvrCharts_Intf.h"

#include "RO/Proxy.h"

KV_DEFINE_CLASS(TfrmReportOptionsFastReportServerSideCharts, TfrmReportOptionsFastReportServerSide)

TfrmReportOptionsFastReportServerSideCharts::TfrmReportOptionsFastReportServerSideCharts(
    TComponent *AOwner)
    : TfrmReportOptionsFastReportServerSide(AOwner)
    , ReportsChartsSvcComp(std::make_unique<TRORemoteService>()) {
    ReportsChartsSvcComp->SetServiceName(QStringLiteral("ReportsChartsSvc"));
}

TfrmReportOptionsFastReportServerSideCharts::~TfrmReportOptionsFastReportServerSideCharts() {
    Unregister();
}

void TfrmReportOptionsFastReportServerSideCharts::FormCreate(TObject *Sender) {
    TfrmReportOptionsFastReportServerSide::FormCreate(Sender);
    // Joined before GetService, so the component is already on the list when the interface is
    // taken from it.
    ZOLTJoinServiceList(*ReportsChartsSvcComp, FRegistered);
    ReportsChartsSvc = ReportsChartsSvcComp->GetService<IReportsChartsSvc>();
}

void TfrmReportOptionsFastReportServerSideCharts::FormDestroy(TObject *Sender) {
    TfrmReportOptionsFastReportServerSide::FormDestroy(Sender);
    Unregister();
}

// Once only: the window's FormDestroy and its destructor both come here.
void TfrmReportOptionsFastReportServerSideCharts::Unregister() {
    // The interface came from the component, so it is released before the component leaves the
    // list.
    ReportsChartsSvc.reset();
    ZOLTLeaveServiceList(*ReportsChartsSvcComp, FRegistered);
}
