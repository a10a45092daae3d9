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
    QString ExtDrugID() const;
    QString RxOtc() const;
    bool DrugInactive() const;
    QString Dosage() const;
    QString DosageForm() const;
    bool DosageInactive() const;
    QString DrugInstructions() const;
    bool DrugInstructionsInactive() const;

    // Puts the medication into the named group (ChMed.GroupName): one statement, in whatever
    // transaction is open.
    void MoveMedicationToGroup(const QString &MedicationID, const QString &GroupName);

    TZOLTAbstractQuery *qryDrug = nullptr;
    TZOLTAbstractQuery *qryDrugForm = nullptr;
    TZOLTAbstractQuery *qryDrugInstruction = nullptr;
};
