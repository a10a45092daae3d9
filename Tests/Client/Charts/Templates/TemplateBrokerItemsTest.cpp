// The broker editor's item commands on its datasets: where a new item goes, what a delete and a
// duplicate take with them, HASCHILD after the edits, and the pick-list values' RECSTATUS.
#include "uTemplateBrokerItems.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace I = TemplateBrokerItems;

class TemplateBrokerItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Broker.FieldDefs().Add(QStringLiteral("TEMPLATEBROKERID"), TFieldType::ftString, 32);
        Broker.CreateDataSet();
        Broker.AppendRecord({Variant(QStringLiteral("B"))});
        for (const char *Name : {"TEMPLATEITEMID", "PARENTID", "TEMPLATEBROKERID",
                                 "TEMPLATEITEMNAME", "TEMPLATEITEMTYPE", "HASCHILD",
                                 "RENDERINPARENT", "NEWLINEBEFORE", "NEWLINEAFTER", "CRITERIASEX"})
            Items.FieldDefs().Add(QLatin1String(Name), TFieldType::ftString, 50);
        for (const char *Name : {"ORDERID", "GROUPID"})
            Items.FieldDefs().Add(QLatin1String(Name), TFieldType::ftInteger);
        Items.CreateDataSet();
        for (const char *Name : {"TEMPLATEITEMID", "TEMPLATEITEMLISTID", "LISTVALUE", "RECSTATUS"})
            PickList.FieldDefs().Add(QLatin1String(Name), TFieldType::ftString, 50);
        PickList.FieldDefs().Add(QStringLiteral("ORDERID"), TFieldType::ftInteger);
        PickList.CreateDataSet();
        Data = {&Broker, &Items, &PickList, nullptr, false};
    }
    void Item(const char *ID, const char *Parent, int Order, const char *HasChild = "F") {
        Items.AppendRecord({Variant(QLatin1String(ID)), Variant(QLatin1String(Parent)),
                            Variant(QStringLiteral("B")), Variant(QLatin1String(ID)),
                            Variant(QStringLiteral("L")), Variant(QLatin1String(HasChild)),
                            Variant(QStringLiteral("F")), Variant(QStringLiteral("F")),
                            Variant(QStringLiteral("F")), Variant(QStringLiteral("A")),
                            Variant(Order), Variant(0)});
    }
    void Value(const char *Item, const char *ID, const char *Status) {
        PickList.AppendRecord({Variant(QLatin1String(Item)), Variant(QLatin1String(ID)),
                               Variant(QLatin1String(ID)), Variant(QLatin1String(Status)),
                               Variant(0)});
    }
    // Four top-level items (orders 0 to 3); the second has children C1 and C2, C1 has G1.
    void FourItems() {
        Item("A", "-1", 0);
        Item("B2", "-1", 1, "T");
        Item("C", "-1", 2);
        Item("D", "-1", 3);
        Item("C1", "B2", 0, "T");
        Item("C2", "B2", 1);
        Item("G1", "C1", 0);
    }
    // "name parent order" of each row, by name for the fixed ones and "new" for a new one.
    QStringList Rows(const char *Columns = "TEMPLATEITEMNAME PARENTID ORDERID HASCHILD") {
        QStringList List;
        const QStringList Names = QString::fromLatin1(Columns).split(u' ');
        for (Items.First(); !Items.Eof(); Items.Next()) {
            QStringList Values;
            for (const QString &Name : Names)
                Values << Items.FieldByName(Name)->AsString();
            List << Values.join(u' ');
        }
        return List;
    }
    QStringList Values() {
        QStringList List;
        for (PickList.First(); !PickList.Eof(); PickList.Next())
            List << PickList.FieldByName(QStringLiteral("TEMPLATEITEMLISTID"))->AsString() + ' ' +
                        PickList.FieldByName(QStringLiteral("RECSTATUS"))->AsString();
        return List;
    }

    TMemDataSet Broker;
    TMemDataSet Items;
    TMemDataSet PickList;
    TTemplateItemsData Data;
};

TEST_F(TemplateBrokerItemsTest, NewItemsGoAfterTheFocusedOneOrLastAmongItsChildren) {
    // The first item of an empty tree.
    const QString First = I::AddItem(Data, QString(), false);
    EXPECT_EQ(Rows(), QStringList{"New Item -1 0 F"});
    Items.EmptyDataSet();

    FourItems();
    // A sibling after the second of four: order 2, the later ones move up.
    const QString Sibling = I::AddItem(Data, QStringLiteral("B2"), false);
    EXPECT_EQ(Rows().mid(0, 4), (QStringList{"A -1 0 F", "B2 -1 1 T", "C -1 3 F", "D -1 4 F"}));
    ASSERT_TRUE(Items.Locate(QStringLiteral("TEMPLATEITEMID"), Variant(Sibling)));
    EXPECT_EQ(Items.FieldByName(QStringLiteral("ORDERID"))->AsInteger(), 2);
    EXPECT_EQ(Sibling.size(), 32);
    // A child comes after the highest order among the children; the parent has children now.
    const QString Child = I::AddItem(Data, QStringLiteral("D"), true);
    ASSERT_TRUE(Items.Locate(QStringLiteral("TEMPLATEITEMID"), Variant(Child)));
    EXPECT_EQ(Rows("PARENTID ORDERID TEMPLATEITEMTYPE CRITERIASEX").constLast(),
              QStringLiteral("D 0  A"));
    I::AddItem(Data, QStringLiteral("B2"), true);
    EXPECT_EQ(Rows("PARENTID ORDERID").constLast(), QStringLiteral("B2 2"));
    ASSERT_TRUE(Items.Locate(QStringLiteral("TEMPLATEITEMID"), Variant(QStringLiteral("D"))));
    EXPECT_EQ(Items.FieldByName(QStringLiteral("HASCHILD"))->AsString(), QStringLiteral("T"));
    (void)First;
}

TEST_F(TemplateBrokerItemsTest, DeleteTakesTheSubtreeAndAllItsValuesDuplicateCopiesNoValues) {
    FourItems();
    Value("B2", "V1", "");
    Value("C1", "V2", "");
    Value("G1", "V3", "A");
    Value("D", "V4", "");

    // The copy: new IDs, its children under the copy, last on its level, no values.
    const QString Copy = I::DuplicateItem(Data, QStringLiteral("B2"));
    const QStringList Copied = I::Subtree(&Items, Copy);
    ASSERT_EQ(Copied.size(), 4);
    for (const QString &ID : Copied)
        EXPECT_EQ(ID.size(), 32);
    ASSERT_TRUE(Items.Locate(QStringLiteral("TEMPLATEITEMID"), Variant(Copy)));
    EXPECT_EQ(Items.FieldByName(QStringLiteral("ORDERID"))->AsInteger(), 4);
    EXPECT_EQ(Items.FieldByName(QStringLiteral("PARENTID"))->AsString(), QStringLiteral("-1"));
    EXPECT_EQ(Values().size(), 4);

    // The item's and its descendants' values: stored ones marked, an added one gone.
    I::DeleteItem(Data, QStringLiteral("B2"));
    EXPECT_EQ(Values(), (QStringList{"V1 D", "V2 D", "V4 "}));
    const QStringList Left = Rows("TEMPLATEITEMID");
    for (const char *Gone : {"B2", "C1", "C2", "G1"})
        EXPECT_FALSE(Left.contains(QLatin1String(Gone))) << Gone;
    EXPECT_EQ(Left.size(), 3 + 4);
}

TEST_F(TemplateBrokerItemsTest, HasChildFollowsTheTreeAndValuesFollowTheirStatusRules) {
    FourItems();
    // Stale flags both ways and a null.
    Items.Locate(QStringLiteral("TEMPLATEITEMID"), Variant(QStringLiteral("A")));
    Items.Edit();
    Items.FieldByName(QStringLiteral("HASCHILD"))->SetAsString(QStringLiteral("T"));
    Items.Post();
    Items.Locate(QStringLiteral("TEMPLATEITEMID"), Variant(QStringLiteral("C2")));
    Items.Edit();
    Items.FieldByName(QStringLiteral("HASCHILD"))->Clear();
    Items.Post();
    I::RecomputeHasChild(&Items);
    EXPECT_EQ(Rows("TEMPLATEITEMID HASCHILD"),
              (QStringList{"A F", "B2 T", "C F", "D F", "C1 T", "C2 F", "G1 F"}));

    // Added then deleted: gone; stored and deleted: marked; edited: "E" once, not over "A".
    const QString Added = I::AddValue(&PickList, QStringLiteral("A"));
    EXPECT_EQ(Values(), QStringList{Added + " A"});
    I::DeleteValue(&PickList, Added);
    EXPECT_TRUE(Values().isEmpty());
    Value("A", "S1", "");
    Value("A", "S2", "");
    PickList.Locate(QStringLiteral("TEMPLATEITEMLISTID"), Variant(QStringLiteral("S1")));
    I::MarkValueEdited(&PickList);
    PickList.FieldByName(QStringLiteral("LISTVALUE"))->SetAsString(QStringLiteral("changed"));
    PickList.Post();
    I::DeleteValue(&PickList, QStringLiteral("S1"));
    const QString Fresh = I::AddValue(&PickList, QStringLiteral("A"));
    PickList.Locate(QStringLiteral("TEMPLATEITEMLISTID"), Variant(Fresh));
    I::MarkValueEdited(&PickList);
    PickList.Post();
    EXPECT_EQ(Values(), (QStringList{"S1 D", "S2 ", Fresh + " A"}));
    // The item's type leaves "L": all its values are discarded.
    I::DiscardValues(&PickList, QStringLiteral("A"));
    EXPECT_EQ(Values(), (QStringList{"S1 D", "S2 D"}));
}

} // namespace
