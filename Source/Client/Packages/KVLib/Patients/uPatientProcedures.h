#pragma once

#include "KVLibGlobal.h"

#include "RTL/Currency.h"
#include "RTL/DateTime.h"

#include <QString>

#include <cstdint>

class TDataSet;
namespace uPatientData {
class TPatient;
}

// The texts by which windows name a patient, and the condition that picks a dated history row.

// "Last, First Middle (GoBy)", each part present trimmed and set apart by one blank.
KVLIB_EXPORT QString BuildPatientName(const QString &FirstName, const QString &MiddleName,
                                      const QString &LastName, const QString &GoByName);
KVLIB_EXPORT QString BuildPatientName(const uPatientData::TPatient &Patient);
// "First Middle Last".
KVLIB_EXPORT QString BuildPatientNameFirstNameFirst(const QString &FirstName,
                                                    const QString &MiddleName,
                                                    const QString &LastName);
KVLIB_EXPORT QString BuildPatientNameFirstNameFirst(const uPatientData::TPatient &Patient);
// "Street, Street2, City, ST Zip", the streets only when present.
KVLIB_EXPORT QString BuildSingleLineAddress(const QString &Street, const QString &Street2,
                                            const QString &City, const QString &State,
                                            const QString &Zipcode);
// A percentage as stored ("20.00%", not multiplied) or money ("$5.00"); negatives in
// parentheses.
KVLIB_EXPORT QString BuildPatientCopay(Currency Amount, bool IsPercent);

// The display name, or "No Person Selected".
KVLIB_EXPORT QString LookupPatientName(std::int32_t PatientID);
// From DataSet's current row when given, else from the database. PatientID 0 gives "No
// Patient Selected" and "N/A". The number is the chart number ("N/A" when empty) when the
// application setting "UseChartNumber" is on, else the patient ID. Raises "LookupPatientName:
// Could not find patient!" when there is no row.
KVLIB_EXPORT void LookupPatientNameAndNumber(TDataSet *DataSet, std::int32_t PatientID,
                                             QString &Name, QString &Number);
// The age sentence up to today, a blank, and the sex's name in lower case; empty for PatientID
// 0. Raises as LookupPatientNameAndNumber.
KVLIB_EXPORT QString LookupPatientAgeAndSex(TDataSet *DataSet, std::int32_t PatientID);
KVLIB_EXPORT QString LookupPatientAgeAndSex(TDateTime BirthDate, const QString &Sex);

// The parameter GenHistDateSQL names unless told otherwise.
inline constexpr char HistDateParam[] = "HistDate";
// The condition that the row's period, StartDateField to EndDateField (column names of the
// caller's own), is in force on the date bound to the parameter ":<DateParam>": started on or
// before it and ending on or after it or not at all. The caller binds the date as a date:
//     Query.SQL()->Add("WHERE PatientID = :PatientID AND " +
//                      GenHistDateSQL("StartDate", "EndDate"));
//     Query.ParamByName(HistDateParam)->SetAsDate(ADate);
KVLIB_EXPORT QString GenHistDateSQL(const QString &StartDateField, const QString &EndDateField,
                                    const QString &DateParam = QLatin1String(HistDateParam));
