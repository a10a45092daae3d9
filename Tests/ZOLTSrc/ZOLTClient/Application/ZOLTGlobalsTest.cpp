/*
 * Takes the process's globals through their life by hand, without an application run: created by
 * Make, filled by Initialize, used by logins and logouts, emptied by Finalize. The noting plug-ins
 * and hooks write to the shared Steps() list, and most order checks compare that list or the
 * captured log with a fixed sequence. The globals must be registered before Initialize, since the
 * login finds the plug-ins through the registered object, and unregistered before they are freed.
 * The last tests cover the timer pool, the navigation item list and the logging helpers.
 */
#include "ZOLTClientTestGlobals.h"
#include "ZOLTClientTestLog.h"

#include "uZOLTApp.h"
#include "uZOLTCodeSiteLib.h"
#include "uZOLTDLLManager.h"
#include "uZOLTGlobals.h"
#include "uZOLTNavItem.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTTimerPool.h"
#include "uZOLTUIHelper.h"

#include "qnResImageList.h"
#include "uZOLTMessageInclude.h"

#include "Log/CodeSite.h"

#include "RTL/SysUtils.h"

#include "ExceptionText.h"

#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// An interface the globals do not implement themselves, so a query for it can only be answered by
// a plug-in.
class ITestAnswer : public virtual IInterface {
public:
    KV_INTERFACE_ID("{5B0B8E0C-3C55-4C0D-9B57-6E1D8E7F2A11}")
    virtual QString Who() = 0;
};

// N appears in the answer, so a test can tell which of several plug-ins replied.
template <int N> class TAnsweringPlugIn : public TNotingPlugIn<N>, public ITestAnswer {
    KV_INTERFACES(TNotingPlugIn<N>, ITestAnswer)
public:
    QString Who() override { return QStringLiteral("PlugIn%1").arg(N); }
};

class ZOLTGlobalsTest : public ::testing::Test {
protected:
    void SetUp() override { Steps().clear(); }
    void TearDown() override {
        // Login exists only after Initialize got that far and is null again after Finalize. The
        // check therefore skips globals that never started, failed early or were already
        // finalised.
        if (FGlobals && FGlobals->Login)
            FGlobals->Finalize();
        // FGlobals is freed later, together with the fixture, so the registration has to end here
        // first.
        SetZOLTGlobals(nullptr);
    }
    // The process's globals, as Run makes them: the login reaches the plug-ins through them.
    TNotingGlobals &Make(QList<TZOLTGlobalsPlugInClass> Classes = {}) {
        // Ends the registration of the previous globals before the reset below frees them. A
        // reference returned by an earlier Make is invalid from then on.
        SetZOLTGlobals(nullptr);
        FGlobals.reset(CreateZOLTGlobals<TNotingGlobals>(nullptr, nullptr));
        // Set after creation but before Initialize, which is when the plug-ins are made from these
        // classes.
        FGlobals->PlugInClasses = Classes;
        SetZOLTGlobals(FGlobals.get());
        return *FGlobals;
    }
    std::unique_ptr<TNotingGlobals> FGlobals;
};

TEST_F(ZOLTGlobalsTest, CreateRunsTheLoggingHookFirstAndMakesTheBusAndTheImageMaster) {
    // The capture starts before Make, because the trace entry checked below is written during
    // creation.
    TLogCapture Log;
    TNotingGlobals &G = Make();
    EXPECT_EQ(Steps(), QStringList{QStringLiteral("OnInitCodeSite")});
    // The hook runs before the trace, so that it can set the logging client up first.
    EXPECT_EQ(Log.Entries().value(0), QStringLiteral("ENTER Create"));
    EXPECT_TRUE(G.MessageReceiverList);
    EXPECT_TRUE(G.FormatSettings);
    EXPECT_EQ(G.FindComponent(QStringLiteral("ResImageMasterZOLT")),
              static_cast<TComponent *>(G.ResImageMasterZOLT));
    // Created once: a second Create would make every component twice.
    EXPECT_EQ(RaisedMessage([&] { G.Create(); }),
              QStringLiteral("TZOLTGlobals.Create: already created"));
}

// The framework's own pictures, from its image master and, before there are globals, from its
// resources; the items that show them carry them.
TEST_F(ZOLTGlobalsTest, TheFrameworksImagesResolveAtTheirSizesAndTheirItemsCarryThem) {
    struct TCase {
        const char *Name;
        QSize Size;
        const char *ItemTypeID;
        const char *ItemID;
    };
    // The sizes are width by height. Each row ties one image to the item that must show it at the
    // same size.
    const TCase Cases[] = {
        {"ZOLTChangePasswordLarge", QSize(44, 41), ZOLTPlugInItemTypes::MainNavigator,
         "B1A88B0D86EB4107907A769394423709"},
        {"LogLarge", QSize(44, 41), ZOLTPlugInItemTypes::MainNavigator,
         "9C24A4B590DF4DAFB980118C347C4B38"},
        {"ConfigureSmall", QSize(16, 16), ZOLTPlugInItemTypes::MainMenuToolbar,
         "5283FD79070744AAA08E6003554AECF3"},
    };
    // No globals are registered during this first pass, so the images come from the resources; the
    // pass after Make repeats the sizes with the image master in place.
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.Name);
        const QString Name = QLatin1String(C.Name);
        EXPECT_EQ(ZOLTResImage(Name).size(), C.Size);
        TZOLTPlugInGroupList Groups(true);
        TZOLTPlugInItemList Items(true);
        ZOLTLibPlugIn()->GetItems(QLatin1String(C.ItemTypeID), Groups, Items, QString(), QString());
        const TZOLTPlugInItem *Item = Items.FindItem(QLatin1String(C.ItemID));
        // Stops the test here if the item is missing, since the next lines use the pointer.
        ASSERT_TRUE(Item);
        ASSERT_TRUE(Item->Bitmap);
        EXPECT_EQ(Item->Bitmap->size(), C.Size);
    }
    Make();
    for (const TCase &C : Cases)
        EXPECT_EQ(ZOLTResImage(QLatin1String(C.Name)).size(), C.Size) << C.Name;
    // An unknown name gives a null image, not an exception.
    EXPECT_TRUE(ZOLTResImage(QStringLiteral("NoSuchImage")).isNull());
}

TEST_F(ZOLTGlobalsTest, InitializeMakesTheCoreObjectsInTheirFixedOrder) {
    TNotingGlobals &G = Make(
        {ZOLTGlobalsPlugInClassOf<TNotingPlugIn<1>>, ZOLTGlobalsPlugInClassOf<TNotingPlugIn<2>>});
    G.Initialize();
    // Each plug-in is created and initialised before the next one is created, and all of that
    // comes after the login object and the database layer, so those exist by the time a plug-in
    // starts.
    EXPECT_EQ(Steps(), (QStringList{"OnInitCodeSite", "DoInitPlugInClassList", "OnNeedEncryption",
                                    "OnNeedPersistedConfig", "OnNeedPlugInManager", "OnNeedLogin",
                                    "OnInitDatabaseLayer", "Login.InitConfig", "PlugIn1.Create",
                                    "PlugIn1.Initialize", "PlugIn2.Create", "PlugIn2.Initialize"}));
    ASSERT_TRUE(G.PlugInManager);
    // No manager of the descendant's: the default one over the library manager.
    EXPECT_EQ(G.PlugInManager->DLLMgr(), G.DLLManager.get());
    // One callback although there are two plug-ins: the globals are the login's callback and pass
    // its events on.
    EXPECT_EQ(G.Login->CallbackCount(), 1);
    EXPECT_TRUE(G.Encryption && G.PersistedConfig() && G.Compression && G.TimerPool);
    EXPECT_FALSE(G.TabletMode);
    EXPECT_NE(G.AppInst, 0u);
    EXPECT_EQ(G.PlugInCount(), 2);
}

TEST_F(ZOLTGlobalsTest, ADescendantsPlugInManagerIsTakenOverTheLibraryManager) {
    TNotingGlobals &G = Make();
    TZOLTDLLManager *Given = nullptr;
    // The factory runs during Initialize, after the library manager was made, because the plug-in
    // manager is built on top of it.
    G.PlugInManagerFactory = [&](TZOLTDLLManager *DLLManager) {
        Given = DLLManager;
        return new TZOLTPlugInManager(DLLManager);
    };
    G.Initialize();
    EXPECT_TRUE(Steps().contains(QStringLiteral("OnNeedPlugInManager")));
    EXPECT_EQ(Given, G.DLLManager.get());
    EXPECT_EQ(G.PlugInManager->DLLMgr(), Given);
}

TEST_F(ZOLTGlobalsTest, NoEncryptionStopsStartUpBeforeTheLibraries) {
    TNotingGlobals &G = Make();
    G.GiveEncryption = false;
    EXPECT_EQ(MessageOf([&] { G.Initialize(); }),
              QStringLiteral("EAssertionFailed: Encryption cannot be nil"));
    // Encryption is asked for before these three are made, so a failure there leaves all of them
    // null. With no login, TearDown skips Finalize too.
    EXPECT_FALSE(G.DLLManager);
    EXPECT_FALSE(G.PlugInManager);
    EXPECT_FALSE(G.Login);
}

TEST_F(ZOLTGlobalsTest, InterfacesTheGlobalsLackAreAnsweredByTheFirstPlugInThatHasThem) {
    // Plug-in 1 lacks the interface while 2 and 3 both have it, so the answer "PlugIn2" shows that
    // the first match in list order wins.
    TNotingGlobals &G = Make({ZOLTGlobalsPlugInClassOf<TNotingPlugIn<1>>,
                              ZOLTGlobalsPlugInClassOf<TAnsweringPlugIn<2>>,
                              ZOLTGlobalsPlugInClassOf<TAnsweringPlugIn<3>>});
    TInterfacePtr<ITestAnswer> Answer;
    // Before the plug-ins exist nobody answers.
    EXPECT_FALSE(Supports(&G, Answer));
    G.Initialize();
    ASSERT_TRUE(Supports(&G, Answer));
    EXPECT_EQ(Answer->Who(), QStringLiteral("PlugIn2"));
    EXPECT_TRUE(Supports<IZOLTLoginCallback>(&G));

    // Starts out non-null, so the check below proves that a failed query clears the caller's
    // pointer.
    void *Obj = &G;
    EXPECT_EQ(G.QueryInterface(TGUID{"{6A1C2F0E-0000-4000-8000-000000000001}"}, &Obj),
              E_NOINTERFACE);
    EXPECT_EQ(Obj, nullptr);
}

TEST_F(ZOLTGlobalsTest, LoginsAndLogoutsReachEveryPlugInInListOrder) {
    TNotingGlobals &G = Make(
        {ZOLTGlobalsPlugInClassOf<TNotingPlugIn<1>>, ZOLTGlobalsPlugInClassOf<TNotingPlugIn<2>>});
    G.Initialize();
    // Drops the start-up steps, leaving only those of the login and the logout to compare.
    Steps().clear();
    G.Login->BeforeLogin();
    G.Login->GenericLogin();
    G.Login->LogOut(false);
    // Every plug-in gets one event before any gets the next, and a logout runs in the same list
    // order as a login, not in reverse.
    EXPECT_EQ(Steps(),
              (QStringList{"PlugIn1.BeforeLogin", "PlugIn2.BeforeLogin", "PlugIn1.AfterLogin",
                           "PlugIn2.AfterLogin", "PlugIn1.BeforeLogout", "PlugIn2.BeforeLogout",
                           "PlugIn1.AfterLogout", "PlugIn2.AfterLogout"}));
}

class ZOLTGlobalsFinalizeTest : public ZOLTGlobalsTest,
                                public ::testing::WithParamInterface<bool> {};

// Runs twice, with and without a login. The log is the same both times; only the steps differ, as
// the plug-ins hear of a logout only if someone was logged in.
TEST_P(ZOLTGlobalsFinalizeTest, LogsOutWhenLoggedInAndFreesInTheFixedOrder) {
    const bool LoggedIn = GetParam();
    TNotingGlobals &G = Make({ZOLTGlobalsPlugInClassOf<TNotingPlugIn<1>>});
    G.Initialize();
    if (LoggedIn)
        G.Login->GenericLogin();
    // Finalize names components still owned by the application in the log but does not free them,
    // so the test deletes this one itself afterwards.
    auto *LeftOver = new TComponent(&Application());
    LeftOver->SetName(QStringLiteral("frmLeftOver"));
    Steps().clear();
    {
        TLogCapture Log;
        G.Finalize();
        // The plug-in manager goes before the library manager it is built on, and the database
        // layer is released only after both.
        EXPECT_EQ(Log.Messages(),
                  (QStringList{"Free Login", "Free PlugInManager", "Free DLLManager",
                               "Application Components: frmLeftOver", "Begin OnFreeDatabaseLayer",
                               "End OnFreeDatabaseLayer", "Free TimerPool", "Free PersistedConfig",
                               "Set Encryption := nil", "Free Compression"}));
    }
    delete LeftOver;
    const QStringList Logout{"PlugIn1.BeforeLogout", "PlugIn1.AfterLogout", "OnFreeDatabaseLayer"};
    EXPECT_EQ(Steps(), LoggedIn ? Logout : QStringList{"OnFreeDatabaseLayer"});
    EXPECT_FALSE(G.Login || G.PlugInManager || G.DLLManager || G.TimerPool || G.PersistedConfig() ||
                 G.Encryption || G.Compression);
    // The plug-ins live until the globals go, and go without their Finalize.
    EXPECT_EQ(G.PlugInCount(), 1);
    // Done by hand so that the steps written while the globals are destroyed can still be checked;
    // TearDown then finds no globals to finalise.
    SetZOLTGlobals(nullptr);
    FGlobals.reset();
    EXPECT_FALSE(Steps().contains(QStringLiteral("PlugIn1.Finalize")));
}

INSTANTIATE_TEST_SUITE_P(LoggedInOrNot, ZOLTGlobalsFinalizeTest, ::testing::Bool());

// ---------------------------------------------------------------------------------------------
// UI helper

TEST_F(ZOLTGlobalsTest, TheUIHelperIsAGlobalsPlugInAskedThroughTheGlobals) {
    // With no globals registered, asking for the helper raises an exception instead of returning
    // null.
    SetZOLTGlobals(nullptr);
    EXPECT_EQ(
        MessageOf([] { ZOLTUIHelper(); }),
        QStringLiteral("EAssertionFailed: ZOLTGlobals does not support IZOLTGlobalsUIHelper"));

    TNotingGlobals &G = Make({ZOLTGlobalsPlugInClassOf<TZOLTUIHelper>});
    G.Initialize();
    TZOLTUIHelper *Helper = ZOLTUIHelper();
    // The helper handed out is the plug-in object itself, so changes made through it act on the
    // globals' own instance.
    ASSERT_EQ(Helper, static_cast<TZOLTUIHelper *>(G.PlugIns(0)));
    // The defaults of a fresh helper; the checks after the logout expect the same values again.
    EXPECT_TRUE(Helper->UseEnter() && Helper->VerifyCancel() && Helper->SoundOn());
    EXPECT_FALSE(Helper->Highlight() || Helper->AutoDecimal() || Helper->TrainingMode());
    EXPECT_EQ(Helper->HighlightBackground(), clHighlight);
    EXPECT_EQ(Helper->HighlightFont(), clHighlightText);

    // What the login read for a user is gone after the logout, whoever logs in next.
    G.Login->GenericLogin();
    // These values stand for one user's settings; each differs from its default, so a missed reset
    // would show.
    Helper->SetUseEnter(false);
    Helper->SetHighlight(true);
    Helper->SetHighlightBackground(clYellow);
    Helper->SetTrainingMode(true);
    G.Login->LogOut(false);
    EXPECT_TRUE(Helper->UseEnter());
    EXPECT_FALSE(Helper->Highlight() || Helper->TrainingMode());
    EXPECT_EQ(Helper->HighlightBackground(), clHighlight);

    // A helper that went with its globals is not handed out again.
    G.Finalize();
    // This frees the first globals and their helper, and G must not be used any more. The last
    // check fails if ZOLTUIHelper keeps a pointer from its earlier call.
    TNotingGlobals &Next = Make({ZOLTGlobalsPlugInClassOf<TZOLTUIHelper>});
    Next.Initialize();
    EXPECT_EQ(ZOLTUIHelper(), static_cast<TZOLTUIHelper *>(Next.PlugIns(0)));
}

// ---------------------------------------------------------------------------------------------
// Timer pool, navigation items, logging helpers

TEST(ZOLTTimerPool, OneTimeTimersFireOnceAndRepeatingOnesUntilRemoved) {
    TZOLTTimerPool Pool;
    int Once = 0;
    int Repeats = 0;
    const int OneShot = Pool.AddOneTime(1, [&](int) { ++Once; });
    // Declared before the call because the handler compares against it. Timers fire only once
    // events are processed, so the handle is assigned before the first call.
    int Repeating = -1;
    Repeating = Pool.Add(1, [&](int Handle) {
        EXPECT_EQ(Handle, Repeating);
        // A handler may remove its own timer.
        if (++Repeats == 3)
            Pool.Remove(Handle);
    });
    EXPECT_NE(OneShot, Repeating);
    EXPECT_EQ(Pool.Count(), 2);
    // Waiting processes events, which lets the timers fire. The count reaches 0 when the one-time
    // timer has fired and the repeating one has removed itself on its third call.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Pool.Count() == 0; }, 5000));
    // Twenty times the 1 ms interval, enough for a timer that is wrongly still alive to fire and
    // spoil the counts below.
    QTest::qWait(20);
    EXPECT_EQ(Once, 1);
    EXPECT_EQ(Repeats, 3);
    EXPECT_FALSE(Pool.IsActive(OneShot));

    // A removed timer never fires; unknown handles are ignored.
    int Late = 0;
    // Removed before any events are processed, so the timer has had no chance to fire.
    Pool.Remove(Pool.AddOneTime(1, [&](int) { ++Late; }));
    Pool.Remove(12345);
    QTest::qWait(20);
    EXPECT_EQ(Late, 0);
}

TEST_F(ZOLTGlobalsTest, APendingCallWaitsOnceInThePoolAndGoesWithItsOwner) {
    TNotingGlobals &G = Make();
    // Initialize has not run here, so the test supplies the pool itself.
    G.TimerPool = std::make_unique<TZOLTTimerPool>();
    int Calls = 0;
    auto Pending = std::make_unique<TZOLTPendingTimerCall>([&] { ++Calls; });
    // Five starts in a row leave one timer in the pool and lead to one call, not five.
    for (int I = 0; I < 5; ++I)
        Pending->Start(1);
    EXPECT_EQ(G.TimerPool->Count(), 1) << "a new start replaces the waiting call";
    // The handle falls below 0 once the call has been made, which marks it as no longer waiting.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Pending->Handle() < 0; }, 5000));
    QTest::qWait(20);
    EXPECT_EQ(Calls, 1);
    Pending->Start(1);
    Pending.reset();
    // Destroying the pending call takes its timer out of the pool, so the action cannot run after
    // its owner is gone.
    EXPECT_EQ(G.TimerPool->Count(), 0);
    QTest::qWait(20);
    EXPECT_EQ(Calls, 1);
    // Without a pool nothing is scheduled.
    G.TimerPool.reset();
    TZOLTPendingTimerCall Idle([&] { ++Calls; });
    Idle.Start(1);
    // Start without a pool is no error: the handle stays at -1 and the action is not called.
    EXPECT_EQ(Idle.Handle(), -1);
}

ZOLTNavItemInfo NavInfo(const char *ID, const char *Title) {
    ZOLTNavItemInfo Info;
    Info.ID = QString::fromLatin1(ID);
    Info.Title = QString::fromLatin1(Title);
    return Info;
}
// Both functions are static because the list works with the class itself; no object of it is
// created here.
struct TNavA : TZOLTNavItem {
    static ZOLTNavItemInfo GetInfo() { return NavInfo("A", "Alpha"); }
    static void Execute() {}
};
struct TNavB : TZOLTNavItem {
    static ZOLTNavItemInfo GetInfo() { return NavInfo("B", "Beta"); }
    static void Execute() {}
};

TEST(ZOLTNavItemClassList, HoldsTheClassesOfLoadedUnitsInRegistrationOrder) {
    // Other units of the test program may have registered classes already, so counts and indexes
    // are taken relative to this number.
    const int Before = ZOLTNavItemClassList().Count();
    {
        // A registrar adds its class when constructed and takes it out when destroyed, so the
        // inner block plays the part of a loaded unit.
        TZOLTNavItemRegistrar A(ZOLTNavItemClassOf<TNavA>());
        TZOLTNavItemRegistrar B(ZOLTNavItemClassOf<TNavB>());
        ZOLTNavItemClassList().Add(ZOLTNavItemClassOf<TNavA>());
        // Two and not three: adding a class that is already listed changes nothing.
        ASSERT_EQ(ZOLTNavItemClassList().Count(), Before + 2);
        EXPECT_EQ(ZOLTNavItemClassList().Items(Before)->GetInfo().Title, QStringLiteral("Alpha"));
        EXPECT_EQ(ZOLTNavItemClassList().Items(Before + 1)->GetInfo().ID, QStringLiteral("B"));
    }
    // A unit that is unloaded takes its classes with it.
    EXPECT_EQ(ZOLTNavItemClassList().Count(), Before);
}

TEST(ZOLTCodeSiteLib, CopiesTheCategoryLookAndSendsWholeStatusBlocks) {
    TCodeSiteLogger Source(QStringLiteral("Update"));
    Source.SetCategoryColor(0xC5FFC1);
    Source.SetCategoryFontColor(0x102030);
    TCodeSiteLogger Target(QStringLiteral("Other"));
    ZOLTCodeSiteLib::CopyCodeSiteToCodeSiteEx(Source, Target);
    // The category name is copied along with both colours, replacing the target's own "Other".
    EXPECT_EQ(Target.Category(), QStringLiteral("Update"));
    EXPECT_EQ(Target.CategoryColor(), 0xC5FFC1);
    EXPECT_EQ(Target.CategoryFontColor(), 0x102030);

    TLogCapture Log;
    // Sent twice to show that each call writes a complete block, with its own separator at the
    // start.
    ZOLTCodeSiteLib::SendAppStatusInfo(CodeSite());
    ZOLTCodeSiteLib::SendAppStatusInfo(CodeSite());
    QStringList Kinds;
    // Taken by value because the entry is cut down below; the captured log itself stays unchanged.
    for (QString Entry : Log.Entries()) {
        // The text after "SEP " is dropped, so only the presence and place of the separator count.
        if (Entry.startsWith(QLatin1String("SEP ")))
            Entry = QStringLiteral("SEP");
        // Cuts a number in brackets off the end, so that "LIST Heap Status (5)" becomes "LIST Heap
        // Status" and the comparison does not depend on the number.
        Kinds << Entry.remove(QRegularExpression(QStringLiteral(" \\(\\d+\\)$")));
    }
    const QStringList Block{"SEP", "LIST System Info", "LIST Version Info", "LIST Memory Status",
                            "LIST Heap Status"};
    EXPECT_EQ(Kinds, Block + Block);
    // Looks only for the line and not for its value, since memory use differs from run to run.
    EXPECT_FALSE(ZOLTCodeSiteLib::MemoryStatus().filter(QStringLiteral("VmRSS = ")).isEmpty());
    EXPECT_FALSE(ZOLTCodeSiteLib::VersionInfo().filter(QStringLiteral("FileVersion = ")).isEmpty());
}

} // namespace
