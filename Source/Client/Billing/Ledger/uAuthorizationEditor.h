#pragma once

#include "uKelvaRecordKindEditor.h"
#include "uZOLTSearchInclude.h"

#include <cstdint>

class QCheckBox;
class QLabel;
class QTabWidget;
class TDBEdit;
class TKelDBDatePicker;
class TReferDoctorSelectDataFrame;
class TZOLTButtonEdit;
struct TKelvaRecordKind;

// A patient's authorizations ("Patient Authorizations", table "AuthorizationEditor" of
// "AuthorizationSvc", text keys).
const TKelvaRecordKind &AuthorizationRecordKind();

// One authorization: its patient, number, the visits and money it allows with what is used and
// where to warn, its dates, the referring provider, and the discharge.
class TfrmAuthorizationEditor final : public TfrmKelvaRecordKindEditor,
                                      public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmAuthorizationEditor, TfrmKelvaRecordKindEditor)
    KV_INTERFACES(TfrmKelvaRecordKindEditor, IZOLTSearchSelectResult)

public:
    explicit TfrmAuthorizationEditor(TComponent *AOwner);
    ~TfrmAuthorizationEditor() override;

    // A new authorization of the patient.
    bool Add(std::int32_t PatientID, QWidget *AParentForm);
    using TfrmKelvaRecordKindEditor::Add;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // The server's delete of the key.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    void NewRecord() override;
    void OpenDatasets() override;
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    void bedPatientIDButtonClick();
    // The box and the discharge date follow the record.
    void dsrMainDataChange();
    // The record follows the box: today when checked without a date, none when unchecked.
    void chkPatientDischargedClick();

    std::int32_t PatientID() const { return FPatientID; }

    TZOLTButtonEdit *bedPatientID = nullptr;
    TDBEdit *edtAuthCode = nullptr;
    QTabWidget *pgeMain = nullptr;
    QWidget *tabInformation = nullptr;
    QWidget *tabComments = nullptr;
    TKelDBDatePicker *fdpStartDate = nullptr;
    TKelDBDatePicker *fdpEndDate = nullptr;
    TKelDBDatePicker *fdpDateLastSeen = nullptr;
    TReferDoctorSelectDataFrame *fraReferDoctor = nullptr;
    QCheckBox *chkPatientDischarged = nullptr;
    QLabel *lblDischargeDate = nullptr;
    TKelDBDatePicker *fdpDischargeDate = nullptr;

private:
    void ShowPatient();
    void SetDisplayFormats();

    std::int32_t FPatientID = 0;
    // Between the box and the record, so that neither handler sets off the other.
    bool FDataChange = false;
    TInterfacePtr<IZOLTSearchSelectResult> FPatientReceiver;
};
