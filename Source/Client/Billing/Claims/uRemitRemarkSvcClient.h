#pragma once

#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class IRemitRemarkSvc;

// The client of the billing library's "RemitRemarkSvc" (the remark codes' tables, their manager
// search, delete and export), on the session's current channel.
class TRemitRemarkSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TRemitRemarkSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TRemitRemarkSvcClient(TComponent *AOwner = nullptr);
    ~TRemitRemarkSvcClient() override;

    TInterfacePtr<IRemitRemarkSvc> RemitRemarkSvc() const;
};
