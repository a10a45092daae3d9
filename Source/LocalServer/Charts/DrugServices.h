#pragma once

#include <QString>

class QSqlDatabase;
class TLocalServer;

// The drug library, the medication record and the drug formularies on the local server:
// "DrugSvc" (whether a dosage form can be e-prescribed, its NDC, and the NDC manager's table
// "DrugsNDCManager" of current codes only), "MedicationSvc" (a medication added or removed by
// its RxNorm concept, each idempotent) and "DrugFormularySvc" (one formulary per insurance
// company, its drugs, its manager search and delete). The client's SQL writes the library's
// tables only with the "Drugs" rights (add, edit). The potency unit codes are the select-data
// list "POTENCYUNITCODES".
//
// A medication whose stored quantity or refills was text that is no number (kept in
// ChMedNotConverted when the record was rebuilt) is named once in the server's log
// (MedicationRecordUpgrade.h).
void RegisterDrugServices(TLocalServer &server);

namespace DrugServices {
// Whether the dosage form can be e-prescribed: it is known and active, its drug is not a
// compound with a controlled substance, and a current NDC is on file for it; else false with
// the reason.
bool IsDrugFormEPrescribable(const QSqlDatabase &db, const QString &drugFormID, QString &reason);
// The trimmed RxNorm code of a change by concept for the patient; raises EROException for a
// blank code or a patient who does not exist.
QString CheckedRxNormCode(const QSqlDatabase &db, qint32 patientID, const QString &rxcui);
} // namespace DrugServices
