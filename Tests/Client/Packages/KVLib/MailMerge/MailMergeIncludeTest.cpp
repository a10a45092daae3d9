/*
 * Checks the mail merge building blocks without a server or a window: constants and stored
 * identifiers, searches over value and parameter lists, the freeing of list items, the filling of
 * item lists from constant lists, and what Assign copies. The tests build their own lists and
 * share one piece of state, the counter of living values, which the ownership test sets to zero
 * before it starts. Counted values go into the value lists, and a two-field constant list serves
 * as the sample collection that fills items and is matched against values.
 */
#include "uZOLTMailMergeInclude.h"

#include "QStringPrinting.h"

#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <gtest/gtest.h>

namespace {

// Counts the values alive, so a test sees which list frees what.
int LiveValues = 0;
// The base destructor is virtual, so a list that deletes a value through the base pointer still
// reaches the decrement here.
class TCountedValue : public TZOLTMailMergeValue {
public:
    // The parameters hide base members of the same names, hence this-> in two of the assignments.
    TCountedValue(int UniqueID, int GroupID, const QString &ItemID) {
        ++LiveValues;
        this->UniqueID = UniqueID;
        this->GroupID = GroupID;
        MailMergeItemID = ItemID;
    }
    ~TCountedValue() override { --LiveValues; }
};

class TPatientFields : public TZOLTMailMergeConstList {
public:
    TZOLTMailMergeConstItem *const First =
        AddItem<TZOLTMailMergeConstItem>(QStringLiteral("PAT_FIRST"), QStringLiteral("First Name"),
                                         QStringLiteral("Patient"), QString());
    // The group holds a line break, so it has two levels, and the options ID is set so that its
    // way into the filled item can be followed.
    TZOLTMailMergeConstItem *const Balance =
        AddItem<TZOLTMailMergeConstItem>(QStringLiteral("PAT_BAL"), QStringLiteral("Balance"),
                                         QStringLiteral("Patient\nAccount"), QStringLiteral("7"));
};

} // namespace

TEST(MailMergeIncludeTest, ConstantsKindsAndPlugInTypes) {
    TZOLTMailMergeConsts &C = ZOLTMailMergeConsts();
    EXPECT_EQ(&C, &ZOLTMailMergeConsts());
    TZOLTMailMergeItemTypes &Kinds = C.MailMergeItemTypes();
    ASSERT_EQ(Kinds.Count(), 2);
    EXPECT_EQ(Kinds.Item(0), Kinds.User);
    EXPECT_EQ(Kinds.GetItemByStonglyTyped(TZOLTMailMergeItemType::sitUser)->ID,
              QStringLiteral("U"));
    EXPECT_EQ(Kinds.GetItemByStonglyTyped(TZOLTMailMergeItemType::sitData)->Name,
              QStringLiteral("Data"));
    EXPECT_EQ(C.PlugInTypeIDs().ValueCollection,
              QStringLiteral("5B9478411D0C4CB5B7FF5E00F139B0F9"));
    EXPECT_EQ(C.PlugInTypeIDs().ValueCollectionUIMulti,
              QStringLiteral("3AA2F6D3C14B4376999C7E3F71130045"));
    EXPECT_EQ(C.Supports().MultiMailMerge, QStringLiteral("MultiMailMerge"));
    EXPECT_EQ(IZOLTMailMergeSupport::IID, TGUID("{6BB54D48-A83C-4DB5-83CB-2B09F9A7ADCC}"));
}

TEST(MailMergeIncludeTest, SearchesTakeTheFirstMatchOfTheAskedGroup) {
    TZOLTMailMergeValueList Values;
    auto *Main = new TCountedValue(5, 0, QStringLiteral("PAT_FIRST"));
    auto *Header = new TCountedValue(5, 2, QStringLiteral("PAT_FIRST"));
    Values.Add(Main);
    Values.Add(Header);
    // Both values have unique ID 5 and differ only in the group. Header was added second, so a
    // search that ignored the group would return Main here.
    EXPECT_EQ(Values.FindByUniqueID(5, 2), Header);
    EXPECT_EQ(Values.FindByUniqueID(5, 0), Main);
    // A group without a match gives null; the search does not fall back to another group.
    EXPECT_EQ(Values.FindByUniqueID(5, 1), nullptr);
    EXPECT_EQ(Values.FindByItemID(QStringLiteral("PAT_FIRST")), Main);
    EXPECT_EQ(Values.FindByItemID(QStringLiteral("pat_first")), nullptr);

    TZOLTMailMergeParamList Params;
    auto *P = new TZOLTMailMergeParam;
    P->ParamID = QStringLiteral("PATIENTID");
    Params.Add(P);
    EXPECT_EQ(Params.FindByID(QStringLiteral("PATIENTID")), P);
    EXPECT_EQ(Params.FindByID(QStringLiteral("PatientID")), nullptr);
}

TEST(MailMergeIncludeTest, ExtractKeepsAndRemoveFreesOnlyOwnedItems) {
    LiveValues = 0;
    {
        TZOLTMailMergeValueList Owning;
        auto *A = new TCountedValue(1, 0, QStringLiteral("A"));
        auto *B = new TCountedValue(2, 0, QStringLiteral("B"));
        Owning.Add(A);
        Owning.Insert(0, B);
        // Insert at 0 pushed A to index 1. Once A is extracted, B is the sole item, which is why
        // Remove(B) below answers index 0.
        EXPECT_EQ(Owning.First(), B);
        EXPECT_EQ(Owning.Extract(A), A);
        // Extract takes A out of the list and leaves it alive, so both values still count.
        EXPECT_EQ(LiveValues, 2);
        EXPECT_EQ(Owning.IndexOf(A), -1);
        EXPECT_EQ(Owning.Remove(B), 0);
        EXPECT_EQ(LiveValues, 1);
        // B has been freed by now, so the pointer must not be dereferenced; a second removal just
        // answers -1.
        EXPECT_EQ(Owning.Remove(B), -1);
        {
            // With false the list does not own its items: A survives both the Remove and the end
            // of this scope while still listed.
            TZOLTMailMergeValueList Selection(false);
            Selection.Add(A);
            EXPECT_EQ(Selection.Remove(A), 0);
            Selection.Add(A);
        }
        EXPECT_EQ(LiveValues, 1);
        // A returns to an owner here; otherwise nobody would free it and the count would stay at
        // 1.
        Owning.Add(A);
    }
    EXPECT_EQ(LiveValues, 0);
}

TEST(MailMergeIncludeTest, ConstantListsFillAndMatch) {
    TPatientFields Fields;
    TZOLTMailMergeItemList Items;
    TZOLTMailMergeConstList Empty;
    Empty.FillMailMergeItemList(Items);
    EXPECT_EQ(Items.Count(), 0);
    Items.Add(new TZOLTMailMergeItem);
    Empty.FillMailMergeItemList(Items);
    EXPECT_EQ(Items.Count(), 1);
    Fields.FillMailMergeItemList(Items);
    ASSERT_EQ(Items.Count(), 3);
    // Filling appends: the blank item stays at index 0, PAT_FIRST follows at 1 and PAT_BAL at 2,
    // which makes it the last of three.
    const TZOLTMailMergeItem *Bal = Items.FindByItemID(QStringLiteral("PAT_BAL"));
    ASSERT_EQ(Bal, Items.Last());
    EXPECT_EQ(Bal->MailMergeItemName, QStringLiteral("Balance"));
    EXPECT_EQ(Bal->GroupName, QStringLiteral("Patient\nAccount"));
    EXPECT_EQ(Bal->MailMergeItemOptionsUIID, QStringLiteral("7"));
    EXPECT_EQ(Bal->MailMergeItemType, TZOLTMailMergeItemType::sitData);
    EXPECT_EQ(Fields.GetItemByName(QStringLiteral("First Name")), Fields.First);

    TZOLTMailMergeValueList Values;
    EXPECT_FALSE(Fields.ValListContainsAnyItem(Values));
    Values.Add(new TCountedValue(1, 0, QStringLiteral("OTHER")));
    EXPECT_FALSE(Fields.ValListContainsAnyItem(Values));
    auto *V = new TCountedValue(2, 0, QStringLiteral("PAT_BAL"));
    Values.Add(V);
    EXPECT_TRUE(Fields.ValListContainsAnyItem(Values));
    // An empty group accepts the field in whatever group it stands. A given group has to match in
    // full, so the first level "Patient" alone is refused.
    EXPECT_TRUE(Fields.IsValueInList(*V, QString()));
    EXPECT_TRUE(Fields.IsValueInList(*V, QStringLiteral("Patient\nAccount")));
    EXPECT_FALSE(Fields.IsValueInList(*V, QStringLiteral("Patient")));
}

TEST(MailMergeIncludeTest, AssignCopiesWhatEachClassOwns) {
    TZOLTMailMergeInsertedItem Source;
    Source.TmpRefID = 3;
    Source.GroupID = 1;
    Source.UniqueID = 9;
    Source.MailMergeItemID = QStringLiteral("PAT_FIRST");
    Source.MailMergeItemType = TZOLTMailMergeItemType::sitUser;
    Source.Options->Add(QStringLiteral("Case=Upper"));
    TZOLTMailMergeValue Copy;
    // Source and Copy are of different classes; Assign carries over the fields they have in
    // common.
    Copy.Assign(&Source);
    EXPECT_EQ(Copy.TmpRefID, 3);
    EXPECT_EQ(Copy.UniqueID, 9);
    EXPECT_EQ(Copy.MailMergeItemType, TZOLTMailMergeItemType::sitUser);
    EXPECT_EQ(Copy.Options->Values(QStringLiteral("Case")), QStringLiteral("Upper"));
    Source.Options->Clear();
    EXPECT_EQ(Copy.Options->Count(), 1); // a copy, not the same list

    TZOLTMailMergePlugInItem Merge;
    TZOLTPlugInItem Plain;
    Plain.Title = QStringLiteral("Letters");
    Merge.Title = QStringLiteral("Kept");
    // The class is checked before the title is written, so a refused Assign leaves the target's
    // title as it was.
    EXPECT_THROW(Merge.Assign(Plain), EInvalidCast);
    EXPECT_EQ(Merge.Title, QStringLiteral("Kept"));
    TZOLTMailMergePlugInItem Multi;
    Multi.IsMultiMerge = true;
    Multi.Title = QStringLiteral("Recall");
    Merge.Assign(Multi);
    EXPECT_TRUE(Merge.IsMultiMerge);
    EXPECT_EQ(Merge.Title, QStringLiteral("Recall"));

    TZOLTPlugInItemMailMergeValColl Coll, Other;
    Other.InheritedColls->Add(QStringLiteral("PATIENT"));
    Coll.InheritedColls->Add(QStringLiteral("OLD"));
    // This class accepts a plain item: it takes the title and keeps its own collections. From its
    // own class it replaces them, so OLD is gone and not merely joined by PATIENT.
    Coll.Assign(Plain);
    EXPECT_EQ(Coll.Title, QStringLiteral("Letters"));
    EXPECT_EQ(Coll.InheritedColls->CommaText(), QStringLiteral("OLD"));
    Coll.Assign(Other);
    EXPECT_EQ(Coll.InheritedColls->CommaText(), QStringLiteral("PATIENT"));
}
