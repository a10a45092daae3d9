// The order of the module's life: the globals (their pictures are read while the items are
// built), the plug-in object with its check-list entry, the registrations of the tables below,
// the constants objects; unloading undoes it in reverse. Registration problems are logged: a
// module that raised while being loaded would take the program with it.

#include "uChartsRegistrations.h"
#include "uAdminToolsVitalValuesUpdate.h"
#include "uBillingReport.h"
#include "uCurrentHealthReport.h"
#include "FamilyHealthHistory.Include.Shared.h"
#include "PatientAlert.Charts.h"
#include "PatientEducation.Include.Shared.h"
#include "Vaccine.Include.Shared.h"
#include "uChartTabCurrentEncounter.h"
#include "uChartTabCurrentHealth.h"
#include "uChartTabExplorer.h"
#include "uChartsGlobals.h"
#include "uChartsNeighbourWindows.h"
#include "uChartsNeighbourWrappers.h"
#include "uChartsSuiteLinks.h"
#include "uChartsTaskBroker.h"
#include "uEandMCoder.h"
#include "uEDIProfileEditorEPrescribing.h"
#include "uEDIProfileEditorMedicationHistory.h"
#include "uEDIProfileEditorPrescriptionBenefits.h"
#include "uEncounterAddendumEditor.h"
#include "uEncounterEditor.h"
#include "uEncounterSignOff.h"
#include "uEncounterMMCriteriaInclude.h"
#include "uMailMergeCharts.h"
#include "uExploreEncounters.h"
#include "uExploreReferrals.h"
#include "uPlugInIntfCharts.h"
#include "uInitiateReferralTaskEditor.h"
#include "uMedicationRegistrations.h"
#include "uReferralEditor.h"
#include "uLabRegistrations.h"
#include "uRadiologyRegistrations.h"
#include "uPatientEducationRegistrations.h"
#include "uHealthMaintenanceRegistrations.h"
#include "uCQMMain.h"
#include "uExploreOrders.h"
#include "uLabOrderManager.h"
#include "uLabResultManager.h"
#include "uLabOrderRequisitionOptions.h"
#include "Amendment.Include.Shared.h"
#include "Problem.Editor.h"
#include "RecordsRequest.Include.Shared.h"
#include "uExploreAllergies.h"
#include "uExploreAmendments.h"
#include "uPregnancies.h"
#include "uPregnancyDueDateOptions.h"
#include "uAllergyQuickManager.h"
#include "Allergy.Include.Shared.h"
#include "uExploreProblems.h"
#include "uFlowsheetChartTab.h"
#include "uFlowsheetReportOptions.h"
#include "uReadGraphs.h"
#include "uReadingRegistrations.h"
#include "uRecordsRequestManager.h"
#include "uTemplateSettings.h"
#include "uVaccineRegistrations.h"
#include "DataPortability.Main.h"
#include "uEncounterMMCriteriaEditor.h"
#include "uDataMiningClinical.h"
#include "HealthInfoExchange.Data.Viewer.h"

#include "uPatientAlertInclude.h"

#include "uZOLTConfigureInclude.h"
#include "uZOLTDataIDs.h"
#include "uZOLTEditorBase.h"
#include "uZOLTPermissions.h"

#include "Log/CodeSite.h"
#include "RTL/SysUtils.h"

#include <QImage>

#include <iterator>
#include <memory>
#include <vector>

namespace ChartsRegistrations {
namespace {

namespace T = ZOLTPlugInItemTypes;
namespace G = ChartsGroups;

using ModuleItemTypes::AdminToolsItems;
using ModuleItemTypes::PatientAlerts;
using ModuleItemTypes::SchedulerActions;
using ModuleItemTypes::SchedulerAppointmentMenu;
// Stands in the type column of one row below, where the other rows use a named constant.
constexpr char DataMiningResultsToolbar[] = "373B5FE083C743DEAB27DFC24913AC5F";

// What kind of item a row makes and who opens it.
enum TFlag : unsigned {
    // The first five values come from ModuleItemKind and the rest are this table's own bits. A row
    // combines them with |, so a new bit must not overlap any value taken from ModuleItemKind.
    fReport = ModuleItemKind::Report,
    fGraph = ModuleItemKind::Graph,
    fPanel = ModuleItemKind::Panel,
    fToolbar = ModuleItemKind::Toolbar, // with ShowCaption
    fAlert = ModuleItemKind::Alert,
    // NewItem tests this bit before fLabOrder, so a row with both would support "PATIENTID" only.
    fPatient = 1 << 2,   // Supports "PATIENTID"
    fLabOrder = 1 << 3,  // Supports "LABORDERID"
    fTab = 1 << 7,       // hosted in a window, never executed
    fMed = 1 << 8,       // the medications subsystem brings the window
    fOrd = 1 << 9,       // the orders subsystem
    fTpl = 1 << 10,      // the templates subsystem
    // Gives the row CentralExplorerFactory as its opener, which is why that item has no entry in
    // NamedOpeners.
    fExplorer = 1 << 11, // the chart explorer of this module
};

// clang-format off
const TItemRow Items[] = {
    {T::MainNavigator, "7950E2D3A56349EAA20399F69D442188", ZOLTPlugInGroups::Utilities, "E and M Coder", 10, "E and M Coder", 0, "EandMLarge"},
    {T::QuickNav, "B425206925FD4119B9FA5085F599B66E", "", "Encounter Bulk Sign Off", 0, "", 0, ""},
    {T::TaskActions, "CPE", "", "Print patient education", 0, "", 0, ""},
    {T::TaskActions, "CRB", "", "Transfer information to billing", 0, "", 0, ""},
    {T::TaskActions, "CMD", "", "Process prescriptions", 0, "", fMed, ""},
    {T::TaskActions, "CSN", "", "Sign open encounter", 0, "", 0, ""},
    {T::TaskActions, "CGT", "", "Generate referral letter for referring physician", 0, "", 0, ""},
    {T::TaskActions, "IRF", "", "Initiate referral", 0, "", 0, ""},
    {T::TaskActions, "CPR", "", "Print letter for referring physician", 0, "", 0, ""},
    {T::TaskActions, "LOR", "", "Finalize lab order", 0, "", fOrd, ""},
    {T::TaskActions, "LRO", "", "Release lab order", 0, "", fOrd, ""},
    {T::Reports, "9121360665D348F8B3D2DC2C4CC50BA1", "", "Encounter Billing Report", 0, "Encounter Billing Report", fReport, ""},
    {T::Reports, "B4F21BB9BC7743AFAD0455EE6F731848", "", "Reading Graphs", 0, "Reading Graphs", fGraph | fPatient | fOrd, ""},
    {SchedulerAppointmentMenu, "5176EF5DC6F544DC9BAC825ACFCB9CE6", "", "Create Encounter", 300, "", 0, ""},
    {T::Reports, "DCE24F3FB4FB42BC81DC313F965CBFBD", "", "Current Health Report Summary", 0, "Current Health Summary Report", fReport | fPatient, ""},
    {T::CentralTabs, "3EEC8FE3CDFA478A935AED018C92DF64", G::Chart, "Summary", 0, "", fTab, ""},
    {T::Reports, "CC494EAB2D5E417FBCDEF21E7123A3FC", "", "Flowsheet Report", 0, "FLOWSHEETREPORT", fReport | fOrd, ""},
    {T::ChartExplorerTabs, "8F207401F8714AB0ABAEF25A3E5B51D7", G::Encounters, "Encounters", 0, "", fTab, "EncounterSmall"},
    {T::ChartExplorerTabs, "D1DA25FEB62049FAAF3AF013B03C929C", G::Referrals, "Referrals", 0, "", fTab, "ReferralSmall"},
    {T::ChartExplorerTabs, "430A4A216CD542F4B1BE311B877EA274", G::Problems, "Problems", 0, "", fTab, "AssessmentSmall"},
    {T::ChartExplorerTabs, "87D4071D81074F438A4F3653F64BECAE", G::Amendments, "Amendments", 12, "", fTab, ""},
    {T::ChartExplorerTabs, "0E7AB8F672E0439C800CE437C106B3D3", G::Allergies, "Allergies", 0, "", fTab, "AssessmentSmall"},
    {T::ChartExplorerTabs, "BE9E24F165044ABF8A519C007641CF6A", G::LabOrders, "Lab Orders", 10, "", fTab, "LabsSmall"},
    {T::ChartExplorerTabs, "B3B3A6F50D0947D5BEE5F092A2CBFE59", G::RadiologyOrders, "Radiology", 11, "", fTab, ""},
    {T::MainNavigator, "DBA251D416404E06885806271E8D864E", ZOLTPlugInGroups::LibrariesClinical, "Allergy Quicks", 9, "ALLERGYQUICK", 0, ""},
    {T::QuickNav, "BED5DE1F1F19433FACDED659965023BE", "", "Records Request", 0, "RECORDSREQUEST", 0, ""},
    {T::CentralTabs, "43C38B6D35D04089AA46EFA617D3856E", G::Chart, "Chart Explorer", 1, "", fTab | fExplorer, ""},
    {T::CentralTabs, "C4D50DE7305E4D90ADDF46A63E437F3C", G::Chart, "Pregnancies", 4, "Pregnancies", fTab, ""},
    {T::CentralTabs, "5DB06DDFC2FA4A22A7934B69A44E7182", G::Chart, "Flowsheet", 5, "", fTab | fOrd, ""},
    {T::Reports, "DF2D9F12A02A4E0589D9A33888AB4B24", "", "Pregnancy Due Date List", 0, "PREGNANCYDUEDATE", fReport, ""},
    {T::AdminTools, "9E88C1A46FEF4091B6D9D53C7F04B874", AdminToolsItems, "Update Vital Values", 0, "Admin Tools - Update Vital Values", fOrd, ""},
    {T::ConfigPanels, "235E0CBFC964415DADCDAB95947853DF", "", "Clinical Data Validation", 1, "Configure - Clinical Data Validation", fPanel, ""},
    {PatientAlerts, "22802001636E4993A8182ABCDCE72410", "Charts", "Central Tab - Charts", 100, "", fAlert, ""},
    {T::CentralToolbarAlerts, "010906A97F1849A38928E0A5F4311DDD", "", "CHART", 0, "", 0, ""},
    {SchedulerAppointmentMenu, "BA2922A26C6A4DDEB966684EE8AB4A26", "", "Open Chart In Central", 20, "", 0, ""},
    {SchedulerActions, "AF579960FBE44A9EB43D73DF7F5AEEC2", "", "Open Chart In Central", 20, "", 0, ""},
    {DataMiningResultsToolbar, "D4F4B99A1922470093CE52A36251751B", "", "Open Chart In Central", 0, "", fToolbar, ""},
    {T::AdminPanels, "FB57BB70E77E4889A6B2807967069E9D", "", "Prescription Options", 1, "PRESCRIPTIONSETTINGS", fPanel | fMed, ""},
    {T::Reports, "C31F1850D3164303AB77A645FD5F16BC", "", "Prescription List", 0, "PRESCRIPTIONLIST", fReport | fMed, ""},
    {T::Reports, "28D87C9F5E514D4A8771CB8CE142FF5D", "", "Lab Order Requisition", 0, "LABORDERREQUISITION", fReport | fLabOrder, ""},
    {T::QuickNav, "6AD83DFD5BD74A7D97E2102AADFD4D4F", "", "Lab Order Manager", 0, "", 0, ""},
    {T::QuickNav, "3B9CA827A2574656A818136F59F1D726", "", "Lab Results", 0, "", 0, ""},
    {T::Reports, "A05081E8BABC4290AF6DBED213B8490A", "", "Vaccination List", 0, "VACCINATIONLIST", fReport | fOrd, ""},
    {T::Reports, "0EFFA8C3B903475DB4545B942A433ABD", "", "Alabama Certificate of Immunization (Blue Card)", 0, "ALBLUECARD", fReport | fPatient | fOrd, ""},
    {T::ChartExplorerTabs, "7E53D9846D0742C39A41205E196CD772", G::Vaccinations, "Vaccinations", 10, "", fTab | fOrd, ""},
    {T::ConfigPanels, "16311C67489D4D6F8714427EF4004530", "", "Drug Interaction Settings", 1, "DRUGINTERACTIONSETTINGS", fPanel | fMed, ""},
    {T::ConfigPanels, "3BA43F3A42E84E5EB43D09FD325E6AE7", "", "Template Settings", 99, "TEMPLATESETTINGS", fPanel | fTpl, ""},
    {T::CentralTabs, "602F5A80F8644B2B87A1133F3EA04027", G::Chart, "Clinical Decision Support", 4, "", fTab, ""},
    {T::Reports, "ADB17D62C73143258DC660F90B3C647A", "", "Health Maintenance Rules Due", 0, "HEALTHMAINTENANCERULES", fReport, ""},
    {T::QuickNav, "1AF7E4C5BBA449B2BE64B2040FB24150", "", "Clinical Quality Measures Dashboard: 2014", 0, "", 0, ""},
};

// The values are sums of bits: 15 is 1 + 2 + 4 + 8 and 17 is 1 + 16. The bit they share, 1, is
// view, which leaves 16 for execute. Rows with 0 have none of these bits.
constexpr int M = 15; // modify: view, add, edit, delete
constexpr int X = 17; // execute: view, execute
const TPermissionRow Permissions[] = {
    {"PROBLEM", "Problem", M, true, true},
    {"POTENCYUNITCODES", "Potency Unit Codes", M, true, true},
    {"Drugs", "Drugs", M, false, false},
    {"Medications", "Medications", M, false, false},
    {"Vital Groups", "Vital Group", M, true, true},
    {"Vital/Lab Readings", "Reading Definition", M, true, true},
    {"VITALREADING", "Vital Reading", M, true, true},
    {"PATIENTALLERGY", "Patient Allergies", M, true, true},
    {"Patient Education", "Patient Education", M, true, true},
    {"Labs", "Lab", M, true, true},
    {"Lab Tests", "Lab Test", M, true, true},
    {"E and M Coder", "E and M Coder", X, false, false},
    {"Lab Orders", "Lab Order", M, true, true},
    {"Vaccines", "Vaccine", M, true, true},
    {"Vaccinations", "Vaccination", M, true, true},
    {"VACCINELOT", "Vaccine Lot", M, true, true},
    {"RADIOLOGYORDER", "Radiology Order", M, true, true},
    {"RADIOLOGYORDERTEST", "Radiology Order Test", 0, true, true},
    {"RADIOLOGYFACILITY", "Radiology Facility", M, true, true},
    {"RADIOLOGYTEST", "Radiology Test", M, true, true},
    {"Encounter", "Encounter", M, true, true},
    {"Templates", "Templates", M, false, false},
    {"Encounter Billing Report", "Encounter Billing Report", M, false, false},
    {"Reading Graphs", "Reading Graph", M, true, true},
    {"Reading Graphs", "Reading Graphs", X, false, false},
    {"Encounters", "Encounters", M, false, false},
    {"FAMILYHEALTHHISTORY", "Family Health History", M, true, true},
    {"Current Health Summary Report", "Current Health Summary Report", M, false, false},
    {"Flowsheets", "Flowsheet Display", M, true, true},
    {"FLOWSHEETREPORT", "Flowsheet Report", X, false, false},
    {"EncounterAddendum", "Encounter Addendum", M, true, true},
    {"Medication", "Medications", 0, true, true},
    {"ImageTemplates", "Image Templates", M, true, true},
    {"ENCMMSELECTCRITERIA", "Encounter Mail Merge Selection Criteria", M, true, true},
    {"Pregnancies", "Pregnancy", M, true, true},
    {"Antepartum Record Report", "Antepartum Record Report", M, false, false},
    {"Postpartum Record Report", "Postpartum Record Report", M, false, false},
    {"Health Maintenance Protocols", "Health Maintenance Protocol", M, true, true},
    {"Health Maintenance Rules", "Clinical Decision Support Rules", M, true, true},
    {"PREGNANCYDUEDATE", "Pregnancy Due Date Report", X, true, false},
    {"PATIENTIMMUNIZATION", "Patient Immunization Settings", M, true, true},
    {"Admin Tools - Update Vital Values", "Admin Tools - Update Vital Values", X, false, false},
    {"Configure - Clinical Data Validation", "Configure - Clinical Data Validation", X, false, false},
    {"PRESCRIPTIONSETTINGS", "Prescription Options", X, false, false},
    {"ALLERGYQUICK", "Allergy Quick", M, true, true},
    {"PRESCRIPTIONLIST", "Prescription List", M, false, false},
    {"LABORDERREQUISITION", "Lab Order Requisition", X, false, false},
    {"VACCINEMANUFACTURER", "Vaccine Manufacturer", M, true, true},
    {"VACCINATIONLIST", "Vaccination List", M, false, false},
    {"LABRESULT", "Lab Result", M, true, true},
    {"RECORDSREQUEST", "Records Request", M, true, true},
    {"DRUGFORMULARY", "Drug Formulary", M, true, true},
    {"DRUGFORMULARYDETAIL", "Drug Formulary Detail", 0, true, true},
    {"HEALTHMAINTENANCERULES", "Health Maintenance Rules Due", X, true, false},
    {"DRUGINTERACTIONSETTINGS", "Configure - Drug Interaction Settings", X, true, false},
    {"MEDHXREQUEST", "Medication History Request", M, true, true},
    {"PRESCRIPTIONBENEFITREQ", "Prescription Benefit Request", M, true, true},
    {"PRESCRIPTIONREFILLREQ", "Prescription Refill Request", M, true, true},
    {"REFILLRES", "Refill Response", X, true, true},
    {"AMENDMENT", "Amendment", M, true, true},
    {"ALBLUECARD", "Alabama Certificate of Immunization (Blue Card)", X, true, false},
    {"TEMPLATESETTINGS", "Configuration - Template Settings", X, true, false},
};
// clang-format on

// The rows whose stand-in goes under the real window's name.
struct TNamedOpener {
    // Must equal the ID of a row in Items, letter for letter. An entry that matches no row is
    // passed over without a message.
    const char *ID;
    // Called once while the item is registered and returns the factory; the window's object is
    // made later, when that factory is called.
    TZOLTPlugInFactoryProc (*Opener)();
};

const TNamedOpener NamedOpeners[] = {
    {"9121360665D348F8B3D2DC2C4CC50BA1", &ChartsNeighbourOpener<TBillingReportWrapper>},
    {"B4F21BB9BC7743AFAD0455EE6F731848", &ChartsNeighbourOpener<TReadGraphWrapper>},
    {"DCE24F3FB4FB42BC81DC313F965CBFBD", &ChartsNeighbourOpener<TCurrentHealthReportWrapper>},
    {"8F207401F8714AB0ABAEF25A3E5B51D7", &ChartEncountersFactory},
    {"D1DA25FEB62049FAAF3AF013B03C929C", &uExploreReferrals::CreatePlugInItem},
    {"430A4A216CD542F4B1BE311B877EA274", &uExploreProblems::CreatePlugInItem},
    {"87D4071D81074F438A4F3653F64BECAE", &uExploreAmendments::CreatePlugInItem},
    {"BED5DE1F1F19433FACDED659965023BE", &uRecordsRequestManager::CreatePlugInItem},
    {"0E7AB8F672E0439C800CE437C106B3D3", &uExploreAllergies::CreatePlugInItem},
    {"BE9E24F165044ABF8A519C007641CF6A", &uExploreOrders::CreateLabOrdersItem},
    {"B3B3A6F50D0947D5BEE5F092A2CBFE59", &uExploreOrders::CreateRadiologyOrdersItem},
    {"DBA251D416404E06885806271E8D864E", &uAllergyQuickManager::CreatePlugInItem},
    {"9E88C1A46FEF4091B6D9D53C7F04B874", &ChartsNeighbourOpener<TVitalValuesUpdateWrapper>},
    {"28D87C9F5E514D4A8771CB8CE142FF5D", &uLabOrderRequisitionOptions::CreatePlugInItem},
    {"6AD83DFD5BD74A7D97E2102AADFD4D4F", &uLabOrderManager::CreatePlugInItem},
    {"3B9CA827A2574656A818136F59F1D726", &uLabResultManager::CreatePlugInItem},
    {"5176EF5DC6F544DC9BAC825ACFCB9CE6", &ChartsNeighbourOpener<TScheduleCreateEncounterWrapper>},
    {"7950E2D3A56349EAA20399F69D442188", &EandMCoderOpener},
    {"B425206925FD4119B9FA5085F599B66E",
     &ChartsNeighbourOpener<TEncounterSignOffBulkQuickNavWrapper>},
    {"3EEC8FE3CDFA478A935AED018C92DF64", &CentralCurrentHealthFactory},
    {"C4D50DE7305E4D90ADDF46A63E437F3C", &uPregnancies::CreatePlugInItem},
    {"5DB06DDFC2FA4A22A7934B69A44E7182", &uFlowsheetChartTab::CreatePlugInItem},
    {"CC494EAB2D5E417FBCDEF21E7123A3FC", &ChartsNeighbourOpener<TFlowsheetReportWrapper>},
    {"DF2D9F12A02A4E0589D9A33888AB4B24", &ChartsNeighbourOpener<TPregnancyDueDateWrapper>},
    {"235E0CBFC964415DADCDAB95947853DF", &ChartsNeighbourOpener<TClinicalDataValidationWrapper>},
    {"010906A97F1849A38928E0A5F4311DDD",
     &ChartsNeighbourOpener<TCentralTabNotificationChartWrapper>},
    {"BA2922A26C6A4DDEB966684EE8AB4A26",
     &ChartsNeighbourOpener<TSchedulingOpenChartInCentralWrapper>},
    {"AF579960FBE44A9EB43D73DF7F5AEEC2",
     &ChartsNeighbourOpener<TSchedulingOpenChartInCentralWrapper>},
    {"D4F4B99A1922470093CE52A36251751B",
     &ChartsNeighbourOpener<TDataMiningOpenChartInCentralWrapper>},
    {"CPE", &ChartsNeighbourOpener<TPrintPatientEducationWrapper>},
    {"CRB", &ChartsNeighbourOpener<TRouteToBillingWrapper>},
    {"CMD", &ChartsNeighbourOpener<TMedicationsWrapper>},
    {"CSN", &ChartsNeighbourOpener<TSignWrapper>},
    {"CGT", &ChartsNeighbourOpener<TGenerateReferralLetterWrapper>},
    {"IRF", &ChartsNeighbourOpener<TInitiateReferralWrapper>},
    {"CPR", &ChartsNeighbourOpener<TPrintReturnReferralLetterWrapper>},
    {"LOR", &ChartsNeighbourOpener<TLabOrderWrapper>},
    {"LRO", &ChartsNeighbourOpener<TLabOrderReleaseWrapper>},
    {"1AF7E4C5BBA449B2BE64B2040FB24150", &ChartsNeighbourOpener<TCQMMainWrapper>},
};

// Filled by RegisterModule and cleared by UnregisterModule, so it is empty outside the module's
// life. As a local static it exists from the first call, whatever the order in which units are
// initialised.
QString &TemplateItemsMimeType() {
    static QString Type;
    return Type;
}

// What this load put into the framework's lists, taken back at its unload.
TModuleRegistrations &Added() {
    // One object for every load: RegisterPermissions records into it, RegisterItems logs through
    // it, and Unregister() takes the recorded entries back.
    static TModuleRegistrations Registrations(QStringLiteral("KVCharts"));
    return Registrations;
}

// The first matching bit wins, in the order medications, orders, templates. "Prescription List"
// with fReport | fMed gives nkMedications; "Pregnancies" with fTab alone falls through to nkOwn.
TChartsNeighbourKind NeighbourKind(unsigned Flags) {
    if (Flags & fMed)
        return TChartsNeighbourKind::nkMedications;
    if (Flags & fOrd)
        return TChartsNeighbourKind::nkOrders;
    if (Flags & fTpl)
        return TChartsNeighbourKind::nkTemplates;
    return TChartsNeighbourKind::nkOwn;
}

// Makes the item from the row's common columns, then adds what this module decides itself: the
// supported parameter and the picture. The caller owns the result until it hands it to the plug-in
// object.
std::unique_ptr<TZOLTPlugInItem> NewItem(const TItemRow &Row) {
    std::unique_ptr<TZOLTPlugInItem> Item = NewModuleItem(Row);
    if (Row.Flags & fPatient)
        Item->Supports = QStringLiteral("PATIENTID");
    else if (Row.Flags & fLabOrder)
        Item->Supports = QStringLiteral("LABORDERID");
    // An empty string means no picture, so the first character is tested. The column must never be
    // a null pointer.
    if (*Row.Bitmap) {
        // ChartsGlobals() is used without a null test, so the globals have to exist before any row
        // with a picture is built. A name nobody holds leaves Bitmap unset, and the item is then
        // registered without a picture.
        const QImage Image = ChartsGlobals()->Image(QLatin1String(Row.Bitmap));
        if (!Image.isNull())
            Item->Bitmap = std::make_unique<QImage>(Image);
    }
    return Item;
}

// Each row has its own try block, so one that raises an Exception is logged by its title and the
// rows after it are still registered. For "Flowsheet", with fTab | fOrd, the registry first gets
// an entry of kind nkOrders hosted as a tab; then the match in NamedOpeners sets
// uFlowsheetChartTab's factory as the opener.
void RegisterItems() {
    TChartsNeighbourWindows &Windows = ChartsNeighbourWindows();
    for (const TItemRow &Row : Items) {
        try {
            auto Item = NewItem(Row);
            TZOLTPlugInFactoryProc Factory;
            // An alert row gets no registry entry and is added with an empty factory, so nothing
            // can be opened from it through this table.
            if (!(Row.Flags & fAlert)) {
                const QString ID = Item->Index;
                // The entry has to exist before an opener is set for its ID. A second row with the
                // same ID would keep the first row's text and host.
                Windows.Add(ID, Item->Title, NeighbourKind(Row.Flags),
                            Row.Flags & fTab ? TChartsNeighbourHost::nhTab
                                             : TChartsNeighbourHost::nhAction);
                if (Row.Flags & fExplorer)
                    Windows.SetOpener(ID, CentralExplorerFactory());
                for (const TNamedOpener &Named : NamedOpeners)
                    if (ID == QLatin1String(Named.ID))
                        Windows.SetOpener(ID, Named.Opener());
                // This factory asks the registry when an object is wanted, not now. An opener set
                // after this point, by a registration that runs later, is therefore still used.
                Factory = Windows.Factory(ID);
            }
            // The item moves to the plug-in object here; Item is empty afterwards, which is why
            // the log line in the handler takes the title from the row.
            ChartsPlugIn()->AddPlugInItem(std::move(Item), std::move(Factory));
        } catch (const Exception &E) {
            Added().LogProblem(QString::fromUtf8(Row.Title), E);
        }
    }
}

// Needs the plug-in object, which is dereferenced for every row. The first column is not unique:
// "Reading Graphs" stands there twice, once with M and once with X, so a row cannot be identified
// by it alone.
void RegisterPermissions() {
    for (const TPermissionRow &Row : Permissions)
        Added().AddPermission(*ChartsPlugIn(), Row);
}

// Takes back everything recorded in Added(), not a list of its own, so a new row in Permissions
// needs no change here.
void UnregisterPermissions() {
    Added().Unregister();
}

void RegisterModule() {
    // The globals come first because NewItem reads pictures from them, and the plug-in object
    // second because items and permissions are added to it. Swapping either with RegisterItems
    // would dereference a null pointer.
    CreateChartsGlobals();
    CreateChartsPlugIn();
    RegisterItems();
    RegisterPermissions();
    MedicationRegistrations::Register();
    HealthInfoExchangeDataViewer::Register();
    DataPortability::Register();
    EncounterMMCriteria::Register();
    DataMiningClinical::Register();
    ReadingRegistrations::Register();
    LabRegistrations::Register();
    RadiologyRegistrations::Register();
    PatientEducationRegistrations::Register();
    HealthMaintenanceRegistrations::Register();
    // The e-prescribing network's profile types.
    RegisterEDIProfileTypeEPrescribing();
    RegisterEDIProfileTypeMedicationHistory();
    RegisterEDIProfileTypePrescriptionBenefits();
    // The medication editor presets its active-list choice from it (0 "Yes").
    ChartsPlugIn()->AddConfigItem(QStringLiteral("Users"), QStringLiteral("ActiveMedDefault"),
                                  std::int32_t(0));
    // The name and the editor class given here must be repeated exactly in the Remove call of
    // UnregisterModule.
    ZOLTEditors()->Add(QStringLiteral("EncounterAddendum"),
                       EditorClassOf<TfrmEncounterAddendumEditor>());
    TemplateItemsMimeType() = QStringLiteral("application/x-kelvaro-template-items");
    // Called for its effect, with the result dropped: the constants object then exists from the
    // load on, and FreePatientEducationConsts ends it. PatientAlertChartsConsts and
    // EncounterMMCriteriaConsts below are used in the same way.
    PatientEducationConsts();
    VaccineConsts::InitInstance();
    FamilyHealthHistoryConsts::InitInstance();
    AmendmentConsts::InitInstance();
    AllergyConsts::InitInstance();
    PatientAlertChartsConsts();
    EncounterMMCriteriaConsts();
    // Hands a function of this module to a hook that callers elsewhere use. UnregisterModule sets
    // it back to null, since the pointer would otherwise outlast the module's code.
    SetEncounterNoteEditorOpener(OpenEncounterNoteEditor);
    // The flag chooses the direction: true puts the openers in, false takes them out. The unload
    // makes the same two calls with false, in the opposite order.
    uReferralEditor::RegisterPlanOpeners(true);
    Problem::Editor::RegisterPlanOpeners(true);
    // Stands after VaccineConsts::InitInstance, and the unload keeps the mirror order: these
    // registrations go before the constants are freed.
    VaccineRegistrations::Register();
    TemplateRegistrations::Register();
    MailMergeChartsRegistrations::Register();
    // The hook takes a function object; the unload passes {} to empty it.
    SetInitiateReferralTaskOpener(uInitiateReferralTaskEditor::EditInitiateReferralTask);
}

// Works in layers rather than line by line: first registrations and opener hooks, then the
// constants objects, then the editor class and the remaining registrations, and last permissions,
// registry, plug-in object and globals. An addition to RegisterModule needs its counterpart in the
// matching layer, ahead of whatever it uses.
void UnregisterModule() {
    MailMergeChartsRegistrations::Unregister();
    HealthMaintenanceRegistrations::Unregister();
    PatientEducationRegistrations::Unregister();
    RadiologyRegistrations::Unregister();
    LabRegistrations::Unregister();
    ReadingRegistrations::Unregister();
    VaccineRegistrations::Unregister();
    TemplateRegistrations::Unregister();
    // The opener hooks are emptied before the constants go, so no window can be opened through
    // them while the objects below are being freed.
    SetInitiateReferralTaskOpener({});
    Problem::Editor::RegisterPlanOpeners(false);
    uReferralEditor::RegisterPlanOpeners(false);
    SetEncounterNoteEditorOpener(nullptr);
    FreeEncounterMMCriteriaConsts();
    FreePatientAlertChartsConsts();
    // RegisterModule does not build this one, so it exists here only if something asked for it
    // while the module was loaded.
    RecordsRequestConstsShared::FreeInstance();
    AllergyConsts::FreeInstance();
    AmendmentConsts::FreeInstance();
    FamilyHealthHistoryConsts::FreeInstance();
    VaccineConsts::FreeInstance();
    FreePatientEducationConsts();
    // The string itself outlives the unload; clearing it makes ChartsTemplateItemsMimeType()
    // return an empty text until the next load.
    TemplateItemsMimeType().clear();
    ZOLTEditors()->Remove(QStringLiteral("EncounterAddendum"),
                          EditorClassOf<TfrmEncounterAddendumEditor>());
    EncounterMMCriteria::Unregister();
    DataPortability::Unregister();
    HealthInfoExchangeDataViewer::Unregister();
    MedicationRegistrations::Unregister();
    // The permission rows were added through the plug-in object, so they are taken back while it
    // still exists.
    UnregisterPermissions();
    // The registry is a static that survives the unload, and its openers point to code of this
    // module. Clearing it also lets the next load add the same IDs afresh; otherwise Add would
    // keep the old entries.
    ChartsNeighbourWindows().Clear();
    FreeChartsPlugIn();
    // Last, as the counterpart of the first step of the load. From here on ChartsGlobals() is null
    // and NewItem must not run.
    FreeChartsGlobals();
}

} // namespace

// Together with Item() this lets other units walk the table without seeing its array; the count
// follows the rows by itself.
int ItemCount() {
    return int(std::size(Items));
}

// The index is not checked and must lie between 0 and ItemCount() - 1. The reference points into
// the constant table, so it must not be kept beyond the module's life.
const TItemRow &Item(int Index) {
    return Items[Index];
}

int PermissionCount() {
    return int(std::size(Permissions));
}

// Same rule as for Item(): valid from 0 to PermissionCount() - 1, with the last row being
// "TEMPLATESETTINGS".
const TPermissionRow &Permission(int Index) {
    return Permissions[Index];
}

namespace {
// An object at namespace scope, so it is constructed with the module's other statics, in no fixed
// order between units. That is why the state used by the two functions sits in local statics,
// which are ready at the first call. Both functions are handed over together, so a load and its
// unload stay paired.
const TZOLTPlugInRegistrar ChartsModuleRegistrar(&RegisterModule, &UnregisterModule);
} // namespace

} // namespace ChartsRegistrations

// Returns a copy, so a caller's text stays intact when the unload clears the original. Before the
// load and after the unload it is empty, and callers have to expect that.
QString ChartsTemplateItemsMimeType() {
    return ChartsRegistrations::TemplateItemsMimeType();
}
