// Merging data-mining results: AND keeps this list's order, OR appends the other's newcomers,
// and a patient's values keep the first value of each column.

#include "uDataMiningInclude.h"

#include "DB/DB.h"
#include "RTL/SysUtils.h"

#include "QStringPrinting.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <initializer_list>
#include <utility>

namespace {

using TValues = std::initializer_list<std::pair<const char *, Variant>>;

// Builds the result completely before handing it over, with the values in the order given, which
// is the order Values() later prints. Nothing checks for a patient already present, so two calls
// with the same PatientID leave two results; the tests use this to feed duplicates into a merge.
void AddResult(TDataMiningResultList &List, int PatientID, TValues Values = {}) {
    auto Result = std::make_unique<TDataMiningResult>(PatientID);
    for (const auto &[Column, Value] : Values) {
        auto Data = std::make_unique<TMatchedData>();
        Data->ColumnID = QLatin1String(Column);
        Data->Value = Value;
        Result->MatchedDataList()->Add(std::move(Data));
    }
    List.Add(std::move(Result));
}

// Joins the patient numbers in list order, so a comparison checks the order as well as the
// membership.
QString Patients(const TDataMiningResultList &List) {
    QStringList Keys;
    for (int I = 0; I < List.Count(); ++I)
        Keys << QString::number(List.Items(I)->PatientID);
    return Keys.join(u',');
}

// "A=x,B=5" in value order.
QString Values(const TDataMiningResult &Result) {
    // Prints each value through AsString, so the integer 5 and the text "5" look the same here;
    // the order of the columns does count.
    QStringList Shown;
    const TMatchedDataList &Data = *Result.MatchedDataList();
    for (int I = 0; I < Data.Count(); ++I)
        Shown << Data.Items(I)->ColumnID + u'=' + Data.Items(I)->Value.AsString();
    return Shown.join(u',');
}

} // namespace

TEST(DataMiningMerge, OrAppendsNewPatientsInTheOthersOrderAndMergesTheRest) {
    TDataMiningResultList This, Other;
    // Both lists know column A under different captions and only Other knows B, so the merge has
    // to settle one caption and bring in one column.
    This.AddColumn("A", "Insurance", TDataMiningMatchedDataDataType::mmdtString);
    Other.AddColumn("A", "Insurance again", TDataMiningMatchedDataDataType::mmdtString);
    Other.AddColumn("B", "Visits", TDataMiningMatchedDataDataType::mmdtInteger);
    AddResult(This, 1, {{"A", Variant("x")}});
    AddResult(This, 2, {{"A", Variant("p")}});
    // Other's order is 4, 2, 3, 3. Patient 2 is in both lists, while 4 and 3 are new, so the
    // expected end of the merged list is 4, then 3.
    AddResult(Other, 4, {{"B", Variant(1)}});
    AddResult(Other, 2, {{"A", Variant("q")}, {"B", Variant(5)}});
    AddResult(Other, 3, {{"B", Variant(7)}});
    // This second result for 3 brings a B that clashes with the 7 above and an A that the first
    // one lacks.
    AddResult(Other, 3, {{"B", Variant(8)}, {"A", Variant("r")}});

    This.MergeWith(Other, TDataMiningMode::dmmOr);
    EXPECT_EQ(Patients(This), "1,2,4,3");
    // Patient 2 already has A=p, so q loses; B=5 is new to it and goes behind A.
    EXPECT_EQ(Values(*This.Items(1)), "A=p,B=5");
    // The second result of 3 merged into the first one moved over: its B stays behind.
    EXPECT_EQ(Values(*This.Items(3)), "B=7,A=r");
    // Results of new patients move out of Other. Those merged into an existing result stay: 2, and
    // the second 3.
    EXPECT_EQ(Patients(Other), "2,3");
    // Values that were taken over are gone from the source, so only the losing value is left: q
    // here, 8 in the next line.
    EXPECT_EQ(Values(*Other.Items(0)), "A=q");
    EXPECT_EQ(Values(*Other.Items(1)), "B=8");
    // The other's new column is shared; this list's own caption stays.
    EXPECT_EQ(This.ColumnDict()->Keys(), QStringList({"A", "B"}));
    EXPECT_EQ(This.ColumnDict()->Find("A")->Caption, "Insurance");
    // Compares the column objects themselves, not their contents.
    EXPECT_EQ(This.ColumnDict()->Find("B"), Other.ColumnDict()->Find("B"));
}

TEST(DataMiningMerge, AndKeepsThisListsOrderAndDropsTheRest) {
    TDataMiningResultList This, Other, Empty;
    // This has 3 before 2 and Other has 2 before 3, so the result "3,2" shows whose order is kept.
    AddResult(This, 3, {{"A", Variant("a3")}, {"B", Variant("b3")}});
    AddResult(This, 1);
    AddResult(This, 2, {{"A", Variant("a2")}});
    AddResult(Other, 2, {{"A", Variant("other")}, {"C", Variant(9)}});
    AddResult(Other, 3, {{"C", Variant("c3")}, {"D", Variant("d3")}});
    // An AND takes values from the first result of a patient in Other, so column E must not appear
    // in the merged values.
    AddResult(Other, 3, {{"E", Variant("late")}});

    This.MergeWith(Other, TDataMiningMode::dmmAnd);
    EXPECT_EQ(Patients(This), "3,2");
    // Two columns each: four values, this result's first; only the first 3 of Other counts.
    EXPECT_EQ(Values(*This.Items(0)), "A=a3,B=b3,C=c3,D=d3");
    // A=other loses to a2 and C=9 is added behind it.
    EXPECT_EQ(Values(*This.Items(1)), "A=a2,C=9");
    // Unlike OR, which moves newcomers out, AND leaves Other with all three of its results.
    EXPECT_EQ(Other.Count(), 3);

    // No patient is in an empty list, so an AND with it leaves nothing.
    This.MergeWith(Empty, TDataMiningMode::dmmAnd);
    EXPECT_EQ(This.Count(), 0);
}

// Patient numbers close together and far apart (to the ends of the range) merge alike.
TEST(DataMiningMerge, FarApartPatientsMergeAsCloseOnesDo) {
    // The same steps run on both sets by index. In the second set the distance from the lowest to
    // the highest number does not fit an int, so code working with that difference must use a
    // wider type.
    for (const std::array<int, 4> &Ids :
         {std::array{1, 2, 3, 4}, std::array{INT_MIN, -7, 1000000, INT_MAX}}) {
        // Turns indexes into the text Patients() gives: {0, 3, 2} is "1,4,3" for the close set.
        const auto Shown = [&](std::initializer_list<int> Indexes) {
            QStringList Keys;
            for (int I : Indexes)
                Keys << QString::number(Ids[size_t(I)]);
            return Keys.join(u',');
        };
        TDataMiningResultList This, Other, Kept;
        AddResult(This, Ids[0]);
        AddResult(This, Ids[3]);
        AddResult(Other, Ids[2]);
        AddResult(Other, Ids[3], {{"A", Variant("a")}});
        // The first result for this patient has no values, so after the merge B can only have come
        // from this second one.
        AddResult(Other, Ids[2], {{"B", Variant("b")}});
        This.MergeWith(Other, TDataMiningMode::dmmOr);
        EXPECT_EQ(Patients(This), Shown({0, 3, 2}));
        EXPECT_EQ(Values(*This.Items(1)), "A=a");
        EXPECT_EQ(Values(*This.Items(2)), "B=b");

        // Kept names the patients in the reverse order and includes Ids[1], which This lacks. The
        // AND must neither take over that order nor add the patient.
        AddResult(Kept, Ids[2]);
        AddResult(Kept, Ids[1]);
        AddResult(Kept, Ids[0]);
        This.MergeWith(Kept, TDataMiningMode::dmmAnd);
        EXPECT_EQ(Patients(This), Shown({0, 2}));
    }
}

TEST(DataMiningColumns, TypesFollowTheFieldAndBadColumnsAddNothing) {
    TDataMiningResultList List;
    TWideStringField Text;
    TWordField Word;
    TBCDField Amount;
    TSQLTimeStampField Stamp;
    // Each field class stands for a family: a word field counts as an integer, a BCD field as a
    // float and an SQL time stamp as a date and time.
    const std::pair<TField *, TDataMiningMatchedDataDataType> Cases[] = {
        {&Text, TDataMiningMatchedDataDataType::mmdtString},
        {&Word, TDataMiningMatchedDataDataType::mmdtInteger},
        {&Amount, TDataMiningMatchedDataDataType::mmftFloat},
        {&Stamp, TDataMiningMatchedDataDataType::mmftDateTime},
    };
    int N = 0;
    for (const auto &[Field, Expected] : Cases) {
        const QString ID = QString::number(++N);
        List.AddColumn(ID, "Column", *Field);
        EXPECT_EQ(List.ColumnDict()->Find(ID)->DataType, Expected) << int(Field->DataType());
    }
    TBooleanField Flag;
    // Caught by hand because the message is checked too; ADD_FAILURE reports the case where
    // nothing is thrown.
    try {
        List.AddColumn("X", "Flag", Flag);
        ADD_FAILURE() << "a Boolean column was added";
    } catch (const Exception &E) {
        EXPECT_EQ(
            E.Message(),
            QStringLiteral("Unsupported field data type: %1").arg(int(TFieldType::ftBoolean)));
    }
    // The refused column must not be left half added.
    EXPECT_FALSE(List.ColumnDict()->ContainsKey("X"));
    // The loop above used the IDs "1" to "4", so "1" is taken. The count of 4 below shows that
    // neither refused call added anything.
    EXPECT_THROW(List.AddColumn("1", "Again", TDataMiningMatchedDataDataType::mmdtString),
                 Exception);
    EXPECT_EQ(List.ColumnDict()->Count(), 4);
    // Clearing the list empties its column dictionary too.
    List.Clear();
    EXPECT_EQ(List.ColumnDict()->Count(), 0);
}
