#include "PatientEducation.Include.Shared.h"

TPatientEducationLinkType::TPatientEducationLinkType(TZOLTConsts *Owner)
    : TZOLTConstItemList(Owner)
    , Diagnosis(Add(QStringLiteral("D"), QStringLiteral("Diagnosis")))
    , ProcedureCode(Add(QStringLiteral("P"), QStringLiteral("Procedure")))
    , Drug(Add(QStringLiteral("M"), QStringLiteral("Drug")))
    , LabTest(Add(QStringLiteral("L"), QStringLiteral("Lab Test"))) {}

TPatientEducationLinkType::~TPatientEducationLinkType() = default;

TPatientEducationConsts::TPatientEducationConsts()
    : LinkType(new TPatientEducationLinkType(this)) {}

TPatientEducationConsts::~TPatientEducationConsts() = default;

// The factory stores the instance only once it is built: a failed build leaves nothing, and
// the next call tries again.
TPatientEducationConsts *PatientEducationConsts() {
    return TZOLTConstsFactory<TPatientEducationConsts>::Instance();
}

void FreePatientEducationConsts() {
    TZOLTConstsFactory<TPatientEducationConsts>::FreeInstance();
}
