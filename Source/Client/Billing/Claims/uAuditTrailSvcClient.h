#pragma once

#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class IAuditTrailSvc;
class TAuditTrailListWrapper;

// The client of the billing library's "AuditTrailSvc", on the session's current channel.
class TAuditTrailSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TAuditTrailSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TAuditTrailSvcClient(TComponent *AOwner = nullptr);
    ~TAuditTrailSvcClient() override;

    TInterfacePtr<IAuditTrailSvc> AuditTrailSvc() const;
};

// Writes the audit trails to a binary persistent stream and has the server store them.
void SaveAuditTrailsToDB(TAuditTrailListWrapper &Wrapper);
