/*
 * Two thin clients, each of which gives its base class the name of one server service and returns
 * that service as a typed, counted interface.
 */
#include "uMailMergeSvcClient.h"

#include "KVSvrCore_Intf.h"

KV_DEFINE_CLASS(TMailMergeSvcClient, TZOLTROSvcClientDataModule)
KV_DEFINE_CLASS(TMailMergeCriteriaCoreSvcClient, TZOLTROSvcClientDataModule)

TMailMergeSvcClient::TMailMergeSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("MailMergeSvc")) {}

TMailMergeSvcClient::~TMailMergeSvcClient() = default;

TInterfacePtr<IMailMergeSvc> TMailMergeSvcClient::MailMergeSvc() const {
    // The interface asked for here must belong to the service named in the constructor.
    return Svc<IMailMergeSvc>();
}

TMailMergeCriteriaCoreSvcClient::TMailMergeCriteriaCoreSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("MailMergeCriteriaCoreSvc")) {}

TMailMergeCriteriaCoreSvcClient::~TMailMergeCriteriaCoreSvcClient() = default;

TInterfacePtr<IMailMergeCriteriaCoreSvc>
TMailMergeCriteriaCoreSvcClient::MailMergeCriteriaCoreSvc() const {
    return Svc<IMailMergeCriteriaCoreSvc>();
}
