/*
 * Passes only the owner to the base data module; LegacySvc asks the base's Svc template for the
 * interface afresh at each call.
 */
#include "uLegacySvcClient.h"

#include "KVSvrCore_Intf.h"

KV_DEFINE_CLASS(TLegacySvcClient, TZOLTROSvcClientDataModule)

TLegacySvcClient::TLegacySvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner) {}

TLegacySvcClient::~TLegacySvcClient() = default;

TInterfacePtr<ILegacySvc> TLegacySvcClient::LegacySvc() const {
    return Svc<ILegacySvc>();
}
