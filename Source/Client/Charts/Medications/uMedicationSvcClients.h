#pragma once

#include "uZOLTROSvcClientDataModule.h"

#include <QString>

class IDrugFormularySvc;
class IDrugSvc;
class IMedicationSvc;
class IPrescriptionSvc;

// The service clients of the EMR server's drug library, medication and drug formulary
// services: each binds its service to the session's connection while it lives.

class TDrugSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TDrugSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TDrugSvcClient(TComponent *AOwner = nullptr);
    ~TDrugSvcClient() override;

    // IsDrugEPrescribable, IsDrugEPrescribableByNDC, GetNDCByDrugFormID.
    TInterfacePtr<IDrugSvc> Svc;
};

class TMedicationSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TMedicationSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TMedicationSvcClient(TComponent *AOwner = nullptr);
    ~TMedicationSvcClient() override;

    // Puts the library's drug of the RxNorm concept on the patient's active list, unless it is
    // there already.
    void AddMedicationByRXCUI(int PatientID, const QString &RXCUI, const QString &Instructions);
    // Takes the concept's medications off the patient's active list; none is no fault.
    void RemoveMedicationByRXCUI(int PatientID, const QString &RXCUI);

    TInterfacePtr<IMedicationSvc> Svc;
};

class TDrugFormularySvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TDrugFormularySvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TDrugFormularySvcClient(TComponent *AOwner = nullptr);
    ~TDrugFormularySvcClient() override;

    // DrugFormularyManager, DeleteDrugFormulary.
    TInterfacePtr<IDrugFormularySvc> DrugFormularySvc;
};

// The prescriptions' service: the ones waiting to be routed, their routing, the practice's text
// printed below them.
class TPrescriptionSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TPrescriptionSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TPrescriptionSvcClient(TComponent *AOwner = nullptr);
    ~TPrescriptionSvcClient() override;

    TInterfacePtr<IPrescriptionSvc> PrescriptionSvc;
};
