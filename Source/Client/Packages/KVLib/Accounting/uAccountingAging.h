#pragma once

#include "KVLibGlobal.h"

#include "RTL/Components.h"
#include "RTL/Currency.h"
#include "RTL/DateTime.h"

#include <array>
#include <memory>
#include <optional>

class TZOLTAbstractQuery;

// The queries of the aging walk: a family's patients, a patient's posted charges with their
// owed totals, a charge's lines with their owed amounts.
class KVLIB_EXPORT TdatAccountingAgingData : public TComponent {
    KV_CLASS(TdatAccountingAgingData, TComponent)

public:
    explicit TdatAccountingAgingData(TComponent *AOwner = nullptr);
    ~TdatAccountingAgingData() override;

    // The patient's ResponsiblePatientID, or -1 when there is no such patient.
    int GetResponsiblePatientID(int PatientID);

    // Owned by the module.
    TZOLTAbstractQuery *qryPatients = nullptr;
    TZOLTAbstractQuery *qryTrans = nullptr;
    TZOLTAbstractQuery *qrySubTrans = nullptr;
    TZOLTAbstractQuery *qryGetRespPatID = nullptr;
};

// What a patient, or a whole family, owes spread over five age buckets, apart for the
// patient's, the insurance's and the employer's share. Bucket 0 is current (up to 30 days),
// 1 is 31 to 60, 2 is 61 to 90, 3 is 91 to 120, 4 is over 120 days.
class KVLIB_EXPORT TAging {
public:
    static constexpr int BucketCount = 5;
    using TBuckets = std::array<Currency, BucketCount>;

    TAging();
    ~TAging();
    TAging(const TAging &) = delete;
    TAging &operator=(const TAging &) = delete;

    // Fills the buckets. Without WholeFamily only the patient is walked; with it the family
    // of ResponsiblePatientID (-1: looked up, raising "Could not find patient!" when there is
    // no such patient; 0: the patient is responsible). The family arrays hold what the walk
    // found, the patient arrays the requested patient's part of it.
    void GetAging(int PatientID, int ResponsiblePatientID, bool WholeFamily);
    void ClearArrays();

    const TBuckets &Family() const { return FFamily; }
    const TBuckets &FamilyIns() const { return FFamilyIns; }
    const TBuckets &FamilyEmp() const { return FFamilyEmp; }
    const TBuckets &Patient() const { return FPatient; }
    const TBuckets &PatientIns() const { return FPatientIns; }
    const TBuckets &PatientEmp() const { return FPatientEmp; }

    // The day the ages are counted to: the current date unless one is set (tests, a report
    // run "as of" a day).
    TDateTime Today() const;
    void SetToday(std::optional<TDateTime> Value) { FToday = Value; }

    // The bucket of an amount dated ADate when today is AToday, compared by calendar day, so
    // that anything dated today is current whatever its time; -1 for a date after today,
    // which is not aged.
    static int BucketOf(TDateTime ADate, TDateTime AToday);

    TdatAccountingAgingData *Data() const { return FData.get(); }

private:
    enum class TShare { Patient, Insurance, Employer };
    void Age(TShare Share, Currency Amount, TDateTime ADate, bool IsRequestedPatient,
             TDateTime AToday);

    std::unique_ptr<TdatAccountingAgingData> FData;
    TBuckets FFamily{}, FFamilyIns{}, FFamilyEmp{};
    TBuckets FPatient{}, FPatientIns{}, FPatientEmp{};
    std::optional<TDateTime> FToday;
};
