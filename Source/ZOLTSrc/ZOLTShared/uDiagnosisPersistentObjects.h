#pragma once

#include "KVCoreGlobal.h"
#include "uZOLTPersistentObjects.h"

#include <QString>

class KVCORE_EXPORT TDiagnosis : public TZOLTPersistent {
    KV_CLASS(TDiagnosis, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(int, DiagnosisID)
    ZOLT_PERSISTENT_VALUE(QString, DiagnosisCode)
    ZOLT_PERSISTENT_VALUE(QString, DiagnosisName)
};

class KVCORE_EXPORT TDiagnosisList : public TZOLTPersistentList<TDiagnosis> {};
