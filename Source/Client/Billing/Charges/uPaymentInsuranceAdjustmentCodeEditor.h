#pragma once

#include "uZOLTEditor.h"

#include "RTL/Currency.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QTableWidget;
class QToolButton;
class TDataSet;

// One claim adjustment code of a distribution's line, as the PayInsAdj rows hold it.
struct TInsuranceAdjustmentCode {
    QString InsuranceAdjustmentCodeID;
    QString GroupCode;
    std::int32_t TransactionID = 0;
    std::int32_t LinkedSubTransactionID = 0;
    QString AdjustmentCode;
    std::optional<Currency> AdjustmentAmount;
};

// "Adjustment Codes": the claim adjustment codes (group, reason code, amount) of one line of an
// insurance payment's distribution, edited on a copy of its parent's PayInsAdj rows (the
// distribution editor's) and written back into them at save; the parent stores them with its
// own save, so nothing reaches the database from here.
class TfrmPaymentInsuranceAdjustmentCodeEditor : public TfrmZOLTEditor {
    Q_OBJECT
    KV_CLASS(TfrmPaymentInsuranceAdjustmentCodeEditor, TfrmZOLTEditor)

public:
    explicit TfrmPaymentInsuranceAdjustmentCodeEditor(TComponent *AOwner);
    ~TfrmPaymentInsuranceAdjustmentCodeEditor() override;

    // The parent's rows (PayInsAdj's columns): those of the transaction's line are edited.
    void SetParentRows(TDataSet *Rows) { FParentRows = Rows; }
    bool Edit(std::int32_t TransactionID, std::int32_t SubTransactionID, QWidget *AParentForm);
    using TfrmZOLTEditor::Edit;

    void CheckDatasetDataSource() override;
    void OpenDatasets() override;
    bool CheckValidity() override;
    void SaveChanges() override;
    void FormNeedString(int Kind, QString &Text) override;

    void AddClick();
    void DeleteClick();
    const std::vector<TInsuranceAdjustmentCode> &Codes() const { return FCodes; }

    // The group codes offered: the claim adjustment groups, with PI, which remittances carry.
    static const QStringList &GroupCodes();

    QTableWidget *grdCodes = nullptr;
    QToolButton *btnAdd = nullptr;
    QToolButton *btnDelete = nullptr;

private:
    void ShowRow(int Row);
    void CellEdited(int Row, int Column);

    TDataSet *FParentRows = nullptr;
    std::int32_t FTransID = 0;
    std::int32_t FSubTransID = 0;
    std::vector<TInsuranceAdjustmentCode> FCodes;
    bool FLoading = false;
};
