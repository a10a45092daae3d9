/*
 * Checks the logging setup, the data-log type lists and the profiler. The settings tests fill an
 * in-memory data list with the logging items, change a few, apply the list, and then look at the
 * destination and the registered loggers for the effect. The logger manager, its loggers and the
 * master type list live as long as the process, so whatever a test alters there has to be put
 * back, by the fixture or by the test itself. The type-list tests look codes up by ID and show
 * that a second set of the same codes is refused.
 */
#include "ZOLT.Profiler.Lib.h"
#include "uZOLTCodeSiteLoggerAutomatedTest.h"
#include "uZOLTCodeSiteLoggerEvents.h"
#include "uZOLTCodeSiteManager.h"
#include "uZOLTCodeSitePersistedConfig.h"
#include "uZOLTDataList.h"
#include "uZOLTDataLogTypes.h"
#include "uZOLTDataLogTypesCommon.h"

#include "Log/CodeSite.h"

#include "RTL/SysUtils.h"

#include "ExceptionText.h"
#include "TestFiles.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace {

// A data list kept in memory only: what the logging settings need of a storage.
class TMemoryDataList : public TZOLTDataList {
public:
    TMemoryDataList()
        : TZOLTDataList(QStringLiteral("Logging")) {}
    // Encryption is the identity in both directions, so a value reads back just as it was set.
    QString OnEncryptString(const QString &Value, const TZOLTDataListItem &) override {
        return Value;
    }
    QString OnDecryptString(const QString &Value, const TZOLTDataListItem &) override {
        return Value;
    }
    // The item is tied to this list and gets its name and data type before it is handed over; the
    // caller owns it.
    std::unique_ptr<TZOLTDataListItem> NeedNewItem(const QString &ItemName,
                                                   TZOLTDataListItemDataType DataType) override {
        auto Item = std::make_unique<TZOLTDataListItem>(this);
        Item->ItemName = ItemName;
        Item->DataType = DataType;
        return Item;
    }
    // Nothing is ever stored, so reading means going back to the defaults, and settings last only
    // as long as the list.
    void ReadConfigFromStorage() override { ResetToDefaults(); }
    void WriteConfigToStorage() override {}
};

// The process's logging state is shared: each test leaves it as the program starts.
class CodeSiteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A new destination for each test, so no file or viewer setting carries over from the one
        // before. It has to be in place before ApplyConfig runs, which raises without one.
        FDestination = std::make_shared<TCodeSiteDestination>();
        CodeSiteManager().SetDefaultDestination(FDestination);
        // Creates the items that the tests look up by name, each with its default value.
        ZOLTCodeSitePersistedConfig::InitDataList(FList);
    }
    // ApplyConfig can disable the whole manager and give the loggers another host and port. Both
    // outlast the fixture, so logging is enabled again and the loggers are reconnected with no
    // host or port passed.
    void TearDown() override {
        CodeSiteManager().SetDefaultDestination(nullptr);
        CodeSiteManager().SetEnabled(true);
        ZOLTCodeSiteManager().ConnectUsingTcp();
    }
    void Set(QLatin1StringView Name, const QString &Value) { FList.LookUp(Name)->SetValue(Value); }

    // Held jointly with the manager: the tests inspect the very object that ApplyConfig
    // configures.
    std::shared_ptr<TCodeSiteDestination> FDestination;
    TMemoryDataList FList;
    const TZOLTConfigCodeSiteConsts &FConsts = ZOLTCodeSitePersistedConfig::Consts();
};

// ---------------------------------------------------------------------------------------------
// Manager and named loggers

TEST(ZOLTCodeSiteManager, HoldsTheDefaultEventsAndAutomatedTestLoggers) {
    TZOLTCodeSiteManager &Manager = ZOLTCodeSiteManager();
    // Only the default logger has a fixed place. The other two may be anywhere after it; an
    // unregistered logger would give -1 and fail the check.
    EXPECT_EQ(Manager.IndexOf(&CodeSite()), 0);
    EXPECT_GE(Manager.IndexOf(&ZOLTCodeSiteLoggerEvents()), 1);
    EXPECT_GE(Manager.IndexOf(&ZOLTCodeSiteLoggerAutomatedTest()), 1);
    EXPECT_EQ(ZOLTCodeSiteLoggerEvents().Category(), QStringLiteral("Events"));
    EXPECT_EQ(ZOLTCodeSiteLoggerAutomatedTest().Category(), QStringLiteral("Automated Test"));
}

TEST(ZOLTCodeSiteManager, CategoryColoursReachEveryLoggerAndLaterOnes) {
    TZOLTCodeSiteManager &Manager = ZOLTCodeSiteManager();
    // This test runs without the fixture, so it saves the shared colours and restores them itself.
    const TColor SavedColor = Manager.CategoryColor(), SavedFont = Manager.CategoryFontColor();
    Manager.SetCategoryColor(0x00C1FFC5);
    Manager.SetCategoryFontColor(0x00000080);
    TCodeSiteLogger Later(QStringLiteral("Update"));
    // Later picks its own colour first, to show that Add() overwrites it with the manager's.
    Later.SetCategoryColor(0x00FFFFFF);
    const int Index = Manager.Add(&Later);

    EXPECT_EQ(Manager.Items(Index), &Later);
    for (TCodeSiteLogger *Each : {&CodeSite(), &ZOLTCodeSiteLoggerEvents(), &Later}) {
        EXPECT_EQ(Each->CategoryColor(), 0x00C1FFC5) << Each->Category().toStdString();
        EXPECT_EQ(Each->CategoryFontColor(), 0x00000080) << Each->Category().toStdString();
    }
    // The manager holds the address of a local logger, so it must be removed before the function
    // returns.
    Manager.Remove(&Later);
    EXPECT_EQ(Manager.IndexOf(&Later), -1);
    Manager.SetCategoryColor(SavedColor);
    Manager.SetCategoryFontColor(SavedFont);
}

// ---------------------------------------------------------------------------------------------
// Logging settings

TEST_F(CodeSiteConfigTest, InitDataListAddsTheFiveItemsWithDefaultsInOrder) {
    EXPECT_EQ(FConsts.ConfigName, QLatin1StringView("Logging"));
    // Stops the test on a wrong count, because the loop below indexes all five items.
    ASSERT_EQ(FList.Count(), 5);
    const QStringList Names{"FileLog", "FileLogFileName", "LiveLog", "TCPHost", "TCPPort"};
    for (int I = 0; I < 5; ++I)
        EXPECT_EQ(FList.Items(I)->ItemName, Names[I]);
    EXPECT_FALSE(FList.LookUp(FConsts.FileLog)->AsBoolean());
    EXPECT_EQ(FList.LookUp(FConsts.FileLogFileName)->AsString(), QString());
    EXPECT_FALSE(FList.LookUp(FConsts.LiveLog)->AsBoolean());
    EXPECT_EQ(FList.LookUp(FConsts.TCPHost)->AsString(), QStringLiteral("localhost"));
    EXPECT_EQ(FList.LookUp(FConsts.TCPPort)->AsInteger(), 3434);
    EXPECT_EQ(FList.LookUp(FConsts.TCPPort)->DataType, TZOLTDataListItemDataType::idtInteger);
}

TEST_F(CodeSiteConfigTest, BothDestinationsOffLeavesLoggingDisabled) {
    // The list is applied untouched, with FileLog and LiveLog both false. That switches off the
    // manager as a whole, and the default logger reports itself inactive too.
    ZOLTCodeSitePersistedConfig::ApplyConfig(FList);
    EXPECT_FALSE(CodeSiteManager().Enabled());
    EXPECT_FALSE(FDestination->Active());
    EXPECT_FALSE(CodeSite().IsActive());
}

TEST_F(CodeSiteConfigTest, LiveLogPointsEveryRegisteredLoggerAtThePort) {
    FList.LookUp(FConsts.LiveLog)->SetAsBoolean(true);
    // One above the default of 3434, so the checks cannot pass on a port that was never applied.
    FList.LookUp(FConsts.TCPPort)->SetAsInteger(3435);
    Set(FConsts.TCPHost, QStringLiteral("127.0.0.1"));
    ZOLTCodeSitePersistedConfig::ApplyConfig(FList);

    EXPECT_TRUE(CodeSiteManager().Enabled());
    EXPECT_TRUE(FDestination->ViewerActive());
    EXPECT_FALSE(FDestination->LogFile().Active);
    TZOLTCodeSiteManager &Manager = ZOLTCodeSiteManager();
    // Host and port are kept by each logger rather than by the destination, so every registered
    // one is checked.
    for (int I = 0; I < Manager.Count(); ++I) {
        EXPECT_EQ(Manager.Items(I)->TcpPort(), 3435) << Manager.Items(I)->Category().toStdString();
        EXPECT_EQ(Manager.Items(I)->TcpHost(), QStringLiteral("127.0.0.1"));
    }
    EXPECT_EQ(ZOLTCodeSiteLoggerEvents().TcpPort(), 3435);
}

TEST_F(CodeSiteConfigTest, FileLogWritesOneCappedFileADayWhereTheSettingSays) {
    QTemporaryDir Dir;
    FList.LookUp(FConsts.FileLog)->SetAsBoolean(true);
    // The setting is a full path, which ApplyConfig splits into a folder and a file name. The logs
    // folder does not exist yet; it has to be created before the message can be written.
    Set(FConsts.FileLogFileName, Dir.path() + QStringLiteral("/logs/Kelva.log"));
    ZOLTCodeSitePersistedConfig::ApplyConfig(FList);

    EXPECT_TRUE(CodeSiteManager().Enabled());
    EXPECT_FALSE(FDestination->ViewerActive());
    const TCodeSiteLogFileOptions Options = FDestination->LogFile();
    EXPECT_TRUE(Options.Active);
    EXPECT_EQ(Options.FilePath, Dir.path() + QStringLiteral("/logs"));
    EXPECT_EQ(Options.FileName, QStringLiteral("Kelva.log"));
    EXPECT_TRUE(Options.NewFilePerDate);
    EXPECT_EQ(Options.MaxSize, 102400);
    EXPECT_EQ(Options.MaxParts, 0);

    ZOLTCodeSiteLoggerEvents().Send(QStringLiteral("Message sent"));
    const QString Today = QDate::currentDate().toString(u"yyyyMMdd");
    // The date goes between the base name and the extension, as in Kelva-20240131.log. The line
    // ends with category, message type and text, parted by tabs.
    EXPECT_TRUE(ReadFile(Dir.path() + "/logs/Kelva-" + Today + ".log")
                    .contains("\tEvents\tMSG\tMessage sent\n"));
}

TEST_F(CodeSiteConfigTest, ARelativeFileNameGoesToTheUsersLogFolder) {
    QTemporaryDir Dir;
    // On Linux the user's data folder follows XDG_DATA_HOME, so the log path falls inside the
    // temporary folder and not in the real home.
    ScopedEnv Data("XDG_DATA_HOME", QFile::encodeName(Dir.path()));
    const QString Today = QDate::currentDate().toString(u"yyyyMMdd");
    FList.LookUp(FConsts.FileLog)->SetAsBoolean(true);
    Set(FConsts.FileLogFileName, QStringLiteral("Kelva.log"));
    ZOLTCodeSitePersistedConfig::ApplyConfig(FList);
    EXPECT_EQ(FDestination->LogFileFullName(), Dir.path() + "/Kelva/Logs/Kelva-" + Today + ".log");

    // A folder in a relative name is kept below the log folder. Applying the list again replaces
    // the earlier path.
    Set(FConsts.FileLogFileName, QStringLiteral("sub/Kelva.log"));
    ZOLTCodeSitePersistedConfig::ApplyConfig(FList);
    EXPECT_EQ(FDestination->LogFileFullName(),
              Dir.path() + "/Kelva/Logs/sub/Kelva-" + Today + ".log");
}

TEST_F(CodeSiteConfigTest, BadSettingsGiveClearErrorsOrTheDefaultPort) {
    FList.LookUp(FConsts.LiveLog)->SetAsBoolean(true);
    // Ports end at 65535. A number beyond that raises nothing; the loggers get 3434 instead.
    FList.LookUp(FConsts.TCPPort)->SetAsInteger(70000);
    ZOLTCodeSitePersistedConfig::ApplyConfig(FList);
    EXPECT_EQ(ZOLTCodeSiteLoggerEvents().TcpPort(), 3434);

    CodeSiteManager().SetDefaultDestination(nullptr);
    EXPECT_EQ(MessageOf([&] { ZOLTCodeSitePersistedConfig::ApplyConfig(FList); }),
              QStringLiteral(
                  "EAssertionFailed: CodeSiteManager.DefaultDestination object needs to be set!"));

    // With the destination back, the incomplete list is the only thing left to complain about.
    CodeSiteManager().SetDefaultDestination(FDestination);
    TMemoryDataList Partial;
    // Only the first of the five items is there, so the error names the second.
    Partial.AddConfigItem(QStringLiteral("FileLog"), true);
    EXPECT_EQ(MessageOf([&] { ZOLTCodeSitePersistedConfig::ApplyConfig(Partial); }),
              QStringLiteral("Exception: ZOLTCodeSitePersistedConfig.ApplyConfig: Data list is "
                             "missing item 'FileLogFileName'"));
    // Nothing was changed by the refused list.
    EXPECT_TRUE(CodeSiteManager().Enabled());
    // Still on from the first ApplyConfig above. The items are therefore looked up before any
    // setting takes effect, and a refused list cannot leave logging half configured.
    EXPECT_TRUE(FDestination->ViewerActive());
}

// ---------------------------------------------------------------------------------------------
// Data-log types

TEST(ZOLTDataLogTypesCommon, ListsHoldTheirCodesAndCaptions) {
    const TZOLTDataLogTypesCommon &Types = ZOLTDataLogTypesCommon();
    struct TCase {
        const TZOLTConstListStr *List;
        int Count;
        const char *ID;
        const char *Name;
    };
    // Each row gives a list, its full size and one of its entries, so adding a code to a list
    // means raising its count here.
    const TCase Cases[] = {
        {Types.User.get(), 8, "EMERGENCYACCESSDISABLED", "Emergency Access Disabled"},
        {Types.Data.get(), 4, "VIEWED", "Viewed"},
        {Types.Report.get(), 1, "REPORTGEN", "Report Generated"},
        {Types.Server.get(), 3, "UPDATESTARTED", "Update Started"},
        {Types.Administrative.get(), 1, "IMPORTED", "Imported Data"},
        {Types.Legacy.get(), 1, "LEGACYOTHER", "Old Log Format - Other"},
    };
    for (const TCase &Case : Cases) {
        EXPECT_EQ(Case.List->Count(), Case.Count) << Case.ID;
        EXPECT_EQ(Case.List->GetItemName(Case.ID), QString::fromUtf8(Case.Name));
    }
    // The same entries can be reached as named members, without a lookup by ID.
    EXPECT_EQ(Types.User->Login->ID, QStringLiteral("LOGIN"));
    EXPECT_EQ(Types.User->WrongPassword->Name, QStringLiteral("Wrong Password"));
}

TEST(ZOLTDataLogTypesCommon, UserTypesAloneAreCopiedIntoTheMasterList) {
    // Called for its side effect: building the set fills the master list, so this test does not
    // rely on another having run first.
    ZOLTDataLogTypesCommon();
    const TZOLTConstListStr &Master = ZOLTDataLogTypesMasterList();
    EXPECT_EQ(Master.GetItemName(QStringLiteral("LOGIN")), QStringLiteral("Login"));
    // Together with LOGIN these seven make up the eight user types counted in the test above.
    for (const char *ID : {"LOGOUT", "INVALIDUSER", "WRONGPASSWORD", "VERIFIEDPASSWORD",
                           "CHANGEDPASSWORD", "EMERGENCYACCESSENABLED", "EMERGENCYACCESSDISABLED"})
        EXPECT_GE(Master.GetItemIndexByID(ID), 0) << ID;
    EXPECT_EQ(Master.GetItemIndexByID(QStringLiteral("ADDED")), -1);

    // A second set would copy the same codes again.
    const int Before = Master.Count();
    // The constructor raises on LOGIN, the first code it copies, so no entry is added and the
    // count stays the same.
    EXPECT_EQ(MessageOf([] { TZOLTDataLogTypesCommon Second; }),
              QStringLiteral("Exception: TZOLTConstListStr: Const item already used (ID:LOGIN, "
                             "Name:Login)"));
    EXPECT_EQ(Master.Count(), Before);
}

// ---------------------------------------------------------------------------------------------
// Profiler

TEST(ZOLTProfilerLib, MeasuresInMillisecondsOrSeconds) {
    // sleep_for waits at least the time given but may take longer, so the checks set only lower
    // limits on the time itself.
    const auto Nap = [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); };
    const double Ms = ZOLTProfilerLib::Profile(Nap, TProfilerOutputUnits::pouMillisecs);
    const double Secs = ZOLTProfilerLib::Profile(Nap, TProfilerOutputUnits::pouSeconds);
    EXPECT_GE(Ms, 20.0);
    EXPECT_GE(Secs, 0.020);
    // A nap of 20 ms gives about 0.020 against a limit of 0.2. Had both results been in
    // milliseconds, 20 would be compared with 0.2 and fail.
    EXPECT_LT(Secs, Ms / 100); // seconds, not milliseconds

    bool Ran = false;
    EXPECT_EQ(
        MessageOf([&] { ZOLTProfilerLib::Profile([&] { Ran = true; }, TProfilerOutputUnits(7)); }),
        QStringLiteral("Exception: Unknown output "));
    // The unit is looked at only after the work has run, so an unknown one raises too late to
    // prevent it.
    EXPECT_TRUE(Ran);
}

} // namespace
