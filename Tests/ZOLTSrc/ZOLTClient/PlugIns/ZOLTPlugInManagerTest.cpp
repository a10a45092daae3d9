/*
 * Checks the plug-in manager with real modules copied into a temporary program folder. Files are
 * first only offered; the first request for items loads them, merges their items and groups, and
 * caches the result by type. Loaded files are counted in the DLL manager and stay loaded through a
 * keep-loaded reference, and giving that back unloads them at the next message pass. The tests
 * also cover files that cannot be loaded, the filling of an empty module list and the login, which
 * loads the files to collect their permissions and configuration.
 */
#include "PlugInTestSupport.h"

#include "uKelvaWorkstation.h"
#include "uZOLTClientAndServerPlugInCheckList.h"
#include "uZOLTDLLManager.h"
#include "uZOLTLib.h"
#include "uZOLTLogin.h"
#include "uZOLTModuleList.h"
#include "uZOLTPlugInCheckList.h"
#include "uZOLTPlugInManager.h"

#include "ExceptionText.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace KVTestPlugIns;

namespace {

const QString TestType = QString::fromLatin1(ItemType);

// Gives the indexes in list order, so that comparing them checks the merge order as well as the
// content.
QStringList IndexesOf(const TZOLTPlugInItemList &Items) {
    QStringList Result;
    for (int I = 0; I < Items.Count(); ++I)
        Result.append(Items.Items(I)->Index);
    return Result;
}

QStringList IndexesOf(const TZOLTPlugInGroupList &Groups) {
    QStringList Result;
    for (int I = 0; I < Groups.Count(); ++I)
        Result.append(Groups.Items(I)->GroupIndex);
    return Result;
}

// A program folder with the two test modules, a text file and a shared object without the
// entry, all named as modules; the module list names them with a missing file among them.
class PlugInManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        // The trailing slash matters, as the tests build full names by appending the file name to
        // FFolder.
        FFolder = FDir.path() + QLatin1Char('/');
        FFileA = CopyPlugIn(PlugInAFile(), FFolder, QStringLiteral("KVTestA.kvp"));
        FFileB = CopyPlugIn(PlugInBFile(), FFolder, QStringLiteral("KVTestB.kvp"));
        FNoEntry = CopyPlugIn(NoEntryFile(), FFolder, QStringLiteral("NoEntry.kvp"));
        FText = WriteTextPlugIn(FFolder, QStringLiteral("Broken.kvp"));
        FModuleList.Stored = {QStringLiteral("KVTestA.kvp"), QStringLiteral("Broken.kvp"),
                              QStringLiteral("NoEntry.kvp"), QStringLiteral("Missing.kvp"),
                              QStringLiteral("KVTestB.kvp")};
        // Stored stands for the saved list; the names take effect only once they are read into the
        // module list.
        FModuleList.ReadModuleList();
    }
    void TearDown() override {
        // Destroying the globals must let go of all the modules. A reference that a test forgot to
        // release would keep its file loaded and fail the checks below.
        FGlobals.reset();
        EXPECT_FALSE(IsLoaded(FFileA));
        EXPECT_FALSE(IsLoaded(FFileB));
        EXPECT_FALSE(IsLoaded(FNoEntry));
    }

    TZOLTPlugInManager &Manager() { return *FGlobals->PlugInManager; }
    TZOLTDLLManager &DLLs() { return *FGlobals->DLLManager; }
    void Offer() {
        ZOLTPlugInLib::OfferPlugInFiles(Manager(), ZOLTLib::GetModuleFileName(nullptr), FFolder,
                                        FModuleList);
    }
    // Gives the number of references the DLL manager counts for a file, or -1 when it has no entry
    // for it, which keeps "not loaded" apart from a count of 0.
    int CountOf(const QString &File) {
        const TZOLTDLLItem *Item = DLLs().FindDLLByName(File);
        return Item ? Item->DLLFormCount : -1;
    }

    QTemporaryDir FDir;
    QString FFolder, FFileA, FFileB, FNoEntry, FText;
    TZOLTModuleListMemory FModuleList;
    std::unique_ptr<TTestGlobals> FGlobals = std::make_unique<TTestGlobals>();
};

TEST_F(PlugInManagerTest, FirstLoadItemsLoadsEveryFileInOrderAndSkipsTheBrokenOnes) {
    // Has to exist before the items are loaded, since that is when the message about the missing
    // entry is written.
    TTestLog Log;
    Offer();
    // The program, the shared library and four of the five listed files; Missing.kvp is not there
    // and is left out. Offering loads nothing, so the DLL count is still 0.
    EXPECT_EQ(Manager().PlugInCount(), 6);
    EXPECT_EQ(DLLs().Count(), 0);
    EXPECT_FALSE(IsLoaded(FFileA));

    TZOLTPlugInGroupList Groups(false);
    TZOLTPlugInItemList Items(false);
    Manager().LoadItems(TestType, Groups, Items);

    // The program, the two modules: merged in OrderID order.
    EXPECT_EQ(IndexesOf(Items), QStringList({"B2", "A1", "P1", "B1", "A2"}));
    EXPECT_EQ(Items.FindItem(QStringLiteral("A1"))->PlugInFileName, FFileA);
    EXPECT_EQ(Items.FindItem(QStringLiteral("P1"))->PlugInFileName,
              ZOLTLib::GetModuleFileName(nullptr));
    EXPECT_EQ(IndexesOf(Groups), QStringList({"GB", "GA"}));
    EXPECT_EQ(IndexesOf(Groups.Items(1)->SubGroups), QStringList({"GA1", "GA2"}));

    const QStringList Texts = Log.Texts();
    EXPECT_TRUE(Texts.contains(FNoEntry + QStringLiteral(" does not have GetZOLTPlugInInterface")));
    // One message only, for NoEntry.kvp. It loads but lacks the entry, whereas Broken.kvp does not
    // load at all.
    EXPECT_EQ(Texts.filter(QStringLiteral("does not have")).size(), 1);
    // The text file is skipped without a word and stays offered, to be tried again.
    EXPECT_EQ(Manager().IndexOf(FText), 3);
    EXPECT_EQ(DLLs().FindDLLByName(FText), nullptr);
    // Each loaded file holds its keep-loaded reference, and only that.
    for (const QString &File : {FFileA, FFileB, FNoEntry, ZOLTPlugInLib::SharedLibFileName()})
        EXPECT_EQ(CountOf(File), 1) << File.toStdString();
    EXPECT_TRUE(IsLoaded(FFileA));
}

TEST_F(PlugInManagerTest, ItemsAreCachedPerTypeAndAForcedReloadLeavesEarlierObjectsValid) {
    Offer();
    TZOLTPlugInGroupList Groups(false);
    TZOLTPlugInItemList First(false);
    Manager().LoadItems(TestType, Groups, First);
    // Remembered so that the second request can be shown to load no further file.
    const int Loaded = DLLs().Count();

    TZOLTPlugInGroupList Groups2(false);
    TZOLTPlugInItemList Second(false);
    Manager().LoadItems(TestType, Groups2, Second);
    ASSERT_EQ(Second.Count(), First.Count());
    for (int I = 0; I < First.Count(); ++I)
        EXPECT_EQ(Second.Items(I), First.Items(I));
    EXPECT_EQ(DLLs().Count(), Loaded);
    EXPECT_EQ(CountOf(FFileA), 1);

    TZOLTPlugInGroupList Groups3(false);
    TZOLTPlugInItemList Fresh(false);
    // The last argument forces a reload. It makes new objects but must not free the old ones,
    // because First still points to them.
    Manager().LoadItems(TestType, Groups3, Fresh, true);
    EXPECT_EQ(IndexesOf(Fresh), IndexesOf(First));
    EXPECT_NE(Fresh.FindItem(QStringLiteral("A1")), First.FindItem(QStringLiteral("A1")));
    EXPECT_EQ(First.FindItem(QStringLiteral("A1"))->Title, QStringLiteral("Item A1"));
    // The first cache item of the type still answers plain calls.
    EXPECT_EQ(Manager().FindItem(TestType, QStringLiteral("A1")),
              First.FindItem(QStringLiteral("A1")));
    EXPECT_EQ(Manager().CacheIndexOf(TestType), 0);

    // The items belong to the cache. A list that owns its objects would delete them as well, so it
    // is refused.
    TZOLTPlugInItemList Owning(true);
    EXPECT_EQ(Raised([&] { Manager().LoadItems(TestType, Groups, Owning); }),
              "TZOLTPlugInManager: GrpList or ItemList set to own objects.");
}

TEST_F(PlugInManagerTest, SupportsKeepsItemsWhoseTextContainsIt) {
    Offer();
    // The filter looks for the text anywhere and minds case: "ta" finds "beta" in B1 and A2, while
    // "Alpha" finds nothing.
    const struct {
        QString Supports;
        QStringList Expected;
    } Cases[] = {
        {QString(), {"B2", "A1", "P1", "B1", "A2"}},
        {QStringLiteral("alpha"), {"A1", "P1", "B1"}},
        {QStringLiteral("beta"), {"B1", "A2"}},
        {QStringLiteral("ta"), {"B1", "A2"}},
        {QStringLiteral("Alpha"), {}},
    };
    for (const auto &Case : Cases) {
        TZOLTPlugInGroupList Groups(false);
        TZOLTPlugInItemList Items(false);
        // No reload is asked for, yet A2 appears under "beta" after being left out under "alpha".
        // The filter therefore works on each answer and does not shrink the cache.
        Manager().LoadItems(TestType, Groups, Items, false, Case.Supports);
        EXPECT_EQ(IndexesOf(Items), Case.Expected) << Case.Supports.toStdString();
        // Groups are not filtered.
        EXPECT_EQ(Groups.Count(), 2);
    }
}

TEST_F(PlugInManagerTest, ExecuteAndCreateInstanceReachTheItemsFile) {
    Offer();
    TZOLTPlugInConsumerHelper Helper(TestType, QStringLiteral("alpha"));
    ASSERT_EQ(Helper.Items().Count(), 3);
    // A list index counts within the helper's own filtered list, where A1 comes first; in the full
    // list it is second. It must not be used with another list.
    const int A1 = Helper.FindListIndexByPlugInIndex(QStringLiteral("A1"));
    Helper.ExecuteItemByListIndex(A1, QStringLiteral("PATIENTID=12"));
    // The file name is given in capitals and B1 still runs, so file names are compared without
    // regard to case.
    Manager().ExecuteItem(TestType, QStringLiteral("B1"), QStringLiteral("x"), FFileB.toUpper());

    {
        // The probes are kept in an inner block so that they are released while their modules are
        // still loaded; their code lives in those modules.
        const auto Probe =
            TInterfacePtr<ITestPlugInProbe>::Query(Helper.GetInterfaceByListIndex(A1));
        ASSERT_TRUE(Probe);
        EXPECT_EQ(Probe->Tag(), QStringLiteral("A"));
        // Reads what the run through the helper left in module A: one execution and its data.
        EXPECT_EQ(Probe->ExecuteCount(), 1);
        EXPECT_EQ(Probe->LastCustomStrData(), QStringLiteral("PATIENTID=12"));
        // No file name: the item's own, found in the cache.
        const auto ProbeB = TInterfacePtr<ITestPlugInProbe>::Query(
            Manager().CreateInstance(TestType, QStringLiteral("B1")));
        ASSERT_TRUE(ProbeB);
        EXPECT_EQ(ProbeB->ExecuteCount(), 1);
        // Holding a probe adds nothing to the count. Only the keep-loaded reference is in it, so
        // the count does not protect a probe from an unload.
        EXPECT_EQ(CountOf(FFileA), 1);
    }
    const int Loaded = DLLs().Count();
    EXPECT_FALSE(Manager().CreateInstance(TestType, QStringLiteral("UNKNOWN")));
    // A2 is a known item, unlike UNKNOWN, but gives no object either. Callers must expect an empty
    // result in both cases.
    EXPECT_FALSE(Manager().CreateInstance(TestType, QStringLiteral("A2")));
    // No offered file has this name, so nothing runs and, as the unchanged count shows, nothing is
    // loaded.
    Manager().ExecuteItem(TestType, QStringLiteral("A1"), QString(), FFolder + "Other.kvp");
    EXPECT_EQ(DLLs().Count(), Loaded);
    // B2 lacks "alpha" and is missing from this helper, while the group GA is found because the
    // filter does not touch groups.
    EXPECT_EQ(Helper.FindItemByPlugInIndex(QStringLiteral("B2")), nullptr);
    EXPECT_EQ(Helper.FindGroupByPlugInIndex(QStringLiteral("GA"))->GroupTitle,
              QStringLiteral("Group A"));
}

TEST_F(PlugInManagerTest, ReleaseKeepLoadedUnloadsTheModulesAtTheNextMessagePass) {
    // Nothing loaded yet: nothing to release.
    Offer();
    // Offered files hold no references until they are loaded, so this call must do nothing and
    // must not fail.
    Manager().ReleaseKeepLoaded();
    EXPECT_EQ(DLLs().Count(), 0);

    TZOLTPlugInGroupList Groups(false);
    TZOLTPlugInItemList Items(false);
    Manager().LoadItems(TestType, Groups, Items);
    // The modules' entries in this list appear with loading and have to vanish with unloading, as
    // checked at the end.
    EXPECT_TRUE(ZOLTClientAndServerPlugInCheckList().IsInList(CheckListIDA));
    EXPECT_TRUE(ZOLTClientAndServerPlugInCheckList().IsInList(CheckListIDB));
    EXPECT_EQ(ZOLTClientAndServerPlugInCheckList().GetModuleName(CheckListIDB), FFileB);

    Manager().ReleaseKeepLoaded();
    // The release does not unload at once, so code of the module that is still running can return
    // first. The file goes only when the messages are processed.
    EXPECT_TRUE(IsLoaded(FFileA));
    ProcessMessages();
    EXPECT_EQ(DLLs().Count(), 0);
    EXPECT_FALSE(IsLoaded(FFileA));
    EXPECT_FALSE(IsLoaded(FFileB));
    EXPECT_FALSE(ZOLTClientAndServerPlugInCheckList().IsInList(CheckListIDA));
    EXPECT_FALSE(ZOLTClientAndServerPlugInCheckList().IsInList(CheckListIDB));
    // Released once only.
    Manager().ReleaseKeepLoaded();
}

TEST_F(PlugInManagerTest, APackageThatFailsGoesToTheHookWhichMayDropIt) {
    // Overrides the error hook to note each failure and ask for the entry to be dropped. It shares
    // the DLL manager of the fixture, which outlives it.
    struct TRecordingManager : TZOLTPlugInManager {
        using TZOLTPlugInManager::TZOLTPlugInManager;
        void OnLoadPlugInFileError(TZOLTPlugIn *PlugIn, const QString &ErrorMessage,
                                   bool &Remove) override {
            Errors.append(PlugIn->PlugInFileName + QStringLiteral(": ") + ErrorMessage);
            Remove = true;
        }
        QStringList Errors;
    } Recording(&DLLs());
    // Offered as a package, the text file raises on loading and reaches the hook; as an ordinary
    // module it would be skipped silently.
    Recording.AddPlugIn(FText, true, true);
    Recording.AddPlugIn(FFileA, false, false);
    TZOLTPlugInGroupList Groups(false);
    TZOLTPlugInItemList Items(false);
    Recording.LoadItems(TestType, Groups, Items);
    ASSERT_EQ(Recording.Errors.size(), 1);
    EXPECT_TRUE(Recording.Errors[0].startsWith(FText + QStringLiteral(": Can't load package")));
    // Two were added and the failing one is gone. It was dropped in the middle of the pass over
    // the entries, which must not make the pass skip its neighbour.
    EXPECT_EQ(Recording.PlugInCount(), 1);
    // The entry after the dropped one is still visited; not kept loaded, it went after the call.
    EXPECT_EQ(IndexesOf(Items), QStringList({"A1", "A2"}));
    EXPECT_TRUE(IsLoaded(FFileA));
    ProcessMessages();
    EXPECT_FALSE(IsLoaded(FFileA));
}

TEST_F(PlugInManagerTest, TheProductManagerShowsAFileThatRaisesOnceAndLeavesItOut) {
    QStringList Shown;
    // The handler is global and captures Shown by reference. The previous one is kept and put back
    // below, before Shown goes out of scope.
    const auto Previous = KelvaWorkstationLib::SetPlugInLoadErrorHandler(
        [&Shown](const QString &Text) { Shown.append(Text); });
    const std::unique_ptr<TZOLTPlugInManager> Product(
        KelvaWorkstationLib::NeedPlugInManager(&DLLs(), FModuleList));
    // Offered as a package, the text file raises.
    Product->AddPlugIn(FText, true, true);
    // The second round forces a reload and so visits the files again. Still only one message is
    // shown, because the failing file was removed in the first round.
    for (const bool Reload : {false, true}) {
        TZOLTPlugInGroupList Groups(false);
        TZOLTPlugInItemList Items(false);
        Product->LoadItems(TestType, Groups, Items, Reload);
        // The program's own items still come.
        EXPECT_NE(Items.FindItem(QStringLiteral("P1")), nullptr);
    }
    KelvaWorkstationLib::SetPlugInLoadErrorHandler(Previous);
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].startsWith(QStringLiteral("Could not load plug-in file: ") + FText +
                                    QStringLiteral("\r\n")));
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("Error:\r\nCan't load package")));
    EXPECT_EQ(Product->IndexOf(FText), -1);
    // This manager's references are held in the shared DLL manager, so they are given back and the
    // messages processed before it is destroyed.
    Product->ReleaseKeepLoaded();
    ProcessMessages();
}

TEST_F(PlugInManagerTest, AnEmptyModuleListIsFilledWithTheFolderModules) {
    // The extension in capitals shows that it is matched without regard to case, and notes.txt
    // that other files are ignored.
    CopyPlugIn(PlugInAFile(), FFolder, QStringLiteral("UPPER.KVP"));
    WriteTextPlugIn(FFolder, QStringLiteral("notes.txt"));
    TZOLTModuleListMemory Empty;
    // The folder is given without its trailing slash here, yet the names checked below are joined
    // correctly.
    ZOLTPlugInLib::OfferPlugInFiles(Manager(), ZOLTLib::GetModuleFileName(nullptr), FDir.path(),
                                    Empty);
    QStringList Expected = {"Broken.kvp", "KVTestA.kvp", "KVTestB.kvp", "NoEntry.kvp", "UPPER.KVP"};
    QStringList Listed = Empty.ToStringList();
    // Sorted for the comparison, so the test does not depend on the order in which the folder is
    // read.
    Listed.sort(Qt::CaseInsensitive);
    EXPECT_EQ(Listed, Expected);
    // The filled list is saved exactly once, and what was saved equals the list in memory.
    EXPECT_EQ(Empty.WriteCount, 1);
    EXPECT_EQ(Empty.Stored, Empty.ToStringList());

    // The program, the shared library and five modules. Broken.kvp and NoEntry.kvp count too, as
    // filling the list goes by name and opens none of them.
    ASSERT_EQ(Manager().PlugInCount(), 7);
    EXPECT_EQ(Manager().PlugInItems(0)->PlugInFileName, ZOLTLib::GetModuleFileName(nullptr));
    EXPECT_EQ(Manager().PlugInItems(1)->PlugInFileName, ZOLTPlugInLib::SharedLibFileName());
    EXPECT_TRUE(Manager().PlugInItems(1)->Package);
    for (int I = 0; I < Manager().PlugInCount(); ++I) {
        EXPECT_TRUE(Manager().PlugInItems(I)->KeepLoaded);
        EXPECT_EQ(Manager().PlugInItems(I)->Package, I == 1);
        if (I >= 2) {
            EXPECT_EQ(Manager().PlugInItems(I)->PlugInFileName, FFolder + Empty.Strings(I - 2));
        }
    }

    // A listed file that is not there is skipped; the list stays as it was.
    TZOLTPlugInManager Other(&DLLs());
    // With no program name there is no entry for the program: the shared library and the four
    // listed files that exist make five.
    ZOLTPlugInLib::OfferPlugInFiles(Other, QString(), FFolder, FModuleList);
    EXPECT_EQ(Other.PlugInCount(), 5);
    EXPECT_EQ(Other.IndexOf(FFolder + "Missing.kvp"), -1);
    EXPECT_EQ(FModuleList.Count(), 5);
    // A list that already has names is not saved again, even though one of them is missing from
    // the folder.
    EXPECT_EQ(FModuleList.WriteCount, 0);
}

TEST_F(PlugInManagerTest, LoginInitializeCollectsEveryFilesPermissionsAndConfiguration) {
    Offer();
    EXPECT_EQ(DLLs().Count(), 0);
    // No items were requested before, so this call itself has to load the offered files and run
    // their permission and configuration items.
    FGlobals->Login->Initialize();

    // TESTB-RUN has a key that differs from its name, so the lookup must go by key and the
    // description must come from the name.
    const struct {
        const char *Key, *Name;
        int Value;
    } Perms[] = {{"Configure - Groups and Users", "Configure - Groups and Users", 17},
                 {"Test A - Records", "Test A - Records", 15},
                 {"TESTB-RUN", "Test B - Run", 17}};
    TZOLTDataList *Permissions = FGlobals->Login->Permissions();
    for (const auto &Perm : Perms) {
        const TZOLTDataListItem *Item = Permissions->LookUp(QString::fromLatin1(Perm.Key));
        ASSERT_NE(Item, nullptr) << Perm.Key;
        EXPECT_EQ(Item->ItemDesc, QString::fromLatin1(Perm.Name));
        EXPECT_EQ(Item->AsInteger(), Perm.Value);
    }
    TZOLTDataList *Application = FGlobals->Login->LookUpConfig(QStringLiteral("Application"));
    EXPECT_TRUE(Application->LookUp(QStringLiteral("TestAFlag"))->AsBoolean());
    EXPECT_EQ(Application->LookUp(QStringLiteral("TestBCount"))->AsInteger(), 7);
    // Found without naming the list, and it is the same object and not a copy.
    EXPECT_EQ(FGlobals->Login->LookUpItem(QStringLiteral("TestBCount")),
              Application->LookUp(QStringLiteral("TestBCount")));
    EXPECT_EQ(Raised([&] { FGlobals->Login->LookUpItem(QStringLiteral("Nothing")); }),
              "TZOLTLogin: LookupItem - could not find item 'Nothing'");
    // The items ran in their files, which stay loaded.
    EXPECT_EQ(CountOf(FFileA), 1);
}

} // namespace
