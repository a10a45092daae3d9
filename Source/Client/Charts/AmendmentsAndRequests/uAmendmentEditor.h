#pragma once

#include "uKelvaRecordKindEditor.h"
#include "uPatientSelectFrame.h"

#include <QString>

#include <cstdint>

class QPlainTextEdit;
class QPushButton;
class TDBEdit;
class TKelDBDatePicker;
class TKelDBIDComboBox;
class TZOLTDBTimeEdit;
struct TKelvaRecordKind;

// "AMENDMENT" of "AmendmentSvc": the editor's table "AmendmentEditor" keyed by AMENDMENTID.
const TKelvaRecordKind &AmendmentRecordKind();

// A patient's request to amend the record: when it was made, what it asks, whether the
// practice accepted or denied it and where further information came from.
class TfrmAmendmentEditor : public TfrmKelvaRecordKindEditor, public IPatientSelectCallback {
    Q_OBJECT
    KV_CLASS(TfrmAmendmentEditor, TfrmKelvaRecordKindEditor)
    KV_INTERFACES(TfrmKelvaRecordKindEditor, IPatientSelectCallback)

public:
    explicit TfrmAmendmentEditor(TComponent *AOwner);
    ~TfrmAmendmentEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // The row goes through the editor's table: the service has no delete of its own.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    bool Add(std::int32_t PatientID, const QString &PatientName, QWidget *AParentForm);
    using TfrmKelvaRecordKindEditor::Add;

    void NewRecord() override;
    void OpenDatasets() override;
    void PatientSelectionChanged(std::int32_t PatientID) override;

    // The "Timestamp" buttons: the decision's, the information's moment now.
    void StampStatusClick();
    void StampInformationClick();

    TPatientSelectFrame *fraPatient = nullptr;
    TKelDBDatePicker *fdpRequestDate = nullptr;
    TZOLTDBTimeEdit *edtRequestTime = nullptr;
    TDBEdit *edtSummary = nullptr;
    QPlainTextEdit *mmoDetails = nullptr;
    TKelDBIDComboBox *cbxStatus = nullptr;
    TKelDBDatePicker *fdpStatusDate = nullptr;
    TZOLTDBTimeEdit *edtStatusTime = nullptr;
    QPushButton *btnStampStatus = nullptr;
    TKelDBIDComboBox *cbxSource = nullptr;
    TKelDBDatePicker *fdpInformationDate = nullptr;
    TZOLTDBTimeEdit *edtInformationTime = nullptr;
    QPushButton *btnStampInformation = nullptr;
    QPlainTextEdit *mmoInformation = nullptr;

private:
    void Stamp(const char *DateField, const char *TimeField);
    void ShowMemos();

    std::int32_t FPatientID = 0;
    QString FPatientName;
    bool FShowingMemos = false;
};
