#pragma once

#include "uZOLTEditor.h"

#include <cstdint>

class TfraLineItemEditing;

// "Assign Responsibility": what is owed on each line of one charge moved between the patient,
// the insurance (with its policy) and the employer, without money posted. The charge shows in
// the allocation grid without amount columns and cannot be changed here. Saving writes the
// changed owed amounts (SubTPaid), the charge's recalculation and the patient's balance in one
// transaction, then tells the other windows (message 43); a line without its SubTPaid row stops
// the save with nothing stored.
class TfrmAssignResponsibility : public TfrmZOLTEditor {
    Q_OBJECT
    KV_CLASS(TfrmAssignResponsibility, TfrmZOLTEditor)

public:
    explicit TfrmAssignResponsibility(TComponent *AOwner);
    ~TfrmAssignResponsibility() override;

    // The charge's lines shown (none for a key below 1), the form centred over ParentForm and
    // shown.
    void Open(std::int32_t TransactionID, QWidget *ParentForm);
    void SaveChanges() override;
    void FormNeedString(int Kind, QString &Text) override;
    // The charge cannot change here: the box says so.
    void fraLineItemEditingfebChargesButtonClick();

    TfraLineItemEditing *fraLineItemEditing = nullptr;
};

// A new MDI window for the charge (the Account tab's "Assign Responsibility").
TfrmAssignResponsibility *AssignResponsibilityMDI(std::int32_t TransactionID, QWidget *ParentForm);
