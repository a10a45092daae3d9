/*
 * Exercises constant lists, whose items pair a code with a caption, for string and for integer
 * codes. Small list classes declare their items as const members, so building such an object fills
 * its base list in declaration order. The tests then look items up by position, code and caption,
 * and check refusals through exception types or message texts. String lists reject a repeated code
 * or a repeated non-empty caption, while integer lists accept both and find the first match.
 */
#include "uZOLTConstHelper.h"

#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <gtest/gtest.h>

namespace {

// Declared the way every subsystem declares its lists.
class TVisitRespTypes : public TZOLTConstListStr {
public:
    TVisitRespTypes()
        : TZOLTConstListStr(2) {}
    // Member initialisers run after the base list is built and in declaration order, so Insurance
    // gets index 0 and Employer index 1. Swapping the two lines would swap the positions the tests
    // expect.
    TZOLTConstItemStr *const Insurance = AddItem("I", "Patient/Insurance");
    TZOLTConstItemStr *const Employer = AddItem("E", "Employer");
};

class TWeekdays : public TZOLTConstListInt {
public:
    TZOLTConstItemInt *const Monday = AddItem(1, "Monday");
    TZOLTConstItemInt *const Tuesday = AddItem(2, "Tuesday");
    // Shares code 2 with Tuesday, which an integer list accepts. Being added later, it is found by
    // caption or index but not by code.
    TZOLTConstItemInt *const AlsoTwo = AddItem(2, "Second Tuesday");
};

// A list whose second item repeats the first's code: building it fails.
class TBrokenList : public TZOLTConstListStr {
public:
    TZOLTConstItemStr *const First = AddItem("A", "First");
    TZOLTConstItemStr *const Again = AddItem("A", "Again");
};

enum class TObjectStatus { osSigned, osNotSigned };

// An item class with a field of its own.
class TStatusItem : public TZOLTConstItemStr {
public:
    // The base gets nullptr as its list and the item joins in the body, once StrongType is set.
    // Handing the list to the base would let it take in an item whose own field does not exist
    // yet.
    TStatusItem(TZOLTConstList *List, const QString &AID, const QString &AName,
                TObjectStatus AStrongType)
        : TZOLTConstItemStr(nullptr, AID, AName)
        , StrongType(AStrongType) {
        Join(List);
    }
    TObjectStatus StrongType;
};

class TStatuses : public TZOLTConstListStr {
public:
    TStatusItem *const Signed = AddItem<TStatusItem>("S", "Signed", TObjectStatus::osSigned);
    // An item made with new joins through the list passed to its constructor, so no AddItem call
    // is needed here.
    TStatusItem *const NotSigned =
        new TStatusItem(this, "N", "Not Signed", TObjectStatus::osNotSigned);
};

// Hands back the message of an Exception, or a fixed text when nothing is raised, so a missing
// exception cannot pass for one with an empty message. Other exception types go on to the test
// framework.
QString RaisedMessage(const std::function<void()> &Action) {
    try {
        Action();
    } catch (const Exception &E) {
        return E.Message();
    }
    return QStringLiteral("(nothing raised)");
}

TEST(ConstListStr, DescendantKeepsTypedItemsInOrder) {
    TVisitRespTypes List;
    ASSERT_EQ(List.Count(), 2);
    EXPECT_EQ(List.Item(0), List.Insurance);
    EXPECT_EQ(List.Item(1), List.Employer);
    EXPECT_EQ(List.Insurance->ID, "I");
    EXPECT_EQ(List.Employer->Name, "Employer");
    EXPECT_THROW(List.Item(2), EListError);
    EXPECT_THROW(List.Item(-1), EListError);

    TStatuses Statuses;
    EXPECT_EQ(Statuses.Count(), 2);
    EXPECT_EQ(Statuses.GetItemByID("N"), Statuses.NotSigned);
    EXPECT_EQ(static_cast<TStatusItem *>(Statuses.GetItemByName("Signed"))->StrongType,
              TObjectStatus::osSigned);
}

TEST(ConstListStr, LookupsAreExactAndCaseSensitive) {
    TVisitRespTypes List;
    struct Case {
        QString Key;
        int IndexByID;
        QString Name;     // GetItemName
        int IndexByName;  // GetItemIndexByName
        QString IDOfName; // GetItemID
    };
    // Each key is tried both as a code and as a caption. "Employer" is no code, so it gives -1 and
    // "Unknown" there, but as a caption it gives index 1 and code "E".
    const Case Cases[] = {
        {"I", 0, "Patient/Insurance", -1, ""}, {"E", 1, "Employer", -1, ""},
        {"i", -1, "Unknown", -1, ""},          {"", -1, "Unknown", -1, ""},
        {" I", -1, "Unknown", -1, ""},         {"Employer", -1, "Unknown", 1, "E"},
        {"employer", -1, "Unknown", -1, ""},   {"Patient/Insurance", -1, "Unknown", 0, "I"},
    };
    for (const Case &C : Cases) {
        SCOPED_TRACE(C.Key.toStdString());
        EXPECT_EQ(List.GetItemIndexByID(C.Key), C.IndexByID);
        EXPECT_EQ(List.GetItemByID(C.Key), C.IndexByID < 0 ? nullptr : List.Item(C.IndexByID));
        EXPECT_EQ(List.GetItemName(C.Key), C.Name);
        EXPECT_EQ(List.GetItemIndexByName(C.Key), C.IndexByName);
        EXPECT_EQ(List.GetItemByName(C.Key),
                  C.IndexByName < 0 ? nullptr : List.Item(C.IndexByName));
        EXPECT_EQ(List.GetItemID(C.Key), C.IDOfName);
    }
}

TEST(ConstListStr, DuplicateCheckNamesListIdAndName) {
    struct Case {
        QString ID, Name, Message; // an empty message: accepted
    };
    // The rows share one list, so their order matters: "X" is refused with the caption Employer
    // and accepted later with an empty one. The four accepted rows take the count from 2 to 6.
    const Case Cases[] = {
        {"I", "Other", "TVisitRespTypes: Const item already used (ID:I, Name:Other)"},
        {"X", "Employer", "TVisitRespTypes: Const item already used (ID:X, Name:Employer)"},
        {"I", "", "TVisitRespTypes: Const item already used (ID:I, Name:)"},
        {"i", "employer", ""},
        {"X", "", ""},
        {"Y", "", ""}, // two empty captions are no duplicate
        {"", "Blank code", ""},
        {"", "Blank again", "TVisitRespTypes: Const item already used (ID:, Name:Blank again)"},
    };
    TVisitRespTypes List;
    for (const Case &C : Cases) {
        SCOPED_TRACE((C.ID + "/" + C.Name).toStdString());
        const int Before = List.Count();
        if (C.Message.isEmpty()) {
            TZOLTConstItemStr *Added = List.AddItem(C.ID, C.Name);
            EXPECT_EQ(Added, List.Item(Before));
        } else {
            EXPECT_EQ(RaisedMessage([&] { List.AddItem(C.ID, C.Name); }), C.Message);
            // The constructor joins the list and raises. The language then frees the memory of the
            // failed new, so there is nothing to delete.
            EXPECT_EQ(RaisedMessage([&] { new TZOLTConstItemStr(&List, C.ID, C.Name); }),
                      C.Message);
            EXPECT_EQ(List.Count(), Before);
        }
    }
    EXPECT_EQ(List.GetItemName(""), "Blank code");
}

TEST(ConstListStr, DuplicateInADeclarationFailsTheWholeList) {
    // The second member initialiser raises while the object is still being built, yet the message
    // already carries the derived class name.
    EXPECT_EQ(RaisedMessage([] { TBrokenList List; }),
              "TBrokenList: Const item already used (ID:A, Name:Again)");
}

TEST(ConstList, AddRefusesItemsOfAnotherKindOrTwice) {
    TVisitRespTypes Strings;
    EXPECT_THROW(Strings.Add(std::make_unique<TZOLTConstItemInt>(nullptr, 1, "One")), EInvalidCast);
    EXPECT_THROW(Strings.Add(nullptr), EInvalidCast);
    TWeekdays Ints;
    auto Text = std::make_unique<TZOLTConstItemStr>(nullptr, "I", "Text");
    EXPECT_THROW(Ints.Add(Text.get()), EInvalidCast); // a refused raw item stays the caller's
    // Integer lists allow equal codes, but not the same item object a second time.
    EXPECT_THROW(Ints.Add(Ints.Monday), EListError);
    EXPECT_EQ(Ints.Count(), 3);
    EXPECT_EQ(Strings.Count(), 2);
}

TEST(ConstListStr, FillListsClearTheTargetsFirst) {
    TVisitRespTypes List;
    TStringList Vals, Desc, Names;
    Vals.Add("stale");
    Desc.Add("stale");
    Names.Add("stale");
    List.FillList(Vals, Desc);
    List.FillListNamesOnly(Names);
    EXPECT_EQ(Vals.ToStringList(), QStringList({"I", "E"}));
    EXPECT_EQ(Desc.ToStringList(), QStringList({"Patient/Insurance", "Employer"}));
    EXPECT_EQ(Names.ToStringList(), QStringList({"Patient/Insurance", "Employer"}));

    TZOLTConstListStr Empty;
    Empty.FillList(Vals, Desc);
    Empty.FillListNamesOnly(Names);
    EXPECT_EQ(Vals.Count() + Desc.Count() + Names.Count(), 0);
}

TEST(ConstListStr, CopyItemBuildsAListFromChosenItems) {
    TVisitRespTypes All;
    TZOLTConstListStr Chosen;
    TZOLTConstItemStr *Copy = Chosen.CopyItem(*All.Employer);
    EXPECT_NE(Copy, All.Employer);
    EXPECT_EQ(Chosen.GetItemName("E"), "Employer");
    EXPECT_EQ(Chosen.Count(), 1);
    EXPECT_THROW(Chosen.CopyItem(*All.Employer), Exception);
}

TEST(ConstListInt, AcceptsDuplicatesAndFindsTheFirst) {
    TWeekdays List;
    EXPECT_EQ(List.Count(), 3);
    // Codes 2 belongs to two items, and the one added first wins.
    EXPECT_EQ(List.GetItemByID(2), List.Tuesday);
    EXPECT_EQ(List.GetItemIndexByID(2), 1);
    EXPECT_EQ(List.GetItemName(2), "Tuesday");
    EXPECT_EQ(List.GetItemName(7), "Unknown");
    EXPECT_EQ(List.GetItemByID(0), nullptr);
    EXPECT_EQ(List.GetItemID("Second Tuesday"), 2);
    EXPECT_EQ(List.GetItemByName("Second Tuesday"), List.AlsoTwo);
    EXPECT_EQ(List.GetItemIndexByName("Monday"), 0);
    EXPECT_EQ(List.GetItemID("monday"), -1);
    EXPECT_EQ(List.GetItemID(""), -1);
    EXPECT_NO_THROW(new TZOLTConstItemInt(&List, 1, "Monday"));
    EXPECT_EQ(List.GetItemIndexByName("Monday"), 0);
}

TEST(ConstListInt, FillListWritesDecimalCodes) {
    TWeekdays List;
    List.AddItem(-15, "Negative");
    TStringList Vals, Desc;
    Desc.Add("stale");
    List.FillList(Vals, Desc);
    EXPECT_EQ(Vals.ToStringList(), QStringList({"1", "2", "2", "-15"}));
    EXPECT_EQ(Desc.ToStringList(),
              QStringList({"Monday", "Tuesday", "Second Tuesday", "Negative"}));
    TZOLTConstListInt Empty;
    Empty.FillList(Vals, Desc);
    EXPECT_EQ(Vals.Count() + Desc.Count(), 0);
}

} // namespace
