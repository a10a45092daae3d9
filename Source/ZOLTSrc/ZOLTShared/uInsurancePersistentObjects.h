/*
 * Declares the insurance record, which combines plain values with nested persistent objects and
 * reuses the common unit's address and phone number classes for its claim address and main phone
 * number.
 */
#pragma once

#include "KVCoreGlobal.h"
#include "uCommonPersistentObjects.h"
#include "uZOLTPersistentObjects.h"

#include <QString>

// Named after the unit: the server contracts carry classes of the same names.
namespace uInsurancePersistentObjects {
using uCommonPersistentObjects::TAddress;
using uCommonPersistentObjects::TPhoneNumber;

// The mailing name, payor ID and signature flags are field objects rather than a bare QString or
// bool, so code reading them gets an object and not the value itself. InsuranceName and the type
// codes are plain values.
class KVCORE_EXPORT TInsurance : public TZOLTPersistent {
    KV_CLASS(TInsurance, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(int, InsuranceID)
    ZOLT_PERSISTENT_VALUE(QString, InsuranceName)
    ZOLT_PERSISTENT_OBJECT(TZOLTPersistentStringField, InsuranceMailingName)
    ZOLT_PERSISTENT_OBJECT(TAddress, ClaimAddress)
    ZOLT_PERSISTENT_VALUE(bool, EMCPrimaryClaimsOnly)
    ZOLT_PERSISTENT_VALUE(QString, InsuranceType)
    ZOLT_PERSISTENT_VALUE(QString, InsuranceTypeCode)
    ZOLT_PERSISTENT_VALUE(QString, InsuranceTypeCodeMSP)
    ZOLT_PERSISTENT_VALUE(bool, LabProcedureRequiresReferral)
    ZOLT_PERSISTENT_OBJECT(TPhoneNumber, MainPhoneNumber)
    ZOLT_PERSISTENT_OBJECT(TZOLTPersistentStringField, PayorID)
    ZOLT_PERSISTENT_OBJECT(TZOLTPersistentBooleanField, SignaturesDoctor)
    ZOLT_PERSISTENT_OBJECT(TZOLTPersistentBooleanField, SignaturesPatient)
};

} // namespace uInsurancePersistentObjects
