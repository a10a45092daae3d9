/*
 * Registers the diagnosis class's ID, code and name as properties, each with its getter and
 * setter.
 */
#include "uDiagnosisPersistentObjects.h"

namespace uDiagnosisPersistentObjects {

KV_BEGIN_CLASS(TDiagnosis, TZOLTPersistent)
    .Property("DiagnosisID", &TDiagnosis::DiagnosisID, &TDiagnosis::SetDiagnosisID)
    .Property("DiagnosisCode", &TDiagnosis::DiagnosisCode, &TDiagnosis::SetDiagnosisCode)
    .Property("DiagnosisName", &TDiagnosis::DiagnosisName, &TDiagnosis::SetDiagnosisName);
KV_END_CLASS

} // namespace uDiagnosisPersistentObjects
