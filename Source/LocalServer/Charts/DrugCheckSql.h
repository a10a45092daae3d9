#pragma once

#include <QString>

// The statements of the drug checks, each one set-based query over the interaction data, kept
// apart from the service so that a benchmark runs the very same text on the database.
namespace DrugCheckSql {
// A patient's active medications with a drug of interest: binds the patient, then the DRUGID
// of interest (empty for none).
QString ForPatient();
// A list of library drugs without a patient: binds a JSON array of DRUGIDs.
QString ForDrugList();
} // namespace DrugCheckSql
