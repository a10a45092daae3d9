#pragma once

#include "uZOLTConstHelper.h"

// The billing module's EDI data types: the type IDs of its EDI profiles.
class TEDIDataTypesBillingConsts : public TZOLTConstListStr {
public:
    TEDIDataTypesBillingConsts();
    ~TEDIDataTypesBillingConsts() override;

    TZOLTConstItemStr *const Claim;
    TZOLTConstItemStr *const ClaimStatus;
};

// Made once while the module loads; nil before and after.
TEDIDataTypesBillingConsts *EDIDataTypesBillingConsts();
void CreateEDIDataTypesBillingConsts();
void FreeEDIDataTypesBillingConsts();
