#pragma once

#include "uVisitCopyEditor.h"

#include <cstdint>

class QComboBox;
class QLineEdit;
class TDBEdit;

// "Procedure NDC Editor": one default NDC of a procedure, on the rows its page holds.
class TfrmProcedureNDCEditor : public TfrmVisitCopyEditor {
    Q_OBJECT
    KV_CLASS(TfrmProcedureNDCEditor, TfrmVisitCopyEditor)

public:
    explicit TfrmProcedureNDCEditor(TComponent *AOwner);
    ~TfrmProcedureNDCEditor() override;

    bool CheckValidity() override;
    void SaveChanges() override;
    void FormNeedString(int Kind, QString &Text) override;

    std::int32_t FProcedureCodeID = 0;
    TDBEdit *edtNDCName = nullptr;
    TDBEdit *edtNDCNumber = nullptr;
    QComboBox *cbxQualifier = nullptr;
    QLineEdit *edtQuantity = nullptr;
    QLineEdit *edtPrice = nullptr;

protected:
    void InitRow(TDataSet *Row) override;
    void RowOpened(TDataSet *Row) override;
};

// The editor as an MDI child over Dataset, for the procedure; ParentForm is the procedure editor.
TfrmProcedureNDCEditor *AddProcedureNDC(std::int32_t ProcedureCodeID, TDataSet *Dataset,
                                        QWidget *ParentForm);
TfrmProcedureNDCEditor *EditProcedureNDC(std::int32_t ProcedureCodeID, TDataSet *Dataset,
                                         QWidget *ParentForm);
