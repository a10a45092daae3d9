#pragma once

#include <QString>

class QSqlDatabase;
class TLocalServer;

// The patient education library and an encounter's education on the local server:
// "PatientEducationSvc".
//
// Its tables are the education editor's (ChPatEdu), the hand-out's links (CrossRef, with the
// names of what they link to) and the manager's search by name and active status, all under the
// "Patient Education" right. DeletePatientEducation takes the hand-out with its links and its
// document object in one transaction, refused while an encounter holds it.
// RemovePatientEducation takes one education off an encounter, and the encounter's "CPE" task
// with the last one, in one transaction.
//
// The infobutton requests are answered here, nothing outside is asked: an Atom feed of the
// practice's active hand-outs linked to the code, then the reference links kept for it in
// InfobuttonReferences.
void RegisterPatientEducationServices(TLocalServer &server);

namespace PatientEducationServices {
// The feed for a code of the system ("ICD9", "ICD10", "SNOMEDCT", "RXCUI", "NDC", "LOINC").
QString InfobuttonFeed(const QSqlDatabase &db, const QString &codeSystem, const QString &code);
} // namespace PatientEducationServices
