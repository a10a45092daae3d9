#pragma once

#include "KVLibGlobal.h"
#include "uFeeScheduleFees.h"
#include "uZOLTEditor.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QTableWidget;
class TDBEdit;

// "Fee Schedule Editor": one schedule (FeeSched) with every procedure's fee, optionally beside
// another schedule's, where a fee is typed as an amount or as a percentage of the compared fee.
// The schedule row and its fees are saved in one transaction.
class KVLIB_EXPORT TfrmFeeScheduleEditor : public TfrmZOLTEditor {
    Q_OBJECT
    KV_CLASS(TfrmFeeScheduleEditor, TfrmZOLTEditor)

public:
    explicit TfrmFeeScheduleEditor(TComponent *AOwner);
    ~TfrmFeeScheduleEditor() override;

    void FormCreate(TObject *Sender) override;
    void NewRecord() override;
    void AfterOpenDatasetsAndGetData() override;
    bool CheckValidity() override;
    void SaveChanges() override;
    void FormNeedString(int Kind, QString &Text) override;

    // The compared schedule (0: "None").
    void SetCompare(int FeeScheduleID);
    // The grid again from the shown list.
    void ShowFees();

    TFeeList Fees;
    TDBEdit *edtName = nullptr;
    QComboBox *cboCompare = nullptr;
    QCheckBox *chkOnlyAboveZero = nullptr;
    QCheckBox *chkInactive = nullptr;
    QTableWidget *grdFees = nullptr;

private:
    void CellEdited(int Row, int Column);
    void ShowRow(int Row);
    int Key() const;
    bool FFilling = false;
};

// The family's opener: an open editor of the schedule to front, else a new MDI one.
KVLIB_EXPORT bool EditFeeScheduleMDI(int FeeScheduleID, QWidget *ParentForm);
