/*
 * Gives typed access to ILogSvc through the base data module's Svc template, asked anew at each
 * call.
 */
#include "uLogSvcClient.h"

#include "KVSvrCore_Intf.h"

KV_DEFINE_CLASS(TLogSvcClient, TZOLTROSvcClientDataModule)

TLogSvcClient::TLogSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner) {}

TLogSvcClient::~TLogSvcClient() = default;

TInterfacePtr<ILogSvc> TLogSvcClient::LogSvc() const {
    return Svc<ILogSvc>();
}
