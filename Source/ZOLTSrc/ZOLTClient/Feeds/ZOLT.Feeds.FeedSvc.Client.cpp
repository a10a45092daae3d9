/*
 * Binds the remote-service data module to the name "ZOLTFeedSvc" and narrows its templated Svc to
 * IZOLTFeedSvc, so callers need no template argument.
 */
#include "ZOLT.Feeds.FeedSvc.Client.h"

#include "ZOLTServerFeedLib_Intf.h"

KV_DEFINE_CLASS(TZOLTFeedSvcClient, TZOLTROSvcClientDataModule)

TZOLTFeedSvcClient::TZOLTFeedSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("ZOLTFeedSvc")) {}

TZOLTFeedSvcClient::~TZOLTFeedSvcClient() = default;

TInterfacePtr<IZOLTFeedSvc> TZOLTFeedSvcClient::Svc() const {
    return TZOLTROSvcClientDataModule::Svc<IZOLTFeedSvc>();
}
