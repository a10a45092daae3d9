#pragma once

// The billing contract as the tests see it: held by a module of its own (as the billing module
// holds it), found through the remote-object registries only while that module is loaded.

#include "ContractModuleTest.h"

#include "RO/RO.h"

#include <QStringList>

// The structures, then the arrays, in the order the contract registers them.
inline const QStringList &BillingStructureNames() {
    static const QStringList names{
        "TClaim",
        "TVisit",
        "TTreatment",
        "TValCode",
        "TCondCode",
        "TCondOccurence",
        "TAdjustmentReportOptions",
        "ProcedureUsageRptOpt",
        "TRemitListOptions",
        "TPaymentListOptions",
        "TDepositListOptions",
        "TWriteOffReportOptions",
        "TTopProcedureOptions",
        "TBillingHistoryReportOptions",
        "TEstimateListOptions",
        "TAllowablesByProcedureReportOptions",
        "TUB04Options",
        "TDepositSlipOptions",
        "TADA2006Options",
        "TProcedurePaidOptions",
        "TProcedureAnalysisOptions",
        "TPaymentAnalysisOptions",
        "TAuditTrailReportOptions",
        "TCreditBalanceReportOptions",
        "TNumberOfVisitsReportOptions",
        "TLossPreventionReportOptions",
        "TMeaningfulUseEligibilityReportOptions",
        "TLegacyClaim",
        "TRemitManagerSearch",
        "TPaymentManagerSearch",
        "TAuditTrailManagerSearch",
        "TInsuranceReasonManagerSearch",
        "TRemitRemarkManagerSearch",
        "TMWBillingHistoryItem",
        "TProcNDCItem",
    };
    return names;
}
inline const QStringList &BillingArrayNames() {
    static const QStringList names{
        "TMWBillingHistoryItems", "TClaims",       "TTreatments",
        "TLegacyClaims",          "TValCodes",     "TCondCodes",
        "TCondOccurences",        "TProcNDCItems",
    };
    return names;
}
inline QStringList BillingClassNames() {
    return BillingStructureNames() + BillingArrayNames();
}
inline const QStringList &BillingEnumNames() {
    static const QStringList names{
        "TRemitListDateFilterField",    "TPaymentListOptionsSortBy",
        "TPaymentListDateFilterField",  "TDepositListGroupBy",
        "TAllowablesByProcedureSortBy", "TProcedurePaidPaymentTypes",
        "TProcedureAnalysisSelectBy",   "TProcedureAnalysisSortBy",
        "TCreditBalanceSortBy",         "TCreditBalanceBalanceToShow",
        "TNumberOfVisitsGroupBy",       "TTopProcedureShowBy",
        "TMWBillingHistoryType",        "TRemitManagerEFTSearchType",
        "TRemitManagerRemitStatus",     "TAuditTrailStatus",
    };
    return names;
}

// The module with the contract, loaded for a suite's tests.
inline constexpr char BillingModulePath[] = KVBILLINGMODULE_PATH;
using BillingContractTest = TContractModuleTest<BillingModulePath>;
