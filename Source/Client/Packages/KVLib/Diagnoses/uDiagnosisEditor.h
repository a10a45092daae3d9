#pragma once

#include "KVLibGlobal.h"
#include "uZOLTEditor.h"

#include <QString>

class QCheckBox;
class QComboBox;
class TDBEdit;
class TReferenceDuplicateChecks;

// "Diagnosis Editor": one diagnosis code (DiagCode). Code, name and code set are typed only
// while the code is added; a wrong code is deactivated and a new one added. A new code rebuilds
// the description index after the save.
class KVLIB_EXPORT TfrmDiagnosisEditor : public TfrmZOLTEditor {
    Q_OBJECT
    KV_CLASS(TfrmDiagnosisEditor, TfrmZOLTEditor)

public:
    explicit TfrmDiagnosisEditor(TComponent *AOwner);
    ~TfrmDiagnosisEditor() override;

    void FormCreate(TObject *Sender) override;
    void NewRecord() override;
    void AfterOpenDatasetsAndGetData() override;
    bool CheckValidity() override;
    void SaveChanges() override;
    void FormNeedString(int Kind, QString &Text) override;
    // The duplicate balloons' links: 0 the code's duplicates, 1 the name's.
    void LinkClicked(int LinkIndex) override;

    TDBEdit *edtCode = nullptr;
    TDBEdit *edtName = nullptr;
    // The code sets' captions, their stored codes as data.
    QComboBox *cboCodeType = nullptr;
    QCheckBox *chkPrivate = nullptr;
    QCheckBox *chkBillable = nullptr;
    QCheckBox *chkInactive = nullptr;
    TReferenceDuplicateChecks *Duplicates = nullptr;

private:
    QString Text(const QString &Field) const;
    void SetField(const QString &Field, const QString &Value);
    void ShowRecord();
    QCheckBox *NewFlag(QWidget *Parent, const char *Caption, const QString &FieldName);

    bool FShowing = false;
};

// The family's opener: an open editor of the code to front, else a new MDI one.
KVLIB_EXPORT bool EditDiagnosisMDI(int DiagnosisCodeID, QWidget *ParentForm);
// A new MDI editor adding a code.
KVLIB_EXPORT void AddDiagnosisMDI(QWidget *ParentForm);
// Deactivates the code (asked first with Verify, and only with the delete right) with its
// "LogEdits" entry in one transaction, then form message 5. True when it ran.
KVLIB_EXPORT bool DeleteDiagnosis(int DiagnosisCodeID, bool Verify, QWidget *ParentForm);
