#pragma once

#include <QtGlobal>

#include <memory>

class QSqlDatabase;
class TLocalServer;
class TPatientNameMinDemo;
class TPatientSubStructMinDemo;

// "PatientSvc": patients' names for the client's windows, the duplicate counts the patient
// editor warns with, the follow-up after a save, and the deletes of patient classes and
// referral sources; the select-data sources of patient classes, referral sources, languages
// and employers.
// - The duplicate counts compare trimmed values without regard to letter case in any alphabet
//   ("müller" is "MÜLLER"); an empty value counts none.
// - GetPatientName raises EPatientNotFound for an unknown patient; GetPatientNameMinDemo
//   answers nil.
// - A class or referral source that patients still name is not deleted (EROException).
// Any logged-in session may ask; the deletes need the delete right of their data ID.
void RegisterPatientServices(TLocalServer &server);

// The patient's name parts and minimum demographics; nil for an unknown patient.
std::unique_ptr<TPatientNameMinDemo> PatientNameMinDemo(const QSqlDatabase &db, qint32 PatientID);
// The patient's demographic summary, as of today.
void FillMinDemo(const QSqlDatabase &db, qint32 PatientID, TPatientSubStructMinDemo &demo);
