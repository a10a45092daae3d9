#pragma once

#include "DADataTableService.h"

#include <QString>

class TLocalServer;

// A Doctors row's name as the clients build it, "Prefix First Middle Last, Suffix" with the blank
// parts left out: an SQL expression on the table's unqualified columns.
QString DoctorFullNameSql();

// The specialties offered for providers and referring providers, read whole under the name.
TDAServerTable DoctorTypeTable(const QString &name);

// "DoctorSvc" (data ID and permission "Providers"): the tables "DoctorEditor" (Doctors),
// "ProviderNumbersByDoctor" (the provider's numbers with their type and location names, for
// :DOCTORID), "ProviderNumberTypes" (in key order), "ActiveLocations", "DoctorSpecialties",
// "DoctorTypeList" and "DoctorManager" (dynamic where, FULLNAME computed); GetDoctor,
// GetDoctorName, GetDoctors; DeleteDoctor refused while patients, charges or visits name the
// provider; DeleteProviderNumberType refused (EProviderNumberTypeInUse) while provider numbers
// have the type. The select-data source "Providers" lists the active providers with their
// superbill as custom data "SB".
void RegisterDoctorServices(TLocalServer &server);
// It also serves "FacilitiesSvc" (data ID and permission "Facilites", so spelled): the tables
// "FacilityEditor" and "FacilityManager" (read by the FacilityManager search), DeleteFacility
// refused while visits name the facility, and the select-data source of the active facilities.
