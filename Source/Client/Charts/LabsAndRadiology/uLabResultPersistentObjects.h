#pragma once

#include "uLabPersistentObjects.h"

#include "uDoctorPersistentObjects.h"
#include "uPatientPersistentObjects.h"
#include "uZOLTPersistentObjects.h"

#include "RTL/Currency.h"
#include "RTL/DateTime.h"

#include <QString>

// A lab result as a persistent object: one lab, provider and patient with the tests reported
// and each test's readings. Not the EMR contract's structure of the same name.
namespace uLabResultPersistentObjects {

class TLabTestResult : public TZOLTPersistent {
    KV_CLASS(TLabTestResult, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(bool, Abnormal)
    ZOLT_PERSISTENT_VALUE(QString, AbnormalFlag)
    ZOLT_PERSISTENT_VALUE(QString, LOINC)
    ZOLT_PERSISTENT_VALUE(QString, ReadDefinitionID)
    ZOLT_PERSISTENT_VALUE(QString, ReadValueID)
    ZOLT_PERSISTENT_VALUE(QString, ReadName)
    ZOLT_PERSISTENT_VALUE(QString, ReadValue)
    // Fixed point with four decimals, as the readings store it.
    ZOLT_PERSISTENT_VALUE(Currency, ReadValueNum)
    ZOLT_PERSISTENT_VALUE(QString, RefValue)
    ZOLT_PERSISTENT_VALUE(QString, UnitText)
};

class TLabTestResultList : public TZOLTPersistentList<TLabTestResult> {};

class TLabTest : public TZOLTPersistent {
    KV_CLASS(TLabTest, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(QString, LabTestID)
    ZOLT_PERSISTENT_VALUE(QString, LabTestName)
    ZOLT_PERSISTENT_OBJECT(TLabTestResultList, ResultList)
};

class TLabTestList : public TZOLTPersistentList<TLabTest> {};

class TLabResult : public TZOLTPersistent {
    KV_CLASS(TLabResult, TZOLTPersistent)
    ZOLT_PERSISTENT_OBJECT(uLabPersistentObjects::TLab, Lab)
    ZOLT_PERSISTENT_OBJECT(uDoctorPersistentObjects::TDoctor, OrderingDoctor)
    ZOLT_PERSISTENT_OBJECT(uPatientPersistentObjects::TPatient, Patient)
    ZOLT_PERSISTENT_VALUE(TDateTime, ReceiveDateTime)
    ZOLT_PERSISTENT_OBJECT(TLabTestList, TestList)
};

} // namespace uLabResultPersistentObjects
