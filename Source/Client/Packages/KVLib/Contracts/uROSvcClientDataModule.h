#pragma once

#include "KVLibGlobal.h"
#include "uZOLTROSvcClientDataModule.h"

// The product's service clients stand on this one: the framework's service client with
// nothing of the product's own yet.
class KVLIB_EXPORT TROSvcClientDataModule : public TZOLTROSvcClientDataModule {
    KV_CLASS(TROSvcClientDataModule, TZOLTROSvcClientDataModule)

public:
    explicit TROSvcClientDataModule(TComponent *AOwner = nullptr,
                                    const QString &ServiceName = QString());
    ~TROSvcClientDataModule() override;
};
