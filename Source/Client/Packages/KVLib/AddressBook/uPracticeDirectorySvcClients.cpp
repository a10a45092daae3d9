/*
 * Connects six client classes to their server services. Each constructor gives its service name to
 * the shared base data module, and the matching accessor asks the base's Svc template for that
 * service's interface. The name is a plain string and the interface a template argument, so the
 * compiler does not check one against the other; change both together. The classes add no state of
 * their own in this code.
 */
#include "uPracticeDirectorySvcClients.h"

#include "KVSvrCore_Intf.h"

// The class and base named here are the same pair that KV_CLASS names inside the class
// declaration.
KV_DEFINE_CLASS(TPharmacySvcClient, TZOLTROSvcClientDataModule)

TPharmacySvcClient::TPharmacySvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("PharmacySvc")) {}

TPharmacySvcClient::~TPharmacySvcClient() = default;

TInterfacePtr<IPharmacySvc> TPharmacySvcClient::PharmacySvc() const {
    // Svc is instantiated here, where KVSvrCore_Intf.h is included; the class header only
    // forward-declares the interface.
    return Svc<IPharmacySvc>();
}

KV_DEFINE_CLASS(TPatientPharmacySvcClient, TZOLTROSvcClientDataModule)

TPatientPharmacySvcClient::TPatientPharmacySvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("PatientPharmacySvc")) {}

TPatientPharmacySvcClient::~TPatientPharmacySvcClient() = default;

TInterfacePtr<IPatientPharmacySvc> TPatientPharmacySvcClient::PatientPharmacySvc() const {
    // Patient pharmacies have a service name and interface of their own, apart from PharmacySvc.
    return Svc<IPatientPharmacySvc>();
}

KV_DEFINE_CLASS(TContactSvcClient, TZOLTROSvcClientDataModule)

TContactSvcClient::TContactSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("ContactSvc")) {}

TContactSvcClient::~TContactSvcClient() = default;

TInterfacePtr<IContactSvc> TContactSvcClient::ContactSvc() const {
    return Svc<IContactSvc>();
}

KV_DEFINE_CLASS(TEmployerSvcClient, TZOLTROSvcClientDataModule)

TEmployerSvcClient::TEmployerSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("EmployerSvc")) {}

TEmployerSvcClient::~TEmployerSvcClient() = default;

TInterfacePtr<IEmployerSvc> TEmployerSvcClient::EmployerSvc() const {
    return Svc<IEmployerSvc>();
}

KV_DEFINE_CLASS(TLocationsSvcClient, TZOLTROSvcClientDataModule)

TLocationsSvcClient::TLocationsSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("LocationsSvc")) {}

TLocationsSvcClient::~TLocationsSvcClient() = default;

TInterfacePtr<ILocationsSvc> TLocationsSvcClient::LocationsSvc() const {
    return Svc<ILocationsSvc>();
}

KV_DEFINE_CLASS(TPayorIDGroupSvcClient, TZOLTROSvcClientDataModule)

TPayorIDGroupSvcClient::TPayorIDGroupSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("PayorIDGroupSvc")) {}

TPayorIDGroupSvcClient::~TPayorIDGroupSvcClient() = default;

TInterfacePtr<IPayorIDGroupSvc> TPayorIDGroupSvcClient::PayorIDGroupSvc() const {
    return Svc<IPayorIDGroupSvc>();
}
