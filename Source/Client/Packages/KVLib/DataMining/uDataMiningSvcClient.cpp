/*
 * Ties the general service client to the server's "DataMiningSvc" by name and fetches its typed
 * interface through the base's Svc template.
 */
#include "uDataMiningSvcClient.h"

#include "KVSvrCore_Intf.h"

KV_DEFINE_CLASS(TDataMiningSvcClient, TZOLTROSvcClientDataModule)

TDataMiningSvcClient::TDataMiningSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("DataMiningSvc")) {}

TDataMiningSvcClient::~TDataMiningSvcClient() = default;

TInterfacePtr<IDataMiningSvc> TDataMiningSvcClient::DataMiningSvc() const {
    return Svc<IDataMiningSvc>();
}
