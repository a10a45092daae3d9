/*
 * Checks filter expressions by the rows they let through, and what happens when a filter is bad or
 * a record stops matching. The parameterised suite runs each expression over the same five rows
 * and compares the IDs that remain. The separate tests cover refusal, late checking of a filter
 * set while filtering is off, and edits under an active filter.
 */
#include "DBTestUtil.h"

#include "RTL/DateTime.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct FilterCase {
    const char *filter;
    const char *ids; // the IDs that pass, comma separated
    TFilterOptions options = 0;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of FilterCase.
// Failure messages then show the filter text.
void PrintTo(const FilterCase &c, std::ostream *os) {
    *os << c.filter;
}

class Filters : public ::testing::TestWithParam<FilterCase> {
protected:
    static std::unique_ptr<TMemDataSet> People() {
        auto ds = MakePeople();
        ds->FieldDefs(); // the layout of MakePeople: ID, Name, Amount, Born, Active
        // The rows are chosen to tell the rules apart: a quote in O'Brien, anna against Ann for
        // letter case, and nulls in Amount and Born (3), Active (4) and Name (5). Rows 1 and 5
        // share a birth date.
        AddPerson(ds.get(), 1, "Ann", Currency(10), EncodeDate(2015, 1, 5), true);
        AddPerson(ds.get(), 2, "O'Brien", Currency::FromString("20.5"), EncodeDate(2015, 5, 1),
                  false);
        AddPerson(ds.get(), 3, "anna", Variant(Null), Variant(Null), true);
        AddPerson(ds.get(), 4, "Bob", Currency(-5), EncodeDate(2016, 12, 31), Variant(Null));
        AddPerson(ds.get(), 5, Variant(Null), Currency(0), EncodeDate(2015, 1, 5), false);
        return ds;
    }
};

TEST_P(Filters, KeepTheMatchingRows) {
    const FilterCase c = GetParam();
    auto ds = People();
    ds->SetFilterOptions(c.options);
    ds->SetFilter(QString::fromUtf8(c.filter));
    ds->SetFiltered(true);
    EXPECT_EQ(Column(ds.get(), "ID").join(','), QString::fromLatin1(c.ids));
    // Filtering hides rows without removing them, so all five come back.
    ds->SetFiltered(false);
    EXPECT_EQ(ds->RecordCount(), 5);
}

const TFilterOptions ci = FilterOption(TFilterOption::foCaseInsensitive);
const TFilterOptions noPartial = FilterOption(TFilterOption::foNoPartialCompare);

// A row passes only when the result is true. For "NOT Amount > 0", row 3 has no amount, so the
// comparison is unknown, NOT leaves it unknown and the row is dropped: 4 and 5 remain. Row 5 fails
// NOT LIKE for the same reason. "Name <> NULL" works as a test for a value. A star at the end
// matches any ending, so 'An*' finds Ann; with noPartial it is an ordinary character and finds
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Texts, Filters,
    ::testing::Values(
        // The forms the windows write.
        FilterCase{"ID=5", "5"}, FilterCase{"ID = -1", ""}, FilterCase{"ID<>2", "1,3,4,5"},
        FilterCase{"Name=''", ""}, FilterCase{"Name='O''Brien'", "2"},
        FilterCase{"Born = '01/05/2015'", "1,5"}, FilterCase{"Born > '1/5/2015'", "2,4"},
        FilterCase{"Born >= '2015-05-01'", "2,4"},
        // Logic, with null as unknown.
        FilterCase{"ID > 1 AND ID < 4", "2,3"}, FilterCase{"ID = 1 OR Name = 'Bob'", "1,4"},
        FilterCase{"NOT (ID = 1 OR ID = 2)", "3,4,5"}, FilterCase{"Amount > 0", "1,2"},
        FilterCase{"NOT Amount > 0", "4,5"}, FilterCase{"Amount IS NULL", "3"},
        FilterCase{"Amount IS NOT NULL AND Name <> NULL", "1,2,4"}, FilterCase{"Active", "1,3"},
        FilterCase{"NOT Active", "2,5"}, FilterCase{"Active = False", "2,5"},
        FilterCase{"Amount = 20.5", "2"}, FilterCase{"Amount <= '0'", "4,5"},
        // Wildcards and letter case.
        FilterCase{"Name = 'An*'", "1"}, FilterCase{"Name = 'an*'", "1,3", ci},
        FilterCase{"Name = 'An*'", "", noPartial}, FilterCase{"Name LIKE '%n%'", "1,2,3"},
        FilterCase{"Name LIKE 'A_N'", "1", ci}, FilterCase{"Name NOT LIKE '%n%'", "4"},
        FilterCase{"name = 'ANN'", "1", ci}, FilterCase{"ID IN (1, 3, 9)", "1,3"},
        FilterCase{"ID NOT IN (1, 3)", "2,4,5"}, FilterCase{"[Name] = 'Bob'", "4"},
        FilterCase{"  ", "1,2,3,4,5"}));

TEST(FilterErrors, ABadFilterIsRefusedAndTheOldOneStays) {
    auto ds = MakePeople();
    ds->SetName("cdsPeople");
    AddPerson(ds.get(), 1, "Ann");
    AddPerson(ds.get(), 2, "Bob");
    ds->SetFilter("ID=2");
    ds->SetFiltered(true);
    // Covers unfinished and unbalanced expressions, an unknown field, values that don't fit the
    // field's type and stray symbols. Filtering is on, so SetFilter checks each text at once.
    for (const char *bad : {"ID=", "ID = 'x'", "Nope = 1", "Name = 'open", "ID = 1 AND", "(ID = 1",
                            "ID == 1", "Born = '13/45/2015'", "ID ; DROP TABLE x"}) {
        SCOPED_TRACE(bad);
        try {
            ds->SetFilter(QString::fromLatin1(bad));
            ADD_FAILURE() << "accepted";
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(e.Message().startsWith("cdsPeople: ")) << e.Message().toStdString();
        }
        // Refusal must leave both the old text and the old rows in force; Bob alone stays visible
        // after every failed attempt.
        EXPECT_EQ(ds->Filter(), "ID=2");
        EXPECT_EQ(Column(ds.get(), "Name"), L({"Bob"}));
    }
}

TEST(FilterErrors, ATextSetWhileOffIsCheckedWhenSwitchedOn) {
    auto ds = MakePeople();
    AddPerson(ds.get(), 1, "Ann");
    // Accepted for now, since filtering is off. The unknown field comes to light in SetFiltered,
    // which throws and leaves filtering off.
    ds->SetFilter("Nope = 1");
    EXPECT_THROW(ds->SetFiltered(true), EDatabaseError);
    EXPECT_FALSE(ds->Filtered());
    EXPECT_EQ(ds->RecordCount(), 1);
}

TEST(FilterEditing, ARecordThatNoLongerMatchesLeavesTheFilteredRows) {
    auto ds = MakePeople();
    for (int i = 1; i <= 4; ++i)
        AddPerson(ds.get(), i, QStringLiteral("P%1").arg(i), Variant(Null), Variant(Null),
                  i % 2 == 1);
    ds->SetFilter("Active = True");
    ds->SetFiltered(true);
    EXPECT_EQ(Column(ds.get(), "ID"), L({"1", "3"}));
    ds->First();
    ds->Edit();
    ds->FieldByName("Active")->SetAsBoolean(false);
    // Person 1 is no longer active, so the Post takes the row out of view and the cursor goes to
    // the next one that matches, 3.
    ds->Post();
    EXPECT_EQ(Column(ds.get(), "ID"), L({"3"}));
    EXPECT_EQ(ds->FieldByName("ID")->AsInteger(), 3);
    // A new record outside the filter is stored but not shown, as the editors rely on.
    ds->SetFilter("ID=-1");
    ds->Append();
    ds->FieldByName("ID")->SetAsInteger(9);
    ds->Post();
    EXPECT_TRUE(ds->IsEmpty());
    ds->SetFiltered(false);
    // With the filter off, 9 is there, and so is 1, which had only been hidden.
    EXPECT_EQ(Column(ds.get(), "ID"), L({"1", "2", "3", "4", "9"}));
}

} // namespace
