/*
 * Ties the reports service registration to the window's lifetime. The constructor makes the
 * component, FormCreate registers it after the inherited set-up, and FormDestroy unregisters it
 * before the inherited clean-up.
 */
#include "uReportOptionsTeeChartServerSideMain.h"

#include "uReportOptionsFastReportServerSideMain.h"

#include "KVSvrCore_Intf.h"

#include "RO/Proxy.h"

KV_DEFINE_CLASS(TfrmReportOptionsTeeChartServerSideMain, TfrmReportOptionsTeeChartServerSide)

TfrmReportOptionsTeeChartServerSideMain::TfrmReportOptionsTeeChartServerSideMain(
    TComponent *AOwner)
    : TfrmReportOptionsTeeChartServerSide(AOwner)
    , ReportsMainSvcComp(NewReportsMainSvcComp()) {}

TfrmReportOptionsTeeChartServerSideMain::~TfrmReportOptionsTeeChartServerSideMain() {
    // Covers a window that is destroyed without FormDestroy; FRegistered goes into each call to
    // carry the state between them.
    UnregisterReportsMainSvc(*ReportsMainSvcComp, ReportsMainSvc, FRegistered);
}

void TfrmReportOptionsTeeChartServerSideMain::FormCreate(TObject *Sender) {
    TfrmReportOptionsTeeChartServerSide::FormCreate(Sender);
    RegisterReportsMainSvc(*ReportsMainSvcComp, ReportsMainSvc, FRegistered);
}

void TfrmReportOptionsTeeChartServerSideMain::FormDestroy(TObject *Sender) {
    UnregisterReportsMainSvc(*ReportsMainSvcComp, ReportsMainSvc, FRegistered);
    TfrmReportOptionsTeeChartServerSide::FormDestroy(Sender);
}
