/*
 * Serialises a list of audit trails into a binary stream in memory and hands it to the billing
 * service in one call; the stream and the client module are locals and last just until that call
 * returns.
 */
#include "uAuditTrailSvcClient.h"

#include "KVSvrBilling_Intf.h"
#include "uAuditTrailPersistentObjects.h"

#include "RO/Types.h"

KV_DEFINE_CLASS(TAuditTrailSvcClient, TZOLTROSvcClientDataModule)

TAuditTrailSvcClient::TAuditTrailSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner) {}

TAuditTrailSvcClient::~TAuditTrailSvcClient() = default;

TInterfacePtr<IAuditTrailSvc> TAuditTrailSvcClient::AuditTrailSvc() const {
    return Svc<IAuditTrailSvc>();
}

void SaveAuditTrailsToDB(TAuditTrailListWrapper &Wrapper) {
    TROBinaryMemoryStream Stream;
    TZOLTPersistentWriterBinary().WriteObjectToStream(&Wrapper, Stream, true);
    TAuditTrailSvcClient Client;
    Client.AuditTrailSvc()->LegacySaveAuditTrailToDB(&Stream);
}
