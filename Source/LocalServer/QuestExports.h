#pragma once

#include <QByteArray>
#include <QSqlDatabase>

// The flat files of the laboratory's patient and insurance exports, built from the practice's
// active patients. One line per record, ended by CR LF, fields separated by "|", UTF-8; dates
// are YYYYMMDD, empty when unknown. A value's own "|" and control characters become spaces, so
// that no value can add a field or a line.
//   patients:  PatientID|ChartNumber|LastName|FirstName|MiddleName|Sex|BirthDate|Street|
//              Street2|City|State|Zipcode|Phone             (by PatientID)
//   insurance: PatientID|ChartNumber|LastName|FirstName|PatientInsuranceID|InsuranceName|
//              PayorID|GroupNumber|ClaimIDNumber             (by PatientID, then policy)
enum class TQuestExport { Patients, Insurance };

QByteArray QuestExportFlatFile(const QSqlDatabase &db, TQuestExport kind);
