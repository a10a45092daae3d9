#pragma once

#include "KVLibGlobal.h"
#include "uZOLTEditorSADataset.h"

#include <QPointer>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QTabWidget;
class QWidget;
class TDataSet;
class TDBComboBox;
class TDBEdit;
class TfrmRichViewEditSubform;

// "Refer Doctor Editor": one referring provider of the location editor's provider table, edited
// on a copy and written back into that table, which the location's save sends to the server.
class KVLIB_EXPORT TfrmReferDoctorEditor final : public TfrmZOLTEditorSADataset {
    Q_OBJECT
    KV_CLASS(TfrmReferDoctorEditor, TfrmZOLTEditorSADataset)

public:
    explicit TfrmReferDoctorEditor(TComponent *AOwner);
    ~TfrmReferDoctorEditor() override;

    using TfrmZOLTEditorSADataset::Add;
    using TfrmZOLTEditorSADataset::Edit;
    // A new provider of the location in Dataset; Specialties offered for the field.
    bool Add(int ReferLocationID, const QStringList &Specialties, TDataSet *Dataset,
             QWidget *ParentForm);
    // The dataset's current provider.
    bool Edit(const QStringList &Specialties, TDataSet *Dataset, QWidget *ParentForm);

    QString NeedDataName(bool Capitalised) override;
    // The next key of REFERDOC, the location, active; the first page.
    void NewRecord() override;
    void OpenDatasets() override;
    // A last name, then a first name.
    bool CheckValidity() override;
    void SaveChanges() override;

    // "Prefix First Middle Last Suffix" from the name edits.
    void UpdatePreview();
    // The comments editor, made the first time the page shows.
    void ShowComments();

    QTabWidget *pgcMain = nullptr;
    QWidget *tabInformation = nullptr;
    QWidget *tabComments = nullptr;
    TDBEdit *edtLastName = nullptr;
    TDBEdit *edtFirstName = nullptr;
    TDBEdit *edtMiddleName = nullptr;
    TDBEdit *edtNamePrefix = nullptr;
    TDBEdit *edtNameSuffix = nullptr;
    TDBEdit *edtNameAlias = nullptr;
    TDBEdit *edtNPINumber = nullptr;
    TDBComboBox *cbxReferField = nullptr;
    QCheckBox *chkInactive = nullptr;
    QLabel *lblPreview = nullptr;
    QPointer<TfrmRichViewEditSubform> CommentsEditor;

private:
    void SetSpecialties(const QStringList &Specialties);
    void ShowInactive();

    int FReferLocationID = 0;
    bool FShowing = false;
};
