// The real module file, loaded, asked and unloaded in this process as the host does it.
#include "LoadedModule.h"
#include "ZOLTClientTestLog.h"

#include "uEDIClientScriptPlugInWrapperListCompile.h"
#include "uEDIProfileTypes.h"
#include "uTaskInclude.h"
#include "uZOLTEDIViewerInclude.h"
#include "uZOLTClientAndServerPlugInCheckList.h"
#include "uZOLTConstHelper.h"
#include "uZOLTDataList.h"
#include "uZOLTDataIDs.h"
#include "uZOLTEditorBase.h"
#include "uZOLTPermissions.h"
#include "uZOLTPlugInCheckList.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"

#include "RO/Registry.h"
#include "RTL/Interfaces.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

namespace T = ZOLTPlugInItemTypes;

// The path is supplied as a macro, which must expand to a string literal because it initialises a
// char array.
constexpr char ModulePath[] = KV_CHARTS_MODULE;
// Looked up by Footprint in the combined client and server check list. It has to equal the ID the
// module registers, or the CheckList field stays 0 while the module is loaded.
constexpr char CheckListID[] = "04A94AC4B1134F84BC062AD2985504DB";
// Matched as text against the class names in the log, so a class renamed in the module has to be
// renamed here too.
const QStringList ConstantsClasses{"TPatientEducationConsts",
                                   "TVaccineConsts",
                                   "TFamilyHealthHistoryConsts",
                                   "TPatientAlertChartsConsts",
                                   "TAmendmentConsts",
                                   "TDrugConsts",
                                   "TAllergyConsts",
                                   "TLabOrderConstsShared",
                                   "TLabTestAOEConsts"};

// Asks about the process, not about one TLoadedCharts object, so it can be used before the first
// load and after an object has gone out of scope.
bool ModuleIsLoaded() {
    return TLoadedModule::IsLoaded(ModulePath);
}

// The module while it lives.
class TLoadedCharts : public TLoadedModule {
public:
    TLoadedCharts()
        : TLoadedModule(ModulePath) {}
};

// What one load leaves in the framework's lists, each as a count.
struct TFootprint {
    // Every field is an int and both the function below and the expected value fill them by
    // position, so two swapped fields would still compile. DataIDProblem, DataIDAmendment, Editor
    // and CheckList hold only 0 or 1, for absent or present. The last three are totals of whole
    // lists, including what others put there, so they are compared relative to a baseline.
    int Problem, ReadingGraphs, Encounter, DataIDProblem, DataIDAmendment, Editor, CheckList,
        Contract, Items, ViewerFormats, ScriptWrappers, LibraryItems;
    // Compares member by member, so a field added to the struct takes part without further work
    // here.
    bool operator==(const TFootprint &) const = default;
};

// With a null module, or one without an interface, Items stays 0 and only the framework's lists
// are read. That is how the baseline is taken before any load.
TFootprint Footprint(const TLoadedModule *Module) {
    int Items = 0;
    if (Module && Module->Intf()) {
        // Document viewers are not among these types, so the module's Lab Results viewer is not
        // part of the Items total.
        for (const char *Type :
             {T::MainNavigator, T::Reports, T::CentralTabs, T::ChartExplorerTabs, T::TaskActions,
              T::ConfigPanels, TEDIProfileConstsClient::PlugInTypeID}) {
            // A new answer for each type keeps Count() to that type's items; a shared one would
            // add the earlier types' items again on every turn.
            TLoadedCharts::TAnswer Answer;
            Module->Ask(Type, Answer);
            Items += Answer.Items.Count();
        }
    }
    // The order follows the struct's fields. A lookup by ID yields a negative index when nothing
    // is found, so ">= 0" turns index 12 into 1 and index -1 into 0.
    return {MasterPermissionCount(QStringLiteral("PROBLEM")),
            MasterPermissionCount(QStringLiteral("Reading Graphs")),
            MasterPermissionCount(QStringLiteral("Encounter")),
            ZOLTDataIDsMasterList().GetItemIndexByID(QStringLiteral("PROBLEM")) >= 0,
            ZOLTDataIDsMasterList().GetItemIndexByID(QStringLiteral("AMENDMENT")) >= 0,
            ZOLTEditors()->FindEditorClass(QStringLiteral("EncounterAddendum")) != nullptr,
            ZOLTClientAndServerPlugInCheckList().IsInList(QLatin1String(CheckListID)),
            ContractClassCount(QStringLiteral("TDrugCheckList")),
            Items,
            ZOLTEDIViewerFormatList().Count(),
            EDIClientScriptPlugInWrapperListCompile()->Count(),
            ZOLTLibPlugIn()->ItemCount()};
}

TEST(ChartsModuleLoad, LoadedUnloadedAndLoadedAgainRegistersEverythingOnceAndFreesItAll) {
    ASSERT_TRUE(QFile::exists(QLatin1String(ModulePath)));
    // A module already in the process would have its entries counted in the baseline, and the
    // expected sums below would be wrong.
    ASSERT_FALSE(ModuleIsLoaded());
    // Taken before the first load. With 3 viewer formats here, for instance, 3 + 4 = 7 are
    // expected while the module is loaded.
    const TFootprint Before = Footprint(nullptr);
    // Has to exist before the module is loaded, since the built and freed messages are read from
    // it afterwards.
    TLogCapture Log;
    // Loaded, the module's items are there; the menu's, reports', tabs', tasks', panels', the
    // drug library's and its quick check's, the lab set-up's and lab order manager's, radiology's
    // and patient education's, the flowsheets' and reading graphs', the templates' (image
    // templates among them), the immunizations', the Medications tab, clinical decision
    // support's and the quality measures dashboard's, and the EDI profile types' (the lab's
    // among them); its four viewer formats, its script declarations (the relay's and the
    // lab's) and the items it lends the shared library ("Generate Immunization HL7", "Health
    // Information Exchange", "Data Portability", "Encounter Mail Merge Selection Criteria"),
    // once.
    CheckLoadedTwice(ModulePath, Footprint,
                     TFootprint{1, 1, 1, 1, 1, 1, 1, 1, 60, Before.ViewerFormats + 4,
                                Before.ScriptWrappers + 2, Before.LibraryItems + 4});
    const QStringList Built =
        LoggedClasses(Log.Entries(), QStringLiteral("Charts constants built"));
    const QStringList Freed =
        LoggedClasses(Log.Entries(), QStringLiteral("Charts constants freed"));
    // Two loads and two unloads should log each class twice as built and twice as freed. A freed
    // count below the built count would mean an unload left that object behind.
    for (const QString &Class : ConstantsClasses) {
        EXPECT_EQ(Built.count(Class), 2) << Class.toStdString();
        EXPECT_EQ(Freed.count(Class), 2) << Class.toStdString();
    }
}

// A key another file registered first is that file's: the module's load leaves it as it was and
// its unload does not take it away.
TEST(ChartsModuleLoad, AnotherFilesEntriesOfTheSameKeysStayWhenTheModuleGoes) {
    TZOLTPermissionsMasterList *Master = ZOLTPermissionsMasterList();
    // The description is deliberately unlike a plain "Amendments", so the check after the unload
    // can tell whose entry is still there.
    Master->AddPermissionExecute(QStringLiteral("AMENDMENT"),
                                 QStringLiteral("Amendments Elsewhere"));
    ZOLTDataIDsAdd(QStringLiteral("AMENDMENT"), QStringLiteral("Amendment"));
    {
        // The inner scope decides the module's lifetime: its end destroys the object, and the
        // checks after it look at the lists once the module is gone.
        TLoadedCharts Module;
        ASSERT_TRUE(Module.Intf());
        EXPECT_EQ(MasterPermissionCount(QStringLiteral("AMENDMENT")), 1);
        EXPECT_EQ(MasterPermissionCount(QStringLiteral("PROBLEM")), 1) << "the rest goes on";
    }
    ASSERT_FALSE(ModuleIsLoaded());
    // Stops the test on a missing entry, because the next check dereferences the result.
    ASSERT_TRUE(Master->LookUp(QStringLiteral("AMENDMENT")));
    EXPECT_EQ(Master->LookUp(QStringLiteral("AMENDMENT"))->ItemDesc,
              QStringLiteral("Amendments Elsewhere"));
    EXPECT_GE(ZOLTDataIDsMasterList().GetItemIndexByID(QStringLiteral("AMENDMENT")), 0);
    EXPECT_EQ(MasterPermissionCount(QStringLiteral("PROBLEM")), 0);
    // The master lists outlive this test, so the entries it added are taken out again; a leftover
    // data ID would show up in another test's footprint.
    Master->RemovePermission(QStringLiteral("AMENDMENT"));
    ZOLTDataIDsRemove(QStringLiteral("AMENDMENT"));
    EXPECT_LT(ZOLTDataIDsMasterList().GetItemIndexByID(QStringLiteral("AMENDMENT")), 0);
}

// The module's groups by the host's list: each asked-for type with the list it gets.
TEST(ChartsModuleLoad, GroupsAreAddedOnlyWhereTheHostsListLacksThem) {
    TLoadedCharts Module;
    ASSERT_TRUE(Module.Intf());
    // Each text is a group's title and its OrderID, joined by a slash.
    const QStringList TenGroups{
        "Encounters/0",   "Documents/1", "Medication/2", "Problems/3",         "Referrals/4",
        "Vaccinations/5", "Allergies/6", "Lab Orders/7", "Radiology Orders/8", "Amendments/9"};
    {
        SCOPED_TRACE("a fresh list, then the same list again");
        TLoadedCharts::TAnswer Answer;
        Module.Ask(T::ChartExplorerTabs, Answer);
        EXPECT_EQ(GroupTitles(Answer.Groups), TenGroups);
        // The second call gets the list the first one filled, so the module must recognise its own
        // ten groups and add none.
        Module.Ask(T::ChartExplorerTabs, Answer);
        EXPECT_EQ(GroupTitles(Answer.Groups), TenGroups);
        // The pointer is asserted before the image behind it is read. Position 0 is Encounters and
        // position 5 is Vaccinations.
        ASSERT_TRUE(Answer.Groups.Items(0)->Bitmap);
        EXPECT_FALSE(Answer.Groups.Items(0)->Bitmap->isNull()) << "EncounterSmall";
        EXPECT_FALSE(Answer.Groups.Items(5)->Bitmap) << "Vaccinations has no picture";
    }
    {
        SCOPED_TRACE("the navigator twice: Libraries and Clinical once");
        TLoadedCharts::TAnswer Answer;
        Module.Ask(T::MainNavigator, Answer);
        Module.Ask(T::MainNavigator, Answer);
        ASSERT_EQ(GroupTitles(Answer.Groups), QStringList{"Libraries/2"});
        EXPECT_EQ(GroupTitles(Answer.Groups.Items(0)->SubGroups), QStringList{"Clinical/3"});
    }
    {
        SCOPED_TRACE("Libraries already there: only Clinical under it");
        TLoadedCharts::TAnswer Answer;
        auto Libraries = std::make_unique<TZOLTPlugInGroup>();
        // The module finds an existing group by this index, not by its title: the title differs
        // here, yet no second Libraries group appears. The host's title and its order of 7 are
        // kept, where the module's own group would have had 2.
        Libraries->GroupIndex = QLatin1String(ZOLTPlugInGroups::Libraries);
        Libraries->GroupTitle = QStringLiteral("Host Libraries");
        Libraries->OrderID = 7;
        // Ownership passes to the list, so Libraries is empty from here on.
        Answer.Groups.Add(std::move(Libraries));
        Module.Ask(T::MainNavigator, Answer);
        ASSERT_EQ(GroupTitles(Answer.Groups), QStringList{"Host Libraries/7"});
        EXPECT_EQ(GroupTitles(Answer.Groups.Items(0)->SubGroups), QStringList{"Clinical/3"});
    }
    {
        SCOPED_TRACE("Central tabs: the Chart group with Summary, Chart Explorer, Pregnancies, "
                     "Flowsheet and Clinical Decision Support");
        TLoadedCharts::TAnswer Answer;
        Module.Ask(T::CentralTabs, Answer);
        EXPECT_EQ(GroupTitles(Answer.Groups), QStringList{"Chart/2"});
        QStringList Tabs;
        for (int I = 0; I < Answer.Items.Count(); ++I)
            Tabs << Answer.Items.Items(I)->Title;
        // Compared in order as well as content. The extra parentheses keep the preprocessor from
        // splitting the braced list at its commas.
        EXPECT_EQ(Tabs, (QStringList{"Summary", "Chart Explorer", "Pregnancies", "Flowsheet",
                                     "Clinical Decision Support"}));
    }
    {
        SCOPED_TRACE("the document viewers: the lab results' alone, without a group");
        TLoadedCharts::TAnswer Answer;
        Module.Ask(T::DocumentObjectViewers, Answer);
        EXPECT_EQ(Answer.Groups.Count(), 0);
        ASSERT_EQ(Answer.Items.Count(), 1);
        EXPECT_EQ(Answer.Items.Items(0)->Index, QStringLiteral("16"));
        EXPECT_EQ(Answer.Items.Items(0)->Title, QStringLiteral("Lab Results"));
    }
    {
        SCOPED_TRACE("a type the module does not serve");
        TLoadedCharts::TAnswer Answer;
        Module.Ask("6A1F0C2D9B3E4E7F8A5B4C3D2E1F0A9B", Answer);
        EXPECT_EQ(Answer.Groups.Count(), 0);
        EXPECT_EQ(Answer.Items.Count(), 0);
    }
}

// Checks by interface query which created objects can be executed, and that asking to execute the
// others does no harm.
TEST(ChartsModuleLoad, TabItemsHaveNoExecuteAndActionsOfferOne) {
    TLoadedCharts Module;
    ASSERT_TRUE(Module.Intf());
    const struct {
        const char *Type;
        const char *ID;
        bool Executes;
    } Cases[] = {
        {T::CentralTabs, "43C38B6D35D04089AA46EFA617D3856E", false},
        {T::CentralTabs, "3EEC8FE3CDFA478A935AED018C92DF64", false},
        {T::ChartExplorerTabs, "8F207401F8714AB0ABAEF25A3E5B51D7", false},
        {T::MainNavigator, "7950E2D3A56349EAA20399F69D442188", true},
        // A task type carries out tasks and is not executed as an item.
        {T::TaskActions, "CSN", false},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.ID);
        // Held only for one turn of the loop, so the object is released while the module that made
        // it is still loaded.
        TInterfacePtr<IZOLTPlugInItemIntf> Object =
            Module.Intf()->CreateInstance(QLatin1String(Case.Type), QLatin1String(Case.ID), {});
        ASSERT_TRUE(Object);
        EXPECT_EQ(bool(TInterfacePtr<IZOLTPlugInItemExecuteIntf>::Query(Object)), Case.Executes);
        // Only items without the execute interface are passed on, and the call just has to return.
        // The executable one is left out, as this would carry out its action.
        if (!Case.Executes)
            Module.Intf()->ExecuteItem(QLatin1String(Case.Type), QLatin1String(Case.ID), {});
    }
    // The same CSN object that lacks the execute interface does offer the task interface.
    EXPECT_TRUE(TInterfacePtr<ITaskPlugInItemIntf>::Query(
        Module.Intf()->CreateInstance(QLatin1String(T::TaskActions), QStringLiteral("CSN"), {})));
}

} // namespace
