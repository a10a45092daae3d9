// The whole life of a client with the test modules: start-up, the modules loaded on the first
// item request, items used inside the message loop, and the shut-down that lets them go.
#include "PlugInTestSupport.h"
#include "ZOLTAppTestSupport.h"
#include "ZOLTClientTestLog.h"

#include "uZOLTLib.h"
#include "uZOLTModuleList.h"
#include "uZOLTPlugInManager.h"

#include "UI/Guard.h"

#include "UiTestSupport.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString TestType = QString::fromLatin1(KVTestPlugIns::ItemType);

// The first log message that starts with Prefix and ends with Suffix; -1 when none does.
int FindMessage(const QStringList &Messages, const QString &Prefix, const QString &Suffix) {
    for (int I = 0; I < Messages.size(); ++I)
        if (Messages[I].startsWith(Prefix) && Messages[I].endsWith(Suffix))
            return I;
    return -1;
}

class ZOLTAppRunModulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Steps().clear();
        ASSERT_TRUE(FDir.isValid());
        // The program folder of this run: the two modules (one with its extension in capitals),
        // a text file and a shared object without the entry, all named as modules. The empty
        // module list is filled from it.
        const QString Folder = FDir.path() + QLatin1Char('/');
        FFileA = KVTestPlugIns::CopyPlugIn(KVTestPlugIns::PlugInAFile(), Folder,
                                           QStringLiteral("TestA.kvp"));
        FFileB = KVTestPlugIns::CopyPlugIn(KVTestPlugIns::PlugInBFile(), Folder,
                                           QStringLiteral("TestB.KVP"));
        FNoEntry = KVTestPlugIns::CopyPlugIn(KVTestPlugIns::NoEntryFile(), Folder,
                                             QStringLiteral("NoEntry.kvp"));
        KVTestPlugIns::WriteTextPlugIn(Folder, QStringLiteral("Broken.kvp"));

        FApp.SetUpGlobals = [this, Folder](TNotingGlobals &G) {
            G.PlugInManagerFactory = [this, Folder](TZOLTDLLManager *DLLManager) {
                auto *Manager = new TZOLTPlugInManager(DLLManager);
                ZOLTPlugInLib::OfferPlugInFiles(*Manager, ZOLTLib::GetModuleFileName(nullptr),
                                                Folder, FModuleList);
                return Manager;
            };
            // The last hook before the login loads the plug-ins' permissions and settings.
            G.OnInitDatabase = [this] {
                FLoadedBeforeLogin =
                    KVTestPlugIns::IsLoaded(FFileA) || KVTestPlugIns::IsLoaded(FFileB);
            };
        };
    }
    void TearDown() override {
        Application().SetMainForm(nullptr);
        Application().DestroyOwnedComponents();
    }

    QTemporaryDir FDir;
    QString FFileA, FFileB, FNoEntry;
    TZOLTModuleListMemory FModuleList;
    TTestApp FApp;
    bool FLoadedBeforeLogin = true;
};

TEST_F(ZOLTAppRunModulesTest, StartsLoadsTheModulesOnFirstRequestAndLetsThemGoBeforeFinalize) {
    auto *MainForm = new TTestMainForm(&Application(), QStringLiteral("frmMain"));
    Application().SetMainForm(MainForm);
    TLogCapture Log;
    TCaughtExceptions Caught;

    QStringList Indexes;
    QStringList Files;
    int Executed = 0;
    FApp.InLoop = [&] {
        TZOLTPlugInManager &Manager = *ZOLTGlobals()->PlugInManager;
        EXPECT_TRUE(KVTestPlugIns::IsLoaded(FFileA));
        EXPECT_TRUE(KVTestPlugIns::IsLoaded(FFileB));
        TZOLTPlugInGroupList Groups(false);
        TZOLTPlugInItemList Items(false);
        Manager.LoadItems(TestType, Groups, Items);
        for (int I = 0; I < Items.Count(); ++I) {
            Indexes << Items.Items(I)->Index;
            Files << QFileInfo(Items.Items(I)->PlugInFileName).fileName();
        }
        // Executing an item runs its factory's object in its own file.
        Manager.ExecuteItem(*Items.FindItem(QStringLiteral("B1")), QStringLiteral("from test"));
        {
            const auto Probe = TInterfacePtr<ITestPlugInProbe>::Query(
                Manager.CreateInstance(TestType, QStringLiteral("B1")));
            Executed = Probe ? Probe->ExecuteCount() : -1;
        }
        MainForm->close();
    };
    FApp.Run();

    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(FLoadedBeforeLogin);
    // The program's own item and both modules', by their order.
    EXPECT_EQ(Indexes, (QStringList{"B2", "A1", "P1", "B1", "A2"}));
    const QString Program = QFileInfo(ZOLTLib::GetModuleFileName(nullptr)).fileName();
    EXPECT_EQ(Files, (QStringList{"TestB.KVP", "TestA.kvp", Program, "TestB.KVP", "TestA.kvp"}));
    EXPECT_EQ(Executed, 1);
    // The empty module list was filled from the folder and stored.
    QStringList Stored = FModuleList.Stored;
    Stored.sort();
    EXPECT_EQ(Stored, (QStringList{"Broken.kvp", "NoEntry.kvp", "TestA.kvp", "TestB.KVP"}));

    const QStringList Messages = Log.Messages();
    const auto Dump = Messages.join(QLatin1Char('|')).toStdString();
    QStringList Expected{"Calling InitDatabase", "Calling FreeSplash"};
    Expected << ShutDownMessages();
    EXPECT_TRUE(InOrder(Messages, Expected)) << Dump;
    EXPECT_GE(
        FindMessage(Messages, FNoEntry, QStringLiteral(" does not have GetZOLTPlugInInterface")), 0)
        << Dump;

    // Both modules go after their keep-loaded references are dropped, in the message pass
    // that follows, before the globals finalise.
    const int Release = int(
        Messages.indexOf(QStringLiteral("Calling ZOLTGlobals.PlugInManager.ReleaseKeepLoaded")));
    const int Pass2 = int(Messages.indexOf(QStringLiteral("Calling Application.ProcessMessage 2")));
    const int FreeLogin = int(Messages.indexOf(QStringLiteral("Free Login")));
    for (const QString &File : {FFileA, FFileB}) {
        const int Freed = FindMessage(Messages, QStringLiteral("FreeDLL: "), File);
        EXPECT_TRUE(Release < Pass2 && Pass2 < Freed && Freed < FreeLogin)
            << File.toStdString() << " " << Dump;
        EXPECT_FALSE(KVTestPlugIns::IsLoaded(File));
    }
    const QStringList Entries = Log.Entries();
    EXPECT_TRUE(Entries.contains(QStringLiteral("VALUE Executed test item of B = from test")));
    EXPECT_TRUE(Entries.filter(QStringLiteral("DLL not unloaded")).isEmpty())
        << Entries.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(InOrder(Entries, {"MSG Calling Application.ProcessMessage 2", "ENTER Finalize"}));
    EXPECT_EQ(ZOLTGlobals(), nullptr);
}

} // namespace
