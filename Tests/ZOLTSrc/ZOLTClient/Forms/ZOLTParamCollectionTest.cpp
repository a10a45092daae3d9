/*
 * Follows a parameter collection along the routes its contents take: text made of ID=value lines,
 * wire items that carry definitions, and inspector rows. The helper Item() builds the collections,
 * and most tests send one out by a route and compare what arrives at the other end. The inspector
 * tests share a fixture holding the inspector and a recording callback. There a collection is
 * rendered either unbound, where rows are merely filled, or bound, where edits flow back into the
 * items and on to the callback.
 */
#include "ExceptionText.h"
#include "UiTestSupport.h"

#include "uZOLTParamCollection.h"
#include "uZOLTParamCollectionRO.h"
#include "uZOLTParamCollectionRenderInspector.h"
#include "ZOLT.Inspector.Lib.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "UI/Inspector.h"

#include "RTL/Interfaces.h"

#include <gtest/gtest.h>

namespace {

// Adds one item and hands back the pointer that Coll.Add() gave, so a test can set further fields
// on it. The caption is derived from the ID: "D" becomes "D caption", the text that validity
// messages and row captions are compared with. Leaving out Value makes an item without a value,
// which BuildString() skips.
TZOLTParamCollItem *Item(TZOLTParamCollection &Coll, const QString &ID, TZOLTParamCollItemType Type,
                         const QString &Value = QString()) {
    TZOLTParamCollItem *I = Coll.Add();
    I->ID = ID;
    I->DisplayText = ID + QStringLiteral(" caption");
    I->ParamType = Type;
    I->SetValue(Value);
    return I;
}

TEST(TZOLTParamCollection, TextFormHoldsTheItemsWithValues) {
    TZOLTParamCollection Coll;
    Item(Coll, QStringLiteral("A"), TZOLTParamCollItemType::pctString, QStringLiteral("1"));
    TZOLTParamCollItem *B = Item(Coll, QStringLiteral("B"), TZOLTParamCollItemType::pctString);
    Item(Coll, QStringLiteral("C"), TZOLTParamCollItemType::pctBoolean, QStringLiteral("T"));
    // B has no value and so gets no line. The lines are joined by CR LF with none after the last,
    // and they follow the order in which the items were added.
    EXPECT_EQ(Coll.BuildString(), QStringLiteral("A=1\r\nC=T"));
    EXPECT_EQ(Coll.BuildStrings().Count(), 2);

    // Reading merges into the existing items. B is named and changes, A and C are not named and
    // keep their values, and the unknown ID is passed over without an error.
    Coll.ReadFromString(QStringLiteral("B=2\r\nUnknown=9"));
    EXPECT_EQ(B->Value(), QStringLiteral("2"));
    EXPECT_EQ(Coll.ItemByID(QStringLiteral("A"))->Value(), QStringLiteral("1"));
    EXPECT_TRUE(Coll.ItemByID(QStringLiteral("C"))->AsBoolean());
    // The lookup is case-sensitive, and a miss raises instead of returning null.
    EXPECT_EQ(RaisedMessage([&] { Coll.ItemByID(QStringLiteral("a")); }),
              QStringLiteral("Could not find Item: a"));

    QString ErrMsg;
    EXPECT_TRUE(Coll.CheckValidity(ErrMsg));
    TZOLTParamCollItem *D = Item(Coll, QStringLiteral("D"), TZOLTParamCollItemType::pctString);
    // Required matters once CheckValidity() runs. D has no value, so the same call that passed
    // above now fails and fills ErrMsg, using the caption and not the ID.
    D->Required = true;
    EXPECT_FALSE(Coll.CheckValidity(ErrMsg));
    EXPECT_EQ(ErrMsg, QStringLiteral("D caption cannot be blank.  Please enter a value for it."));
}

TEST(TZOLTParamCollection, TheWireFormCarriesTheDefinitionsOnly) {
    TZOLTParamCollection Coll;
    TZOLTParamCollItem *Choice =
        Item(Coll, QStringLiteral("FMT"), TZOLTParamCollItemType::pctChoice, QStringLiteral("X"));
    Choice->ChoiceValues.SetText(QStringLiteral("X\r\nY"));
    Choice->ChoiceDescs.SetText(QStringLiteral("Ex\r\nWhy"));
    Choice->EditMask = QStringLiteral("00;0;_");
    Choice->Hint = QStringLiteral("the format");
    Choice->Required = true;
    // Set to a non-zero number, like the value "X" above, so that its absence after the trip can
    // be seen.
    Choice->MaxLength = 5;
    TZOLTParamCollItem *Secret = Item(Coll, QStringLiteral("PWD"), TZOLTParamCollItemType::pctMemo);
    Secret->Hidden = true;

    TZOLTParamCollItemsRO Wire;
    TZOLTParamCollectionROHelper::SaveToRO(Coll, Wire);
    ASSERT_EQ(Wire.Count(), 2);
    // A list travels as one text joined by CR LF and is split into entries again on loading.
    EXPECT_EQ(Wire[0]->ChoiceDescs(), QStringLiteral("Ex\r\nWhy"));
    EXPECT_EQ(Wire[1]->ParamType(), TZOLTParamCollItemTypeRO::pctMemoRO);

    TZOLTParamCollection Back;
    TZOLTParamCollectionROHelper::LoadFromRO(Back, Wire);
    ASSERT_EQ(Back.Count(), 2);
    const TZOLTParamCollItem *B = Back.Items(0);
    EXPECT_EQ(B->ID, QStringLiteral("FMT"));
    EXPECT_EQ(B->DisplayText, QStringLiteral("FMT caption"));
    EXPECT_EQ(B->EditMask, QStringLiteral("00;0;_"));
    EXPECT_EQ(B->Hint, QStringLiteral("the format"));
    EXPECT_EQ(B->ParamType, TZOLTParamCollItemType::pctChoice);
    EXPECT_EQ(B->ChoiceValues.ToStringList(), (QStringList{"X", "Y"}));
    EXPECT_EQ(B->ChoiceDescs.ToStringList(), (QStringList{"Ex", "Why"}));
    EXPECT_TRUE(B->Required);
    // The length limit and the value stay behind: the sender had 5 and "X", the receiver sees 0
    // and an empty value. Code that needs either one must get it by another route.
    EXPECT_EQ(B->MaxLength, 0);
    EXPECT_TRUE(B->Value().isEmpty());
    EXPECT_TRUE(Back.Items(1)->Hidden);
    EXPECT_EQ(Back.Items(1)->ParamType, TZOLTParamCollItemType::pctMemo);
    // Loaded items have to point to the collection they were loaded into.
    EXPECT_EQ(Back.Items(0)->Owner, &Back);
}

TEST(TZOLTParamCollection, MultiLineAndHiddenValuesSurviveTheTextForm) {
    // Both collections need the same definitions, because reading text fills existing items and
    // creates none. Without Define(), Loaded would ignore all four lines.
    const auto Define = [](TZOLTParamCollection &Coll) {
        Item(Coll, QStringLiteral("NOTES"), TZOLTParamCollItemType::pctMemo);
        Item(Coll, QStringLiteral("PWD"), TZOLTParamCollItemType::pctString)->Hidden = true;
        Item(Coll, QStringLiteral("HOST"), TZOLTParamCollItemType::pctString);
        Item(Coll, QStringLiteral("TAG"), TZOLTParamCollItemType::pctString);
    };
    // Mixes CR LF, a lone LF, a literal backslash followed by n, and a final CR. The part "PWD=x"
    // would be read as a line for the password item if the breaks were written out raw.
    const QString Notes = QStringLiteral("call first\r\nPWD=x\nthen \\n fax\r");
    // The equals sign inside the value checks that a line is divided at its first one, and the
    // accented letter that encryption keeps non-ASCII text.
    const QString Password = QStringLiteral("s3cr\u00E9t=1");
    TZOLTParamCollection Saved;
    Define(Saved);
    Saved.ItemByID(QStringLiteral("NOTES"))->SetValue(Notes);
    Saved.ItemByID(QStringLiteral("PWD"))->SetValue(Password);
    Saved.ItemByID(QStringLiteral("HOST"))->SetValue(QStringLiteral("C:\\temp\\new"));
    // This value itself begins with KVESC: and must come back as typed, not be taken for escaped
    // text.
    Saved.ItemByID(QStringLiteral("TAG"))->SetValue(QStringLiteral("KVESC:as typed"));
    const QString Text = Saved.BuildString();

    const QStringList Lines = Text.split(QStringLiteral("\r\n"));
    // Four items must give four lines, so the breaks inside NOTES may not appear as line ends. The
    // assertion also guards Lines[2] below.
    ASSERT_EQ(Lines.size(), 4) << qPrintable(Text);
    EXPECT_FALSE(Text.contains(QStringLiteral("s3cr"))) << "the password is not in the clear";
    EXPECT_EQ(Lines[2], QStringLiteral("HOST=C:\\temp\\new")) << "a one-line value as it was";

    TZOLTParamCollection Loaded;
    Define(Loaded);
    Loaded.ReadFromString(Text);
    EXPECT_EQ(Loaded.ItemByID(QStringLiteral("NOTES"))->Value(), Notes);
    EXPECT_EQ(Loaded.ItemByID(QStringLiteral("PWD"))->Value(), Password);
    EXPECT_EQ(Loaded.ItemByID(QStringLiteral("HOST"))->Value(), QStringLiteral("C:\\temp\\new"));
    EXPECT_EQ(Loaded.ItemByID(QStringLiteral("TAG"))->Value(), QStringLiteral("KVESC:as typed"));

    // A password an older version kept in the clear still reads; a damaged one is refused and
    // changes nothing.
    Loaded.ReadFromString(QStringLiteral("PWD=plain\r\nHOST=h"));
    EXPECT_EQ(Loaded.ItemByID(QStringLiteral("PWD"))->Value(), QStringLiteral("plain"));
    // HOST stands before the damaged password, so a reader that stored values line by line would
    // already have changed it to "other". That it stays "h" shows that the whole text is checked
    // before anything is stored.
    EXPECT_EQ(RaisedMessage(
                  [&] { Loaded.ReadFromString(QStringLiteral("HOST=other\r\nPWD=KVENC:AAAA")); }),
              QStringLiteral("Could not decrypt Item: PWD"));
    EXPECT_EQ(Loaded.ItemByID(QStringLiteral("HOST"))->Value(), QStringLiteral("h"));
}

TEST(TZOLTParamCollection, ChoiceListsWithEmptyEntriesKeepTheirCountsOnTheWire) {
    // Blank entries are easily lost when a list is sent as joined text: {"A", ""} becomes "A" plus
    // one line break, which a plain line reader takes for a single entry. The cases put blanks at
    // the end, at the start, alone and doubled.
    const QStringList Lists[] = {{"A", ""}, {"", "B"}, {""}, {"A", "", ""}};
    for (const QStringList &List : Lists) {
        TZOLTParamCollection Coll;
        TZOLTParamCollItem *Choice =
            Item(Coll, QStringLiteral("KIND"), TZOLTParamCollItemType::pctChoice);
        Choice->ChoiceValues.FromStringList(List);
        QStringList Descs;
        for (qsizetype I = 0; I < List.size(); ++I)
            Descs << QStringLiteral("Desc %1").arg(I);
        // Values and descriptions pair up by index, so losing one blank value would shift or strip
        // the descriptions after it.
        Choice->ChoiceDescs.FromStringList(Descs);
        TZOLTParamCollItemsRO Wire;
        TZOLTParamCollectionROHelper::SaveToRO(Coll, Wire);
        TZOLTParamCollection Back;
        TZOLTParamCollectionROHelper::LoadFromRO(Back, Wire);
        ASSERT_EQ(Back.Count(), 1);
        EXPECT_EQ(Back.Items(0)->ChoiceValues.ToStringList(), List)
            << List.join(u'|').toStdString();
        EXPECT_EQ(Back.Items(0)->ChoiceDescs.ToStringList(), Descs);
    }
}

// Records what the inspector tells the owner.
class TCallback : public TInterfacedObject, public IZOLTParamCollectionCallbackIntf {
    KV_INTERFACES(TInterfacedObject, IZOLTParamCollectionCallbackIntf)

public:
    bool ParamCollCustomItemExecute(TZOLTParamCollItem *Item) override {
        Executed << Item->ID;
        return true;
    }
    void ParamCollModified(TZOLTParamCollItem *Item) override { Modified << Item->ID; }
    // IDs are kept in call order, so comparing the list also catches repeated or swapped
    // notifications.
    QStringList Executed;
    QStringList Modified;
};

// Tests create their collections as locals, which are destroyed before this fixture's inspector.
// The inspector therefore outlives each collection rendered into it.
class ParamCollectionInspectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The rows take their names from this one: the first is insOptionsNode0.
        Inspector.SetName(QStringLiteral("insOptions"));
        // The fixture holds the reference that keeps the callback alive while a test passes the
        // bare pointer to a collection.
        Callback = TInterfacePtr<TCallback>(NewInterfaced<TCallback>());
    }
    // Adds one item for each of seven row kinds. The order is relied on, since the tests address
    // items and rows by index, from 0 for NAME to 6 for NOTES. The first three have values and the
    // other four have none.
    void Fill(TZOLTParamCollection &Coll) {
        TZOLTParamCollItem *Name = Item(Coll, QStringLiteral("NAME"),
                                        TZOLTParamCollItemType::pctString, QStringLiteral("abc"));
        Name->Hidden = true;
        Name->MaxLength = 8;
        Item(Coll, QStringLiteral("ACTIVE"), TZOLTParamCollItemType::pctBoolean,
             QStringLiteral("T"));
        TZOLTParamCollItem *Kind = Item(Coll, QStringLiteral("KIND"),
                                        TZOLTParamCollItemType::pctChoice, QStringLiteral("2"));
        Kind->ChoiceValues.SetText(QStringLiteral("1\r\n2"));
        Kind->ChoiceDescs.SetText(QStringLiteral("One\r\nTwo"));
        Item(Coll, QStringLiteral("SCRIPT"), TZOLTParamCollItemType::pctCustom);
        Item(Coll, QStringLiteral("WHEN"), TZOLTParamCollItemType::pctDateTime);
        Item(Coll, QStringLiteral("PICK"), TZOLTParamCollItemType::pctSimpleChoice);
        Item(Coll, QStringLiteral("NOTES"), TZOLTParamCollItemType::pctMemo);
    }
    TInspector Inspector;
    TInterfacePtr<TCallback> Callback;
};

TEST_F(ParamCollectionInspectorTest, EachItemBecomesARowOfItsKind) {
    TZOLTParamCollection Coll;
    Fill(Coll);
    TZOLTParamCollectionRenderInspector::RenderCollection(&Coll, &Inspector);
    ASSERT_EQ(Inspector.Count(), 7);
    // Listed in the order of Fill(); a new item there needs its kind at the same place here.
    const TInspectorRowKind Kinds[] = {
        TInspectorRowKind::irkText,   TInspectorRowKind::irkCheck, TInspectorRowKind::irkImageCombo,
        TInspectorRowKind::irkButton, TInspectorRowKind::irkDate,  TInspectorRowKind::irkPickList,
        TInspectorRowKind::irkMemo};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(Inspector.Items(i)->Kind(), Kinds[i]) << i;
        EXPECT_EQ(Inspector.Items(i)->Name(), QStringLiteral("insOptionsNode%1").arg(i));
        // Rendering also links each row to its item, which is how an item is found again from a
        // row.
        EXPECT_EQ(Coll.GetItemByObj(Inspector.Items(i)), Coll.Items(i));
    }
    auto *Name = static_cast<TInspectorTextRow *>(Inspector.Items(0));
    EXPECT_EQ(Name->Caption(), QStringLiteral("NAME caption"));
    // The hidden value "abc" is masked in the display text.
    EXPECT_EQ(Name->DisplayText(), QStringLiteral("***"));
    EXPECT_EQ(Name->MaxLength(), 8) << "the unbound form limits the length";
    auto *Active = static_cast<TInspectorCheckRow *>(Inspector.Items(1));
    // The check row keeps its state as the text "T" or "F", the same form the item's value has.
    EXPECT_TRUE(ZOLTInspectorLib::GetTextCheckRowValue(Active));
    ZOLTInspectorLib::SetTextCheckRowValue(Active, false);
    EXPECT_EQ(Active->Text(), QStringLiteral("F"));
    // The item's value is "2"; the row shows the description at the same index in the choice
    // lists.
    EXPECT_EQ(Inspector.Items(2)->DisplayText(), QStringLiteral("Two"));
    EXPECT_TRUE(Inspector.Items(3)->ReadOnly());
    EXPECT_EQ(Coll.Items(0)->Value(), QStringLiteral("abc"))
        << "the unbound form writes nothing back";
}

TEST_F(ParamCollectionInspectorTest, TheBoundFormWritesEditsBackAndTellsTheOwner) {
    TZOLTParamCollectionInspector Coll(&Inspector, Callback.get());
    Fill(Coll);
    Coll.RenderCollection();
    // NAME has a limit of 8, but the bound form does not pass it to the row, unlike the unbound
    // one.
    EXPECT_EQ(static_cast<TInspectorTextRow *>(Inspector.Items(0))->MaxLength(), 0);

    // Stands for the user's edit, and the new text travels from the row to the item and then to
    // the callback.
    Inspector.UserEdited(Inspector.Items(0), QStringLiteral("secret"));
    static_cast<TInspectorCheckRow *>(Inspector.Items(1))->Toggle();
    EXPECT_EQ(Coll.Items(0)->Value(), QStringLiteral("secret"));
    EXPECT_EQ(Coll.Items(1)->Value(), QStringLiteral("F"));
    EXPECT_EQ(Callback->Modified, (QStringList{"NAME", "ACTIVE"}));
    const QStringList Lines = Coll.BuildString().split(QStringLiteral("\r\n"));
    // NAME, ACTIVE and KIND have values; the four items without one add no line.
    ASSERT_EQ(Lines.size(), 3);
    EXPECT_TRUE(Lines[0].startsWith(QStringLiteral("NAME=KVENC:"))) << "a hidden value, encrypted";
    EXPECT_EQ(Lines.mid(1), (QStringList{"ACTIVE=F", "KIND=2"}));

    // The custom item's button runs the owner's code for the focused row's item.
    Inspector.SetFocusedRow(Inspector.Items(3));
    static_cast<TInspectorButtonRow *>(Inspector.Items(3))->ButtonClick();
    EXPECT_EQ(Callback->Executed, QStringList{QStringLiteral("SCRIPT")});

    // Rendering again binds the new rows.
    Coll.RenderCollection();
    EXPECT_EQ(Coll.GetItemByObj(Inspector.Items(0)), Coll.Items(0));
    // The new row is filled from the item, so it shows the edited value and not the initial "abc".
    EXPECT_EQ(Inspector.Items(0)->Text(), QStringLiteral("secret"));
}

TEST_F(ParamCollectionInspectorTest, WithoutACallbackAnEditRaises) {
    // Declared outside the inner block so that it still collects after the collection is gone.
    TCaughtExceptions Caught;
    {
        // A null callback is accepted here and while rendering; the error comes when an edit or a
        // button click has to be reported.
        TZOLTParamCollectionInspector Coll(&Inspector, nullptr);
        Fill(Coll);
        Coll.RenderCollection();
        EXPECT_EQ(
            RaisedMessage([&] { Inspector.UserEdited(Inspector.Items(0), QStringLiteral("x")); }),
            QStringLiteral("No callback assigned"));
        EXPECT_EQ(RaisedMessage([&] { Coll.ButtonRowClick(); }),
                  QStringLiteral("No callback assigned"));
    }
    // The collection went first: the inspector calls nothing of it any more.
    Inspector.UserEdited(Inspector.Items(0), QStringLiteral("y"));
    static_cast<TInspectorButtonRow *>(Inspector.Items(3))->ButtonClick();
    // The same kind of edit raised while the collection lived. A handler left behind would now
    // reach into a destroyed object.
    EXPECT_TRUE(Caught.Messages.isEmpty());
}

} // namespace
