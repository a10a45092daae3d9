#pragma once

#include "RTL/Components.h"

#include <QString>

class TZOLTAbstractQuery;

// The statements a drop-in section is filled from: the NKDA flag, the patient's history sections
// of one kind, the reading groups of a day with the readings of one, the coded family history
// and the drug, form, instruction and diagnosis behind a line. The section's own rows are
// written with statements of their own (TTemplateBrokerDropInExecute).
class TdatTemplateDropInExecute : public TComponent {
    KV_CLASS(TdatTemplateDropInExecute, TComponent)

public:
    explicit TdatTemplateDropInExecute(TComponent *AOwner = nullptr);
    ~TdatTemplateDropInExecute() override;

    // Each answers true and stays on the first row when there is one.
    bool LookupNKDA(int PatientID);
    bool LookupHistorySections(int PatientID, const QString &BridgeType);
    // The patient's vital groups of the day, the latest first.
    bool LookupVitalGroups(int PatientID, double DayStart);
    bool LookupVitals(const QString &ReadGroupID);
    bool LookupFamilyHistory(int PatientID);
    bool LookupDrug(const QString &DrugID);
    bool LookupDrugForm(const QString &DrugFormID);
    bool LookupDrugInstructions(const QString &DrugInstructionsID);
    bool LookupDiagnosis(int DiagnosisCodeID);

    TZOLTAbstractQuery *qryNKDA = nullptr;
    TZOLTAbstractQuery *qryHistorySections = nullptr;
    TZOLTAbstractQuery *qryVitalGroups = nullptr;
    TZOLTAbstractQuery *qryVitals = nullptr;
    TZOLTAbstractQuery *qryFamilyHistory = nullptr;
    TZOLTAbstractQuery *qryDrug = nullptr;
    TZOLTAbstractQuery *qryDrugForm = nullptr;
    TZOLTAbstractQuery *qryDrugInstructions = nullptr;
    TZOLTAbstractQuery *qryDiagnosis = nullptr;
};
