#pragma once

#include "uZOLTConstHelper.h"

// The EMR module's EDI data types: the type IDs of its EDI profiles (and of the formats the
// server offers them). Shared by the module and the local server.
class TEDIDataTypesConstsCharts : public TZOLTConstListStr {
public:
    TEDIDataTypesConstsCharts();
    ~TEDIDataTypesConstsCharts() override;

    // The lab profile type's.
    TZOLTConstItemStr *const Lab;
    TZOLTConstItemStr *const EPrescribing;
    TZOLTConstItemStr *const MedicationHistory;
    TZOLTConstItemStr *const PrescriptionBenefits;
};

// Made on first use; freed when the module (or the server) unloads.
TEDIDataTypesConstsCharts &EDIDataTypesConstsCharts();
