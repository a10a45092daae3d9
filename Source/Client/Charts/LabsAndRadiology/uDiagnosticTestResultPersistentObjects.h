#pragma once

#include "uCommonPersistentObjects.h"
#include "uZOLTCommonPersistentObjects.h"
#include "uZOLTPersistentObjects.h"

#include <QString>

namespace uLabResultPersistentObjects {
class TLabResult;
}

// A diagnostic test result as health-information exchange carries it.
namespace uDiagnosticTestResultPersistentObjects {

class TDiagnosticTestResultTest : public TZOLTPersistent {
    KV_CLASS(TDiagnosticTestResultTest, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(QString, Description)
    ZOLT_PERSISTENT_VALUE(QString, Result)
    ZOLT_PERSISTENT_VALUE(QString, Flag)
    ZOLT_PERSISTENT_OBJECT(uCommonPersistentObjects::THIECodes, Codes)
};

class TDiagnosticTestResultTestList : public TZOLTPersistentList<TDiagnosticTestResultTest> {};

class TDiagnosticTestResult : public TZOLTPersistent {
    KV_CLASS(TDiagnosticTestResult, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(QString, Description)
    ZOLT_PERSISTENT_OBJECT(TDiagnosticTestResultTestList, Tests)
    ZOLT_PERSISTENT_OBJECT(TZOLTDateTimeExtended, DateUpdated)
    ZOLT_PERSISTENT_OBJECT(TZOLTDateTimeExtended, CollectionDate)

public:
    // Both dates the result's receipt; one test line per reading of each test in order: its
    // name, "value units", its flag and its LOINC code. The description stays.
    void LoadFromLabResult(const uLabResultPersistentObjects::TLabResult &LabResult);
};

class TDiagnosticTestResultList : public TZOLTPersistentList<TDiagnosticTestResult> {};

} // namespace uDiagnosticTestResultPersistentObjects
