/*
 * Checks the persistent value objects from two sides: the display text they compute from their
 * fields, and the line-based text they are written to and read back from. Writer and reader handle
 * nested objects inline, one value per line and without field names, so the order of the fields is
 * the format itself; two tests pin that order by position and by count. Expected names and
 * addresses come from the ZOLTLib builders, which ties the objects to those functions instead of
 * to a fixed layout.
 */
#include "uCommonPersistentObjects.h"
#include "uDiagnosisPersistentObjects.h"
#include "uDoctorPersistentObjects.h"
#include "uPatientPersistentObjects.h"
#include "uZOLTCommonPersistentObjects.h"
#include "uZOLTLib.h"

#include "RTL/DateTime.h"
#include "RTL/SysUtils.h"

#include <gtest/gtest.h>

using namespace uCommonPersistentObjects;
using namespace uDiagnosisPersistentObjects;
using namespace uDoctorPersistentObjects;
using namespace uPatientPersistentObjects;

namespace {

using VT = TZOLTDateTimeExtendedValueType;
using AU = TZOLTDateTimeExtendedAgeUnits;

// Sets all five fields on each call, so a value that is used again keeps nothing from its earlier
// content. Arguments left out fall back to zero, auUnknown or an empty text.
void SetValue(TZOLTDateTimeExtendedValue *v, VT type, TDateTime exact = 0, int age = 0,
              AU units = AU::auUnknown, const QString &text = QString()) {
    v->SetValType(type);
    v->SetExactDateTime(exact);
    v->SetAge(age);
    v->SetAgeUnits(units);
    v->SetApproximateDateTime(text);
}

} // namespace

TEST(ZOLTDateTimeExtended, AsString) {
    const TDateTime exact = EncodeDate(2021, 7, 4);
    // The type alone selects the field that is shown: the first row carries a date but still reads
    // "Unknown". An exact value with date 0 also counts as unknown, and an age without a unit
    // keeps the space after its number, as in "2 ".
    const struct {
        VT Type;
        TDateTime Exact;
        int Age;
        AU Units;
        const char *Text;
        const char *Expected;
    } cases[] = {
        {VT::dvtUnknown, exact, 0, AU::auUnknown, "", "Unknown"},
        {VT::dvtExact, exact, 0, AU::auUnknown, "", "07/04/2021"},
        {VT::dvtExact, 0, 0, AU::auUnknown, "", "Unknown"},
        {VT::dvtAge, 0, 3, AU::auYears, "", "3 Years Old"},
        {VT::dvtAge, 0, 10, AU::auDays, "", "10 Days Old"},
        {VT::dvtAge, 0, 2, AU::auMonths, "", "2 Months Old"},
        {VT::dvtAge, 0, 2, AU::auUnknown, "", "2 "},
        {VT::dvtApproximate, 0, 0, AU::auUnknown, "spring 1990", "spring 1990"},
    };
    for (const auto &c : cases) {
        TZOLTDateTimeExtendedValue v;
        SetValue(&v, c.Type, c.Exact, c.Age, c.Units, QString::fromLatin1(c.Text));
        EXPECT_EQ(v.AsString(), QString::fromLatin1(c.Expected)) << c.Expected;
    }

    // A new object starts as unknown in its own type and in its single value, before any setter
    // has run.
    TZOLTDateTimeExtended d;
    EXPECT_EQ(d.DateTimeType(), TZOLTDateTimeExtendedType::dttUnknown);
    EXPECT_EQ(d.Single()->ValType(), VT::dvtUnknown);
    EXPECT_EQ(d.AsString(), QStringLiteral("Unknown"));
    // With the range type, both ends build their own text and are joined by " to ", so the two
    // ends may be of different value types.
    d.SetDateTimeType(TZOLTDateTimeExtendedType::dttRange);
    SetValue(d.RangeStart(), VT::dvtExact, exact);
    SetValue(d.RangeEnd(), VT::dvtAge, 0, 3, AU::auYears);
    EXPECT_EQ(d.AsString(), QStringLiteral("07/04/2021 to 3 Years Old"));
    // Changing the type back to single leaves both range ends filled. They are no longer shown,
    // but the checks on the written text below depend on them.
    d.SetDateTimeType(TZOLTDateTimeExtendedType::dttSingle);
    SetValue(d.Single(), VT::dvtApproximate, 0, 0, AU::auUnknown, QStringLiteral("as a child"));
    EXPECT_EQ(d.AsString(), QStringLiteral("as a child"));

    // The three values travel inline, enumerations by name.
    const QString text = TZOLTPersistentWriterString().WriteObjectToString(&d);
    // One line holds the outer type, the next five the single value, and dvtExact already opens
    // the range start. Date and age are both 0 here, so this check does not tell which of the two
    // zeros comes first.
    EXPECT_TRUE(text.startsWith(QStringLiteral("dttSingle\r\ndvtApproximate\r\n0\r\nauUnknown\r\n"
                                               "as a child\r\n0\r\ndvtExact\r\n")))
        << text.toStdString();
    TZOLTDateTimeExtended back;
    TZOLTPersistentReaderString().ReadObjectFromString(text, &back);
    // The range ends survive although the object was written as dttSingle, so writing does not
    // depend on the type in use.
    EXPECT_EQ(back.RangeStart()->ExactDateTime().Value(), exact.Value());
    EXPECT_EQ(back.RangeEnd()->AgeUnits(), AU::auYears);
}

TEST(ZOLTCommonPersistentObjects, CodesAndAddresses) {
    THIECodes codes;
    // An empty list gives an empty text; the "; " separator appears only between two codes.
    EXPECT_EQ(codes.AsSingleLine(), QString());
    THIECodeType *first = codes.Add();
    first->SetCodingSystem(QStringLiteral("ICD10"));
    first->SetValue(QStringLiteral("E11.9"));
    THIECodeType *second = codes.Add();
    second->SetCodingSystem(QStringLiteral("SNOMED"));
    second->SetValue(QStringLiteral("44054006"));
    EXPECT_EQ(codes.AsSingleLine(), QStringLiteral("ICD10: E11.9; SNOMED: 44054006"));

    uCommonPersistentObjects::TAddress a;
    a.SetAddressID(4);
    a.SetAddressType(QStringLiteral("Home"));
    // This form takes both streets, city, state and postal code. The state is left empty on
    // purpose: without it CSZ gives nothing, even though city and postal code are set.
    a.SetValue(QStringLiteral("1 Main St"), QStringLiteral("Apt 2"), QStringLiteral("Springfield"),
               QString(), QStringLiteral("62701"));
    EXPECT_EQ(a.CSZ(), QString()); // no state
    EXPECT_EQ(a.Street1And2(), QStringLiteral("1 Main St Apt 2"));
    a.SetState(QStringLiteral("IL"));
    EXPECT_EQ(a.CSZ(), ZOLTLib::BuildCSZ(QStringLiteral("Springfield"), QStringLiteral("IL"),
                                         QStringLiteral("62701")));
    EXPECT_EQ(a.SingleLine(),
              ZOLTLib::BuildSingleLineAddress(QStringLiteral("1 Main St"), QStringLiteral("Apt 2"),
                                              QStringLiteral("Springfield"), QStringLiteral("IL"),
                                              QStringLiteral("62701")));
    // The form with four arguments has no second street and must empty the one stored before, or
    // "Apt 2" would stay with the new address. The address ID is not touched.
    a.SetValue(QStringLiteral("9 Elm"), QStringLiteral("Salem"), QStringLiteral("OR"),
               QStringLiteral("97301"));
    EXPECT_EQ(a.Street2(), QString());
    EXPECT_EQ(a.AddressID(), 4);
    // With an empty second street no trailing space is left behind the first.
    EXPECT_EQ(a.Street1And2(), QStringLiteral("9 Elm"));

    uCommonPersistentObjects::TAddress copy;
    // The type was set before both SetValue calls, so finding "Home" in the copy also shows that
    // neither call reset it. A null source is refused with an assertion.
    copy.CopyFrom(&a);
    EXPECT_EQ(copy.AddressType(), QStringLiteral("Home"));
    EXPECT_EQ(copy.FullWithLineFeeds(), a.FullWithLineFeeds());
    EXPECT_THROW(copy.CopyFrom(nullptr), EAssertionFailed);
}

TEST(ZOLTPatientPersistentObjects, NamesAndAges) {
    uPatientPersistentObjects::TPatient p;
    p.SetFirstName(QStringLiteral("Ann"));
    p.SetMiddleName(QStringLiteral("B"));
    p.SetLastName(QStringLiteral("Lee"));
    p.SetGoByName(QStringLiteral("Annie"));
    EXPECT_EQ(p.FullName(), ZOLTLib::BuildName(QStringLiteral("Ann"), QStringLiteral("B"),
                                               QStringLiteral("Lee"), QStringLiteral("Annie")));
    // The birth date was never set.
    EXPECT_THROW(p.AgeInYears(), EAssertionFailed);
    EXPECT_THROW(p.AgeInMonths(), EAssertionFailed);

    // The reference day is passed in, so these results do not depend on the clock.
    const TDateTime today = EncodeDateTime(2024, 3, 1, 10, 0, 0, 0);
    p.BirthDate()->SetValue(TDateTime(today.Value() - 365));
    EXPECT_EQ(p.AgeInYears(today), 0); // 365 days are less than 365.25
    p.BirthDate()->SetValue(TDateTime(today.Value() - 366));
    // 366 / 365.25 is about 1.002, which is cut down to 1.
    EXPECT_EQ(p.AgeInYears(today), 1);
    p.BirthDate()->SetValue(EncodeDate(1990, 3, 1));
    // From 1990-03-01 to 2024-03-01 there are 34 * 365 + 9 leap days = 12419 days, just above 34 *
    // 365.25 = 12418.5, so the birthday itself already counts as 34.
    EXPECT_EQ(p.AgeInYears(today), 34);
    EXPECT_EQ(p.AgeInMonths(today), ZOLTLib::MonthsBetween(today, EncodeDate(1990, 3, 1)));
    // Without an argument the reference day comes from the clock, so the birth date is set
    // relative to Date() and not to a fixed day.
    p.BirthDate()->SetValue(TDateTime(Date().Value() - 365));
    EXPECT_EQ(p.AgeInYears(), 0);

    uDoctorPersistentObjects::TDoctor d;
    d.SetFirstName(QStringLiteral("Sam"));
    d.SetLastName(QStringLiteral("Ortiz"));
    EXPECT_EQ(d.FullName(), ZOLTLib::BuildName(QStringLiteral("Sam"), QString(),
                                               QStringLiteral("Ortiz"), QString()));
}

TEST(ZOLTPatientPersistentObjects, PolicyHoldsWholeInsuranceAndPatientInline) {
    TPatientInsuranceList list;
    TPatientInsurance *policy = list.Add();
    policy->Insurance()->SetInsuranceID(5);
    policy->Insured()->SetLastName(QStringLiteral("Lee"));
    TDiagnosisList diagnoses;
    diagnoses.Add()->SetDiagnosisCode(QStringLiteral("E11.9"));

    // The split keeps empty entries, so unset text fields still count as lines and the positions
    // below hold.
    const QStringList lines =
        TZOLTPersistentWriterString().WriteObjectToString(&list).split(QStringLiteral("\r\n"));
    // The count; the policy's two integers; the whole insurance (its fields three values each,
    // its address seven); two texts; the copay and percent fields; the whole insured patient;
    // the relation.
    EXPECT_EQ(lines.first(), QStringLiteral("1"));
    // Index 0 is the count and 1 and 2 are the policy's integers, so index 3 is the first line of
    // the nested insurance, its ID.
    EXPECT_EQ(lines.at(3), QStringLiteral("5"));
    const int insurance = 2 + 3 + 7 + 1 + 3 + 1 + 3 + 3 + 3 + 3;
    const int patient = 3 + 3 + 1 + 1 + 3 + 1 + 1 + 7 + 3 + 1 + 1 + 1 + 1 + 3;
    // The insurance takes 29 lines and the patient 30, so the total is 1 + 2 + 29 + 2 + 3 + 3 + 30
    // + 1 = 71. A field added to either class changes this sum, and with it the stored form.
    EXPECT_EQ(lines.size(), 1 + 2 + insurance + 2 + 3 + 3 + patient + 1);
    EXPECT_EQ(lines.last(), QStringLiteral("relUnknown"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Lee")));

    TPatientInsuranceList back;
    TZOLTPersistentReaderString().ReadObjectFromString(lines.join(QStringLiteral("\r\n")), &back);
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.Items(0)->Insurance()->InsuranceID(), 5);
    EXPECT_EQ(back.Items(0)->Insured()->LastName(), QStringLiteral("Lee"));
    // Line breaks stand between values, not after the last one: the policy text ends in
    // relUnknown. The break at the end here therefore means that the diagnosis closes with an
    // empty text field.
    EXPECT_EQ(TZOLTPersistentWriterString().WriteObjectToString(&diagnoses),
              QStringLiteral("1\r\n0\r\nE11.9\r\n"));
}
