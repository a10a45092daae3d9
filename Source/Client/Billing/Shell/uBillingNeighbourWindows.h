#pragma once

#include "uModuleNeighbourWindows.h"

// The windows behind the billing module's items, by item ID (uModuleNeighbourWindows): the
// charges, claims and reports subsystems plug theirs in with
//     BillingNeighbourWindows().SetOpener(ItemID, Factory);
// from a registrar of their own unit, in any order with the module's registrations. Until then
// each item says "<Title> is not available yet.". Emptied when the module unloads.
TModuleNeighbourWindows &BillingNeighbourWindows();

// The opener of a wrapper class made with no arguments.
template <class TWrapper> TZOLTPlugInFactoryProc BillingOpener() {
    return [] { return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TWrapper>()); };
}

#include <initializer_list>
#include <utility>

// Windows of the charges, claims and reports subsystems that the account tab and the entry points
// open, keyed apart from the items: Open(Key, BillingWindowArgs(...)) executes the entry's object
// with its arguments as "Name=Value" lines. The two subforms are panels placed in the account tab
// (IZOLTPlugInItemPanelIntf) that load through IBillingAccountSubform.
namespace BillingWindows {
// TransactionType (V, A, W or B), PatientID, Date
inline constexpr char AddTransaction[] = "AddTransactionMDI";
// PatientID, TransactionID (the charge, 0 for none), Date
inline constexpr char SimplePayment[] = "SimplePaymentEditor";
// PatientID, PaymentDate
inline constexpr char DistributedPayment[] = "AddPaymentMDI";
// PaymentID, TransactionID: the full payment editor on an existing payment
inline constexpr char EditPayment[] = "EditPaymentMDI";
// TransactionID, DetailID, TransactionType
inline constexpr char EditTransaction[] = "EditTransactionMDI";
// TransactionID, DetailID, TransactionType, Confirm
inline constexpr char DeleteTransaction[] = "DeleteTransaction";
// TransactionID
inline constexpr char AssignResponsibility[] = "AssignResponsibility";
// PatientID, Date
inline constexpr char Receipt[] = "OpenReceiptOptions";
// PatientID
inline constexpr char Statement[] = "OpenStatementOptions";
// TransactionID, PaperClaimProfileID
inline constexpr char PaperClaim[] = "PrintPaperClaim";
// TransactionID: the patient estimate report of one estimate
inline constexpr char EstimateReport[] = "OpenEstimateReportOptions";
// EncounterID, TaskID, TaskType, UserID, PatientID, DoctorID
inline constexpr char AddVisitFromEncounter[] = "AddVisitFromEncounterMDI";
// panels: the history of one transaction, the patient's authorizations
inline constexpr char BillingHistory[] = "BillingHistorySubform";
inline constexpr char Authorizations[] = "AuthorizationSubform";
// panels: the Claims Workshop's pages, each opened in manage mode (no arguments)
inline constexpr char AuditTrails[] = "ClaimsWorkshopAuditTrails";
inline constexpr char ElectronicRemits[] = "ClaimsWorkshopElectronicRemits";
inline constexpr char SentClaims[] = "ClaimsWorkshopSentClaims";
} // namespace BillingWindows

// Adds the entries above with their stand-ins (the module's load).
void AddBillingWindows();

// "Name=Value" lines, in the order given.
QString BillingWindowArgs(std::initializer_list<std::pair<const char *, QString>> Args);

#include <QHash>

#include <functional>

// The opener of an entry above: its object's Execute hands Run the lines read back by name.
TZOLTPlugInFactoryProc BillingArgsOpener(std::function<void(const QHash<QString, QString> &)> Run);

// What the account tab asks of a subform placed in it: load for one transaction (the history;
// -1 none) or for the patient (the authorizations).
class IBillingAccountSubform : public virtual IInterface {
public:
    KV_INTERFACE_ID("{0C6E3B52-8B1D-4E7A-9F26-5A0D41C7E3B8}")
    virtual void LoadFor(std::int32_t ID) = 0;
};
