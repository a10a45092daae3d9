/*
 * Registers the doctor's properties and builds the full name from the separate name fields on each
 * call, so the name follows any later change to them.
 */
#include "uDoctorPersistentObjects.h"

#include "uZOLTLib.h"

namespace uDoctorPersistentObjects {

KV_BEGIN_CLASS(TDoctor, TZOLTPersistent)
    .Property("DoctorID", &TDoctor::DoctorID, &TDoctor::SetDoctorID)
    .Property("FirstName", &TDoctor::FirstName, &TDoctor::SetFirstName)
    .Property("LastName", &TDoctor::LastName, &TDoctor::SetLastName)
    .Property("MiddleName", &TDoctor::MiddleName, &TDoctor::SetMiddleName)
    .Property("NameAlias", &TDoctor::NameAlias, &TDoctor::SetNameAlias)
    .Property("NamePrefix", &TDoctor::NamePrefix, &TDoctor::SetNamePrefix)
    .Property("NameSuffix", &TDoctor::NameSuffix, &TDoctor::SetNameSuffix)
    .Property("NPINumber", &TDoctor::NPINumber, &TDoctor::SetNPINumber)
    .Property("DEANumber", &TDoctor::DEANumber, &TDoctor::SetDEANumber)
    .Property("TaxNumber", &TDoctor::TaxNumber, &TDoctor::SetTaxNumber);
KV_END_CLASS

QString TDoctor::FullName() const {
    // Only first, middle and last name take part. The last argument is passed empty, so a stored
    // prefix, suffix or alias does not show up in the result.
    return ZOLTLib::BuildName(FFirstName, FMiddleName, FLastName, QString());
}

} // namespace uDoctorPersistentObjects
