#pragma once

#include "uLedgerApplyEditor.h"

class QComboBox;
class QRadioButton;
class QToolButton;
class TKelDBDatePicker;

// The two editors of one shape that post a credit or debit against one charge and spread it
// over its lines: "Adjustment Editor" (type A, Adjstmnt, credit or debit) and "Write Off
// Editor" (type W, WriteOff, always a credit of kind I, D or S).
class TfrmAdjustmentWriteOffEditor : public TfrmLedgerApplyEditor {
    Q_OBJECT
    KV_CLASS(TfrmAdjustmentWriteOffEditor, TfrmLedgerApplyEditor)

public:
    TfrmAdjustmentWriteOffEditor(TComponent *AOwner, TLedgerApplyKind AKind,
                                 QString DescriptionType, QString DescriptionField,
                                 int DescriptionSize);

    bool Add(std::int32_t APatientID, TDateTime ATransactionDate, QWidget *AParentForm) {
        return AddFor(APatientID, 0, ATransactionDate, AParentForm);
    }
    void OpenDatasets() override;
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;
    void SetReadOnly(bool Value) override;
    void LoadDescriptions();

    TKelDBDatePicker *dtpDate = nullptr;
    QComboBox *cbxDescription = nullptr;
    QToolButton *btnOptions = nullptr;

protected:
    // The description with its options button, as one box.
    QWidget *DescriptionRow();

    QString FDescriptionType;
    QString FDescriptionField;
    bool FLoadingDescription = false;
};

class TfrmAdjustmentEditor : public TfrmAdjustmentWriteOffEditor {
    Q_OBJECT
    KV_CLASS(TfrmAdjustmentEditor, TfrmAdjustmentWriteOffEditor)

public:
    explicit TfrmAdjustmentEditor(TComponent *AOwner);
    static bool Delete(std::int32_t TransactionID, bool Verify, QWidget *AParentForm);

    void FormNeedString(int Kind, QString &Text) override;
    void ShowAmount() override;
    // Either radio button: the amount's sign and the lines follow.
    void rdoCreditClick();

    QRadioButton *rdoCredit = nullptr;
    QRadioButton *rdoDebit = nullptr;

protected:
    Currency TypedToLedger(Currency Typed) const override;
    Currency LedgerToShown(Currency Ledger) const override;
    bool AmountAllowed(Currency Ledger) const override;
    void BeforeEditLines() override;
    std::int32_t LogPatient() const override { return 0; }
};

class TfrmWriteOffEditor : public TfrmAdjustmentWriteOffEditor {
    Q_OBJECT
    KV_CLASS(TfrmWriteOffEditor, TfrmAdjustmentWriteOffEditor)

public:
    explicit TfrmWriteOffEditor(TComponent *AOwner);
    static bool Delete(std::int32_t TransactionID, bool Verify, QWidget *AParentForm);

    void OpenDatasets() override;

    QComboBox *cbxWriteOffType = nullptr;

protected:
    void NewDetail(std::int32_t Key) override;
};

namespace uAdjustmentEditor {
// The open editor of that row to the front, else a new one on it.
bool EditAdjustmentMDI(std::int32_t TransactionID);
TfrmAdjustmentEditor *AddAdjustmentMDI(std::int32_t PatientID, TDateTime Date);
} // namespace uAdjustmentEditor

namespace uWriteOffEditor {
bool EditWriteOffMDI(std::int32_t TransactionID);
TfrmWriteOffEditor *AddWriteOffMDI(std::int32_t PatientID, TDateTime Date);
} // namespace uWriteOffEditor
