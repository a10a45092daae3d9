/*
 * Registers the insurance's properties in two forms: plain values with a getter and a setter, and
 * object members, such as the claim address and the payor ID, with a getter only.
 */
#include "uInsurancePersistentObjects.h"

namespace uInsurancePersistentObjects {

// The form has to match the header: a ZOLT_PERSISTENT_VALUE member is listed with its setter, a
// ZOLT_PERSISTENT_OBJECT member without one. A new member needs an entry here besides its
// declaration there.
KV_BEGIN_CLASS(TInsurance, TZOLTPersistent)
    .Property("InsuranceID", &TInsurance::InsuranceID, &TInsurance::SetInsuranceID)
    .Property("InsuranceName", &TInsurance::InsuranceName, &TInsurance::SetInsuranceName)
    .Property("InsuranceMailingName", &TInsurance::InsuranceMailingName)
    .Property("ClaimAddress", &TInsurance::ClaimAddress)
    .Property("EMCPrimaryClaimsOnly", &TInsurance::EMCPrimaryClaimsOnly,
              &TInsurance::SetEMCPrimaryClaimsOnly)
    .Property("InsuranceType", &TInsurance::InsuranceType, &TInsurance::SetInsuranceType)
    .Property("InsuranceTypeCode", &TInsurance::InsuranceTypeCode,
              &TInsurance::SetInsuranceTypeCode)
    .Property("InsuranceTypeCodeMSP", &TInsurance::InsuranceTypeCodeMSP,
              &TInsurance::SetInsuranceTypeCodeMSP)
    .Property("LabProcedureRequiresReferral", &TInsurance::LabProcedureRequiresReferral,
              &TInsurance::SetLabProcedureRequiresReferral)
    .Property("MainPhoneNumber", &TInsurance::MainPhoneNumber)
    .Property("PayorID", &TInsurance::PayorID)
    .Property("SignaturesDoctor", &TInsurance::SignaturesDoctor)
    .Property("SignaturesPatient", &TInsurance::SignaturesPatient);
KV_END_CLASS

} // namespace uInsurancePersistentObjects
