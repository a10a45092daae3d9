#pragma once

#include "KVCoreGlobal.h"
#include "uZOLTPersistentObjects.h"

#include <QString>

// Named after the unit: the server contracts carry classes of the same names.
namespace uDiagnosisPersistentObjects {

class KVCORE_EXPORT TDiagnosis : public TZOLTPersistent {
    KV_CLASS(TDiagnosis, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(int, DiagnosisID)
    ZOLT_PERSISTENT_VALUE(QString, DiagnosisCode)
    ZOLT_PERSISTENT_VALUE(QString, DiagnosisName)
};

class KVCORE_EXPORT TDiagnosisList : public TZOLTPersistentList<TDiagnosis> {};

} // namespace uDiagnosisPersistentObjects
