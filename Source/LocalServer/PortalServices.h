#pragma once

class TLocalServer;

// The services around a patient and the portal:
// - "PatientAlertSvc": GetByPlugInID (the alerts enabled at one location, one record per show
//   type), GetAll (one record per alert and location, the records of one alert consecutive, an
//   alert without locations as one record with an empty location ID) and Delete (the alert and
//   its locations; the delete bit of "Patient Alerts").
// - "WebPatientsSvc" (data ID "WEBPATIENT"): the tables "WebPatientEditor" (:WEBPATIENTID) and
//   "WebPatient" (:PATIENTID). The two passwords are kept as salted hashes: they are read back
//   blank, and a blank one in a change keeps the stored hash.
// - "MeaningfulUseSvc": GetResults (the measures of MeaningfulUseMeasures.h), the three settings
// (ServerInfo rows), each Set... needing the
//   administrative right "Admin Tools - General"; VerifyConfig checks that both folders are
//   set and exist as active chart folders.
// - "PatientMessageSvc" (data ID "PATIENTMESSAGE"): the tables "PatientMessageEditor" and
//   "PatientMessageManager", the manager search and MarkAsRead (incoming messages only).
// - "ItemsSvc": the session user's items, newest update first, and an item's updates and
//   attachments.
// - "WebConnectorAdminSvc" (data ID "WEBCONNECTOR"): the tables "WebConnectorAdminEditor" and
//   "WebConnectorAdminManager" (CONNECTED false: no portal runs here); its two operations are
//   also served as "PortalServerAdminSvc".
void RegisterPortalServices(TLocalServer &server);
