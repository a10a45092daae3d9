/*
 * Checks how the library manager loads, counts and unloads modules, and how the client and server
 * check lists are kept and compared. The fixture copies two modules into a temporary folder and
 * gives each test a fresh manager. Unloading is in two steps: a form count lowered to zero or
 * below, UnloadAll or the manager's destruction only schedules it, and the next pass of the
 * message loop carries it out. Tests therefore call ProcessMessages before they expect a file to
 * be gone. The check-list tests at the end need neither modules nor a manager.
 */
#include "PlugInTestSupport.h"

#include "uZOLTClientAndServerPlugInCheckList.h"
#include "uZOLTDLLManager.h"
#include "uZOLTLib.h"
#include "uZOLTPlugInCheckList.h"
#include "uZOLTPlugInManager.h"

#include "ExceptionText.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>

using namespace KVTestPlugIns;

namespace {

class DLLManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        FFileA = CopyPlugIn(PlugInAFile(), FDir.path(), QStringLiteral("DLLTestA.kvp"));
        FFileB = CopyPlugIn(PlugInBFile(), FDir.path(), QStringLiteral("DLLTestB.kvp"));
    }
    // The order matters: destroying the manager schedules the unloads of what it still holds, and
    // the message pass then runs them. Only after both can the files be expected to be gone, so a
    // reference leaked by a test shows up here.
    void TearDown() override {
        FManager.reset();
        ProcessMessages();
        EXPECT_FALSE(IsLoaded(FFileA));
        EXPECT_FALSE(IsLoaded(FFileB));
    }

    QTemporaryDir FDir;
    QString FFileA;
    QString FFileB;
    std::unique_ptr<TZOLTDLLManager> FManager = std::make_unique<TZOLTDLLManager>();
};

// Entries are kept by exact name, while the system's loader recognises the file behind the name.
// Two spellings therefore give two entries that share one handle.
TEST_F(DLLManagerTest, SameNameLoadsOnceAndANameDifferingInCaseLoadsAgain) {
    ASSERT_TRUE(FManager->Add(FFileA, true, TZOLTDLLType::dtDLL));
    void *Handle = FManager->GetHandle(FFileA);
    ASSERT_NE(Handle, nullptr);
    EXPECT_TRUE(FManager->Add(FFileA, true, TZOLTDLLType::dtDLL));
    EXPECT_EQ(FManager->Count(), 1);

    // The extension is matched without regard to case, so it is the same file, opened again.
    const QString OtherCase = FFileA.left(FFileA.size() - 3) + QStringLiteral("KVP");
    ASSERT_TRUE(FManager->Add(OtherCase, true, TZOLTDLLType::dtDLL));
    EXPECT_EQ(FManager->Count(), 2);
    // Both entries lead to the same file, so the loader hands back the handle it already has.
    EXPECT_EQ(FManager->GetHandle(OtherCase), Handle);
    EXPECT_EQ(FManager->GetIndexByName(OtherCase), 1);
    // With two entries on one handle the look-up by handle gives the name that was added first.
    EXPECT_EQ(FManager->GetDLLNameByHandle(Handle), FFileA);
}

// Follows one module through a whole cycle: loaded, count 0 to 1 and back to 0, unloaded by the
// message pass, then loaded once more. The check-list entry is the witness, as the module's static
// objects add and remove it.
TEST_F(DLLManagerTest, CountDroppingToZeroUnloadsAtTheNextMessagePass) {
    TTestLog Log;
    ASSERT_TRUE(FManager->AddDLL(FFileA));
    void *Handle = FManager->GetHandle(FFileA);
    EXPECT_TRUE(ZOLTClientAndServerPlugInCheckList().IsInList(CheckListIDA));

    FManager->IncDLLFormCount(Handle);
    FManager->DecDLLFormCount(Handle);
    // Scheduled: still listed and still loaded until the message loop runs.
    EXPECT_EQ(FManager->GetHandle(FFileA), Handle);
    EXPECT_TRUE(IsLoaded(FFileA));

    ProcessMessages();
    EXPECT_EQ(FManager->FindDLLByName(FFileA), nullptr);
    EXPECT_FALSE(IsLoaded(FFileA));
    // The module's finalisation ran: its registration went with it...
    EXPECT_FALSE(ZOLTClientAndServerPlugInCheckList().IsInList(CheckListIDA));
    // The log writes the handle as a decimal number, so the expected text is built the same way.
    const QString Decimal = QString::number(reinterpret_cast<quintptr>(Handle));
    EXPECT_TRUE(Log.Texts().contains(QStringLiteral("TZOLTDLLManager.RemoveDLL: ") + FFileA +
                                     QStringLiteral(" Handle: ") + Decimal));
    EXPECT_TRUE(
        Log.Texts().contains(QStringLiteral("FreeDLL: ") + Decimal + QLatin1Char(' ') + FFileA));

    // ...and comes back when it is loaded again.
    ASSERT_TRUE(FManager->AddDLL(FFileA));
    EXPECT_TRUE(ZOLTClientAndServerPlugInCheckList().IsInList(CheckListIDA));
    // A freshly added file has a count of 0, so this lowers it to -1, which schedules the unload
    // just as reaching 0 does.
    FManager->DecDLLFormCount(FManager->GetHandle(FFileA));
    ProcessMessages();
}

// Also when the manager goes before they run (the program's end): then nobody is left to say
// that the first has unloaded the file already.
TEST_F(DLLManagerTest, TwoUnloadsScheduledBeforeTheFirstRunsUnloadOnce) {
    for (const bool ManagerGoes : {false, true}) {
        SCOPED_TRACE(ManagerGoes);
        if (!FManager)
            FManager = std::make_unique<TZOLTDLLManager>();
        ASSERT_TRUE(FManager->AddDLL(FFileA));
        void *Handle = FManager->GetHandle(FFileA);
        // A reference of the test's own: a second unload would take it away.
        void *Own = ::dlopen(QFile::encodeName(FFileA).constData(), RTLD_NOW | RTLD_NOLOAD);
        // RTLD_NOLOAD gives a handle only for a file that is already loaded, but it does add a
        // reference, which has to be closed again.
        ASSERT_NE(Own, nullptr);

        // From 0 the count runs -1, 0, -1, -2, so it falls below zero again while the first unload
        // is still waiting.
        FManager->DecDLLFormCount(Handle);
        FManager->IncDLLFormCount(Handle);
        FManager->DecDLLFormCount(Handle);
        FManager->DecDLLFormCount(Handle);
        EXPECT_EQ(FManager->FindDLLByHandle(Handle)->DLLFormCount, -2);
        if (ManagerGoes)
            FManager.reset();
        ProcessMessages();

        EXPECT_TRUE(!FManager || FManager->Count() == 0);
        EXPECT_TRUE(IsLoaded(FFileA));
        ::dlclose(Own);
        // The test's reference was the last one, so the manager gave back exactly the one it had
        // taken.
        EXPECT_FALSE(IsLoaded(FFileA));
    }
}

// The count is looked at again when the scheduled unload runs, not only when it is scheduled. Here
// it goes 1, 0, 1 before the message pass, so the file stays; the next drop to 0 schedules a new
// unload.
TEST_F(DLLManagerTest, ACountRaisedBeforeTheUnloadRunsKeepsTheFile) {
    ASSERT_TRUE(FManager->AddDLL(FFileA));
    void *Handle = FManager->GetHandle(FFileA);
    FManager->IncDLLFormCount(Handle);
    FManager->DecDLLFormCount(Handle);
    FManager->IncDLLFormCount(Handle);
    ProcessMessages();
    EXPECT_EQ(FManager->GetHandle(FFileA), Handle);
    EXPECT_TRUE(IsLoaded(FFileA));
    FManager->DecDLLFormCount(Handle);
    ProcessMessages();
    EXPECT_FALSE(IsLoaded(FFileA));
}

TEST_F(DLLManagerTest, DestroyingWithFilesLoadedWarnsAndUnloadsThem) {
    TTestLog Log;
    ASSERT_TRUE(FManager->AddDLL(FFileA));
    ASSERT_TRUE(FManager->AddDLL(FFileB));
    FManager.reset();
    // Destruction has only scheduled the unloads, so the file is still there although its manager
    // is gone.
    EXPECT_TRUE(IsLoaded(FFileA));

    ProcessMessages();
    EXPECT_FALSE(IsLoaded(FFileA));
    EXPECT_FALSE(IsLoaded(FFileB));
    const QStringList Texts = Log.Texts();
    EXPECT_TRUE(Texts.contains(QStringLiteral("WARNING! DLL not unloaded: ") + FFileA));
    EXPECT_TRUE(Texts.contains(QStringLiteral("WARNING! DLL not unloaded: ") + FFileB));
}

// A text file with the module extension passes the name check but not the loader. Add, called with
// false, reports this by its result, while AddDLL and AddPackage raise. No failed attempt may
// leave an entry behind.
TEST_F(DLLManagerTest, FilesThatCannotBeLoaded) {
    const QString Text = WriteTextPlugIn(FDir.path(), QStringLiteral("Text.kvp"));
    EXPECT_FALSE(FManager->Add(Text, false, TZOLTDLLType::dtDLL));
    EXPECT_EQ(Raised([&] { FManager->AddDLL(Text); }), "Could not load " + Text.toStdString());
    EXPECT_NE(Raised([&] { FManager->AddPackage(Text, false); }), "(nothing raised)");
    EXPECT_EQ(FManager->Count(), 0);
    // Unknown handles and names are ignored.
    FManager->DecDLLFormCount(reinterpret_cast<void *>(1));
    FManager->RemoveDLLByName(Text);
}

// The program's own path goes through the same call as a module's and must lead to the running
// program, not to a second copy. The entry found through the handle is compared with the one the
// global look-up finds.
TEST_F(DLLManagerTest, TheRunningProgramIsOpenedAsItself) {
    const QString Program = ZOLTLib::GetModuleFileName(nullptr);
    ASSERT_TRUE(FManager->AddDLL(Program));
    void *Handle = FManager->GetHandle(Program);
    EXPECT_EQ(TZOLTDLLManager::GetOwnProcAddress(Handle, QStringLiteral("GetZOLTPlugInInterface")),
              ::dlsym(RTLD_DEFAULT, "GetZOLTPlugInInterface"));
    FManager->DecDLLFormCount(Handle);
    ProcessMessages();
    // Only the manager's entry goes; the program itself stays loaded.
    EXPECT_EQ(FManager->Count(), 0);
}

// A look-up through a module's handle also searches the libraries it depends on. GetOwnProcAddress
// has to reject an entry found there, or a library without plug-ins would pass for a plug-in. File
// A, which does export the entry, is the counter-check.
TEST_F(DLLManagerTest, AnEntryOnlyCountsInTheFileItself) {
    const QString NoEntry = CopyPlugIn(NoEntryFile(), FDir.path(), QStringLiteral("NoEntry.kvp"));
    ASSERT_TRUE(FManager->AddDLL(NoEntry));
    void *Handle = FManager->GetHandle(NoEntry);
    // The plain look-up goes on into the framework library, which exports the entry itself.
    EXPECT_NE(ZOLTLib::GetProcAddr(Handle, QStringLiteral("GetZOLTPlugInInterface"), false),
              nullptr);
    EXPECT_EQ(TZOLTDLLManager::GetOwnProcAddress(Handle, QStringLiteral("GetZOLTPlugInInterface")),
              nullptr);
    ASSERT_TRUE(FManager->AddDLL(FFileA));
    EXPECT_NE(TZOLTDLLManager::GetOwnProcAddress(FManager->GetHandle(FFileA),
                                                 QStringLiteral("GetZOLTPlugInInterface")),
              nullptr);
    FManager->UnloadAll();
    ProcessMessages();
    EXPECT_FALSE(IsLoaded(NoEntry));
}

// The client/server plug-in check list

TEST(PlugInCheckListTest, AddToListKeepsOneLinePerIDWithTheLatestName) {
    TZOLTClientPlugInCheckList List;
    List.AddToList(QStringLiteral("AAAA"), QStringLiteral("/opt/kelva/First.kvp"));
    List.AddToList(QStringLiteral("aaaa"), QStringLiteral("/opt/kelva/Second.kvp"),
                   QStringLiteral("Second module"));
    List.AddToList(QStringLiteral("BBBB"), QStringLiteral("/opt/kelva/Third.kvp"));
    ASSERT_EQ(List.Count(), 2);
    EXPECT_EQ(List.GetModuleName(QStringLiteral("AAAA")), QStringLiteral("/opt/kelva/Second.kvp"));
    EXPECT_EQ(List.ModuleFriendlyNames(0), QStringLiteral("Second module"));
    // No friendly name: the module name stands for it.
    EXPECT_EQ(List.GetModuleFriendlyName(QStringLiteral("BBBB")),
              QStringLiteral("/opt/kelva/Third.kvp"));
    List.Remove(QStringLiteral("AAAA"));
    List.Remove(QStringLiteral("CCCC"));
    EXPECT_EQ(List.Count(), 1);
    EXPECT_EQ(List.IDs(0), QStringLiteral("BBBB"));
    // The friendly names are a list of their own and must shrink together with the IDs, or later
    // positions would no longer match.
    EXPECT_EQ(List.FriendlyNames.Count(), 1);
}

// ID2 is matched by "id2", so only ID1 and ID3 are missing. The message names their files without
// the folder, in the client's order.
TEST(PlugInCheckListTest, CompareNamesEveryMissingFileOnce) {
    TZOLTClientPlugInCheckList Client;
    Client.AddToList(QStringLiteral("ID1"), QStringLiteral("/opt/kelva/KVCharts.kvp"));
    Client.AddToList(QStringLiteral("ID2"), QStringLiteral("/opt/kelva/KVSched.kvp"));
    Client.AddToList(QStringLiteral("ID3"), QStringLiteral("/opt/kelva/KVBilling.kvp"));
    TZOLTServerPlugInCheckList Server;
    Server.AddToList(QStringLiteral("id2"), QStringLiteral("ServerSched"));

    // Filled beforehand to show that Compare replaces the text, and empties it when nothing is
    // missing.
    QString Message = QStringLiteral("left over");
    EXPECT_FALSE(Server.Compare(Client, Message));
    EXPECT_EQ(Message, QStringLiteral("This client has one or more plug-ins loading that "
                                      "requires an equivalent plug-in that is missing on the "
                                      "server.\r\n\r\nClient plug-ins missing server plugins:\r\n"
                                      "KVCharts.kvp\r\nKVBilling.kvp"));

    Server.AddToList(QStringLiteral("ID1"), QStringLiteral("ServerCharts"));
    Server.AddToList(QStringLiteral("ID3"), QStringLiteral("ServerBilling"));
    EXPECT_TRUE(Server.Compare(Client, Message));
    EXPECT_EQ(Message, QString());
}

} // namespace
