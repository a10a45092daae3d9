/*
 * Binds two service clients to their service names and gives typed access to them: the base class
 * receives the name in the constructor, and Svc asks it for the matching interface, so callers
 * such as the problem list need no knowledge of the connection.
 */
#include "uProblemSvcClients.h"

#include "KVSvrCharts_Intf.h"

KV_DEFINE_CLASS(TProblemSvcClient, TZOLTROSvcClientDataModule)
KV_DEFINE_CLASS(TFamilyHealthHistorySvcClient, TZOLTROSvcClientDataModule)

TProblemSvcClient::TProblemSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("ProblemSvc")) {}

TProblemSvcClient::~TProblemSvcClient() = default;

TInterfacePtr<IProblemSvc> TProblemSvcClient::Svc() const {
    return TZOLTROSvcClientDataModule::Svc<IProblemSvc>();
}

TFamilyHealthHistorySvcClient::TFamilyHealthHistorySvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("FamilyHealthHistorySvc")) {}

TFamilyHealthHistorySvcClient::~TFamilyHealthHistorySvcClient() = default;

TInterfacePtr<IFamilyHealthHistorySvc> TFamilyHealthHistorySvcClient::Svc() const {
    return TZOLTROSvcClientDataModule::Svc<IFamilyHealthHistorySvc>();
}
