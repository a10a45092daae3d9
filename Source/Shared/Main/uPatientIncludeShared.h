#pragma once

#include "KVCoreGlobal.h"

#include "uZOLTConstHelper.h"

// The codes the patient tables store, as constant tables client and server share. They differ
// from the client's own pick lists (uPatientInclude) in places: here L is "Separated" for a
// marital status, and the relationship items run Child, Other, Self, Spouse.

class KVCORE_EXPORT TPatientConstsSharedEmploymentStatus : public TZOLTConstListStr {
public:
    TPatientConstsSharedEmploymentStatus();
    ~TPatientConstsSharedEmploymentStatus() override;

    TZOLTConstItemStr *const Employed;
    TZOLTConstItemStr *const FullTimeStudent;
    TZOLTConstItemStr *const PartTimeStudent;
    TZOLTConstItemStr *const Retired;
    TZOLTConstItemStr *const Unemployed;
};

class KVCORE_EXPORT TPatientConstsSharedRelationshipToInsured : public TZOLTConstListStr {
public:
    TPatientConstsSharedRelationshipToInsured();
    ~TPatientConstsSharedRelationshipToInsured() override;

    TZOLTConstItemStr *const Child;
    TZOLTConstItemStr *const Other;
    TZOLTConstItemStr *const Myself;
    TZOLTConstItemStr *const Spouse;
};

class KVCORE_EXPORT TPatientConstsSharedMaritalStatus : public TZOLTConstListStr {
public:
    TPatientConstsSharedMaritalStatus();
    ~TPatientConstsSharedMaritalStatus() override;

    TZOLTConstItemStr *const Divorced;
    TZOLTConstItemStr *const Married;
    TZOLTConstItemStr *const Single;
    TZOLTConstItemStr *const Unknown;
    TZOLTConstItemStr *const Widowed;
    TZOLTConstItemStr *const Separated;
};

class KVCORE_EXPORT TPatientConstsSharedConfedentialCommPrefs : public TZOLTConstListStr {
public:
    TPatientConstsSharedConfedentialCommPrefs();
    ~TPatientConstsSharedConfedentialCommPrefs() override;

    TZOLTConstItemStr *const NoPreference;
    TZOLTConstItemStr *const PatientPortal;
    TZOLTConstItemStr *const Phone;
    TZOLTConstItemStr *const Mail;
};

class KVCORE_EXPORT TPatientConstsShared : public TZOLTConst {
public:
    TPatientConstsShared();
    ~TPatientConstsShared() override;

    TPatientConstsSharedEmploymentStatus EmploymentStatus;
    TPatientConstsSharedRelationshipToInsured RelationshipToInsured;
    TPatientConstsSharedMaritalStatus MaritalStatus;
    TPatientConstsSharedConfedentialCommPrefs ConfidentialCommunicationPreferences;
};

// Made on first use; the same object until the library holding this unit unloads.
KVCORE_EXPORT TPatientConstsShared *PatientConstsShared();
