#pragma once

#include "uKelvaEditorDA.h"
#include "uZOLTSearchInclude.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <cstdint>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;
class TDAMemDataTable;
class TDataSource;
class TdxDBGrid;
class TZOLTButtonEdit;

namespace uFamilyHealthHistoryEditor {
// Brings the patient's open editor to the front, else opens one.
void EditFamilyHealthHistory(std::int32_t PatientID, QWidget *ParentForm);
} // namespace uFamilyHealthHistoryEditor

// A patient's family health history: pairs of a family member and a diagnosis, kept per patient
// ("FamilyHealthHistoryEditor" of "FamilyHealthHistorySvc", the pairs its details). A save makes
// the family section of the chart show them (message 90 for "FH").
class TfrmFamilyHealthHistoryEditor : public TfrmKelvaEditorDA, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmFamilyHealthHistoryEditor, TfrmKelvaEditorDA)
    KV_INTERFACES(TfrmKelvaEditorDA, IZOLTSearchSelectResult)

public:
    explicit TfrmFamilyHealthHistoryEditor(TComponent *AOwner);
    ~TfrmFamilyHealthHistoryEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // The list is the patient's: it is edited, never added.
    bool Add(QWidget *AParentForm) override;
    bool EditByPrimaryKey(const QString &aPKValue, QWidget *aParentForm) override;

    QString NeedDataID() override;
    QString NeedDataName(bool Capitalised) override;
    void NewRecord() override;
    void OpenDatasets() override;
    void SaveChanges() override;
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    void ChooseDiagnosisClick();
    void AddClick();
    void RemoveSelectedClick();
    void UpdateActions();
    int ChosenDiagnosisCodeID() const { return FDiagnosisCodeID; }

    QLabel *lblPatient = nullptr;
    QComboBox *cbxFamilyMember = nullptr;
    TZOLTButtonEdit *edtDiagnosis = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnRemove = nullptr;
    TDAMemDataTable *tblDetails = nullptr;
    TDataSource *dsrDetails = nullptr;
    TdxDBGrid *grdHistory = nullptr;

private:
    void ClearDiagnosis();

    int FDiagnosisCodeID = -1;
    QString FDiagnosisCode;
    QString FDiagnosisCodeName;
    TInterfacePtr<IZOLTSearchSelectResult> FSearchReceiver;
};
