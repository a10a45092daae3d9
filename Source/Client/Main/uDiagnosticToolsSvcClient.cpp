/*
 * Gives the client typed access to the server's diagnostic service; the interface is requested
 * from the base class on each call, not cached here.
 */
#include "uDiagnosticToolsSvcClient.h"

#include "KVSvrCore_Intf.h"

KV_DEFINE_CLASS(TDiagnosticToolsSvcClient, TZOLTROSvcClientDataModule)

TDiagnosticToolsSvcClient::TDiagnosticToolsSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner) {}

TDiagnosticToolsSvcClient::~TDiagnosticToolsSvcClient() = default;

TInterfacePtr<IDiagnosticToolsSvc> TDiagnosticToolsSvcClient::DiagnosticToolsSvc() const {
    return Svc<IDiagnosticToolsSvc>();
}
