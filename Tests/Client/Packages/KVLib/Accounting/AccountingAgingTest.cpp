// Aging: the bucket limits by calendar day, and the walk over a patient's or a family's charges
// on a running KVLocalServer.

#include "AccountingBalancesFixture.h"

#include "uAccountingAging.h"

#include "RTL/SysUtils.h"

#include "ExceptionText.h"

#include <gtest/gtest.h>

namespace {

TDateTime D(int Year, int Month, int Day) {
    return EncodeDate(Year, Month, Day);
}

struct TBucketCase {
    const char *Name;
    TDateTime Today;
    TDateTime Date;
    int Bucket;
};

class AgingBucket : public ::testing::TestWithParam<TBucketCase> {};

TEST_P(AgingBucket, FallsInTheBucketOfItsAgeInDays) {
    EXPECT_EQ(TAging::BucketOf(GetParam().Date, GetParam().Today), GetParam().Bucket);
}

// Today 2024-03-31: 30 days back is 03-01, and the leap day lies 31 days back.
const TDateTime LeapToday = D(2024, 3, 31);
// Today 2023-03-01 in a common year: 30 days back is 01-30.
const TDateTime CommonToday = D(2023, 3, 1);

INSTANTIATE_TEST_SUITE_P(
    Limits, AgingBucket,
    ::testing::Values(
        TBucketCase{"TodayAtMidnight", LeapToday, LeapToday, 0},
        TBucketCase{"TodayLateInTheDay", LeapToday, LeapToday + 0.99, 0},
        TBucketCase{"Tomorrow", LeapToday, LeapToday + 1, -1},
        TBucketCase{"Days30", LeapToday, LeapToday - 30, 0},
        TBucketCase{"Days30Evening", LeapToday, LeapToday - 30 + 0.75, 0},
        TBucketCase{"Days31LeapDay", LeapToday, D(2024, 2, 29), 1},
        TBucketCase{"Days60", LeapToday, LeapToday - 60, 1},
        TBucketCase{"Days61", LeapToday, LeapToday - 61, 2},
        TBucketCase{"Days90", LeapToday, LeapToday - 90, 2},
        TBucketCase{"Days91", LeapToday, LeapToday - 91, 3},
        TBucketCase{"Days120", LeapToday, LeapToday - 120, 3},
        TBucketCase{"Days121", LeapToday, LeapToday - 121, 4},
        TBucketCase{"YearsBack", LeapToday, D(2019, 6, 1), 4},
        // Across a month end of a common year: 01-30 is 30 days before 03-01, 01-29 is 31.
        TBucketCase{"CommonYearDays30", CommonToday, D(2023, 1, 30), 0},
        TBucketCase{"CommonYearDays31", CommonToday, D(2023, 1, 29), 1},
        // Across the leap day: 2024-03-01 less 30 days is 01-31.
        TBucketCase{"LeapMarchDays30", D(2024, 3, 1), D(2024, 1, 31), 0},
        TBucketCase{"LeapMarchDays31", D(2024, 3, 1), D(2024, 1, 30), 1},
        // And a today that is the leap day itself.
        TBucketCase{"OnLeapDayDays60", D(2024, 2, 29), D(2023, 12, 31), 1},
        TBucketCase{"OnLeapDayDays61", D(2024, 2, 29), D(2023, 12, 30), 2}),
    [](const auto &Info) { return std::string(Info.param.Name); });

class AgingEndToEnd : public AccountingBalancesSuite {
protected:
    void SetUp() override {
        AccountingBalancesSuite::SetUp();
        FAging.SetToday(Today);
    }
    static void ExpectBuckets(const TAging::TBuckets &Actual,
                              std::initializer_list<const char *> Expected) {
        int Index = 0;
        for (const char *Amount : Expected) {
            EXPECT_EQ(Actual[size_t(Index)], Money(Amount)) << "bucket " << Index;
            ++Index;
        }
    }

    const TDateTime Today = D(2024, 3, 31);
    TAging FAging;
};

TEST_F(AgingEndToEnd, LinesAgeThePatientShareByAgingDateAndTheOthersByLineDate) {
    Begin();
    AddPatient(1, 0);
    AddCharge(10, 1, QStringLiteral("V"), Today - 100, Money("100"), Money("40"), Money("60"),
              Money("0"));
    // Patient share 40 aged from 45 days back, insurance share 60 from the line's date.
    AddLine(100, 10, Today - 100, Money("100"), Money("40"), Money("60"), Money("0"), Today - 45);
    // A settled line adds nothing, whatever its dates.
    AddLine(101, 10, Today, Money("25"), Money("0"), Money("0"), Money("0"), Today);
    // An employer line of today.
    AddCharge(11, 1, QStringLiteral("V"), Today, Money("30"), Money("0"), Money("0"), Money("30"));
    AddLine(110, 11, Today + 0.6, Money("30"), Money("0"), Money("0"), Money("30"), Today);
    Commit();

    FAging.GetAging(1, 0, false);
    ExpectBuckets(FAging.Patient(), {"0", "40", "0", "0", "0"});
    ExpectBuckets(FAging.PatientIns(), {"0", "0", "0", "60", "0"});
    ExpectBuckets(FAging.PatientEmp(), {"30", "0", "0", "0", "0"});
    ExpectBuckets(FAging.Family(), {"0", "40", "0", "0", "0"});
    ExpectBuckets(FAging.FamilyIns(), {"0", "0", "0", "60", "0"});
}

TEST_F(AgingEndToEnd, MiscChargesAgeByTheirDateAndOtherRowsAreLeftOut) {
    Begin();
    AddPatient(1, 0);
    AddCharge(10, 1, QStringLiteral("B"), Today - 61, Money("12.3456"), Money("10.0001"),
              Money("2.3455"), Money("0"));
    // Not posted, and a payment: neither is aged.
    AddCharge(11, 1, QStringLiteral("B"), Today, Money("50"), Money("50"), Money("0"), Money("0"),
              QStringLiteral("N"));
    AddPayment(12, 1, Today, Money("-5"), 0);
    Commit();

    FAging.GetAging(1, -1, false);
    ExpectBuckets(FAging.Patient(), {"0", "0", "10.0001", "0", "0"});
    ExpectBuckets(FAging.PatientIns(), {"0", "0", "2.3455", "0", "0"});
    ExpectBuckets(FAging.PatientEmp(), {"0", "0", "0", "0", "0"});
}

TEST_F(AgingEndToEnd, AWholeFamilyFillsTheFamilyArraysAndThePatientsOwnPart) {
    Begin();
    AddPatient(1, 1); // the responsible parent, as the demo practice has it
    AddPatient(2, 1);
    AddPatient(3, 1);
    AddPatient(4, 0); // another family
    AddCharge(10, 1, QStringLiteral("B"), Today, Money("10"), Money("10"), Money("0"), Money("0"));
    AddCharge(20, 2, QStringLiteral("B"), Today - 31, Money("20"), Money("20"), Money("0"),
              Money("0"));
    AddCharge(30, 3, QStringLiteral("B"), Today - 130, Money("5"), Money("5"), Money("0"),
              Money("0"));
    AddCharge(40, 4, QStringLiteral("B"), Today, Money("99"), Money("99"), Money("0"), Money("0"));
    Commit();

    FAging.GetAging(2, -1, true);
    ExpectBuckets(FAging.Family(), {"10", "20", "0", "0", "5"});
    ExpectBuckets(FAging.Patient(), {"0", "20", "0", "0", "0"});

    // A requested patient outside the family walked fills only the family arrays.
    FAging.GetAging(4, 1, true);
    ExpectBuckets(FAging.Family(), {"10", "20", "0", "0", "5"});
    ExpectBuckets(FAging.Patient(), {"0", "0", "0", "0", "0"});

    // A patient responsible for himself (0) is his own family.
    FAging.GetAging(4, 0, true);
    ExpectBuckets(FAging.Family(), {"99", "0", "0", "0", "0"});
    ExpectBuckets(FAging.Patient(), {"99", "0", "0", "0", "0"});

    FAging.ClearArrays();
    ExpectBuckets(FAging.Family(), {"0", "0", "0", "0", "0"});
}

TEST_F(AgingEndToEnd, AnUnknownPatientsFamilyIsAnError) {
    EXPECT_EQ(FAging.Data()->GetResponsiblePatientID(77), -1);
    EXPECT_EQ(RaisedMessage([&] { FAging.GetAging(77, -1, true); }),
              QStringLiteral("Could not find patient!"));
}

} // namespace
