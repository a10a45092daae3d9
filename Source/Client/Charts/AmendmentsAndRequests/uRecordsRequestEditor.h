#pragma once

#include "uKelvaRecordKindEditor.h"
#include "uPatientSelectFrame.h"
#include "uZOLTROSvcClientDataModule.h"

#include <QString>

#include <cstdint>

class IRecordsRequestSvc;
class QCheckBox;
class QLabel;
class TKelDBDatePicker;
class TKelDBIDComboBox;
struct TKelvaRecordKind;

// "RECORDSREQUEST" of "RecordsRequestSvc": the editor's table "RecordsRequestEditor" and the
// manager's "RecordsRequestManager", keyed by RECORDSREQUESTID.
const TKelvaRecordKind &RecordsRequestRecordKind();

// The service's own operations: the manager's search and the delete.
class TRecordsRequestSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TRecordsRequestSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TRecordsRequestSvcClient(TComponent *AOwner = nullptr);
    ~TRecordsRequestSvcClient() override;

    TInterfacePtr<IRecordsRequestSvc> Svc() const;
};

// A patient's request for a copy of the record, from the date it came in to the date it was
// completed; the server counts the business days it took.
class TfrmRecordsRequestEditor : public TfrmKelvaRecordKindEditor, public IPatientSelectCallback {
    Q_OBJECT
    KV_CLASS(TfrmRecordsRequestEditor, TfrmKelvaRecordKindEditor)
    KV_INTERFACES(TfrmKelvaRecordKindEditor, IPatientSelectCallback)

public:
    explicit TfrmRecordsRequestEditor(TComponent *AOwner);
    ~TfrmRecordsRequestEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // One call of the service deletes it.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    void NewRecord() override;
    void OpenDatasets() override;
    void SaveChanges() override;
    void PatientSelectionChanged(std::int32_t PatientID) override;

    TPatientSelectFrame *fraPatient = nullptr;
    TKelDBDatePicker *fdpRequestDate = nullptr;
    TKelDBIDComboBox *cbxRequestStatus = nullptr;
    TKelDBDatePicker *fdpCompletedDate = nullptr;
    QLabel *lblBusinessDays = nullptr;
    QCheckBox *chkInactive = nullptr;

private:
    void ShowRecord();
};
