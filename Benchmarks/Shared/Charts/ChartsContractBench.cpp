// The EMR contract's largest reply: a health-information exchange record whose 13 lists hold
// 1,000 entries each, written to the binary message and read back, beside memcpy of the same
// bytes.

#include "KVSvrCharts_Intf.h"

#include "Platform/MemcpyReference.h"

#include "RO/BinSerializer.h"
#include "RTL/Currency.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int ListLength = 1000;

// Filled on the first call and then reused, so building the 13,000 entries happens once, and both
// benchmarks work from the same content.
THIE &Record() {
    static const std::unique_ptr<THIE> record = [] {
        auto hie = std::make_unique<THIE>();
        hie->SetPatientID(1042);
        hie->SetLastName(QStringLiteral("Dvořák"));
        hie->SetFirstName(QStringLiteral("Antonín"));
        hie->GetBirthDate()->SetValue(TDateTime(22000));
        // Each pass adds one entry to each of the lists, so they all end up with ListLength
        // entries.
        for (int i = 0; i < ListLength; ++i) {
            const QString n = QString::number(i);
            // Each pass moves the date on by one day, from 45000 to 45999, so dates differ within
            // a list.
            const TDateTime day(45000.0 + i);
            TAllergy *allergy = hie->GetAllergyList()->Add();
            // Padding to six digits keeps the identifiers at 32 characters: i = 42 ends in 000042.
            allergy->SetAllergyID(
                QStringLiteral("A3F1C2D4E5B6A7980123456789%1").arg(i, 6, 10, QLatin1Char('0')));
            allergy->SetAllergyName(QStringLiteral("Penicillin ") + n);
            allergy->SetAllergyReaction(QStringLiteral("Hives"));
            allergy->GetAllergyDate()->SetValue(day);
            TProblem *problem = hie->GetProblemList()->Add();
            problem->SetProblemID(QStringLiteral("P") + n);
            problem->SetDiagnosisCodeID(i);
            problem->SetDiagnosisCode(QStringLiteral("J45.909"));
            problem->SetDiagnosisCodeName(QStringLiteral("Unspecified asthma ") + n);
            problem->GetOnsetDate()->SetValue(day);
            TVital *vital = hie->GetVitalList()->Add();
            vital->SetReadValueID(QStringLiteral("V") + n);
            vital->SetReadDefinitionName(QStringLiteral("Weight"));
            vital->SetValue(n);
            // The numeric value matches the text set above it: a raw unit is one ten-thousandth,
            // so i = 72 gives 720000, which is 72. The LL suffix makes the product 64 bits wide.
            vital->SetValueNum(Currency::FromRaw(i * 10000LL));
            vital->SetUnits(QStringLiteral("kg"));
            // Both medication lists get an entry with the same values, which is why one loop
            // serves them.
            for (TMedicationList *list :
                 {hie->GetMedicationList(), hie->GetMedicationsAdministeredList()}) {
                TMedication *medication = list->Add();
                medication->SetMedicationID(QStringLiteral("M") + n);
                medication->SetDrugName(QStringLiteral("Amoxicillin 500 mg capsule"));
                medication->SetInstructions(QStringLiteral("One capsule three times a day"));
                medication->GetStartDate()->SetValue(day);
            }
            TProcedure *procedure = hie->GetProcedureList()->Add();
            procedure->SetProcedureCode(QStringLiteral("99213"));
            procedure->SetProcedureName(QStringLiteral("Office visit ") + n);
            TLabResult *result = hie->GetLabResultList()->Add();
            result->SetLabResultID(QStringLiteral("L") + n);
            result->SetLabResultName(QStringLiteral("Hemoglobin A1c"));
            result->SetValue(QStringLiteral("6.1"));
            // The same 6.1 as the text value, in ten-thousandths.
            result->SetValueNum(Currency::FromRaw(61000));
            result->SetLOINC(QStringLiteral("4548-4"));
            TVaccination *vaccination = hie->GetVaccinationList()->Add();
            vaccination->SetVaccinationName(QStringLiteral("Influenza ") + n);
            vaccination->SetCVX(QStringLiteral("141"));
            TEncounter *encounter = hie->GetEncounterList()->Add();
            encounter->SetEncounterID(QStringLiteral("E") + n);
            encounter->SetLocationName(QStringLiteral("Main office"));
            // This list holds plain strings, so the value goes straight into Add and there is no
            // entry object to fill in.
            hie->GetPatientEducation()->Add(QStringLiteral("Asthma action plan ") + n);
            TOrderedLab *lab = hie->GetOrderedLabList()->Add();
            lab->SetLabTestName(QStringLiteral("Lipid panel"));
            lab->SetServiceDate(day);
            TOrderedRadiology *radiology = hie->GetOrderedRadiologyList()->Add();
            radiology->SetRadiologyTestName(QStringLiteral("Chest X-ray"));
            TReferral *referral = hie->GetReferralList()->Add();
            referral->SetReferralName(QStringLiteral("Dr. Nováková ") + n);
            referral->SetCity(QStringLiteral("Brno"));
        }
        return hie;
    }();
    return *record;
}

// Serializes the record under the same name and class info as the timed benchmark, so memcpy is
// measured on a message of the same content. Returning by value lets the bytes outlive the local
// serializer.
QByteArray Written() {
    TROBinSerializer s;
    s.WriteStruct(QStringLiteral("Result"), &Record(), THIE::StaticClassInfo());
    return s.Buffer();
}

void BM_HIEWriteAndRead(benchmark::State &state) {
    THIE &record = Record();
    qint64 bytes = 0;
    for (auto _ : state) {
        TROBinSerializer s;
        // No reservation in the first iteration, when the size is still unknown; later ones
        // reserve the size of the message before.
        s.Buffer().reserve(bytes);
        s.WriteStruct(QStringLiteral("Result"), &record, THIE::StaticClassInfo());
        bytes = s.Buffer().size();
        // Switches the serializer from writing to reading its own bytes; the size had to be noted
        // first.
        s.Reset(s.Buffer());
        std::unique_ptr<THIE> back = ROReadStructValue<THIE>(s, QStringLiteral("Result"));
        // One list stands for all 13 here. The null test guards the call on the pointer, and the
        // contents of the entries are not compared.
        if (!back || back->GetReferralList()->Count() != ListLength)
            state.SkipWithError("the record did not come back whole");
        // Keeps the compiler from dropping the result as unused. The record is freed at the end of
        // the iteration, so its destruction is timed too.
        benchmark::DoNotOptimize(back.get());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["message_bytes"] = double(bytes);
}
BENCHMARK(BM_HIEWriteAndRead)->Unit(benchmark::kMillisecond);

void BM_MemcpySameBytes(benchmark::State &state) {
    // The argument is evaluated before the call, so the message is serialized once and its cost
    // stays outside the copying.
    CopyMessageBytes(state, Written());
}
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond);

} // namespace
