/*
 * Checks the helper that holds the items, groups, permissions and configuration entries of one
 * plug-in file, and the Assign methods of the item classes. Items are registered under a type and
 * an index, and GetItems later hands out copies of those that match a type. Permissions and
 * configuration entries are only collected when added; they reach the login when ExecuteItem runs
 * the helper's own hidden items, found by PermID and ConfigID. The configuration lists named must
 * exist in the login by then.
 */
#include "PlugInTestSupport.h"
#include "PlugIns/TestPlugInObjects.h"

#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"

#include "ExceptionText.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace KVTestPlugIns;

namespace {

const QString TypeX = QStringLiteral("11111111111111111111111111111111");
const QString TypeY = QStringLiteral("22222222222222222222222222222222");

// Builds a plain item with only these three fields set. The caller owns it until it is moved into
// a helper.
std::unique_ptr<TZOLTPlugInItem> Item(const QString &Type, const QString &Index,
                                      const QString &Title = QString()) {
    auto Result = std::make_unique<TZOLTPlugInItem>();
    Result->ItemTypeID = Type;
    Result->Index = Index;
    Result->Title = Title;
    return Result;
}

TEST(PlugInClientHelperTest, RegistrationErrors) {
    TZOLTPlugInClientHelper Helper;
    Helper.AddPlugInItem(Item(TypeX, QStringLiteral("I1"), QStringLiteral("First")));
    // The same ID under another type is another item.
    Helper.AddPlugInItem(Item(TypeY, QStringLiteral("I1")));
    // Two items were added, and the other two are the hidden ones that a new helper already holds
    // for permissions and configuration.
    EXPECT_EQ(Helper.ItemCount(), 4);

    EXPECT_EQ(Raised([&] { Helper.AddPlugInItem(nullptr); }),
              "TZOLTPlugInClientHelper.AddPlugInItem: Item is nil!");
    // The message carries the title of the refused item, "Again", and not that of the registered
    // one, "First".
    EXPECT_EQ(Raised([&] { Helper.AddPlugInItem(Item(TypeX, QStringLiteral("I1"), "Again")); }),
              "A plug in with Type ID and Index already exists:\r\n\r\nType ID: " +
                  TypeX.toStdString() + "\r\nIndex: I1\r\nTitle: Again");
    EXPECT_EQ(Helper.ItemCount(), 4);

    // With a single text the ID also serves as the name, as the "Patients, Patients" message below
    // shows.
    Helper.AddPermission(QStringLiteral("Patients"), 15);
    // An ID of spaces counts as blank. A permission is refused when either its ID or its name is
    // taken: NEWID is new, but the name Patients is not.
    const struct {
        QString ID, Name;
        std::string Expected;
    } Cases[] = {
        {QStringLiteral("  "), QStringLiteral("Name"), "PermID is blank.  PermName = Name"},
        {QStringLiteral("ID"), QString(), "PermName is blank.  PermID = ID"},
        {QStringLiteral("Patients"), QStringLiteral("Other"),
         "PermID already added. PermID, PermName: Patients, Other"},
        {QStringLiteral("NEWID"), QStringLiteral("Patients"),
         "PermID already added. PermID, PermName: NEWID, Patients"},
    };
    for (const auto &Case : Cases)
        EXPECT_EQ(Raised([&] { Helper.AddPermission(Case.ID, Case.Name, 15); }), Case.Expected);
    // Another value, 17 in place of 15, does not make it another permission.
    EXPECT_EQ(Raised([&] { Helper.AddPermission(QStringLiteral("Patients"), 17); }),
              "PermID already added. PermID, PermName: Patients, Patients");
    // The five refused calls left only the first permission behind.
    EXPECT_EQ(Helper.Perms().size(), 1u);
}

TEST(PlugInClientHelperTest, HiddenItemsGetNewIDs) {
    TZOLTPlugInClientHelper First;
    TZOLTPlugInClientHelper Second;
    // The IDs are made per helper and not fixed, so the hidden items of two files can stand in one
    // merged list without being taken for duplicates.
    EXPECT_EQ(First.PermID().size(), 32);
    EXPECT_NE(First.PermID(), Second.PermID());
    EXPECT_NE(First.PermID(), First.ConfigID());
    TZOLTPlugInGroupList Groups(false);
    // True makes the list own its objects, which suits GetItems because it hands out copies.
    TZOLTPlugInItemList Items(true);
    First.GetItems(QString::fromLatin1(ZOLTPlugInItemTypes::Permissions), Groups, Items,
                   QStringLiteral("/x/First.kvp"), QString());
    ASSERT_EQ(Items.Count(), 1);
    EXPECT_EQ(Items.Items(0)->Index, First.PermID());
    EXPECT_EQ(Items.Items(0)->Title, QString());
    // Without a factory there is nothing to create or run.
    EXPECT_FALSE(First.CreateInstance(Items.Items(0)->ItemTypeID, First.ConfigID(), QString()));
}

TEST(PlugInClientHelperTest, GetItemsHandsOutCopiesOfTheItemsOwnClass) {
    TZOLTPlugInClientHelper Helper;
    // The derived report item carries a flag and a bitmap that a copy made as a plain
    // TZOLTPlugInItem would lose or fail to cast.
    auto ReportItem = std::make_unique<TZOLTPlugInItemReport>();
    ReportItem->ItemTypeID = TypeX;
    ReportItem->Index = QStringLiteral("R1");
    ReportItem->Graph = true;
    ReportItem->Bitmap = std::make_unique<QImage>(4, 4, QImage::Format_RGB32);
    Helper.AddPlugInItem(std::move(ReportItem));
    Helper.AddPlugInItem(Item(TypeY, QStringLiteral("Y1")));
    auto Group = TestGroup(QStringLiteral("G"), QStringLiteral("Group"), 1);
    Group->ItemTypeID = TypeX;
    Group->SubGroups.Add(TestGroup(QStringLiteral("G1"), QStringLiteral("Sub"), 1));
    Helper.AddPlugInGroup(std::move(Group));
    int ProcCalls = 0;
    // The procedure adds nothing itself. It counts its calls and checks that the file name and
    // data given to GetItems are passed on unchanged.
    Helper.AddGetItemsProc([&](const QString &Type, TZOLTPlugInGroupList &, TZOLTPlugInItemList &,
                               const QString &File, const QString &Data) {
        ++ProcCalls;
        EXPECT_EQ(File, QStringLiteral("/x/M.kvp"));
        EXPECT_EQ(Data, QStringLiteral("data"));
    });

    TZOLTPlugInGroupList Groups(true);
    TZOLTPlugInItemList Items(true);
    Helper.GetItems(TypeX, Groups, Items, QStringLiteral("/x/M.kvp"), QStringLiteral("data"));
    // Only R1 is handed out, as Y1 is registered under TypeY.
    ASSERT_EQ(Items.Count(), 1);
    const auto *Copy = dynamic_cast<const TZOLTPlugInItemReport *>(Items.Items(0));
    ASSERT_NE(Copy, nullptr);
    EXPECT_TRUE(Copy->Graph);
    // The file name was never set on the registered item; GetItems stamps it on the copy from its
    // own argument.
    EXPECT_EQ(Copy->PlugInFileName, QStringLiteral("/x/M.kvp"));
    ASSERT_TRUE(Copy->Bitmap);
    EXPECT_EQ(Copy->Bitmap->size(), QSize(4, 4));
    ASSERT_EQ(Groups.Count(), 1);
    // The subgroup G1 comes along inside its parent, so the outer list still counts one group.
    EXPECT_EQ(Groups.Items(0)->SubGroups.Count(), 1);
    EXPECT_EQ(ProcCalls, 1);

    // A type nobody registered adds nothing and still asks the procedures.
    Helper.GetItems(QStringLiteral("33333333333333333333333333333333"), Groups, Items,
                    QStringLiteral("/x/M.kvp"), QStringLiteral("data"));
    // The count stays at 1 and does not fall to 0, so GetItems adds to the lists it is given and
    // does not clear them first.
    EXPECT_EQ(Items.Count(), 1);
    EXPECT_EQ(ProcCalls, 2);
}

TEST(PlugInClientHelperTest, ExecuteItemRunsTheObjectTheFactoryMakes) {
    TZOLTPlugInClientHelper Helper;
    TTestRunCounter Counter;
    Helper.AddPlugInItem(Item(TypeX, QStringLiteral("RUN")), TestItemFactory("T", Counter));
    // An item may be registered without a factory. Executing it is silent, and so is executing an
    // index that is not registered; hence the three calls below give a count of 1.
    Helper.AddPlugInItem(Item(TypeX, QStringLiteral("NOFACTORY")));
    Helper.ExecuteItem(TypeX, QStringLiteral("RUN"), QStringLiteral("PATIENTID=7"));
    Helper.ExecuteItem(TypeX, QStringLiteral("NOFACTORY"), QString());
    Helper.ExecuteItem(TypeX, QStringLiteral("UNKNOWN"), QString());
    EXPECT_EQ(Counter.Count, 1);
    EXPECT_EQ(Counter.LastData, QStringLiteral("PATIENTID=7"));
    EXPECT_TRUE(Helper.CreateInstance(TypeX, QStringLiteral("RUN"), QString()));
    // The same index under another type finds nothing, because the lookup needs both to match.
    EXPECT_FALSE(Helper.CreateInstance(TypeY, QStringLiteral("RUN"), QString()));
}

TEST(PlugInClientHelperTest, PermissionAndConfigurationItemsFillTheLogin) {
    TTestGlobals Globals;
    // Configuration entries go into lists that already exist, so this one has to be made before
    // the hidden item runs.
    Globals.Login->AddConfig(QStringLiteral("Users"));
    TZOLTPlugInClientHelper Helper;
    Helper.AddPermission(QStringLiteral("KEY1"), QStringLiteral("Records"), 15);
    // The list name is written as "users", "Users" and "USERS" in this test, and all three reach
    // the same list, so its lookup ignores case.
    Helper.AddConfigItem(QStringLiteral("users"), QStringLiteral("Flag"), true);
    // A bare literal has to arrive as text. C++ prefers turning a pointer into a bool over
    // building a string object from it, so an overload taking bool could swallow it; the AsString
    // check below would show that.
    Helper.AddConfigItem(QStringLiteral("Users"), QStringLiteral("Name"), "none");
    Helper.AddConfigItem(QStringLiteral("Users"), QStringLiteral("Count"), 3);
    // Adding the entries has not touched the login yet. These two calls copy them over, one kind
    // each.
    Helper.ExecuteItem(QString::fromLatin1(ZOLTPlugInItemTypes::Permissions), Helper.PermID(),
                       QString());
    Helper.ExecuteItem(QString::fromLatin1(ZOLTPlugInItemTypes::ConfigItems), Helper.ConfigID(),
                       QString());

    const TZOLTDataListItem *Perm = Globals.Login->Permissions()->LookUp(QStringLiteral("KEY1"));
    ASSERT_NE(Perm, nullptr);
    EXPECT_EQ(Perm->ItemDesc, QStringLiteral("Records"));
    EXPECT_EQ(Perm->AsInteger(), 15);
    TZOLTDataList *Users = Globals.Login->LookUpConfig(QStringLiteral("USERS"));
    EXPECT_TRUE(Users->LookUp(QStringLiteral("Flag"))->AsBoolean());
    EXPECT_EQ(Users->LookUp(QStringLiteral("Name"))->AsString(), QStringLiteral("none"));
    EXPECT_EQ(Users->LookUp(QStringLiteral("Count"))->AsInteger(), 3);

    // A list nobody created fails the start-up.
    Helper.AddConfigItem(QStringLiteral("Missing"), QStringLiteral("X"), 1);
    // The name of the list is checked only here, when the item runs, as AddConfigItem accepted it
    // without complaint.
    EXPECT_EQ(Raised([&] {
                  Helper.ExecuteItem(QString::fromLatin1(ZOLTPlugInItemTypes::ConfigItems),
                                     Helper.ConfigID(), QString());
              }),
              "TZOLTLogin: LookupConfig - Configuration profile Missing was not found!");
}

TEST(PlugInItemTest, AssignKeepsWhatTheSourceDoesNotHave) {
    TZOLTPlugInItemReport Report;
    // Both flags are set to false first, so that an Assign which put them back to true would be
    // noticed. A plain item has neither of them to give.
    Report.Report = false;
    Report.ShowInMasterList = false;
    Report.Bitmap = std::make_unique<QImage>(2, 2, QImage::Format_RGB32);
    TZOLTPlugInItem Plain;
    Plain.Title = QStringLiteral("Plain");
    // The pointer is set but the image holds no pixels, so a test for a null pointer alone would
    // let it replace the 2 by 2 one.
    Plain.Bitmap = std::make_unique<QImage>();
    Report.Assign(Plain);
    EXPECT_EQ(Report.Title, QStringLiteral("Plain"));
    EXPECT_FALSE(Report.Report);
    EXPECT_FALSE(Report.ShowInMasterList);
    // An empty bitmap is not copied over a real one.
    EXPECT_EQ(Report.Bitmap->size(), QSize(2, 2));

    TZOLTPlugInItemToolbar Source;
    Source.SeparatorBefore = true;
    Source.AutoCheck = true;
    TZOLTPlugInItemToolbar Target;
    Target.Assign(Source);
    EXPECT_TRUE(Target.SeparatorBefore);
    // Left unset in the source, while its two neighbours are set; a mix-up between the three flags
    // would show here.
    EXPECT_FALSE(Target.ShowCaption);
    EXPECT_TRUE(Target.AutoCheck);
}

TEST(PlugInItemTest, GroupAssignAppendsDeepCopiesOfSubGroups) {
    TZOLTPlugInGroup Source;
    Source.GroupIndex = QStringLiteral("S");
    Source.SubGroups.Add(TestGroup(QStringLiteral("S1"), QStringLiteral("One"), 2));
    // A second level is needed to tell a deep copy from one that stops at the direct subgroups.
    Source.SubGroups.Items(0)->SubGroups.Add(TestGroup(QStringLiteral("S11"), "Deep", 1));
    TZOLTPlugInGroup Target;
    Target.SubGroups.Add(TestGroup(QStringLiteral("T1"), QStringLiteral("Own"), 1));
    Target.Assign(Source);
    EXPECT_EQ(Target.GroupIndex, QStringLiteral("S"));
    // Plain fields such as GroupIndex are overwritten, but subgroups are appended: T1 was there
    // and stays first, S1 comes second. Assigning into a group that is already filled therefore
    // makes it grow.
    ASSERT_EQ(Target.SubGroups.Count(), 2);
    EXPECT_EQ(Target.SubGroups.Items(0)->GroupIndex, QStringLiteral("T1"));
    // The pointers must differ, since each group keeps its own subgroup objects and changing one
    // tree must not change the other.
    EXPECT_NE(Target.SubGroups.Items(1), Source.SubGroups.Items(0));
    EXPECT_EQ(Target.SubGroups.Items(1)->SubGroups.Items(0)->GroupIndex, QStringLiteral("S11"));
    // Only top-level groups are found.
    EXPECT_EQ(Target.SubGroups.FindGroup(QStringLiteral("S11")), nullptr);
}

} // namespace
