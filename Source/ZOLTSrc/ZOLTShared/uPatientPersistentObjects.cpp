/*
 * Registers the properties of the employer, patient and patient insurance classes by name and
 * works out a patient's full name and age. Fields that are objects themselves are registered with
 * a getter alone, while plain values and enumerations also get a setter. The age methods read the
 * birth date field and count up to today unless the caller passes a date.
 */
#include "uPatientPersistentObjects.h"

#include "uZOLTLib.h"

#include <cmath>
#include <cstdint>

namespace uPatientPersistentObjects {

// The argument's value is ignored; its type alone picks the overload, as in TypeInfo(TRelation{}).
// The names follow the order of the enumerators, so a new enumerator needs its name at the same
// place.
const TEnumInfo &TypeInfo(TRelation) {
    static const TEnumInfo info(QStringLiteral("TRelation"),
                                {"relUnknown", "relChild", "relSelf", "relSpouse", "relOther"});
    return info;
}

KV_BEGIN_CLASS(TPatientEmployer, TZOLTPersistent)
    .Property("EmployerName", &TPatientEmployer::EmployerName, &TPatientEmployer::SetEmployerName);
KV_END_CLASS

KV_BEGIN_CLASS(TPatient, TZOLTPersistent)
    .Property("PatientID", &TPatient::PatientID, &TPatient::SetPatientID)
    .Property("ChartNumber", &TPatient::ChartNumber, &TPatient::SetChartNumber)
    .Property("DoctorID", &TPatient::DoctorID, &TPatient::SetDoctorID)
    .Property("BirthDate", &TPatient::BirthDate)
    .Property("Employer", &TPatient::Employer)
    .Enum("Ethnicity", TypeInfo(TEthnicity{}), &TPatient::Ethnicity, &TPatient::SetEthnicity)
    .Property("FirstName", &TPatient::FirstName, &TPatient::SetFirstName)
    .Property("Generation", &TPatient::Generation, &TPatient::SetGeneration)
    .Property("GoByName", &TPatient::GoByName, &TPatient::SetGoByName)
    .Property("Inactive", &TPatient::Inactive, &TPatient::SetInactive)
    .Property("LastName", &TPatient::LastName, &TPatient::SetLastName)
    .Property("MainAddress", &TPatient::MainAddress)
    .Property("MainPhone", &TPatient::MainPhone)
    .Property("MiddleName", &TPatient::MiddleName, &TPatient::SetMiddleName)
    .Enum("Race", TypeInfo(TRace{}), &TPatient::Race, &TPatient::SetRace)
    .Property("ResponsiblePatientID", &TPatient::ResponsiblePatientID,
              &TPatient::SetResponsiblePatientID)
    .Enum("Sex", TypeInfo(TSex{}), &TPatient::Sex, &TPatient::SetSex)
    .Property("SocialSecurity", &TPatient::SocialSecurity);
KV_END_CLASS

QString TPatient::FullName() const {
    // Generation is not among the parts passed on.
    return ZOLTLib::BuildName(FFirstName, FMiddleName, FLastName, FGoByName);
}

// Today is the date alone, so a birth date 365 days back is under a year old all day long.
int TPatient::AgeInYears() const {
    return AgeInYears(Date());
}

int TPatient::AgeInYears(TDateTime ANow) const {
    // The field gives a TDateTime, and that gives a number of days. The sign is dropped, so the
    // order of the two dates does not matter. Rounding to whole milliseconds keeps a tiny
    // floating-point error from pushing an exact number of years just below its boundary.
    const std::int64_t ms =
        std::llround(std::fabs(ANow.Value() - FBirthDate->Value().Value()) * double(MSecsPerDay));
    // 365.25 days in milliseconds, a whole number.
    constexpr std::int64_t msPerYear = MSecsPerDay * 36525 / 100;
    // The division drops the remainder: 365 days are 31,536,000,000 ms against 31,557,600,000 a
    // year and give 0, 366 days give 1, and 1,461 days give exactly 4.
    return int(ms / msPerYear);
}

int TPatient::AgeInMonths() const {
    return AgeInMonths(Date());
}

int TPatient::AgeInMonths(TDateTime ANow) const {
    return ZOLTLib::MonthsBetween(ANow, FBirthDate->Value());
}

KV_BEGIN_CLASS(TPatientInsurance, TZOLTPersistent)
    .Property("PatientInsuranceID", &TPatientInsurance::PatientInsuranceID,
              &TPatientInsurance::SetPatientInsuranceID)
    .Property("OrderID", &TPatientInsurance::OrderID, &TPatientInsurance::SetOrderID)
    .Property("Insurance", &TPatientInsurance::Insurance)
    .Property("ClaimIDNumber", &TPatientInsurance::ClaimIDNumber,
              &TPatientInsurance::SetClaimIDNumber)
    .Property("GroupNumber", &TPatientInsurance::GroupNumber, &TPatientInsurance::SetGroupNumber)
    .Property("Copay", &TPatientInsurance::Copay)
    .Property("IsPercent", &TPatientInsurance::IsPercent)
    .Property("Insured", &TPatientInsurance::Insured)
    .Enum("RelationshipToInsured", TypeInfo(TRelation{}), &TPatientInsurance::RelationshipToInsured,
          &TPatientInsurance::SetRelationshipToInsured);
KV_END_CLASS

} // namespace uPatientPersistentObjects
