/*
 * Thin clients for two allergy services: each constructor hands its service's name to the base
 * module, and each call gets an interface pointer from the base by type and forwards through it.
 */
#include "uAllergySvcClients.h"

#include "KVSvrCharts_Intf.h"

KV_DEFINE_CLASS(TAllergySvcClient, TZOLTROSvcClientDataModule)
KV_DEFINE_CLASS(TAllergyQuickSvcClient, TZOLTROSvcClientDataModule)

TAllergySvcClient::TAllergySvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("AllergySvc")) {}

TAllergySvcClient::~TAllergySvcClient() = default;

// The qualified call is needed: the Svc declared here hides the base's template of the same name,
// so a bare Svc<IAllergySvc>() would not find it.
TInterfacePtr<IAllergySvc> TAllergySvcClient::Svc() const {
    return TZOLTROSvcClientDataModule::Svc<IAllergySvc>();
}

void TAllergySvcClient::AddDrugAllergyByRXCUI(int PatientID, const QString &RXCUI,
                                              const QString &Reaction, TDateTime OnsetDate) {
    Svc()->AddDrugAllergyByRXCUI(PatientID, RXCUI, Reaction, OnsetDate);
}

void TAllergySvcClient::RemoveAllergyByRXCUI(int PatientID, const QString &RXCUI) {
    Svc()->RemoveAllergyByRXCUI(PatientID, RXCUI);
}

TAllergyQuickSvcClient::TAllergyQuickSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("AllergyQuickSvc")) {}

TAllergyQuickSvcClient::~TAllergyQuickSvcClient() = default;

TInterfacePtr<IAllergyQuickSvc> TAllergyQuickSvcClient::Svc() const {
    return TZOLTROSvcClientDataModule::Svc<IAllergyQuickSvc>();
}
