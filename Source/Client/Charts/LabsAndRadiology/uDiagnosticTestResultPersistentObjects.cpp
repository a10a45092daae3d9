/*
 * Registers the persistent properties of a diagnostic test result and of its test lines, and fills
 * such a result from a lab result. Loading flattens two levels, tests and their readings, into one
 * list of lines, so the grouping by test is not kept. Lines are appended to what the list already
 * holds.
 */
#include "uDiagnosticTestResultPersistentObjects.h"

#include "uLabResultPersistentObjects.h"

namespace uDiagnosticTestResultPersistentObjects {

KV_BEGIN_CLASS(TDiagnosticTestResultTest, TZOLTPersistent)
    .Property("Description", &TDiagnosticTestResultTest::Description,
              &TDiagnosticTestResultTest::SetDescription)
    .Property("Result", &TDiagnosticTestResultTest::Result, &TDiagnosticTestResultTest::SetResult)
    .Property("Flag", &TDiagnosticTestResultTest::Flag, &TDiagnosticTestResultTest::SetFlag)
    .Property("Codes", &TDiagnosticTestResultTest::Codes);
// Codes has a getter and no setter: the list is filled in place, as LoadFromLabResult does through
// Codes()->Add().
KV_END_CLASS

KV_BEGIN_CLASS(TDiagnosticTestResult, TZOLTPersistent)
    .Property("Description", &TDiagnosticTestResult::Description,
              &TDiagnosticTestResult::SetDescription)
    .Property("Tests", &TDiagnosticTestResult::Tests)
    .Property("DateUpdated", &TDiagnosticTestResult::DateUpdated)
    .Property("CollectionDate", &TDiagnosticTestResult::CollectionDate);
KV_END_CLASS

namespace {
// Sets the kind of date and the kind of value along with the moment, so that the three agree
// whatever the object held before.
void SingleExact(TZOLTDateTimeExtended &Date, TDateTime Moment) {
    Date.SetDateTimeType(TZOLTDateTimeExtendedType::dttSingle);
    Date.Single()->SetValType(TZOLTDateTimeExtendedValueType::dvtExact);
    Date.Single()->SetExactDateTime(Moment);
}
} // namespace

void TDiagnosticTestResult::LoadFromLabResult(
    const uLabResultPersistentObjects::TLabResult &LabResult) {
    SingleExact(*FDateUpdated, LabResult.ReceiveDateTime());
    SingleExact(*FCollectionDate, LabResult.ReceiveDateTime());
    const auto &Tests = *LabResult.TestList();
    // Two tests with three and one readings give four lines, the first three from the first test;
    // a test without readings gives none.
    for (int T = 0; T < Tests.Count(); ++T) {
        const auto &Results = *Tests.Items(T)->ResultList();
        for (int R = 0; R < Results.Count(); ++R) {
            const uLabResultPersistentObjects::TLabTestResult &Reading = *Results.Items(R);
            TDiagnosticTestResultTest *Line = FTests->Add();
            Line->SetDescription(Reading.ReadName());
            Line->SetResult(Reading.ReadValue() + QLatin1Char(' ') + Reading.UnitText());
            Line->SetFlag(Reading.AbnormalFlag());
            uCommonPersistentObjects::THIECodeType *Code = Line->Codes()->Add();
            Code->SetValue(Reading.LOINC());
            Code->SetCodingSystem(QStringLiteral("LOINC"));
        }
    }
}

} // namespace uDiagnosticTestResultPersistentObjects
