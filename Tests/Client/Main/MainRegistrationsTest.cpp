// The program's plug-in object: its groups per item type, the items, permissions and data IDs
// its units register, the navigator search box, and the items of later subsystems.

#include "uMainItems.h"
#include "uMainUtilities.h"
#include "uPlugIn.h"
#include "uSettingsMain.h"
#include "uZOLTMainPlugInSearchFrame.h"

#include "MainTestMessageBoxes.h"

#include "uZOLTConfigureInclude.h"
#include "uZOLTDLLManager.h"
#include "uZOLTDataIDs.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPermissions.h"
#include "uZOLTPlugInManager.h"

#include "KelButton.h"
#include "uZOLTConstHelper.h"
#include "uZOLTDataList.h"

#include "ExceptionText.h"
#include "UiTestSupport.h"
#include "WaitFor.h"
#include "QStringPrinting.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace T = ZOLTPlugInItemTypes;
namespace G = ZOLTPlugInGroups;

// The groups and items one plug-in object answers for a type.
struct TAnswer {
    TZOLTPlugInGroupList Groups{true};
    TZOLTPlugInItemList Items{true};
};

// Fresh lists are made for each call, so an answer shows what this one plug-in object adds and
// nothing left over from an earlier question. The answer also has to stay alive while a test reads
// a pointer that FindItem or Items took from its lists.
std::unique_ptr<TAnswer> Ask(TZOLTPlugInClientHelper &PlugIn, const QString &Type) {
    auto Answer = std::make_unique<TAnswer>();
    PlugIn.GetItems(Type, Answer->Groups, Answer->Items, QStringLiteral("file"), QString());
    return Answer;
}

// "ID:order" per group, sub-groups in brackets.
QString Shape(const TZOLTPlugInGroupList &Groups) {
    // Parts follow the list's own order, so comparing two shapes also checks the sequence of
    // groups. An empty list gives an empty string, which is how the table below expects no groups
    // for a type.
    QStringList Parts;
    for (int I = 0; I < Groups.Count(); ++I) {
        const TZOLTPlugInGroup *Group = Groups.Items(I);
        // Four characters of the index stand for the group. "4641:2[548D:0 CB83:1]" is a group
        // with order 2 holding two sub-groups with orders 0 and 1. Two groups with the same first
        // four characters would look alike here.
        QString Part =
            Group->GroupIndex.left(4) + QLatin1Char(':') + QString::number(Group->OrderID);
        if (Group->SubGroups.Count() > 0)
            Part += QLatin1Char('[') + Shape(Group->SubGroups) + QLatin1Char(']');
        Parts << Part;
    }
    return Parts.join(QLatin1Char(' '));
}

// The whole group tree for a type is compared as one string, so a missing, extra, moved or
// renumbered group fails its row.
TEST(MainPlugInGroups, EachItemTypeGetsItsGroups) {
    const struct {
        const char *Type;
        const char *Shape;
    } Cases[] = {
        {T::MainNavigator, "00E6:0 978C:3 4641:2[548D:0 CB83:1]"},
        {T::MainMenuToolbar, "1140:0[0187:0 AD53:500 3EE8:1000]"},
        {T::LoggedOutToolbarLinks, "5238:0"},
        {T::AdminTools, "EBFE:0"},
        {T::CentralTabs, "7D86:0 F23C:100 D0A9:101 3F63:102"},
        {T::QuickNav, ""},
        {T::Reports, ""},
    };
    for (const auto &Case : Cases) {
        const auto Answer = Ask(*MainPlugIn(), QLatin1String(Case.Type));
        EXPECT_EQ(Shape(Answer->Groups), QLatin1String(Case.Shape)) << Case.Type;
    }
    // Titles from the shared captions; the item type only where the groups carry it.
    const auto Navigator = Ask(*MainPlugIn(), QLatin1String(T::MainNavigator));
    // The fixed positions used from here on come from the shapes above: 0 is the navigator's 00E6
    // group, and 3 is the 3F63 group of the central tabs.
    EXPECT_EQ(Navigator->Groups.Items(0)->GroupTitle, _kv_mmgrp_N_Management());
    EXPECT_TRUE(Navigator->Groups.Items(0)->ItemTypeID.isEmpty());
    const auto Tabs = Ask(*MainPlugIn(), QLatin1String(T::CentralTabs));
    EXPECT_EQ(Tabs->Groups.Items(3)->GroupTitle, _kv_grp_N_CentralTabs_PatientPortal());
    EXPECT_EQ(Tabs->Groups.Items(3)->ItemTypeID, QLatin1String(T::CentralTabs));
}

TEST(MainPlugInGroups, AnUnknownTypeGetsNothing) {
    // No registration in this document uses this type. Groups and items are both checked, as a
    // plug-in object fills the two lists in one call.
    const auto Answer = Ask(*MainPlugIn(), QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    EXPECT_EQ(Answer->Groups.Count(), 0);
    EXPECT_EQ(Answer->Items.Count(), 0);
}

// A plug-in object may be handed lists that another file has already filled. This test checks that
// it matches groups by GroupIndex, leaves the title and order of a found group alone, and adds
// what is missing at both levels.
TEST(MainPlugInGroups, GroupsAnotherFileGaveAreKeptAndFilledIn) {
    // Another file answered first with its own Libraries group holding Billing.
    TZOLTPlugInGroupList Groups(true);
    auto Libraries = std::make_unique<TZOLTPlugInGroup>();
    Libraries->GroupIndex = QLatin1String(G::Libraries);
    Libraries->GroupTitle = QStringLiteral("Their Libraries");
    Libraries->OrderID = 7;
    auto Billing = std::make_unique<TZOLTPlugInGroup>();
    Billing->GroupIndex = QLatin1String(G::LibrariesBilling);
    Billing->OrderID = 9;
    // Billing has to go in before the next step, because adding Libraries to Groups moves it out
    // of the local pointer. That is why the group is looked up again with FindGroup at the end.
    Libraries->SubGroups.Add(std::move(Billing));
    Groups.Add(std::move(Libraries));
    TZOLTPlugInItemList Items(true);
    // GetItems is called directly here, since Ask would start from empty lists.
    MainPlugIn()->GetItems(QLatin1String(T::MainNavigator), Groups, Items, QString(), QString());

    // The given group keeps its first place and its order 7, and Billing keeps 9 where the
    // program's own answer has 1. The missing 548D follows it with order 0, then 00E6 and 978C are
    // appended. Nothing is sorted by order at this point, or 7 would not stand before 0.
    EXPECT_EQ(Shape(Groups), QStringLiteral("4641:7[CB83:9 548D:0] 00E6:0 978C:3"));
    EXPECT_EQ(Groups.FindGroup(QLatin1String(G::Libraries))->GroupTitle,
              QStringLiteral("Their Libraries"));
}

// One registered item and where it is.
struct TItemCase {
    const char *Type;
    const char *ID;
    const char *Title;
    const char *Group;
    int Order;
    const char *Permission;
    const char *Flags; // toolbar "sca" (sep, cap, auto); report "RGP"; panel "p"
    // True looks for the item on ZOLTLibPlugIn(), false on MainPlugIn(). The test also checks that
    // the other object does not have it.
    bool Lib;
};

// The item's class decides which letters are possible, and a dash marks a flag that is off. "R-P"
// is a report without a graph that supports PATIENTID. A plain item gives an empty string, so an
// empty Flags column also says that the item is none of these three classes.
QString FlagsOf(const TZOLTPlugInItem &Item) {
    QString Flags;
    if (const auto *Toolbar = dynamic_cast<const TZOLTPlugInItemToolbar *>(&Item)) {
        Flags += Toolbar->SeparatorBefore ? QLatin1Char('s') : QLatin1Char('-');
        Flags += Toolbar->ShowCaption ? QLatin1Char('c') : QLatin1Char('-');
        Flags += Toolbar->AutoCheck ? QLatin1Char('a') : QLatin1Char('-');
    } else if (const auto *Report = dynamic_cast<const TZOLTPlugInItemReport *>(&Item)) {
        Flags += Report->Report ? QLatin1Char('R') : QLatin1Char('-');
        Flags += Report->Graph ? QLatin1Char('G') : QLatin1Char('-');
        Flags += Item.Supports == QLatin1String("PATIENTID") ? QLatin1Char('P') : QLatin1Char('-');
        // This has no letter of its own, as it is expected of each report that passes through
        // here. A report that breaks it fails inside this helper, and the trace in the calling
        // test names the item.
        EXPECT_TRUE(Report->ShowInMasterList);
    } else if (const auto *Panel = dynamic_cast<const TZOLTConfigurePlugInItem *>(&Item)) {
        Flags += Panel->PreloginVisible ? QLatin1Char('p') : QLatin1Char('-');
    }
    return Flags;
}

// One row per item, with rows chosen from several types, so the fields are checked through the
// same GetItems call the groups use. A new column must be filled in for each row and compared in
// the loop below.
TEST(MainPlugInItems, RegisteredWithTheirFields) {
    const TItemCase Cases[] = {
        {T::MainMenuToolbar, "B3764492284848D5B24516D8F18F16B5", "Image Repository", G::MainToolbar,
         50, "", "sca", false},
        {T::MainMenuToolbar, "C8829DC77AF848EDAD4074F51F056800", "Tasks", G::MainToolbar, 70, "",
         "---", false},
        {T::MainMenuToolbar, "771D76E8AAAB4D6292C8DE9DF8013FCC", "Reverse Remote Support",
         G::MainMenuHelp, 901, "", "---", false},
        {T::MainMenuToolbar, "B01736F224F2492C8C906FB42BF0BCC8", "Visit www.kelvaro.com",
         G::MainMenuHelp, 999, "", "---", false},
        {T::MainNavigator, "58CF22C8F606407A9D37F4AA50C27A11", "Data Mining", G::Utilities, 100,
         "Data Mining", "", false},
        {T::MainNavigator, "34422DA90391420286616C5C59287A1A", "Procedure Types",
         G::LibrariesCommon, 3, "Procedure Types", "", false},
        {T::QuickNav, "9516D3B18329481D81AB750F7262121F", "Meaningful Use Dashboard: 2014", "", 0,
         "", "", true},
        {T::CentralTabs, "997CC81E7B714BA3B80C42C1F9DF5255", "Family",
         "F23C300F77EE49849BA63D1145D81D04", 0, "", "", false},
        {T::ConfigPanels, "C6D935BF0C0F468DA2D3AE6089470D31", "User Management", "", 0,
         "Configure - Groups and Users", "-", false},
        {T::ConfigPanels, "8DA0FF38AFE54F5293E3F65A70034953", "Exception Handler Settings", "", 0,
         "", "p", false},
        {T::AdminPanels, "DADA1597C4E44D9781FF291D1D18CF8E", "Server Process List", "", 100,
         "FBC5A3AC930245D1B4DE5C04C1B23585", "-", false},
        // Each administration panel carries the permission registered beside it.
        {T::AdminPanels, "21FB7B72BA3A45128B86A94C51252C56", "SQL Direct", "", 99,
         "Administration - SQL Direct", "-", true},
        {T::AdminPanels, "6786C4B85EAD412A8E452ED57995AB56", "Server Sessions", "", 998,
         "SESSIONADMINCLIENT", "-", false},
        {T::AdminTools, "5DE2221188534B659781A30E1B0EC114", "Sample Exception",
         "EBFE4A7BCC1345E5A4EFBDD64CBD4510", 0, "Admin Tools - Sample Exception", "", false},
        {T::Reports, "FC97CC60A3F5458A874B3F8388F21EC2", "Patient Age Breakdown", "", 0,
         "Patient Age Breakdown", "RG-", false},
        {T::Reports, "820D40FE782F441096D65475F94AE443", "Patient Marital Status Breakdown", "", 0,
         "Patient Marital Status Breakdown", "-G-", false},
        {T::Reports, "B1D6E3FA10854144AF9056A612FFC9AD", "Work / School Excuse", "", 0,
         "Work/School Excuse", "R-P", false},
        {T::Reports, "0919663A490947CD9059F66706CBE1D4", "Insurance List", "", 0, "INSURANCELIST",
         "R--", true},
        {T::DataMiningCriteria, "2E8209DC45A240A4B05AE31F36A89F39", "Sex",
         "2249FE236CA741C1A3B4C628355AA7B0", 0, "", "", false},
        {"F59159A6C8744305A46751529476EF02", "86A8E268E1294171A1A4AEB60AD1FAF7",
         "Demographics Sync", "", 2, "", "", false},
        {T::ConfigItems, SettingsMainItemID, "", "", 0, "", "", false},
    };
    for (const TItemCase &Case : Cases) {
        // The checks below are shared by the whole table, so the title in the trace tells which
        // row failed. The SettingsMainItemID row has an empty title and is known by that.
        SCOPED_TRACE(Case.Title);
        const auto Answer =
            Ask(Case.Lib ? *ZOLTLibPlugIn() : *MainPlugIn(), QLatin1String(Case.Type));
        const TZOLTPlugInItem *Item = Answer->Items.FindItem(QLatin1String(Case.ID));
        // A missing item ends the whole test here, because the lines after it read through the
        // pointer. The rows below it are then not checked in that run.
        ASSERT_NE(Item, nullptr);
        EXPECT_EQ(Item->Title, QString::fromUtf8(Case.Title));
        EXPECT_EQ(Item->GroupIndex, QLatin1String(Case.Group));
        EXPECT_EQ(Item->OrderID, Case.Order);
        EXPECT_EQ(Item->Permission, QString::fromUtf8(Case.Permission));
        EXPECT_EQ(FlagsOf(*Item), QLatin1String(Case.Flags));
        // Only on the object the table names.
        const auto Other =
            Ask(Case.Lib ? *MainPlugIn() : *ZOLTLibPlugIn(), QLatin1String(Case.Type));
        EXPECT_EQ(Other->Items.FindItem(QLatin1String(Case.ID)), nullptr);
    }
    // A dropped or doubled row of the criteria shows here.
    EXPECT_EQ(Ask(*MainPlugIn(), QLatin1String(T::DataMiningCriteria))->Items.Count(), 10);
}

struct TPermCase {
    const char *Key;
    const char *Description;
    // Compared as a whole number with PermVal, so a permission with one bit more or less fails.
    int Bits;
    bool Lib;
};

TEST(MainPlugInItems, PermissionsAndDataIDs) {
    const TPermCase Cases[] = {
        {"Print Log Events", "Print Log Events", 17, false},
        {"Data Mining Criteria", "Data Mining Criteria", 15, false},
        {"IMGREPFOLDER", "Image Repository - Folders", 15, false},
        {"Configure - Exception Handler", "Admin - Exception Handler", 17, false},
        {"BB86F4271A0543DBA145F35825229E26", "Administration - Database Version", 17, false},
        {"PATIENTSBYEMPLOYER", "Patients by Employer Report", 17, false},
        {"Diagnosis Code List", "Diagnosis List", 17, false},
        {"Sign-In Sheet", "Sign-In Sheet", 15, false},
        {"EMPLOYERLIST", "Employer List", 17, true},
    };
    for (const TPermCase &Case : Cases) {
        SCOPED_TRACE(Case.Key);
        // Permissions are read from the plug-in object itself, without a manager or login. The
        // object matters: EMPLOYERLIST is looked for on the library's, the other rows on the
        // program's.
        const auto &Perms = (Case.Lib ? *ZOLTLibPlugIn() : *MainPlugIn()).Perms();
        // The key must match exactly, including case. Some permissions use a readable name as
        // their key, others an identifier, and the description may differ from both, as "Diagnosis
        // Code List" and "Diagnosis List" show.
        const auto Found = std::find_if(Perms.begin(), Perms.end(), [&](const auto &Perm) {
            return Perm.PermID == QLatin1String(Case.Key);
        });
        // Found is read through just below, which is not allowed for the end iterator, so a
        // missing permission has to stop the test here.
        ASSERT_NE(Found, Perms.end());
        EXPECT_EQ(Found->PermName, QLatin1String(Case.Description));
        EXPECT_EQ(Found->PermVal, Case.Bits);
    }
    // These two are looked up in the master list rather than on a plug-in object. That list gives
    // the permission's value as the item's integer.
    for (const char *Key : {"PHARMACYLIST", "PATIENTCHARTNUMBERINDEX"}) {
        const TZOLTDataListItem *Item = ZOLTPermissionsMasterList()->LookUp(QLatin1String(Key));
        ASSERT_NE(Item, nullptr) << Key;
        EXPECT_EQ(Item->AsInteger(), 17);
    }
    // A data ID may have a display name unlike its key, as here, or one equal to it, as in the
    // next check.
    EXPECT_EQ(ZOLTDataIDsMasterList().GetItemName(QStringLiteral("IMGREPFOLDER")),
              QStringLiteral("Image Repository - Folders"));
    EXPECT_EQ(ZOLTDataIDsMasterList().GetItemName(QStringLiteral("Data Mining Result")),
              QStringLiteral("Data Mining Result"));
}

// Globals with a plug-in manager that offers the test program and the library, as the program's
// start-up does.
class TRegistrationGlobals : public TZOLTGlobals {
public:
    // The order matters. The DLL manager comes first because the plug-in manager keeps working
    // with the pointer it is given, then both files are offered, then the login is made. The
    // object is announced through SetZOLTGlobals once its members are in place.
    TRegistrationGlobals()
        : TZOLTGlobals(nullptr, nullptr) {
        DLLManager = std::make_unique<TZOLTDLLManager>();
        PlugInManager = std::make_unique<TZOLTPlugInManager>(DLLManager.get());
        ZOLTPlugInLib::OfferPlugInFile(*PlugInManager, QCoreApplication::applicationFilePath());
        ZOLTPlugInLib::OfferPlugInFile(*PlugInManager, ZOLTPlugInLib::SharedLibFileName());
        // A virtual call in a constructor reaches the version of the class being built, so this
        // runs the override below. A class derived from this one could not replace the login this
        // way.
        Login.reset(OnNeedLogin());
        SetZOLTGlobals(this);
    }
    // Teardown runs the other way round. The global pointer is cleared first, so that code reached
    // while the members go does not find a half-dismantled object, and the plug-in manager goes
    // before the DLL manager it was built on.
    ~TRegistrationGlobals() override {
        SetZOLTGlobals(nullptr);
        Login.reset();
        PlugInManager.reset();
        DLLManager.reset();
        // Events still queued are handled now rather than in the middle of the next test, which
        // sets globals of its own.
        QCoreApplication::processEvents();
    }
    // A fixed answer, whatever is asked for: these tests create no numbered records.
    int NextAutonumberID(const QString &, const QString &) override { return 0; }

protected:
    TZOLTLogin *OnNeedLogin() override {
        // With the configuration lists the program's items go into.
        auto *Result = new TZOLTLogin;
        // The names must be the ones the settings test passes to LookUpConfig. Both lists have to
        // exist before the settings item runs, as it registers its entries in them.
        Result->AddConfig(QStringLiteral("Application"));
        Result->AddConfig(QStringLiteral("Users"));
        return Result;
    }
    // The tests go without encryption and object managers. The two interface arguments are left as
    // they came, and the object manager is null.
    void OnNeedEncryption(TInterfacePtr<IZOLTEncryption> &) override {}
    void OnNeedLegacyObjManIntf(TInterfacePtr<IZOLTObjMan> &) override {}
    TZOLTObjectManagerClient *OnNeedObjMan() override { return nullptr; }
    void DoInitPlugInClassList(TZOLTGlobalsPlugInClassList &) override {}
};

TEST(MainPlugInItems, TheLoginsConfigurationRunRegistersTheProgramsSettings) {
    TRegistrationGlobals Globals;
    // Type, item ID and plug-in file name together select what runs. Running the item is what puts
    // the settings into the login's lists, so the look-ups have to come after it.
    Globals.PlugInManager->ExecuteItem(QLatin1String(T::ConfigItems),
                                       QLatin1String(SettingsMainItemID), QString(),
                                       QCoreApplication::applicationFilePath());
    TZOLTLogin &Login = *Globals.Login;
    EXPECT_FALSE(Login.LookUpConfig(QStringLiteral("Application"))
                     ->LookUp(QStringLiteral("UseChartNumber"))
                     ->AsBoolean());
    TZOLTDataList *Users = Login.LookUpConfig(QStringLiteral("Users"));
    const struct {
        const char *Key;
        int Default;
    } Cases[] = {{"CentralPosition", -1},
                 {"CentralSize", -1},
                 {"CentralTabAccountSettings", 0},
                 {"MainMenuSideBarSettings", 0},
                 {"CentralFirstTab", 0}};
    for (const auto &Case : Cases) {
        const TZOLTDataListItem *Item = Users->LookUp(QLatin1String(Case.Key));
        // Existence and value are checked apart. Three of the defaults are 0, so the value alone
        // would say little about whether the setting had been registered.
        ASSERT_NE(Item, nullptr) << Case.Key;
        EXPECT_EQ(Item->AsInteger(), Case.Default) << Case.Key;
    }
}

TEST(MainPlugInItems, LaterItemsSayTheyAreNotAvailableYet) {
    TRegistrationGlobals Globals;
    // Texts gathers the messages in the order they appear, so the single comparison further down
    // checks their number and sequence as well as their wording.
    TMessageBoxes Boxes;
    // A report on the library's object is listed as the library's; later items are not there
    // yet (every report item has its window or is on its way).
    TZOLTPlugInGroupList Groups(false);
    TZOLTPlugInItemList Items(false);
    Globals.PlugInManager->LoadItems(QLatin1String(T::Reports), Groups, Items);
    const TZOLTPlugInItem *InsuranceGroups =
        Items.FindItem(QStringLiteral("1285C9AEDB4448CB9E6349D99AC22C8C"));
    ASSERT_NE(InsuranceGroups, nullptr);
    // The manager merges the items of both offered files into one list. The file name on the item
    // tells them apart and is what a caller passes back to run it.
    EXPECT_EQ(InsuranceGroups->PlugInFileName, ZOLTPlugInLib::SharedLibFileName());
    Globals.PlugInManager->ExecuteItem(QLatin1String(T::MainMenuToolbar),
                                       QStringLiteral("B3764492284848D5B24516D8F18F16B5"),
                                       QString(), QCoreApplication::applicationFilePath());
    Globals.PlugInManager->ExecuteItem(QLatin1String(T::MainNavigator),
                                       QStringLiteral("167342024F56418285077CADBF1D61BB"),
                                       QString(), QCoreApplication::applicationFilePath());
    EXPECT_EQ(Boxes.Texts, QStringList({QStringLiteral("Image Repository is not available yet."),
                                        QStringLiteral("Import is not available yet.")}));

    // Hosted as a panel, the panel says it.
    QWidget Host;
    // A panel is created and then hosted, where the items above were executed. It therefore
    // reports through its own control, and Boxes is not looked at again.
    const auto Instance = Globals.PlugInManager->CreateInstance(
        QLatin1String(T::AdminPanels), QStringLiteral("A8D05250FC4C4A9EA0F76FB9BC8CF4FE"),
        QCoreApplication::applicationFilePath());
    // Supports fills Panel when the instance offers that interface. Host is declared before both,
    // so it is destroyed after them.
    TInterfacePtr<IZOLTConfigurePlugInIntf> Panel;
    ASSERT_TRUE(Supports(Instance, Panel));
    Panel->Prepare(&Host);
    auto *Label = qobject_cast<QLabel *>(Panel->GetWinControl());
    ASSERT_NE(Label, nullptr);
    EXPECT_EQ(Label->parentWidget(), &Host);
    EXPECT_EQ(Label->text(), QStringLiteral("Server Updates is not available yet."));
    // The placeholder has nothing to validate, so it must not keep the surrounding window from
    // accepting the user's other changes.
    EXPECT_TRUE(Panel->CheckValidity());
    // FreePanel has to delete the label, not just hide it, which the empty search in Host shows.
    // Label dangles from here on and must not be used again.
    Panel->FreePanel();
    EXPECT_EQ(Host.findChild<QLabel *>(), nullptr);
}

TEST(MainPlugInItems, TheHelpMenusOwnEntries) {
    TRegistrationGlobals Globals;
    TMessageBoxes Boxes;
    Globals.PlugInManager->ExecuteItem(QLatin1String(T::MainMenuToolbar),
                                       QStringLiteral("771D76E8AAAB4D6292C8DE9DF8013FCC"),
                                       QString(), QCoreApplication::applicationFilePath());
    EXPECT_EQ(Boxes.Texts, QStringList(QStringLiteral(
                               "Reverse Remote Support is not supported on this system.")));

    // The address is built and taken apart here without running the menu item that visits it.
    const QUrl Url = KelvaroHomePageUrl();
    EXPECT_EQ(Url.scheme(), QStringLiteral("https"));
    const QUrlQuery Query(Url);
    // QUrlQuery leaves a plus sign as it is and does not turn it into a space, so the expected
    // text has the plus too.
    EXPECT_EQ(Query.queryItemValue(QStringLiteral("utm_source")), QStringLiteral("Kelvaro+Client"));
    EXPECT_EQ(Query.queryItemValue(QStringLiteral("utm_medium")), QStringLiteral("app"));
    EXPECT_EQ(Query.queryItemValue(QStringLiteral("utm_campaign")),
              QStringLiteral("Kelvaro+Client"));

    // The item works by raising an exception. This also shows that ExecuteItem lets it through to
    // the caller with its message unchanged.
    EXPECT_EQ(RaisedMessage([&] {
                  Globals.PlugInManager->ExecuteItem(
                      QLatin1String(T::AdminTools),
                      QStringLiteral("5DE2221188534B659781A30E1B0EC114"), QString(),
                      QCoreApplication::applicationFilePath());
              }),
              QStringLiteral("Sample Exception"));
}

// Navigator-like items of a type of the tests' own, on the test program's plug-in object.
constexpr char FixtureType[] = "5EA4C4F1A0B04E0F8AB0C0FFEE000001";

// These items land on the same MainPlugIn() object the tests above question. Their separate type
// keeps them out of those answers, for instance out of the count of ten criteria.
const TZOLTPlugInRegistrar FixtureItems([] {
    const auto Add = [](const char *ID, const char *Title, const char *Description) {
        auto Item = std::make_unique<TZOLTPlugInItem>();
        Item->ItemTypeID = QLatin1String(FixtureType);
        Item->Index = QLatin1String(ID);
        Item->Title = QLatin1String(Title);
        Item->Description = QLatin1String(Description);
        MainPlugIn()->AddPlugInItem(std::move(Item));
    };
    // The items are added out of title order, and one title starts in lower case, so the expected
    // lists show that the box sorts for itself and ignores case. The last has no description and
    // can be found by its title alone.
    Add("A1", "Patients", "Find and edit patients");
    Add("A2", "Data Mining", "Select patients by criteria");
    Add("A3", "appointments", "The practice's schedule");
    Add("A4", "Mining Reports", "");
});

// The navigator search box over the fixture items.
class MainSearchFrame : public ::testing::Test {
protected:
    // Globals is already built by now, being a member, so its manager can be given to the helper.
    // The callback records titles, which lets a test see what was run without any effect of the
    // items themselves.
    void SetUp() override {
        Helper = std::make_unique<TZOLTPlugInConsumerHelper>(*Globals.PlugInManager,
                                                             QLatin1String(FixtureType), QString());
        Frame.Init(Helper.get());
        Frame.OnExecuteItem = [this](const TZOLTPlugInItem &Item) { Ran << Item.Title; };
    }
    // The frame lets go of the helper here, while both still exist.
    void TearDown() override { Frame.UnInit(); }

    // Filtering hides rows and does not remove them, so count() stays at the full number and the
    // hidden ones must be skipped.
    QStringList Shown() const {
        QStringList Titles;
        for (int I = 0; I < Frame.vdtSearch->count(); ++I)
            if (!Frame.vdtSearch->item(I)->isHidden())
                Titles << Frame.vdtSearch->item(I)->text();
        return Titles;
    }

    // Sets the text and filters directly, without focus, keys or the pop-up, so the matching can
    // be tested apart from the typing.
    void Search(const QString &Text) {
        Frame.edtSearch->setText(Text);
        Frame.ApplyFilter();
    }

    // Members are destroyed from the last to the first, so the frame goes before the helper and
    // the helper before the globals that own its manager. Keep this order when adding members.
    TRegistrationGlobals Globals;
    std::unique_ptr<TZOLTPlugInConsumerHelper> Helper;
    TZOLTMainPlugInSearchFrame Frame;
    QStringList Ran;
};

TEST_F(MainSearchFrame, WordsFilterTitleAndDescriptionInAnyOrder) {
    Search(QString());
    EXPECT_EQ(Shown(), QStringList({"appointments", "Data Mining", "Mining Reports", "Patients"}))
        << "every item, by title without regard to case";
    Search(TZOLTMainPlugInSearchFrame::PromptText());
    EXPECT_EQ(Shown().size(), 4) << "the prompt is no search";
    // Each word must occur somewhere in the title or description, in any case and as part of a
    // longer word. For "patients mining", Data Mining has one word in its title and the other in
    // its description, while Patients lacks "mining". Extra spaces count for nothing, and one
    // unmatched word hides the row.
    const struct {
        const char *Text;
        QStringList Expected;
    } Cases[] = {
        {"mining", {"Data Mining", "Mining Reports"}}, {"patients mining", {"Data Mining"}},
        {"  CRITERIA   data ", {"Data Mining"}},       {"patients", {"Data Mining", "Patients"}},
        {"schedule appoint", {"appointments"}},        {"mining nothing", {}},
    };
    // The comma operator runs Search first and then yields Shown(), so the list compared belongs
    // to this row's text.
    for (const auto &Case : Cases)
        EXPECT_EQ((Search(QLatin1String(Case.Text)), Shown()), Case.Expected) << Case.Text;
}

TEST_F(MainSearchFrame, TypingThenEnterRunsTheChosenItem) {
    ShowActive(Frame);
    Frame.edtSearch->setFocus();
    // Focus arrives through the event loop, and the keys below depend on it, so the test waits for
    // it and stops if it does not come.
    ASSERT_TRUE(WaitFor([&] { return Frame.edtSearch->hasFocus(); }));
    EXPECT_TRUE(Frame.edtSearch->text().isEmpty()) << "entering clears the prompt";
    QTest::keyClicks(Frame.edtSearch, QStringLiteral("reports"));
    QTest::keyClick(Frame.edtSearch, Qt::Key_Tab);
    ASSERT_TRUE(Frame.DroppedDown());
    EXPECT_EQ(Shown(), QStringList({"Mining Reports"}));
    // Return goes to the list, not to the search box. It runs the chosen row, closes the pop-up
    // and brings the prompt back, so the box is ready for a new search.
    QTest::keyClick(Frame.vdtSearch, Qt::Key_Return);
    EXPECT_EQ(Ran, QStringList({"Mining Reports"}));
    EXPECT_FALSE(Frame.DroppedDown());
    EXPECT_EQ(Frame.edtSearch->text(), TZOLTMainPlugInSearchFrame::PromptText());

    // Escape closes the pop-up without running anything; a hidden row is never run.
    Frame.edtSearch->setFocus();
    // No title or description holds this word. The list still opens on Return, but with no row to
    // run.
    QTest::keyClicks(Frame.edtSearch, QStringLiteral("nothing"));
    QTest::keyClick(Frame.edtSearch, Qt::Key_Return);
    ASSERT_TRUE(Frame.DroppedDown());
    QTest::keyClick(Frame.vdtSearch, Qt::Key_Escape);
    EXPECT_FALSE(Frame.DroppedDown());
    // The row is passed directly, as a hidden one cannot be clicked. The count stays at 1, the run
    // of Mining Reports from the first half.
    Frame.ChooseRow(Frame.vdtSearch->item(0));
    EXPECT_EQ(Ran.size(), 1);
}

// The list opens with the first letter and narrows with each one after, wherever the keys go
// while it is open; Backspace widens it again.
TEST_F(MainSearchFrame, TheListFollowsTheWordsAsTheyAreTyped) {
    ShowActive(Frame);
    Frame.edtSearch->setFocus();
    ASSERT_TRUE(WaitFor([&] { return Frame.edtSearch->hasFocus(); }));
    QTest::keyClick(Frame.edtSearch, Qt::Key_M);
    ASSERT_TRUE(Frame.DroppedDown()) << "no Enter needed";
    // One letter matches inside words too: "appointments" stays because of the m in its middle.
    // Patients has no m in its title or description and drops out.
    EXPECT_EQ(Shown(), QStringList({"appointments", "Data Mining", "Mining Reports"}));
    // Opening the list may move the focus, so the keys are sent to whichever widget has it now.
    // The text must still arrive in the search box.
    QWidget *Typing = QApplication::focusWidget();
    ASSERT_TRUE(Typing);
    QTest::keyClicks(Typing, QStringLiteral("ining rep"));
    EXPECT_EQ(Frame.edtSearch->text(), QStringLiteral("mining rep"));
    EXPECT_EQ(Shown(), QStringList({"Mining Reports"}));
    // Four steps back take off "rep" and the space, which leaves "mining" and brings Data Mining
    // back.
    for (int I = 0; I < 4; ++I)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(Frame.edtSearch->text(), QStringLiteral("mining"));
    EXPECT_EQ(Shown(), QStringList({"Data Mining", "Mining Reports"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // The key event carries its text explicitly, to show that a letter outside ASCII is also
    // passed on to the search box from the open list.
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_Udiaeresis,
                        QStringLiteral("\u00fc"), Qt::NoModifier);
    EXPECT_EQ(Shown(), QStringList()) << "no title holds the letter";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    // With the letter gone, the text is "mining" and a space, which shows two rows again. Return
    // runs the first of them, Data Mining.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Ran, QStringList({"Data Mining"}));
}

TEST_F(MainSearchFrame, TheBlankImageIsMadeOncePerHelper) {
    // Init in SetUp has already made the image, so the explicit call that follows counts as the
    // second and must raise.
    EXPECT_GE(Frame.BlankImageIndex(), 0);
    EXPECT_EQ(
        RaisedMessage([&] { Frame.CreateBlankImage(); }),
        QStringLiteral(
            "CreateBlankImage being called more than one time - blank image already initialized"));
    // UnInit empties the list and drops the image's state, without which the second Init would
    // raise the same message. TearDown then pairs with that second Init.
    Frame.UnInit();
    EXPECT_EQ(Frame.vdtSearch->count(), 0);
    Frame.Init(Helper.get());
    EXPECT_EQ(Frame.vdtSearch->count(), 4) << "a new helper after UnInit";
}

} // namespace
