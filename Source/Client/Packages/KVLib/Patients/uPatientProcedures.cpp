/*
 * Builds the texts by which windows show a patient, and the SQL condition for dated history rows.
 * The formatting functions hand their parts to ZOLTLib or FormatCurr. The lookups read one patient
 * row, either from the caller's dataset or from a short-lived query made by PatientQuery, and pass
 * its fields to those same formatters. No state is kept between calls.
 */
#include "uPatientProcedures.h"

#include "uPatientData.h"
#include "uPatientInclude.h"
#include "uPatientLib.h"

#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"

#include "uZOLTDataList.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTLib.h"

#include "DB/DB.h"
#include "RTL/FormatUtils.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <memory>

namespace {

// Shared by both lookups that accept a dataset, so the prefix does not tell which of them raised
// it.
const char CouldNotFindPatient[] = "LookupPatientName: Could not find patient!";

// A query of its own on the main connection, for one lookup.
std::unique_ptr<TZOLTAbstractQuery> PatientQuery(const QString &Columns, std::int32_t PatientID) {
    auto Query = std::make_unique<TZOLTAbstractQuery>();
    // Columns becomes part of the statement as it stands, so pass only column lists written in
    // code. The patient ID travels as a parameter.
    Query->SQL()->SetText(QStringLiteral("SELECT ") + Columns +
                          QStringLiteral(" FROM Patients WHERE PatientID = :PatientID"));
    Query->ParamByName(QStringLiteral("PatientID"))->SetAsInteger(PatientID);
    Query->Open();
    return Query;
}

// The application's setting; off where no login holds the settings.
bool UseChartNumber() {
    // With no globals or no login the answer is false, and the lookup then shows the patient ID as
    // the number.
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (!Globals || !Globals->Login)
        return false;
    return Globals->Login->LookUpItem(QStringLiteral("UseChartNumber"))->AsBoolean();
}

QString FieldText(const TDataSet &DataSet, const char *Name) {
    return DataSet.FieldByName(QString::fromLatin1(Name))->AsString();
}

} // namespace

QString BuildPatientName(const QString &FirstName, const QString &MiddleName,
                         const QString &LastName, const QString &GoByName) {
    return ZOLTLib::BuildName(FirstName, MiddleName, LastName, GoByName);
}

QString BuildPatientName(const uPatientData::TPatient &Patient) {
    return BuildPatientName(Patient.FirstName, Patient.MiddleName, Patient.LastName,
                            Patient.GoByName);
}

QString BuildPatientNameFirstNameFirst(const QString &FirstName, const QString &MiddleName,
                                       const QString &LastName) {
    return ZOLTLib::BuildPrettyName(FirstName, MiddleName, LastName);
}

QString BuildPatientNameFirstNameFirst(const uPatientData::TPatient &Patient) {
    return BuildPatientNameFirstNameFirst(Patient.FirstName, Patient.MiddleName, Patient.LastName);
}

QString BuildSingleLineAddress(const QString &Street, const QString &Street2, const QString &City,
                               const QString &State, const QString &Zipcode) {
    return ZOLTLib::BuildSingleLineAddress(Street, Street2, City, State, Zipcode);
}

// The part after the semicolon formats negative amounts: 1234.5 gives "$1,234.50", -5 gives
// "($5.00)", and -5 as a percentage gives "(5.00%)".
QString BuildPatientCopay(Currency Amount, bool IsPercent) {
    return FormatCurr(IsPercent ? QStringLiteral("#,##0.00%;(#,##0.00%)")
                                : QStringLiteral("$#,##0.00;($#,##0.00)"),
                      Amount);
}

// A missing row gives a text here, whereas the lookups below raise an exception. ID 0 has no
// special case and goes through the query too.
QString LookupPatientName(std::int32_t PatientID) {
    const auto Query =
        PatientQuery(QStringLiteral("LastName, FirstName, MiddleName, GoByName"), PatientID);
    if (Query->Eof())
        return QStringLiteral("No Person Selected");
    return BuildPatientName(FieldText(*Query, "FirstName"), FieldText(*Query, "MiddleName"),
                            FieldText(*Query, "LastName"), FieldText(*Query, "GoByName"));
}

void LookupPatientNameAndNumber(TDataSet *DataSet, std::int32_t PatientID, QString &Name,
                                QString &Number) {
    // Cleared first, so that when the lookup raises, the caller is left with empty texts and not
    // those of an earlier patient.
    Name.clear();
    Number.clear();
    if (PatientID == 0) {
        Name = QStringLiteral("No Patient Selected");
        Number = QStringLiteral("N/A");
        return;
    }
    // Declared outside the if because DataSet may point into it until the function returns.
    std::unique_ptr<TZOLTAbstractQuery> Query;
    // A dataset passed in is read at its current row and is not searched for PatientID, so the
    // caller must already have placed it on that patient.
    if (!DataSet) {
        Query = PatientQuery(
            QStringLiteral("PatientID, ChartNumber, LastName, FirstName, MiddleName, GoByName"),
            PatientID);
        DataSet = Query.get();
    }
    if (DataSet->IsEmpty())
        throw Exception(QString::fromLatin1(CouldNotFindPatient));
    // An empty chart number does not fall back to the ID: patient 42 without one shows "N/A" here,
    // and "42" only when the setting is off.
    if (UseChartNumber()) {
        Number = FieldText(*DataSet, "ChartNumber");
        if (Number.isEmpty())
            Number = QStringLiteral("N/A");
    } else {
        Number = FieldText(*DataSet, "PatientID");
    }
    Name = BuildPatientName(FieldText(*DataSet, "FirstName"), FieldText(*DataSet, "MiddleName"),
                            FieldText(*DataSet, "LastName"), FieldText(*DataSet, "GoByName"));
}

QString LookupPatientAgeAndSex(TDataSet *DataSet, std::int32_t PatientID) {
    if (PatientID == 0)
        return QString();
    std::unique_ptr<TZOLTAbstractQuery> Query;
    if (!DataSet) {
        Query = PatientQuery(QStringLiteral("PatientID, ChartNumber, Sex, BirthDate"), PatientID);
        DataSet = Query.get();
    }
    if (DataSet->IsEmpty())
        throw Exception(QString::fromLatin1(CouldNotFindPatient));
    // A null birth date is passed on as TDateTime(0), which leaves the wording for it to
    // CalcAgeStrSentence.
    const TField *Birth = DataSet->FieldByName(QStringLiteral("BirthDate"));
    return LookupPatientAgeAndSex(Birth->IsNull() ? TDateTime(0) : Birth->AsDateTime(),
                                  FieldText(*DataSet, "Sex"));
}

QString LookupPatientAgeAndSex(TDateTime BirthDate, const QString &Sex) {
    return PatientLib()->CalcAgeStrSentence(BirthDate, Date()) + QLatin1Char(' ') +
           GetSexName(Sex).toLower();
}

QString GenHistDateSQL(const QString &StartDateField, const QString &EndDateField,
                       const QString &DateParam) {
    // For StartDate, EndDate and HistDate the result is "((StartDate <= :HistDate AND EndDate >=
    // :HistDate) OR (StartDate <= :HistDate AND EndDate IS NULL))". The second half is needed
    // because comparing a null end date is never true in SQL. The outer parentheses keep the OR
    // together when the caller puts an AND in front.
    const QString D = QLatin1Char(':') + DateParam;
    return QStringLiteral("((") + StartDateField + QStringLiteral(" <= ") + D +
           QStringLiteral(" AND ") + EndDateField + QStringLiteral(" >= ") + D +
           QStringLiteral(") OR (") + StartDateField + QStringLiteral(" <= ") + D +
           QStringLiteral(" AND ") + EndDateField + QStringLiteral(" IS NULL))");
}
