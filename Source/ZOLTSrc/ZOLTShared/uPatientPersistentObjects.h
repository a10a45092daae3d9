/*
 * Declares the patient, the patient's insurance and a list class for each as persistent classes,
 * whose fields come from two macros, one for plain values and one for fields that are objects
 * themselves. The classes nest: an insurance contains a whole patient as the insured, and a
 * patient contains employer, address and phone. A field added here also needs its line in the
 * property registration of its class to be reachable by name.
 */
#pragma once

#include "KVCoreGlobal.h"
#include "KVServerSharedLib_Intf.h"
#include "uCommonPersistentObjects.h"
#include "uInsurancePersistentObjects.h"
#include "uZOLTPersistentObjects.h"

#include "RTL/DateTime.h"

#include <QString>

// Named after the unit: the server contracts carry classes of the same names.
namespace uPatientPersistentObjects {
using uCommonPersistentObjects::TAddress;
using uCommonPersistentObjects::TPhoneNumber;
using uInsurancePersistentObjects::TInsurance;

// relUnknown comes first and is therefore 0, the value of TRelation{}. The name list behind
// TypeInfo follows this order.
enum class TRelation { relUnknown, relChild, relSelf, relSpouse, relOther };
KVCORE_EXPORT const TEnumInfo &TypeInfo(TRelation);

class KVCORE_EXPORT TPatientEmployer : public TZOLTPersistent {
    KV_CLASS(TPatientEmployer, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(QString, EmployerName)
};

// BirthDate is a field object rather than a bare TDateTime, and the age methods read the date
// through it. ResponsiblePatientID is a plain int, so no second TPatient is held for it.
class KVCORE_EXPORT TPatient : public TZOLTPersistent {
    KV_CLASS(TPatient, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(int, PatientID)
    ZOLT_PERSISTENT_VALUE(QString, ChartNumber)
    ZOLT_PERSISTENT_VALUE(int, DoctorID)
    ZOLT_PERSISTENT_OBJECT(TZOLTPersistentDateTimeField, BirthDate)
    ZOLT_PERSISTENT_OBJECT(TPatientEmployer, Employer)
    ZOLT_PERSISTENT_VALUE(TEthnicity, Ethnicity)
    ZOLT_PERSISTENT_VALUE(QString, FirstName)
    ZOLT_PERSISTENT_VALUE(QString, Generation)
    ZOLT_PERSISTENT_VALUE(QString, GoByName)
    ZOLT_PERSISTENT_VALUE(bool, Inactive)
    ZOLT_PERSISTENT_VALUE(QString, LastName)
    ZOLT_PERSISTENT_OBJECT(TAddress, MainAddress)
    ZOLT_PERSISTENT_OBJECT(TPhoneNumber, MainPhone)
    ZOLT_PERSISTENT_VALUE(QString, MiddleName)
    ZOLT_PERSISTENT_VALUE(TRace, Race)
    ZOLT_PERSISTENT_VALUE(int, ResponsiblePatientID)
    ZOLT_PERSISTENT_VALUE(TSex, Sex)
    ZOLT_PERSISTENT_OBJECT(TZOLTPersistentStringField, SocialSecurity)

public:
    QString FullName() const;
    // Whole years of 365.25 days between the birth date and today (or ANow). The birth date
    // must have been set.
    int AgeInYears() const;
    int AgeInYears(TDateTime ANow) const;
    int AgeInMonths() const;
    // Leaves the counting to ZOLTLib::MonthsBetween, so the months are not derived from the
    // 365.25-day years of AgeInYears.
    int AgeInMonths(TDateTime ANow) const;
};

// A class of its own rather than an alias, so it can be declared ahead by name.
class KVCORE_EXPORT TPatientList : public TZOLTPersistentList<TPatient> {};

class KVCORE_EXPORT TPatientInsurance : public TZOLTPersistent {
    KV_CLASS(TPatientInsurance, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(int, PatientInsuranceID)
    ZOLT_PERSISTENT_VALUE(int, OrderID)
    ZOLT_PERSISTENT_OBJECT(TInsurance, Insurance)
    ZOLT_PERSISTENT_VALUE(QString, ClaimIDNumber)
    ZOLT_PERSISTENT_VALUE(QString, GroupNumber)
    ZOLT_PERSISTENT_OBJECT(TZOLTPersistentCurrencyField, Copay)
    ZOLT_PERSISTENT_OBJECT(TZOLTPersistentBooleanField, IsPercent)
    ZOLT_PERSISTENT_OBJECT(TPatient, Insured)
    ZOLT_PERSISTENT_VALUE(TRelation, RelationshipToInsured)
};

class KVCORE_EXPORT TPatientInsuranceList : public TZOLTPersistentList<TPatientInsurance> {};

} // namespace uPatientPersistentObjects
