/*
 * Registers the problem classes and their enums for streaming, and converts a chart's TProblem
 * into the THIEProblem that is exchanged. LoadFromProblem does the conversion, using
 * CodingSystemOfCodeType to name the code set, and the two AsString methods give the display
 * texts.
 */
#include "uProblemPersistentObjects.h"

namespace uProblemPersistentObjects {

// The argument only selects the overload; its value is ignored. The names follow the order of the
// enumerators and are what streams carry, so renaming one changes the stream format.
const TEnumInfo &TypeInfo(TProblemStatus) {
    static const TEnumInfo info(QStringLiteral("TProblemStatus"),
                                {"psUnknown", "psActive", "psInactive", "psChronic",
                                 "psIntermittent", "psRecurrent", "psRuleOut", "psRuledOut",
                                 "psResolved"});
    return info;
}

const TEnumInfo &TypeInfo(TProblemType) {
    static const TEnumInfo info(QStringLiteral("TProblemType"),
                                {"ptUnknown", "ptProblem", "ptCondition", "ptDiagnosis",
                                 "ptSymptom", "ptFinding", "ptComplaint",
                                 "ptFunctionalLimitation"});
    return info;
}

// Spaces and case do not matter: " sm " becomes "SM" and gives SNOMED-CT. An empty type ends up as
// ICD9-CM, like "9".
QString CodingSystemOfCodeType(const QString &CodeType) {
    const QString Type = CodeType.trimmed().toUpper();
    if (Type == QLatin1String("10"))
        return QLatin1String(ICD10CodingSystem);
    if (Type == QLatin1String("SM"))
        return QLatin1String(SNOMEDCodingSystem);
    return QLatin1String(ICD9CodingSystem);
}

// Diagnosis and OnsetDate are registered with a getter alone, being objects that are filled in
// place; the plain values have a setter too.
KV_BEGIN_CLASS(TProblem, TZOLTPersistent)
    .Property("ProblemID", &TProblem::ProblemID, &TProblem::SetProblemID)
    .Property("Diagnosis", &TProblem::Diagnosis)
    .Property("OnsetDate", &TProblem::OnsetDate)
    .Property("DiagnosisCodeType", &TProblem::DiagnosisCodeType, &TProblem::SetDiagnosisCodeType);
KV_END_CLASS

KV_BEGIN_CLASS(THIEProblem, TZOLTPersistent)
    .Property("Description", &THIEProblem::Description, &THIEProblem::SetDescription)
    .Property("Codes", &THIEProblem::Codes)
    .Enum("Status", TypeInfo(TProblemStatus{}), &THIEProblem::Status, &THIEProblem::SetStatus)
    .Enum("Type_", TypeInfo(TProblemType{}), &THIEProblem::Type_, &THIEProblem::SetType_)
    .Property("DateUpdated", &THIEProblem::DateUpdated);
KV_END_CLASS

void THIEProblem::LoadFromProblem(const TProblem &Problem) {
    // Clearing first keeps the result at one code even when the same object is loaded again.
    FCodes->Clear();
    uCommonPersistentObjects::THIECodeType *Code = FCodes->Add();
    Code->SetCodingSystem(CodingSystemOfCodeType(Problem.DiagnosisCodeType()));
    Code->SetValue(Problem.Diagnosis()->DiagnosisCode());
    FDescription = Problem.Diagnosis()->DiagnosisName();
    const TZOLTPersistentDateTimeField &Onset = *Problem.OnsetDate();
    // Without a defined, non-null onset, FDateUpdated is left as it was.
    if (Onset.IsDefined() && !Onset.IsNull()) {
        FDateUpdated->SetDateTimeType(TZOLTDateTimeExtendedType::dttSingle);
        FDateUpdated->Single()->SetValType(TZOLTDateTimeExtendedValueType::dvtExact);
        FDateUpdated->Single()->SetExactDateTime(Onset.Value());
    }
    // TProblem carries neither status nor type, so these are fixed rather than copied.
    FStatus = TProblemStatus::psActive;
    FType_ = TProblemType::ptProblem;
}

QString THIEProblem::StatusAsString() const {
    // Indexed by the enumerator's number, so the order must match TProblemStatus: psRuleOut is 6
    // and finds "Rule Out".
    static const char *const Names[] = {"Unknown",  "Active",       "Inactive",
                                        "Chronic",  "Intermittent", "Recurrent",
                                        "Rule Out", "Ruled Out",    "Resolved"};
    return QLatin1String(Names[int(FStatus)]);
}

QString THIEProblem::TypeAsString() const {
    // Follows the order of TProblemType in the same way; a new enumerator needs its text at the
    // same position.
    static const char *const Names[] = {"Unknown", "Problem", "Condition", "Diagnosis",
                                        "Symptom", "Finding", "Complaint", "FunctionalLimitation"};
    return QLatin1String(Names[int(FType_)]);
}

} // namespace uProblemPersistentObjects
