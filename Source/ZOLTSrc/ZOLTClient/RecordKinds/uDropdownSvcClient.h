#pragma once

#include "KVLibGlobal.h"
#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class IDropDownSvc;

// The client of "DropDownSvc", made for one call and freed right after.
class KVLIB_EXPORT TDropdownSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TDropdownSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TDropdownSvcClient(TComponent *AOwner = nullptr);
    ~TDropdownSvcClient() override;

    // On the session's current channel and message (EROException without a connection).
    TInterfacePtr<IDropDownSvc> DropdownSvc() const;
};
