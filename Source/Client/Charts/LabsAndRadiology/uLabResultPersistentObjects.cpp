/*
 * Publishes the properties of the three lab result classes under fixed names, so that they can be
 * reached by name. An entry with a getter and a setter is a plain value; one with a getter alone
 * is a nested object or list, whose contents are changed in place while the object itself is not
 * replaced. The tables follow the nesting: a result holds its tests, and a test its readings.
 */
#include "uLabResultPersistentObjects.h"

namespace uLabResultPersistentObjects {

// The strings are the published names and do not follow the C++ identifiers: renaming a method
// leaves them alone, while changing a string changes what callers by name must ask for.
KV_BEGIN_CLASS(TLabTestResult, TZOLTPersistent)
    .Property("Abnormal", &TLabTestResult::Abnormal, &TLabTestResult::SetAbnormal)
    .Property("AbnormalFlag", &TLabTestResult::AbnormalFlag, &TLabTestResult::SetAbnormalFlag)
    .Property("LOINC", &TLabTestResult::LOINC, &TLabTestResult::SetLOINC)
    .Property("ReadDefinitionID", &TLabTestResult::ReadDefinitionID,
              &TLabTestResult::SetReadDefinitionID)
    .Property("ReadValueID", &TLabTestResult::ReadValueID, &TLabTestResult::SetReadValueID)
    .Property("ReadName", &TLabTestResult::ReadName, &TLabTestResult::SetReadName)
    .Property("ReadValue", &TLabTestResult::ReadValue, &TLabTestResult::SetReadValue)
    .Property("ReadValueNum", &TLabTestResult::ReadValueNum, &TLabTestResult::SetReadValueNum)
    .Property("RefValue", &TLabTestResult::RefValue, &TLabTestResult::SetRefValue)
    .Property("UnitText", &TLabTestResult::UnitText, &TLabTestResult::SetUnitText);
KV_END_CLASS

KV_BEGIN_CLASS(TLabTest, TZOLTPersistent)
    .Property("LabTestID", &TLabTest::LabTestID, &TLabTest::SetLabTestID)
    .Property("LabTestName", &TLabTest::LabTestName, &TLabTest::SetLabTestName)
    .Property("ResultList", &TLabTest::ResultList);
KV_END_CLASS

KV_BEGIN_CLASS(TLabResult, TZOLTPersistent)
    .Property("Lab", &TLabResult::Lab)
    .Property("OrderingDoctor", &TLabResult::OrderingDoctor)
    .Property("Patient", &TLabResult::Patient)
    .Property("ReceiveDateTime", &TLabResult::ReceiveDateTime, &TLabResult::SetReceiveDateTime)
    .Property("TestList", &TLabResult::TestList);
KV_END_CLASS

} // namespace uLabResultPersistentObjects
