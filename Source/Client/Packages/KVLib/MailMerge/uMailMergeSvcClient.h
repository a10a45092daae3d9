#pragma once

#include "KVLibGlobal.h"
#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class IMailMergeCriteriaCoreSvc;
class IMailMergeSvc;

// The client of the server's "MailMergeSvc", made for one call and freed right after.
class KVLIB_EXPORT TMailMergeSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TMailMergeSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TMailMergeSvcClient(TComponent *AOwner = nullptr);
    ~TMailMergeSvcClient() override;

    TInterfacePtr<IMailMergeSvc> MailMergeSvc() const;
};

// The client of "MailMergeCriteriaCoreSvc": the patients of stored data-mining runs.
class KVLIB_EXPORT TMailMergeCriteriaCoreSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TMailMergeCriteriaCoreSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TMailMergeCriteriaCoreSvcClient(TComponent *AOwner = nullptr);
    ~TMailMergeCriteriaCoreSvcClient() override;

    TInterfacePtr<IMailMergeCriteriaCoreSvc> MailMergeCriteriaCoreSvc() const;
};
