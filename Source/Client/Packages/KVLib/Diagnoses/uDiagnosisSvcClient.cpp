/*
 * Ties the generic service client to the service named "DiagnosisSvc" and returns its interface
 * already typed, sparing callers the template argument.
 */
#include "uDiagnosisSvcClient.h"

#include "KVSvrCore_Intf.h"

KV_DEFINE_CLASS(TDiagnosisSvcClient, TZOLTROSvcClientDataModule)

TDiagnosisSvcClient::TDiagnosisSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("DiagnosisSvc")) {}

TDiagnosisSvcClient::~TDiagnosisSvcClient() = default;

TInterfacePtr<IDiagnosisSvc> TDiagnosisSvcClient::Svc() const {
    return TZOLTROSvcClientDataModule::Svc<IDiagnosisSvc>();
}
