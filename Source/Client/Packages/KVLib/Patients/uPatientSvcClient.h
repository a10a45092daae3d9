#pragma once

#include "KVLibGlobal.h"
#include "uROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <cstdint>

class IPatientSvc;

// The client of the server's "PatientSvc", mostly made for one call and freed right after.
class KVLIB_EXPORT TPatientSvcClient : public TROSvcClientDataModule {
    KV_CLASS(TPatientSvcClient, TROSvcClientDataModule)

public:
    // Takes the service on the session's current connection (EROException without one).
    explicit TPatientSvcClient(TComponent *AOwner = nullptr);
    ~TPatientSvcClient() override;

    // "Last, First Middle (GoBy)"; "" for an ID of 0 or less, without asking the server.
    QString GetPatientName(std::int32_t PatientID);

    TInterfacePtr<IPatientSvc> PatientSvc;
};
