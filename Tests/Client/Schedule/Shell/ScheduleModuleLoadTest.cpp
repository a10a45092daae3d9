// The real module file, loaded, asked and unloaded in this process as the host does it: a
// process without the client's globals, as a server or a tool would load it.
#include "LoadedModule.h"
#include "ZOLTClientTestLog.h"
#include "ZOLTEditorTestSupport.h"

#include "uCentralInclude.h"
#include "uTaskInclude.h"
#include "uZOLTClientAndServerPlugInCheckList.h"
#include "uZOLTConstHelper.h"
#include "uZOLTDataIDs.h"
#include "uZOLTEditorBase.h"
#include "uZOLTPermissions.h"
#include "uZOLTPlugInCheckList.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTSearchInclude.h"

#include "RO/Registry.h"
#include "RTL/Interfaces.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

namespace T = ZOLTPlugInItemTypes;

// KV_SCHED_MODULE has to expand to a string literal, since it initialises a char array. The same
// path is used for loading, for the file check and for asking whether the module is in the
// process.
constexpr char ModulePath[] = KV_SCHED_MODULE;
// Footprint looks this ID up in the client-and-server check list to see whether the module's entry
// is there.
constexpr char CheckListID[] = "EB3F6D522DDD44DCAD4B29A9C3148DCB";

bool ModuleIsLoaded() {
    return TLoadedModule::IsLoaded(ModulePath);
}

// Binds the general loader to this module's path. A local of this type keeps the module loaded for
// its scope, so where it is declared decides when the unloading happens.
class TLoadedSchedule : public TLoadedModule {
public:
    TLoadedSchedule()
        : TLoadedModule(ModulePath) {}
};

// What one load leaves in the framework's lists, each as a count.
struct TFootprint {
    // Footprint and the expected values fill these by position, so a new or moved field must be
    // changed in all of those brace lists. The two permission fields and Contract are counted, so
    // a double registration would show as 2. The two data ID fields and CheckList come from
    // yes-or-no lookups and can only be 0 or 1.
    int Appointments, NumberOfAppointments, DataIDRecalls, DataIDNumberOfAppointments, Editors,
        Managers, CheckList, Contract, Items;
    bool operator==(const TFootprint &) const = default;
};

// Only Items needs the module itself; the other fields are read from the framework's own lists.
// That is why it can be called with null before a load and after an unload, where Items then stays
// 0.
TFootprint Footprint(const TLoadedModule *Module) {
    int Items = 0;
    if (Module && Module->Intf()) {
        for (const char *Type : {T::MainNavigator, T::MainMenuToolbar, T::QuickNav, T::Reports,
                                 T::CentralTabs, T::CentralToolbarAlerts, T::TaskActions,
                                 T::ConfigPanels, "2A9A366CA480468CAD622E40AFAC44FD"}) {
            // A fresh answer for each type keeps the counts apart. Asking all types into one
            // answer would add the earlier items again on each pass.
            TLoadedSchedule::TAnswer Answer;
            Module->Ask(Type, Answer);
            Items += Answer.Items.Count();
        }
    }
    int Editors = 0;
    // Each data ID that resolves to a class adds 1, so the six IDs give 6 at most, and a lower
    // number means that at least one is not registered.
    for (const char *DataID : {"Appointment Types", "Scheduler Events", "APPOINTMENTSLOT",
                               "APPOINTMENTRESOURCE", "Exam Rooms", "Recalls"})
        Editors += ZOLTEditors()->FindEditorClass(QLatin1String(DataID)) != nullptr;
    int Managers = 0;
    for (const char *DataID : {"Appointment Types", "Appointments"})
        Managers += ZOLTManagers()->FindManagerClass(QLatin1String(DataID)) != nullptr;
    return {MasterPermissionCount(QStringLiteral("Appointments")),
            MasterPermissionCount(QStringLiteral("Number of Appointments")),
            ZOLTDataIDsMasterList().GetItemIndexByID(QStringLiteral("Recalls")) >= 0,
            ZOLTDataIDsMasterList().GetItemIndexByID(QStringLiteral("Number of Appointments")) >= 0,
            Editors,
            Managers,
            ZOLTClientAndServerPlugInCheckList().IsInList(QLatin1String(CheckListID)),
            ContractClassCount(QStringLiteral("TScheduledItemRO")),
            Items};
}

} // namespace

TEST(ScheduleModuleLoad, LoadedUnloadedAndLoadedAgainRegistersEverythingOnceAndFreesItAll) {
    ASSERT_TRUE(QFile::exists(QLatin1String(ModulePath)));
    // The counts mean something only from a process where the module is not yet loaded; after an
    // earlier load that still holds, the all-zero baseline below could not be trusted.
    ASSERT_FALSE(ModuleIsLoaded());
    EXPECT_EQ(Footprint(nullptr), (TFootprint{0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The capture has to start before the first load, because the "built" entries are written
    // while the module loads.
    TLogCapture Log;
    // The expected footprint in field order: one permission entry for each of the two names, the
    // Recalls data ID but none for Number of Appointments, 6 editors, 2 managers, one check list
    // entry, one contract class and 23 items over the nine types.
    CheckLoadedTwice(ModulePath, Footprint, TFootprint{1, 1, 1, 0, 6, 2, 1, 1, 23});
    const QStringList Built = LoggedClasses(Log.Entries(), QStringLiteral("Schedule object built"));
    const QStringList Freed = LoggedClasses(Log.Entries(), QStringLiteral("Schedule object freed"));
    // Each object once a load; no list of scheduler windows without the client's globals.
    const QStringList Twice{"TScheduleGlobals", "TLogConstsSchedule", "TScheduleGlobals",
                            "TLogConstsSchedule"};
    EXPECT_EQ(Built, Twice);
    // Within one load the objects are freed in the reverse of the order they were built:
    // TScheduleGlobals comes first and goes last.
    EXPECT_EQ(Freed, (QStringList{"TLogConstsSchedule", "TScheduleGlobals", "TLogConstsSchedule",
                                  "TScheduleGlobals"}));
}

// The module's groups by the host's list: each asked-for type with the list it gets.
TEST(ScheduleModuleLoad, GroupsAreAddedOnlyWhereTheHostsListLacksThem) {
    TLoadedSchedule Module;
    ASSERT_TRUE(Module.Intf());
    {
        SCOPED_TRACE("the navigator twice with one list: Libraries and Scheduling once");
        TLoadedSchedule::TAnswer Answer;
        Module.Ask(T::MainNavigator, Answer);
        Module.Ask(T::MainNavigator, Answer);
        // GroupTitles writes the title, a slash and the OrderID. The assertion stops the test on
        // an empty list, so that Items(0) below is only reached when there is a group.
        ASSERT_EQ(GroupTitles(Answer.Groups), QStringList{"Libraries/2"});
        EXPECT_EQ(GroupTitles(Answer.Groups.Items(0)->SubGroups), QStringList{"Scheduling/1"});
    }
    {
        SCOPED_TRACE("another module's Libraries already there: only Scheduling under it");
        TLoadedSchedule::TAnswer Answer;
        // This group has the module's GroupIndex but a title and order of its own, so the result
        // shows that groups are matched by index and that the one already there keeps its values.
        auto Libraries = std::make_unique<TZOLTPlugInGroup>();
        Libraries->GroupIndex = QLatin1String(ZOLTPlugInGroups::Libraries);
        Libraries->GroupTitle = QStringLiteral("Host Libraries");
        Libraries->OrderID = 7;
        auto Clinical = std::make_unique<TZOLTPlugInGroup>();
        Clinical->GroupIndex = QLatin1String(ZOLTPlugInGroups::LibrariesClinical);
        Clinical->GroupTitle = QStringLiteral("Clinical");
        Clinical->OrderID = 3;
        // Both moves hand over ownership and leave the local pointers empty, so the fields are set
        // first, and Clinical goes into Libraries before Libraries goes into the answer.
        Libraries->SubGroups.Add(std::move(Clinical));
        Answer.Groups.Add(std::move(Libraries));
        Module.Ask(T::MainNavigator, Answer);
        ASSERT_EQ(GroupTitles(Answer.Groups), QStringList{"Host Libraries/7"});
        EXPECT_EQ(GroupTitles(Answer.Groups.Items(0)->SubGroups),
                  (QStringList{"Clinical/3", "Scheduling/1"}));
    }
    {
        SCOPED_TRACE("Central's tabs twice with one list: Appointments once, with its tab");
        TLoadedSchedule::TAnswer Answer;
        Module.Ask(T::CentralTabs, Answer);
        Module.Ask(T::CentralTabs, Answer);
        EXPECT_EQ(GroupTitles(Answer.Groups), QStringList{"Appointments/1"});
        // Only a lower bound is checked here, enough to make Items(0) valid; the test is about the
        // group, which must not be doubled by the second request.
        ASSERT_GE(Answer.Items.Count(), 1);
        EXPECT_EQ(Answer.Items.Items(0)->Title, "Appointments");
    }
    {
        SCOPED_TRACE("a type whose items bring no group");
        TLoadedSchedule::TAnswer Answer;
        Module.Ask(T::Reports, Answer);
        EXPECT_EQ(Answer.Groups.Count(), 0);
        EXPECT_EQ(Answer.Items.Count(), 6);
    }
    {
        SCOPED_TRACE("a type the module does not serve");
        TLoadedSchedule::TAnswer Answer;
        Module.Ask(T::ChartExplorerTabs, Answer);
        EXPECT_EQ(Answer.Groups.Count(), 0);
        EXPECT_EQ(Answer.Items.Count(), 0);
    }
}

// The host tells what it may do with an item's object by its interfaces.
TEST(ScheduleModuleLoad, EachItemsObjectOffersWhatItsHostUses) {
    TLoadedSchedule Module;
    ASSERT_TRUE(Module.Intf());
    using TOffers = bool (*)(const TInterfacePtr<IZOLTPlugInItemIntf> &);
    // The argument is a null pointer that serves only to deduce I. The inner lambda captures
    // nothing, so it converts to the plain function pointer TOffers, and the cases can sit in one
    // array although each asks for another interface.
    const auto Offers = []<class I>(I *) -> TOffers {
        return [](const TInterfacePtr<IZOLTPlugInItemIntf> &O) {
            return bool(TInterfacePtr<I>::Query(O));
        };
    };
    const struct {
        const char *Type;
        const char *ID;
        TOffers Has;
        // Checked both ways: an item marked false must not offer IZOLTPlugInItemExecuteIntf, so an
        // interface added by accident fails as well as a missing one.
        bool Executes;
    } Cases[] = {
        {T::CentralTabs, "90C6639BC1F3410AA3EC77B04349BCDF",
         Offers(static_cast<ICentralPlugInIntf *>(nullptr)), false},
        {T::CentralToolbarAlerts, "16D4A2C4DEE744C2B012547EA8447B1A",
         Offers(static_cast<ICentralTabNotification *>(nullptr)), false},
        {T::MainMenuToolbar, "816DCAA78D2F487A95447FF19F8ACEF3",
         Offers(static_cast<IZOLTPlugInItemDockItemIntf *>(nullptr)), false},
        // The real action carries out tasks only (its stand-in was also an executable item).
        {T::TaskActions, "SFU", Offers(static_cast<ITaskPlugInItemIntf *>(nullptr)), false},
        {T::MainNavigator, "4D0BCC4435FA48F882C6036411953B50",
         Offers(static_cast<IZOLTPlugInItemExecuteIntf *>(nullptr)), true},
        {T::MainNavigator, "ED5B9C3AB62C409DAAFF69D36EC7F8A0",
         Offers(static_cast<IZOLTSearch *>(nullptr)), true},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.ID);
        TInterfacePtr<IZOLTPlugInItemIntf> Object =
            Module.Intf()->CreateInstance(QLatin1String(Case.Type), QLatin1String(Case.ID), {});
        ASSERT_TRUE(Object);
        EXPECT_TRUE(Case.Has(Object));
        EXPECT_EQ(bool(TInterfacePtr<IZOLTPlugInItemExecuteIntf>::Query(Object)), Case.Executes);
    }
    // The places where patient alerts show make nothing.
    EXPECT_FALSE(Module.Intf()->CreateInstance(QStringLiteral("2A9A366CA480468CAD622E40AFAC44FD"),
                                               QStringLiteral("83BBB348CC5D4FCF9F9CFF0DEFE1F4B7"),
                                               {}));
}

namespace {

using ScheduleModuleInClient = TZOLTGlobalsTest<TEditorTestGlobals, 800, 600>;

} // namespace

// Inside the client the module also keeps its list of scheduler windows, for its life.
TEST_F(ScheduleModuleInClient, TheListOfSchedulerWindowsComesAndGoesWithTheModule) {
    TLogCapture Log;
    // Module is declared inside the loop, so each round ends with an unload. Both unloads are over
    // before the log is read.
    for (int Round = 0; Round < 2; ++Round) {
        TLoadedSchedule Module;
        ASSERT_TRUE(Module.Intf());
    }
    // The entries end in the class name, as in "VALUE Schedule object built = TSchedulers"; the
    // part before the equals sign, trimmed, is what is kept. Entries for the module's other
    // objects are left out.
    QStringList Lists;
    for (const QString &Entry : Log.Entries())
        if (Entry.endsWith(QLatin1String("= TSchedulers")))
            Lists << Entry.section(u'=', 0, 0).trimmed();
    // The strict alternation shows that the first round's list was freed before the second one was
    // built.
    EXPECT_EQ(Lists, (QStringList{"VALUE Schedule object built", "VALUE Schedule object freed",
                                  "VALUE Schedule object built", "VALUE Schedule object freed"}));
}
