// The program's items, the reports, and the program's permissions and data IDs. Each item is
// registered with its final ID, title, group, order, permission and bitmap, so menus, navigator
// and the configuration windows are complete; the items whose windows are here open them (Tasks,
// Task Setup, Billing Data Validation, the Family tab, Admin Tools, the meaningful-use
// dashboard, the Image Repository's dock window, Procedure Types, Cloud Settings, Data Mining,
// Import, Export Units, Server and Data Updates, the two laboratory exports),
// running any other one says that it is not available yet until its window lands. The reports open
// their options windows (uMainReports), the report list its window.

#include "uAdminToolsMain.h"
#include "uCentralTabFamily.h"
#include "uCloudSettingsAdmin.h"
#include "uDataMining.h"
#include "uDataMiningCriteriaMain.h"
#include "uDataValidationAdmin.h"
#include "uImageRepository.h"
#include "uImport.h"
#include "uMainItems.h"
#include "uMainReports.h"
#include "uMeaningfulUseMain.h"
#include "uPlugIn.h"
#include "uProcedureTypeManager.h"
#include "uQuestDataDump.h"
#include "uReportList.h"
#include "uTaskSetup.h"
#include "uTasks.h"
#include "uUnitsExport.h"
#include "uZOLTServerAdmin.h"

#include "uZOLTConfigureInclude.h"
#include "uZOLTDataIDs.h"
#include "uZOLTPermissions.h"
#include "uZOLTPlugInManager.h"

#include "RTL/SysUtils.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace {

namespace G = ZOLTPlugInGroups;
namespace T = ZOLTPlugInItemTypes;

// The values are single bits and are combined with |. The Image Repository's fSep | fCap | fAuto
// is 1 + 2 + 4 = 7, and a patient report's fR | fP is 16 + 64 = 80. NewItem reads a flag only for
// the kind it belongs to, except fP, which it tests for all kinds; fLib is read in RegisterItems.
enum TFlag : unsigned {
    fSep = 1,   // SeparatorBefore
    fCap = 2,   // ShowCaption
    fAuto = 4,  // AutoCheck
    fPre = 8,   // PreloginVisible
    fR = 16,    // Report
    fG = 32,    // Graph
    fP = 64,    // Supports "PATIENTID"
    fLib = 128, // on the library's plug-in object, run by the program's code
};

// Decides which item class NewItem creates. Report also decides the factory, as FactoryOf sends
// every such row to the reports before it looks at IDs.
enum class TKind { Plain, Toolbar, Report, Panel };

// One row describes one item completely except for its factory, which FactoryOf finds from Kind
// and ID. To add an item, add a row here and, unless it is a report or a data-mining criterion, an
// entry in FactoryOf. Without that entry the item still appears but only announces that it is not
// available yet.
struct TRow {
    // The place the item is offered in. It must suit Kind, since the toolbar, report and panel
    // types get an item class of their own.
    const char *TypeID;
    TKind Kind;
    const char *Title;
    // Identifies the item within its type and is the key FactoryOf compares. The same text stands
    // there a second time, so a change in one place only makes the item lose its window without
    // any error.
    const char *ID;
    // Either a group constant of the framework, one of the three IDs below, or empty for no group.
    const char *Group;
    // Need not be unique: Admin Tools and Import both have 1000.
    int Order;
    // A combination of TFlag values, 0 for none.
    unsigned Flags;
    // The key of a permission, not its description, and empty when the row names none. Each key
    // used in these rows is registered by one of the two permission tables further down; a new key
    // needs an entry there as well.
    const char *Permission;
    // The name of an image, such as "ReportsLarge" in the program's image store, or empty when the
    // item has none.
    const char *Bitmap;
};

// The group of the administration tools. The two exports use it in their rows and "Sample
// Exception" in RegisterItems, which keeps the three together.
constexpr char AdminToolsItems[] = "EBFE4A7BCC1345E5A4EFBDD64CBD4510";
constexpr char CentralFamily[] = "F23C300F77EE49849BA63D1145D81D04";
// Shared by the data-mining criteria rows, so that they form one group.
constexpr char DataMiningCommon[] = "2249FE236CA741C1A3B4C628355AA7B0";

// clang-format off
const TRow Rows[] = {
    // Main menu and toolbars.
    {T::MainMenuToolbar, TKind::Toolbar, "Tasks", "C8829DC77AF848EDAD4074F51F056800", G::MainToolbar, 70, 0, "", ""},
    {T::MainMenuToolbar, TKind::Toolbar, "Image Repository", "B3764492284848D5B24516D8F18F16B5", G::MainToolbar, 50, fSep | fCap | fAuto, "", "ImageRepositorySmall"},
    {T::MainMenuToolbar, TKind::Toolbar, "Report Performance Issue", "8BC3883085274A79B0C350BF7298DDE8", G::MainMenuHelp, 100, fSep, "", ""},
    // Navigator.
    {T::MainNavigator, TKind::Plain, "Reports and Graphs", "BA5E4AF7A79840B7A6C769EF18DE9AB2", G::Management, 150, 0, "", "ReportsLarge"},
    {T::MainNavigator, TKind::Plain, "Data Mining", "58CF22C8F606407A9D37F4AA50C27A11", G::Utilities, 100, 0, "Data Mining", "DataMiningLarge"},
    {T::MainNavigator, TKind::Plain, "Admin Tools", "872BCFF5B0B84E2885D45F55DFAE3603", G::Utilities, 1000, 0, "Admin Tools - General", "AdminToolsLarge"},
    {T::MainNavigator, TKind::Plain, "Import", "167342024F56418285077CADBF1D61BB", G::Utilities, 1000, 0, "Import", "ImportLarge"},
    {T::MainNavigator, TKind::Plain, "Procedure Types", "34422DA90391420286616C5C59287A1A", G::LibrariesCommon, 3, 0, "Procedure Types", "ProcedureTypesLarge"},
    // QuickNav.
    {T::QuickNav, TKind::Plain, "Tasks", "2ED1ACD5DDAF486D84A9A9418FE1CA8B", "", 0, 0, "", ""},
    {T::QuickNav, TKind::Plain, "Export Units", "3E9F1DAA4FF042B8A0512654FB007219", "", 0, 0, "", ""},
    {T::QuickNav, TKind::Plain, "Meaningful Use Dashboard: 2014", "9516D3B18329481D81AB750F7262121F", "", 0, fLib, "", ""},
    // Central tabs.
    {T::CentralTabs, TKind::Plain, "Family", "997CC81E7B714BA3B80C42C1F9DF5255", CentralFamily, 0, 0, "", ""},
    // Configuration panels.
    {T::ConfigPanels, TKind::Panel, "Billing Data Validation", "F6A60D7649234806B2B567EFBC7E9AE1", "", 1, 0, "Configure - Data Validation", ""},
    {T::ConfigPanels, TKind::Panel, "Task Setup", "987E9ECA3F8141689CCC4EE63FDCE6DB", "", 0, 0, "", ""},
    // Administration panels.
    {T::AdminPanels, TKind::Panel, "Server Updates", "A8D05250FC4C4A9EA0F76FB9BC8CF4FE", "", 100, 0, "", ""},
    {T::AdminPanels, TKind::Panel, "Data Updates", "F1C7FD0EEEF842A6A240B17F4D71F7CE", "", 100, 0, "", ""},
    {T::AdminPanels, TKind::Panel, "Cloud Settings", "4462919D6A99477F9F7FAA5C4C4A8AB7", "", 99, 0, "Administration - Cloud Settings", ""},
    // Administration tools ("Sample Exception" is registered with its own action below).
    {T::AdminTools, TKind::Plain, "Quest Data Export", "04C6469A5C6140F490B8FFC056CAEA92", AdminToolsItems, 0, 0, "Quest Data Dump", ""},
    {T::AdminTools, TKind::Plain, "Quest Insurance Export", "16C9667ABE8A4C46BD7B7480C3E0B86A", AdminToolsItems, 0, 0, "Quest Insurance Dump", ""},
    // Reports.
    {T::Reports, TKind::Report, "Diagnosis List", "798C900E425A4E1D846297E704653E41", "", 0, fR, "Diagnosis Code List", ""},
    {T::Reports, TKind::Report, "Procedure List", "33A463F2FE5245A59EA54144FE538D6D", "", 0, fR, "Procedure Code List", ""},
    {T::Reports, TKind::Report, "Pharmacy List", "8A80A7A4E08D4E8FA5A023EC6FFB6F66", "", 0, fR, "PHARMACYLIST", ""},
    {T::Reports, TKind::Report, "Referral Providers List", "C1F645FFCEE8452D9EF1D3E52CC72643", "", 0, fR, "Referral Provider List", ""},
    {T::Reports, TKind::Report, "Employer List", "E5AD01A87E5F47CBAC1E28C43AB9762F", "", 0, fR | fLib, "EMPLOYERLIST", ""},
    {T::Reports, TKind::Report, "Insurance Group List", "1285C9AEDB4448CB9E6349D99AC22C8C", "", 0, fR | fLib, "INSURANCEGROUPLIST", ""},
    {T::Reports, TKind::Report, "Insurance List", "0919663A490947CD9059F66706CBE1D4", "", 0, fR | fLib, "INSURANCELIST", ""},
    {T::Reports, TKind::Report, "Patient Chart Number Index", "D422DC711B42417B85E5A19BEDD9C633", "", 0, fR, "PATIENTCHARTNUMBERINDEX", ""},
    {T::Reports, TKind::Report, "Patients by Employer", "EAD5418D44694109BDA06E549D209A4A", "", 0, fR, "PATIENTSBYEMPLOYER", ""},
    {T::Reports, TKind::Report, "Zipcode List", "CDD5748D86B0445CBC6917B0775B6C6F", "", 0, fR, "ZIPCODELIST", ""},
    {T::Reports, TKind::Report, "Patient Sex Breakdown", "ACF7042118F24C498F812D16F9F19B6B", "", 0, fG, "Patient Sex Breakdown", ""},
    {T::Reports, TKind::Report, "Meaningful Use Report", "79F31A086E1D4E1BA2B62B9C68630BE4", "", 0, fR, "MEANINGFULUSE", ""},
    {T::Reports, TKind::Report, "New Patient Form", "3915CDBCBDE54A75A97472A96CB3BE2A", "", 0, fR | fP, "New Patient Form", ""},
    {T::Reports, TKind::Report, "Sign-in Sheet", "91A3B28F7E584F068AAF1C76B0C30749", "", 0, fR, "Sign-In Sheet", ""},
    {T::Reports, TKind::Report, "Work / School Excuse", "B1D6E3FA10854144AF9056A612FFC9AD", "", 0, fR | fP, "Work/School Excuse", ""},
    {T::Reports, TKind::Report, "New Patients", "D0D1EAF59805483E8187DF17ED1E40B0", "", 0, fG, "Number of New Patients", ""},
    {T::Reports, TKind::Report, "Patient Age Breakdown", "FC97CC60A3F5458A874B3F8388F21EC2", "", 0, fR | fG, "Patient Age Breakdown", ""},
    {T::Reports, TKind::Report, "Patient Zipcode Breakdown", "2B345FDD865444CA8B942C2968AAE6B0", "", 0, fR | fG, "Patient Zipcode Breakdown", ""},
    {T::Reports, TKind::Report, "Patient Marital Status Breakdown", "820D40FE782F441096D65475F94AE443", "", 0, fG, "Patient Marital Status Breakdown", ""},
    {T::Reports, TKind::Report, "Patient List", "CCD0F64A11C14383891E2E09B9686DB5", "", 0, fR | fP, "Patient / Non-Patient List", ""},
    {T::Reports, TKind::Report, "Patients by Insurance", "0D93B64EAE3A4F19AE029B5F56E713DD", "", 0, fR, "Patients By Insurance", ""},
    {T::Reports, TKind::Report, "Patient Folder Labels", "BBF1CBBA1FA1496D9262304F97D9B3CF", "", 0, fR | fP, "Patient Folder Labels", ""},
    {T::Reports, TKind::Report, "Patient Mailing Labels", "B8E8B40901114AC28E413F3D23CE9470", "", 0, fR | fP, "Patient / Non-Patient Mailing Labels", ""},
    {T::Reports, TKind::Report, "Return Address Labels", "453DB154FD2A44C4B9EC22623EB815F1", "", 0, fR, "Return Address Labels", ""},
    {T::Reports, TKind::Report, "Patient License and Insurance Card", "A301B9A3868C4915B3A596F7CCB2F413", "", 0, fR | fP, "License and Insurance Card", ""},
    // Data-mining criteria.
    {T::DataMiningCriteria, TKind::Plain, "Patient Insurance", "410C982DD0324754B00F6295074EB78F", DataMiningCommon, 0, 0, "", ""},
    {T::DataMiningCriteria, TKind::Plain, "Default Provider", "D262F68D8F754E728F2FD1AC22A842EF", DataMiningCommon, 0, 0, "", ""},
    {T::DataMiningCriteria, TKind::Plain, "Date Created", "430C49098F8944CEAF43D0AB5E104CEB", DataMiningCommon, 0, 0, "", ""},
    {T::DataMiningCriteria, TKind::Plain, "Patients or Non-patients", "9FFA3A4AD2354C18AA958210C123EA62", DataMiningCommon, 0, 0, "", ""},
    {T::DataMiningCriteria, TKind::Plain, "Birth Date", "7D6129780A2B4A91810FD921D6D137BC", DataMiningCommon, 0, 0, "", ""},
    {T::DataMiningCriteria, TKind::Plain, "Patient Chart Number", "175DA2EBB3F54ABC860B6C4122879984", DataMiningCommon, 0, 0, "", ""},
    {T::DataMiningCriteria, TKind::Plain, "Patient Referral Source", "63D164464FC64C608083A6E529B651D8", DataMiningCommon, 0, 0, "", ""},
    {T::DataMiningCriteria, TKind::Plain, "Patient Class", "80FFFCE6B1174D0BB09C1C2A08429FBF", DataMiningCommon, 0, 0, "", ""},
    {T::DataMiningCriteria, TKind::Plain, "Sex", "2E8209DC45A240A4B05AE31F36A89F39", DataMiningCommon, 0, 0, "", ""},
    {T::DataMiningCriteria, TKind::Plain, "Patient Communication Preference", "8F4DD9A2D31946EC914CD260F530F3DF", DataMiningCommon, 0, 0, "", ""},
};

// The permissions of the program; bits 15 view, add, edit, delete; 17 view and execute.
struct TPermissionRow {
    // Compared as text with the Permission of the rows, so spelling and case count: the report
    // titled "Sign-in Sheet" asks for "Sign-In Sheet". Some keys are IDs or capitals while the
    // description holds the readable name.
    const char *Key;
    const char *Description;
    // 15 is 1 + 2 + 4 + 8 and 17 is 1 + 16. View is the bit they share, 1, which leaves 16 for
    // execute.
    std::int32_t Bits;
    // True registers the key on the library's plug-in object. The three keys marked so belong to
    // the three reports that carry fLib, so item and permission sit on the same object.
    bool Lib;
};

const TPermissionRow Permissions[] = {
    {"Admin Tools - General", "Admin Tools - General", 17, false},
    {"Admin Tools - Sample Exception", "Admin Tools - Sample Exception", 17, false},
    {"Configure - Data Validation", "Configure - Data Validation", 17, false},
    {"Print Log Events", "Print Log Events", 17, false},
    {"Data Mining", "Data Mining", 17, false},
    {"Data Mining Criteria", "Data Mining Criteria", 15, false},
    {"Data Mining Result", "Data Mining Result", 15, false},
    {"IMGREPFOLDER", "Image Repository - Folders", 15, false},
    {"CHAT", "Chat", 17, false},
    {"Configure - Exception Handler", "Admin - Exception Handler", 17, false},
    {"Configure - Loaded Modules", "Configure - Loaded Modules", 17, false},
    {"Administration - Server Updates", "Administration - Server Updates", 17, false},
    {"Administration - SQL Direct", "Administration - SQL Direct", 17, false},
    {"Administration - Advanced Logging", "Administration - Advanced Logging", 17, false},
    {"Administration - Login Security Policies", "Administration - Login Security Policies", 17, false},
    {"FBC5A3AC930245D1B4DE5C04C1B23585", "Server Process List", 17, false},
    {"BB86F4271A0543DBA145F35825229E26", "Administration - Database Version", 17, false},
    {"SERVERSHUTDOWNCLIENT", "Administration - Server Shutdown", 17, false},
    {"SESSIONADMINCLIENT", "Administration - Server Sessions", 17, false},
    {"OBJMANADMINCLIENT", "Administration - Data Archive Management", 17, false},
    {"SEARCHINDEXADMINCLIENT", "Administration - Search Indexes", 17, false},
    {"Import", "Import", 17, false},
    {"Quest Data Dump", "Quest Data Dump", 17, false},
    {"Quest Insurance Dump", "Quest Insurance Dump", 17, false},
    {"Procedure Types", "Procedure Types", 15, false},
    {"Administration - Cloud Settings", "Administration - Cloud Settings", 17, false},
    // The reports'.
    {"Diagnosis Code List", "Diagnosis List", 17, false},
    {"Procedure Code List", "Procedure List", 17, false},
    {"Referral Provider List", "Referral Provider List", 17, false},
    {"EMPLOYERLIST", "Employer List", 17, true},
    {"INSURANCEGROUPLIST", "Insurance Group List", 17, true},
    {"INSURANCELIST", "Insurance List", 17, true},
    {"PATIENTSBYEMPLOYER", "Patients by Employer Report", 17, false},
    {"ZIPCODELIST", "Zipcode List", 17, false},
    {"Patient Sex Breakdown", "Patient Sex Breakdown", 17, false},
    {"MEANINGFULUSE", "Meaningful Use Report", 17, false},
    {"New Patient Form", "New Patient Form", 15, false},
    {"Sign-In Sheet", "Sign-In Sheet", 15, false},
    {"Work/School Excuse", "Work / School Excuse", 17, false},
    {"Number of New Patients", "Number of New Patients", 17, false},
    {"Patient Age Breakdown", "Patient Age Breakdown", 17, false},
    {"Patient Zipcode Breakdown", "Patient Zipcode Breakdown", 17, false},
    {"Patient Marital Status Breakdown", "Patient Marital Status Breakdown", 17, false},
    {"Patient / Non-Patient List", "Patient / Non-Patient List", 17, false},
    {"Patients By Insurance", "Patients By Insurance", 17, false},
    {"Patient Folder Labels", "Patient Folder Labels", 17, false},
    {"Patient / Non-Patient Mailing Labels", "Patient / Non-Patient Mailing Labels", 17, false},
    {"Return Address Labels", "Return Address Labels", 17, false},
    {"License and Insurance Card", "License and Insurance Card", 17, false},
};

// Straight into the framework's master list, as execute permissions.
const TPermissionRow MasterListPermissions[] = {
    {"PHARMACYLIST", "Pharmacy List", 17, false},
    {"PATIENTCHARTNUMBERINDEX", "Patient Chart Number Index", 17, false},
};
// clang-format on

std::unique_ptr<TZOLTPlugInItem> NewItem(const TRow &Row) {
    // Stays null until a case fills it, and the common fields below are set through it unchecked.
    // A new TKind therefore needs a case here.
    std::unique_ptr<TZOLTPlugInItem> Item;
    switch (Row.Kind) {
    case TKind::Plain:
        Item = std::make_unique<TZOLTPlugInItem>();
        break;
    case TKind::Toolbar: {
        // Held under its own type until the three toolbar fields are set, since the base pointer
        // does not give access to them. With flags of 7 all three become true; with fSep alone
        // only the separator does.
        auto Toolbar = std::make_unique<TZOLTPlugInItemToolbar>();
        Toolbar->SeparatorBefore = Row.Flags & fSep;
        Toolbar->ShowCaption = Row.Flags & fCap;
        Toolbar->AutoCheck = Row.Flags & fAuto;
        Item = std::move(Toolbar);
        break;
    }
    case TKind::Report: {
        auto Report = std::make_unique<TZOLTPlugInItemReport>();
        // The two are independent: fR | fG is 16 + 32 = 48 and sets both, as for "Patient Age
        // Breakdown", while "New Patients" has fG alone and is only a graph.
        Report->Report = Row.Flags & fR;
        Report->Graph = Row.Flags & fG;
        Item = std::move(Report);
        break;
    }
    case TKind::Panel: {
        // The same class that AddMainPanelItem uses for the settings panels registered outside
        // this table.
        auto Panel = std::make_unique<TZOLTConfigurePlugInItem>();
        Panel->PreloginVisible = Row.Flags & fPre;
        Item = std::move(Panel);
        break;
    }
    }
    // From here on the fields are common to all kinds. IDs are plain ASCII and read as Latin-1;
    // titles and permission keys are read as UTF-8.
    Item->ItemTypeID = QLatin1String(Row.TypeID);
    Item->Index = QLatin1String(Row.ID);
    Item->GroupIndex = QLatin1String(Row.Group);
    Item->Title = QString::fromUtf8(Row.Title);
    Item->OrderID = Row.Order;
    Item->Permission = QString::fromUtf8(Row.Permission);
    // Marks the items that can work with one given patient. Without the flag, Supports keeps its
    // default.
    if (Row.Flags & fP)
        Item->Supports = QStringLiteral("PATIENTID");
    return Item;
}

// This ID and the next repeat the ones in the rows above and must stay equal to them, or these two
// items fall through to the table of windows.
constexpr char ReportsAndGraphsID[] = "BA5E4AF7A79840B7A6C769EF18DE9AB2";
constexpr char ReportPerformanceIssueID[] = "8BC3883085274A79B0C350BF7298DDE8";

// For wrappers that need no arguments. As a template it yields an ordinary function for each
// class, whose address fits the table in FactoryOf; the wrapper itself is made only when the
// returned factory is called.
template <class TWrapper> TZOLTPlugInFactoryProc RegisteredWrapperFactory() {
    return [] { return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TWrapper>()); };
}

TZOLTPlugInFactoryProc ProcedureTypesFactory() {
    // The string passed on execution is ignored, as in the other actions here: the window opens
    // the same way from wherever the item is started.
    return MainActionFactory([](const QString &) { ManageProcedureTypesMDI(nullptr); });
}

TZOLTPlugInFactoryProc ImportFactory() {
    return MainActionFactory([](const QString &) { OpenImportMDI(); });
}

TZOLTPlugInFactoryProc UnitsExportFactory() {
    return MainActionFactory([](const QString &) { OpenUnitsExport(); });
}

template <class TDump> TZOLTPlugInFactoryProc QuestDumpFactory() {
    // The export object is a temporary that lives for one run. Each click starts with a fresh one,
    // and nothing is created while the items are being registered.
    return MainActionFactory([](const QString &) { TDump().Save(); });
}

// Goes from the specific to the general, and the first match wins: reports by kind, two items by
// their own ID, the table of windows, the data-mining criteria, and last the "not available yet"
// answer. So every row gets a factory. Title is needed only by the reports and by that last
// answer.
TZOLTPlugInFactoryProc FactoryOf(const TRow &Row, const QString &Title) {
    // Reports need no entry in the table: the ID and the title are passed on, and the reports' own
    // factory function goes by them.
    if (Row.Kind == TKind::Report)
        return MainReportFactory(QLatin1String(Row.ID), Title);
    // qstrcmp compares the characters. Comparing the pointers would not do, because equal literals
    // need not share an address.
    if (qstrcmp(Row.ID, ReportsAndGraphsID) == 0)
        return ReportListWrapperFactory();
    if (qstrcmp(Row.ID, ReportPerformanceIssueID) == 0)
        return [] {
            return TInterfacePtr<IZOLTPlugInItemIntf>(
                NewInterfaced<TReportPerformanceIssueWrapper>());
        };
    // The windows and panels of the items.
    const std::pair<const char *, TZOLTPlugInFactoryProc (*)()> Windows[] = {
        {"C8829DC77AF848EDAD4074F51F056800", &TasksWindowFactory},
        {"2ED1ACD5DDAF486D84A9A9418FE1CA8B", &TasksWindowFactory},
        {"987E9ECA3F8141689CCC4EE63FDCE6DB", &RegisteredWrapperFactory<TConfigTaskSetupWrapper>},
        {"F6A60D7649234806B2B567EFBC7E9AE1",
         &RegisteredWrapperFactory<TDataValidationAdminWrapper>},
        {"997CC81E7B714BA3B80C42C1F9DF5255", &CentralFamilyTabFactory},
        {"872BCFF5B0B84E2885D45F55DFAE3603", &AdminToolsWindowFactory},
        {"9516D3B18329481D81AB750F7262121F", &MeaningfulUseDashboardFactory},
        {"B3764492284848D5B24516D8F18F16B5", &ImageRepositoryDockFactory},
        {"34422DA90391420286616C5C59287A1A", &ProcedureTypesFactory},
        {"4462919D6A99477F9F7FAA5C4C4A8AB7", &RegisteredWrapperFactory<TCloudSettingsWrapper>},
        {"58CF22C8F606407A9D37F4AA50C27A11", &DataMiningWindowFactory},
        {"167342024F56418285077CADBF1D61BB", &ImportFactory},
        {"3E9F1DAA4FF042B8A0512654FB007219", &UnitsExportFactory},
        {"A8D05250FC4C4A9EA0F76FB9BC8CF4FE", &RegisteredWrapperFactory<TAdminServerUpdatesWrapper>},
        {"F1C7FD0EEEF842A6A240B17F4D71F7CE",
         &RegisteredWrapperFactory<TServerDataUpdatesAdminWrapper>},
        {"04C6469A5C6140F490B8FFC056CAEA92", &QuestDumpFactory<TdatQuestDataDump>},
        {"16C9667ABE8A4C46BD7B7480C3E0B86A", &QuestDumpFactory<TdatQuestInsuranceDump>},
    };
    // The table holds functions that make factories, so Make runs only for the entry that matches
    // and the others cost nothing. Two IDs may share one function: Tasks on the toolbar and Tasks
    // in QuickNav both lead to TasksWindowFactory.
    for (const auto &[ID, Make] : Windows)
        if (qstrcmp(Row.ID, ID) == 0)
            return Make();
    // An empty factory means that the ID is not one of the criteria, and the search goes on to the
    // last resort.
    if (TZOLTPlugInFactoryProc Criteria = DataMiningCriteriaMainFactory(Row.ID))
        return Criteria;
    return MainNotAvailableYetFactory(Title);
}

// The object returned must be the one the item's code belongs to. Items and permissions both
// choose it here, from fLib in a row or Lib in a permission.
TZOLTPlugInClientHelper &PlugInOf(bool Lib) {
    if (Lib)
        return *ZOLTLibPlugIn();
    return *MainPlugIn();
}

void AddPermission(const TPermissionRow &Row) {
    try {
        // A failure is logged and ends here, so one bad key costs only itself and the loop in
        // RegisterItems goes on with the next.
        PlugInOf(Row.Lib).AddPermission(QString::fromUtf8(Row.Key),
                                        QString::fromUtf8(Row.Description), Row.Bits);
    } catch (const Exception &E) {
        // The message goes in through "%s" because a percent sign in it would otherwise be read as
        // a format.
        qWarning("%s", qPrintable(E.Message()));
    }
}

// Adds the table's items first, then the sample item, then the permissions. Each addition catches
// its own exceptions of type Exception, so a clash on one entry leaves the rest registered.
void RegisterItems() {
    for (const TRow &Row : Rows) {
        auto Item = NewItem(Row);
        // Done for every row, also with an empty name, and while Item is still held here, as its
        // type and index are the key.
        RegisterMainItemBitmap(Item->ItemTypeID, Item->Index, QString::fromUtf8(Row.Bitmap));
        // Copied before the item is given away. The arguments of the next call may be evaluated in
        // any order, so reading Item->Title there could find the item already moved out.
        const QString Title = Item->Title;
        // The flag test turns into a bool: "Employer List" has 16 + 128 = 144, and 144 & 128 is
        // 128, hence true and the library's object. With 16 alone the result is 0 and the
        // program's object is used.
        AddMainPlugInItem(PlugInOf(Row.Flags & fLib), std::move(Item), FactoryOf(Row, Title));
    }

    // It exercises the crash reporting.
    auto Sample = std::make_unique<TZOLTPlugInItem>();
    // Filled by hand because its action is the lambda below, which no row can name. OrderID is
    // left at its default.
    Sample->ItemTypeID = QLatin1String(T::AdminTools);
    Sample->Index = QStringLiteral("5DE2221188534B659781A30E1B0EC114");
    Sample->GroupIndex = QLatin1String(AdminToolsItems);
    Sample->Title = QStringLiteral("Sample Exception");
    Sample->Permission = QStringLiteral("Admin Tools - Sample Exception");
    // The lambda throws when the item is executed, not during registration, so the catch in
    // AddMainPlugInItem does not swallow it and it reaches whoever runs the item.
    AddMainPlugInItem(*MainPlugIn(), std::move(Sample), MainActionFactory([](const QString &) {
        throw Exception(QStringLiteral("Sample Exception"));
    }));

    for (const TPermissionRow &Row : Permissions)
        AddPermission(Row);
    for (const TPermissionRow &Row : MasterListPermissions) {
        // The try is inside the loop so that a failure on the first key does not keep the second
        // from being added.
        try {
            // Only the key and the description are passed on. Bits and Lib of these rows have no
            // effect, since the call itself stands for the kind of permission.
            ZOLTPermissionsMasterList()->AddPermissionExecute(QString::fromUtf8(Row.Key),
                                                              QString::fromUtf8(Row.Description));
        } catch (const Exception &E) {
            qWarning("%s", qPrintable(E.Message()));
        }
    }
}

void UnregisterItems() {
    // Takes back only what went straight into the master list. Items and permissions added through
    // a plug-in object are not touched here, so a key added to MasterListPermissions is removed
    // without further work, while any other direct addition needs its own removal.
    for (const TPermissionRow &Row : MasterListPermissions)
        ZOLTPermissionsMasterList()->RemovePermission(QString::fromUtf8(Row.Key));
}

// A static object, so it is given the two functions before main starts. They must stay a pair:
// what RegisterItems puts into the master list directly, UnregisterItems removes.
const TZOLTPlugInRegistrar MainRegistrations(&RegisterItems, &UnregisterItems);

// The three data IDs use the same key and description as the permissions of that name, which are
// the ones for stored data with 15 as their bits. Key and permission should be changed together.
const TZOLTDataIDRegistrar DataMiningCriteriaID(QStringLiteral("Data Mining Criteria"),
                                                QStringLiteral("Data Mining Criteria"));
const TZOLTDataIDRegistrar DataMiningResultID(QStringLiteral("Data Mining Result"),
                                              QStringLiteral("Data Mining Result"));
// Here key and description differ: the key is the short "IMGREPFOLDER", and the readable text is
// the one its permission shows.
const TZOLTDataIDRegistrar ImageRepositoryFolderID(QStringLiteral("IMGREPFOLDER"),
                                                   QStringLiteral("Image Repository - Folders"));

} // namespace
