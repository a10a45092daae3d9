/*
 * Binds the general service client to the service named MailMergeSvc and hands out that service's
 * typed interface through Svc.
 */
#include "uMailMergeSvcClient.h"

#include "KVSvrCore_Intf.h"

KV_DEFINE_CLASS(TMailMergeSvcClient, TZOLTROSvcClientDataModule)

TMailMergeSvcClient::TMailMergeSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("MailMergeSvc")) {}

TMailMergeSvcClient::~TMailMergeSvcClient() = default;

TInterfacePtr<IMailMergeSvc> TMailMergeSvcClient::MailMergeSvc() const {
    return Svc<IMailMergeSvc>();
}
