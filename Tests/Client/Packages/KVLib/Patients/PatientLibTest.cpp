// The patient texts, codes and the coverage-period rule, without a server.

#include "KVServerSharedLib_Intf.h"
#include "uPatientInclude.h"
#include "uPatientIncludeShared.h"
#include "uPatientInsuranceProcedures.h"
#include "uPatientLib.h"
#include "uPatientProcedures.h"

#include "KelDBIDComboBox.h"

#include "RTL/Currency.h"
#include "RTL/DateTime.h"
#include "RTL/Strings.h"
#include "QStringPrinting.h"

#include <QDate>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

TDateTime D(int Year, int Month, int Day) {
    return EncodeDate(Year, Month, Day);
}

class PatientLibTest : public ::testing::Test {
protected:
    // Fixes the language and number format, so that expected texts such as "$1,250.50" do not
    // depend on the machine that runs the tests. The default applies to the whole process.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

TEST_F(PatientLibTest, TheAgePhraseCountsCalendarYearsMonthsAndDays) {
    struct TCase {
        TDateTime Birth, Reference;
        // The Sentence form keeps its unit in the singular because it goes before a noun, as in "5
        // year old female".
        const char *Short, *Long, *Sentence;
    };
    // The unit follows from the calendar: days until a full month has passed, months until the
    // second birthday, then years. From 06/15/2022 to 06/14/2024 the months differ by 24, but day
    // 14 is before day 15, so 23 are complete; one day later it is 2 years. A birth date of 0
    // means none is known and gives empty texts.
    const TCase Cases[] = {
        {D(2024, 5, 10), D(2024, 5, 10), "0 dys", "0 days old", "0 day old"},
        {D(2024, 5, 9), D(2024, 5, 10), "1 dy", "1 day old", "1 day old"},
        {D(2024, 4, 28), D(2024, 5, 10), "12 dys", "12 days old", "12 day old"},
        // The day of the month is not reached yet: 28 days, not a month.
        {D(2023, 1, 31), D(2023, 2, 28), "28 dys", "28 days old", "28 day old"},
        {D(2023, 1, 31), D(2023, 3, 1), "1 mos", "1 months old", "1 month old"},
        // 400 days.
        {D(2024, 1, 10), D(2025, 2, 13), "13 mos", "13 months old", "13 month old"},
        {D(2023, 1, 1), D(2024, 7, 1), "18 mos", "18 months old", "18 month old"},
        // A second birthday is two years, the day before it still months.
        {D(2022, 6, 15), D(2024, 6, 15), "2 yrs", "2 years old", "2 year old"},
        {D(2022, 6, 15), D(2024, 6, 14), "23 mos", "23 months old", "23 month old"},
        {D(1984, 11, 14), D(2024, 11, 14), "40 yrs", "40 years old", "40 year old"},
        {D(1984, 11, 14), D(2024, 11, 13), "39 yrs", "39 years old", "39 year old"},
        // Born on 29 February: the birthday of other years comes on 1 March.
        {D(2016, 2, 29), D(2018, 2, 28), "23 mos", "23 months old", "23 month old"},
        {D(2016, 2, 29), D(2018, 3, 1), "2 yrs", "2 years old", "2 year old"},
        {D(2016, 2, 29), D(2020, 2, 29), "4 yrs", "4 years old", "4 year old"},
        // The order of the dates does not matter; the time of day does not count.
        {D(2024, 6, 15), D(2022, 6, 15), "2 yrs", "2 years old", "2 year old"},
        {D(2024, 5, 9) + 0.9, D(2024, 5, 10) + 0.1, "1 dy", "1 day old", "1 day old"},
        {0, D(2024, 5, 10), "", "", ""},
    };
    for (const TCase &C : Cases) {
        const QString Where = QStringLiteral("born %1, on %2")
                                  .arg(DateTimeToQDate(C.Birth).toString(Qt::ISODate),
                                       DateTimeToQDate(C.Reference).toString(Qt::ISODate));
        // All three forms are checked for the same pair of dates, since they must agree on the
        // unit and the count.
        EXPECT_EQ(PatientLib()->CalcAgeStrShort(C.Birth, C.Reference), C.Short)
            << Where.toStdString();
        EXPECT_EQ(PatientLib()->CalcAgeStrLong(C.Birth, C.Reference), C.Long)
            << Where.toStdString();
        EXPECT_EQ(PatientLib()->CalcAgeStrSentence(C.Birth, C.Reference), C.Sentence)
            << Where.toStdString();
    }
}

TEST_F(PatientLibTest, AgeAndSexAppendTheSexInLowerCase) {
    EXPECT_EQ(PatientLib()->AgeAndSexStr(D(2020, 1, 1), D(2025, 1, 1), TSex::sexFemale),
              "5 year old female");
    EXPECT_EQ(PatientLib()->AgeAndSexStr(D(2020, 1, 1), D(2025, 1, 1), QStringLiteral("M")),
              "5 year old male");
    // A code that is not recognised still gives a text, ending in "unknown".
    EXPECT_EQ(PatientLib()->AgeAndSexStr(D(2020, 1, 1), D(2025, 1, 1), QStringLiteral("X")),
              "5 year old unknown");
    // Without a birth date the text starts with the blank.
    EXPECT_EQ(LookupPatientAgeAndSex(TDateTime(0), QStringLiteral("m")), " male");
    // This function takes no reference date and counts up to today, so the birth date is set
    // relative to today to give 3 days whenever the test runs.
    EXPECT_EQ(LookupPatientAgeAndSex(Date() - 3, QStringLiteral("F")), "3 day old female");
}

TEST_F(PatientLibTest, NamesInBothOrders) {
    struct TCase {
        const char *First, *Middle, *Last, *GoBy, *LastFirst, *FirstFirst;
    };
    // The two orders treat their parts differently. Last name first trims each part and leaves out
    // the comma when the last name or the rest is missing. First name first joins the parts as
    // they are: " Thomas " and " J " with a blank between them give three blanks in a row, and an
    // empty last name leaves the trailing blank of "Marco ". An empty middle name is dropped
    // together with its blank.
    const TCase Cases[] = {
        {"Marco", "Antonio", "Alvarez", "", "Alvarez, Marco Antonio", "Marco Antonio Alvarez"},
        {"Elena", "", "Alvarez", "Lena", "Alvarez, Elena (Lena)", "Elena Alvarez"},
        {" Thomas ", " J ", " Brennan ", " Tom ", "Brennan, Thomas J (Tom)",
         " Thomas   J   Brennan "},
        {"Marco", "", "", "", "Marco", "Marco "},
        {"", "", "", "Tom", "(Tom)", " "},
    };
    for (const TCase &C : Cases) {
        const QString First = QString::fromUtf8(C.First), Middle = QString::fromUtf8(C.Middle),
                      Last = QString::fromUtf8(C.Last), GoBy = QString::fromUtf8(C.GoBy);
        EXPECT_EQ(BuildPatientName(First, Middle, Last, GoBy), C.LastFirst) << C.LastFirst;
        EXPECT_EQ(BuildPatientNameFirstNameFirst(First, Middle, Last), C.FirstFirst) << C.LastFirst;
    }
    // The third text ends up before the comma and the first one after it, so the order of the
    // arguments matters.
    EXPECT_EQ(PatientLib()->IDAndName(12, QStringLiteral("Kowalski"), QString(),
                                      QStringLiteral("Adam"), QString()),
              "12 - Adam, Kowalski");
}

TEST_F(PatientLibTest, AddressAndCopayTexts) {
    EXPECT_EQ(BuildSingleLineAddress("14 Maple Street", "Apt 2", "Springfield", "IL", "62704"),
              "14 Maple Street, Apt 2, Springfield, IL 62704");
    // Empty street lines are left out with their commas, so the text does not start with a
    // separator.
    EXPECT_EQ(BuildSingleLineAddress("", "", "Springfield", "IL", "62704"),
              "Springfield, IL 62704");
    // The flag decides whether the same number is a percentage or an amount of money; both are
    // shown with two decimals.
    EXPECT_EQ(BuildPatientCopay(Currency(20), true), "20.00%");
    EXPECT_EQ(BuildPatientCopay(Currency::FromDouble(1250.5), false), "$1,250.50");
    // Negative values are put in parentheses without a minus sign, and a percent sign stays inside
    // them.
    EXPECT_EQ(BuildPatientCopay(Currency(-5), false), "($5.00)");
    EXPECT_EQ(BuildPatientCopay(Currency(-5), true), "(5.00%)");
}

TEST_F(PatientLibTest, CodeCaptionsTakeTheFirstLetterInAnyCase) {
    struct TCase {
        // A pointer to the caption function under test, so that one table can cover several
        // functions with the same signature.
        QString (*Name)(const QString &);
        const char *Code, *Caption;
    };
    // The first letter decides, so "Male" and "spouse" work like their codes. An empty or unlisted
    // code gives "Unknown". A letter has meaning just within its own function: "L" is "Self" as a
    // relationship but "Unknown" as a marital status.
    const TCase Cases[] = {
        {&GetSexName, "m", "Male"},
        {&GetSexName, "Male", "Male"},
        {&GetSexName, "F", "Female"},
        {&GetSexName, "a", "A"},
        {&GetSexName, "", "Unknown"},
        {&GetSexName, "X", "Unknown"},
        {&GetMaritalStatusName, "w", "Widowed"},
        {&GetMaritalStatusName, "L", "Unknown"},
        {&GetRelationshipName, "L", "Self"},
        {&GetRelationshipName, "spouse", "Spouse"},
        {&GetRelationshipName, "Z", "Unknown"},
        {&GetEmploymentStatusName, "p", "Part-Time Student"},
    };
    for (const TCase &C : Cases)
        EXPECT_EQ(C.Name(QString::fromUtf8(C.Code)), C.Caption) << C.Code;
}

TEST_F(PatientLibTest, PickListsAndTheSharedTables) {
    TStringList Codes, Captions;
    FillSexValues(Codes, Captions, false);
    EXPECT_EQ(Codes.CommaText(), "M,F");
    EXPECT_EQ(Captions.CommaText(), "Male,Female");
    // The same lists are filled again and hold three entries, not five, so the earlier contents
    // are replaced. The flag adds the code "A".
    FillSexValues(Codes, Captions, true);
    EXPECT_EQ(Codes.CommaText(), "M,F,A");
    EXPECT_EQ(Captions.Count(), 3);

    TKelDBIDComboBox Box;
    // An old entry that must be gone after filling, which shows that the box is cleared first.
    Box.Items()->Add("stale");
    FillRelationshipComboBox(Box);
    EXPECT_EQ(Box.Items()->CommaText(), "C,L,O,S");
    EXPECT_EQ(Box.ShowItems()->CommaText(), "Child,Self,Other,Spouse");
    FillEmploymentStatusComboBox(Box);
    EXPECT_EQ(Box.Items()->CommaText(), "E,F,P,R,U");
    // Codes and captions are parallel lists: index 1 is "F" among the codes and "Full-Time
    // Student" here. Whoever changes one list must keep the other in step.
    EXPECT_EQ(Box.ShowItems()->Strings(1), "Full-Time Student");

    TPatientConstsShared *Shared = PatientConstsShared();
    // Each call returns the same object, so callers share it.
    EXPECT_EQ(Shared, PatientConstsShared());
    // The shared table knows "Separated", which the client's caption function does not.
    EXPECT_EQ(Shared->MaritalStatus.GetItemName("L"), "Separated");
    EXPECT_EQ(Shared->MaritalStatus.Separated->ID, "L");
    EXPECT_EQ(Shared->RelationshipToInsured.Myself->Name, "Self");
    Shared->RelationshipToInsured.FillList(Codes, Captions);
    // The shared table lists the relationships in another order than the combo box above, C,O,L,S
    // against C,L,O,S. An index from one must not be used in the other; go by the code.
    EXPECT_EQ(Codes.CommaText(), "C,O,L,S");
    Shared->ConfidentialCommunicationPreferences.FillList(Codes, Captions);
    EXPECT_EQ(Codes.CommaText(), "N,W,P,M");
    EXPECT_EQ(Captions.Strings(1), "Patient Portal");
    EXPECT_EQ(Shared->EmploymentStatus.Count(), 5);
}

TEST_F(PatientLibTest, APeriodCoversBothEndsByTheDayAndAnOpenEndForever) {
    // Shared by the cases below; an end of 0 in place of End stands for a period that is still
    // open.
    const TDateTime Start = D(2024, 1, 1), End = D(2024, 1, 31);
    struct TCase {
        TDateTime Date, Start, End;
        bool Covered;
    };
    // The time of day does not count: 01/31/2024 plus 0.75 is six in the evening of the last day
    // and is still covered, while 02/01 is not. An open end removes the upper limit but not the
    // lower one, so 12/31/2023 stays outside.
    const TCase Cases[] = {
        {D(2024, 1, 1), Start, End, true},
        {D(2024, 1, 31), Start, End, true},
        {D(2024, 1, 31) + 0.75, Start, End, true},
        {D(2024, 2, 1), Start, End, false},
        {D(2023, 12, 31), Start, End, false},
        {D(2099, 12, 31), Start, 0, true},
        {D(2023, 12, 31), Start, 0, false},
        // An end before the start covers nothing.
        {D(2024, 1, 1), Start, D(2023, 12, 1), false},
    };
    for (const TCase &C : Cases)
        EXPECT_EQ(IsInDatePeriod(C.Date, C.Start, C.End), C.Covered)
            << DateTimeToQDate(C.Date).toString(Qt::ISODate).toStdString();
}

TEST_F(PatientLibTest, TheHistoryConditionNamesItsDateAsAParameter) {
    // An open period has NULL as its end in the table, and a comparison with NULL is not true in
    // SQL, so the second branch with IS NULL is needed to find it. The parameter occurs three
    // times under one name.
    EXPECT_EQ(GenHistDateSQL("StartDate", "EndDate"),
              "((StartDate <= :HistDate AND EndDate >= :HistDate) OR (StartDate <= :HistDate AND "
              "EndDate IS NULL))");
    // Qualified column names go into the text as given, which lets the condition be used in a
    // join, and the third argument replaces the default parameter name.
    EXPECT_TRUE(
        GenHistDateSQL("h.StartDate", "h.EndDate", "OnDay").contains("h.EndDate >= :OnDay"));
}

} // namespace
