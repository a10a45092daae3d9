#pragma once

#include "KVCoreGlobal.h"

#include "uZOLTConstHelper.h"

#include <QString>

#include <memory>

class TStrings;

// The insurance codes client and server share: what InsComp stores and the claims are sent.
// InsuranceTypeCode and InsuranceTypeCodeMSP are the claim's insurance type code and Medicare
// secondary payer type; InsuranceType is the one-letter type of InsComp.INSURANCETYPE.

class KVCORE_EXPORT TInsuranceConditionType : public TZOLTConstListStr {
public:
    TInsuranceConditionType();
    ~TInsuranceConditionType() override;

    TZOLTConstItemStr *const AutoAccident;
    TZOLTConstItemStr *const Employment;
    TZOLTConstItemStr *const OtherAccident;
};

class KVCORE_EXPORT TInsuranceInsuranceTypeCodeMSP : public TZOLTConstListStr {
public:
    TInsuranceInsuranceTypeCodeMSP();
    ~TInsuranceInsuranceTypeCodeMSP() override;

    TZOLTConstItemStr *const WorkingAgedBeneficiary;
    TZOLTConstItemStr *const EndStageRenalDisease;
    TZOLTConstItemStr *const NoFaultInsurance;
    TZOLTConstItemStr *const WorkersCompensation;
    TZOLTConstItemStr *const PublicHealthService;
    TZOLTConstItemStr *const BlackLung;
    TZOLTConstItemStr *const VeteransAdministration;
    TZOLTConstItemStr *const DisabledBeneficiary;
    TZOLTConstItemStr *const OtherLiabilityInsurancePrimary;
};

class KVCORE_EXPORT TInsuranceInsuranceTypeCode : public TZOLTConstListStr {
public:
    TInsuranceInsuranceTypeCode();
    ~TInsuranceInsuranceTypeCode() override;

    TZOLTConstItemStr *const AutoInsurancePolicy;
    TZOLTConstItemStr *const Commercial;
    TZOLTConstItemStr *const MedicareConditionallyPrimary;
    TZOLTConstItemStr *const GroupPolicy;
    TZOLTConstItemStr *const HealthMaintenanceOrganization;
    TZOLTConstItemStr *const IndividualPolicy;
    TZOLTConstItemStr *const LongTermPolicy;
    TZOLTConstItemStr *const Litigation;
    TZOLTConstItemStr *const MedicarePartB;
    TZOLTConstItemStr *const Medicaid;
    TZOLTConstItemStr *const MedigapPartB;
    TZOLTConstItemStr *const Other;
    TZOLTConstItemStr *const PersonalPayment;
    TZOLTConstItemStr *const SupplementalPolicy;
};

// Captions are fixed texts, never translated.
class KVCORE_EXPORT TInsuranceTypes : public TZOLTConstListStr {
public:
    TInsuranceTypes();
    ~TInsuranceTypes() override;

    TZOLTConstItemStr *const WorkersComp;
    TZOLTConstItemStr *const Medicare;
    TZOLTConstItemStr *const Medicaid;
    TZOLTConstItemStr *const Champus;
    TZOLTConstItemStr *const ChampVA;
    TZOLTConstItemStr *const Commercial;
    TZOLTConstItemStr *const BCBS;
    TZOLTConstItemStr *const FECA;
    TZOLTConstItemStr *const HMO;
    TZOLTConstItemStr *const Other;
};

class KVCORE_EXPORT TInsuranceConsts : public TZOLTConst {
public:
    TInsuranceConsts();
    ~TInsuranceConsts() override;

    const std::unique_ptr<TInsuranceConditionType> ConditionType;
    const std::unique_ptr<TInsuranceInsuranceTypeCodeMSP> InsuranceTypeCodeMSP;
    const std::unique_ptr<TInsuranceInsuranceTypeCode> InsuranceTypeCode;
    const std::unique_ptr<TInsuranceTypes> InsuranceTypes;
};

// The process's tables, made on first use.
KVCORE_EXPORT TInsuranceConsts &InsuranceConsts();

// The type IDs of EDI profiles.
class KVCORE_EXPORT TEDIDataTypesConstsMain : public TZOLTConstListStr {
public:
    TEDIDataTypesConstsMain();
    ~TEDIDataTypesConstsMain() override;

    TZOLTConstItemStr *const Eligibility;
    TZOLTConstItemStr *const DemographicsSync;
};

KVCORE_EXPORT TEDIDataTypesConstsMain &EDIDataTypesConstsMain();

// The claim signature options, codes and captions in offering order: B "Leave Blank",
// N "Print Name", S "Print Signature On File", and with IncludeProvider P "Print Provider's
// Signature" (InsComp.SIGNATURESDOCTOR takes it, SIGNATURESPATIENT not). Both lists are
// cleared first.
KVCORE_EXPORT void FillSignatureComboBox(TStrings &Codes, TStrings &Captions, bool IncludeProvider);

// The names of the custom data values the select-data service returns with each insurance
// company.
struct KVCORE_EXPORT TInsuranceSelectDataCustomDataIDs {
    static constexpr char IsPercent[] = "ISPER";
    static constexpr char DefaultCopay[] = "COPAY";
    static constexpr char AcceptAssignment[] = "AA";
};
