#pragma once

#include "uZOLTEditor.h"
#include "uZOLTSearchInclude.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <cstdint>
#include <memory>

class QAction;
class QComboBox;
class QLineEdit;
class QToolBar;
class QToolButton;
class TDataSource;
class TdatMedicationData;
class TdxDBGrid;
class TLocationSelectDataFrame;
class TMemDataSet;

// Several prescriptions for one patient outside an encounter, under one new prescription group:
// each is written by the prescription editor; the list only shows the group's rows. Checks the
// patient's active medications for interactions and hands the unprocessed prescriptions to the
// prescriptions wizard.
class TfrmPrescriptionWriter : public TfrmZOLTEditor, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmPrescriptionWriter, TfrmZOLTEditor)
    KV_INTERFACES(TfrmZOLTEditor, IZOLTSearchSelectResult)

public:
    explicit TfrmPrescriptionWriter(TComponent *AOwner);
    ~TfrmPrescriptionWriter() override;

    bool Edit(std::int32_t PatientID, const QString &GroupID, QWidget *AParentForm);
    // A new group for the patient.
    bool Add(std::int32_t PatientID, QWidget *AParentForm);
    using TfrmZOLTEditor::Add;
    using TfrmZOLTEditor::Edit;

    void CheckDatasetDataSource() override;
    void OpenDatasets() override;
    QString PKValue() override { return FGroupID; }
    bool CheckValidity() override { return true; }
    void FormNeedString(int Kind, QString &Text) override;
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    // The patient manager's choice.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    void SelectPatient(std::int32_t PatientID);
    void RefreshList();
    void LoadProviders();
    void AddClick();
    void EditClick();
    void RemoveClick();
    void ProcessClick();
    void CheckWarningsClick();

    std::int32_t PatientID() const { return FPatientID; }
    const QString &GroupID() const { return FGroupID; }
    // The chosen provider; 0 without one.
    int AuthorizedDoctorID() const;
    QString FocusedMedicationID() const;

    QLineEdit *edtPatient = nullptr;
    QToolButton *btnPatient = nullptr;
    QComboBox *cboAuthorizedBy = nullptr;
    TLocationSelectDataFrame *fraLocation = nullptr;
    QToolBar *tbrList = nullptr;
    QAction *actAdd = nullptr;
    QAction *actEdit = nullptr;
    QAction *actRemove = nullptr;
    QAction *actProcess = nullptr;
    QAction *actCheckWarnings = nullptr;
    TMemDataSet *memList = nullptr;
    TDataSource *dsrList = nullptr;
    TdxDBGrid *grdList = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void UpdateActions();
    void ChoosePatient();

    std::int32_t FPatientID = 0;
    QString FGroupID;
    std::unique_ptr<TdatMedicationData> datMed;
    TInterfacePtr<IZOLTSearchSelectResult> FSearchReceiver;
};

namespace uPrescriptionWriter {
// A new writer for the patient with a new prescription group.
TfrmPrescriptionWriter *WritePrescription(std::int32_t PatientID, QWidget *ParentForm);
} // namespace uPrescriptionWriter
