#pragma once

class TLocalServer;

// "ReferLocationSvc" (data ID and permission "REFERRALLOCATION"): the tables
// "ReferLocationEditor" (ReferLoc), "ReferringDoctorsByLocation" (the providers of
// :REFERLOCATIONID, FULLNAME computed), "DoctorTypes" (the specialties offered) and
// "ReferLocationManager" (a row per location and provider, read by the ReferLocationManager
// search); GetLocationIDOfDoctor; DeleteReferringLocation refused while visits, appointments or
// referral orders name one of its providers. The select-data sources "Referral Doctors" and
// "REFERRALLOCATION" list the active providers and locations.
void RegisterReferLocationServices(TLocalServer &server);
