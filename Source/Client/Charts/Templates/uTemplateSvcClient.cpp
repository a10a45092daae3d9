/*
 * Gives typed access to the server's template service and wraps its system broker check in a
 * single static call.
 */
#include "uTemplateSvcClient.h"

#include "KVSvrCharts_Intf.h"

KV_DEFINE_CLASS(TTemplateSvcClient, TZOLTROSvcClientDataModule)

TTemplateSvcClient::TTemplateSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("TemplateSvc")) {}

TTemplateSvcClient::~TTemplateSvcClient() = default;

// The template argument picks the interface; the service name was fixed in the constructor.
TInterfacePtr<ITemplateSvc> TTemplateSvcClient::TemplateSvc() const {
    return TZOLTROSvcClientDataModule::Svc<ITemplateSvc>();
}

bool TTemplateSvcClient::TemplateBrokerIsSystemBroker(const QString &TemplateBrokerID) {
    TTemplateSvcClient Client;
    return Client.TemplateSvc()->IsSystemBroker(TemplateBrokerID);
}
