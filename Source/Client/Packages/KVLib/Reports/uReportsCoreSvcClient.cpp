/*
 * Fetches the core reports interface once, on construction, and keeps it in a public member until
 * destruction.
 */
#include "uReportsCoreSvcClient.h"

#include "KVSvrCore_Intf.h"

KV_DEFINE_CLASS(TReportsCoreSvcClient, TZOLTROSvcClientDataModule)

TReportsCoreSvcClient::TReportsCoreSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("ReportsCoreSvc"))
    , ReportsSvcCore(Svc<IReportsCoreSvc>()) {}

TReportsCoreSvcClient::~TReportsCoreSvcClient() {
    // Released while the base module is still intact.
    ReportsSvcCore.reset();
}
