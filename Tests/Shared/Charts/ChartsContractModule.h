/*
 * Supplies the names by which tests look up the EMR contract, along with the fixture that loads
 * its module. Names are used because the types are registered only while the module is loaded.
 * Structures, arrays and enumerations have separate lists, and a joined list serves tests that
 * treat structures and arrays alike. The lists are written by hand, so a type added to the
 * contract is covered by tests that walk them only once its name is entered here.
 */
#pragma once

// The EMR contract as the tests see it: held by a module of its own (as the EMR module holds
// it), found through the remote-object registries only while that module is loaded.

#include "ContractModuleTest.h"

#include "RO/RO.h"

#include <QStringList>

// The structures, then the arrays, in the order the contract registers them.
inline const QStringList &ChartsStructureNames() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. As the function is inline, the source files that include this header share one list.
    // New names belong at the place where the contract registers them, not at the end or in
    // alphabetical order.
    static const QStringList names{
        "TClinicalQualityMeasure",
        "TClinicalQualityMeasureData",
        "TClinicalQualityMeasureDoctorData",
        "TReadGraphOptions",
        "TDrugCheck",
        "TFlowsheetItem",
        "TFlowsheetItemValue",
        "TFlowsheetDataAllReadings",
        "TFlowsheetDisplay",
        "TEncounterAssessment",
        "TEncounterLabOrder",
        "TEncounterLabOrderTest",
        "TEncounterOrder",
        "TEncounterMedication",
        "TEncounterEducationItem",
        "TEncounterFollowUp",
        "TEncounterVaccination",
        "TPrescriptionListOptions",
        "TPatientPlanSummaryOptions",
        "THealthMaintenancePatientRule",
        "THealthMaintenanceActionTaken",
        "TPregnancyDueDateOptions",
        "TLabOrderRequisitionOptions",
        "TVaccinationListOptions",
        "TFlowsheetReportOptions",
        "TLabResultReportOptions",
        "THealthMaintenanceProtocolManagerSearch",
        "TFlowsheetDisplayManagerSearch",
        "THealthMaintenanceRuleManagerSearch",
        "TPatientEducationManagerSearch",
        "TVitalGroupManagerSearch",
        "TReadGraphManagerSearch",
        "TReadDefinitionManagerSearch",
        "TLabManagerSearch",
        "TLabTestManagerSearch",
        "TVitalsManagerSearch",
        "TRadiologyFacilityManagerSearch",
        "TRadiologyTestManagerSearch",
        "TEncounterRadiologyOrder",
        "TEncounterRadiologyOrderTest",
        "THealthMaintenanceRecommendedRule",
        "THealthMaintenanceRulesByPatient",
        "TRecordsRequestManagerSearch",
        "TLabResultManagerSearch",
        "TDrugFormularyManagerSearch",
        "THealthMaintenanceReportOptions",
        "TMedicationHistoryManagerSearch",
        "TPrescriptionBenefitsManagerSearch",
        "TLabOrderManagerSearch",
        "TImmunizationReportOptions",
        "TRefillManagerSearch",
        "TUnprocessedPrescription",
        "TUnprocessedPrescriptionsAndRouteInfo",
        "TProcessPrescription",
        "TPrescriptionOptions",
        "TRefillResponse",
        "TRefillRequest",
        "TDIRECTMessage",
        "TAllergy",
        "THIE",
        "TProblem",
        "TVital",
        "TMedication",
        "TProcedure",
        "TLabResult",
        "TVaccination",
        "TEncounter",
        "TClinicalSummaryOptions",
        "TLogActivity",
        "TReferral",
        "TOrderedLab",
        "TOrderedRadiology",
        "TImmunizationAlabamaBlueCardReportOptions",
        "TLabOrderAOEQuestion",
    };
    return names;
}
// Kept by hand because the names follow no single rule: TDrugCheck gives TDrugCheckList but
// TFlowsheetItem gives TFlowsheetItems, and many structures have no array. TFlowsheetDates is the
// exception among them, holding plain date-times and not structures, so a test that casts these
// arrays to TROStructArray must leave it out.
inline const QStringList &ChartsArrayNames() {
    static const QStringList names{
        "TDrugCheckList",
        "TFlowsheetItems",
        "TFlowsheetItemValues",
        "TFlowsheetDates",
        "TFlowsheetDisplays",
        "TEncounterAssessments",
        "TEncounterLabOrders",
        "TEncounterLabOrderTests",
        "TEncounterOrders",
        "TEncounterMedications",
        "TEncounterEducationItems",
        "TEncounterFollowUps",
        "TEncounterVaccinations",
        "THealthMaintenancePatientRuleList",
        "TEncounterRadiologyOrders",
        "TEncounterRadiologyOrderTests",
        "THealthMaintenanceRecommendedRuleList",
        "TUnprocessedPrescriptionList",
        "TProcessPrescriptionList",
        "TDIRECTMessageList",
        "TClinicalQualityMeasureDoctorDataList",
        "TClinicalQualityMeasureList",
        "TAllergyList",
        "TProblemList",
        "TVitalList",
        "TMedicationList",
        "TProcedureList",
        "TLabResultList",
        "TVaccinationList",
        "TEncounterList",
        "TLogActivityList",
        "TReferralList",
        "TOrderedLabList",
        "TOrderedRadiologyList",
        "TLabOrderAOEQuestionList",
    };
    return names;
}
// Returns a new list on each call, structures first. Iterators have to come from one stored
// result, since begin and end taken from two calls would belong to different lists.
inline QStringList ChartsClassNames() {
    return ChartsStructureNames() + ChartsArrayNames();
}
// Enumerations stay out of ChartsClassNames because they have a registry of their own: FindROEnum
// finds them, not FindROClass.
inline const QStringList &ChartsEnumNames() {
    static const QStringList names{
        "TFlowsheetSelectionType",
        "TReadDefinitionSearchType",
        "TDrugCheckSeverity",
        "TDrugCheckType",
        "TFormularyCheckResult",
        "TMedicationHistoryManagerSearchRequestStatus",
        "TPrescriptionBenefitsManagerSearchRequestStatus",
        "TPrescriptionRouteMethod",
        "TRefillResponseAction",
        "TInfoButtonProblemCodeType",
        "TInfoButtonMedicationCodeType",
        "TAllergyType",
        "TAllergySeverity",
        "TLabOrderAOEQuestionDataType",
    };
    return names;
}

// The module with the contract, loaded for a suite's tests.
inline constexpr char ChartsModulePath[] = KVCHARTSMODULE_PATH;
using ChartsContractTest = TContractModuleTest<ChartsModulePath>;
