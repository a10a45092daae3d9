#pragma once

class QSqlDatabase;
class TLocalServer;

// The patients' sets of vitals ("VitalsSvc", rights of "VITALREADING"): the manager's list of a
// patient's sets (VitalsManager), the active vital groups a new set may be entered with
// ("ActiveVitalReadingGroups") and the patient's vital-signs flag (UpdateMUVitals).
//
// The sets themselves (CHREADGP) and their values (CHREADVL) are written by the client's SQL
// under the rights of "VITALREADING": a set is added, changed or deleted with its own bit, its
// values with the add or edit bit; a batch with one refused statement changes nothing.
void RegisterVitalsServices(TLocalServer &server);

// Whether the patient's stored vitals hold a height, a weight and both figures of a blood
// pressure, kept in CHMUVITALS for the "Record vital signs" measure.
void UpdatePatientVitalSignsFlag(const QSqlDatabase &db, int patientID);
