/*
 * Binds the client module to "RecallSvc" and drops its hold on the interface before the base
 * module is destroyed.
 */
#include "uRecallSvcClient.h"

#include "KVSvrSchedule_Intf.h"

KV_DEFINE_CLASS(TRecallSvcClient, TZOLTROSvcClientDataModule)

TRecallSvcClient::TRecallSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("RecallSvc"))
    , RecallSvc(Svc<IRecallSvc>()) {}

TRecallSvcClient::~TRecallSvcClient() {
    RecallSvc.reset();
}
