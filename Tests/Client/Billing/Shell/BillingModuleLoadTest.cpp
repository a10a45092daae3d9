// The real module file, loaded, asked and unloaded in this process as the host does it: alone,
// and beside the EMR module in the host's plug-in manager.
#include "LoadedModule.h"
#include "PlugInTestSupport.h"

#include "ZOLT.Keyboard.Intercept.h"
#include "uEDIProfileTypes.h"
#include "uTaskInclude.h"
#include "uZOLTClientAndServerPlugInCheckList.h"
#include "uZOLTConstHelper.h"
#include "uZOLTConfigureInclude.h"
#include "uZOLTDataIDs.h"
#include "uZOLTPermissions.h"
#include "uZOLTPlugInCheckList.h"
#include "uZOLTPlugInManager.h"

#include "RO/Registry.h"
#include "RTL/Interfaces.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

namespace T = ZOLTPlugInItemTypes;

constexpr char ModulePath[] = KV_BILLING_MODULE;
constexpr char CheckListID[] = "794590D88E854E2ABC3353C2689FBE7D";
constexpr char AppointmentActions[] = "6BF9BA9049574B2F98581FE5668EC49A";
constexpr char SharedActionID[] = "BA2922A26C6A4DDEB966684EE8AB4A26";

// Every item type the module registers under.
const char *const ItemTypes[] = {T::Reports,
                                 T::MainNavigator,
                                 T::QuickNav,
                                 T::CentralTabs,
                                 T::CentralToolbarAlerts,
                                 "2A9A366CA480468CAD622E40AFAC44FD",
                                 T::AdminTools,
                                 T::ConfigPanels,
                                 T::TaskActions,
                                 T::DataMiningCriteria,
                                 T::ProcedureEditorPages,
                                 TEDIProfileConstsClient::PlugInTypeID,
                                 AppointmentActions,
                                 "F82D78A5F2304AACB3F9D3B038E0BC45",
                                 T::Permissions,
                                 T::ConfigItems};

bool ModuleIsLoaded() {
    return TLoadedModule::IsLoaded(ModulePath);
}

// What one load leaves in the framework's lists, each as a count.
struct TFootprint {
    int Items, Groups, LossPrevention, InsuranceReason, DataIDs, CheckList, Contract, Wedge;
    // Whether a login's check refuses a server without the billing library, and names the file.
    bool Refused, RefusalNamesTheFile;
    bool operator==(const TFootprint &) const = default;
};

// A server that offers the libraries of the process as it starts, not the billing one.
const TZOLTServerPlugInCheckList &ServerWithoutBilling() {
    static const auto *Server = [] {
        auto *List = new TZOLTServerPlugInCheckList;
        const TZOLTPlugInCheckList &Client = ZOLTClientAndServerPlugInCheckList();
        for (int I = 0; I < Client.Count(); ++I)
            List->AddToList(Client.IDs(I), Client.ModuleNames(I));
        return List;
    }();
    return *Server;
}

TFootprint Footprint(const TLoadedModule *Module) {
    int Items = 0, Groups = 0;
    if (Module && Module->Intf())
        for (const char *Type : ItemTypes) {
            TLoadedModule::TAnswer Answer;
            Module->Ask(Type, Answer);
            Items += Answer.Items.Count();
            Groups += Answer.Groups.Count();
        }
    QString Refusal;
    ServerWithoutBilling().Compare(ZOLTClientAndServerPlugInCheckList(), Refusal);
    int DataIDs = 0;
    for (const char *ID : {"STATEMENTSETTINGS", "Patient Authorizations", "INSURANCEREASON",
                           "FINANCECHARGEPROFILE", "Remit Remarks"})
        DataIDs += ZOLTDataIDsMasterList().GetItemIndexByID(QLatin1String(ID)) >= 0;
    return {Items,
            Groups,
            MasterPermissionCount(QStringLiteral("LOSSPREVENTIONREPORT")),
            MasterPermissionCount(QStringLiteral("INSURANCEREASON")),
            DataIDs,
            ZOLTClientAndServerPlugInCheckList().IsInList(QLatin1String(CheckListID)),
            ContractClassCount(QStringLiteral("TClaim")),
            ZOLTKeyboardIntercept().HandlerClassList().ContainsKey(QStringLiteral("CBL")),
            !Refusal.isEmpty(),
            Refusal.contains(QStringLiteral("KVBilling.kvp"))};
}

TEST(BillingModuleLoad, LoadedUnloadedAndLoadedAgainRegistersEverythingOnceAndTakesItAllBack) {
    ASSERT_TRUE(QFile::exists(QLatin1String(ModulePath)));
    ASSERT_FALSE(ModuleIsLoaded());
    ServerWithoutBilling();
    // Unloaded, the check list no longer names it, so a login no longer asks the server for it.
    EXPECT_EQ(Footprint(nullptr), (TFootprint{0, 0, 0, 0, 0, 0, 0, 0, false, false}));
    // 37 reports, 22 other items and the two items of its own settings and permissions (with
    // the plug-in object's two hidden ones); the data-mining group "Billing".
    CheckLoadedTwice(ModulePath, Footprint, TFootprint{63, 1, 1, 1, 5, 1, 1, 1, true, true});
}

// Both modules in the host: the reports keep the billing module's order (all of order 0, the
// host's sort keeps equal keys in registration order), and the two items of one type and ID
// each make their own module's object.
TEST(BillingModuleLoad, BesideTheEMRModuleItsItemsKeepTheirOrderAndMakeTheirOwnObjects) {
    QTemporaryDir Folder;
    ASSERT_TRUE(Folder.isValid());
    const QString Billing =
        KVTestPlugIns::CopyPlugIn(QLatin1String(ModulePath), Folder.path(), "KVBilling.kvp");
    const QString Charts =
        KVTestPlugIns::CopyPlugIn(QLatin1String(KV_CHARTS_MODULE), Folder.path(), "KVCharts.kvp");
    {
        KVTestPlugIns::TTestGlobals Globals;
        TZOLTPlugInManager &Host = *Globals.PlugInManager;
        Host.AddPlugIn(Charts, false, false);
        Host.AddPlugIn(Billing, false, false);
        TZOLTPlugInGroupList Groups{false};
        TZOLTPlugInItemList Reports{false};
        Host.LoadItems(QLatin1String(T::Reports), Groups, Reports);
        QStringList Titles;
        for (int I = 0; I < Reports.Count(); ++I)
            if (Reports.Items(I)->PlugInFileName == Billing)
                Titles << Reports.Items(I)->Title;
        ASSERT_EQ(Titles.size(), 37);
        EXPECT_EQ(Titles.first(), "Credit Card Usage");
        EXPECT_EQ(Titles.mid(4, 3),
                  (QStringList{"Diagnosis Usage", "Estimate", "Expected Income"}));
        EXPECT_EQ(Titles.last(), "Meaningful Use Eligibility Report");

        TZOLTPlugInItemList Actions{false};
        Host.LoadItems(QLatin1String(AppointmentActions), Groups, Actions);
        QStringList Made;
        for (int I = 0; I < Actions.Count(); ++I) {
            const TZOLTPlugInItem &Item = *Actions.Items(I);
            if (Item.Index != QLatin1String(SharedActionID))
                continue;
            const TInterfacePtr<IZOLTPlugInItemIntf> Object = Host.CreateInstance(Item);
            ASSERT_TRUE(Object) << Item.Title.toStdString();
            // A stand-in would also offer a panel; each module's real object does not.
            Made << Item.Title + (TInterfacePtr<IZOLTPlugInItemPanelIntf>::Query(Object)
                                      ? QStringLiteral(": stand-in")
                                      : QStringLiteral(": its module's"));
        }
        Made.sort();
        EXPECT_EQ(Made, (QStringList{"Open Account In Central: its module's",
                                     "Open Chart In Central: its module's"}));
    }
    EXPECT_FALSE(KVTestPlugIns::IsLoaded(Billing));
    EXPECT_FALSE(KVTestPlugIns::IsLoaded(Charts));
}

} // namespace
