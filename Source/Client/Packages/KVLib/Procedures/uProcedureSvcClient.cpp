/*
 * Ties the client module to the server service named ProcedureSvc and hands out its interface
 * already typed as IProcedureSvc.
 */
#include "uProcedureSvcClient.h"

#include "KVSvrCore_Intf.h"

KV_DEFINE_CLASS(TProcedureSvcClient, TZOLTROSvcClientDataModule)

TProcedureSvcClient::TProcedureSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("ProcedureSvc")) {}

TProcedureSvcClient::~TProcedureSvcClient() = default;

TInterfacePtr<IProcedureSvc> TProcedureSvcClient::Svc() const {
    return TZOLTROSvcClientDataModule::Svc<IProcedureSvc>();
}
