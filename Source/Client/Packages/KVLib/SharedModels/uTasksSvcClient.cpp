/*
 * Passes the service name "TasksSvc" to the base data module and returns the typed interface
 * through its Svc.
 */
#include "uTasksSvcClient.h"

#include "KVSvrCore_Intf.h"

KV_DEFINE_CLASS(TTasksSvcClient, TZOLTROSvcClientDataModule)

TTasksSvcClient::TTasksSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("TasksSvc")) {}

TTasksSvcClient::~TTasksSvcClient() = default;

TInterfacePtr<ITasksSvc> TTasksSvcClient::TasksSvc() const {
    return Svc<ITasksSvc>();
}
