/*
 * Pins the contents and behaviour of the constant lists that pair an ID with a caption and an
 * enumeration value. The tests build lists directly, build containers that own several lists, and
 * finally go through the factory's shared container. Two helpers flatten a list into texts or
 * typed values so that whole tables can be compared, order included. The factory test comes last
 * and replaces the shared instance, so a pointer taken before FreeInstance must not be used after
 * it.
 */
#include "Common.Consts.Shared.h"
#include "ZOLT.ConstHelper.h"

#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include "ExceptionText.h"
#include "QStringPrinting.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// What FillList hands a combo box.
QStringList Filled(const TZOLTConstItemList &List, bool Names) {
    TStringList Vals;
    TStringList Desc;
    // A stale entry is planted on purpose. If FillList appended instead of replacing, the sex list
    // would give four values against a Count of 3 and the check below would fail.
    Vals.Add(QStringLiteral("left over"));
    List.FillList(Vals, Desc);
    EXPECT_EQ(Vals.Count(), List.Count());
    const TStringList &Result = Names ? Desc : Vals;
    QStringList Texts;
    for (int I = 0; I < Result.Count(); ++I)
        Texts << Result.Strings(I);
    return Texts;
}

// Goes from index to ID and from ID to typed value, so a wrong answer from either the positional
// or the ID look-up changes the resulting vector.
template <class T> std::vector<T> TypedOf(const TZOLTConstItemTypedList<T> &List) {
    std::vector<T> Values;
    for (int I = 0; I < List.Count(); ++I)
        Values.push_back(List.GetItemTyped(List.GetItem(I)->ID()));
    return Values;
}

} // namespace

TEST(ZOLTTypedConsts, TheDemographicTablesKeepTheirCodesCaptionsAndOrder) {
    TCommonConsts Consts;
    struct TRow {
        const TZOLTConstItemList *List;
        QStringList IDs;
        QStringList Names;
    };
    const std::vector<TRow> Rows{
        {Consts.Sex, {"U", "M", "F"}, {"Unknown", "Male", "Female"}},
        {Consts.Race,
         {"U", "D", "I", "A", "B", "H", "W"},
         {"Unknown", "Declined To Specify", "American Indian or Alaska Native", "Asian",
          "Black or African American", "Native Hawaiian or Other Pacific Islander", "White"}},
        {Consts.Ethnicity,
         {"H", "N", "U", "D"},
         {"Hispanic or Latino", "Not Hispanic or Latino", "Unknown", "Declined to Specify"}},
        {Consts.Relationship,
         {"U", "A", "B", "C", "D", "E", "F", "G", "H"},
         {"Unknown", "Mother", "Father", "Grandmother", "Grandfather", "Son", "Daughter", "Spouse",
          "Self"}},
    };
    for (const TRow &Row : Rows) {
        EXPECT_EQ(Filled(*Row.List, false), Row.IDs);
        EXPECT_EQ(Filled(*Row.List, true), Row.Names);
    }
    // The assertion is fatal because the Child calls below need those positions to exist. They
    // also pin the child order: Sex first, Relationship last.
    ASSERT_EQ(Consts.ChildCount(), 4);
    EXPECT_EQ(Consts.Child(0), Consts.Sex);
    EXPECT_EQ(Consts.Child(3), Consts.Relationship);

    EXPECT_EQ(TypedOf(*Consts.Sex),
              (std::vector<TSex>{TSex::sexUnknown, TSex::sexMale, TSex::sexFemale}));
    EXPECT_EQ(TypedOf(*Consts.Relationship),
              (std::vector<TRelationship>{
                  TRelationship::reUnknown, TRelationship::reMother, TRelationship::reFather,
                  TRelationship::reGrandmother, TRelationship::reGrandfather, TRelationship::reSon,
                  TRelationship::reDaughter, TRelationship::reSpouse, TRelationship::reSelf}));
    EXPECT_EQ(Consts.Race->GetItemTyped("W"), TRace::raceWhite);
    EXPECT_EQ(Consts.Ethnicity->GetItemTyped("D"), TEthnicity::ethDeclinedToSpecify);
    // Every value of each enumeration is somebody's item.
    for (int V = 0; V <= int(TRace::raceWhite); ++V)
        EXPECT_NE(Consts.Race->GetItemByTyped(TRace(V)), nullptr) << V;
    // The bound has to be the enumeration's last value. A value added after it would not be
    // visited until the bound is moved.
    for (int V = 0; V <= int(TEthnicity::ethNotHispanicOrLatino); ++V)
        EXPECT_NE(Consts.Ethnicity->GetItemByTyped(TEthnicity(V)), nullptr) << V;
    EXPECT_EQ(Consts.Relationship->Grandmother->ID(), QStringLiteral("C"));
    EXPECT_EQ(Consts.Sex->Male->Typed(), TSex::sexMale);
}

TEST(ZOLTTypedConsts, LookUpsAreExactAndUnknownsAnswerTheirDefaults) {
    TSexConsts Sex;
    EXPECT_EQ(Sex.GetItemByID("M"), Sex.Male);
    EXPECT_EQ(Sex.GetItemByID("m"), nullptr);
    EXPECT_EQ(Sex.GetItemIndexByID("m"), -1);
    EXPECT_EQ(Sex.GetItemIndexByName("male"), -1);
    EXPECT_EQ(Sex.GetItemIndexByName("Female"), 2);
    EXPECT_EQ(Sex.GetItemByName("Female"), Sex.Female);

    EXPECT_EQ(Sex.GetItemID(QStringLiteral("Female")), QStringLiteral("F"));
    // An unmatched name gives an empty ID, while an unmatched ID in the next line gives the
    // caption "Unknown". Only GetItemNameDef lets the caller pick the fallback.
    EXPECT_EQ(Sex.GetItemID(QStringLiteral("female")), QString());
    EXPECT_EQ(Sex.GetItemName(QStringLiteral("X")), QStringLiteral("Unknown"));
    EXPECT_EQ(Sex.GetItemNameDef(QStringLiteral("X"), QStringLiteral("-")), QStringLiteral("-"));
    EXPECT_EQ(Sex.GetItemNameDef(QStringLiteral("F"), QStringLiteral("-")),
              QStringLiteral("Female"));

    EXPECT_EQ(Sex.GetItemID(TSex::sexFemale), QStringLiteral("F"));
    EXPECT_EQ(Sex.GetItemName(TSex::sexMale), QStringLiteral("Male"));
    EXPECT_EQ(Sex.GetItemIndexByTyped(TSex::sexUnknown), 0);
    // GetItemTyped has no neutral answer for an unknown ID and raises. GetItemTypedDef, two lines
    // on, takes the same bad ID and returns the given default.
    EXPECT_EQ(MessageOf([&] { Sex.GetItemTyped(QStringLiteral("m")); }),
              QStringLiteral("Exception: TSexConsts: Could not find ID: m"));
    EXPECT_EQ(Sex.GetItemTypedDef(QStringLiteral("m"), TSex::sexUnknown), TSex::sexUnknown);
    EXPECT_EQ(Sex.GetItemTypedDef(QStringLiteral("F"), TSex::sexUnknown), TSex::sexFemale);
    // The list holds indexes 0 to 2, so 3 is the first one past the end.
    EXPECT_THROW(Sex.GetItem(3), EListError);

    TStringList Names;
    Sex.FillListNamesOnly(Names);
    EXPECT_EQ(Names.CommaText(), QStringLiteral("Unknown,Male,Female"));
}

TEST(ZOLTTypedConsts, ADuplicateNamesTheListTheKindAndBothValues) {
    struct TRow {
        const char *ID;
        const char *Name;
        TSex Typed;
        const char *Message;
    };
    // The first two rows also repeat sexUnknown, yet their messages name ID and Name. This fixes
    // the precedence: a clash in ID or Name is reported ahead of one in Typed, which shows only
    // when it stands alone, as in the third row.
    const std::vector<TRow> Rows{
        {"M", "Man", TSex::sexUnknown, "TSexConsts: Duplicate value for ID (ID:M, Name:Man)"},
        {"X", "Male", TSex::sexUnknown, "TSexConsts: Duplicate value for Name (ID:X, Name:Male)"},
        {"X", "Other", TSex::sexFemale, "TSexConsts: Duplicate value for Typed (ID:X, Name:Other)"},
    };
    for (const TRow &Row : Rows) {
        // Each row gets a fresh list, so the count of 3 afterwards proves that the refused Add
        // left no partial item behind.
        TSexConsts Sex;
        EXPECT_EQ(MessageOf([&] { Sex.Add(Row.ID, Row.Name, Row.Typed); }),
                  QStringLiteral("EZOLTConstDuplicate: ") + QLatin1String(Row.Message));
        EXPECT_EQ(Sex.Count(), 3) << "nothing added";
    }

    // An empty name is no name: it may repeat.
    TZOLTConstItemList Plain;
    Plain.Add(QStringLiteral("A"), QString());
    Plain.Add(QStringLiteral("B"), QString());
    EXPECT_EQ(Plain.Count(), 2);
    // A typed list takes typed items only.
    TSexConsts Sex;
    // Calling through the base type reaches the Add without a typed value. The typed list must
    // refuse it, or it would hold an item that no typed look-up could answer for.
    TZOLTConstItemList &AsPlain = Sex;
    EXPECT_THROW(AsPlain.Add(QStringLiteral("Z"), QStringLiteral("Zed")), EInvalidOpException);
}

namespace {

// The second list repeats a code: building the container fails part way.
class TBrokenList : public TZOLTConstItemTypedList<TDiagnosisCodeType> {
public:
    using TZOLTConstItemTypedList::TZOLTConstItemTypedList;
    // Members initialise in declaration order, so this item is already in the list when the next
    // Add repeats "9" and throws.
    TItem *const ICD9 = Add("9", "ICD-9", TDiagnosisCodeType::dctICD9);
    TItem *const Again = Add("9", "ICD-9 again", TDiagnosisCodeType::dctICD10);
};

// Made in the constructor's initialiser list, as TCommonConsts makes its lists: GCC 12 does not
// free the object of a new-expression in a default member initialiser whose constructor throws.
class TBrokenConsts : public TZOLTConsts {
public:
    TBrokenConsts()
        : Sex(new TSexConsts(this))
        , Broken(new TBrokenList(this)) {}
    // The declaration order of these two members sets the construction order. Sex must come first,
    // so that a finished list already exists when Broken throws.
    TSexConsts *const Sex;
    TBrokenList *const Broken;
};

} // namespace

TEST(ZOLTTypedConsts, AContainerThatFailsToBuildFreesWhatItMade) {
    // The leak checker of the asan run sees anything left behind.
    EXPECT_THROW(TBrokenConsts(), EZOLTConstDuplicate);

    TZOLTConsts Owner;
    {
        auto *Alone = new TSexConsts(&Owner);
        EXPECT_EQ(Owner.ChildCount(), 1);
        // Owner is still alive here. If the child stayed registered, the count below would remain
        // 1 and Owner would keep a dangling pointer.
        delete Alone; // a child freed early leaves its owner's list
    }
    EXPECT_EQ(Owner.ChildCount(), 0);
}

TEST(ZOLTTypedConsts, TheFactoryKeepsOneSharedContainer) {
    TCommonConsts *Shared = TZOLTConstsFactory<TCommonConsts>::Instance();
    ASSERT_NE(Shared, nullptr) << "made when the library loaded";
    EXPECT_EQ(TZOLTConstsFactory<TCommonConsts>::InitInstance(), Shared);
    EXPECT_EQ(Shared->Sex->GetItemName(QStringLiteral("F")), QStringLiteral("Female"));

    // Shared dangles from here on. Instance must build a new container on demand, so the checks
    // below read only through Again or the named factory.
    TZOLTConstsFactory<TCommonConsts>::FreeInstance();
    TCommonConsts *Again = TZOLTConstsFactory<TCommonConsts>::Instance();
    ASSERT_NE(Again, nullptr);
    EXPECT_EQ(Again->Relationship->GetItemTyped(QStringLiteral("H")), TRelationship::reSelf);
    // The named factory holds the same instance.
    EXPECT_EQ(CommonConsts::Instance(), Again);
    EXPECT_EQ(CommonConsts::Instance()->Sex->GetItemID(TSex::sexFemale), QStringLiteral("F"));
}
