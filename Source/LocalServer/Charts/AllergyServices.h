#pragma once

class TLocalServer;
class TSqlExecutor;

// The patients' allergies and the practice's quick allergy names on the local server.
//
// "AllergySvc" (permission key PATIENTALLERGY): AddDrugAllergyByRXCUI lists the library's drug
// of the RxNorm concept as an active drug allergy of the patient, unless one of the concept is
// listed already; RemoveAllergyByRXCUI marks the patient's active drug allergies of the concept
// removed (today, the session's user). Either may be called again with the same effect. An
// unknown patient, a blank code and, when adding, a concept no drug of the library has, raise.
//
// "AllergyQuickSvc" (permission key ALLERGYQUICK): the manager's table AllergyQuickManager, the
// editor's AllergyQuickEditor (a name and one of the codes D, F, C, O) and Delete, which needs
// the delete right and takes a name that is gone already as done.
//
// The clients' SQL writes CHALRG only with the PATIENTALLERGY rights of the change, ChAlrgQk with
// the ALLERGYQUICK ones. The schema keeps NKDA and the allergy list consistent for every writer
// (Schema/165-allergy-record.sql).
void RegisterAllergyServices(TLocalServer &server);

// What the clients' SQL on the executor's connection needs beyond the table's own rights: an
// allergy is marked removed only with the delete right of PATIENTALLERGY, and in the name of the
// user logged in.
void PrepareAllergySql(TSqlExecutor &executor);
