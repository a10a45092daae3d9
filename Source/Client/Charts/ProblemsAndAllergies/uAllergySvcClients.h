#pragma once

#include "uZOLTROSvcClientDataModule.h"

#include "RTL/DateTime.h"

#include <QString>

class IAllergyQuickSvc;
class IAllergySvc;

// The service clients of the EMR server's allergy services: each binds its service to the
// session's connection while it lives.

class TAllergySvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TAllergySvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TAllergySvcClient(TComponent *AOwner = nullptr);
    ~TAllergySvcClient() override;

    // Lists the library's drug of the RxNorm concept as the patient's drug allergy, unless one
    // of the concept is listed already; clears the patient's NKDA flag with it.
    void AddDrugAllergyByRXCUI(int PatientID, const QString &RXCUI, const QString &Reaction,
                               TDateTime OnsetDate);
    // Marks the patient's drug allergies of the concept removed; none is no fault.
    void RemoveAllergyByRXCUI(int PatientID, const QString &RXCUI);

    // A proxy on the session's connection as it is now.
    TInterfacePtr<IAllergySvc> Svc() const;
};

class TAllergyQuickSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TAllergyQuickSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TAllergyQuickSvcClient(TComponent *AOwner = nullptr);
    ~TAllergyQuickSvcClient() override;

    // Delete, and the manager's table "AllergyQuickManager".
    TInterfacePtr<IAllergyQuickSvc> Svc() const;
};
