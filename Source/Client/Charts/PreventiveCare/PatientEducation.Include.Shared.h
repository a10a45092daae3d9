#pragma once

#include "uChartsConsts.h"

// What a patient-education document is linked to.
class TPatientEducationLinkType : public TZOLTConstItemList {
public:
    explicit TPatientEducationLinkType(TZOLTConsts *Owner);
    ~TPatientEducationLinkType() override;

    ZOLT::ConstHelper::TZOLTConstItem *const Diagnosis;
    ZOLT::ConstHelper::TZOLTConstItem *const ProcedureCode;
    ZOLT::ConstHelper::TZOLTConstItem *const Drug;
    ZOLT::ConstHelper::TZOLTConstItem *const LabTest;
};

class TPatientEducationConsts : public TZOLTConsts {
public:
    TPatientEducationConsts();
    ~TPatientEducationConsts() override;

private:
    TChartsConstsLife FLife{"TPatientEducationConsts"};

public:
    TPatientEducationLinkType *const LinkType;
};

// The one instance, built on the first call (the module's load makes it) and freed when the
// module unloads; never null.
TPatientEducationConsts *PatientEducationConsts();
// The unit's finalisation: frees the instance, so that a later call builds a new one.
void FreePatientEducationConsts();
