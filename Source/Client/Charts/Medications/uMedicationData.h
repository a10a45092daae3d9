#pragma once

#include "RTL/Components.h"

#include <QString>

class TZOLTAbstractQuery;

// The drug texts of the medication windows, note and reports: a drug, a dosage form and an
// instruction by key. Each lookup runs its query again only for a new key (or when it is
// closed); finding nothing closes it, and a found row stays readable until the next lookup.
class TdatMedicationData : public TComponent {
    KV_CLASS(TdatMedicationData, TComponent)

public:
    explicit TdatMedicationData(TComponent *AOwner = nullptr);
    ~TdatMedicationData() override;

    bool LookupDrug(const QString &DrugID);
    bool LookupDrugForm(const QString &DrugFormID);
    bool LookupDrugInstruction(const QString &DrugInstructionsID);

    // The found row's texts; empty when the lookup found nothing.
    QString TradeName() const;
    QString Dosage() const;
    QString DrugInstructions() const;

    TZOLTAbstractQuery *qryDrug = nullptr;
    TZOLTAbstractQuery *qryDrugForm = nullptr;
    TZOLTAbstractQuery *qryDrugInstruction = nullptr;
};
