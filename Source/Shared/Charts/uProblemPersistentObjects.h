#pragma once

#include "uCommonPersistentObjects.h"
#include "uDiagnosisPersistentObjects.h"
#include "uZOLTCommonPersistentObjects.h"
#include "uZOLTPersistentObjects.h"

#include <QString>

// A chart problem as health-information exchange and reconciliation pass it on. Named after the
// unit: the EMR contract carries a TProblem of its own.
namespace uProblemPersistentObjects {

// The streams carry these by value name.
enum class TProblemStatus {
    psUnknown,
    psActive,
    psInactive,
    psChronic,
    psIntermittent,
    psRecurrent,
    psRuleOut,
    psRuledOut,
    psResolved
};
enum class TProblemType {
    ptUnknown,
    ptProblem,
    ptCondition,
    ptDiagnosis,
    ptSymptom,
    ptFinding,
    ptComplaint,
    ptFunctionalLimitation
};
const TEnumInfo &TypeInfo(TProblemStatus);
const TEnumInfo &TypeInfo(TProblemType);

// The code sets a diagnosis's CODETYPE names, as an exchanged code's coding system.
inline constexpr char ICD9CodingSystem[] = "ICD9-CM";
inline constexpr char ICD10CodingSystem[] = "ICD10-CM";
inline constexpr char SNOMEDCodingSystem[] = "SNOMED-CT";
// "10" ICD-10-CM, "SM" SNOMED CT, anything else ICD-9-CM.
QString CodingSystemOfCodeType(const QString &CodeType);

class TProblem : public TZOLTPersistent {
    KV_CLASS(TProblem, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(QString, ProblemID)
    ZOLT_PERSISTENT_OBJECT(uDiagnosisPersistentObjects::TDiagnosis, Diagnosis)
    ZOLT_PERSISTENT_OBJECT(TZOLTPersistentDateTimeField, OnsetDate)
    // The diagnosis's code set as DIAGCODE keeps it ("9", "10", "SM").
    ZOLT_PERSISTENT_VALUE(QString, DiagnosisCodeType)
};

class THIEProblem : public TZOLTPersistent {
    KV_CLASS(THIEProblem, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(QString, Description)
    ZOLT_PERSISTENT_OBJECT(uCommonPersistentObjects::THIECodes, Codes)
    ZOLT_PERSISTENT_VALUE(TProblemStatus, Status)
    ZOLT_PERSISTENT_VALUE(TProblemType, Type_)
    ZOLT_PERSISTENT_OBJECT(TZOLTDateTimeExtended, DateUpdated)

public:
    // An active problem of one code, in the coding system of the diagnosis's code set, dated
    // exactly by its onset when it has one.
    void LoadFromProblem(const TProblem &Problem);
    // "Unknown", "Active", "Inactive", "Chronic", "Intermittent", "Recurrent", "Rule Out",
    // "Ruled Out", "Resolved".
    QString StatusAsString() const;
    // "Unknown", "Problem", "Condition", "Diagnosis", "Symptom", "Finding", "Complaint",
    // "FunctionalLimitation".
    QString TypeAsString() const;
};

class THIEProblemList : public TZOLTPersistentList<THIEProblem> {};

} // namespace uProblemPersistentObjects
