/*
 * Binds the base service client to the name "POSTOSSvc" and hands callers that service as a typed
 * IPOSTOSSvc interface.
 */
#include "uPOSTOSSvcClient.h"

#include "KVSvrCore_Intf.h"

KV_DEFINE_CLASS(TPOSTOSSvcClient, TZOLTROSvcClientDataModule)

TPOSTOSSvcClient::TPOSTOSSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("POSTOSSvc")) {}

TPOSTOSSvcClient::~TPOSTOSSvcClient() = default;

TInterfacePtr<IPOSTOSSvc> TPOSTOSSvcClient::POSTOSSvc() const {
    return Svc<IPOSTOSSvc>();
}
