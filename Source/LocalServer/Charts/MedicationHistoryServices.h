#pragma once

class TLocalServer;

// "MedicationHistorySvc" (data ID and permission "MEDHXREQUEST") and "PrescriptionBenefitsSvc"
// ("PRESCRIPTIONBENEFITREQ"): the request editors' tables and the managers' searches. A request
// saved new goes out at once, as a SCRIPT history request on the medication history profile or
// an X12 270 on the prescription benefits profile, and stays pending until the profile's
// incoming response that answers it is stored.
void RegisterMedicationHistoryServices(TLocalServer &server);
