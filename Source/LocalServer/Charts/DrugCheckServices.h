#pragma once

class TLocalServer;

// "DrugCheckSvc" on the local server: the warnings of a patient's active medications (with a
// drug of interest) or of a list of library drugs, from the interaction data in the database
// (drug pairs and drug-food pairs by RxNorm concept), the patient's active drug allergies (the
// same drug, or a drug of the same concept) and drugs listed twice; and whether a drug is on the
// formulary of the patient's primary insurance (the practice's own drug formularies).
void RegisterDrugCheckServices(TLocalServer &server);
