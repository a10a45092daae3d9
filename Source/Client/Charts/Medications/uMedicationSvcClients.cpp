/*
 * Ties four server services to client data modules. A constructor passes its service's name to the
 * base class and then asks the base for the typed interface, which stays in a public member
 * through which callers reach the service. The medication client also wraps two of its service's
 * calls.
 */
#include "uMedicationSvcClients.h"

#include "KVSvrCharts_Intf.h"

KV_DEFINE_CLASS(TDrugSvcClient, TZOLTROSvcClientDataModule)
KV_DEFINE_CLASS(TMedicationSvcClient, TZOLTROSvcClientDataModule)
KV_DEFINE_CLASS(TDrugFormularySvcClient, TZOLTROSvcClientDataModule)
KV_DEFINE_CLASS(TPrescriptionSvcClient, TZOLTROSvcClientDataModule)

TDrugSvcClient::TDrugSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("DrugSvc"))
    , Svc(TZOLTROSvcClientDataModule::Svc<IDrugSvc>()) {}

// The body runs before members and base are destroyed, so the interface is let go while the base
// part still stands.
TDrugSvcClient::~TDrugSvcClient() {
    Svc = nullptr;
}

// The member Svc hides the base's template of the same name, so the initializer has to name the
// base class to reach it.
TMedicationSvcClient::TMedicationSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("MedicationSvc"))
    , Svc(TZOLTROSvcClientDataModule::Svc<IMedicationSvc>()) {}

TMedicationSvcClient::~TMedicationSvcClient() {
    Svc = nullptr;
}

void TMedicationSvcClient::AddMedicationByRXCUI(int PatientID, const QString &RXCUI,
                                                const QString &Instructions) {
    // Nothing is caught here: an exception from the call reaches the caller.
    Svc->AddMedicationByRXCUI(PatientID, RXCUI, Instructions);
}

void TMedicationSvcClient::RemoveMedicationByRXCUI(int PatientID, const QString &RXCUI) {
    Svc->RemoveMedicationByRXCUI(PatientID, RXCUI);
}

TDrugFormularySvcClient::TDrugFormularySvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("DrugFormularySvc"))
    , DrugFormularySvc(TZOLTROSvcClientDataModule::Svc<IDrugFormularySvc>()) {}

TDrugFormularySvcClient::~TDrugFormularySvcClient() {
    DrugFormularySvc = nullptr;
}

TPrescriptionSvcClient::TPrescriptionSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("PrescriptionSvc"))
    , PrescriptionSvc(TZOLTROSvcClientDataModule::Svc<IPrescriptionSvc>()) {}

TPrescriptionSvcClient::~TPrescriptionSvcClient() {
    PrescriptionSvc = nullptr;
}
