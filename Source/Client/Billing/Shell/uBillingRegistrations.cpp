/*
 * Walks one constant table when the module loads, turns its rows into registrations, and takes the
 * registrations back when the module unloads. The constexpr builders fill the rows, Register
 * chooses the call by a row's step, and RegisterItem joins an item to a window factory from
 * BillingNeighbourWindows. Order counts: the plug-in object, the globals and the window entries
 * exist before the first row, and a row that creates something stands above the rows that use it.
 * Added() and WedgeAdded() carry from load to unload what has to be removed again.
 */
#include "uBillingRegistrations.h"
#include "uBillingAdminTools.h"
#include "uBillingGlobals.h"
#include "uBillingNeighbourWindows.h"
#include "uCentralBillingKeyboardIntercept.h"
#include "PatientAlert.Billing.h"
#include "uBillingEntryPoints.h"
#include "uCentralTabAccount.h"
#include "uConfigBillingSettings.h"
#include "uEDIDataTypesIncludeBilling.h"
#include "uEDIPlugInManager.h"
#include "uPlugInIntfBilling.h"
#include "uProcedureEditorPlugInNDC.h"

#include "uEDIProfileTypes.h"

#include "RTL/SysUtils.h"

#include <QImage>

#include <iterator>
#include <memory>

namespace BillingRegistrations {
namespace {

namespace T = ZOLTPlugInItemTypes;
namespace G = ZOLTPlugInGroups;

using ModuleItemTypes::AdminToolsItems;
using ModuleItemTypes::PatientAlerts;
using ModuleItemTypes::SchedulerActions;
using ModuleItemTypes::SchedulerAppointmentMenu;
// Group ID shared by the Transactions tab (order 0) and the Estimates tab (order 10). The table
// has no ItemGroup row for it, unlike the data-mining group below.
constexpr char CentralBilling[] = "7D868A9A2D61407790678AD454D1AB45";
// Used twice, as the ID of the "Billing" ItemGroup row and as the group of the Balance Aging item.
// The constant keeps the two equal, which is what ties the item to its group.
constexpr char DataMiningBilling[] = "1C9655223FB847B5A0F3A49DB7286384";

// Permission bits, combined by adding: a row carries the sum in its Order field.
constexpr int V = 1;  // view
// 1 + 2 + 4 + 8: the view bit and the three for changing data, without the execute bit.
constexpr int M = 15; // modify: view, add, edit, delete
// 16 + 1: the execute bit together with view, so none of the bits 2, 4 and 8 is set.
constexpr int X = 17; // execute: view, execute

// Takes its arguments in reading order (type, title, ID, group), while the row is filled by
// position as type, ID, group, title. Nearly all of these are plain strings, so a swapped pair
// still compiles and only shows as a wrong key or caption.
constexpr TRow Item(const char *Type, const char *Title, const char *ID, const char *Group,
                    int Order, const char *Permission, unsigned Flags, const char *Bitmap,
                    const char *Class) {
    // The empty string before Class is Supports, which only report rows fill.
    return {{Type, ID, Group, Title, Order, Permission, Flags, Bitmap}, TStep::Item, "", Class};
}
// Reports share one item type and have no group, order or bitmap, so only the arguments vary.
// Permission is the key of a Perm or Master row, not its caption: "Actual Income" asks for "Real
// Income", the key whose caption is "Actual Income".
constexpr TRow Report(const char *Title, const char *ID, const char *Permission, unsigned Flags,
                      const char *Supports, const char *Class) {
    return {{T::Reports, ID, "", Title, 0, Permission, Flags, ""}, TStep::Report, Supports, Class};
}
// Reuses the item fields: the caption travels in Title and the bits in Order. Perm("Daysheet",
// "Daysheet", X) gives ID "Daysheet" and Order 17, and Register hands that 17 on as the
// permission's bits.
constexpr TRow Perm(TStep Step, const char *Key, const char *Caption, int Bits) {
    return {{"", Key, "", Caption, Bits, "", 0, ""}, Step};
}
// The common case, a permission for the module's own list.
constexpr TRow Perm(const char *Key, const char *Caption, int Bits) {
    return Perm(TStep::Permission, Key, Caption, Bits);
}
// Same layout as Perm; only the step differs, and Register turns that into the master-list flag.
constexpr TRow Master(const char *Key, const char *Caption, int Bits) {
    return Perm(TStep::Master, Key, Caption, Bits);
}
// Its editor and manager register themselves when their classes come.
constexpr TRow DataID(const char *Key, const char *Caption, const char *Editor,
                      const char *Manager) {
    // Editor goes into Class and Manager into its own field. Both are names only: Register reads
    // just the key and the caption of such a row.
    return {{"", Key, "", Caption, 0, "", fLater, ""}, TStep::DataID, "", Editor, Manager};
}
// The section sits in TypeID and the default in Order, where true becomes 1 and false 0; Register
// turns it back with Order != 0.
constexpr TRow Config(const char *Section, const char *Key, bool Default) {
    return {{Section, Key, "", "", Default, "", 0, ""}, TStep::Config};
}
// Type is the item type whose items the group collects, not a type of the group itself. Items join
// by naming the same ID as their group.
constexpr TRow ItemGroup(const char *Type, const char *ID, const char *Title, int Order) {
    return {{Type, ID, "", Title, Order, "", 0, ""}, TStep::Group};
}
// For steps that need no key. What comes first because it is the one argument without a default,
// so Step(TStep::EDIRegistries) is a whole row.
constexpr TRow Step(TStep What, const char *Class = "", unsigned Flags = 0,
                    const char *Title = "") {
    return {{"", "", "", Title, 0, "", Flags, ""}, What, "", Class};
}
// Registry is the address of the accessor, not its result: the table is built before
// CreateEDIPlugInManagers has run, so the registry can only be asked for when the row is
// registered.
constexpr TRow EDI(TEDIPlugInManager *(*Registry)(), const char *EDIID, const char *Name,
                   const char *Class) {
    return {{"", EDIID, "", Name, 0, "", 0, ""}, TStep::EDIEntry, "", Class, "", Registry};
}
// Puts the format's name in Title. Register does nothing for these rows, so they only describe
// what the claims units add.
constexpr TRow Viewer(const char *Name, const char *Class) {
    return Step(TStep::ViewerFormat, Class, fLater, Name);
}

// clang-format off
const TRow Rows[] = {
    Perm("Credit Card Usage", "Credit Card Usage", X),
    Report("Credit Card Usage", "05FDF2B5A38D46A3ABA21F4453E158DE", "Credit Card Usage", fReport, "", "TCreditCardUsageWrapper"),
    Master("EDITLOCKEDTRANS", "Edit Locked Transactions", X),
    Master("LOCKTRANSACTIONS", "Lock Transactions", X),
    Perm("Daysheet", "Daysheet", X),
    Report("Daysheet", "0C3864C280CC48FCA57EF69F777C1F2D", "Daysheet", fReport, "", "TDaysheetWrapper"),
    Perm("DEPOSITSLIP", "Deposit Slip", X),
    Report("Deposit Slip", "F0E8976EA2DC4DF4A1ABFC6460E4F2F5", "DEPOSITSLIP", fReport, "", "TDepositSlipWrapper"),
    Perm("Diagnosis by Patient", "Diagnosis by Patient", X),
    Report("Diagnosis by Patient", "432AFAE50DCB4066BE5AD2E47566FCEA", "Diagnosis by Patient", fReport, "", "TDiagnosisByPatientWrapper"),
    Perm("Diagnosis Usage", "Diagnosis Usage", X),
    Report("Diagnosis Usage", "5D816673ABEC45719931BF98AEE1A181", "Diagnosis Usage", fReport, "", "TDiagnosisUsageWrapper"),
    // Launched from a visit only, with its transaction.
    Report("Estimate", "5D1DC385E8F6401E89587AAFAC6D85DD", "", fReport | fHidden, "TRANSACTIONID\nDENTAL", "TEstimateWrapper"),
    Perm("Expected Income", "Expected Income", X),
    Report("Expected Income", "EAFBD3E65A6E4618848CF4376E0D3C83", "Expected Income", fGraph, "", "TExpectedIncomeWrapper"),
    Master("Number of Visits", "Number of Visits", X),
    Report("Number of Visits", "4EF9E9447021471C8A5549C61BACCABC", "Number of Visits", fGraph, "", "TNumberOfVisitsWrapper"),
    Perm("Payment Analysis", "Payment Analysis", X),
    Report("Payment Analysis", "915F406D90164B4299D74F317DCDC31C", "Payment Analysis", fReport, "", "TPaymentAnalysisWrapper"),
    Perm("Procedure Analysis", "Procedure Analysis", X),
    Report("Procedure Analysis", "99B112DFACDF48FB90EEC617147A8561", "Procedure Analysis", fReport, "", "TProcedureAnalysisWrapper"),
    Perm("Procedures by Patient", "Procedures by Patient", M),
    Report("Procedures by Patient", "339629D80F694D0D8AFD7527FA86EBAE", "Procedures by Patient", fReport, "", "TProceduresByPatientWrapper"),
    Perm("Procedure Usage", "Procedure Usage", M),
    Report("Procedure Usage", "A59E5A1382EB4E2D8DF0645E75703184", "Procedure Usage", fReport, "PATIENTID", "TProcedureUsageWrapper"),
    Master("Real Income", "Actual Income", X),
    Report("Actual Income", "4363A57C19E84A4BBBE38DBB264A2E48", "Real Income", fReport | fGraph, "", "TRealIncomeWrapper"),
    Perm("Receipt", "Receipt", X),
    Report("Receipt", "606F7DD1769A43219D942F893E5882F9", "Receipt", fReport, "PATIENTID", "TReceiptWrapper"),
    Master("STATEMENTSETTINGS", "Statement Settings", M),
    DataID("STATEMENTSETTINGS", "Statement Settings", "TfrmStatementSettings", ""),
    Perm("Top Diagnosis", "Top Diagnosis", X),
    Report("Top Diagnosis", "8C1444B00086412288BE87FC22D953B3", "Top Diagnosis", fReport | fGraph, "", "TTopDiagnosisWrapper"),
    Master("Top Procedures", "Top Procedures", X),
    Report("Top Procedures", "CA0FE85F6D9D4EDBA9A228DD4832D042", "Top Procedures", fGraph, "", "TTopProceduresWrapper"),
    Perm("Visit Detail List", "Visit Detail List", X),
    Report("Visit Details", "8770D7F08918452D9468FE826AC5A81E", "Visit Detail List", fReport, "", "TVisitsDetailsWrapper"),
    Perm("Visits per Insurance", "Visits per Insurance", X),
    Report("Visits per Insurance", "1C40706D76524823A9C8F0685C3EE03B", "Visits per Insurance", fReport, "", "TVisitsPerInsuranceWrapper"),
    Perm("Aging Report", "Aging Report", X),
    Report("Aging Report", "46E26826D9144AF194229B6177D6CB87", "Aging Report", fReport, "", "TAgingReportWrapper"),
    Perm("Amount Charged", "Amount Charged", X),
    Report("Amount Charged", "A4D1B2D6DCE8482E931611B73B370C33", "Amount Charged", fReport | fGraph, "", "TAmountChargedWrapper"),
    Perm("Collection Report", "Collection Report", X),
    Report("Collection Report", "0F3D25A167144122B1B769C25FC95D46", "Collection Report", fReport, "", "TCollectionReportWrapper"),
    Perm("Credit Balances", "Credit Balances", X),
    Report("Credit Balance Report", "0DC25167ED1C4E44B34789D6ACE7E153", "Credit Balances", fReport, "", "TCreditBalanceWrapper"),
    Perm("Audit Trail Report", "Audit Trail Report", X),
    Report("Audit Trail Report", "9123F3455290496A8A09BB7CF97DC3AE", "Audit Trail Report", fReport, "", "TAuditTrailReportWrapper"),
    // Claim writers, remittance, audit-trail and acknowledgement readers, paper forms.
    Step(TStep::EDIRegistries),
    EDI(&EDIRemitPlugIns, "541AD1C5D51F4C9F8ABFD2658DCC5EEA", "ANSI X12 835 5010", "TIANSI8355010"),
    EDI(&EDIClaimPlugIns, "549E4FFDC764461281EEB8CE4F2F659A", "ANSI X12 837 5010", "TIANSI8375010"),
    EDI(&EDIFuncAckPlugIns, "D37ECB1905D846DBB15B62619DF45AF1", "ANSI X12 999 5010", "TIANSI9995010"),
    EDI(&EDIAuditTrailPlugIns, "5BB8A021C5F344CE945D9B27563DAC63", "ANSI X12 277 5010", "TIANSI2775010"),
    EDI(&EDIAuditTrailPlugIns, "706AF1D505D04535988E005F080D161C", "Alabama BCBS/Medicare Non-HIPAA", "TIALBCBSAuditTrailV1"),
    EDI(&EDIAuditTrailPlugIns, "C935DD569D5543EF927EFC09F7A80094", "Alabama BCBS/Medicare HIPAA", "TIALBCBSAuditTrailV2"),
    EDI(&EDIAuditTrailPlugIns, "D0DADAA369584EB0B3B71B0D782D7EFB", "Generic Text Report", "TIPlainTextAuditTrail"),
    Master("Patient Authorizations", "Authorization", M),
    DataID("Patient Authorizations", "Authorization", "TfrmAuthorizationEditor", ""),
    Config("Users", "COPYTREATMENTDIAGPOINTERS", false),
    Master("INSURANCEREASON", "Insurance Reason", M),
    DataID("INSURANCEREASON", "Insurance Reason", "TfrmInsuranceReasonsEditor", "TfrmInsuranceReasonsManager"),
    Config("Application", "BlankRendProvOnNewVisits", false),
    Config("Users", "VISITCOPYSTARTENDONCOPYFROM", false),
    Config("Users", "WARNIFVISITEXISTSFORDOS", true),
    Perm("Statements", "Statements", X),
    Report("Statements", "76A929A6452F4321BB8C388B81FEFE97", "Statements", fReport, "PATIENTID", "TStatementWrapper"),
    // Its group is the caption the Central window's alert panel shows.
    Item(PatientAlerts, "Central Tab - Billing", "796F542D8FE04EEBAB67716A817E0C45", "Billing", 100, "", fAlert, "", ""),
    Item(T::CentralToolbarAlerts, "BILLING", "2BB0009EA6224A788FC7E4F0C075343B", "", 0, "", 0, "", "TCentralTabNotificationBillingWrapper"),
    Item(T::CentralTabs, "Transactions", "5DB89E9B594348ACA54F449916681946", CentralBilling, 0, "", fTab, "", "TfrmCentralTabAccount"),
    // The EMR module's "Open Chart In Central" has the first's type and ID: each module makes its own.
    Item(SchedulerAppointmentMenu, "Open Account In Central", "BA2922A26C6A4DDEB966684EE8AB4A26", "", 100, "", 0, "", "TOpenAccountInCentralWrapper"),
    Item(SchedulerActions, "Open Account In Central", "A7AC39EF76F34ECF9905FC4ACBB4BA58", "", 100, "", 0, "", "TOpenAccountInCentralWrapper"),
    Item(T::MainNavigator, "Claims Manager", "167248D598164944809218D950E3CDBF", G::Management, 6, "Transactions", 0, "ClaimsWorkshopLarge", "TClaimsManagerWrapper"),
    Item(T::MainNavigator, "Claim Profiles", "E37F127DE4A445BC98468B460D002B32", G::LibrariesBilling, 0, "Claim Profiles", 0, "ClaimProfilesLarge", "TClaimProfilesManagerWrapper"),
    Perm("Claim Profiles", "Claim Profiles", M),
    Perm("Remit Report", "Remit Report", X),
    Report("Remit Report", "A269AB9FB8AA48799B9F9A9C39C3454C", "Remit Report", fReport, "", "TRemitReportWrapper"),
    Item(T::MainNavigator, "Claims Workshop", "2E52A947215F49359C36C8057DAEBEB6", G::Management, 5, "", 0, "ClaimsWorkshopLarge", "TClaimsMainWrapper"),
    Perm("Audit Trials", "Audit Trials", M),
    Perm("Electronic Remits", "Electronic Remits", M),
    Perm("Sent Claims Management", "Sent Claims Management", M),
    Perm("Transmit / Print Claims", "Transmit / Print Claims", X),
    Master("FINANCECHARGEPROFILE", "Finance Charge Profiles", M),
    DataID("FINANCECHARGEPROFILE", "Finance Charge Profiles", "TfrmFinanceChargeProfileEditor", ""),
    EDI(&PaperPlugIns, "ADA", "ADA Dental Form", "TIADA"),
    Perm("Incoming Referral Usage", "Incoming Referral Usage", X),
    Report("Incoming Referral Usage", "444A3ABD35F142A19C8C842E1C3A1C6C", "Incoming Referral Usage", fGraph, "", "TIncomingReferrralUsageWrapper"),
    Perm("Top Incoming Referrals", "Top Incoming Referrals", X),
    Report("Top Incoming Referrals", "F18363CEEC37442A9EE78EFD554CF3F8", "Top Incoming Referrals", fGraph, "", "TTopIncomingReferralsWrapper"),
    ItemGroup(T::DataMiningCriteria, DataMiningBilling, "Billing", 50),
    Item(T::DataMiningCriteria, "Balance Aging", "1DB31EEAD06D4B43A59F95156B3613B9", DataMiningBilling, 0, "", 0, "", "TDataMiningAgingWrapper"),
    Item(T::CentralTabs, "Estimates", "CA12F64BE7FA4767BA7DC0FB786E6454", CentralBilling, 10, "", fTab, "", "TCentralEstimatesWrapper"),
    Item(T::MainNavigator, "Payment Manager", "936D2D7AF5A34CF7BE83CAECCCB1FCD2", G::Management, 15, "Transactions", 0, "PaymentManagerLarge", "TfrmPaymentManager"),
    Item(T::AdminTools, "Recalculate Balances", "E3352BC80D934701B1EE646BD305F2D4", AdminToolsItems, 0, "Admin Tools - Recalculate Balances", fOwn, "", "TRecalcBalancesWrapper"),
    Perm("Admin Tools - Recalculate Balances", "Admin Tools - Recalculate Balances", X),
    Item(T::TaskActions, "Bill encounter", "BBE", "", 0, "", 0, "", "TBillEncounterWrapper"),
    Item(T::MainNavigator, "Deny Payment Reasons", "B0733D454A5042C5B45FE4E70ACC892D", G::LibrariesBilling, 0, "INSURANCEREASON", 0, "InsuranceReasonsLarge", "TfrmInsuranceReasonsManager"),
    Item(T::QuickNav, "Employer Balance", "4B004DF9146C43AAADCBAAC6715EA07F", "", 0, "", 0, "", "TEmployerBalanceWrapper"),
    Item(T::AdminTools, "Remove Orphaned Subtransactions", "1ED2C498493A4B219C0ED5F1AD6C29C6", AdminToolsItems, 0, "Admin Tools - Remove Orphaned Subtransactions", fOwn, "", "TRemoveSubtransOrphansWrapper"),
    Perm("Admin Tools - Remove Orphaned Subtransactions", "Admin Tools - Remove Orphaned Subtransactions", X),
    Item(T::AdminTools, "Fix Phantom Insurance", "BC4079CC4E0E41C59FA069864E94F4B7", AdminToolsItems, 0, "Admin Tools - Fix Phantom Insurance", fOwn, "", "TFixPhantomInsuranceWrapper"),
    Perm("Admin Tools - Fix Phantom Insurance", "Admin Tools - Fix Phantom Insurance", X),
    EDI(&PaperPlugIns, "CMS-1500", "CMS-1500 Form NPI", "TICMS1500"),
    Master("Remit Remarks", "Remit Remark", M),
    DataID("Remit Remarks", "Remit Remark", "TfrmRemitRemarkEditor", "TfrmRemitRemarkManager"),
    Item(T::MainNavigator, "Remit Remarks", "9ACCC8DE1AB1491EAC4B7D94065A48CE", G::LibrariesBilling, 0, "Remit Remarks", 0, "", "TfrmRemitRemarkManager"),
    Master("Procedure Paid Report", "Procedure Paid Report", X),
    Report("Procedures Paid Report", "695E86090DDF48C0B1475E08FD6239E9", "Procedure Paid Report", fReport, "", "TProcedurePaidWrapper"),
    Item(T::ConfigPanels, "Billing Settings", "599B775A8E774933AB883B0CD15D8EEE", "", 0, "Configure - Billing Settings", fPanel | fOwn, "", "TConfigBillingSettingsWrapper"),
    Perm("Configure - Billing Settings", "Configure - Billing Settings", V),
    Perm("REMITLIST", "Remit List", X),
    Report("Remit List", "823B2C56631C4C11B8C8EB550C98AF86", "REMITLIST", fReport, "", "TRemitListWrapper"),
    Perm("PAYMENTLIST", "Payment List", X),
    Report("Payment List", "B8EF37B67AC14E738D4D2E526EBB82F8", "PAYMENTLIST", fReport, "", "TPaymentListWrapper"),
    // Version 5010 of transaction sets 837, 835, 276 and 277, with their scrubbers (276: none).
    Viewer("ANSI X12 5010 837", "TANSIX12v5010_837"),
    Viewer("ANSI X12 5010 835", "TANSIX12v5010_835"),
    Viewer("ANSI X12 5010 276", "TANSIX12v5010_276"),
    Viewer("ANSI X12 5010 277", "TANSIX12v5010_277"),
    Perm("DEPOSITLIST", "Deposit List", X),
    Report("Deposit List", "A7156B34E938400B8F267837C3A31B78", "DEPOSITLIST", fReport, "", "TDepositListWrapper"),
    Master("WRITEOFFREPORT", "Write Off Report", X),
    Report("Write Off Report", "056742F5A9124A94825BB2043F43952F", "WRITEOFFREPORT", fReport, "", "TWriteOffReportWrapper"),
    Perm("ESTIMATELIST", "Estimate List", X),
    Report("Estimate List", "0458B7E143434736AFEF856158CBE855", "ESTIMATELIST", fReport, "", "TEstimateListWrapper"),
    Perm("ALLOWABLESBYPROCEDURE", "Allowables By Procedure", X),
    Report("Allowables by Procedure", "FB8BCCA835A845B09713D510069DC7A5", "ALLOWABLESBYPROCEDURE", fReport, "", "TAllowablesByProcedureReportWrapper"),
    EDI(&PaperPlugIns, "UB04", "UB04", "TIUB04"),
    Step(TStep::EDIDataTypes, "TEDIDataTypesBillingConsts"),
    Item(TEDIProfileConstsClient::PlugInTypeID, "", "", "", 4, "", fProfile, "", "TEDIProfileClaimWrapper"),
    Master("ADJUSTMENTREPORT", "Adjustment Report", X),
    Report("Adjustment Report", "2753409BAEA846D59B3ED6F8D6E2DE59", "ADJUSTMENTREPORT", fReport, "", "TAdjustmentReportWrapper"),
    Item(T::ProcedureEditorPages, "NDC", "1218743402D74B38BCF035D07DBF0DE5", "", 1, "", fTab, "", "TfraProcedureEditorPlugInNDC"),
    Item(T::QuickNav, "Finance Charges", "34A47388A93840778F7EA620DC887A63", "", 0, "", 0, "", "TFinanceChargesQuickNavWrapper"),
    Master("LOSSPREVENTIONREPORT", "Loss Prevention Report", X),
    Report("Loss Prevention Report", "A47829E44C524C21A7675D2C40D80800", "LOSSPREVENTIONREPORT", fReport, "", "TfrmLossPreventionReportOptions"),
    Perm("LOSSPREVENTIONREPORT", "Loss Prevention Report", X),
    Master("MUELIGIBILITY", "Meaningful Use Eligibility Report", X),
    Report("Meaningful Use Eligibility Report", "802B3610F44B422BAD6298573811FC32", "MUELIGIBILITY", fReport, "", "TfrmMeaningfulUseEligibilityReportOptions"),
    Step(TStep::ScriptWrapper, "TANSIBillingConstsEDIClientScriptPlugInCompileWrapper"),
    Step(TStep::ScriptWrapper, "TRelayHealthATSEDIClientScriptPlugInCompileWrapper"),
    Step(TStep::Wedge, "TCentralBillingKeyboardInterceptHandler"),
    Viewer("RelayHealth Claims Summary (CF File)", "TRelayHealthClaimSummaryEDIViewerFormat"),
};
// clang-format on

// The module's own windows behind its rows.
struct TOwnOpener {
    // Has to equal the row's ID character for character, as RegisterItem compares the two exactly.
    const char *ID;
    // Two stages: calling Opener gives a factory, and calling that factory makes the object.
    // Filling the table or registering an item therefore creates no window.
    TZOLTPlugInFactoryProc (*Opener)();
};

// A page of another editor: made without owner, it lives as long as its interface is held.
template <class TPage> TZOLTPlugInFactoryProc PageOpener() {
    // Each call of the factory makes a new page, so two editors open at once do not share one.
    return [] { return TInterfacePtr<IZOLTPlugInItemIntf>(TZOLTFrame::Create<TPage>(nullptr)); };
}

const TOwnOpener OwnOpeners[] = {
    {"1218743402D74B38BCF035D07DBF0DE5", &PageOpener<TfraProcedureEditorPlugInNDC>},
    {"E3352BC80D934701B1EE646BD305F2D4", &BillingOpener<TRecalcBalancesWrapper>},
    {"1ED2C498493A4B219C0ED5F1AD6C29C6", &BillingOpener<TRemoveSubtransOrphansWrapper>},
    {"BC4079CC4E0E41C59FA069864E94F4B7", &BillingOpener<TFixPhantomInsuranceWrapper>},
    {"599B775A8E774933AB883B0CD15D8EEE", &BillingOpener<TConfigBillingSettingsWrapper>},
    {"2BB0009EA6224A788FC7E4F0C075343B", &BillingOpener<TCentralTabNotificationBillingWrapper>},
    {"BA2922A26C6A4DDEB966684EE8AB4A26", &BillingOpener<TOpenAccountInCentralWrapper>},
    {"A7AC39EF76F34ECF9905FC4ACBB4BA58", &BillingOpener<TOpenAccountInCentralWrapper>},
    {"BBE", &BillingOpener<TBillEncounterWrapper>},
    {"5DB89E9B594348ACA54F449916681946", &BillingOpener<TCentralTabAccountWrapper>},
};

// What this load put into the framework's lists, so that unloading takes back only that (a key
// another file registered first stays that file's).
TModuleRegistrations &Added() {
    // Made on first use, so it does not depend on the order in which static objects of different
    // units are built. The same object serves a second load in the process.
    static TModuleRegistrations Registrations(QStringLiteral("KVBilling"));
    return Registrations;
}

// Tells UnregisterModule whether this load got as far as adding the wedge handler.
bool &WedgeAdded() {
    static bool Wedge = false;
    return Wedge;
}

// The table holds plain char strings, read here as UTF-8. An empty one gives an empty QString.
QString Text(const char *Value) {
    return QString::fromUtf8(Value);
}

// NewModuleItem builds the item its flags call for; the steps here add what it takes from this
// module: the list visibility, the data type's ID and title, the launch parameters and the
// picture.
std::unique_ptr<TZOLTPlugInItem> NewItem(const TRow &Row) {
    std::unique_ptr<TZOLTPlugInItem> Item = NewModuleItem(Row);
    // The cast is unchecked, so fHidden belongs only on rows for which NewModuleItem makes a
    // report item. The Estimate row, the one that uses it, sets fReport too.
    if (Row.Flags & fHidden)
        static_cast<TZOLTPlugInItemReport &>(*Item).ShowInMasterList = false;
    // The profile row has an empty ID and title and gets both here. The constants must exist by
    // then, which is why the TStep::EDIDataTypes row stands directly above it in the table.
    if (Row.Flags & fProfile) {
        const TZOLTConstItemStr &Claim = *EDIDataTypesBillingConsts()->Claim;
        // Set before RegisterItem reads Index, since that becomes the key of the item's window.
        Item->Index = Claim.ID;
        Item->Title = Claim.Name;
    }
    // Copied as one string with its line breaks: the Estimate row's "TRANSACTIONID\nDENTAL" stays
    // two lines.
    Item->Supports = Text(Row.Supports);
    // Looks at the first character, so "" means no picture and skips the lookup. The pointer
    // itself must not be null.
    if (*Row.Bitmap) {
        const QImage Image = BillingGlobals()->Image(QLatin1String(Row.Bitmap));
        // A name without an image leaves Bitmap unset, rather than pointing to an empty image.
        if (!Image.isNull())
            Item->Bitmap = std::make_unique<QImage>(Image);
    }
    return Item;
}

void RegisterItem(const TRow &Row) {
    auto Item = NewItem(Row);
    TZOLTPlugInFactoryProc Factory;
    // An alert place has no object to open, so it gets no window entry and is added with an empty
    // factory.
    if (!(Row.Flags & fAlert)) {
        TModuleNeighbourWindows &Windows = BillingNeighbourWindows();
        // Taken from the item and not from Row.ID, which is empty for the profile row. Both the
        // entry and the factory below use this key.
        const QString ID = Item->Index;
        Windows.Add(ID, ModuleNotAvailableYetText(Item->Title),
                    Row.Flags & fTab ? TModuleNeighbourHost::nhTab
                                     : TModuleNeighbourHost::nhAction);
        // No early exit is needed: the IDs in OwnOpeners differ, so at most one entry matches.
        for (const TOwnOpener &Own : OwnOpeners)
            if (ID == QLatin1String(Own.ID))
                Windows.SetOpener(ID, Own.Opener());
        Factory = Windows.Factory(ID);
    }
    // Both are moved away here, so neither Item nor Factory may be used after this call.
    BillingPlugIn()->AddPlugInItem(std::move(Item), std::move(Factory));
}

// An entry's factory asks for the format's own, which its unit sets.
TEDIPlugInGetIntf EDIEntryFactory(const QString &EDIID) {
    // EDIID is captured by value because the factory outlives the Key variable in Register. The
    // opener is looked up on each call, so a format's unit may set it after this entry was
    // registered.
    return [EDIID]() -> TInterfacePtr<IInterface> {
        // A format this build does not have yet is no format: its callers do nothing for it.
        if (const TEDIPlugInGetIntf &Opener = EDIPlugInOpener(EDIID))
            return Opener();
        // An empty interface: callers have to test the result before using it.
        return {};
    };
}

// Carries out one row. The switch has no default branch, so a compiler that checks enum switches
// can point out a new TStep value left unhandled here.
void Register(const TRow &Row) {
    const QString Key = Text(Row.ID);
    const QString Caption = Text(Row.Title);
    switch (Row.Step) {
    // One path for both: what sets a report apart is already in its type, flags and Supports.
    case TStep::Item:
    case TStep::Report:
        RegisterItem(Row);
        break;
    case TStep::Permission:
    case TStep::Master:
    case TStep::DataID:
        // Goes through Added() so that unloading can take it back. A data ID passes 0 bits, since
        // its rights come from the Master row with the same key above it, as with
        // STATEMENTSETTINGS. The last two values mark a master-list entry and a data ID.
        Added().AddPermission(*BillingPlugIn(),
                              {Row.ID, Row.Title, Row.Step == TStep::DataID ? 0 : Row.Order,
                               Row.Step == TStep::Master, Row.Step == TStep::DataID});
        break;
    case TStep::Config:
        // For example section "Users", key "WARNIFVISITEXISTSFORDOS" and Order 1 give a default of
        // true.
        BillingPlugIn()->AddConfigItem(Text(Row.TypeID), Key, Row.Order != 0);
        break;
    // The braces are required: without them the later case labels would jump past the
    // initialization of Group.
    case TStep::Group: {
        auto Group = std::make_unique<TZOLTPlugInGroup>();
        Group->GroupIndex = Key;
        Group->GroupTitle = Caption;
        // The type whose items the group holds, here data-mining criteria.
        Group->ItemTypeID = QLatin1String(Row.TypeID);
        Group->OrderID = Row.Order;
        BillingPlugIn()->AddPlugInGroup(std::move(Group));
        break;
    }
    case TStep::EDIRegistries:
        // Has to run before the first EDIEntry row, whose accessor returns a registry made here.
        CreateEDIPlugInManagers();
        break;
    case TStep::EDIEntry:
        // The accessor is called only now, when the registries exist.
        Row.Registry()->Add(Key, Caption, EDIEntryFactory(Key));
        break;
    case TStep::EDIDataTypes:
        // Makes the constants from which the profile item below it in the table takes its ID and
        // title.
        CreateEDIDataTypesBillingConsts();
        break;
    case TStep::Wedge:
        ZOLTKeyboardIntercept().HandlerClassList().Add<TCentralBillingKeyboardInterceptHandler>();
        // Set after Add has returned: if Add throws, the flag stays false and unloading removes
        // nothing.
        WedgeAdded() = true;
        break;
    case TStep::ViewerFormat:
    case TStep::ScriptWrapper:
        // Their units register them when they come (fLater).
        break;
    }
}

// The three calls before the loop are what the rows rely on: items go into the plug-in object,
// bitmaps come from the globals. They stand outside the try block, so a failure there reaches the
// caller and no row is registered.
void RegisterModule() {
    CreateBillingPlugIn();
    CreateBillingGlobals();
    AddBillingWindows();
    for (const TRow &Row : Rows) {
        // Inside the loop, so that a row that fails costs only itself and the following rows are
        // still tried.
        try {
            Register(Row);
        } catch (const Exception &E) {
            // Names the row by its title, or by its ID when it has none: a configuration row is
            // logged under its key.
            Added().LogProblem(*Row.Title ? Text(Row.Title) : Text(Row.ID), E);
        }
    }
}

// Runs roughly against the load order. The plug-in object goes last because the permissions were
// added through it and are taken back by Unregister while it still exists.
void UnregisterModule() {
    if (WedgeAdded())
        ZOLTKeyboardIntercept().HandlerClassList().Remove(
            TCentralBillingKeyboardInterceptHandler::TriggerString());
    // The flag outlives the unload. Left true, it would make the next unload remove a handler even
    // if that load had never added one.
    WedgeAdded() = false;
    FreePatientAlertBillingConsts();
    FreeEDIDataTypesBillingConsts();
    FreeEDIPlugInManagers();
    // Takes back the permissions and data IDs that this load added.
    Added().Unregister();
    BillingNeighbourWindows().Clear();
    FreeBillingGlobals();
    FreeBillingPlugIn();
}

// Its constructor runs with the static initialization of this unit and passes on the two
// functions. They are local to the unit, so this pair of pointers is the only way to reach them.
const TZOLTPlugInRegistrar BillingModuleRegistrar(&RegisterModule, &UnregisterModule);

} // namespace

// Counts the whole table, including the viewer and script rows for which Register does nothing.
int RowCount() {
    return int(std::size(Rows));
}

// Index runs from 0 to RowCount() - 1 in load order and is not checked. The reference stays valid
// as long as the static table does.
const TRow &Row(int Index) {
    return Rows[Index];
}

} // namespace BillingRegistrations
